/*
 * Maps each source kind to its posting routine and to the reads a chunk shares, and holds the
 * steps the routines use: loading and checking the source row, starting a journal entry from it,
 * requiring a cash account and appending lines. The registration routines call LoadSourceRow
 * first, then NewJournalEntry on the row it returned, then add their lines.
 */
#include "accounting/JournalRoutines.h"

#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"

ETransactionPosted::ETransactionPosted()
    : EValidation(QStringLiteral("Transaksi sudah diposting"))
{
}

// Codes without a case, and any unknown value, give null, so a caller checks before calling.
TJournalRoutine JournalRoutineOf(int kind)
{
    switch (kind) {
    case jskPendaftaran: return PlanPendaftaran;
    case jskPendaftarBayar: return PlanPendaftarBayar;
    case jskPendaftarBatal: return PlanPendaftarBatal;
    case jskAgenBayarPerPeserta: return PlanAgenBayarPerPeserta;
    case jskAgenBayarPerPaket: return PlanAgenBayarPerPaket;
    case jskDaftarDariAgen: return PlanDaftarDariAgen;
    case jskMohonPaspor: return PlanMohonPaspor;
    case jskUrusPaspor: return PlanUrusPaspor;
    case jskSerahTerimaPaspor: return PlanSerahTerimaPaspor;
    case jskPermohonanVisa: return PlanPermohonanVisa;
    case jskUrusVisa: return PlanUrusVisa;
    case jskSerahTerimaVisa: return PlanSerahTerimaVisa;
    case jskBayarBiaya: return PlanBayarBiaya;
    case jskFeeMarketing: return PlanFeeMarketing;
    case jskMohonAsuransi: return PlanMohonAsuransi;
    case jskUrusAsuransi: return PlanUrusAsuransi;
    case jskSerahTerimaAsuransi: return PlanSerahTerimaAsuransi;
    case jskBatalPaspor: return PlanBatalPaspor;
    case jskBatalVisa: return PlanBatalVisa;
    case jskBatalAsuransi: return PlanBatalAsuransi;
    case jskLayananBeli: return PlanLayananBeli;
    case jskDepositLayanan: return PlanDepositLayanan;
    case jskTabungan: return PlanTabungan;
    case jskCekMedis: return PlanCekMedis;
    case jskDepositMitra: return PlanDepositMitra;
    default: return nullptr;
    }
}

// jskFeeMarketing has no case here, so like any unknown code its routine gets no shared reads and
// reads row by row.
std::vector<TSourceRead> JournalReadsOf(int kind)
{
    switch (kind) {
    case jskPendaftaran:
    case jskDaftarDariAgen: return RegistrationReads(kind);
    case jskPendaftarBatal: return CancellationReads();
    case jskPendaftarBayar:
    case jskAgenBayarPerPeserta:
    case jskAgenBayarPerPaket: return PaymentReads(kind);
    case jskMohonPaspor:
    case jskUrusPaspor:
    case jskSerahTerimaPaspor:
    case jskPermohonanVisa:
    case jskUrusVisa:
    case jskSerahTerimaVisa:
    case jskMohonAsuransi:
    case jskUrusAsuransi:
    case jskSerahTerimaAsuransi:
    case jskBatalPaspor:
    case jskBatalVisa:
    case jskBatalAsuransi: return DocumentReads(kind);
    case jskBayarBiaya: return BayarBiayaReads();
    case jskLayananBeli:
    case jskDepositLayanan: return LayananReads(kind);
    case jskTabungan: return TabunganReads();
    case jskCekMedis: return CekMedisReads();
    case jskDepositMitra: return DepositMitraReads();
    default: return {};
    }
}

std::shared_ptr<TKxDataset> LoadSourceRow(TPlanContext &ctx, const QString &sql, const QString &dateColumn)
{
    auto row = ctx.select(sql);
    // The checks run in this order, so a missing row is reported before a bad date and a bad date
    // before a posted row; only posted equal to 1 counts as posted.
    if (row->isEmpty())
        throw EValidation(QStringLiteral("Data tidak ditemukan"));
    if (row->isNull(dateColumn) || !row->asDateTime(dateColumn).isValid())
        throw EValidation(QStringLiteral("Periode tidak valid"));
    if (row->asInteger(QStringLiteral("posted")) == 1)
        throw ETransactionPosted();
    return row;
}

TJournalEntry NewJournalEntry(int kind, const TJournalRowKey &key, const TKxDataset &row, const QString &nomor,
                              const QString &dateColumn)
{
    TJournalEntry entry;
    entry.kind = kind;
    entry.key = key;
    entry.nomor = nomor;
    // A row without a kept journal number gives an empty nojurnal once trimmed.
    entry.nojurnal = row.text(QStringLiteral("nojurnal")).trimmed();
    entry.tanggal = row.asDateTime(dateColumn);
    entry.notrans = nomor;
    entry.nobukti = nomor;
    return entry;
}

QString CashAccountMissingMessage()
{
    return QStringLiteral("Akun kas penyimpan belum disetting");
}

QString RequireCashAccount(const TKxDataset &row, const QString &message, const QString &column)
{
    // Spaces alone count as unset, so a holder whose account is blank is refused with the message
    // given.
    const QString account = row.text(column).trimmed();
    if (account.isEmpty())
        throw EValidation(message);
    return account;
}

void AddLine(TJournalEntry &entry, const QString &account, const Decimal &value, const Decimal &rate,
             const QString &currency)
{
    // Zero values are not filtered here; the callers skip them before calling.
    entry.lines.push_back(TJournalLine{account, value, rate, currency});
}

void AddCashLine(TJournalEntry &entry, const QString &account, const QString &holderCurrency, const Decimal &value,
                 const Decimal &rate, const QString &currency)
{
    // Holder keeping IDR, amount 100 in USD at rate 15000: the line is 1500000 at rate 1 in IDR.
    // An empty holder currency, or the same one apart from spaces, keeps the amount and rate as
    // given.
    if (holderCurrency.trimmed().isEmpty() || holderCurrency.trimmed() == currency.trimmed())
        AddLine(entry, account, value, rate, currency);
    else
        AddLine(entry, account, value * rate, Decimal(1), holderCurrency.trimmed());
}
