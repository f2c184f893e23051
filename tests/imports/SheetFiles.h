#pragma once

// Small spreadsheet files the import tests make themselves: workbooks
// written with libxlsxwriter, CSV texts in UTF-8 (with and without byte
// order mark) and Windows-1252, old .xls workbooks built record by record
// (BIFF8 in a compound file), and zip archives put together by hand for the
// damaged and hostile cases.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QVariant>
#include <QtEndian>
#include <vector>
#include <xlsxwriter.h>
#include <zip.h>

// A workbook written cell by cell.
class TestWorkbook
{
public:
    explicit TestWorkbook(const QString &path)
        : m_book(workbook_new(QFile::encodeName(path).constData()))
    {
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "dd/mm/yyyy");
    }
    ~TestWorkbook() { close(); }

    lxw_worksheet *sheet(const char *name = nullptr)
    {
        m_sheet = workbook_add_worksheet(m_book, name);
        return m_sheet;
    }

    // A row from 0: QString text, a number (int, double), a QDate as a
    // date cell, an invalid QVariant for no cell.
    void row(int r, const std::vector<QVariant> &cells)
    {
        for (std::size_t c = 0; c < cells.size(); ++c)
            cell(r, int(c), cells[c]);
    }

    void cell(int r, int c, const QVariant &value)
    {
        if (!m_sheet)
            sheet();
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            worksheet_write_number(m_sheet, lxw_row_t(r), lxw_col_t(c), value.toDouble(), nullptr);
            break;
        case QMetaType::QDate: {
            const QDate d = value.toDate();
            lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
            worksheet_write_datetime(m_sheet, lxw_row_t(r), lxw_col_t(c), &dt, m_date);
            break;
        }
        case QMetaType::QString:
            worksheet_write_string(m_sheet, lxw_row_t(r), lxw_col_t(c), value.toString().toUtf8().constData(), nullptr);
            break;
        default:
            break;
        }
    }

    // A formula with its result as Excel saves it.
    void formula(int r, int c, const char *formula, double result)
    {
        worksheet_write_formula_num(m_sheet, lxw_row_t(r), lxw_col_t(c), formula, nullptr, result);
    }

    void hideRow(int r) { worksheet_set_row_opt(m_sheet, lxw_row_t(r), LXW_DEF_ROW_HEIGHT, nullptr, &m_hidden); }
    void hideColumn(int c) { worksheet_set_column_opt(m_sheet, lxw_col_t(c), lxw_col_t(c), LXW_DEF_COL_WIDTH, nullptr, &m_hidden); }
    void merge(int r1, int c1, int r2, int c2, const char *text)
    {
        worksheet_merge_range(m_sheet, lxw_row_t(r1), lxw_col_t(c1), lxw_row_t(r2), lxw_col_t(c2), text, nullptr);
    }
    void hideSheet() { worksheet_hide(m_sheet); }
    // The sheet shown when the workbook opens (a hidden one may not be).
    void activate() { worksheet_activate(m_sheet); }

    void close()
    {
        if (m_book)
            workbook_close(m_book);
        m_book = nullptr;
    }

private:
    lxw_workbook *m_book;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_date = nullptr;
    lxw_row_col_options m_hidden{1, 0, 0};
};

inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// Windows-1252 bytes of a text that Latin-1 holds.
inline QByteArray Cp1252(const QString &text)
{
    return text.toLatin1();
}

