#pragma once

#include "units/KxDB.h"

#include <QString>

// Rows of a table of the test's database that meet the condition.
inline int CountRows(const QString &table, const QString &condition = QStringLiteral("true"))
{
    return KxDB->GetValue(QStringLiteral("select count(*) from %1 where %2").arg(table, condition), vkInteger).toInt();
}
