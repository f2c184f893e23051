/*
 * Reads .xlsx workbooks from a byte array through TZipReader and Qt's streaming XML reader. read
 * takes the parts in a fixed order: workbook.xml for the sheet list and date mode, then the
 * relations to find the chosen sheet's part, then the shared strings, then the cell styles to
 * learn which style indexes are dates. SheetParser is then fed the sheet part chunk by chunk, and
 * finish must be called after the last chunk. One cell counter runs through the shared strings and
 * then the sheet, so both spend the same limit. XML with a DTD, a malformed part and a missing
 * required part are all reported through TZipReader::damaged.
 */
#include "imports/XlsxReader.h"

#include "imports/ZipReader.h"
#include "units/KxErrors.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// One sheet as listed in workbook.xml, with the relationship id that readRelations maps to its
// part.
struct WorkbookSheet
{
    TSheetInfo info;
    QString relationId;
};

struct Workbook
{
    // Kept in workbook order, which sheetPart relies on when there are no relations.
    std::vector<WorkbookSheet> sheets;
    bool date1904 = false;
};

// A part's XML: a document type declaration has no place in a workbook
// and would let the file declare entities, so it is refused.
void refuseDtd(const QXmlStreamReader &xml, TZipReader &zip)
{
    if (xml.tokenType() == QXmlStreamReader::DTD)
        zip.damaged(QStringLiteral("berisi deklarasi DTD"));
}

// A part read in pieces may end a piece in the middle of a token; any
// other error, and any error of a part read whole, is damage.
void xmlFailed(const QXmlStreamReader &xml, TZipReader &zip, const QString &part, bool whole = false)
{
    if (xml.hasError() && (whole || xml.error() != QXmlStreamReader::PrematureEndOfDocumentError))
        zip.damaged(QStringLiteral("%1: %2").arg(part, xml.errorString()));
}

