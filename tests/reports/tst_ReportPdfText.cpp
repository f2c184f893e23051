/*
 * Prints a one-page receipt and a manifest of several pages to PDF and checks that their extracted
 * text matches the expected text files kept beside the sample data, line for line. Each test
 * builds a TKxReport from a template and data. `pdfTextOf` exports the built document into the
 * run's temporary folder and reads the text back. `compareWithExpected` masks the print timestamp
 * on both sides, then reports the first differing line by its number. When an expected file is
 * absent, the run's own text is written to the system temp folder so that it can become one, and
 * the test fails.
 */
#include "ReportSampleData.h"
#include "reports/ReportExport.h"
#include "reports/ReportMemoryTable.h"
#include "reports/TKxReport.h"
#include "PdfText.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

// A receipt and a manifest of several pages printed to PDF hold, page by
// page and place by place, the very text they held when their expected
// files were written (samples/*.pdf.txt, pdftotext -layout): whatever the
// engine does faster, the printed documents stay as they were.
class ReportPdfTextTest : public QObject
{
    Q_OBJECT

private:
    // Folder of the .fr3 templates, found once in initTestCase.
    QString m_reportDir;
    // Folder holding the sample JSON files and the expected .pdf.txt files.
    QString m_samples;
    // Company data read from Company.json and shared by both tests.
    QJsonObject m_company;
    // Holds the PDFs written during the run and removes them afterwards.
    QTemporaryDir m_dir;

    // The manifest's rows: names, passports and dates that differ per row.
    static std::shared_ptr<ReportMemoryTable> manifestRows(int rows)
    {
        // Builds fourteen typed columns in a fixed order; each row below lists its values in that
        // same order.
        auto t = std::make_shared<ReportMemoryTable>();
        const std::pair<const char *, ReportFieldType> columns[] = {
            {"idpendaftaran", ReportFieldType::Integer}, {"jkelamin", ReportFieldType::Text}, {"tgllahir", ReportFieldType::Date},
            {"kotalahir", ReportFieldType::Text}, {"nama", ReportFieldType::Text}, {"nopaspor", ReportFieldType::Text},
            {"tglpaspor", ReportFieldType::Date}, {"tglberlaku", ReportFieldType::Date}, {"kotapaspor", ReportFieldType::Text},
            {"hubungan", ReportFieldType::Text}, {"ket", ReportFieldType::Text}, {"umurtahun", ReportFieldType::Integer},
            {"keterangan", ReportFieldType::Text}, {"keterangan_tanggal", ReportFieldType::Text}};
        for (const auto &[name, type] : columns)
            t->addColumn(QString::fromLatin1(name), type);
        // Names cycle every 5 rows and cities every 4, so neighbouring rows differ. Because the
        // values follow only from i, every run prints the same manifest.
        const char *names[] = {"AHMAD HIDAYAT", "SITI RAHMAWATI", "BUDI SAPUTRA", "DEWI KURNIAWATI", "NUR FAUZIAH"};
        const char *cities[] = {"Bandung", "Garut", "Tasikmalaya", "Cimahi"};
        // Example for i = 5: id 6, "F", birth date 1965-06-06, Garut, "AHMAD HIDAYAT 6", passport
        // "C1000185", relation "-" because 5 % 3 is 2, and age 25. Row i = 0 gets "Istri" and "M".
        for (int i = 0; i < rows; ++i)
            t->addRow({qint64(i + 1), i % 2 ? QStringLiteral("F") : QStringLiteral("M"), QDate(1960 + i % 40, 1 + i % 12, 1 + i % 28),
                       QString::fromLatin1(cities[i % 4]), QStringLiteral("%1 %2").arg(QString::fromLatin1(names[i % 5])).arg(i + 1),
                       QStringLiteral("C%1").arg(1000000 + i * 37), QDate(2024, 3, 11), QDate(2034, 3, 11),
                       QStringLiteral("Kantor Imigrasi Kelas I Bandung"), i % 3 ? QStringLiteral("-") : QStringLiteral("Istri"),
                       QString(), qint64(20 + i % 50), QStringLiteral("Umroh Akbar - Rombongan Gabungan"),
                       QStringLiteral("10 Februari 2027 ( 10 DAYS )")});
        return t;
    }

