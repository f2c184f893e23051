/*
 * Turns the bytes of a CSV file into a TSheet of text cells. read first checks the size and for
 * binary content, then decodes the text through decode. It takes the separator from a leading
 * "sep=" line or from separatorOf, and parses character by character. Two lambdas share the parser
 * state: endField closes a cell and counts it against the limits, and endRow trims a row and
 * stores it.
 */
#include "imports/CsvReader.h"

#include "units/KxErrors.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <map>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F.
const char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Each byte becomes exactly one character, so the text is as long as the input. Bytes 0x80-0x9F
// are looked up in the table at b - 0x80; every other byte keeps its value as the code point.
QString fromCp1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(Cp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

bool looksBinary(const QByteArray &bytes)
{
    // Only the first 8192 bytes are examined, and a NUL byte there counts as binary.
    const QByteArray head = bytes.left(8192);
    return head.contains('\0');
}

// Excel writes a number it must keep as text as ="0812..."; only the text
// matters here.
QString unwrapFormulaText(const QString &field)
{
    // A field ="0812" has seven characters and yields mid(2, 4), the digits alone. Doubled quotes
    // inside it become single quotes.
    if (field.size() >= 3 && field.startsWith(QStringLiteral("=\"")) && field.endsWith(QLatin1Char('"')))
        return field.mid(2, field.size() - 3).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return field;
}

} // namespace

QString CsvReader::decode(const QByteArray &bytes, QString *encoding)
{
    auto named = [encoding](const char *name) {
        if (encoding)
            *encoding = QString::fromLatin1(name);
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        named("UTF-8");
        return QString::fromUtf8(bytes.mid(3));
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        named("UTF-16");
        // The byte order mark tells the decoder which UTF-16 it is.
        QStringDecoder decoder(QStringConverter::Utf16);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // A strict UTF-8 pass decides the encoding. ASCII and valid UTF-8 are accepted, while a lone
    // 0xE9 between ASCII letters sets hasError and sends the bytes to fromCp1252.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        named("UTF-8");
        return text;
    }
    named("Windows-1252");
    return fromCp1252(bytes);
}

QChar CsvReader::separatorOf(const QString &text)
{
    // On a tie the earlier candidate wins, and if no candidate appears in any line the result is
    // ';'.
    const QChar candidates[] = {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')};
    // Per candidate: how many of the first lines have each count.
    std::map<int, std::map<int, int>> counts;
    int lines = 0;
    int i = 0;
    // At most 30 lines with content are counted. Blank lines are skipped through the any flag,
    // including the empty line between the \r and \n of a Windows line break.
    while (i < text.size() && lines < 30) {
        int perLine[3] = {0, 0, 0};
        bool quoted = false;
        bool any = false;
        for (; i < text.size(); ++i) {
            const QChar c = text[i];
            // Inside quotes, separators and line breaks are ignored, so a quoted field neither
            // adds to the counts nor ends the line.
            if (c == QLatin1Char('"')) {
                quoted = !quoted;
            } else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
                // The break skips the loop's own increment, so i is stepped past the line break
                // here.
                ++i;
                break;
            } else if (!quoted) {
                for (int k = 0; k < 3; ++k)
                    if (c == candidates[k])
                        ++perLine[k];
                any = any || !c.isSpace();
            }
        }
        if (!any)
            continue;
        ++lines;
        for (int k = 0; k < 3; ++k)
            ++counts[k][perLine[k]];
    }
    // The separator whose most frequent count (above 0) covers the most lines.
    int best = 0;
    int bestLines = 0;
    // Each candidate keeps a histogram from its per-line count to the number of lines with that
    // count. Example: 10 lines each holding 4 semicolons and 0 to 2 commas give ';' a peak of 10,
    // which no comma count reaches.
    for (int k = 0; k < 3; ++k) {
        for (const auto &[count, howMany] : counts[k])
            if (count > 0 && howMany > bestLines) {
                best = k;
                bestLines = howMany;
            }
    }
    return candidates[best];
}

TSheet CsvReader::read(const QByteArray &file, const QString &fileName, const TSheetLimits &limits)
{
    const QString name = QFileInfo(fileName).fileName();
    if (file.size() > limits.fileBytes)
        throw EValidation(QStringLiteral("Berkas %1 terlalu besar (lebih dari %2 MB)").arg(name).arg(limits.fileBytes / 1000 / 1000));
    // UTF-16 text holds zero bytes in nearly every character, so files that start with its byte
    // order mark skip the binary check.
    if (!file.startsWith("\xFF\xFE") && !file.startsWith("\xFE\xFF") && looksBinary(file))
        throw EValidation(QStringLiteral("Berkas %1 bukan teks CSV: isinya data biner. "
                                         "Simpan ulang dari Excel sebagai CSV, atau pilih berkas .xlsx/.xls-nya.")
                              .arg(name));
    QString text = decode(file);
    QChar separator;
    // Excel's hint on the first line: "sep=;".
    if (text.startsWith(QStringLiteral("sep="), Qt::CaseInsensitive) && text.size() > 4) {
        // The character after "sep=" becomes the separator, and the hint line up to and including
        // its \n is dropped. With no \n, nothing is left to parse.
        separator = text[4];
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        text = end < 0 ? QString() : text.mid(end + 1);
    } else {
        separator = separatorOf(text);
    }

    TSheet sheet;
    sheet.name = QFileInfo(fileName).completeBaseName();
    qint64 cells = 0;
    // lineNumber counts records, not physical lines. It advances in every endRow, even for dropped
    // empty records, but not at line breaks inside quotes.
    int lineNumber = 1;
    TSheetRow row;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    auto endField = [&] {
        const QString value = wasQuoted ? field : unwrapFormulaText(field);
        const int column = int(row.cells.size()) + 1;
        // Cells beyond limits.columns are not stored, but a non-empty one still counts toward
        // limits.cells. The count runs over the whole file, so with limits.cells at 3 the fourth
        // non-empty value throws.
        if (column <= limits.columns) {
            TSheetCell cell;
            if (!value.isEmpty())
                cell.value = value;
            row.cells.push_back(cell);
        }
        if (!value.isEmpty() && ++cells > limits.cells)
            throw EValidation(QStringLiteral("Berkas %1 berisi lebih dari %2 sel; simpan hanya data peserta di berkas tersendiri.")
                                  .arg(name)
                                  .arg(limits.cells));
        field.clear();
        wasQuoted = false;
    };
    auto endRow = [&] {
        endField();
        // Trailing empty cells are cut, so a row of only separators is not stored and columnCount
        // reflects the last filled cell of the widest row.
        while (!row.cells.empty() && row.cells.back().isEmpty())
            row.cells.pop_back();
        if (!row.cells.empty()) {
            row.number = lineNumber;
            sheet.columnCount = std::max(sheet.columnCount, int(row.cells.size()));
            sheet.rows.push_back(std::move(row));
        }
        row = TSheetRow();
        ++lineNumber;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            // A quote opens a quoted field only when nothing but whitespace comes before it, and
            // that whitespace is discarded. Anywhere else the quote is kept as text, which is how
            // ="..." reaches unwrapFormulaText intact.
            field.clear();
            quoted = true;
            wasQuoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            field += c;
        }
    }
    // Flushes a last record that has no closing line break, including one left inside an unclosed
    // quote. A trailing line break leaves nothing pending, so no empty row is added.
    if (!field.isEmpty() || !row.cells.empty() || quoted)
        endRow();
    return sheet;
}
