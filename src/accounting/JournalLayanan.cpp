// Kinds 23 and 24: travel services. A purchase is a cost (setting 29)
// paid out of its cash holder; a deposit entry moves money between a cash
// holder and the service's deposit with the supplier (setting 30, an
// asset): money put in (`masuk`) is a debit on the deposit, money taken
// out (`keluar`, stored negative) a credit. The cost and the deposit are
// booked in the reference currency at the row's rate.

#include "accounting/JournalRoutines.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"

namespace {

QString cashOfService(const TKxDataset &row)
{
    return RequireCashAccount(row, QStringLiteral("Akun kas penyimpan %1 belum disetting").arg(row.text(QStringLiteral("namakas"))));
}

TSourceRead servicePurchaseRead()
{
    return {QStringLiteral("select b.*, l.namalayanan, s.nama namakas, s.kodeakun kodeakunkas, s.kodeuang kodeuangkas "
                           "from layananbeli b left join layanan l on l.idlayanan=b.idlayanan "
                           "left join penyimpan s on s.idpenyimpan=b.idpenyimpan where {key}"),
            QStringLiteral("b.idlayananbeli"), QStringLiteral("idlayananbeli")};
}

TSourceRead serviceDepositRead()
{
    return {QStringLiteral("select d.*, concat('M', lpad(d.iddepositlayanan, 8, '0')) nomor, l.namalayanan, s.nama namakas, "
                           "s.kodeakun kodeakunkas, s.kodeuang kodeuangkas from lananandeposit d "
                           "left join layanan l on l.idlayanan=d.idlayanan "
                           "left join penyimpan s on s.idpenyimpan=d.idpenyimpan where {key}"),
            QStringLiteral("d.iddepositlayanan"), QStringLiteral("iddepositlayanan")};
}

} // namespace

std::vector<TSourceRead> LayananReads(int kind)
{
    return {kind == jskDepositLayanan ? serviceDepositRead() : servicePurchaseRead()};
}

void PlanLayananBeli(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    const auto row = LoadSourceRow(ctx, servicePurchaseRead().forRow(key.id));
    const QString cash = cashOfService(*row);
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(jskLayananBeli, key, *row, nomor);
    entry.description = QStringLiteral("Pembelian layanan %1 (%2)").arg(row->text(QStringLiteral("namalayanan")), nomor);
    const QString currency = row->text(QStringLiteral("kodeuang"));
    const Decimal rate = row->asDecimal(QStringLiteral("kurs"));
    const Decimal total = row->asDecimal(QStringLiteral("hargabeli")) * Decimal(row->asInteger(QStringLiteral("jumlah")));
    const QString reference = ctx.accounts.referenceCurrency();
    AddLine(entry, ctx.accounts.setting(29, reference), total * rate, Decimal(1), reference);
    AddCashLine(entry, cash, row->text(QStringLiteral("kodeuangkas")), -total, rate, currency);
    plan.entries.push_back(std::move(entry));
}

void PlanDepositLayanan(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    const auto row = LoadSourceRow(ctx, serviceDepositRead().forRow(key.id));
    const QString cash = cashOfService(*row);
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(jskDepositLayanan, key, *row, nomor);
    entry.description = QStringLiteral("Deposit layanan %1 (%2)").arg(row->text(QStringLiteral("namalayanan")), nomor);
    const QString currency = row->text(QStringLiteral("kodeuang"));
    const Decimal rate = row->asDecimal(QStringLiteral("kurs"));
    // `keluar` is stored with its sign: the movement is their sum.
    const Decimal amount = row->asDecimal(QStringLiteral("masuk")) + row->asDecimal(QStringLiteral("keluar"));
    const QString reference = ctx.accounts.referenceCurrency();
    AddLine(entry, ctx.accounts.setting(30, reference), amount * rate, Decimal(1), reference);
    AddCashLine(entry, cash, row->text(QStringLiteral("kodeuangkas")), -amount, rate, currency);
    plan.entries.push_back(std::move(entry));
}
