/*
 * Renders each template that has a sample JSON file to PDF and checks that the extracted text
 * contains every string in the sample's "expect" array. One data row is generated per sample file,
 * and Company.json is left out because it is the company data added to every report. A second test
 * reads the raw template files and requires every `[Line]` row-number cell to carry
 * `shrink="true"`. PDFs go to the folder named by JELAVA_REPORT_OUT, or to a temporary folder that
 * is removed after the run.
 */
#include "ReportSampleData.h"
#include "TestMain.h"

#include "reports/ReportExport.h"
#include "reports/TKxReport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// Every template of the report folder that has sample data renders to a
// PDF whose text holds what the sample promises. With JELAVA_REPORT_OUT
// set, the PDFs are kept there for looking at.
class ReportTemplatesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The folder is derived from a path inside it; the file need not exist.
        m_reportDir = QFileInfo(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../../report/style.fs3")).absolutePath();
        QVERIFY(!m_reportDir.isEmpty());
        m_samples = QFileInfo(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/samples/Company.json")).absolutePath();
        QVERIFY(!m_samples.isEmpty());
        m_company = ReportSampleData::read(m_samples + QStringLiteral("/Company.json"));
        m_out = qEnvironmentVariable("JELAVA_REPORT_OUT");
        // With no output folder set, PDFs live only as long as m_temp does.
        if (m_out.isEmpty())
            m_out = m_temp.path();
        QDir().mkpath(m_out);
    }

    void rendersWithSampleData_data()
    {
        QTest::addColumn<QString>("name");
        // Sorting by name keeps the data rows in a stable order from run to run.
        const QStringList samples = QDir(m_samples).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        for (const QString &file : samples) {
            const QString name = QFileInfo(file).completeBaseName();
            // Company.json has no template of its own; its content is merged into every other
            // sample.
            if (name != QLatin1String("Company"))
                QTest::newRow(qPrintable(name)) << name;
        }
    }

    void rendersWithSampleData()
    {
        QFETCH(QString, name);
        const QString templatePath = m_reportDir + QLatin1Char('/') + name + QStringLiteral(".fr3");
        // A sample without a matching .fr3 fails here, with the missing path in the message.
        QVERIFY2(QFile::exists(templatePath), qPrintable(templatePath));
        const QJsonObject sample = ReportSampleData::read(m_samples + QLatin1Char('/') + name + QStringLiteral(".json"));
        TKxReport report;
        report.FileName = templatePath;
        ReportSampleData::apply(report, sample, m_company);
        const ReportDocument doc = report.BuildDocument();
        // A template that failed to load would silently fall back to the default layout; this
        // check makes that a failure.
        QVERIFY(!report.UsesDefaultLayout());
        QVERIFY(doc.pageCount() >= 1);
        const QString pdf = m_out + QLatin1Char('/') + name + QStringLiteral(".pdf");
        ReportExport::pdf(doc, pdf);

        QProcess pdftotext;
        // "-" sends the text to standard output, and -layout keeps columns on their printed lines.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Gives pdftotext at most 30 seconds.
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        // A sample without an "expect" array yields an empty list, so it only has to render.
        for (const QJsonValue &expected : sample.value(QStringLiteral("expect")).toArray())
            QVERIFY2(text.contains(expected.toString()), qPrintable(name + QStringLiteral(": missing ") + expected.toString()));
    }

    // A list's row number grows past what its narrow cell holds at full
    // size ("1.084" in an 8 mm cell was cut to "1.08" with the rest on a
    // hidden second line): every number cell shrinks its font instead.
    void rowNumberCellsShrink()
    {
        // Matches a whole `<text …>[Line]</text>` element with its attributes in any order. `\b`
        // keeps longer tag names such as `<textx` from matching.
        const QRegularExpression numberCell(QStringLiteral("<text\\b[^>]*>\\[Line\\]</text>"));
        QStringList cut;
        const QStringList templates = QDir(m_reportDir).entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
        QVERIFY(!templates.isEmpty());
        for (const QString &name : templates) {
            QFile file(m_reportDir + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // Every row-number cell in every template is checked, not just the first in each file.
            for (auto match = numberCell.globalMatch(text); match.hasNext();) {
                const QString cell = match.next().captured();
                // The check looks for the literal attribute text, so another spelling or quoting
                // of the attribute counts as missing.
                if (!cell.contains(QStringLiteral("shrink=\"true\"")))
                    cut << name + QStringLiteral(": ") + cell;
            }
        }
        // All offending cells from all templates are listed together in one failure.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

private:
    QTemporaryDir m_temp;
    QString m_reportDir;
    QString m_samples;
    QString m_out;
    QJsonObject m_company;
};

JELAVA_TEST_MAIN(ReportTemplatesTest)
#include "tst_ReportTemplates.moc"
