// jelavactl pilgrim import and the SISKOPATUH spreadsheets: a partner's
// sheet of 100 pilgrims onto a package with two bad rows reported on their
// row numbers, the JSON of the summary, --dry-run writing nothing,
// all-or-nothing refusing with exit status 1; `print 31 --xlsx` and
// `--csv` with the print's columns, one row per pilgrim, dates as dates and
// identity numbers as text; and the round trip: the data saved and
// imported again matches every row by NIK and changes nothing.

#include "ImportFixture.h"
#include "JelavactlRun.h"
#include "TestMain.h"
#include "imports/SheetFile.h"

#include <QProcess>
#include <QtTest>

namespace {

using Run = TJelavactlRun;

// Builds pilgrim i's 16-digit NIK from the fixed prefix 32730101 and 700000 + i padded to eight
// digits, so i = 1 gives 3273010100700001 and i = 100 gives 3273010100700100. The tests look
// pilgrims up in the database by these values.
QString nikOf(int i)
{
    return QStringLiteral("32730101%1").arg(700000 + i, 8, 10, QLatin1Char('0'));
}

} // namespace

// Runs jelavactl commands against one registration database that all tests share. init resets the
// partner data before each test and gives it a fresh temporary directory for the sheets it writes
// and reads.
class ImportCliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void partnerSheetOntoPackage();
    void dryRunAndAllOrNothingWriteNothing();
    void siskopatuhSheetsAndRoundTrip();

private:
    Run ctl(const QStringList &arguments);
    QString hundredRows();
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ImportCliTest::initTestCase()
{
    // The database is created once for the whole case, so init has to undo what each test writes
    // before the next one runs.
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("importcli"));
}

void ImportCliTest::init()
{
    ResetPartnerData(*m_db);
    // Deletes the setting rows named imporpeta.*, so nothing stored under those names before this
    // test changes how its imports read a sheet.
    m_db->exec("delete from setting where nama like 'imporpeta.%'");
    // Replacing the pointer destroys the previous test's directory, which a QTemporaryDir removes
    // by default.
    m_dir = std::make_unique<QTemporaryDir>();
}

void ImportCliTest::cleanupTestCase()
{
    m_db.reset();
}

Run ImportCliTest::ctl(const QStringList &arguments)
{
    // Every command goes to the test database by its name. The returned Run carries the exit code,
    // standard output and error text that the checks read.
    return RunJelavactl(m_db->name(), arguments);
}

// A partner's sheet of 100 pilgrims: row 20 has a NIK of 15 digits, row 50
// a birth date that is not a date; the others alternate men and women, each
// with a passport.
QString ImportCliTest::hundredRows()
{
    std::vector<std::vector<QVariant>> rows;
    // The headings sit in row 3, so pilgrim i lands on sheet row i + 3. That makes i = 17 row 20
    // and i = 47 row 50.
    for (int i = 1; i <= 100; ++i) {
        QString nik = nikOf(i);
        // The day is 10 + i % 18, the month is 1 + i % 9 after a literal 0, and the year is 1950 +
        // i % 40, so i = 1 gives 11/02/1951. Days stay within 10..27 and months within 01..09, so
        // every such date exists.
        QString birth = QStringLiteral("%1/0%2/19%3").arg(10 + i % 18).arg(1 + i % 9).arg(50 + i % 40);
        // Dropping the last digit leaves 15, which the import refuses.
        if (i == 17)
            nik.chop(1);
        // 30 February never exists, so this row's birth date is refused.
        if (i == 47)
            birth = QStringLiteral("30/02/1980");
        // Odd i are men (L) and even i women (P). Each row has its own passport number, C1000001
        // to C1000100, issued 2 January 2025 and valid to 1 January 2035.
        rows.push_back(WithPaspor(PesertaRow(i, QStringLiteral("Jamaah Ke-%1").arg(i), nik, birth, i % 2 ? QStringLiteral("L") : QStringLiteral("P")),
                                  QStringLiteral("C%1").arg(1000000 + i), QDate(2025, 1, 2), QDate(2035, 1, 1)));
    }
    return WritePesertaSheet(*m_dir, QStringLiteral("jamaah100.xlsx"), rows);
}

