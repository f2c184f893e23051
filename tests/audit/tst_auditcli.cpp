// jelavactl audit, and the trail of what the command line saves:
// - a save of the command line is recorded under its --as user;
// - audit show prints a document's rows in order with their states;
// - audit list narrows by period, user, table and action, and refuses an
//   unknown action or user;
// - audit verify passes on an untouched trail and fails (exit 1) naming
//   the first broken row of each tampered document;
// - a backup is recorded once written; a restore is recorded in the
//   restored database after the rows the backup held, and the chains
//   still verify.

#include "AuditFixture.h"
#include "JelavactlRun.h"
#include "TestMain.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

using TAuditCliRun = TJelavactlRun;

} // namespace

class AuditCliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void commandLineSaveUnderItsUser();
    void showAndList();
    void verifyFailsOnTampering();
    void restoreIsRecorded();

private:
    TAuditCliRun ctl(const QStringList &arguments, const QByteArray &input = QByteArray());
    std::unique_ptr<TestDatabase> m_db;
};

TAuditCliRun AuditCliTest::ctl(const QStringList &arguments, const QByteArray &input)
{
    return RunJelavactl(m_db->name(), arguments, input);
}

void AuditCliTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("auditcli"));
}

void AuditCliTest::init()
{
    ResetAuditData(*m_db);
    m_db->exec("update matauang set kursjual = 15000 where kodeuang = 'USD'");
    m_db->exec("delete from user where iduser > 1");
    m_db->exec("insert into `user` (iduser, uname, pwd, nama, iduserlevel, idkaryawan) values (2, 'kasir', '', 'Kasir', 1, 1)");
    ActAsAdministrator();
}

void AuditCliTest::cleanupTestCase()
{
    m_db.reset();
}

