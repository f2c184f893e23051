/*
 * Reads single sheet cells into register values the way a clerk would, each routine returning the
 * value or an empty one with an Indonesian reason written through `error`, which must point
 * somewhere. Dates are chosen by the cell's stored type first; text dates are tried against three
 * written patterns and then as an Excel serial, and every date must fall between 1900 and 2100.
 * The identity, sex, phone and list readers normalise the typed text before checking it against
 * fixed forms or the register's own lists, so the stored spelling always comes from those lists.
 */
#include "imports/ImportValues.h"

#include "pilgrims/PesertaService.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Month names and their short forms, Indonesian first.
int monthOfName(const QString &word)
{
    // A linear lookup over name and month pairs, taking in the older spellings with p ("pebruari",
    // "nop") and English names; the word is lowered first, so "AGUSTUS" gives 8, and an unknown
    // word gives 0.
    static const std::pair<const char *, int> months[] = {
        {"januari", 1}, {"jan", 1}, {"january", 1}, {"februari", 2}, {"feb", 2}, {"pebruari", 2}, {"peb", 2}, {"february", 2},
        {"maret", 3}, {"mar", 3}, {"march", 3}, {"april", 4}, {"apr", 4}, {"mei", 5}, {"may", 5}, {"juni", 6}, {"jun", 6},
        {"june", 6}, {"juli", 7}, {"jul", 7}, {"july", 7}, {"agustus", 8}, {"agu", 8}, {"agt", 8}, {"ags", 8}, {"agus", 8},
        {"aug", 8}, {"august", 8}, {"september", 9}, {"sep", 9}, {"sept", 9}, {"oktober", 10}, {"okt", 10}, {"oct", 10},
        {"october", 10}, {"november", 11}, {"nov", 11}, {"nop", 11}, {"nopember", 11}, {"desember", 12}, {"des", 12},
        {"dec", 12}, {"december", 12}};
    const QString lower = word.toLower();
    for (const auto &[name, month] : months)
        if (lower == QLatin1String(name))
            return month;
    return 0;
}

QDate plausible(const QDate &date)
{
    // Drops dates that are valid but unlikely, so a stray small number read as a serial, or a typo
    // such as 19/05/0975, is refused rather than stored.
    return date.isValid() && date.year() >= 1900 && date.year() <= 2100 ? date : QDate();
}

QString notADate(const QString &text)
{
    return QStringLiteral("\"%1\" bukan tanggal (tulis dd/mm/yyyy)").arg(text);
}

QDate dateFromText(const QString &input, bool date1904, QString *error)
{
    // simplified() trims and collapses inner spaces, so "17   Agustus  1975" still matches the
    // named pattern.
    const QString text = input.simplified();
    // The separators may differ from each other, e.g. "17-08.1975" reads as day 17, month 8.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[/.\\-](\\d{1,2})[/.\\-](\\d{2,4})$"));
    // A time after the date, as in "1975-08-17 00:00:00", is allowed and ignored.
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    // Accepts forms such as "3 Des 1980", "3-Des-1980", "3 Des. 1980" and "17 Agustus, 1975".
    static const QRegularExpression named(QStringLiteral("^(\\d{1,2})[ \\-]([A-Za-z]+)\\.?[ \\-,]+(\\d{2,4})$"));
    // Tried only after the three written patterns, so "27623" is read as a serial while
    // "17/08/1975" never reaches this.
    static const QRegularExpression serial(QStringLiteral("^\\d{1,5}(?:\\.\\d+)?$"));
    int day = 0, month = 0, year = 0;
    // Stays 4 for the year-first form, whose pattern already demands four digits.
    int yearDigits = 4;
    if (const auto m = dayFirst.match(text); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
        // Short years are kept only so they can be refused below instead of being given a guessed
        // century.
        yearDigits = int(m.captured(3).size());
    } else if (const auto y = yearFirst.match(text); y.hasMatch()) {
        year = y.captured(1).toInt();
        month = y.captured(2).toInt();
        day = y.captured(3).toInt();
    } else if (const auto n = named.match(text); n.hasMatch()) {
        day = n.captured(1).toInt();
        month = monthOfName(n.captured(2));
        year = n.captured(3).toInt();
        yearDigits = int(n.captured(3).size());
        // monthOfName returns 0 for a word it does not know, which would make an invalid date, so
        // the word is named in the error.
        if (month == 0) {
            *error = QStringLiteral("Nama bulan \"%1\" tidak dikenal").arg(n.captured(2));
            return QDate();
        }
    } else if (serial.match(text).hasMatch()) {
        // A serial written as text goes through the same conversion as a number cell, with the
        // workbook's 1904 setting.
        const QDate date = plausible(DateFromExcelSerial(text.toDouble(), date1904).date());
        if (!date.isValid())
            *error = notADate(text);
        return date;
    } else {
        *error = notADate(text);
        return QDate();
    }
    // "17/08/75" is refused here with a request for a four-digit year, before any date is built.
    if (yearDigits != 4) {
        *error = QStringLiteral("Tahun pada \"%1\" harus ditulis 4 angka").arg(text);
        return QDate();
    }
    // An impossible day such as 31/02/1980 makes an invalid QDate, which plausible passes on as
    // null with the general message.
    const QDate date = plausible(QDate(year, month, day));
    if (!date.isValid())
        *error = notADate(text);
    return date;
}

} // namespace

