// Kind 4: a cancelled registration. The package price leaves the revenue
// (setting 13), the cancellation fee the participant pays is income
// (setting 14), the cash paid or returned goes through the cash holder,
// and each currency's open receivable and deposit are cleared at the rate
// frozen at cancellation (kursbatal).

#include "accounting/JournalRoutines.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"

namespace {

void addCurrencyLines(TPlanContext &ctx, TJournalEntry &entry)
{
    const auto costs = ctx.main.select(
        QStringLiteral("select kodeuang, biaya, bayar, titipan, kursbatal from pendaftarbiaya "
                       "where idpendaftaran=%1 order by kodeuang")
            .arg(entry.key.id));
    for (int r = 0; r < costs->recordCount(); ++r) {
        const QString currency = costs->textAt(r, 0);
        const Decimal rate = costs->decimalAt(r, 4);
        const Decimal open = -(costs->decimalAt(r, 1) - costs->decimalAt(r, 2));
        if (!open.isZero())
            AddLine(entry, ctx.accounts.setting(2, currency), open, rate, currency);
        const Decimal deposit = costs->decimalAt(r, 3);
        if (!deposit.isZero())
            AddLine(entry, ctx.accounts.setting(5, currency), deposit, rate, currency);
    }
}

} // namespace

void PlanPendaftarBatal(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    const auto row = LoadSourceRow(
        ctx, QStringLiteral("select b.*, ps.nama namapeserta, pt.nama namapaket, s.kodeakun kodeakunkas, "
                            "s.kodeuang kodeuangkas from pembatalan b "
                            "left join pendaftaran p on p.idpendaftaran=b.idpendaftaran "
                            "left join peserta ps on ps.idpeserta=p.idpeserta "
                            "left join pakettravel pt on pt.idpakettravel=p.idpakettravel "
                            "left join penyimpan s on s.idpenyimpan=b.idpenyimpan where b.idpendaftaran=%1")
                 .arg(key.id));
    const QString cash = RequireCashAccount(*row, QStringLiteral("Akun kas penyimpan belum disetting"));
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(jskPendaftarBatal, key, *row, nomor);
    entry.description = QStringLiteral("Pembatalan peserta atas nama %1 paket %2")
                            .arg(row->text(QStringLiteral("namapeserta")), row->text(QStringLiteral("namapaket")));

    const QString reference = ctx.accounts.referenceCurrency();
    const Decimal price = row->asDecimal(QStringLiteral("hargapaket"));
    if (!price.isZero())
        AddLine(entry, ctx.accounts.setting(13, reference), price, Decimal(1), reference);
    const Decimal fee = -row->asDecimal(QStringLiteral("biayapembatalan"));
    if (!fee.isZero())
        AddLine(entry, ctx.accounts.setting(14, reference), fee, Decimal(1), reference);
    // The cash line converts at the reference currency's selling rate.
    const Decimal paid = row->asDecimal(QStringLiteral("bayarpembatalan")) - row->asDecimal(QStringLiteral("pengembalian"));
    if (!paid.isZero())
        AddLine(entry, cash, paid, ctx.accounts.referenceRate(), row->text(QStringLiteral("kodeuangkas")));
    addCurrencyLines(ctx, entry);
    plan.entries.push_back(std::move(entry));
}
