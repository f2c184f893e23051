// jelavactl report against the small agency of LapFixture.h: the list of
// every report, a report named by its caption, its form-qualified caption
// or its template, written to PDF, CSV or Excel; a caption two forms share
// refused with its candidates; the filter and finance options; the acting
// user (--as) whose print right is checked and whose name the report
// shows; an empty report, a refusal or a wrong option on stderr with
// exit 1 and no file.

#include "JelavactlRun.h"
#include "LapFixture.h"
#include "PdfText.h"
#include "TestMain.h"

#include "agencyreports/LapCatalogue.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using Run = TJelavactlRun;

} // namespace

// Runs jelavactl as a separate process against one database built in initTestCase; each case
// checks the exit code, stderr and the file the command was asked to write.
class LapCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsEveryReport();
    void sharedCaptionNeedsItsForm();
    void reportByQualifiedCaption();
    void reportByTemplateToCsv();
    void filtersAndFinanceChoices();
    void refusals_data();
    void refusals();
    void actingUser();

private:
    Run ctl(const QStringList &arguments);

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;
};

// Puts the report subcommand first and the --program-dir option last; stderr is trimmed so
// messages compare without a trailing newline.
Run LapCommandTest::ctl(const QStringList &arguments)
{
    TJelavactlRun ran = RunJelavactl(m_db->name(), QStringList{QStringLiteral("report")} + arguments
                                                       + QStringList{QStringLiteral("--program-dir"),
                                                                     QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../..")});
    // QString::trimmed returns a copy, so the result is assigned back.
    ran.err = ran.err.trimmed();
    return ran;
}

void LapCommandTest::initTestCase()
{
    REQUIRE_LAP_SERVER();
    // Without the built tool every case would fail obscurely, so initTestCase stops with this
    // message; a failure here skips every test function.
    QVERIFY2(QFile::exists(QStringLiteral(JELAVA_BIN_DIR "/jelavactl")), "jelavactl is not built");
    m_db = CreateLapDatabase(QStringLiteral("lapcommand"));
    // Level 2 has an empty kewenangan, and user 'tamu' belongs to it; 'kasir' belongs to level 1.
    // The refusal and acting-user cases log in as these two users.
    m_db->exec("insert into userlevel (iduserlevel, nama, kewenangan, hanyabaca) values (2, 'Tamu', '', 'h01')");
    m_db->exec("insert into user (iduser, uname, nama, iduserlevel) values (2, 'kasir', 'Kasir Satu', 1), (3, 'tamu', 'Tamu', 2)");
    // The company settings row holds a key, a char(127), the value and a CR LF, the stored form
    // the command reads the company name from; actingUser expects that name in the PDF.
    m_db->exec("insert into setting (nama, nilai) values ('company', concat('Nama', char(127), 'PT Jelava Wisata Madani', "
               "char(13), char(10)))");
}

void LapCommandTest::listsEveryReport()
{
    // --list prints one tab-separated line per catalogue entry: form caption, report index, report
    // caption and template name, so the line count equals LapCatalogue().size().
    const Run run = ctl({QStringLiteral("--list")});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.trimmed().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), qsizetype(LapCatalogue().size()));
    QVERIFY(lines.contains(QStringLiteral("Laporan Kemitraan\t9\tData Peserta Per Agen\tLapPesertaPerAgen")));
    QVERIFY(lines.contains(QStringLiteral("Laporan Customer Service\t7\tLaporan Customer Service/Piutang per Peserta\tLapCSPiutangPerPeserta")));
    QVERIFY(lines.contains(QStringLiteral("Laporan Manifest\t2\tPermohonan Pengurusan Paspor\tLapManifestMohonUrusPaspor")));
}

// The plain caption belongs to two forms: the command exits with 1, quotes both qualified captions
// on stderr and writes no file.
void LapCommandTest::sharedCaptionNeedsItsForm()
{
    const QString file = m_dir.filePath(QStringLiteral("shared.pdf"));
    const Run run = ctl({QStringLiteral("Data Peserta per Kota"), QStringLiteral("--pdf"), file});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("\"Laporan Customer Service/Data Peserta per Kota\"")), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("\"Laporan Kemitraan/Data Peserta per Kota\"")));
    QVERIFY(!QFile::exists(file));
}

void LapCommandTest::reportByQualifiedCaption()
{
    const QString file = m_dir.filePath(QStringLiteral("kota.pdf"));
    // The caption is qualified by its form; --kota 1 keeps the one participant living in city 1,
    // while a participant in city 2 is left out.
    const Run run = ctl({QStringLiteral("Laporan Kemitraan/Data Peserta per Kota"), QStringLiteral("--kota"), QStringLiteral("1"),
                         QStringLiteral("--pdf"), file});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString text = PdfText(file);
    QVERIFY(text.contains(QStringLiteral("DATA PESERTA PER KOTA")));
    QVERIFY(text.contains(QStringLiteral("Hasan Basri")));
    QVERIFY(!text.contains(QStringLiteral("Siti Aminah")));
}