    QString pdfTextOf(const ReportDocument &doc, const QString &name)
    {
        // Each name gets its own PDF path in the temporary folder, so the two tests never
        // overwrite each other's output.
        const QString path = m_dir.filePath(name + QStringLiteral(".pdf"));
        ReportExport::pdf(doc, path);
        return PdfText(path);
    }

    void compareWithExpected(const QString &text, const QString &name)
    {
        // Empty output is reported as a missing extraction tool instead of as a long run of
        // mismatched lines.
        QVERIFY2(!text.trimmed().isEmpty(), "pdftotext gave no text (poppler-utils installed?)");
        QFile expected(m_samples + QLatin1Char('/') + name + QStringLiteral(".pdf.txt"));
        // With no expected file, the printed text is saved as a starting point and the test stops
        // here.
        if (!expected.open(QIODevice::ReadOnly)) {
            QFile written(QDir::temp().filePath(name + QStringLiteral(".pdf.txt")));
            QVERIFY(written.open(QIODevice::WriteOnly));
            written.write(text.toUtf8());
            QFAIL(qPrintable(QStringLiteral("%1 is missing; this run's text is in %2").arg(expected.fileName(), written.fileName())));
        }
        // The time of printing is the run's own.
        static const QRegularExpression printedAt(QStringLiteral("Dicetak \\d+ \\S+ \\d{4} \\d{2}:\\d{2}"));
        // The lambda takes its own copy of the text, replaces every print timestamp with the same
        // placeholder, and splits it into lines. Both sides are treated the same way, so only the
        // wording of the time is ignored.
        const auto lines = [](QString all) { return all.replace(printedAt, QStringLiteral("Dicetak <waktu>")).split(QLatin1Char('\n')); };
        const QStringList want = lines(QString::fromUtf8(expected.readAll()));
        const QStringList got = lines(text);
        // Comparing only up to the shorter length first names the first line that differs. The
        // count check afterwards catches lines added or lost at the end.
        for (qsizetype i = 0; i < std::min(want.size(), got.size()); ++i)
            QVERIFY2(want[i] == got[i], qPrintable(QStringLiteral("line %1:\n  expected: %2\n  printed:  %3").arg(i + 1).arg(want[i], got[i])));
        QCOMPARE(got.size(), want.size());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Takes the folder of a path inside the report folder, which yields the templates'
        // directory. The file itself does not have to exist.
        m_reportDir = QFileInfo(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../../report/style.fs3")).absolutePath();
        m_samples = QFileInfo(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/samples/Company.json")).absolutePath();
        m_company = ReportSampleData::read(m_samples + QStringLiteral("/Company.json"));
    }

    void receiptPrintsTheSameText()
    {
        TKxReport report;
        report.FileName = m_reportDir + QStringLiteral("/NotaAngsuran.fr3");
        // Fills the report from the receipt's sample JSON together with the shared company data.
        ReportSampleData::apply(report, ReportSampleData::read(m_samples + QStringLiteral("/NotaAngsuran.json")), m_company);
        compareWithExpected(pdfTextOf(report.BuildDocument(), QStringLiteral("NotaAngsuran")), QStringLiteral("NotaAngsuran"));
    }

    void manifestPrintsTheSameText()
    {
        TKxReport report;
        report.FileName = m_reportDir + QStringLiteral("/NotaManifest.fr3");
        // The alias names the main data source as the manifest template refers to it.
        report.Alias = QStringLiteral("Nota");
        // Seventy rows are enough to run past one page. The check on the page count makes sure
        // page breaks are part of what is compared.
        report.SetDataSource(manifestRows(70));
        // Company details reach the template as a separate data source named "Company".
        report.AddDataSource(ReportSampleData::table(m_company), QStringLiteral("Company"));
        const ReportDocument doc = report.BuildDocument();
        QVERIFY(doc.pageCount() >= 2);
        compareWithExpected(pdfTextOf(doc, QStringLiteral("NotaManifest")), QStringLiteral("NotaManifest"));
    }
};

JELAVA_TEST_MAIN(ReportPdfTextTest)
#include "tst_ReportPdfText.moc"
