// The connection module against a real server: literals, values, errors,
// numbering, stored procedures, scripts and settings.

#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "units/CompanySettings.h"
#include "units/DocumentNumbers.h"
#include "units/DuplicateKeys.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"
#include "TestMain.h"

#include <QRandomGenerator>

// Each private slot is one Qt Test case against a live server, and each slot ending in _data fills
// the rows for the slot of the same name, which then runs once per row.
class KxDBTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void quotingRoundTrip_data();
    void quotingRoundTrip();
    void quotingRandomStrings();
    void blobRoundTrip();
    void getValueKinds();
    void translateDataError_data();
    void translateDataError();
    void duplicateKeyNamesFieldAndValue_data();
    void duplicateKeyNamesFieldAndValue();
    void lostConnectionInsideTransactionFailsTheSave();
    void nextDocumentNumber();
    void storedProcedureAndScript();
    void settingsRoundTrip();
    void serverTimeRunsOn();
    void groupConcatSessionValue();
};

// Qt Test calls initTestCase once, before any other slot, so this check comes first for every
// case.
void KxDBTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
}

void KxDBTest::quotingRoundTrip_data()
{
    // Each row is one string that must come back unchanged after QuoteStr, insertion and reading.
    // The rows cover backslashes, quotes, an embedded NUL, control characters, four-byte
    // characters and LIKE wildcards.
    QTest::addColumn<QString>("text");
    QTest::newRow("injection") << QStringLiteral("\\' OR 1=1 -- ");
    QTest::newRow("windows path") << QStringLiteral("C:\\data\\new");
    QTest::newRow("backslash at end") << QStringLiteral("abc\\");
    QTest::newRow("quotes") << QStringLiteral("''\"'\"");
    // The explicit length 3 keeps the NUL inside the string, where a plain literal would end at
    // it.
    QTest::newRow("nul") << QString::fromUtf8("a\0b", 3);
    QTest::newRow("control") << QStringLiteral("\r\n\t\x1a");
    QTest::newRow("multibyte") << QStringLiteral("Jamaah ☪ Umroh ü é 日本 😀");
    QTest::newRow("statement") << QStringLiteral("'; DROP TABLE q; --");
    QTest::newRow("percent") << QStringLiteral("50% _off_");
}

void KxDBTest::quotingRoundTrip()
{
    QFETCH(QString, text);
    TestDatabase db("quoting");
    // utf8mb4 lets four-byte characters such as the emoji in the multibyte row be stored without
    // loss.
    db.exec("create table q (id int primary key, t longtext) character set utf8mb4");
    // The text is joined straight into the statement, so QuoteStr alone keeps the row's characters
    // from being read as SQL.
    KxDB->ExecSQL("insert into q values (1, " + QuoteStr(text) + ")");
    QCOMPARE(KxDB->GetValue("select t from q where id=1", vkText).toString(), text);
    // Also usable in a condition.
    QCOMPARE(KxDB->GetValue("select count(*) from q where t=" + QuoteStr(text), vkInteger).toInt(), 1);
}

void KxDBTest::quotingRandomStrings()
{
    TestDatabase db("quoting_random");
    db.exec("create table q (id int primary key, t longtext) character set utf8mb4");
    // Characters with meaning to SQL, control characters, NUL and multibyte letters are mixed, so
    // random strings reach combinations the fixed rows do not.
    const QString alphabet = QStringLiteral("ab'\\\"%_\r\n\t ;-#/*`") + QChar(0) + QChar(0x1a) + QStringLiteral("éü日");
    // A fixed seed makes every run build the same 200 strings, so a failing string can be
    // reproduced.
    QRandomGenerator random(20261212);
    QStringList texts;
    for (int i = 0; i < 200; ++i) {
        QString s;
        // bounded(30) gives lengths 0 to 29, so empty strings are among the cases.
        const int length = int(random.bounded(30));
        for (int j = 0; j < length; ++j)
            s += alphabet[random.bounded(alphabet.size())];
        texts << s;
        KxDB->ExecSQL(QStringLiteral("insert into q values (%1, %2)").arg(i).arg(QuoteStr(s)));
    }
    // Ordering by id lines record i up with texts[i] in the loop below.
    auto ds = KxDB->OpenReadOnlyQuery("select id, t from q order by id");
    QCOMPARE(ds->recordCount(), 200);
    for (int i = 0; i < 200; ++i)
        QCOMPARE(ds->textAt(i, 1), texts[i]);
}