void AuditCliTest::commandLineSaveUnderItsUser()
{
    const TAuditCliRun r = ctl({"registration", "save", "--json", "-", "--as", "kasir"}, R"({"idpeserta": 2, "idpakettravel": 1})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString id = TJson::parse(r.out.toUtf8())[QStringLiteral("id")].text();
    const TAuditRecord row = LatestAudit(QStringLiteral("pendaftaran"), id);
    QCOMPARE(row.action, QStringLiteral("tambah"));
    QCOMPARE(row.userId, 2);
    QCOMPARE(row.userName, QStringLiteral("kasir"));
    QCOMPARE(AuditMember(row.after, QStringLiteral("biayapaket")), QStringLiteral("2000.0000"));
}

void AuditCliTest::showAndList()
{
    const qint64 id = NewRegistration();
    TPendaftaranInput edit = LoadPendaftaran(*KxDB->FDBCon, id).input;
    edit.biayaPaket = Decimal::fromText("1900.5");
    SavePendaftaran(*KxDB->FDBCon, edit);
    PayTenMillion(id);

    TAuditCliRun r = ctl({"audit", "show", "pendaftaran", QString::number(id)});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const TJson shown = TJson::parse(r.out.toUtf8());
    const std::vector<TJson> rows = shown[QStringLiteral("riwayat")].items();
    QCOMPARE(int(rows.size()), 2);
    QCOMPARE(rows[0][QStringLiteral("aksi")].text(), QStringLiteral("tambah"));
    QVERIFY(rows[0][QStringLiteral("sebelum")].isNull());
    QCOMPARE(rows[1][QStringLiteral("urut")].text(), QStringLiteral("2"));
    QCOMPARE(rows[1][QStringLiteral("sebelum")][QStringLiteral("biayapaket")].text(), QStringLiteral("2000.0000"));
    QCOMPARE(rows[1][QStringLiteral("sesudah")][QStringLiteral("biayapaket")].text(), QStringLiteral("1900.5000"));
    QCOMPARE(rows[1][QStringLiteral("user")].text(), CurrentUser.userName);

    r = ctl({"audit", "list", "--table", "pendaftarbayar"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(int(TJson::parse(r.out.toUtf8()).items().size()), 1);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    r = ctl({"audit", "list", "--from", today, "--to", today, "--by", CurrentUser.userName, "--action", "ubah"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(int(TJson::parse(r.out.toUtf8()).items().size()), 1);
    r = ctl({"audit", "list", "--from", "2020-01-01", "--to", "2020-01-31"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(int(TJson::parse(r.out.toUtf8()).items().size()), 0);
    r = ctl({"audit", "list", "--action", "ganti"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("tidak dikenal")), qPrintable(r.err));
    r = ctl({"audit", "list", "--by", "siapa"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("siapa")), qPrintable(r.err));
}

void AuditCliTest::verifyFailsOnTampering()
{
    const qint64 first = NewRegistration(1);
    const qint64 second = NewRegistration(2);
    for (qint64 id : {first, second}) {
        TPendaftaranInput edit = LoadPendaftaran(*KxDB->FDBCon, id).input;
        edit.biayaPaket = Decimal::fromText("1900.5");
        SavePendaftaran(*KxDB->FDBCon, edit);
    }
    TAuditCliRun r = ctl({"audit", "verify"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
    QCOMPARE(TJson::parse(r.out.toUtf8())[QStringLiteral("rusak")].items().size(), std::size_t(0));
    // Someone lowers the fee the first one was edited to, and deletes the
    // first row of the second.
    m_db->exec(QStringLiteral("update auditlog set sesudah = replace(sesudah, '1900.5000', '1500.0000') "
                              "where tabel = 'pendaftaran' and kunci = '%1' and urut = 2").arg(first));
    m_db->exec(QStringLiteral("delete from auditlog where tabel = 'pendaftaran' and kunci = '%1' and urut = 1").arg(second));
    r = ctl({"audit", "verify"});
    QCOMPARE(r.exitCode, 1);
    const std::vector<TJson> broken = TJson::parse(r.out.toUtf8())[QStringLiteral("rusak")].items();
    QCOMPARE(int(broken.size()), 2);
    QCOMPARE(broken[0][QStringLiteral("kunci")].text(), QString::number(first));
    QCOMPARE(broken[0][QStringLiteral("urut")].text(), QStringLiteral("2"));
    QCOMPARE(broken[1][QStringLiteral("kunci")].text(), QString::number(second));
    QCOMPARE(broken[1][QStringLiteral("urut")].text(), QStringLiteral("1"));
}

void AuditCliTest::restoreIsRecorded()
{
    const qint64 id = NewRegistration();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cadangan.sql"));
    TAuditCliRun r = ctl({"backup", file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(LatestAudit(QStringLiteral("database"), m_db->name()).action, QStringLiteral("cadangkan"));
    // A change after the backup goes with the restore.
    PayTenMillion(id);
    r = ctl({"restore", file, "--backup-dir", dir.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    KxDB->FDBCon->open();
    QCOMPARE(AuditRows(QStringLiteral("tabel = 'pendaftarbayar'")), 0);
    QCOMPARE(AuditRows(QStringLiteral("tabel = 'pendaftaran'")), 1);
    const std::vector<TAuditRecord> database = LoadAuditHistory(*KxDB->FDBCon, QStringLiteral("database"), m_db->name());
    // The backup's own row came after its dump: the restored trail ends
    // with the restore, which names the file and the safety backup that
    // holds what it replaced.
    QCOMPARE(int(database.size()), 1);
    QCOMPARE(database[0].action, QStringLiteral("pulihkan"));
    QVERIFY(AuditMember(database[0].after, QStringLiteral("file")).endsWith(QStringLiteral("cadangan.sql")));
    QVERIFY(!AuditMember(database[0].after, QStringLiteral("cadangan_pengaman")).isEmpty());
    QCOMPARE(AuditBreaks(), QString());
}

JELAVA_TEST_MAIN(AuditCliTest)
#include "tst_auditcli.moc"
