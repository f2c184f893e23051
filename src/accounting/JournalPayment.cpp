// Kinds 3, 5 and 6: a payment received from a participant (directly or
// through a partner) or a partner's booking payment. The cash line, the
// rate difference, then the allocation of the payment per currency over
// the receivable (bayarkan) and the deposit (titipkan).

#include "accounting/JournalRoutines.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"

namespace {

// The currency of the rate-difference line; a row that lacks it books in
// the reference currency, which its rate of 1 stands for anyway.
QString differenceCurrency(TPlanContext &ctx, const TKxDataset &row)
{
    const QString code = row.text(QStringLiteral("kodeuangselisih")).trimmed();
    return code.isEmpty() ? ctx.accounts.referenceCurrency() : code;
}

// The cash received and the rate difference: v = -selisihkurs, a shortfall
// (v > 0) on setting 12, an excess (v < 0) on setting 11, both looked up
// for `settingCurrency`, at rate 1.
void addCashAndDifference(TPlanContext &ctx, TJournalEntry &entry, const TKxDataset &row, const QString &cash,
                          bool cashAlwaysDebit, const QString &settingCurrency)
{
    const Decimal nominal = row.asDecimal(QStringLiteral("nominal"));
    if (!nominal.isZero()) {
        AddLine(entry, cash, nominal, row.asDecimal(QStringLiteral("kurs")), row.text(QStringLiteral("kodeuang")));
        entry.lines.back().alwaysDebit = cashAlwaysDebit;
    }
    const Decimal v = -row.asDecimal(QStringLiteral("selisihkurs"));
    if (!v.isZero()) {
        const QString account = ctx.accounts.setting(v > Decimal() ? 12 : 11, settingCurrency);
        AddLine(entry, account, v, Decimal(1), differenceCurrency(ctx, row));
    }
}

// One credit per currency for what the payment settles (receivable setting)
// and one for what it keeps as a deposit (deposit setting), each setting
// looked up for the detail row's currency.
void addAllocation(TPlanContext &ctx, TJournalEntry &entry, const QString &detailSql, int receivableSetting,
                   int depositSetting)
{
    const auto details = ctx.select(detailSql);
    const int cKode = details->requireField(QStringLiteral("kodeuang"));
    const int cKurs = details->requireField(QStringLiteral("kurs"));
    const int cBayarkan = details->requireField(QStringLiteral("bayarkan"));
    const int cTitipkan = details->requireField(QStringLiteral("titipkan"));
    for (int r = 0; r < details->recordCount(); ++r) {
        const QString currency = details->textAt(r, cKode);
        const Decimal rate = details->decimalAt(r, cKurs);
        const Decimal bayarkan = details->decimalAt(r, cBayarkan);
        const Decimal titipkan = details->decimalAt(r, cTitipkan);
        if (!bayarkan.isZero())
            AddLine(entry, ctx.accounts.setting(receivableSetting, currency), -bayarkan, rate, currency);
        if (!titipkan.isZero())
            AddLine(entry, ctx.accounts.setting(depositSetting, currency), -titipkan, rate, currency);
    }
}

// The reads of a payment: the row with its names and cash account, and its
// allocation lines.
TSourceRead registrationPaymentRead(bool viaPartner)
{
    return {QStringLiteral("select pb.*, p.nama namapeserta, s.kodeakun kodeakunkas, a.nama namaagen "
                           "from pendaftarbayar pb left join peserta p on p.idpeserta=pb.idpeserta "
                           "left join penyimpan s on s.idpenyimpan=pb.idpenyimpan "
                           "left join pendaftaran d on d.idpendaftaran=pb.idpendaftaran "
                           "left join agen a on a.idagen=d.idagen "
                           "where {key} and d.idagen is ")
                + (viaPartner ? QStringLiteral("not null") : QStringLiteral("null")),
            QStringLiteral("pb.idpendaftarbayar"), QStringLiteral("idpendaftarbayar")};
}

TSourceRead registrationPaymentLinesRead()
{
    return {QStringLiteral("select * from pendaftarbayardtl where {key} order by kodeuang"),
            QStringLiteral("idpendaftarbayar"), QStringLiteral("idpendaftarbayar")};
}

TSourceRead bookingPaymentRead()
{
    return {QStringLiteral("select bb.*, a.nama namaagen, pt.nama namapaket, s.kodeakun kodeakunkas "
                           "from bookingbayar bb left join agen a on a.idagen=bb.idagen "
                           "left join booking k on k.idbooking=bb.idbooking "
                           "left join pakettravel pt on pt.idpakettravel=k.idpakettravel "
                           "left join penyimpan s on s.idpenyimpan=bb.idpenyimpan where {key}"),
            QStringLiteral("bb.idbookingbayar"), QStringLiteral("idbookingbayar")};
}

TSourceRead bookingPaymentLinesRead()
{
    return {QStringLiteral("select * from bookingbayardtl where {key} order by kodeuang"),
            QStringLiteral("idbookingbayar"), QStringLiteral("idbookingbayar")};
}

// Kinds 3 and 5: a payment of a registration without or with a partner.
void planRegistrationPayment(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan, bool viaPartner)
{
    const auto row = LoadSourceRow(ctx, registrationPaymentRead(viaPartner).forRow(key.id));
    const QString cash = RequireCashAccount(*row, CashAccountMissingMessage());
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry =
        NewJournalEntry(viaPartner ? jskAgenBayarPerPeserta : jskPendaftarBayar, key, *row, nomor);
    const bool downPayment = row->asInteger(QStringLiteral("seq")) == 0;
    const QString peserta = row->text(QStringLiteral("namapeserta"));
    if (viaPartner)
        entry.description = QStringLiteral("%1 agen %2 peserta %3 (%4)")
                                .arg(downPayment ? QStringLiteral("Uang muka") : QStringLiteral("Angsuran"),
                                     row->text(QStringLiteral("namaagen")), peserta, nomor);
    else
        entry.description = QStringLiteral("%1 pendaftaran peserta %2 (%3)")
                                .arg(downPayment ? QStringLiteral("Uang muka") : QStringLiteral("Angsuran"), peserta,
                                     nomor);
    addCashAndDifference(ctx, entry, *row, cash, false, ctx.accounts.referenceCurrency());
    addAllocation(ctx, entry, registrationPaymentLinesRead().forRow(key.id), viaPartner ? 7 : 2, viaPartner ? 10 : 5);
    plan.entries.push_back(std::move(entry));
}

} // namespace