void KxDBTest::blobRoundTrip()
{
    TestDatabase db("blob");
    db.exec("create table b (id int primary key, data longblob)");
    QByteArray bytes;
    // 70000 bytes is more than 65535, so the column has to be longblob. Because 7 and 256 share no
    // factor, i*7%256 passes through every byte value. For example, i=37 gives 259%256=3.
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i * 7 % 256));
    KxDB->ExecSQL("insert into b values (1, " + QuoteBlob(bytes) + ")");
    auto ds = KxDB->OpenReadOnlyQuery("select data from b");
    QCOMPARE(ds->asBytes("data"), bytes);
}

void KxDBTest::getValueKinds()
{
    TestDatabase db("getvalue");
    // decimal(19,4) keeps four fractional digits, so the values below are compared exactly, not as
    // floating point.
    db.exec("create table t (id int primary key, nama varchar(20), harga decimal(19,4), tgl datetime, aktif tinyint(1))");
    QCOMPARE(KxDB->GetValue("select count(*) from t", vkInteger).toInt(), 0);
    // Row 2 has a null date and a 0 flag. The date and true-flag checks therefore read only row 1,
    // while the sum uses both rows.
    db.exec("insert into t values (1, 'Ali', 1234.5678, '2024-01-05 16:30:00', 1), (2, 'Budi', 0.1, null, 0)");
    QCOMPARE(KxDB->GetValue("select count(*) from t", vkInteger).toInt(), 2);
    QCOMPARE(KxDB->GetValue("select nama from t where id=1", vkText).toString(), QString("Ali"));
    QCOMPARE(KxDB->GetValue("select harga from t where id=1", vkDecimal).value<Decimal>(), Decimal::fromParts(1234, 5678));
    // The sum is 1234.5678 + 0.1 = 1234.6678, which gives the expected parts 1234 and 6678.
    QCOMPARE(KxDB->GetValue("select sum(harga) from t", vkDecimal).value<Decimal>(), Decimal::fromParts(1234, 6678));
    QCOMPARE(KxDB->GetValue("select tgl from t where id=1", vkDateTime).toDateTime(),
             QDateTime(QDate(2024, 1, 5), QTime(16, 30)));
    QCOMPARE(KxDB->GetValue("select aktif from t where id=1", vkBoolean).toBool(), true);
    // No row: the kind's starting value.
    QCOMPARE(KxDB->GetValue("select nama from t where id=99", vkText).toString(), QString());
    QCOMPARE(KxDB->GetValue("select id from t where id=99", vkInteger).toInt(), 0);
    QCOMPARE(KxDB->GetValue("select aktif from t where id=99", vkBoolean).toBool(), false);
    // With 99 as the kind, the test expects a null QVariant rather than a typed starting value.
    QVERIFY(KxDB->GetValue("select nama from t where id=99", 99).isNull());
    // Several columns give a list.
    const QVariantList list = KxDB->GetValue("select id, nama from t where id=2", vkText).toList();
    QCOMPARE(list, (QVariantList{"2", "Budi"}));
    // A failing statement reaches the caller.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, KxDB->GetValue("select nothing from nowhere", vkText));
}

void KxDBTest::translateDataError_data()
{
    // Each row pairs a failing statement with the server error code it must raise and the start of
    // the warning TranslateDataError must show.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // idinduk is declared not null, so inserting null raises 1048.
    QTest::newRow("1048 null") << "insert into anak (idanak, idinduk) values (1, null)" << 1048 << "Data masih kosong\nPesan : ";
    // Setup already inserted induk 1, so this insert repeats the primary key.
    QTest::newRow("1062 duplicate") << "insert into induk (idinduk, nama) values (1, 'x')" << 1062
                                    << "Data 1 sudah ada (kunci utama)";
    // anak row 1 points at induk 1 and the key is on delete restrict, so the delete raises 1451.
    QTest::newRow("1451 in use") << "delete from induk where idinduk=1" << 1451
                                 << "Data tidak dapat dihapus karena sudah digunakan dalam proses";
    // No such table exists, so this falls to the general message, whose ending with the code is
    // checked below.
    QTest::newRow("other") << "select * from tidakada" << 1146 << "Terjadi kesalahan \nPesan : ";
}

