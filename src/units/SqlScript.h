#pragma once

#include <QString>
#include <QStringList>

// Splits a script into statements at the delimiter, as the command-line
// client does: quotes, back quotes and comments are respected, and a line
// "DELIMITER x" changes the delimiter for what follows (routine bodies
// hold ";" of their own). Empty statements are dropped.
QStringList SplitSqlScript(const QString &script, const QString &delimiter = QStringLiteral(";"));