void ImportCliTest::partnerSheetOntoPackage()
{
    // Imports onto package 1 for partner 30, dated 2026-12-12, with the per-package and booking
    // options. The summary comes back as JSON on standard output.
    const Run run = ctl({QStringLiteral("pilgrim"), QStringLiteral("import"), hundredRows(), QStringLiteral("--package"), QStringLiteral("1"),
                         QStringLiteral("--employee"), QStringLiteral("1"), QStringLiteral("--partner"), QStringLiteral("30"),
                         QStringLiteral("--date"), QStringLiteral("2026-12-12"), QStringLiteral("--per-package"),
                         QStringLiteral("--create-booking")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const TJson answer = TJson::parse(run.out.toUtf8());
    // 98 is the 100 rows less the two refused ones, and no row counts as an update because none of
    // these NIKs is expected in the register yet.
    QCOMPARE(int(answer[QStringLiteral("new")].items().size()), 98);
    QCOMPARE(int(answer[QStringLiteral("updated")].items().size()), 0);
    const auto &refused = answer[QStringLiteral("refused")].items();
    QCOMPARE(int(refused.size()), 2);
    // The rows as the spreadsheet numbers them: headings in row 3.
    QCOMPARE(refused[0][QStringLiteral("baris")].text(), QStringLiteral("20"));
    QVERIFY(refused[0][QStringLiteral("alasan")].text().contains(QStringLiteral("16 digit")));
    QCOMPARE(refused[1][QStringLiteral("baris")].text(), QStringLiteral("50"));
    QVERIFY(refused[1][QStringLiteral("alasan")].text().contains(QStringLiteral("bukan tanggal")));
    const TJson &first = answer[QStringLiteral("new")].items().front();
    QVERIFY(!first[QStringLiteral("idpeserta")].isNull());
    // A real import gives each new pilgrim an id. Registration numbers run from D00000001 to
    // D00000098, one per accepted row.
    QCOMPARE(first[QStringLiteral("nomor")].text(), QStringLiteral("D00000001"));
    QCOMPARE(answer[QStringLiteral("new")].items().back()[QStringLiteral("nomor")].text(), QStringLiteral("D00000098"));
    // Each of the 98 registrations belongs to partner 30, has a booking and has its passport
    // status set, matching the passport every row carries.
    QCOMPARE(ImportScalar("select count(*) from pendaftaran where idagen = 30 and idbooking is not null").toInt(), 98);
    QCOMPARE(ImportScalar("select count(*) from pendaftaran where statuspaspor = 1").toInt(), 98);
    // The USD cost is expected to be 2000 per accepted pilgrim: 98 × 2000 = 196000.
    QCOMPARE(ImportScalar("select cast(round(biaya) as signed) from bookingbiaya where kodeuang = 'USD'").toInt(), 98 * 2000);
    // Row 100 is stored with its own name under its own NIK, so the two refused rows have not
    // shifted the later ones.
    QCOMPARE(ImportScalar(QStringLiteral("select nama from peserta where noktp = '%1'").arg(nikOf(100))).toString(),
             QStringLiteral("Jamaah Ke-100"));
}

void ImportCliTest::dryRunAndAllOrNothingWriteNothing()
{
    const QString file = hundredRows();
    const QString before = RegisterChecksum();
    // This dry run maps the "No" heading to nothing. It reports the same 98 new rows but gives
    // them no id, and the register checksum stays as it was.
    const Run dry = ctl({QStringLiteral("pilgrim"), QStringLiteral("import"), file, QStringLiteral("--dry-run"),
                         QStringLiteral("--map"), QStringLiteral("{\"No\": \"\"}")});
    QVERIFY2(dry.exitCode == 0, qPrintable(dry.err));
    const TJson preview = TJson::parse(dry.out.toUtf8());
    QCOMPARE(int(preview[QStringLiteral("new")].items().size()), 98);
    QVERIFY(preview[QStringLiteral("new")].items().front()[QStringLiteral("idpeserta")].isNull());
    QCOMPARE(RegisterChecksum(), before);
    // Without --dry-run, --all-or-nothing still writes nothing because two rows are refused. It
    // exits with 1 and lists both rows in its summary.
    const Run all = ctl({QStringLiteral("pilgrim"), QStringLiteral("import"), file, QStringLiteral("--all-or-nothing")});
    QCOMPARE(all.exitCode, 1);
    QCOMPARE(int(TJson::parse(all.out.toUtf8())[QStringLiteral("refused")].items().size()), 2);
    QCOMPARE(RegisterChecksum(), before);
    // A mistyped option value is refused before anything is read.
    const Run bad = ctl({QStringLiteral("pilgrim"), QStringLiteral("import"), file, QStringLiteral("--match"), QStringLiteral("kadang")});
    QCOMPARE(bad.exitCode, 1);
    QVERIFY(bad.err.contains(QStringLiteral("--match")));
}

void ImportCliTest::siskopatuhSheetsAndRoundTrip()
{
    // Registers the 98 accepted pilgrims dated 2026-12-12, which falls inside the December range
    // the print below covers.
    QVERIFY(ctl({QStringLiteral("pilgrim"), QStringLiteral("import"), hundredRows(), QStringLiteral("--package"), QStringLiteral("1"),
                 QStringLiteral("--employee"), QStringLiteral("1"), QStringLiteral("--date"), QStringLiteral("2026-12-12")})
                .exitCode == 0);
    // Pilgrim 2 gets a marital status and an education before the checksum is taken, so the
    // re-import must leave these values unchanged too.
    m_db->exec(QStringLiteral("update peserta set statusnikah = 'Nikah', pendidikan = 'S1' where noktp = '%1'").arg(nikOf(2)));
    const QString xlsx = m_dir->filePath(QStringLiteral("siskopatuh.xlsx"));
    const QString csv = m_dir->filePath(QStringLiteral("siskopatuh.csv"));
    // The same print 31 is saved both ways, with the option following the file's extension.
    for (const QString &file : {xlsx, csv}) {
        const Run run = ctl({QStringLiteral("print"), QStringLiteral("31"), QStringLiteral("--from"), QStringLiteral("2026-12-01"),
                             QStringLiteral("--to"), QStringLiteral("2026-12-31"), file.endsWith(QStringLiteral("csv")) ? QStringLiteral("--csv")
                                                                                                                    : QStringLiteral("--xlsx"),
                             file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }
    // The workbook: the print's columns, one row per pilgrim, a NIK as text
    // and a birth date as a date.
    const TSheet sheet = SheetFile::read(xlsx);
    const int header = 4;
    // Three rows come before the pilgrims, and the third row read is sheet row 4, so the reader
    // keeps the sheet's own row numbers rather than positions.
    QCOMPARE(sheet.rows[2].number, header);
    const TSheetRow &headings = sheet.rows[2];
    int nik = 0, birth = 0;
    // Cells are numbered from 1. The NIK and birth-date columns are found by the print's heading
    // names rather than by fixed positions.
    for (int c = 1; c <= int(headings.cells.size()); ++c) {
        if (headings.cell(c).text() == QLatin1String("noidentitas"))
            nik = c;
        if (headings.cell(c).text() == QLatin1String("tgllahir"))
            birth = c;
    }
    QVERIFY(nik > 0 && birth > 0);
    // 98 pilgrims follow the three leading rows: one row per registration and none for the refused
    // rows.
    QCOMPARE(int(sheet.rows.size()) - 3, 98);
    // rows[3] is the first pilgrim. Its NIK must be 16-character text rather than a number, and
    // its birth date must be a real date cell.
    QCOMPARE(sheet.rows[3].cell(nik).value.typeId(), int(QMetaType::QString));
    QCOMPARE(sheet.rows[3].cell(nik).text().size(), 16);
    QCOMPARE(sheet.rows[3].cell(birth).value.typeId(), int(QMetaType::QDate));
    // The CSV holds only the heading row and the pilgrims, 1 + 98 = 99 rows, with the columns in
    // the same places as in the workbook.
    const TSheet text = SheetFile::read(csv);
    QCOMPARE(text.rows.front().cell(nik).text(), QStringLiteral("noidentitas"));
    QCOMPARE(int(text.rows.size()), 99);

    // Saved and imported again: every row found by its NIK, nothing changed.
    const QString before = RegisterChecksum();
    // Each file is imported with no options. All 98 rows are found by NIK and skipped, none are
    // new, updated or refused, and the checksum is unchanged after each file.
    for (const QString &file : {xlsx, csv}) {
        const Run again = ctl({QStringLiteral("pilgrim"), QStringLiteral("import"), file});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        const TJson answer = TJson::parse(again.out.toUtf8());
        QCOMPARE(int(answer[QStringLiteral("skipped")].items().size()), 98);
        QCOMPARE(int(answer[QStringLiteral("new")].items().size()), 0);
        QCOMPARE(int(answer[QStringLiteral("updated")].items().size()), 0);
        QVERIFY2(answer[QStringLiteral("refused")].items().empty(), qPrintable(again.out.left(2000)));
        QCOMPARE(RegisterChecksum(), before);
    }
}

JELAVA_TEST_MAIN(ImportCliTest)
#include "tst_importcli.moc"
