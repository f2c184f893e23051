// The goods reports and the goods and services list templates: every
// template renders from its sample data (tests/stock/samples) to a PDF
// that reads what the sample promises; each of the seven reports of
// "Laporan Barang" builds its data from the database (the period, the
// labels, the stock card's table) and renders it from its template. With
// JELAVA_REPORT_OUT set the PDFs are kept there for looking at.

#include "../reports/ReportSampleData.h"
#include "StockFixture.h"
#include "reports/ReportDataSource.h"
#include "reports/ReportExport.h"
#include "reports/TKxReport.h"
#include "stock/LapBarangData.h"
#include "TestMain.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Exports the document to file, then runs pdftotext with -layout so the text keeps each row's line
// layout, writing to standard output ("-"). The wait is at most 30 seconds. If the tool is missing
// or slow, the result is empty or cut short, and the text checks fail.
QString pdfText(const ReportDocument &doc, const QString &file)
{
    ReportExport::pdf(doc, file);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

QString reportDir()
{
    // absolutePath gives the directory even if style.fs3 is missing. All templates are looked up
    // in that directory.
    return QFileInfo(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../../report/style.fs3")).absolutePath();
}

// The rows of a source as "a|b|c" lines, for the columns named.
QString sourceText(const ReportDataSource &source, const QStringList &columns)
{
    QStringList lines;
    for (int r = 0; r < source.rowCount(); ++r) {
        QStringList values;
        for (const QString &column : columns) {
            const int c = source.columnIndex(column);
            // An unknown column shows as "?name" in the compared text, so the mismatch names it.
            if (c < 0)
                values << QStringLiteral("?") + column;
            else if (source.columnType(c) == ReportFieldType::Decimal)
                values << source.decimal(r, c).toString();
            else if (source.columnType(c) == ReportFieldType::DateTime)
                values << source.value(r, c).toDateTime().toString(QStringLiteral("dd HH:mm"));
            else
                values << source.value(r, c).toString();
        }
        lines << values.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Seeds the database only once, in initTestCase, and never resets it, so every report row reads
// the same data. The PDFs go to m_out, a temporary directory, unless JELAVA_REPORT_OUT names
// another one.
class GoodsReportsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void catalogue();
    void rendersWithSampleData_data();
    void rendersWithSampleData();
    void reportFromTheDatabase_data();
    void reportFromTheDatabase();

private:
    QString outFile(const QString &name) const;

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_out;
    QJsonObject m_company;
};

void GoodsReportsTest::initTestCase()
{
    // The company sample is used in every render, so an empty read fails the whole program before
    // any report is built.
    m_company = ReportSampleData::read(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../reports/samples/Company.json"));
    QVERIFY(!m_company.isEmpty());
    REQUIRE_STOCK_SERVER();
    m_db = CreateStockDatabase(QStringLiteral("goodsreports"));
    ResetStockData(*m_db);
    ActAsClerk();
    // March 2025: receipts, a stock take, a registration and a handover; an
    // opening balance in January and a receipt after the period.
    SetStock(*m_db, 1, "12");
    // These are the current balances. The movements below don't change them, so the stock balance
    // report reads 12, 7 and 5 for items 1 to 3 and 0 for items 4 and 5.
    SetStock(*m_db, 2, "7");
    SetStock(*m_db, 3, "5");
    InsertStockTake(*m_db, 1, "2025-01-02 08:00:00", true, {{1, "10"}, {2, "5"}, {3, "5"}});
    InsertReceipt(*m_db, 1, "2025-03-04 09:15:00", {{1, "6"}, {2, "4"}}, "Kiriman CV Amanah");
    InsertStockTake(*m_db, 2, "2025-03-28 16:00:00", false, {{1, "-1"}, {2, "1"}});
    InsertRegistrationGoods(*m_db, 1, 1, "2025-03-10 10:00:00", {{1, "2"}});
    InsertHandover(*m_db, 1, 1, 1, "2025-03-21 13:30:00", {{2, "3"}});
    // Dated after 31 March, so it must not appear in any March report.
    InsertReceipt(*m_db, 2, "2025-04-02 10:00:00", {{1, "1"}}, "Bulan depan");
}

void GoodsReportsTest::cleanupTestCase()
{
    m_db.reset();
}

QString GoodsReportsTest::outFile(const QString &name) const
{
    const QString keep = qEnvironmentVariable("JELAVA_REPORT_OUT");
    // A non-empty JELAVA_REPORT_OUT replaces the temporary directory, and ".pdf" is added to the
    // name.
    return (keep.isEmpty() ? m_out.path() : keep) + QLatin1Char('/') + name + QStringLiteral(".pdf");
}

void GoodsReportsTest::catalogue()
{
    QCOMPARE(LapBarangAlias(), QString("LapBarang"));
    QCOMPARE(LapBarangNames(), QStringList({"Input Stok", "Saldo Awal", "Penyesuaian Stok", "Saldo Stok",
                                             "Barang Masuk", "Barang Keluar", "Kartu Stok"}));
    QStringList periods;
    for (int r = 0; r < LapBarangCount; ++r) {
        QVERIFY2(QFile::exists(reportDir() + QLatin1Char('/') + LapBarangTemplate(r)), qPrintable(LapBarangTemplate(r)));
        if (LapBarangHasPeriod(r))
            periods << QString::number(r);
        // Kartu Stok is the only report with no SQL of its own.
        QCOMPARE(LapBarangSql(r, QDate(2025, 3, 1), QDate(2025, 3, 31)).isEmpty(), r == lbKartuStok);
    }
    // Reports 1 (Saldo Awal) and 3 (Saldo Stok) have no period.
    QCOMPARE(periods, QStringList({"0", "2", "4", "5", "6"}));
    // Index 7 is one past the seven reports and gives an empty template name.
    QCOMPARE(LapBarangTemplate(7), QString());
}

void GoodsReportsTest::rendersWithSampleData_data()
{
    QTest::addColumn<QString>("name");
    const QDir samples(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/samples"));
    // One data row per JSON sample, sorted by name. A sample's base name is also its template's
    // base name, with ".fr3" in reportDir.
    const QStringList files = samples.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 9);
    for (const QString &file : files)
        QTest::newRow(qPrintable(QFileInfo(file).completeBaseName())) << QFileInfo(file).completeBaseName();
}

void GoodsReportsTest::rendersWithSampleData()
{
    QFETCH(QString, name);
    const QJsonObject sample = ReportSampleData::read(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/samples/") + name
                                                      + QStringLiteral(".json"));
    TKxReport report;
    report.FileName = reportDir() + QLatin1Char('/') + name + QStringLiteral(".fr3");
    QVERIFY(QFile::exists(report.FileName));
    ReportSampleData::apply(report, sample, m_company);
    const ReportDocument doc = report.BuildDocument();
    // The built document must not use the default layout.
    QVERIFY(!report.UsesDefaultLayout());
    QVERIFY(doc.pageCount() >= 1);
    const QString text = pdfText(doc, outFile(name));
    // Every string in the sample's "expect" array must appear in the PDF text.
    for (const QJsonValue &expected : sample.value(QStringLiteral("expect")).toArray())
        QVERIFY2(text.contains(expected.toString()), qPrintable(name + QStringLiteral(": missing ") + expected.toString()));
}

void GoodsReportsTest::reportFromTheDatabase_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("printed");
    // Only the March receipt's lines appear, 6 + 4, and the printed total is 10. The April receipt
    // is left out.
    QTest::newRow("input stok") << int(lbInputStok) << QStringList{"tanggal", "namakaryawan", "idx", "namabarang", "qty"}
                                << "04 09:15|BUDI SANTOSO|1|Koper|6\n04 09:15|BUDI SANTOSO|2|Kain Ihram|4"
                                << QStringList{"LAPORAN INPUT STOK", "Kiriman CV Amanah", "Kain Ihram", "10"};
    // Comes from the January opening stock take, even though it lies before the period. The total
    // is 10 + 5 + 5 = 20.
    QTest::newRow("saldo awal") << int(lbSaldoAwal) << QStringList{"namabarang", "qty"}
                                << "Kain Ihram|5\nKoper|10\nMukena|5"
                                << QStringList{"LAPORAN SALDO AWAL BARANG", "Mukena", "20"};
    // Only the non-opening March take is listed. Its lines print with their sign, "+1" and "-1".
    QTest::newRow("penyesuaian") << int(lbPenyesuaianStok) << QStringList{"namakaryawan", "namabarang", "qty"}
                                 << "RINA|Kain Ihram|1\nRINA|Koper|-1"
                                 << QStringList{"LAPORAN PENYESUAIAN STOK", "RINA", "+1", "-1"};
    // Shows the current `stok` values, not the movements: 0 + 7 + 12 + 5 + 0 = 24.
    QTest::newRow("saldo stok") << int(lbSaldoStok) << QStringList{"namabarang", "qty"}
                                << "Buku Doa|0\nKain Ihram|7\nKoper|12\nMukena|5\nTas Paspor|0"
                                << QStringList{"LAPORAN SALDO STOK", "Tas Paspor", "24"};
    // The positive stock take line counts as incoming. The total is 4 + 6 + 1 = 11.
    QTest::newRow("barang masuk") << int(lbBarangMasuk) << QStringList{"tanggal", "namabarang", "qty", "transaksi"}
                                  << "04 09:15|Kain Ihram|4|Input Stok\n04 09:15|Koper|6|Input Stok\n"
                                     "28 16:00|Kain Ihram|1|Stock Opname"
                                  << QStringList{"LAPORAN BARANG MASUK", "Stock Opname", "11"};
    // The negative stock take line counts as outgoing and is shown as 1. The total is 2 + 3 + 1 =
    // 6. The pilgrim's name prints after the registration number D1.
    QTest::newRow("barang keluar") << int(lbBarangKeluar)
                                   << QStringList{"tanggal", "namabarang", "qty", "transaksi", "namapeserta"}
                                   << "10 10:00|Koper|2|Pendaftaran|AHMAD FAUZI\n"
                                      "21 13:30|Kain Ihram|3|Pemberian Fasilitas|AHMAD FAUZI\n"
                                      "28 16:00|Koper|1|Stock Opname|"
                                   << QStringList{"LAPORAN BARANG KELUAR", "Pemberian Fasilitas", "D1 AHMAD FAUZI", "6"};
    // Balances run from the current `stok` minus later movements. Koper ends at 12 − 1 (the April
    // receipt) = 11 and starts at 11 + 1 + 2 − 6 = 8. Kain Ihram starts at 7 − 1 + 3 − 4 = 5.
    // Goods with no movement and no balance get no rows.
    QTest::newRow("kartu stok") << int(lbKartuStok)
                                << QStringList{"namabarang", "saldoawal", "qtymasuk", "qtykeluar", "saldoakhir", "transaksi"}
                                << "Kain Ihram|5|0|0|5|Saldo Awal\nKain Ihram|5|4|0|9|Input Stok\n"
                                   "Kain Ihram|9|0|3|6|Pemberian Fasilitas AHMAD FAUZI\n"
                                   "Kain Ihram|6|1|0|7|Stock Opname\n"
                                   "Koper|8|0|0|8|Saldo Awal\nKoper|8|6|0|14|Input Stok\n"
                                   "Koper|14|0|2|12|Pendaftaran AHMAD FAUZI\nKoper|12|0|1|11|Stock Opname\n"
                                   "Mukena|5|0|0|5|Saldo Awal"
                                << QStringList{"KARTU STOK", "Pendaftaran AHMAD FAUZI", "Saldo Awal", "Mukena"};
}

void GoodsReportsTest::reportFromTheDatabase()
{
    QFETCH(int, report);
    QFETCH(QStringList, columns);
    QFETCH(QString, rows);
    QFETCH(QStringList, printed);
    const auto source = LapBarangData(*KxDB->FDBCon, report, QDate(2025, 3, 1), QDate(2025, 3, 31));
    // Only the listed columns are compared, in the given order.
    QCOMPARE(sourceText(*source, columns), rows);

    TKxReport lap;
    lap.FileName = reportDir() + QLatin1Char('/') + LapBarangTemplate(report);
    lap.Alias = LapBarangAlias();
    lap.SetDataSource(source);
    // The company sample is added as a second source named "Company", next to the report's own
    // data.
    lap.AddDataSource(ReportSampleData::table(m_company), QStringLiteral("Company"));
    lap.SetVariables({"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "Tgl1", "Tgl2", "NamaUser"},
                     {"PT Jelava Wisata Madani", "Jl. Soekarno-Hatta No. 128", "022-7563210", "Laporan Barang",
                      QDate(2025, 3, 1), QDate(2025, 3, 31), "Administrator"});
    const ReportDocument doc = lap.BuildDocument();
    QVERIFY(!lap.UsesDefaultLayout());
    // chopped(4) drops the last four characters, which is the ".fr3" of a template name, so for
    // example the file becomes "db_" plus the base name.
    const QString text = pdfText(doc, outFile(QStringLiteral("db_") + LapBarangTemplate(report).chopped(4)));
    for (const QString &expected : printed)
        QVERIFY2(text.contains(expected), qPrintable(QStringLiteral("missing ") + expected + QStringLiteral("\n") + text));
    if (LapBarangHasPeriod(report))
        QVERIFY(text.contains(QStringLiteral("01 Maret 2025 s/d 31 Maret 2025")));
}

JELAVA_TEST_MAIN(GoodsReportsTest)
#include "tst_goodsreports.moc"
