// Kind 16: one line of a fee-marketing payout, the fees of the employee
// and of the partner together, from the fee account (setting 24) against
// the cash account the accounting database keeps for the current year.

#include "accounting/JournalRoutines.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"

void PlanFeeMarketing(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    const auto row = LoadSourceRow(
        ctx, QStringLiteral("select fmd.*, fm.tanggal, fm.nomor nomorheader from feemarketingdtl fmd "
                            "left join feemarketing fm on fm.id=fmd.id where fmd.id=%1 and fmd.idx=%2")
                 .arg(key.id)
                 .arg(key.idx));
    const QString number =
        QStringLiteral("%1-%2").arg(row->text(QStringLiteral("nomorheader")), row->text(QStringLiteral("noref")));
    TJournalEntry entry = NewJournalEntry(jskFeeMarketing, key, *row, number);
    entry.description = QStringLiteral("Pembayaran fee marketing nomor %1").arg(number);
    const QString reference = ctx.accounts.referenceCurrency();
    const Decimal total = row->asDecimal(QStringLiteral("nominalkaryawan")) + row->asDecimal(QStringLiteral("nominalagen"));
    if (!total.isZero()) {
        AddLine(entry, ctx.accounts.setting(24, reference), total, Decimal(1), reference);
        const int year = (KxDB ? KxDB->ServerTime() : QDateTime::currentDateTime()).date().year();
        AddLine(entry, ctx.accounts.yearCashAccount(year), -total, Decimal(1), reference);
    }
    plan.entries.push_back(std::move(entry));
}
