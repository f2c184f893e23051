#pragma once

// What the audit-trail tests share: the partner fixture (pilgrims, an
// employee, the USD package 1 and the IDR package 2, cost items, goods,
// cash holders, two partners), the trail emptied with it, and the reading
// of a document's latest trail row as the owner would check it.

#include "../partners/PartnerFixture.h"
#include "units/AuditTrail.h"

inline void ResetAuditData(TestDatabase &db)
{
    ResetPartnerData(db);
    db.exec("delete from auditlog");
}

// The newest row of a document's trail (urut 0 when there is none).
inline TAuditRecord LatestAudit(const QString &table, const QString &key)
{
    const std::vector<TAuditRecord> rows = LoadAuditHistory(*KxDB->FDBCon, table, key);
    return rows.empty() ? TAuditRecord() : rows.back();
}

inline int AuditRows(const QString &condition = QStringLiteral("true"))
{
    return CountRows(QStringLiteral("auditlog"), condition);
}

// A member of a row's state before or after as the screen shows it; "-"
// when the state has no such member.
inline QString AuditMember(const TJson &state, const QString &name)
{
    if (!state.isObject() || !state.contains(name))
        return QStringLiteral("-");
    return AuditValueText(state[name]);
}

// "tabel kunci urut: alasan" of every broken chain.
inline QString AuditBreaks()
{
    QStringList lines;
    for (const TAuditBreak &b : VerifyAuditTrail(*KxDB->FDBCon).breaks)
        lines << QStringLiteral("%1 %2 %3: %4").arg(b.table, b.key).arg(b.seq).arg(b.reason);
    return lines.join(QStringLiteral("; "));
}