void LapCommandTest::reportByTemplateToCsv()
{
    // The template name alone picks the report, and --csv writes CSV instead of PDF.
    const QString file = m_dir.filePath(QStringLiteral("paspor.csv"));
    const Run run = ctl({QStringLiteral("LapManifestMohonUrusPaspor"), QStringLiteral("--from"), QStringLiteral("2025-03-01"),
                         QStringLiteral("--to"), QStringLiteral("2025-03-31"), QStringLiteral("--csv"), file});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    // Dated 31 March 10:00: the whole last day counts.
    QVERIFY(text.contains(QStringLiteral("P0001")));
    // P0002 is dated at midnight on the first day after the period, so it falls outside.
    QVERIFY(!text.contains(QStringLiteral("P0002")));
}

void LapCommandTest::filtersAndFinanceChoices()
{
    const QString pdf = m_dir.filePath(QStringLiteral("pendapatan.pdf"));
    // --keagenan mitra keeps payments on registrations made through a partner: A0003 belongs to
    // registration 2, which came through partner 30; A0001 belongs to registration 1, which has
    // none.
    Run run = ctl({QStringLiteral("Laporan Pendapatan"), QStringLiteral("--from"), QStringLiteral("2025-03-01"), QStringLiteral("--to"),
                   QStringLiteral("2025-03-31"), QStringLiteral("--keagenan"), QStringLiteral("mitra"), QStringLiteral("--pdf"), pdf});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QString text = PdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("A0003")));
    QVERIFY(!text.contains(QStringLiteral("A0001")));

    // --jenis-bayar tunai keeps cash payments such as A0001 and drops the transfer A0003.
    run = ctl({QStringLiteral("Laporan Pendapatan"), QStringLiteral("--from"), QStringLiteral("2025-03-01"), QStringLiteral("--to"),
               QStringLiteral("2025-03-31"), QStringLiteral("--jenis-bayar"), QStringLiteral("tunai"), QStringLiteral("--pdf"), pdf});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    text = PdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("A0001")));
    QVERIFY(!text.contains(QStringLiteral("A0003")));

    const QString xlsx = m_dir.filePath(QStringLiteral("agen.xlsx"));
    // --agen takes a numeric partner id; the xlsx file is only checked for being non-empty.
    run = ctl({QStringLiteral("Data Peserta Per Agen"), QStringLiteral("--agen"), QStringLiteral("30"), QStringLiteral("--xlsx"), xlsx});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(QFileInfo(xlsx).size() > 0);
}

void LapCommandTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Every row writes to the same refused.pdf, so the absence check in refusals covers each case.
    const QString file = m_dir.filePath(QStringLiteral("refused.pdf"));
    // The month after the period has no visa application, so the report is empty.
    QTest::newRow("empty") << QStringList{"Permohonan Pengurusan Visa", "--from", "2025-04-01", "--to", "2025-04-30", "--pdf", file}
                           << "Data tidak ditemukan";
    QTest::newRow("unknown report") << QStringList{"Laporan Cuaca", "--pdf", file} << "Laporan \"Laporan Cuaca\" tidak dikenal";
    QTest::newRow("no right") << QStringList{"Data Piutang Agen", "--as", "tamu", "--pdf", file}
                              << "Anda tidak diperkenankan mengakses menu ini";
    QTest::newRow("wrong choice") << QStringList{"Laporan Pendapatan", "--keagenan", "semua", "--pdf", file}
                                  << "--keagenan \"semua\" tidak dikenal";
    QTest::newRow("not an id") << QStringList{"Data Peserta Per Agen", "--agen", "AG001", "--pdf", file}
                               << "--agen \"AG001\" bukan nomor id";
    QTest::newRow("wrong date") << QStringList{"Laporan Pendapatan", "--from", "31-03-2025", "--pdf", file}
                                << "Tanggal --from \"31-03-2025\" tidak dikenal";
    // Without --pdf, --csv or --xlsx the command refuses before running the report.
    QTest::newRow("no output") << QStringList{"Laporan Pendapatan"} << "Sebutkan satu file hasil";
}

void LapCommandTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = ctl(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("refused.pdf"))));
}

// --as checks the print right of user 'kasir' and puts that user's name into the report's footer
// line; stdout names the report that was written.
void LapCommandTest::actingUser()
{
    const QString file = m_dir.filePath(QStringLiteral("kasir.pdf"));
    const Run run = ctl({QStringLiteral("Data Piutang Agen"), QStringLiteral("--agen"), QStringLiteral("30"), QStringLiteral("--as"),
                         QStringLiteral("kasir"), QStringLiteral("--pdf"), file});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.out.contains(QStringLiteral("Data Piutang Agen")));
    const QString text = PdfText(file);
    QVERIFY(text.contains(QStringLiteral("oleh Kasir Satu")));
    QVERIFY(text.contains(QStringLiteral("Al Hidayah")));
    QVERIFY(text.contains(QStringLiteral("PT Jelava Wisata Madani")));
}

JELAVA_TEST_MAIN(LapCommandTest)
#include "tst_lapcommand.moc"