QDate ImportDate(const TSheetCell &cell, bool date1904, QString *error)
{
    // A problem the file reader put on the cell wins over any parsing.
    if (!cell.problem.isEmpty()) {
        *error = cell.problem;
        return QDate();
    }
    switch (cell.value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // The time part of a date-time cell is dropped.
        const QDate date = plausible(cell.value.toDateTime().date());
        if (!date.isValid())
            *error = notADate(cell.text());
        return date;
    }
    case QMetaType::Double: {
        // date1904 selects the workbook's date epoch for the serial.
        const QDate date = plausible(DateFromExcelSerial(cell.value.toDouble(), date1904).date());
        if (!date.isValid())
            *error = notADate(cell.text());
        return date;
    }
    default:
        // Any other type, in practice text, is parsed as written.
        return dateFromText(cell.value.toString(), date1904, error);
    }
}

QString ImportIdentity(const TSheetCell &cell, QString *error)
{
    if (!cell.problem.isEmpty()) {
        *error = cell.problem;
        return QString();
    }
    QString digits = cell.text();
    if (cell.value.typeId() == QMetaType::Double) {
        // A 16-digit number is at least 1e15; a number cell whose 16th digit shows as 0 is refused
        // instead of being stored with a last digit that may be wrong, while one ending in another
        // digit is taken as shown.
        if (digits.size() == 16 && digits.endsWith(QLatin1Char('0')) && cell.value.toDouble() >= 1e15) {
            *error = QStringLiteral("NIK %1 tersimpan sebagai angka di Excel sehingga digit terakhirnya bisa hilang; "
                                    "format kolom NIK sebagai teks lalu ketik ulang")
                         .arg(digits);
            return QString();
        }
    } else {
        // Text cells lose spaces, dots, hyphens and apostrophes, so "3201 0123.4567-8901" becomes
        // 16 digits and a leading apostrophe that forced text is dropped too.
        digits.remove(QRegularExpression(QStringLiteral("[\\s.\\-']")));
    }
    static const QRegularExpression sixteen(QStringLiteral("^\\d{16}$"));
    if (!sixteen.match(digits).hasMatch()) {
        *error = QStringLiteral("NIK harus 16 digit angka (tertulis \"%1\")").arg(cell.text().trimmed());
        return QString();
    }
    return digits;
}

QString ImportSex(const TSheetCell &cell, QString *error)
{
    // Trimmed, lowered and stripped of dots, so "Tn." becomes "tn" and "L." becomes "l"; the
    // hyphen is kept, so "Laki-laki" matches as written.
    const QString word = cell.text().trimmed().toLower().remove(QLatin1Char('.'));
    static const QStringList male{QStringLiteral("l"), QStringLiteral("lk"), QStringLiteral("laki-laki"), QStringLiteral("laki laki"),
                                  QStringLiteral("laki"), QStringLiteral("lelaki"), QStringLiteral("pria"), QStringLiteral("tuan"),
                                  QStringLiteral("tn"), QStringLiteral("male"), QStringLiteral("m")};
    static const QStringList female{QStringLiteral("p"), QStringLiteral("pr"), QStringLiteral("perempuan"), QStringLiteral("wanita"),
                                    QStringLiteral("nona"), QStringLiteral("nyonya"), QStringLiteral("ny"), QStringLiteral("nn"),
                                    QStringLiteral("female"), QStringLiteral("f")};
    // The register's own spelling is returned: the first entry of JenisKelaminList for male, the
    // second for female.
    if (male.contains(word))
        return JenisKelaminList().at(0);
    if (female.contains(word))
        return JenisKelaminList().at(1);
    *error = QStringLiteral("Jenis kelamin \"%1\" harus L atau P").arg(cell.text().trimmed());
    return QString();
}

