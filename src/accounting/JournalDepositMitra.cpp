// Kind 27: a partner's deposit. Money the partner puts in (`masuk`) comes
// into the cash holder and is owed back to the partner (setting 34, a
// liability); money taken out (`keluar`) goes the other way. The partner's
// balance is kept in the reference currency, and so is the liability: the
// amount at the deposit's rate.

#include "accounting/JournalRoutines.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"

namespace {

TSourceRead partnerDepositRead()
{
    return {QStringLiteral("select d.*, a.nama namaagen, s.nama namakas, s.kodeakun kodeakunkas, s.kodeuang kodeuangkas "
                           "from agendeposit d left join agen a on a.idagen=d.idagen "
                           "left join penyimpan s on s.idpenyimpan=d.idpenyimpan where {key}"),
            QStringLiteral("d.iddeposit"), QStringLiteral("iddeposit")};
}

} // namespace

std::vector<TSourceRead> DepositMitraReads()
{
    return {partnerDepositRead()};
}

void PlanDepositMitra(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    const auto row = LoadSourceRow(ctx, partnerDepositRead().forRow(key.id));
    const QString cash =
        RequireCashAccount(*row, QStringLiteral("Akun kas penyimpan %1 belum disetting").arg(row->text(QStringLiteral("namakas"))));
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(jskDepositMitra, key, *row, nomor);
    entry.description = QStringLiteral("Deposit mitra %1 (%2)").arg(row->text(QStringLiteral("namaagen")), nomor);
    const QString currency = row->text(QStringLiteral("kodeuang"));
    const Decimal rate = row->asDecimal(QStringLiteral("kurs"));
    const Decimal amount = row->asDecimal(QStringLiteral("masuk")) - row->asDecimal(QStringLiteral("keluar"));
    const QString reference = ctx.accounts.referenceCurrency();
    AddCashLine(entry, cash, row->text(QStringLiteral("kodeuangkas")), amount, rate, currency);
    AddLine(entry, ctx.accounts.setting(34, reference), -(amount * rate), Decimal(1), reference);
    plan.entries.push_back(std::move(entry));
}
