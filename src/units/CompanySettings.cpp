/*
 * Keeps the company and application settings in global arrays, indexed in the order of
 * CompanyNames and AppNames. Each group is stored as one `setting` row whose text has one line per
 * value, a name and its value split by character 127. The logo is a row of its own holding bytes.
 * LoadSettings parses the rows into the arrays and LogoImage, and SaveSettings writes all three
 * rows back.
 */
#include "units/CompanySettings.h"

#include "units/KxDB.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

#include <QStringList>

std::array<QString, CompanySettingCount> CompanySetting;
std::array<QString, AppSettingCount> AppSetting;
QByteArray LogoImage;

namespace {

const QStringList CompanyNames{QStringLiteral("Nama"),    QStringLiteral("Alamat"),  QStringLiteral("Telp"),
                               QStringLiteral("Fax"),     QStringLiteral("Email"),   QStringLiteral("Website"),
                               QStringLiteral("Hotline"), QStringLiteral("Kota"),    QStringLiteral("DirekturUtama"),
                               QStringLiteral("NoIjin")};
const QStringList AppNames{QStringLiteral("Akuntansi"), QStringLiteral("BatasPelunasan")};
const QChar Separator(127);

TKxConnection *con(TKxConnection *connection)
{
    // A null connection means the program's default connection, KxDB->FDBCon.
    return connection ? connection : KxDB->FDBCon;
}

template <std::size_t N>
QStringList toList(const std::array<QString, N> &values)
{
    QStringList list;
    for (const QString &v : values)
        list << v;
    return list;
}

template <std::size_t N>
void fromList(const QStringList &list, std::array<QString, N> &values)
{
    // Values past the end of the list become empty strings; extra list items are ignored.
    for (std::size_t i = 0; i < N; ++i)
        values[i] = i < std::size_t(list.size()) ? list[qsizetype(i)] : QString();
}

void saveTextRow(TKxConnection *connection, const QString &name, const QString &text)
{
    TKxSQL sql;
    sql.TableName = QStringLiteral("`setting`");
    sql.QuoteValues = true;
    sql.InsertMode = 2;
    sql.Fields = {QStringLiteral("nama"), QStringLiteral("nilai")};
    sql.NoUpdateFields = {QStringLiteral("nama")};
    sql.AddRow({name, text});
    connection->exec(sql.InsertText());
}

} // namespace

QString CompanySettingName(int index)
{
    // An index outside the list gives an empty string.
    return CompanyNames.value(index);
}

QString AppSettingName(int index)
{
    return AppNames.value(index);
}

// A value may hold line breaks (a multi-line address) while the stored
// text has one line per value: inside a value a line break is kept as a
// vertical tab, which readers of the old layout see as part of the line.
const QChar ValueLineBreak(0x0b);

QString BuildSettingText(const QStringList &names, const QStringList &values)
{
    QString text;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString value = values.value(i);
        // "\r\n" is replaced before a lone '\n' or '\r'; otherwise one Windows line break would
        // turn into two vertical tabs.
        value.replace(QLatin1String("\r\n"), QString(ValueLineBreak));
        value.replace(QLatin1Char('\n'), ValueLineBreak);
        value.replace(QLatin1Char('\r'), ValueLineBreak);
        // Names {Nama, Kota} with values {"PT A", "Jakarta"} give "Nama<127>PT
        // A\r\nKota<127>Jakarta\r\n".
        text += names[i] + Separator + value + QStringLiteral("\r\n");
    }
    return text;
}

void ParseSettingText(const QString &text, const QStringList &names, QStringList &values)
{
    // Every name starts out empty, so a name missing from the text reads as empty.
    values = QStringList(names.size(), QString());
    if (text.trimmed().isEmpty())
        return;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // With SkipEmptyParts, a line with an empty value gives one piece and is skipped, so its
        // value stays empty. A value containing character 127 keeps only its part before that
        // character.
        const QStringList pieces = line.split(Separator, Qt::SkipEmptyParts);
        if (pieces.size() < 2)
            continue;
        // Unknown names are ignored; when a name repeats, its later line wins.
        const qsizetype index = names.indexOf(pieces[0]);
        if (index >= 0)
            values[index] = QString(pieces[1]).replace(ValueLineBreak, QLatin1Char('\n'));
    }
}

void LoadSettings(TKxConnection *connection)
{
    auto ds = KxDB->OpenReadOnlyQuery(QStringLiteral("select nama, nilai from `setting` "), con(connection));
    for (int r = 0; r < ds->recordCount(); ++r) {
        const QString name = ds->textAt(r, 0);
        if (name.compare(QLatin1String("logo"), Qt::CaseInsensitive) == 0) {
            const QVariant v = ds->valueAt(r, 1);
            // A value that arrives as a string is turned into UTF-8 bytes. An empty value leaves
            // LogoImage as it was.
            const QByteArray bytes = v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
            if (!bytes.isEmpty())
                LogoImage = bytes;
            continue;
        }
        // Rows other than logo, company and aplikasi are ignored. A group without a row keeps its
        // arrays unchanged.
        const QString text = QString::fromUtf8(ds->valueAt(r, 1).toByteArray());
        QStringList values;
        if (name.compare(QLatin1String("company"), Qt::CaseInsensitive) == 0) {
            ParseSettingText(text, CompanyNames, values);
            fromList(values, CompanySetting);
        } else if (name.compare(QLatin1String("aplikasi"), Qt::CaseInsensitive) == 0) {
            ParseSettingText(text, AppNames, values);
            fromList(values, AppSetting);
        }
    }
}

void SaveSettingRow(TKxConnection &connection, const QString &name, const QString &text)
{
    saveTextRow(&connection, name, text);
}

void SaveSettings(TKxConnection *connection)
{
    TKxConnection *c = con(connection);
    auto write = [&](TKxConnection &tx) {
        saveTextRow(&tx, QStringLiteral("company"), BuildSettingText(CompanyNames, toList(CompanySetting)));
        // An empty logo is written as an empty string literal. On a duplicate key the stored nilai
        // is replaced instead of a second row being added.
        tx.exec(QStringLiteral(" insert into setting (nama, nilai)values('logo',%1)  on duplicate key update nilai=values(nilai)")
                    .arg(LogoImage.isEmpty() ? QStringLiteral("''") : QuoteBlob(LogoImage)));
        // The text is stored as typed: the literal routine escapes
        // backslashes itself.
        saveTextRow(&tx, QStringLiteral("aplikasi"), BuildSettingText(AppNames, toList(AppSetting)));
    };
    // Part of the caller's transaction when there is one.
    if (c->inTransaction())
        write(*c);
    else
        c->inTransaction(write);
}
