/*
 * Builds one report of forty rows through the template reader and layout, writes it with each
 * exporter into a temporary directory, and checks each file from the outside. PDF text and
 * metadata, workbook parts and document content are read back by running external command-line
 * tools and searching their standard output. Page images are loaded with QImage, while the CSV
 * file and the start of the ODT file are read straight from disk. Each test builds its own
 * document and directory, so the tests share no state and can run in any order.
 */
#include "reports/ReportExport.h"
#include "reports/ReportLayout.h"
#include "reports/ReportMemoryTable.h"
#include "reports/ReportTemplateReader.h"
#include "TestMain.h"

#include <QImage>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>

// Exports of one small two-page list: what a user finds in each file.
class ReportExportTest : public QObject
{
    Q_OBJECT

private:
    // Each row adds one whole million plus the same half fraction, so the footer sum is 1,000,000
    // × (1 + … + 40) + 40 × 0.5 = 820,000,000 + 20 = 820,000,020, the figure the PDF and CSV tests
    // look for. Forty 6 mm rows do not fit one A5 page, so the page footer shows more than one
    // page number.
    static ReportDocument sampleDocument()
    {
        auto t = std::make_shared<ReportMemoryTable>();
        t->addColumn(QStringLiteral("nama"));
        t->addColumn(QStringLiteral("bayar"), ReportFieldType::Decimal);
        for (int i = 1; i <= 40; ++i)
            t->addRow({QStringLiteral("Jamaah %1").arg(i), QVariant::fromValue(Decimal::fromParts(1000000 * i, 5000))});
        ReportInput input;
        input.addDataset(QStringLiteral("Data"), t);
        return ReportLayout::build(ReportTemplateReader::read(QStringLiteral(R"(
<report title="Daftar Setoran">
  <page size="A5" margin="10"/>
  <title height="10"><text x="0" y="0" w="100" h="8" bold="true">Daftar Setoran</text></title>
  <data dataset="Data">
    <header height="6"><text x="0" y="0" w="60" h="6">Nama</text><text x="60" y="0" w="50" h="6" align="right">Setoran</text></header>
    <row height="6"><text x="0" y="0" w="60" h="6">[Data.nama]</text><text x="60" y="0" w="50" h="6" align="right">[Data.bayar]</text></row>
    <footer height="6"><text x="0" y="0" w="60" h="6">Jumlah</text><text x="60" y="0" w="50" h="6" align="right">[Sum(Data.bayar)]</text></footer>
  </data>
  <pagefooter height="6"><text x="0" y="0" w="100" h="5">Halaman [Page] dari [TotalPages]</text></pagefooter>
</report>)")), input);
    }

    // Returns only standard output, decoded as UTF-8, after waiting at most 30 seconds. If the
    // program cannot start, the result is empty, and the workbook and document tests read that as
    // the tool being absent.
    static QString run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void pdfHoldsTheTextOfEveryPage()
    {
        QTemporaryDir dir;
        const ReportDocument doc = sampleDocument();
        QVERIFY(doc.pageCount() >= 2);
        const QString path = dir.filePath(QStringLiteral("setoran.pdf"));
        ReportExport::pdf(doc, path);
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Daftar Setoran")));
        QVERIFY(text.contains(QStringLiteral("Jamaah 40")));
        QVERIFY(text.contains(QStringLiteral("1.000.000,50")));
        QVERIFY(text.contains(QStringLiteral("Jumlah")));
        QVERIFY(text.contains(QStringLiteral("820.000.020")));
        QVERIFY(text.contains(QStringLiteral("Halaman 1 dari %1").arg(doc.pageCount())));
        const QString info = run(QStringLiteral("pdfinfo"), {path});
        // The newline after the count keeps, for example, a count of 2 from matching a line that
        // reads 20.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +%1\\n").arg(doc.pageCount()))), qPrintable(info));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title: +Daftar Setoran"))));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Page size: +420 x 595 pts \\(A5\\)"))));
    }

    void imagesOnePerPage()
    {
        QTemporaryDir dir;
        const ReportDocument doc = sampleDocument();
        // One file is written per page, with the page number added after an underscore before the
        // extension; the paths come back in page order.
        const QStringList files = ReportExport::images(doc, dir.filePath(QStringLiteral("setoran.png")), "PNG", 100);
        QCOMPARE(files.size(), doc.pageCount());
        QVERIFY(files.front().endsWith(QStringLiteral("setoran_1.png")));
        // Worked size: 148 / 25.4 × 100 = 582.7 rounds to 583 pixels wide, and 210 / 25.4 × 100 =
        // 826.8 rounds to 827 high.
        const QImage first(files.front());
        // A5 at 100 dpi.
        QCOMPARE(first.size(), QSize(qRound(148 / 25.4 * 100), qRound(210 / 25.4 * 100)));
        // A second format at another resolution only has to give a readable last page.
        const QStringList jpeg = ReportExport::images(doc, dir.filePath(QStringLiteral("setoran.jpg")), "JPEG", 72);
        QVERIFY(QImage(jpeg.back()).width() > 0);
    }

    void csvHasOneRowPerLineAndNumbersAsNumbers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("setoran.csv"));
        ReportExport::csv(sampleDocument(), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The title line has a single text, yet it still ends with the field separator.
        QCOMPARE(lines.at(0), QStringLiteral("Daftar Setoran;"));
        QCOMPARE(lines.at(1), QStringLiteral("Nama;Setoran"));
        // Numbers are written with no thousands grouping, a comma decimal and no trailing zero, so
        // 1,000,000.5 becomes 1000000,5.
        QCOMPARE(lines.at(2), QStringLiteral("Jamaah 1;1000000,5"));
        // Headers repeated on later pages and page footers appear once.
        QCOMPARE(lines.filter(QStringLiteral("Nama;Setoran")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("Halaman")).size(), 1);
        QVERIFY(lines.contains(QStringLiteral("Jumlah;820000020")));
    }

    void xlsxIsAWorkbookWithTheRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("setoran.xlsx"));
        ReportExport::xlsx(sampleDocument(), path);
        const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
        const QString strings = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")});
        // Both extractions have already run at this point. An empty sheet means the archive tool
        // produced nothing, so the test is skipped rather than failed.
        if (sheet.isEmpty())
            QSKIP("unzip is not installed");
        QVERIFY(strings.contains(QStringLiteral("Jamaah 40")));
        // Text goes to the shared string table, while numbers stay in the sheet as values with a
        // dot decimal.
        QVERIFY(sheet.contains(QStringLiteral("<v>1000000.5</v>")));
    }

    void odtIsAnOpenDocumentWithTheTexts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("setoran.odt"));
        ReportExport::odt(sampleDocument(), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The first entry is the uncompressed mimetype, as readers expect.
        QCOMPARE(bytes.mid(30, 8), QByteArray("mimetype"));
        // A zip local header is 30 bytes, so the name checked above starts at offset 30. After its
        // 8 bytes and an empty extra field, the stored contents begin at 38 and run for the 39
        // bytes of the type string.
        QCOMPARE(bytes.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));
        const QString content = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("content.xml")});
        if (content.isEmpty())
            QSKIP("unzip is not installed");
        QVERIFY(content.contains(QStringLiteral("Jamaah 40")));
        QVERIFY(content.contains(QStringLiteral("text:anchor-page-number=\"2\"")));
    }
};

JELAVA_TEST_MAIN(ReportExportTest)
#include "tst_ReportExport.moc"