Workbook readWorkbook(TZipReader &zip)
{
    // workbook.xml is the one part every read needs.
    if (!zip.has(QStringLiteral("xl/workbook.xml")))
        zip.damaged(QStringLiteral("bagian xl/workbook.xml tidak ada"));
    Workbook book;
    QXmlStreamReader xml(zip.read(QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        refuseDtd(xml, zip);
        if (!xml.isStartElement())
            continue;
        const auto attrs = xml.attributes();
        if (xml.name() == QLatin1String("workbookPr")) {
            const QString v = attrs.value(QStringLiteral("date1904")).toString();
            // date1904 may be written as 1 or true; anything else, or no attribute, keeps the 1900
            // system.
            book.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            WorkbookSheet s;
            s.info.name = attrs.value(QStringLiteral("name")).toString();
            // A sheet is hidden when state is present and is not visible, so every other state
            // value counts as hidden.
            s.info.hidden = !attrs.value(QStringLiteral("state")).isEmpty()
                            && attrs.value(QStringLiteral("state")) != QLatin1String("visible");
            // Matched by local name, so the namespaced relationship id is found whatever prefix
            // the file binds to it.
            for (const QXmlStreamAttribute &a : attrs)
                if (a.name() == QLatin1String("id"))
                    s.relationId = a.value().toString();
            book.sheets.push_back(s);
        }
    }
    // Read whole, so even a premature end is damage here.
    xmlFailed(xml, zip, QStringLiteral("workbook.xml"), true);
    return book;
}

// Relationship id -> part name ("xl/worksheets/sheet1.xml").
QHash<QString, QString> readRelations(TZipReader &zip)
{
    QHash<QString, QString> targets;
    const QString part = QStringLiteral("xl/_rels/workbook.xml.rels");
    // Without relations the map is empty, and sheetPart falls back to numbering parts by position.
    if (!zip.has(part))
        return targets;
    QXmlStreamReader xml(zip.read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        refuseDtd(xml, zip);
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        QString target = xml.attributes().value(QStringLiteral("Target")).toString();
        if (target.startsWith(QLatin1Char('/')))
            target = target.mid(1);
        else
            target = QStringLiteral("xl/") + target;
        targets.insert(xml.attributes().value(QStringLiteral("Id")).toString(), target);
    }
    xmlFailed(xml, zip, QStringLiteral("workbook.xml.rels"), true);
    return targets;
}

// The shared strings, counted with the cells: a table of a million
// strings is as large as a million cells.
std::vector<QString> readSharedStrings(TZipReader &zip, const TSheetLimits &limits, qint64 &cells)
{
    std::vector<QString> strings;
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    if (!zip.has(part))
        return strings;
    // One reader is kept across chunks and fed with addData, so a token split between chunks
    // resumes on the next call.
    QXmlStreamReader xml;
    QString current;
    int phonetic = 0;     // inside <rPh>: the reading aid of East Asian text, not the text
    bool inText = false;
    bool ended = false;
    zip.stream(part, [&](const QByteArray &chunk) {
        xml.addData(chunk);
        while (!xml.atEnd()) {
            xml.readNext();
            refuseDtd(xml, zip);
            if (xml.isStartElement()) {
                // Every si becomes one entry even when empty, so the indexes cells refer to stay
                // aligned with vector positions. Counting at the start tag stops an oversized
                // table before it is stored.
                if (xml.name() == QLatin1String("si")) {
                    current.clear();
                    if (++cells > limits.cells)
                        throw EValidation(QStringLiteral("Buku kerja berisi lebih dari %1 sel; "
                                                         "simpan hanya data peserta di buku kerja tersendiri.")
                                              .arg(limits.cells));
                } else if (xml.name() == QLatin1String("rPh")) {
                    ++phonetic;
                } else if (xml.name() == QLatin1String("t")) {
                    inText = true;
                }
            } else if (xml.isEndElement()) {
                if (xml.name() == QLatin1String("si"))
                    strings.push_back(current);
                else if (xml.name() == QLatin1String("rPh"))
                    --phonetic;
                else if (xml.name() == QLatin1String("t"))
                    inText = false;
            } else if (xml.isCharacters() && inText && phonetic == 0) {
                // Rich text splits an item into several t runs; their characters are joined,
                // leaving out text inside rPh.
                current += xml.text();
            } else if (xml.isEndDocument()) {
                ended = true;
            }
        }
        xmlFailed(xml, zip, part);
        return true;
    });
    // ended is set only by the end of the document, so a part cut short before its closing tag is
    // damage even if every chunk parsed cleanly.
    if (!ended)
        zip.damaged(QStringLiteral("daftar teks terpotong"));
    return strings;
}

// For each cell style (xf) index: whether its number format is a date.
std::vector<bool> readDateStyles(TZipReader &zip)
{
    std::vector<bool> dateStyles;
    const QString part = QStringLiteral("xl/styles.xml");
    if (!zip.has(part))
        return dateStyles;
    // Custom format id to format code. The lookup at the xf entries relies on numFmts coming
    // before cellXfs, as the schema orders them.
    QHash<int, QString> codes;
    QXmlStreamReader xml(zip.read(part));
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        refuseDtd(xml, zip);
        if (xml.isStartElement()) {
            const auto attrs = xml.attributes();
            if (xml.name() == QLatin1String("numFmt"))
                codes.insert(attrs.value(QStringLiteral("numFmtId")).toInt(), attrs.value(QStringLiteral("formatCode")).toString());
            else if (xml.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                const int id = attrs.value(QStringLiteral("numFmtId")).toInt();
                dateStyles.push_back(IsDateNumberFormat(id, codes.value(id)));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    xmlFailed(xml, zip, part, true);
    return dateStyles;
}

int rowNumberOf(const QString &reference)
{
    // Skips the column letters and parses the rest: AB12 gives 12, and a reference with no digits
    // gives 0.
    int i = 0;
    while (i < reference.size() && reference[i].isLetter())
        ++i;
    return reference.mid(i).toInt();
}

TSheetRange rangeOf(const QString &ref)
{
    // B3 gives a one-cell range, while A1:C4 gives rows 1 to 4 and the columns of A and C.
    const QStringList ends = ref.split(QLatin1Char(':'));
    TSheetRange range;
    range.firstColumn = ColumnFromLetters(ends.value(0));
    range.firstRow = rowNumberOf(ends.value(0));
    range.lastColumn = ends.size() > 1 ? ColumnFromLetters(ends[1]) : range.firstColumn;
    range.lastRow = ends.size() > 1 ? rowNumberOf(ends[1]) : range.firstRow;
    return range;
}

// Reads the cells of one sheet part as it is unpacked, token by token, so
// that the limits stop a huge sheet early.
class SheetParser
{
public:
    // cells starts at the count already spent on shared strings, so the sheet uses what is left of
    // the same limit. sheet, strings, styles and zip are held by reference and must outlive the
    // parser.
    SheetParser(TSheet &sheet, const std::vector<QString> &strings, const std::vector<bool> &dateStyles,
                const TSheetLimits &limits, qint64 cells, TZipReader &zip)
        : m_sheet(sheet), m_strings(strings), m_dateStyles(dateStyles), m_limits(limits), m_cells(cells), m_zip(zip)
    {
    }

    void feed(const QByteArray &chunk)
    {
        m_xml.addData(chunk);
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            refuseDtd(m_xml, m_zip);
            // Character data is kept only while m_collect is set, that is inside v or t.
            if (m_xml.isStartElement())
                start();
            else if (m_xml.isEndElement())
                end();
            else if (m_xml.isCharacters() && m_collect)
                m_text += m_xml.text();
            else if (m_xml.isEndDocument())
                m_ended = true;
        }
        xmlFailed(m_xml, m_zip, QStringLiteral("lembar kerja"));
    }

private:
    void start()
    {
        const auto name = m_xml.name();
        const auto attrs = m_xml.attributes();
        if (name == QLatin1String("row")) {
            const int number = attrs.value(QStringLiteral("r")).toInt();
            // A row with no usable r follows the previous one: after row 5 it is 6.
            m_row = number > 0 ? number : m_row + 1;
            m_column = 0;
            m_rowHidden = attrs.value(QStringLiteral("hidden")) == QLatin1String("1")
                          || attrs.value(QStringLiteral("hidden")) == QLatin1String("true");
        } else if (name == QLatin1String("c")) {
            const QString ref = attrs.value(QStringLiteral("r")).toString();
            const int column = ColumnFromLetters(ref);
            // m_column is reset at each row, so a first cell without r is column 1.
            m_column = column > 0 ? column : m_column + 1;
            m_type = attrs.value(QStringLiteral("t")).toString();
            m_style = attrs.value(QStringLiteral("s")).toInt();
            // Per-cell state is cleared so nothing of the previous cell carries over.
            m_value.clear();
            m_inline.clear();
            m_formula = false;
            // Every c counts, including cells with only a style, before anything is stored.
            if (++m_cells > m_limits.cells)
                throw EValidation(QStringLiteral("Lembar kerja berisi lebih dari %1 sel; "
                                                 "simpan hanya data peserta di buku kerja tersendiri.")
                                      .arg(m_limits.cells));
        } else if (name == QLatin1String("v") || name == QLatin1String("t")) {
            // v and an inline t both collect text; end decides where it goes.
            m_collect = true;
            m_text.clear();
        } else if (name == QLatin1String("f")) {
            m_formula = true;
        } else if (name == QLatin1String("rPh")) {
            ++m_phonetic;
        } else if (name == QLatin1String("col")) {
            if (attrs.value(QStringLiteral("hidden")) == QLatin1String("1")
                || attrs.value(QStringLiteral("hidden")) == QLatin1String("true")) {
                // Spans are clipped to the column limit, so a span to the sheet's last column
                // cannot allocate a huge vector. The vector is indexed by 1-based column, leaving
                // index 0 unused.
                const int last = std::min(attrs.value(QStringLiteral("max")).toInt(), m_limits.columns);
                for (int c = std::max(1, attrs.value(QStringLiteral("min")).toInt()); c <= last; ++c) {
                    if (int(m_sheet.hiddenColumns.size()) <= c)
                        m_sheet.hiddenColumns.resize(std::size_t(c + 1), false);
                    m_sheet.hiddenColumns[std::size_t(c)] = true;
                }
            }
        } else if (name == QLatin1String("mergeCell")) {
            // Merged ranges are kept only up to 10000 entries.
            if (m_sheet.merged.size() < 10000)
                m_sheet.merged.push_back(rangeOf(attrs.value(QStringLiteral("ref")).toString()));
        }
    }

    void end()
    {
        const auto name = m_xml.name();
        if (name == QLatin1String("v")) {
            m_value = m_text;
            m_collect = false;
        } else if (name == QLatin1String("t")) {
            // Inline text inside rPh is a reading aid and is left out.
            if (m_phonetic == 0)
                m_inline += m_text;
            m_collect = false;
        } else if (name == QLatin1String("rPh")) {
            --m_phonetic;
        } else if (name == QLatin1String("c")) {
            storeCell();
        } else if (name == QLatin1String("row")) {
            // A hidden row gets an entry even with no cells, so its flag is kept.
            if (m_rowHidden)
                rowFor(m_row).hidden = true;
        }
    }

    TSheetRow &rowFor(int number)
    {
        // Rows come in order in a well-formed sheet; any that do not are
        // put in order once at the end (finish), never shifted one by one.
        if (m_sheet.rows.empty() || m_sheet.rows.back().number != number) {
            // Only the last row is compared, so a repeat of an earlier number pushes a second
            // entry, which finish merges.
            if (!m_sheet.rows.empty() && m_sheet.rows.back().number > number)
                m_unordered = true;
            TSheetRow row;
            row.number = number;
            m_sheet.rows.push_back(row);
        }
        return m_sheet.rows.back();
    }

public:
    // After the last piece: a part cut short is damage; rows out of order
    // are sorted and a row given twice is merged.
    void finish()
    {
        // hasError here includes a premature end, which feed tolerated between chunks.
        if (m_xml.hasError() || !m_ended)
            m_zip.damaged(QStringLiteral("lembar kerja terpotong"));
        if (!m_unordered)
            return;
        // The stable sort keeps equal numbers in document order, so in the merge a later cell
        // overwrites an earlier one in the same column.
        std::stable_sort(m_sheet.rows.begin(), m_sheet.rows.end(),
                         [](const TSheetRow &a, const TSheetRow &b) { return a.number < b.number; });
        std::vector<TSheetRow> merged;
        for (TSheetRow &row : m_sheet.rows) {
            if (!merged.empty() && merged.back().number == row.number) {
                TSheetRow &into = merged.back();
                into.hidden = into.hidden || row.hidden;
                if (into.cells.size() < row.cells.size())
                    into.cells.resize(row.cells.size());
                for (std::size_t c = 0; c < row.cells.size(); ++c)
                    if (!row.cells[c].isEmpty())
                        into.cells[c] = row.cells[c];
            } else {
                merged.push_back(std::move(row));
            }
        }
        m_sheet.rows = std::move(merged);
    }

private:
    void storeCell()
    {
        // Cells beyond the column limit or without a position are dropped, though they were
        // already counted.
        if (m_column < 1 || m_column > m_limits.columns || m_row < 1)
            return;
        TSheetCell cell;
        // For type s the value is an index into the shared strings. A non-numeric or out-of-range
        // index with text becomes a cell problem instead of failing the file.
        if (m_type == QLatin1String("s")) {
            bool ok = false;
            const qsizetype index = m_value.toLongLong(&ok);
            if (ok && index >= 0 && index < qsizetype(m_strings.size()))
                cell.value = m_strings[std::size_t(index)];
            else if (!m_value.isEmpty())
                cell.problem = QStringLiteral("teks sel tidak ditemukan di buku kerja");
        } else if (m_type == QLatin1String("inlineStr")) {
            cell.value = m_inline;
        } else if (m_type == QLatin1String("str")) {
            cell.value = m_value;
        } else if (m_type == QLatin1String("b")) {
            // Only 1 is true; any other value is false.
            cell.value = m_value == QLatin1String("1");
        } else if (m_type == QLatin1String("e")) {
            cell.problem = QStringLiteral("sel berisi kesalahan %1").arg(m_value);
        } else if (m_type == QLatin1String("d")) {
            // An ISO value at midnight becomes a date, and one that does not parse is kept as
            // text.
            const QDateTime dt = QDateTime::fromString(m_value, Qt::ISODate);
            if (dt.isValid())
                cell.value = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
            else
                cell.value = m_value;
        } else if (!m_value.isEmpty()) {
            // Untyped or n cells: a number, turned into a date when its style index marks a date
            // format. Text that is not a number is kept as text.
            bool ok = false;
            const double number = m_value.toDouble(&ok);
            if (!ok)
                cell.value = m_value;
            else if (m_style >= 0 && m_style < int(m_dateStyles.size()) && m_dateStyles[std::size_t(m_style)])
                cell.value = dateValue(number);
            else
                cell.value = number;
        }
        // A formula with no cached value has no result to import, so the cell carries a problem.
        if (m_formula && m_value.isEmpty() && m_inline.isEmpty() && cell.problem.isEmpty())
            cell.problem = QStringLiteral("rumus tanpa hasil tersimpan; buka dan simpan ulang di Excel");
        // Cells with neither value nor problem add no row, so style-only cells leave the sheet
        // unchanged.
        if (cell.value.isNull() && cell.problem.isEmpty())
            return;
        TSheetRow &row = rowFor(m_row);
        // Columns are 1-based but stored from index 0: column 3 grows the vector to 3 and fills
        // index 2.
        if (int(row.cells.size()) < m_column)
            row.cells.resize(std::size_t(m_column));
        row.cells[std::size_t(m_column - 1)] = cell;
        m_sheet.columnCount = std::max(m_sheet.columnCount, m_column);
    }

    QVariant dateValue(double serial) const
    {
        // A serial that gives no valid date stays a number.
        const QDateTime dt = DateFromExcelSerial(serial, m_sheet.date1904);
        if (!dt.isValid())
            return serial;
        return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
    }

    TSheet &m_sheet;
    const std::vector<QString> &m_strings;
    const std::vector<bool> &m_dateStyles;
    TSheetLimits m_limits;
    // Starts at the shared-string count and grows with every c element.
    qint64 m_cells;
    TZipReader &m_zip;
    QXmlStreamReader m_xml;
    int m_row = 0;
    int m_column = 0;
    bool m_rowHidden = false;
    QString m_type;
    int m_style = 0;
    QString m_value;
    QString m_inline;
    QString m_text;
    bool m_collect = false;
    bool m_formula = false;
    // Depth of nested rPh.
    int m_phonetic = 0;
    bool m_unordered = false;
    bool m_ended = false;
};

QString sheetPart(const Workbook &book, const WorkbookSheet &sheet, const QHash<QString, QString> &relations,
                  TZipReader &zip)
{
    QString part = relations.value(sheet.relationId);
    if (part.isEmpty()) {
        // A workbook without relations: the sheets by their order.
        const auto position = &sheet - book.sheets.data();
        part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(position + 1);
    }
    if (!zip.has(part))
        zip.damaged(QStringLiteral("bagian %1 tidak ada").arg(part));
    return part;
}

} // namespace

bool IsDateNumberFormat(int numFmtId, const QString &formatCode)
{
    // Built-in ids are recognised by number alone, without looking at a code.
    if ((numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 45 && numFmtId <= 47) || (numFmtId >= 27 && numFmtId <= 36)
        || (numFmtId >= 50 && numFmtId <= 58))
        return true;
    if (formatCode.isEmpty())
        return false;
    bool quoted = false;
    int bracket = 0;
    // Quoted literals and bracketed sections are skipped, so [Red]0.00 is not a date, while dd/mm
    // and [h]:mm are, the latter through the mm outside the bracket.
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;   // the next character is shown as it is (or is padding)
        } else if (c == QLatin1Char('[')) {
            ++bracket;
        } else if (c == QLatin1Char(']')) {
            // Clamped so a stray closing bracket cannot make the depth negative and skip the rest.
            bracket = std::max(0, bracket - 1);
        } else if (bracket == 0) {
            const char l = char(c.toLower().unicode());
            // Letters count in either case, so YYYY is a date as well.
            if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's')
                return true;
        }
    }
    return false;
}