void KxDBTest::translateDataError()
{
    QFETCH(QString, statement);
    QFETCH(int, code);
    QFETCH(QString, message);
    TestDatabase db("translate");
    db.exec("create table induk (idinduk int primary key, nama varchar(20))");
    db.exec("create table anak (idanak int primary key, idinduk int not null, "
            "foreign key (idinduk) references induk(idinduk) on delete restrict)");
    db.exec("insert into induk values (1, 'a')");
    db.exec("insert into anak values (1, 1)");
    MessageRecorder recorder;
    try {
        KxDB->ExecSQL(statement);
        QFAIL("the statement should fail");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.code(), code);
        // A database error must be reported as handled, and this happens with a null first
        // argument.
        QVERIFY(KxDB->TranslateDataError(nullptr, e));
    }
    // One warning per error is expected. The text is matched only by its start because the
    // server's own wording follows.
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages[0].first, MessageKind::Warning);
    QVERIFY2(recorder.lastText().startsWith(message), qPrintable(recorder.lastText()));
    if (code == 1146)
        QVERIFY(recorder.lastText().endsWith("\nKode : 1146"));
    // Not a database error: nothing shown, false.
    recorder.clear();
    QVERIFY(!KxDB->TranslateDataError(nullptr, std::runtime_error("x")));
    QVERIFY(recorder.messages.isEmpty());
}

void KxDBTest::duplicateKeyNamesFieldAndValue_data()
{
    // DuplicateKeyMessage works on strings alone: the server's message plus the failed statement
    // go in, and a readable sentence comes out. No server is needed.
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");
    // The table name is expected to be found despite backticks and the CR, LF and tab around it.
    QTest::newRow("currency code") << "Duplicate entry 'USD' for key 'PRIMARY'"
                                   << "INSERT INTO `matauang` \r\n\t(kodeuang, namauang)" << "Kode Mata Uang USD sudah ada";
    // With an empty statement, the table has to come from the qualified key name instead.
    QTest::newRow("mysql 8 names the table") << "Duplicate entry 'USD' for key 'matauang.PRIMARY'" << ""
                                             << "Kode Mata Uang USD sudah ada";
    QTest::newRow("update of a name") << "Duplicate entry 'BANK MANDIRI' for key 'nama'"
                                      << "update bank set nama='BANK MANDIRI' where idbank=2" << "Nama Bank BANK MANDIRI sudah ada";
    QTest::newRow("identity number") << "Duplicate entry '3273010101' for key 'noktp'"
                                     << "insert into peserta (noktp) values ('3273010101')" << "No KTP 3273010101 sudah ada";
    QTest::newRow("document number") << "Duplicate entry 'D-0001' for key 'nomor'"
                                     << "insert into pendaftaran set nomor='D-0001'" << "Nomor D-0001 sudah ada";
    // A key over several columns gives a fixed sentence instead of repeating the joined value.
    QTest::newRow("several columns") << "Duplicate entry '1-2019-03-04 00:00:00' for key 'pesertatanggal'"
                                     << "insert into visa (idpeserta, tanggal) values (1, '2019-03-04')"
                                     << "Visa peserta ini dengan tanggal yang sama sudah ada";
    // An unknown key falls back to the value plus the key name in parentheses.
    QTest::newRow("unknown key") << "Duplicate entry 'x' for key 'lain'" << "insert into apa values ('x')"
                                 << "Data x sudah ada (lain)";
}

void KxDBTest::duplicateKeyNamesFieldAndValue()
{
    QFETCH(QString, server);
    QFETCH(QString, statement);
    QFETCH(QString, message);
    QCOMPARE(DuplicateKeyMessage(server, statement), message);
}

