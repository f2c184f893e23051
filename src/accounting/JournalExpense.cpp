// Kind 15: an outside expense paid out of a cash holder. The expense kind's
// account is debited with the amount in the reference currency, the cash
// holder's account credited in the payment's currency; both lines are
// always written, a zero amount counting as a debit.

#include "accounting/JournalRoutines.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"

namespace {

TSourceRead expensePaymentRead()
{
    return {QStringLiteral("select bb.*, bl.nama namabiaya, bl.kodeakun kodeakunbiaya, s.nama namakas, "
                           "s.kodeakun kodeakunkas from bayarbiaya bb "
                           "left join biayaluar bl on bl.idbiayaluar=bb.idbiayaluar "
                           "left join penyimpan s on s.idpenyimpan=bb.idpenyimpan where {key}"),
            QStringLiteral("bb.idbayarbiaya"), QStringLiteral("idbayarbiaya")};
}

} // namespace

std::vector<TSourceRead> BayarBiayaReads()
{
    return {expensePaymentRead()};
}

void PlanBayarBiaya(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    const auto row = LoadSourceRow(ctx, expensePaymentRead().forRow(key.id));
    const QString cash = RequireCashAccount(
        *row, QStringLiteral("Akun kas penyimpan %1 belum disetting").arg(row->text(QStringLiteral("namakas"))));
    const QString expense = RequireCashAccount(*row, QStringLiteral("Akun biaya pengeluaran belum disetting"),
                                               QStringLiteral("kodeakunbiaya"));
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(jskBayarBiaya, key, *row, nomor);
    entry.description = row->text(QStringLiteral("keterangan"));
    if (!nomor.trimmed().isEmpty())
        entry.description += QStringLiteral(" (%1)").arg(nomor);
    const QString currency = row->text(QStringLiteral("kodeuang"));
    const Decimal nominal = row->asDecimal(QStringLiteral("nominal"));
    const Decimal rate = row->asDecimal(QStringLiteral("kurs"));
    AddLine(entry, expense, nominal * rate, Decimal(1), currency);
    AddLine(entry, cash, -nominal, rate, currency);
    plan.entries.push_back(std::move(entry));
}