QString ImportPhone(const TSheetCell &cell, QString *error)
{
    const QString typed = cell.text().trimmed();
    QString number = typed;
    // Separators are removed first, so "+62 812-3456-789" becomes "+628123456789".
    number.remove(QRegularExpression(QStringLiteral("[\\s.\\-()/']")));
    // The plus is remembered and removed so that the digit check sees digits only.
    const bool plus = number.startsWith(QLatin1Char('+'));
    if (plus)
        number.remove(0, 1);
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    if (!digitsOnly.match(number).hasMatch()) {
        *error = QStringLiteral("Nomor telepon \"%1\" tidak dikenal").arg(typed);
        return QString();
    }
    // A leading 62 is taken as Indonesia with or without the plus: "628123456789" becomes
    // "08123456789".
    if (number.startsWith(QStringLiteral("62")))
        number = QLatin1Char('0') + number.mid(2);
    else if (plus)
        number = QLatin1Char('+') + number;    // a foreign number keeps its country code
    else if (!number.startsWith(QLatin1Char('0')))
        number = QLatin1Char('0') + number;    // a number cell lost its leading 0
    // The lower bound counts digits without the plus, but the upper bound counts the plus as well,
    // so a foreign number can hold at most 14 digits.
    const int digits = int(number.size()) - (number.startsWith(QLatin1Char('+')) ? 1 : 0);
    if (digits < 6 || number.size() > 15) {
        *error = QStringLiteral("Nomor telepon \"%1\" tidak dikenal (6 sampai 15 angka)").arg(typed);
        return QString();
    }
    return number;
}

QString ImportChoice(const QString &fieldKey, const TSheetCell &cell, QString *error)
{
    // Inner spaces are collapsed, so "Belum   Kawin" matches its synonym.
    const QString typed = cell.text().simplified();
    const QString lower = typed.toLower();
    const QStringList *list = nullptr;
    // Synonyms return fixed entries of the register's list; anything else is compared with that
    // list without case, so the stored value always has the list's spelling.
    if (fieldKey == QLatin1String("statusnikah")) {
        if (lower == QLatin1String("belum kawin") || lower == QLatin1String("lajang") || lower == QLatin1String("single"))
            return StatusNikahList().at(0);
        if (lower == QLatin1String("kawin") || lower == QLatin1String("menikah") || lower == QLatin1String("married"))
            return StatusNikahList().at(1);
        list = &StatusNikahList();
    } else if (fieldKey == QLatin1String("pendidikan")) {
        // These education synonyms return fixed texts rather than list entries.
        if (lower == QLatin1String("sma/smk") || lower == QLatin1String("smk") || lower == QLatin1String("slta"))
            return QStringLiteral("SMA");
        if (lower == QLatin1String("sltp"))
            return QStringLiteral("SMP");
        list = &PendidikanList();
    } else if (fieldKey == QLatin1String("goldarah")) {
        list = &GolDarahList();
    } else if (fieldKey == QLatin1String("kewarganegaraan")) {
        if (lower == QLatin1String("indonesia"))
            return QStringLiteral("WNI");
        list = &KewarganegaraanList();
    }
    // With a fieldKey outside the four, list stays null and every value is refused with no choices
    // named.
    if (list)
        for (const QString &choice : *list)
            if (choice.compare(typed, Qt::CaseInsensitive) == 0)
                return choice;
    *error = QStringLiteral("\"%1\" tidak dikenal; pilih salah satu: %2")
                 .arg(typed, list ? list->join(QStringLiteral(", ")) : QString());
    return QString();
}

QString ImportText(const TSheetCell &cell)
{
    return cell.text().trimmed();
}