std::vector<TSheetInfo> XlsxReader::sheets(const QByteArray &file, const QString &fileName, const TSheetLimits &limits)
{
    TZipReader zip(file, fileName, limits);
    std::vector<TSheetInfo> infos;
    // Only workbook.xml is read; visibility comes from its state attribute.
    for (const WorkbookSheet &s : readWorkbook(zip).sheets)
        infos.push_back(s.info);
    return infos;
}

TSheet XlsxReader::read(const QByteArray &file, const QString &fileName, const QString &sheetName,
                        const TSheetLimits &limits)
{
    TZipReader zip(file, fileName, limits);
    const Workbook book = readWorkbook(zip);
    const WorkbookSheet *chosen = nullptr;
    for (const WorkbookSheet &s : book.sheets) {
        // An empty name takes the first sheet that is not hidden, while a given name matches
        // exactly, hidden or not.
        if (sheetName.isEmpty() ? !s.info.hidden : s.info.name == sheetName) {
            chosen = &s;
            break;
        }
    }
    if (!chosen) {
        if (sheetName.isEmpty())
            throw EValidation(QStringLiteral("Buku kerja %1 tidak punya lembar kerja yang tampil")
                                  .arg(QFileInfo(fileName).fileName()));
        throw EValidation(QStringLiteral("Lembar kerja \"%1\" tidak ada di buku kerja %2")
                              .arg(sheetName, QFileInfo(fileName).fileName()));
    }
    // The part is found before strings and styles are read, so a workbook without the chosen part
    // fails before that work.
    const QString part = sheetPart(book, *chosen, readRelations(zip), zip);
    qint64 cells = 0;
    // cells is raised here by reference and then handed to the parser as its starting count.
    const std::vector<QString> strings = readSharedStrings(zip, limits, cells);
    const std::vector<bool> dateStyles = readDateStyles(zip);
    TSheet sheet;
    sheet.name = chosen->info.name;
    sheet.date1904 = book.date1904;
    SheetParser parser(sheet, strings, dateStyles, limits, cells, zip);
    zip.stream(part, [&parser](const QByteArray &chunk) {
        parser.feed(chunk);
        return true;
    });
    // Must follow the whole stream, since feed alone never checks that the part ended; it also
    // puts out-of-order rows in order.
    parser.finish();
    return sheet;
}
