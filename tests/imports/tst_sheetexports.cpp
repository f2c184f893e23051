// Lists and reports written out as spreadsheets and read back with the
// import's own readers: texts that look like numbers (a NIK of 16 digits, a
// phone number with its leading 0) stay text, amounts are numbers, dates
// are dates, the heading lines sit above the table and the totals under
// it; the CSV is semicolon separated with a byte order mark; a laid-out
// report keeps its dates as dates.

#include "TestMain.h"
#include "imports/SheetFile.h"
#include "reports/ReportExport.h"
#include "reports/ReportInput.h"
#include "reports/ReportLayout.h"
#include "reports/ReportMemoryTable.h"
#include "reports/ReportTemplateReader.h"
#include "units/Decimal.h"
#include "units/SheetWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Rows hold what the exports must keep: a 16-digit NIK and a phone with a leading 0 as text, a
// name with a semicolon and double quotes for CSV quoting, a null phone in the second row, dates
// as QDate and amounts as Decimal. The totals row puts Jumlah under Nama and 1250000.5 + 750000 =
// 2000000.5 under Sisa.
TSheetTable sampleTable()
{
    TSheetTable table;
    table.sheetName = QStringLiteral("Data Piutang");
    table.heading << QStringLiteral("Data Piutang") << QStringLiteral("Periode: 01 Maret 2027 s/d 31 Maret 2027");
    table.columns = {{QStringLiteral("NIK"), 0}, {QStringLiteral("Nama"), 0}, {QStringLiteral("HP"), 0},
                     {QStringLiteral("Tgl Daftar"), 0}, {QStringLiteral("Sisa"), 0}};
    table.rows.push_back({QStringLiteral("3273012304850001"), QStringLiteral("Siti; \"Aminah\""), QStringLiteral("081234567890"),
                          QDate(2027, 3, 5), QVariant::fromValue(Decimal::fromText("1250000.5"))});
    table.rows.push_back({QStringLiteral("3273014506900002"), QStringLiteral("Umar"), QVariant(), QDate(2027, 3, 6),
                          QVariant::fromValue(Decimal::fromText("750000"))});
    table.totals = {QVariant(), QStringLiteral("Jumlah"), QVariant(), QVariant(), QVariant::fromValue(Decimal::fromText("2000000.5"))};
    return table;
}

} // namespace

class SheetExportsTest : public QObject
{
    Q_OBJECT
private slots:
    void xlsxKeepsKinds();
    void csvReadsBackAsATable();
    void reportKeepsItsDates();

private:
    // One directory serves every slot for the whole run, so each slot writes to its own file name.
    QTemporaryDir m_dir;
};

void SheetExportsTest::xlsxKeepsKinds()
{
    const QString path = m_dir.filePath(QStringLiteral("piutang.xlsx"));
    WriteSheetXlsx(sampleTable(), path);
    const TSheet sheet = SheetFile::read(path);
    QCOMPARE(sheet.name, QStringLiteral("Data Piutang"));
    // Cells are counted from 1, and the two heading lines sit in rows 1 and 2 of the sheet.
    QCOMPARE(sheet.rows[0].cell(1).text(), QStringLiteral("Data Piutang"));
    QCOMPARE(sheet.rows[1].cell(1).text(), QStringLiteral("Periode: 01 Maret 2027 s/d 31 Maret 2027"));
    const TSheetRow &headings = sheet.rows[2];
    // The column headings are the third row read but sheet row 4, so one empty row lies between
    // the heading lines and the table.
    QCOMPARE(headings.number, 4);
    QCOMPARE(headings.cell(5).text(), QStringLiteral("Sisa"));
    const TSheetRow &first = sheet.rows[3];
    // The NIK must come back as a QString, not a number, otherwise its 16 digits would lose
    // precision.
    QCOMPARE(first.cell(1).value.typeId(), int(QMetaType::QString));
    QCOMPARE(first.cell(1).value.toString(), QStringLiteral("3273012304850001"));
    QCOMPARE(first.cell(3).value.toString(), QStringLiteral("081234567890"));
    QCOMPARE(first.cell(4).value.toDate(), QDate(2027, 3, 5));
    // The amount comes back as a number and keeps its half unit.
    QCOMPARE(first.cell(5).value.toDouble(), 1250000.5);
    // The totals are the last row read, with the label under Nama and the sum under Sisa.
    QCOMPARE(sheet.rows.back().cell(2).text(), QStringLiteral("Jumlah"));
    QCOMPARE(sheet.rows.back().cell(5).value.toDouble(), 2000000.5);
}

void SheetExportsTest::csvReadsBackAsATable()
{
    const QString path = m_dir.filePath(QStringLiteral("piutang.csv"));
    WriteSheetCsv(sampleTable(), path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file opens with the UTF-8 byte order mark EF BB BF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The name is quoted because of its semicolon, and its quotes are doubled. The date is written
    // day/month/year, the amount uses a decimal comma, and the line ends in CRLF.
    QVERIFY(bytes.contains("3273012304850001;\"Siti; \"\"Aminah\"\"\";081234567890;05/03/2027;1250000,5\r\n"));
    const TSheet sheet = SheetFile::read(path);
    // Three rows come back with Siti's at index 1, so only one row precedes the data and none
    // follows it, unlike the xlsx with its heading lines and totals.
    QCOMPARE(sheet.rows.size(), std::size_t(3));
    QCOMPARE(sheet.rows[1].cell(2).text(), QStringLiteral("Siti; \"Aminah\""));
}

void SheetExportsTest::reportKeepsItsDates()
{
    auto t = std::make_shared<ReportMemoryTable>();
    t->addColumn(QStringLiteral("nama"));
    // Only tanggal is declared as a Date field, so the check below shows the export keeps that
    // type.
    t->addColumn(QStringLiteral("tanggal"), ReportFieldType::Date);
    t->addRow({QStringLiteral("Ahmad"), QDate(2027, 3, 1)});
    ReportInput input;
    input.addDataset(QStringLiteral("Data"), t);
    const ReportDocument doc = ReportLayout::build(ReportTemplateReader::read(QStringLiteral(R"(
<report title="Keberangkatan">
  <page size="A5" margin="10"/>
  <data dataset="Data">
    <header height="6"><text x="0" y="0" w="60" h="6">Nama</text><text x="60" y="0" w="50" h="6">Berangkat</text></header>
    <row height="6"><text x="0" y="0" w="60" h="6">[Data.nama]</text><text x="60" y="0" w="50" h="6">[Data.tanggal]</text></row>
  </data>
</report>)")), input);
    const QString path = m_dir.filePath(QStringLiteral("berangkat.xlsx"));
    ReportExport::xlsx(doc, path);
    const TSheet sheet = SheetFile::read(path);
    // The header band is written first, so the single data row is the last one read, and its
    // Berangkat cell in column 2 must still be a date.
    QCOMPARE(sheet.rows.back().cell(2).value.toDate(), QDate(2027, 3, 1));
}

JELAVA_TEST_MAIN(SheetExportsTest)
#include "tst_sheetexports.moc"