// A zip archive of the given members (name, content), compressed.
inline void WriteZip(const QString &path, const std::vector<std::pair<QString, QByteArray>> &members)
{
    QFile::remove(path);
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    std::vector<QByteArray> keep;
    keep.reserve(members.size());
    for (const auto &[name, content] : members) {
        keep.push_back(content);
        zip_source_t *source = zip_source_buffer(zip, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    }
    zip_close(zip);
}

// The minimal parts of a workbook around one sheet part.
inline std::vector<std::pair<QString, QByteArray>> WorkbookParts(const QByteArray &sheetXml)
{
    return {
        {QStringLiteral("[Content_Types].xml"), QByteArray("<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>")},
        {QStringLiteral("xl/workbook.xml"),
         QByteArray("<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                    "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         QByteArray("<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                    "Target=\"worksheets/sheet1.xml\"/></Relationships>")},
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml},
    };
}

// A sheet part of inline-string rows.
inline QByteArray SheetXml(const QByteArray &rows)
{
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" + rows + "</sheetData></worksheet>";
}

// ---------------------------------------------------------------- .xls

// An Excel 97-2003 workbook of one sheet: BIFF8 records in the "Workbook"
// stream of a compound file. Texts go through the string table; numbers
// are NUMBER records. `dimensionRows`/`dimensionColumns` (when not 0) put
// another size in the sheet's dimensions record than its cells have.
class TestXls
{
public:
    void text(int r, int c, const QString &value)
    {
        m_cells.push_back({r, c, value, 0, true});
    }
    void number(int r, int c, double value)
    {
        m_cells.push_back({r, c, QString(), value, false});
    }
    int dimensionRows = 0;
    int dimensionColumns = 0;

    QByteArray build(const QString &sheetName = QStringLiteral("Peserta")) const
    {
        // Globals, with the sheet's offset patched in once known.
        QByteArray globals;
        record(globals, 0x0809, bof(0x0005));
        record(globals, 0x0042, u16(0x04B0));   // code page: UTF-16
        record(globals, 0x0022, u16(0));        // dates from 1900
        for (int i = 0; i < 21; ++i)            // the cell formats every workbook has
            record(globals, 0x00E0, xf(i < 15 ? 0xFFF5 : 0x0001));
        QByteArray sst = u32(quint32(m_cells.size())) + u32(quint32(m_cells.size()));
        for (const Cell &cell : m_cells)
            if (cell.isText)
                sst += u16(quint16(cell.text.size())) + QByteArray(1, '\1') + utf16(cell.text);
        record(globals, 0x00FC, sst);
        const int boundSheetAt = int(globals.size());
        const QByteArray name = sheetName.toLatin1();
        record(globals, 0x0085, u32(0) + QByteArray(1, '\0') + QByteArray(1, '\0') + QByteArray(1, char(name.size()))
                                    + QByteArray(1, '\0') + name);
        record(globals, 0x000A, QByteArray());
        QByteArray sheet;
        record(sheet, 0x0809, bof(0x0010));
        int rows = 0, columns = 0;
        for (const Cell &cell : m_cells) {
            rows = std::max(rows, cell.r + 1);
            columns = std::max(columns, cell.c + 1);
        }
        record(sheet, 0x0200, u32(0) + u32(quint32(dimensionRows ? dimensionRows : rows)) + u16(0)
                                  + u16(quint16(dimensionColumns ? dimensionColumns : columns)) + u16(0));
        int sstIndex = 0;
        for (const Cell &cell : m_cells) {
            const QByteArray head = u16(quint16(cell.r)) + u16(quint16(cell.c)) + u16(15);
            if (cell.isText) {
                record(sheet, 0x00FD, head + u32(quint32(sstIndex++)));
            } else {
                QByteArray num(8, '\0');
                qToLittleEndian(cell.number, num.data());
                record(sheet, 0x0203, head + num);
            }
        }
        record(sheet, 0x000A, QByteArray());
        QByteArray stream = globals + sheet;
        qToLittleEndian<quint32>(quint32(globals.size()), stream.data() + boundSheetAt + 4);
        return compoundFile(stream);
    }

private:
    struct Cell
    {
        int r, c;
        QString text;
        double number;
        bool isText;
    };
    std::vector<Cell> m_cells;

    static QByteArray u16(quint16 v)
    {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    static QByteArray u32(quint32 v)
    {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    static QByteArray utf16(const QString &text)
    {
        QByteArray b;
        for (const QChar c : text)
            b += u16(c.unicode());
        return b;
    }
    static void record(QByteArray &out, quint16 type, const QByteArray &data)
    {
        out += u16(type) + u16(quint16(data.size())) + data;
    }
    static QByteArray bof(quint16 kind)
    {
        return u16(0x0600) + u16(kind) + u16(0x0DBB) + u16(0x07CC) + u32(0) + u32(0x06);
    }
    static QByteArray xf(quint16 typeProtection)
    {
        // font 0, format 0 (General), the type and protection flags, the
        // rest of the 20 bytes empty.
        return u16(0) + u16(0) + u16(typeProtection) + QByteArray(14, '\0');
    }

    // One stream named "Workbook" in a compound file of 512-byte sectors:
    // the FAT in sector 0, the stream from sector 1, the directory last.
    static QByteArray compoundFile(QByteArray stream)
    {
        if (stream.size() < 4096)
            stream.append(QByteArray(4096 - stream.size(), '\0'));
        const int streamSize = int(stream.size());
        if (stream.size() % 512)
            stream.append(QByteArray(512 - stream.size() % 512, '\0'));
        const int streamSectors = int(stream.size() / 512);
        const int dirSector = 1 + streamSectors;
        QByteArray header(512, '\0');
        const char sig[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        memcpy(header.data(), sig, 8);
        auto put16 = [&header](int at, quint16 v) { qToLittleEndian(v, header.data() + at); };
        auto put32 = [&header](int at, quint32 v) { qToLittleEndian(v, header.data() + at); };
        put16(0x18, 0x003E);
        put16(0x1A, 0x0003);
        put16(0x1C, 0xFFFE);
        put16(0x1E, 9);
        put16(0x20, 6);
        put32(0x2C, 1);                 // FAT sectors
        put32(0x30, quint32(dirSector)); // first directory sector
        put32(0x38, 4096);              // mini stream cutoff
        put32(0x3C, 0xFFFFFFFE);        // no mini FAT
        put32(0x40, 0);
        put32(0x44, 0xFFFFFFFE);        // no DIFAT sectors
        put32(0x48, 0);
        for (int i = 0; i < 109; ++i)
            put32(0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
        QByteArray fat(512, '\xFF');
        auto fatAt = [&fat](int sector, quint32 v) { qToLittleEndian(v, fat.data() + 4 * sector); };
        fatAt(0, 0xFFFFFFFD);
        for (int s = 1; s <= streamSectors; ++s)
            fatAt(s, s == streamSectors ? 0xFFFFFFFE : quint32(s + 1));
        fatAt(dirSector, 0xFFFFFFFE);
        QByteArray dir(512, '\0');
        auto entry = [&dir](int i, const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
            char *e = dir.data() + 128 * i;
            for (int k = 0; k < name.size(); ++k)
                qToLittleEndian<quint16>(name[k].unicode(), e + 2 * k);
            qToLittleEndian<quint16>(quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2), e + 0x40);
            e[0x42] = char(type);
            e[0x43] = 1;
            qToLittleEndian<quint32>(0xFFFFFFFF, e + 0x44);
            qToLittleEndian<quint32>(0xFFFFFFFF, e + 0x48);
            qToLittleEndian<quint32>(child, e + 0x4C);
            qToLittleEndian<quint32>(start, e + 0x74);
            qToLittleEndian<quint32>(size, e + 0x78);
        };
        entry(0, QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0);
        entry(1, QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 1, quint32(streamSize));
        entry(2, QString(), 0, 0xFFFFFFFF, 0, 0);
        entry(3, QString(), 0, 0xFFFFFFFF, 0, 0);
        return header + fat + stream + dir;
    }
};
