// Kind 26: a medical check. Its cost is income (setting 32); what was paid
// comes into the cash holder and the rest stays a receivable (setting 33).
// A check that cost nothing books nothing and is marked all the same.

#include "accounting/JournalRoutines.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"

namespace {

// The check's row joined to its participant's name and to its cash holder's name, account and
// currency, keyed on c.idcekmedis.
TSourceRead medicalCheckRead()
{
    return {QStringLiteral("select c.*, ps.nama namapeserta, s.nama namakas, s.kodeakun kodeakunkas, "
                           "s.kodeuang kodeuangkas from cekmedis c left join peserta ps on ps.idpeserta=c.idpeserta "
                           "left join penyimpan s on s.idpenyimpan=c.idpenyimpan where {key}"),
            QStringLiteral("c.idcekmedis"), QStringLiteral("idcekmedis")};
}

} // namespace

std::vector<TSourceRead> CekMedisReads()
{
    return {medicalCheckRead()};
}

void PlanCekMedis(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    const auto row = LoadSourceRow(ctx, medicalCheckRead().forRow(key.id));
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(jskCekMedis, key, *row, nomor);
    entry.description = QStringLiteral("Cek medis peserta %1 (%2)").arg(row->text(QStringLiteral("namapeserta")), nomor);
    const Decimal cost = row->asDecimal(QStringLiteral("biaya"));
    const Decimal paid = row->asDecimal(QStringLiteral("bayar"));
    // With neither cost nor payment the entry goes out with no lines and removeOnly set, so the
    // row is still marked; the journal check likewise treats such a row as needing no journal.
    if (cost.isZero() && paid.isZero()) {
        entry.removeOnly = true;
        plan.entries.push_back(std::move(entry));
        return;
    }
    const QString reference = ctx.accounts.referenceCurrency();
    // Lines are in the cash holder's currency at rate 1, or the reference currency when none is
    // joined; the settings are always the reference currency's.
    QString currency = row->text(QStringLiteral("kodeuangkas")).trimmed();
    if (currency.isEmpty())
        currency = reference;
    // The cash account is demanded only when something was paid, so an unpaid check posts without
    // one.
    if (!paid.isZero())
        AddLine(entry,
                RequireCashAccount(*row, QStringLiteral("Akun kas penyimpan %1 belum disetting").arg(row->text(QStringLiteral("namakas")))),
                paid, Decimal(1), currency);
    // Cost 500 and paid 200 give cash 200, receivable 300 and income -500, summing to zero; paying
    // more than the cost makes the receivable line negative.
    if (!(cost - paid).isZero())
        AddLine(entry, ctx.accounts.setting(33, reference), cost - paid, Decimal(1), currency);
    if (!cost.isZero())
        AddLine(entry, ctx.accounts.setting(32, reference), -cost, Decimal(1), currency);
    plan.entries.push_back(std::move(entry));
}
