#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Schema {

// Adds the messages of one upgrade run to the log "err.log": an INI file
// with the section "log" and one key per run, the local time as
// "yyyy-MM-dd HH:mm", whose value holds every message preceded by a line
// break. Line breaks are written as the two characters "\n" so the file
// stays one key per line. A second run in the same minute appends to that
// minute's entry. Raises EProgramError when the file cannot be written.
void appendUpgradeLog(const QString &path, const QDateTime &when, const QStringList &messages);

} // namespace Schema
