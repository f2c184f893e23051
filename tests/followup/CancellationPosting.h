#pragma once

// A cancellation's journal as posting plans it (kind 4), with every journal
// setting a cancellation books given an account named after it
// ("S<setting><currency>") and each cash holder the account "KAS<id>", so
// that the lines can be told apart and added up.

#include "accounting/JournalPlan.h"
#include "accounting/JournalRoutines.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"

inline void GiveCancellationAccounts(TKxConnection &main)
{
    main.exec(QStringLiteral("insert ignore into settingakun (idsetting, kodeuang, nama) "
                             "select s.idsetting, m.kodeuang, '' "
                             "from (select 2 idsetting union all select 5 union all select 13 union all select 14) s "
                             "cross join matauang m"));
    main.exec(QStringLiteral("update settingakun set kodeakun = concat('S', idsetting, kodeuang) "
                             "where idsetting in (2, 5, 13, 14)"));
    main.exec(QStringLiteral("update penyimpan set kodeakun = concat('KAS', idpenyimpan)"));
}

inline TJournalEntry PlannedCancellationJournal(qint64 idPendaftaran)
{
    TKxConnection &main = *KxDB->FDBCon;
    GiveCancellationAccounts(main);
    // Planning reads the accounting database only for the numbers and
    // currencies it writes, which a plan does not need.
    TAccountResolver accounts(main, main);
    TPlanContext ctx{main, accounts};
    TPostingPlan plan;
    JournalRoutineOf(jskPendaftarBatal)(ctx, TJournalRowKey{idPendaftaran, 0}, plan);
    return plan.entries.at(0);
}

// Debits minus credits of a journal in the reference currency (0 when it
// balances).
inline Decimal JournalBalance(const TJournalEntry &entry)
{
    Decimal sum;
    for (const TJournalLine &line : entry.lines)
        sum += line.debit() - line.credit();
    return sum;
}

// The sum of a journal's lines on one account, in the reference currency.
inline Decimal JournalSum(const TJournalEntry &entry, const QString &account, bool credits)
{
    Decimal sum;
    for (const TJournalLine &line : entry.lines)
        if (line.account == account)
            sum += credits ? line.credit() : line.debit();
    return sum;
}
