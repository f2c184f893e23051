// jelavactl's savings, medical check, cancellation, cash holder and
// schedule commands: the same services as the screens, JSON keyed by the
// tables' columns in and out; a withdrawal beyond the balance refused on
// stderr with exit status 1 and nothing written; --as a user whose level
// may only look refused; the savings slip as PDF.

#include "JelavactlRun.h"
#include "SavingsFixture.h"
#include "PdfText.h"
#include "TestMain.h"

#include <QTemporaryDir>

namespace {

using CtlRun = TJelavactlRun;

} // namespace

// Each slot runs jelavactl as a child process against one database made once in initTestCase, and
// init puts that database back to the registration fixture with no savings first, so no slot sees
// rows left by another.
class SavingsCliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void savesUsesAndDeletesSavings();
    void refusalsWriteNothing();
    void medicalCheckCancellationAndCashHolder();
    void printsTheSlips();

private:
    // Runs jelavactl on m_db's database with input as its stdin, a 60 s limit and XDG_RUNTIME_DIR
    // set empty in its environment. Stderr comes back trimmed.
    CtlRun ctl(const QStringList &arguments, const QByteArray &input = QByteArray());
    // Reads the command's stdout as JSON, so it only suits runs that printed their answer.
    static TJson answerOf(const CtlRun &run) { return TJson::parse(run.out.toUtf8()); }

    // Owned here: created in initTestCase, dropped in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
};

CtlRun SavingsCliTest::ctl(const QStringList &arguments, const QByteArray &input)
{
    TJelavactlOptions options;
    options.input = input;
    options.environment = {{QStringLiteral("XDG_RUNTIME_DIR"), QString()}};
    options.timeoutMs = 60000;
    TJelavactlRun ran = RunJelavactl(m_db->name(), arguments, options);
    // Trimming lets a refusal on stderr be compared exactly with the message text, without its
    // trailing newline.
    ran.err = ran.err.trimmed();
    return ran;
}

void SavingsCliTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    // The same database serves every slot of this class.
    m_db = CreateRegistrationDatabase(QStringLiteral("savingscli"));
}

void SavingsCliTest::init()
{
    // In-process calls such as Save run as administrator, whatever user the previous slot set up.
    ActAsAdministrator();
    // Foreign key checks are off so the deletes succeed whatever the rows still point at.
    m_db->exec("set foreign_key_checks = 0");
    for (const char *table : {"cekmedis", "pembatalanpaspor", "permohonanpaspor", "userlevelhak"})
        m_db->exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    // The 'tamu' user and the 'Tamu' level are removed because refusalsWriteNothing inserts them
    // again, and userlevel.nama and user.uname are unique keys.
    m_db->exec("delete from user where uname = 'tamu'");
    m_db->exec("delete from userlevel where nama = 'Tamu'");
    m_db->exec("set foreign_key_checks = 1");
    // Runs last; it also resets the registration data.
    ResetSavingsData(*m_db);
}

void SavingsCliTest::cleanupTestCase()
{
    m_db.reset();
}

