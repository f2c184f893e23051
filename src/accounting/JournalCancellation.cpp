// Kind 4: a cancelled registration. The package price leaves the revenue
// (setting 13), the cancellation fee the participant pays is income
// (setting 14), the cash paid or returned goes through the cash holder,
// and each currency's open receivable and deposit are cleared at the rate
// frozen at cancellation (kursbatal).
//
// The journal is built in those four steps, each a function of its own, so
// that another way of ending a registration can reuse them and add its
// own lines.
//
// A package transfer is such a way: its cancellation (`idpendaftaranbaru`
// set) refunds nothing, the money paid and held moves to the new
// registration as its deposits. Its journal takes the same four steps and
// then credits each currency's paid and held amount to that currency's
// deposits (setting 5) at the frozen rate, where a refund would have gone
// out through the cash holder.

#include "accounting/JournalRoutines.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"

namespace {


// The cancellation with its participant, package and cash holder.
TSourceRead cancellationRowRead()
{
    return {QStringLiteral("select b.*, ps.nama namapeserta, pt.nama namapaket, s.kodeakun kodeakunkas, "
                           "s.kodeuang kodeuangkas from pembatalan b "
                           "left join pendaftaran p on p.idpendaftaran=b.idpendaftaran "
                           "left join peserta ps on ps.idpeserta=p.idpeserta "
                           "left join pakettravel pt on pt.idpakettravel=p.idpakettravel "
                           "left join penyimpan s on s.idpenyimpan=b.idpenyimpan where {key}"),
            QStringLiteral("b.idpendaftaran"), QStringLiteral("idpendaftaran")};
}

std::shared_ptr<TKxDataset> loadCancellation(TPlanContext &ctx, const TJournalRowKey &key)
{
    return LoadSourceRow(ctx, cancellationRowRead().forRow(key.id));
}

// The package price taken back from the revenue (a debit on setting 13)
// and the fee the participant owes for cancelling (a credit on setting
// 14), both in the reference currency.
void addPriceAndFee(TPlanContext &ctx, TJournalEntry &entry, const TKxDataset &row)
{
    const QString reference = ctx.accounts.referenceCurrency();
    const Decimal price = row.asDecimal(QStringLiteral("hargapaket"));
    if (!price.isZero())
        AddLine(entry, ctx.accounts.setting(13, reference), price, Decimal(1), reference);
    const Decimal fee = -row.asDecimal(QStringLiteral("biayapembatalan"));
    if (!fee.isZero())
        AddLine(entry, ctx.accounts.setting(14, reference), fee, Decimal(1), reference);
}

// What the participant paid at cancellation less what was returned, in the
// cash holder's currency, converted at the reference currency's selling
// rate.
void addCashLine(TPlanContext &ctx, TJournalEntry &entry, const TKxDataset &row, const QString &cashAccount)
{
    const Decimal paid =
        row.asDecimal(QStringLiteral("bayarpembatalan")) - row.asDecimal(QStringLiteral("pengembalian"));
    if (!paid.isZero())
        AddLine(entry, cashAccount, paid, ctx.accounts.referenceRate(), row.text(QStringLiteral("kodeuangkas")));
}

// The registration's amounts per currency with the rate frozen at
// cancellation, paid as the cancellation counted it: a registration kept
// per package on its partner's booking (`idbooking` set) is marked paid
// through the booking, but only what its own payments paid was the
// participant's; the rest of its cost is still the open receivable.
TSourceRead cancellationCostsRead()
{
    return {QStringLiteral("select b.kodeuang, b.biaya, if(p.idbooking is null, b.bayar, "
                           "ifnull((select sum(d.bayarkan) from pendaftarbayardtl d join pendaftarbayar y "
                           "on y.idpendaftarbayar=d.idpendaftarbayar where y.idpendaftaran=b.idpendaftaran "
                           "and d.kodeuang=b.kodeuang), 0)) bayar, b.titipan, b.kursbatal, b.idpendaftaran "
                           "from pendaftarbiaya b left join pendaftaran p on p.idpendaftaran=b.idpendaftaran "
                           "where {key} order by b.kodeuang"),
            QStringLiteral("b.idpendaftaran"), QStringLiteral("idpendaftaran")};
}

std::shared_ptr<TKxDataset> loadCosts(TPlanContext &ctx, const TJournalEntry &entry)
{
    return ctx.select(cancellationCostsRead().forRow(entry.key.id));
}

// Per currency of the registration: the receivable still open is credited
// (setting 2) and the deposit held is debited (setting 5), both at the
// rate frozen at cancellation.
void addReceivablesAndDeposits(TPlanContext &ctx, TJournalEntry &entry, const TKxDataset &costs)
{
    const TKxRowReader in(costs);
    for (int r = 0; r < in.count(); ++r) {
        const QString currency = in.text(r, "kodeuang");
        const Decimal rate = in.decimal(r, "kursbatal");
        const Decimal open = -(in.decimal(r, "biaya") - in.decimal(r, "bayar"));
        if (!open.isZero())
            AddLine(entry, ctx.accounts.setting(2, currency), open, rate, currency);
        const Decimal deposit = in.decimal(r, "titipan");
        if (!deposit.isZero())
            AddLine(entry, ctx.accounts.setting(5, currency), deposit, rate, currency);
    }
}

// A package transfer: per currency, the money paid and held stays with the
// participant as a deposit of the new registration (a credit on setting
// 5) at the frozen rate.
void addTransferredMoney(TPlanContext &ctx, TJournalEntry &entry, const TKxDataset &costs)
{
    const TKxRowReader in(costs);
    for (int r = 0; r < in.count(); ++r) {
        const QString currency = in.text(r, "kodeuang");
        const Decimal carried = -(in.decimal(r, "bayar") + in.decimal(r, "titipan"));
        if (!carried.isZero())
            AddLine(entry, ctx.accounts.setting(5, currency), carried, in.decimal(r, "kursbatal"), currency);
    }
}

} // namespace

std::vector<TSourceRead> CancellationReads()
{
    return {cancellationRowRead(), cancellationCostsRead()};
}

void PlanPendaftarBatal(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    const auto row = loadCancellation(ctx, key);
    const QString cash = RequireCashAccount(*row, CashAccountMissingMessage());
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(jskPendaftarBatal, key, *row, nomor);
    entry.description = QStringLiteral("Pembatalan peserta atas nama %1 paket %2")
                            .arg(row->text(QStringLiteral("namapeserta")), row->text(QStringLiteral("namapaket")));
    addPriceAndFee(ctx, entry, *row);
    addCashLine(ctx, entry, *row, cash);
    const auto costs = loadCosts(ctx, entry);
    addReceivablesAndDeposits(ctx, entry, *costs);
    if (!row->isNull(QStringLiteral("idpendaftaranbaru")))
        addTransferredMoney(ctx, entry, *costs);
    plan.entries.push_back(std::move(entry));
}
