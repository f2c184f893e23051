// Reading the sheets partners send: .xlsx workbooks written with
// libxlsxwriter (shared strings, dates, formulas with their results, hidden
// rows, columns and sheets, merged cells), .xls workbooks built record by
// record, CSV in UTF-8 with and without byte order mark and in
// Windows-1252, comma or semicolon separated; and the files that must be
// refused with a clear message, never a crash or a hang: a file that is not
// what its extension says, a damaged archive, an archive that unpacks to
// more than the limit (also one whose members lie about their size), too
// many cells, a document type declaration, an empty sheet.

#include "SheetFiles.h"
#include "TestMain.h"
#include "imports/CsvReader.h"
#include "imports/PesertaImport.h"
#include "imports/SheetFile.h"
#include "units/KxErrors.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the message of the EValidation that the read throws, or an empty string when the read
// returns normally. Any other exception passes through and fails the test. An empty result
// contains no expected fragment, so a file that is wrongly accepted fails each contains() check
// that follows.
QString refusal(const std::function<void()> &read)
{
    try {
        read();
    } catch (const EValidation &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Each slot writes its input under m_dir and reads it back through SheetFile, or through
// ReadImportSource for the import's row limit. The directory lives as long as the test object, and
// QTemporaryDir removes it with its files when destroyed.
class SheetReadersTest : public QObject
{
    Q_OBJECT
private slots:
    void xlsxValuesAndDates();
    void xlsxHiddenMergedAndSheets();
    void xlsReadsCellsAndRefusesHugeDimensions();
    void csvEncodingsAndSeparators_data();
    void csvEncodingsAndSeparators();
    void csvQuotedFields();
    void refusals_data();
    void refusals();
    void unpackedSizeIsChecked();
    void aMemberLyingAboutItsSizeIsStopped();
    void tooManyCellsStopsEarly();
    void hundredThousandRowsRefusedWhole();

private:
    QString path(const QString &name) { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// TestWorkbook rows and columns are zero-based, while the TSheet read back numbers rows from 1 and
// cell() counts columns from 1. For example, book.formula(2, 3, …) is read as
// sheet.rows[2].cell(4).
void SheetReadersTest::xlsxValuesAndDates()
{
    const QString file = path(QStringLiteral("nilai.xlsx"));
    {
        // The book lives only in this inner block, so whatever its destructor writes is on disk
        // before SheetFile::read opens the file.
        TestWorkbook book(file);
        book.sheet("Peserta");
        book.row(0, {QStringLiteral("Nama"), QStringLiteral("NIK"), QStringLiteral("Tgl Lahir"), QStringLiteral("Umur")});
        // The name mixes double quotes, an apostrophe, a backslash and non-ASCII letters. All of
        // them must come back unchanged.
        book.row(1, {QStringLiteral("Muhammad \"Dul\" O'Neil \\ Ñoño"), QStringLiteral("3273012304850001"), QDate(1985, 4, 23),
                     40});
        // The NIK and the date are plain doubles here. 3273014506900002.0 must read back as its
        // bare digits, with no exponent and no ".0", and 31122.0 must stay a Double rather than
        // become a date.
        book.row(2, {QStringLiteral("Siti"), 3273014506900002.0, 31122.0});
        // The last argument is the result saved with the formula. The reader reports that result
        // (36), since the formula text is not evaluated.
        book.formula(2, 3, "=2026-1990", 36);
        // A formula that divides by zero, saved with result 0, in a row nothing else checks. The
        // read only has to get past it without a refusal.
        book.formula(3, 3, "=1/0", 0);
    }
    const TSheet sheet = SheetFile::read(file);
    QCOMPARE(sheet.name, QStringLiteral("Peserta"));
    // The first row read is spreadsheet row 1, so rows[1] below is spreadsheet row 2, the first
    // data row.
    QCOMPARE(sheet.rows.front().number, 1);
    const TSheetRow &first = sheet.rows[1];
    QCOMPARE(first.cell(1).value.toString(), QStringLiteral("Muhammad \"Dul\" O'Neil \\ Ñoño"));
    QCOMPARE(first.cell(2).value.toString(), QStringLiteral("3273012304850001"));
    QCOMPARE(first.cell(3).value.toDate(), QDate(1985, 4, 23));
    // The integer 40 is written as a number; text() renders it without a fraction.
    QCOMPARE(first.cell(4).text(), QStringLiteral("40"));
    const TSheetRow &second = sheet.rows[2];
    QCOMPARE(second.cell(2).text(), QStringLiteral("3273014506900002"));
    // A plain number stays a number (the import reads it as a serial date).
    QCOMPARE(second.cell(3).value.typeId(), int(QMetaType::Double));
    // A formula gives the result the workbook saved with it.
    QCOMPARE(second.cell(4).text(), QStringLiteral("36"));
}

void SheetReadersTest::xlsxHiddenMergedAndSheets()
{
    const QString file = path(QStringLiteral("tersembunyi.xlsx"));
    {
        TestWorkbook book(file);
        book.sheet("Catatan");
        book.row(0, {QStringLiteral("catatan mitra")});
        // hideSheet applies to the sheet just started, "Catatan", which is first in workbook
        // order.
        book.hideSheet();
        book.sheet("Jamaah");
        // "Jamaah" is both the active sheet and the first sheet that shows.
        book.activate();
        book.row(0, {QStringLiteral("Nama"), QStringLiteral("NIK"), QStringLiteral("Alamat")});
        book.row(1, {QStringLiteral("A"), QStringLiteral("1")});
        book.row(2, {QStringLiteral("B"), QStringLiteral("2")});
        // Zero-based rows 1 to 2 of column 2 are merged. The reader reports this as spreadsheet
        // rows 2 and 3 of column 3, which the verticalMergeAt checks expect.
        book.merge(1, 2, 2, 2, "Jl. Bersama");
        // Zero-based row 2 and column 1 become rows[2].hidden and columnHidden(2) on the one-based
        // sheet.
        book.hideRow(2);
        book.hideColumn(1);
        book.sheet("Lain");
        book.row(0, {QStringLiteral("x")});
    }
    // The list includes the hidden sheet, in workbook order, so all three sheets are counted.
    const std::vector<TSheetInfo> sheets = SheetFile::sheets(file);
    QCOMPARE(int(sheets.size()), 3);
    QVERIFY(sheets[0].hidden);
    QVERIFY(!sheets[1].hidden);
    // The first sheet that shows is read by default.
    QCOMPARE(SheetFile::defaultSheet(sheets), QStringLiteral("Jamaah"));
    const TSheet sheet = SheetFile::read(file);
    QCOMPARE(sheet.name, QStringLiteral("Jamaah"));
    QVERIFY(!sheet.rows[1].hidden);
    QVERIFY(sheet.rows[2].hidden);
    QVERIFY(sheet.columnHidden(2));
    QVERIFY(!sheet.columnHidden(1));
    QVERIFY(sheet.verticalMergeAt(2, 3));
    QVERIFY(sheet.verticalMergeAt(3, 3));
    QVERIFY(!sheet.verticalMergeAt(2, 1));
    // Naming a sheet reads it even though it is neither the default nor the first.
    QCOMPARE(SheetFile::read(file, QStringLiteral("Lain")).name, QStringLiteral("Lain"));
    // An unknown sheet name is refused with an EValidation rather than falling back to another
    // sheet.
    QVERIFY(refusal([&] { SheetFile::read(file, QStringLiteral("Tidak Ada")); }).contains(QStringLiteral("tidak ada")));
}

// TestXls assembles the .xls in memory, and WriteBytes puts it on disk.
void SheetReadersTest::xlsReadsCellsAndRefusesHugeDimensions()
{
    TestXls xls;
    xls.text(0, 0, QStringLiteral("Nama"));
    xls.text(0, 1, QStringLiteral("NIK"));
    xls.text(1, 0, QStringLiteral("Zaenal Ârifin"));
    xls.text(1, 1, QStringLiteral("3273012304850001"));
    xls.number(1, 2, 812345678.0);
    const QString file = path(QStringLiteral("lama.xls"));
    WriteBytes(file, xls.build());
    // No sheet name is set in this test, so "Peserta" is the name TestXls gives the sheet.
    QCOMPARE(SheetFile::sheets(file).front().name, QStringLiteral("Peserta"));
    const TSheet sheet = SheetFile::read(file);
    // Two rows: the header and one data row. The number in column index 2 belongs to the data row.
    QCOMPARE(sheet.rows.size(), std::size_t(2));
    QCOMPARE(sheet.rows[1].cell(1).value.toString(), QStringLiteral("Zaenal Ârifin"));
    QCOMPARE(sheet.rows[1].cell(2).value.toString(), QStringLiteral("3273012304850001"));
    // 812345678.0 must read back as "812345678", with no fraction and no exponent.
    QCOMPARE(sheet.rows[1].cell(3).text(), QStringLiteral("812345678"));

    // A sheet that claims the whole grid is refused before its cells load.
    TestXls huge;
    huge.text(0, 0, QStringLiteral("Nama"));
    // The dimension claims 65536 × 256 = 16,777,216 cells against a message that names 1,000,000,
    // while only one cell is actually written.
    huge.dimensionRows = 65536;
    huge.dimensionColumns = 256;
    const QString big = path(QStringLiteral("besar.xls"));
    WriteBytes(big, huge.build());
    // The read is repeated in the message argument so that a failure prints what was actually
    // said.
    QVERIFY2(refusal([&] { SheetFile::read(big); }).contains(QStringLiteral("1000000 sel")), qPrintable(refusal([&] { SheetFile::read(big); })));
}

// Each row gives the file bytes and the encoding name that CsvReader::decode must report. The
// sheet checks are the same for every row.
void SheetReadersTest::csvEncodingsAndSeparators_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    // The accented letters encode differently in UTF-8 and Windows-1252, so a wrong guess about
    // the encoding changes the names and the address.
    const QString text = QStringLiteral("Nama;NIK;Alamat\r\nJosé Ñandú;3273012304850001;Jl. Café 1\r\n");
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << "UTF-8";
    QTest::newRow("utf-8") << text.toUtf8() << "UTF-8";
    // The same text encoded with Windows-1252, so its non-ASCII letters are not UTF-8 sequences.
    QTest::newRow("windows-1252") << Cp1252(text) << "Windows-1252";
    // No field contains a comma, so swapping the separators changes nothing but the separator,
    // which the reader must detect for itself.
    QTest::newRow("comma") << QString(text).replace(QLatin1Char(';'), QLatin1Char(',')).toUtf8() << "UTF-8";
}

void SheetReadersTest::csvEncodingsAndSeparators()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QString found;
    // Only the encoding reported through the out parameter is checked here. The file is then read
    // from disk again through SheetFile.
    CsvReader::decode(bytes, &found);
    QCOMPARE(found, encoding);
    const QString file = path(QStringLiteral("peserta.csv"));
    WriteBytes(file, bytes);
    const TSheet sheet = SheetFile::read(file);
    // The CRLF at the end of the text must not produce an empty third row.
    QCOMPARE(sheet.rows.size(), std::size_t(2));
    QCOMPARE(sheet.rows[1].cell(1).value.toString(), QStringLiteral("José Ñandú"));
    QCOMPARE(sheet.rows[1].cell(2).value.toString(), QStringLiteral("3273012304850001"));
    QCOMPARE(sheet.rows[1].cell(3).value.toString(), QStringLiteral("Jl. Café 1"));
}

void SheetReadersTest::csvQuotedFields()
{
    const QString file = path(QStringLiteral("kutip.csv"));
    // The first line is a "sep=," hint, not data. Doubled quotes inside a quoted field become one
    // quote, and a quoted comma and line break stay inside the field. The ="081234" form yields
    // the text 081234 without the equals sign or quotes.
    WriteBytes(file, QByteArray("sep=,\nNama,Alamat,HP\n\"Abdullah \"\"Ustadz\"\" bin Umar\",\"Jl. Satu, No 2\nRT 3\",=\"081234\"\n"
                                "\n\"B\",,\"0812\"\n"));
    const TSheet sheet = SheetFile::read(file);
    // Spreadsheet numbering skips the sep line: the header is row 1 and Abdullah row 2, with its
    // embedded line break inside one record. The empty line is row 3 and is dropped, and B is row
    // 4. That leaves three rows.
    QCOMPARE(sheet.rows.size(), std::size_t(3));
    QCOMPARE(sheet.rows[1].cell(1).value.toString(), QStringLiteral("Abdullah \"Ustadz\" bin Umar"));
    QCOMPARE(sheet.rows[1].cell(2).value.toString(), QStringLiteral("Jl. Satu, No 2\nRT 3"));
    QCOMPARE(sheet.rows[1].cell(3).value.toString(), QStringLiteral("081234"));
    // The rows are numbered as a spreadsheet opening the file numbers them.
    QCOMPARE(sheet.rows[2].number, 4);
}

// The extension in the name selects the reader. The message column is a fragment that the refusal
// text must contain.
void SheetReadersTest::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Plain text under an .xlsx name: the content is checked, not only the extension.
    QTest::newRow("text named xlsx") << "data.xlsx" << QByteArray("Nama;NIK\nA;1\n") << "bukan buku kerja .xlsx";
    QTest::newRow("web page named xls") << "data.xls" << QByteArray("<html><body><table></table></body></html>") << "bukan buku kerja .xls";
    // The same eight leading bytes as the damaged-xls row, padded with zeros. Under an .xlsx name,
    // the expected message differs from the one for plain text.
    QTest::newRow("xls named xlsx") << "data.xlsx" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0')
                                    << "berkas Office lama";
    QTest::newRow("zip named csv") << "data.csv" << QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x') << "bukan teks CSV";
    // The explicit length keeps the embedded NUL bytes. Without it, QByteArray would stop at the
    // first NUL and leave only "Nama".
    QTest::newRow("binary csv") << "data.csv" << QByteArray("Nama\0\0\x01\x02", 8) << "data biner";
    // The ZIP local-header signature followed by filler, so it looks like an archive but cannot be
    // opened.
    QTest::newRow("damaged archive") << "rusak.xlsx" << QByteArray("PK\x03\x04", 4) + QByteArray(300, '\x7f') << "rusak";
    QTest::newRow("damaged xls") << "rusak.xls" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x01')
                                 << "rusak";
    // An extension outside .xlsx, .xls and .csv is refused whatever the bytes are.
    QTest::newRow("other extension") << "data.pdf" << QByteArray("%PDF-1.4") << "Jenis berkas";
    // A byte order mark, a blank line and a line holding only separators. No cell has content, so
    // the sheet counts as empty.
    QTest::newRow("empty csv") << "kosong.csv" << QByteArray("\xEF\xBB\xBF\r\n;;\r\n") << "kosong";
}

// QVERIFY2 prints the actual refusal text when the expected fragment is missing. An accepted file
// gives an empty text and fails the check.
void SheetReadersTest::refusals()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString file = path(name);
    WriteBytes(file, bytes);
    const QString why = refusal([&] { SheetFile::read(file); });
    QVERIFY2(why.contains(message), qPrintable(why));
}