void SavingsCliTest::savesUsesAndDeletesSavings()
{
    // 1000 USD into holder 3, the USD safe, so the balance it returns is 1000.
    const CtlRun deposit = ctl({"savings", "save", "--json", "-"},
                               R"({"idpeserta": 1, "kodeuang": "USD", "nominal": "1000", "idpenyimpan": 3,
                                   "tanggal": "2026-11-02 09:00:00", "keterangan": "Setoran"})");
    QCOMPARE(deposit.exitCode, 0);
    QCOMPARE(answerOf(deposit)[QStringLiteral("saldo")].text(), QStringLiteral("1000"));
    const qint64 reg = NewRegistration(1);
    const CtlRun use = ctl({"savings", "use", "--json", "-"},
                           QStringLiteral(R"({"idpeserta": 1, "idpendaftaran": %1, "kodeuang": "USD", "nominal": "600",
                                             "tanggal": "2026-12-12 10:00:00", "idkaryawan": 1})")
                               .arg(reg)
                               .toUtf8());
    QCOMPARE(use.exitCode, 0);
    const TJson used = answerOf(use);
    // Seq 0 because the new registration had no payment yet. The balance left is 1000 - 600 = 400.
    QCOMPARE(used[QStringLiteral("seq")].text(), QStringLiteral("0"));
    QCOMPARE(used[QStringLiteral("saldo")].text(), QStringLiteral("400"));
    // The payment row made by the use points back at the savings row the use wrote.
    QCOMPARE(Rows(QStringLiteral("select idtabunganpeserta from pendaftarbayar where idpendaftarbayar = %1")
                      .arg(used[QStringLiteral("idpendaftarbayar")].text())),
             used[QStringLiteral("id")].text());
    // Deletes pilgrim 1's latest row, which is the use, and answers with its number. Its payment
    // goes with it, and the balance returns to 1000.
    const CtlRun deleted = ctl({"savings", "delete-latest", "1"});
    QCOMPARE(deleted.exitCode, 0);
    QCOMPARE(answerOf(deleted)[QStringLiteral("nomor")].text(), used[QStringLiteral("nomor")].text());
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 0);
    QCOMPARE(SavingsOf(), Decimal(1000));
}

void SavingsCliTest::refusalsWriteNothing()
{
    // The 500 is saved in-process as administrator, so only the command under test can be refused.
    Save(SavingsRow("500"));
    // -600 against a balance of 500: exit status 1, and the message names the 500 there is.
    const CtlRun beyond = ctl({"savings", "save", "--json", "-"},
                              R"({"idpeserta": 1, "kodeuang": "USD", "nominal": "-600", "idpenyimpan": 3})");
    QCOMPARE(beyond.exitCode, 1);
    QCOMPARE(beyond.err, SaldoKurangMessage(QStringLiteral("USD"), Decimal(500)));
    // A level that may only look at the savings.
    m_db->exec("insert into userlevel (nama) values ('Tamu')");
    // The level gets one row with hanyabaca 1 and kewenangan 0.
    m_db->exec("insert into userlevelhak (iduserlevel, idx, hanyabaca, kewenangan) "
               "select iduserlevel, 70, 1, 0 from userlevel where nama = 'Tamu'");
    // The user gets an empty password and the new level.
    m_db->exec("insert into user (uname, pwd, nama, iduserlevel) select 'tamu', '', 'Tamu', iduserlevel from userlevel "
               "where nama = 'Tamu'");
    // Looking at the balance is allowed for this level, and the output shows the 500.
    const CtlRun balance = ctl({"savings", "balance", "1", "--as", "tamu"});
    QCOMPARE(balance.exitCode, 0);
    QVERIFY2(balance.out.contains(QStringLiteral("500")), qPrintable(balance.out));
    const CtlRun guest = ctl({"savings", "save", "--as", "tamu", "--json", "-"},
                             R"({"idpeserta": 1, "kodeuang": "USD", "nominal": "10", "idpenyimpan": 3})");
    QCOMPARE(guest.exitCode, 1);
    QCOMPARE(guest.err, QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    // The row and balance checks show that neither refused save wrote anything.
    QCOMPARE(CountRows(QStringLiteral("tabunganpeserta")), 1);
    QCOMPARE(SavingsOf(), Decimal(500));
}

void SavingsCliTest::medicalCheckCancellationAndCashHolder()
{
    const qint64 reg = NewRegistration(1);
    // Holder 1 is the IDR safe, matching the rupiah fee. Bayar equals biaya, and the
    // registration's statuscekmedis becomes 1.
    const CtlRun check = ctl({"medical", "save", "--json", "-"},
                             QStringLiteral(R"({"idpendaftaran": %1, "tempat": "RS Haji", "vaksin": "Meningitis",
                                               "hasil": "Memenuhi syarat", "biaya": "450000", "bayar": "450000",
                                               "idpenyimpan": 1})")
                                 .arg(reg)
                                 .toUtf8());
    QCOMPARE(check.exitCode, 0);
    QCOMPARE(answerOf(check)[QStringLiteral("statuscekmedis")].text(), QStringLiteral("1"));
    const QString idCek = answerOf(check)[QStringLiteral("id")].text();
    // Deleting the check puts the registration's statuscekmedis back to 0.
    QCOMPARE(ctl({"medical", "delete", idCek}).exitCode, 0);
    QCOMPARE(Rows(QStringLiteral("select statuscekmedis from pendaftaran where idpendaftaran = %1").arg(reg)), QStringLiteral("0"));

    // A passport application with a down payment of 300,000, cancelled
    // with a fee of 100,000.
    m_db->exec("insert into permohonanpaspor (idpermohonanpaspor, tanggal, iduser, nomor, idpeserta, perkiraanbiaya, dp, "
               "idpenyimpan) values (5, '2026-11-01 09:00:00', 1, 'P00000005', 1, 1000000, 300000, 1)");
    const CtlRun cancel = ctl({"document", "cancel", "passport", "--json", "-"},
                              R"({"idpermohonanpaspor": 5, "alasan": "Tidak jadi berangkat", "dibatalkanoleh": "AHMAD FAUZI",
                                  "biayapembatalan": "100000", "idpenyimpan": 1})");
    QCOMPARE(cancel.exitCode, 0);
    // The refund is the down payment less the fee: 300,000 - 100,000 = 200,000.
    QCOMPARE(answerOf(cancel)[QStringLiteral("pengembalian")].text(), QStringLiteral("200000"));
    // A second cancellation of application 5 is refused.
    const CtlRun again = ctl({"document", "cancel", "passport", "--json", "-"},
                             R"({"idpermohonanpaspor": 5, "alasan": "Lagi", "dibatalkanoleh": "X", "idpenyimpan": 1})");
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(again.err, QStringLiteral("Permohonan sudah dibatalkan"));

    // Cash in an employee's hand.
    const CtlRun holder = ctl({"cash-holder", "save", "--json", "-"},
                              R"({"nama": "Kas Rina", "kodeuang": "IDR", "jenis": 3, "idkaryawan": 1})");
    QCOMPARE(holder.exitCode, 0);
    // Rows joins the selected values with a space, hence "3 1".
    QCOMPARE(Rows(QStringLiteral("select jenis, idkaryawan from penyimpan where idpenyimpan = %1")
                      .arg(answerOf(holder)[QStringLiteral("id")].text())),
             QStringLiteral("3 1"));
}