void KxDBTest::lostConnectionInsideTransactionFailsTheSave()
{
    TestDatabase db("lost");
    db.exec("create table t (id int primary key)");
    TKxConnection &con = db.connection();
    // The id is read through KxDB and killed while con is in a transaction, so the test relies on
    // both being the same session.
    const QString id = KxDB->GetValue("select connection_id()", vkText).toString();
    // The kill is sent over a second link, because the session under test is busy inside the
    // transaction body.
    auto killer = db.openSecondConnection(TestDatabase::Server::Same);
    bool failed = false;
    try {
        con.inTransaction([&](TKxConnection &tx) {
            tx.exec("insert into t values (1)");
            killer->exec("kill " + id);
            // This statement runs on the killed session. Its error must leave inTransaction as an
            // EDatabaseError that reports a lost connection.
            tx.exec("insert into t values (2)");   // the link is gone
        });
    } catch (const EDatabaseError &e) {
        failed = e.isConnectionLost();
    }
    QVERIFY(failed);
    // Called without a body, inTransaction is expected to report false, showing the transaction
    // state was reset after the failure.
    QVERIFY(!con.inTransaction());
    // Between actions the connection comes back, and nothing was saved.
    QCOMPARE(KxDB->GetValue("select count(*) from t", vkInteger).toInt(), 0);
}

void KxDBTest::nextDocumentNumber()
{
    TestDatabase db("numbers");
    // Each row holds, for one document kind, the last number used and an optional prefix.
    db.exec("create table nota (id tinyint unsigned primary key, nomor int unsigned default 0, prefix varchar(16))");
    // A kind without a row starts at 1 and creates the row.
    QCOMPARE(NextDocumentNumber(*KxDB->FDBCon, dkPendaftaran, 0), QString("D00000001"));
    QCOMPARE(KxDB->GetValue("select count(*) from nota where id=3", vkInteger).toInt(), 1);
    db.exec("update nota set nomor=41 where id=3");
    QCOMPARE(NextDocumentNumber(*KxDB->FDBCon, dkPendaftaran, 0), QString("D00000042"));
    // With 0 the number is only proposed and nothing is written, so asking twice gives 42 both
    // times.
    QCOMPARE(NextDocumentNumber(*KxDB->FDBCon, dkPendaftaran, 0), QString("D00000042"));   // only proposed
    // Traced: the stored value is 41. The call with 1 writes 42 and returns the following number,
    // 43, which the next check confirms.
    QCOMPARE(NextDocumentNumber(*KxDB->FDBCon, dkPendaftaran, 1), QString("D00000043"));   // consumed 42
    QCOMPARE(KxDB->GetValue("select nomor from nota where id=3", vkInteger).toInt(), 42);
    // A stored prefix wins; no truncation above eight digits.
    db.exec("update nota set nomor=123456789, prefix='REG/' where id=3");
    // 123456789 + 1 = 123456790 has nine digits. Padding only ever adds zeros, so nothing is cut.
    QCOMPARE(NextDocumentNumber(*KxDB->FDBCon, dkPendaftaran, 0), QString("REG/123456790"));
    // A kind without a prefix.
    QCOMPARE(NextDocumentNumber(*KxDB->FDBCon, 11, 0), QString("00000001"));
    // This is expected to restore the default prefix for kind 3 while keeping its counter, and to
    // create row 29 with its own prefix.
    InitDocumentNumbers(*KxDB->FDBCon);
    QCOMPARE(KxDB->GetValue("select prefix from nota where id=3", vkText).toString(), QString("D"));
    QCOMPARE(KxDB->GetValue("select nomor from nota where id=3", vkInteger).toInt(), 123456789);
    QCOMPARE(KxDB->GetValue("select prefix from nota where id=29", vkText).toString(), QString("SUKETCS"));
}

void KxDBTest::storedProcedureAndScript()
{
    TestDatabase db("procs");
    // The script tests splitting. 'a;b' must stay one value, the commented semicolon must not
    // split, the procedure body must run whole until $$, and statements after DELIMITER ; must
    // still run.
    KxDB->ExecScript("create table t (id int primary key, nama varchar(20));\n"
                     "insert into t values (1, 'a;b'), (2, 'c');\n"
                     "-- a comment; with a semicolon\n"
                     "DELIMITER $$\n"
                     "create procedure daftar(in _min int)\n"
                     "begin\n"
                     "  select id, nama from t where id >= _min order by id;\n"
                     "end$$\n"
                     "DELIMITER ;\n"
                     "insert into t values (3, 'd');\n");
    // With _min 2 the procedure returns ids 2 and 3. Id 3 exists only if the insert after
    // DELIMITER ; ran, and the first record is id 2.
    auto ds = KxDB->ExecStoredProc("daftar", {2});
    QCOMPARE(ds->recordCount(), 2);
    QCOMPARE(ds->text("nama"), QString("c"));
    QCOMPARE(KxDB->GetValue("select nama from t where id=1", vkText).toString(), QString("a;b"));
    // The connection is usable after the call's extra result.
    QCOMPARE(KxDB->GetValue("select count(*) from t", vkInteger).toInt(), 3);
}