void SheetReadersTest::unpackedSizeIsChecked()
{
    // 300 MB of zeros packs into a few hundred kilobytes.
    const QString file = path(QStringLiteral("bom.xlsx"));
    auto parts = WorkbookParts(SheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Nama</t></is></c></row>"));
    // A member of 300,000,000 zero bytes against a message that names 200 MB. The five-second
    // bound fails the test if the reader takes long over the member.
    parts.push_back({QStringLiteral("xl/media/besar.bin"), QByteArray(300 * 1000 * 1000, '\0')});
    WriteZip(file, parts);
    // The 300 MB buffer is freed before the timed read.
    parts.clear();
    QElapsedTimer timer;
    timer.start();
    QVERIFY(refusal([&] { SheetFile::read(file); }).contains(QStringLiteral("lebih dari 200 MB")));
    QVERIFY(timer.elapsed() < 5000);

    // A damaged sheet part inside a sound archive, and a declaration of
    // entities.
    const QString cut = path(QStringLiteral("terpotong.xlsx"));
    // left(120) cuts the sheet XML in the middle of an element. The archive stays sound, but its
    // sheet part is not well-formed XML.
    WriteZip(cut, WorkbookParts(SheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Nama</t>").left(120)));
    QVERIFY(refusal([&] { SheetFile::read(cut); }).contains(QStringLiteral("rusak")));
    const QString dtd = path(QStringLiteral("dtd.xlsx"));
    // Entity b expands to four copies of a, which is only 40 characters. The expected message
    // names DTD, so the declaration itself is refused, not the size of its expansion.
    WriteZip(dtd, WorkbookParts("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                                "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>&b;</t></is></c></row></sheetData></worksheet>"));
    QVERIFY(refusal([&] { SheetFile::read(dtd); }).contains(QStringLiteral("DTD")));
}

void SheetReadersTest::aMemberLyingAboutItsSizeIsStopped()
{
    // A member of 5 MB whose headers say 10 bytes: the bytes really
    // unpacked count against the budget.
    const QString file = path(QStringLiteral("bohong.xlsx"));
    QByteArray rows;
    // Each row is roughly 100 bytes, so 50,000 rows make a sheet part of several megabytes, well
    // over the 1,000,000-byte budget set below.
    for (int r = 1; r <= 50000; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r)
                + "\" t=\"inlineStr\"><is><t>Nama Panjang Sekali</t></is></c></row>";
    WriteZip(file, WorkbookParts(SheetXml(rows)));
    QFile f(file);
    // The archive is patched in memory and written back from offset 0 at the same length, so every
    // other offset in it stays valid.
    f.open(QIODevice::ReadWrite);
    QByteArray zip = f.readAll();
    const QByteArray name("xl/worksheets/sheet1.xml");
    // Local header (uncompressed size at +22) and central directory entry (+24).
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0; at = zip.indexOf("PK\x03\x04", at + 4))
        if (zip.mid(at + 30, name.size()) == name)
            qToLittleEndian<quint32>(10, zip.data() + at + 22);
    // In a central directory entry the name starts at byte 46, so the lie is told in both places
    // the reader may look.
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4))
        if (zip.mid(at + 46, name.size()) == name)
            qToLittleEndian<quint32>(10, zip.data() + at + 24);
    f.seek(0);
    f.write(zip);
    f.close();
    // Only the unpacked budget is lowered, to 1,000,000 bytes. The read uses no sheet name so that
    // it reaches the limits argument.
    TSheetLimits limits;
    limits.unpackedBytes = 1000 * 1000;
    const QString why = refusal([&] { SheetFile::read(file, QString(), limits); });
    // Either text is accepted: the reader may stop at the budget or find that the member does not
    // match its declared size.
    QVERIFY2(why.contains(QStringLiteral("terlalu besar")) || why.contains(QStringLiteral("rusak")), qPrintable(why));
}

void SheetReadersTest::tooManyCellsStopsEarly()
{
    // 1,000,001 cells in a sheet part of about 30 MB: refused while reading.
    const QString file = path(QStringLiteral("sel.xlsx"));
    QByteArray rows;
    // Reserving space up front avoids repeated reallocation while about 30 MB is appended.
    rows.reserve(32 * 1000 * 1000);
    // 100,001 rows of 10 cells give 1,000,010 cells, just past a 1,000,000-cell limit.
    for (int r = 1; r <= 100001; ++r) {
        rows += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < 10; ++c)
            rows += "<c t=\"inlineStr\"><is><t>x</t></is></c>";
        rows += "</row>";
    }
    WriteZip(file, WorkbookParts(SheetXml(rows)));
    // The 30 MB buffer is freed before the timed read. The 15-second bound fails the test if the
    // reader takes long before refusing.
    rows.clear();
    QElapsedTimer timer;
    timer.start();
    const QString why = refusal([&] { SheetFile::read(file); });
    QVERIFY2(why.contains(QStringLiteral("lebih dari 1000000 sel")), qPrintable(why));
    QVERIFY(timer.elapsed() < 15000);
}

void SheetReadersTest::hundredThousandRowsRefusedWhole()
{
    // Within the cell limit, but far more rows than a partner's sheet: the
    // import refuses the sheet before it looks at any row.
    const QString file = path(QStringLiteral("baris.xlsx"));
    // A header row plus 100,000 data rows of two cells each gives 200,002 cells, well under the
    // cell limit, so only the row count can cause the refusal.
    QByteArray rows = "<row r=\"1\"><c t=\"inlineStr\"><is><t>Nama</t></is></c><c t=\"inlineStr\"><is><t>NIK</t></is></c></row>";
    for (int r = 2; r <= 100001; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c t=\"inlineStr\"><is><t>A</t></is></c><c><v>" + QByteArray::number(r)
                + "</v></c></row>";
    WriteZip(file, WorkbookParts(SheetXml(rows)));
    // ReadImportSource is called instead of SheetFile::read because the 10000-row limit the
    // message quotes is the import's rule.
    const QString why = refusal([&] { ReadImportSource(file); });
    QVERIFY2(why.contains(QStringLiteral("100000 baris")) && why.contains(QStringLiteral("paling banyak 10000")), qPrintable(why));
}

JELAVA_TEST_MAIN(SheetReadersTest)
#include "tst_sheetreaders.moc"