std::vector<TSourceRead> PaymentReads(int kind)
{
    if (kind == jskAgenBayarPerPaket)
        return {bookingPaymentRead(), bookingPaymentLinesRead()};
    return {registrationPaymentRead(kind == jskAgenBayarPerPeserta), registrationPaymentLinesRead()};
}

void PlanPendaftarBayar(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planRegistrationPayment(ctx, key, plan, false);
}

void PlanAgenBayarPerPeserta(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planRegistrationPayment(ctx, key, plan, true);
}

// Kind 6: the cash line is a debit whatever its sign, and the rate
// difference takes settings 11 and 12 of its own currency.
void PlanAgenBayarPerPaket(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    const auto row = LoadSourceRow(ctx, bookingPaymentRead().forRow(key.id));
    const QString cash = RequireCashAccount(*row, CashAccountMissingMessage());
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(jskAgenBayarPerPaket, key, *row, nomor);
    entry.description = QStringLiteral("%1 agen %2 untuk %3 (%4)")
                            .arg(row->asInteger(QStringLiteral("seq")) == 0 ? QStringLiteral("Uang muka")
                                                                             : QStringLiteral("Angsuran"),
                                 row->text(QStringLiteral("namaagen")), row->text(QStringLiteral("namapaket")), nomor);
    addCashAndDifference(ctx, entry, *row, cash, true, differenceCurrency(ctx, *row));
    addAllocation(ctx, entry, bookingPaymentLinesRead().forRow(key.id), 7, 10);
    plan.entries.push_back(std::move(entry));
}
