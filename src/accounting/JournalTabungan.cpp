// Kind 25: a pilgrim's savings row. A deposit (a positive nominal) is cash
// received and owed back to the pilgrim (setting 31 for the savings'
// currency, a liability); a withdrawal (negative) pays it out. A row that
// moved savings into a registration is such a withdrawal into the cash
// holder the payment was received in: the payment's own journal books the
// cash against the receivable, so together the liability settles the
// receivable and the cash holder is left as it was.

#include "accounting/JournalRoutines.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"

namespace {

TSourceRead savingsRead()
{
    return {QStringLiteral("select t.*, ps.nama namapeserta, s.nama namakas, s.kodeakun kodeakunkas, "
                           "s.kodeuang kodeuangkas from tabunganpeserta t "
                           "left join peserta ps on ps.idpeserta=t.idpeserta "
                           "left join penyimpan s on s.idpenyimpan=t.idpenyimpan where {key}"),
            QStringLiteral("t.idtabunganpeserta"), QStringLiteral("idtabunganpeserta")};
}

} // namespace

std::vector<TSourceRead> TabunganReads()
{
    return {savingsRead()};
}

void PlanTabungan(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    const auto row = LoadSourceRow(ctx, savingsRead().forRow(key.id));
    const QString cash =
        RequireCashAccount(*row, QStringLiteral("Akun kas penyimpan %1 belum disetting").arg(row->text(QStringLiteral("namakas"))));
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(jskTabungan, key, *row, nomor);
    const Decimal nominal = row->asDecimal(QStringLiteral("nominal"));
    const QString action = nominal < Decimal() ? (row->isNull(QStringLiteral("idpendaftarbayar")) ? QStringLiteral("Penarikan")
                                                                                                  : QStringLiteral("Pemakaian"))
                                               : QStringLiteral("Setoran");
    entry.description = QStringLiteral("%1 tabungan peserta %2 (%3)").arg(action, row->text(QStringLiteral("namapeserta")), nomor);
    const QString currency = row->text(QStringLiteral("kodeuang"));
    const Decimal rate = row->asDecimal(QStringLiteral("kurs"));
    AddCashLine(entry, cash, row->text(QStringLiteral("kodeuangkas")), nominal, rate, currency);
    AddLine(entry, ctx.accounts.setting(31, currency), -nominal, rate, currency);
    plan.entries.push_back(std::move(entry));
}