void KxDBTest::settingsRoundTrip()
{
    TestDatabase db("settings");
    db.exec("create table setting (nama varchar(20) primary key, nilai blob)");
    // Clearing every entry first means keys never set here, such as cpTelp, must load back empty.
    CompanySetting.fill(QString());
    CompanySetting[cpNama] = "PT Amanah Wisata";
    CompanySetting[cpAlamat] = "Jl. Merdeka 1, Bandung";
    CompanySetting[cpNoIjin] = "U.123/2024";
    AppSetting[apAkuntansi] = "C:\\Program Files\\Akuntansi\\akun.exe";
    AppSetting[apBatasPelunasan] = "30";
    // The logo holds a NUL, so its length is given explicitly to keep all seven bytes.
    LogoImage = QByteArray("\x89PNG\0\x01\x02", 7);
    SaveSettings();
    // Wiping the globals before loading makes every checked value come from the table.
    CompanySetting.fill(QString());
    AppSetting.fill(QString());
    LogoImage.clear();
    LoadSettings();
    QCOMPARE(CompanySetting[cpNama], QString("PT Amanah Wisata"));
    QCOMPARE(CompanySetting[cpAlamat], QString("Jl. Merdeka 1, Bandung"));
    QCOMPARE(CompanySetting[cpNoIjin], QString("U.123/2024"));
    QCOMPARE(CompanySetting[cpTelp], QString());
    // The path keeps single backslashes, exactly as typed.
    QCOMPARE(AppSetting[apAkuntansi], QString("C:\\Program Files\\Akuntansi\\akun.exe"));
    QCOMPARE(LogoImage, QByteArray("\x89PNG\0\x01\x02", 7));
    // The stored layout: name, character 127, value, CR LF.
    const QString stored = KxDB->GetValue("select nilai from setting where nama='company'", vkText).toString();
    QVERIFY(stored.startsWith(QStringLiteral("Nama") + QChar(127) + QStringLiteral("PT Amanah Wisata\r\nAlamat")));
    // A line without a value leaves the setting empty.
    db.exec(QStringLiteral("update setting set nilai='Nama\x7f\r\nKota\x7fMalang\r\n' where nama='company'"));
    LoadSettings();
    // Loading must overwrite the name loaded earlier, not keep it when the stored value is empty.
    QCOMPARE(CompanySetting[cpNama], QString());
    QCOMPARE(CompanySetting[cpKota], QString("Malang"));
}

void KxDBTest::serverTimeRunsOn()
{
    TestDatabase db("servertime");
    const QDateTime server = KxDB->GetValue("select current_timestamp", vkDateTime).toDateTime();
    // ServerTime must agree with the server's own clock to within two seconds.
    QVERIFY(qAbs(KxDB->ServerTime().secsTo(server)) <= 2);
    const QDateTime before = KxDB->ServerTime();
    // After waiting 1.1 seconds, ServerTime must have moved on by at least a second rather than
    // staying at one reading.
    QTest::qWait(1100);
    QVERIFY(before.msecsTo(KxDB->ServerTime()) >= 1000);
}

void KxDBTest::groupConcatSessionValue()
{
    TestDatabase db("groupconcat");
    const qint64 global = KxDB->GetValue("select @@global.group_concat_max_len", vkLargeInt).toLongLong();
    const qint64 session = KxDB->GetValue("select @@session.group_concat_max_len", vkLargeInt).toLongLong();
    // The session limit must be at least the global one and no lower than the server default of
    // 1024.
    QVERIFY(session >= global);
    QVERIFY(session >= 1024);
}

// The test class is declared in this .cpp file, so its Q_OBJECT code comes from the moc file
// included at the end.
JELAVA_TEST_GUILESS_MAIN(KxDBTest)
#include "tst_kxdb.moc"