void SavingsCliTest::printsTheSlips()
{
    const TSavedTabungan deposit = Save(SavingsRow("1250"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tabungan.pdf"));
    // Prints document kind 40 for the deposit's id to the given PDF file.
    const CtlRun print = ctl({"print", "40", QString::number(deposit.id), "--pdf", pdf});
    QCOMPARE(print.exitCode, 0);
    // Whitespace is collapsed so a phrase broken across lines of the PDF still matches.
    const QString text = PdfText(pdf).simplified();
    // The slip must show its heading, the deposit's number, the pilgrim's name and 1250 in
    // Indonesian words, compared without regard to case.
    for (const QString &expected : {QStringLiteral("SETORAN TABUNGAN"), deposit.nomor, QStringLiteral("AHMAD FAUZI"),
                                    QStringLiteral("seribu dua ratus lima puluh")})
        QVERIFY2(text.contains(expected, Qt::CaseInsensitive), qPrintable(expected + QStringLiteral(" missing in: ") + text));
    // No savings row 999 exists, so printing it fails with exit status 1.
    const CtlRun missing = ctl({"print", "40", "999", "--pdf", dir.filePath(QStringLiteral("tidak.pdf"))});
    QCOMPARE(missing.exitCode, 1);
}

JELAVA_TEST_GUILESS_MAIN(SavingsCliTest)
#include "tst_savingscli.moc"
