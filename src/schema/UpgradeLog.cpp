/*
 * Appends an upgrade run's messages to the INI log by loading the whole file, extending the value
 * stored under that minute's key and saving the file back.
 */
#include "schema/UpgradeLog.h"

#include "units/IniFile.h"
#include "units/KxErrors.h"

namespace Schema {

void appendUpgradeLog(const QString &path, const QDateTime &when, const QStringList &messages)
{
    // An empty list returns before the file is opened, so the file is left untouched.
    if (messages.isEmpty())
        return;
    IniFile ini(path);
    ini.load();
    const QByteArray section("log");
    const QByteArray key = when.toString(QStringLiteral("yyyy-MM-dd HH:mm")).toUtf8();
    QByteArray value = ini.value(section, key);
    for (const QString &message : messages) {
        QString line = message;
        // CRLF is reduced to one break before any lone CR is handled, so "a\r\nb" is stored as a,
        // the two characters \n, then b, not as two breaks.
        line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        value += "\\n" + line.toUtf8().replace('\n', "\\n");
    }
    ini.setValue(section, key, value);
    QString error;
    if (!ini.save(&error))
        throw EProgramError(QStringLiteral("Log pembaruan %1 tidak dapat ditulis: %2").arg(path, error));
}

} // namespace Schema
