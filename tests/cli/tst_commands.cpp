// jelavactl as the services' second door, run as a program against the
// test server: one save command of each kind end to end (a new row and a
// change that keeps what the JSON leaves out), exact money, dates, a detail
// array, `get`, and the refusals: an unknown key named, a rule broken, a
// user (--as) without the right, each with the Indonesian message on
// stderr, exit status 1 and nothing written.

#include "JelavactlRun.h"
#include "SchemaFixture.h"
#include "TestDatabase.h"
#include "units/Json.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QFileInfo>

namespace {

// Outcome of one jelavactl run: the exit status, stdout parsed as JSON on success, the raw stdout,
// and the trimmed stderr.
struct TRun
{
    // Stays -1 until a run fills it in.
    int exitCode = -1;
    // Left empty when the run failed or printed only whitespace.
    TJson answer;
    QString out;
    QString error;
};

// Reads one scalar through KxDB to check what the separate jelavactl process wrote. Tests use it
// for row counts and small integer columns.
int count(const QString &sql)
{
    return KxDB->GetValue(sql, vkInteger).toInt();
}

// Scalar text. Tests pack several columns or rows into one string with concat_ws or group_concat
// and compare it in one go.
QString text(const QString &sql)
{
    return KxDB->GetValue(sql, vkText).toString();
}

} // namespace

class CommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pilgrimSaveAndChange();
    void packageWithAirlinesAndFacilities();
    void otherCostKeepsExactMoney_data();
    void otherCostKeepsExactMoney();
    void currencyAndRates();
    void ratesAreAllOrNone();
    void cashHolder();
    void hotelWithRooms();
    void referenceTables_data();
    void referenceTables();
    void userSave();
    void getPrintsOneRow();
    void getChecksTheScreensRight_data();
    void getChecksTheScreensRight();
    void refusals_data();
    void refusals();
    void actingUserWithoutTheRightIsRefused();

private:
    // Runs jelavactl against this test's database with the given arguments, optional JSON input
    // and extra options such as --as.
    TRun run(const QStringList &command, const QByteArray &json, const QStringList &extra = {});

    // A fresh database for each test function, created in init and dropped in cleanup.
    std::unique_ptr<TestDatabase> m_db;
};

void CommandsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    // The command-line program must already be built in JELAVA_BIN_DIR. The suite fails at once if
    // it is missing.
    QVERIFY2(QFileInfo::exists(QStringLiteral(JELAVA_BIN_DIR "/jelavactl")), "jelavactl is not built");
}

void CommandsTest::init()
{
    // Named after the current test function, so each test works in a database of its own.
    m_db = std::make_unique<TestDatabase>(QTest::currentTestFunction());
    CreateFullSchema(*m_db);
    // Adds two currencies to what CreateFullSchema provides. currencyAndRates counts 4 after
    // adding MYR, so the schema brings one currency of its own.
    m_db->exec("insert into matauang (kodeuang, namauang, acuan, kursbeli, kursjual) values "
               "('USD', 'US Dollar', 0, 15000, 15000), ('SAR', 'Saudi Riyal', 0, 4000, 4000)");
    // City 9001 and the reference rows below give the pilgrim, package, facility and hotel saves
    // valid foreign keys.
    m_db->exec("insert into kota (idkota, nama, idpropinsi) values (9001, 'KOTA UJI', 32)");
    m_db->exec("insert into jnspaket (idjnspaket, nama) values (1, 'Umroh Reguler')");
    m_db->exec("insert into maskapai (idmaskapai, namamaskapai) values (1, 'Garuda Indonesia'), (2, 'Saudia')");
    m_db->exec("insert into barang (idbarang, nama) values (1, 'Koper'), (2, 'Kain Ihram')");
    m_db->exec("insert into kotatujuan (idkotatujuan, nama) values (1, 'MAKKAH')");
    m_db->exec("insert into tipekamar (idtipekamar, nama) values (1, 'Double'), (2, 'Quad')");
    m_db->exec("insert into bank (idbank, nama) values (1, 'Bank Syariah')");
    // A cashier whose level may look at everything and change nothing.
    m_db->exec("insert into userlevel (iduserlevel, nama, kewenangan, hanyabaca) values (2, 'Kasir', '', "
               "'h01,h02,h03,h04,h05,h14,h24,h26,h32,h33,h34')");
    // The kasir user, used with --as, belongs to the read-only level 2 and has an empty pwd.
    m_db->exec("insert into user (iduser, uname, pwd, nama, iduserlevel) values (2, 'kasir', '', 'Kasir', 2)");
}

void CommandsTest::cleanup()
{
    m_db.reset();
}

TRun CommandsTest::run(const QStringList &command, const QByteArray &json, const QStringList &extra)
{
    QStringList arguments = command;
    // A null json, not merely an empty one, means no input; get passes QByteArray() this way.
    // Otherwise --json - is added and the body goes to the program as its input.
    if (!json.isNull())
        arguments << QStringLiteral("--json") << QStringLiteral("-");
    TJelavactlOptions options;
    options.input = json;
    // The offscreen Qt platform lets the program start without a display.
    options.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
    // Each run may take up to 60 seconds.
    options.timeoutMs = 60000;
    const TJelavactlRun ran = RunJelavactl(m_db->name(), arguments + extra, options);
    TRun result;
    result.exitCode = ran.exitCode;
    result.out = ran.out;
    // stderr is trimmed, so messages compare exactly with the expected Indonesian text.
    result.error = ran.err.trimmed();
    // Only a successful run with output is parsed. A refusal leaves answer empty, and its stdout
    // is checked as raw text.
    if (result.exitCode == 0 && !result.out.trimmed().isEmpty())
        result.answer = TJson::parse(result.out.toUtf8());
    return result;
}

void CommandsTest::pilgrimSaveAndChange()
{
    const TRun saved = run({"pilgrim", "save"}, R"({"nama": "HASAN BASRI", "jnskelamin": "Laki-laki",
        "tgllahir": "1975-08-17", "idkota": 9001, "noktp": "3273019901"})");
    // The error text is printed if the save failed, which shows the service's refusal directly.
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.error));
    const qint64 id = saved.answer[QStringLiteral("idpeserta")].text().toLongLong();
    QVERIFY(id > 0);
    QCOMPARE(saved.answer[QStringLiteral("id")].text().toLongLong(), id);
    // A pilgrim has no document number, so nomor is null in the answer.
    QVERIFY(saved.answer[QStringLiteral("nomor")].isNull());
    // A new pilgrim's defaults come from the service, as on the screen.
    QCOMPARE(text(QStringLiteral("select concat_ws('/', nama, tgllahir, agama, statusnikah, jenismember, "
                                 "kewarganegaraan, idkota) from peserta where idpeserta = %1").arg(id)),
             QString("HASAN BASRI/1975-08-17/ISLAM/Belum Nikah/silver/WNI/9001"));
    // A change keeps what the JSON leaves out.
    const TRun changed = run({"pilgrim", "save"}, QStringLiteral(R"({"idpeserta": %1, "hp": "08123"})").arg(id).toUtf8());
    // The second save sends only the key and hp; name and birth date must remain as first saved.
    QVERIFY2(changed.exitCode == 0, qPrintable(changed.error));
    QCOMPARE(text(QStringLiteral("select concat_ws('/', nama, hp, tgllahir) from peserta where idpeserta = %1").arg(id)),
             QString("HASAN BASRI/08123/1975-08-17"));
    // The change updated the existing row instead of inserting a second pilgrim.
    QCOMPARE(count("select count(*) from peserta"), 1);
}

void CommandsTest::packageWithAirlinesAndFacilities()
{
    // A package saved with its airline lines nested in the same JSON, prices given as strings for
    // exact money.
    const TRun saved = run({"package", "save"}, R"({"nama": "Umroh Desember", "idjnspaket": 1, "kodeuang": "USD",
        "harga": "2500.50", "quota": 45, "blnthnberangkat": "2026-12-10", "jadwalpulang": "2026-12-21 18:00:00",
        "pakettravelmaskapai": [{"idmaskapai": 1, "status": "berangkat"}, {"idmaskapai": 2, "status": "pulang",
        "transit": true}]})");
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.error));
    const qint64 id = saved.answer[QStringLiteral("idpakettravel")].text().toLongLong();
    // The duration comes from the dates, as the window computes it.
    QCOMPARE(text(QStringLiteral("select concat_ws('/', harga, bulanke, jadwalpulang, lamawaktu) from pakettravel "
                                 "where idpakettravel = %1").arg(id)),
             QString("2500.50/12/2026-12-21 18:00:00/12 Hr"));
    // transit true is stored as 1 and a missing transit as 0. The lines are listed by airline id.
    QCOMPARE(text(QStringLiteral("select group_concat(concat(idmaskapai, status, transit) order by idmaskapai) "
                                 "from pakettravelmaskapai where idpakettravel = %1").arg(id)),
             QString("1berangkat0,2pulang1"));

    // Facilities are saved as a separate command against the package id returned above.
    const TRun facilities = run({"package-facilities", "save"},
                                QStringLiteral(R"({"idpakettravel": %1, "fasilitas": [{"idbarang": 2, "qty": 1},
        {"idbarang": 1, "qty": "1.5", "untuk": "perempuan"}]})").arg(id).toUtf8());
    QVERIFY2(facilities.exitCode == 0, qPrintable(facilities.error));
    QCOMPARE(facilities.answer[QStringLiteral("idpakettravel")].text().toLongLong(), id);
    // Lines are numbered from 1 in the order sent. qty is accepted as a number or a string and
    // stored with four decimals, and a missing untuk becomes semua.
    QCOMPARE(text(QStringLiteral("select group_concat(concat(idx, ':', idbarang, ':', qty, ':', untuk) order by idx) "
                                 "from fasilitas where idpakettravel = %1").arg(id)),
             QString("1:2:1.0000:semua,2:1:1.5000:perempuan"));
}

void CommandsTest::otherCostKeepsExactMoney_data()
{
    QTest::addColumn<QByteArray>("nominal");
    QTest::addColumn<QString>("stored");
    // 0.1 must arrive as exact text, not as a binary approximation.
    QTest::newRow("0.1") << QByteArray("0.1") << "0.1000";
    // Eighteen significant digits, more than a double holds exactly, sent as a bare JSON number.
    QTest::newRow("large number") << QByteArray("12345678901234.5678") << "12345678901234.5678";
    // The same value sent as a JSON string must store identically.
    QTest::newRow("large string") << QByteArray("\"12345678901234.5678\"") << "12345678901234.5678";
}

void CommandsTest::otherCostKeepsExactMoney()
{
    QFETCH(QByteArray, nominal);
    QFETCH(QString, stored);
    // The currency code is sent in lowercase. The stored row must show it uppercased, with jenis
    // and nonaktif at 0.
    const TRun saved = run({"other-cost", "save"},
                           "{\"nama\": \"Biaya Visa\", \"kodeuang\": \"usd\", \"nominal\": " + nominal + "}");
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.error));
    const qint64 id = saved.answer[QStringLiteral("idbiayalain")].text().toLongLong();
    QCOMPARE(text(QStringLiteral("select concat_ws('/', nominal, kodeuang, jenis, nonaktif) from biayalain "
                                 "where idbiayalain = %1").arg(id)),
             stored + QStringLiteral("/USD/0/0"));
}

void CommandsTest::currencyAndRates()
{
    // The lowercase code comes back uppercased in the answer.
    const TRun added = run({"currency", "save"}, R"({"kodeuang": "myr", "namauang": "Ringgit", "kursjual": 3400})");
    QVERIFY2(added.exitCode == 0, qPrintable(added.error));
    QCOMPARE(added.answer[QStringLiteral("kodeuang")].text(), QString("MYR"));
    // A stored currency is changed by its code; what is left out stays.
    const TRun changed = run({"currency", "save"}, R"({"kodeuang": "MYR", "namauang": "Malaysian Ringgit"})");
    // kursbeli was never sent. It equals kursjual, 3400.00, and both survive the name change.
    QVERIFY2(changed.exitCode == 0, qPrintable(changed.error));
    QCOMPARE(text("select concat_ws('/', namauang, kursjual, kursbeli) from matauang where kodeuang = 'MYR'"),
             QString("Malaysian Ringgit/3400.00/3400.00"));
    // USD and SAR from init, one currency from the schema, and MYR.
    QCOMPARE(count("select count(*) from matauang"), 4);

    // One batch sets two rates, one given as a string with a lowercase code.
    const TRun rates = run({"rates", "save"}, R"({"matauang": [{"kodeuang": "USD", "kursjual": "16250.5"},
        {"kodeuang": "sar", "kursjual": 4100}]})");
    QVERIFY2(rates.exitCode == 0, qPrintable(rates.error));
    QCOMPARE(text("select group_concat(concat(kodeuang, ':', kursjual, ':', kursbeli) order by kodeuang) "
                  "from matauang where kodeuang in ('USD', 'SAR')"),
             QString("SAR:4100.00:4100.00,USD:16250.50:16250.50"));
    // A single distinct tglupdate means both rates are stamped with the same time by the one save.
    QCOMPARE(count("select count(distinct tglupdate) from matauang where kodeuang in ('USD', 'SAR')"), 1);
}

void CommandsTest::ratesAreAllOrNone()
{
    // Snapshot of every code with its rate, compared again after both refusals.
    const QString before = text("select group_concat(concat(kodeuang, kursjual) order by kodeuang) from matauang");
    // An unknown code would have made a currency without a name.
    const TRun refused = run({"rates", "save"}, R"({"matauang": [{"kodeuang": "USD", "kursjual": 17000},
        {"kodeuang": "XYZ", "kursjual": 5}]})");
    // The unknown XYZ refuses the whole batch, so USD's 17000 is not kept either.
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.error, QString("Mata uang XYZ tidak ditemukan"));
    const TRun zero = run({"rates", "save"}, R"({"matauang": [{"kodeuang": "USD", "kursjual": 0}]})");
    QCOMPARE(zero.exitCode, 1);
    // A zero rate is refused with its own message.
    QCOMPARE(zero.error, QString("Nominal kurs harus lebih dari 0"));
    QCOMPARE(text("select group_concat(concat(kodeuang, kursjual) order by kodeuang) from matauang"), before);
}

void CommandsTest::cashHolder()
{
    const TRun bank = run({"cash-holder", "save"}, R"({"nama": "Rekening USD", "kodeuang": "USD", "jenis": 2,
        "idbank": 1})");
    QVERIFY2(bank.exitCode == 0, qPrintable(bank.error));
    const qint64 id = bank.answer[QStringLiteral("idpenyimpan")].text().toLongLong();
    // A stored one changes only its name: its money was booked under the rest.
    const TRun renamed = run({"cash-holder", "save"},
                             QStringLiteral(R"({"idpenyimpan": %1, "nama": "Rekening Dolar", "kodeuang": "SAR"})")
                                 .arg(id)
                                 .toUtf8());
    QVERIFY2(renamed.exitCode == 0, qPrintable(renamed.error));
    // The rename also sent SAR, yet the currency stays USD: a stored holder takes only its new
    // name.
    QCOMPARE(text(QStringLiteral("select concat_ws('/', nama, kodeuang, jenis, idbank) from penyimpan "
                                 "where idpenyimpan = %1").arg(id)),
             QString("Rekening Dolar/USD/2/1"));
    // A bank holder (jenis 2) without idbank is refused.
    const TRun withoutBank = run({"cash-holder", "save"}, R"({"nama": "Rekening SAR", "kodeuang": "SAR", "jenis": 2})");
    QCOMPARE(withoutBank.exitCode, 1);
    QCOMPARE(withoutBank.error, QString("Nama Bank harus diisi"));
}

void CommandsTest::hotelWithRooms()
{
    const TRun saved = run({"hotel", "save"}, R"({"nama": "HILTON", "idkota": 1, "alamat": "Ibrahim Al Khalil",
        "hotelruang": [{"idtipekamar": 1, "tersedia": true, "jmlruang": 40}, {"idtipekamar": 2, "tersedia": false,
        "jmlruang": 9}]})");
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.error));
    const qint64 id = saved.answer[QStringLiteral("idhotel")].text().toLongLong();
    // A room type marked not available is stored with 0 rooms; the 9 sent for type 2 becomes 0.
    QCOMPARE(text(QStringLiteral("select group_concat(concat(idtipekamar, ':', tersedia, ':', jmlruang) "
                                 "order by idtipekamar) from hotelruang where idhotel = %1").arg(id)),
             QString("1:1:40,2:0:0"));
    // The change sends only the key and telp, leaving name, address and rooms out.
    const TRun changed = run({"hotel", "save"}, QStringLiteral(R"({"idhotel": %1, "telp": "0251"})").arg(id).toUtf8());
    QVERIFY2(changed.exitCode == 0, qPrintable(changed.error));
    QCOMPARE(text(QStringLiteral("select concat_ws('/', nama, alamat, telp) from hotel where idhotel = %1").arg(id)),
             QString("HILTON/Ibrahim Al Khalil/0251"));
    // The room lines left out of the change keep their 40.
    QCOMPARE(count(QStringLiteral("select jmlruang from hotelruang where idhotel = %1 and idtipekamar = 1").arg(id)), 40);
}

// The small reference tables save as their lists do: the name trimmed and
// required with the list's caption, a change keeping what the JSON leaves
// out, a cashier who may only look refused.
void CommandsTest::referenceTables_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("nameColumn");
    QTest::addColumn<QString>("otherColumn");
    QTest::addColumn<QString>("required");
    // Each row gives the command subject, its table, the name column, another column to keep, and
    // the message for a missing name.
    QTest::newRow("airline") << "airline" << "maskapai" << "namamaskapai" << "telp" << "Nama Maskapai harus diisi";
    QTest::newRow("room type") << "room-type" << "tipekamar" << "nama" << "jmlbed" << "Nama Tipe Kamar harus diisi";
    QTest::newRow("package kind") << "package-kind" << "jnspaket" << "nama" << "jenis" << "Jenis paket perjalanan harus diisi";
    QTest::newRow("workplace") << "workplace" << "tempatkerja" << "namatempatkerja" << "telp"
                               << "Nama Perusahaan harus diisi";
}

void CommandsTest::referenceTables()
{
    QFETCH(QString, subject);
    QFETCH(QString, table);
    QFETCH(QString, nameColumn);
    QFETCH(QString, otherColumn);
    QFETCH(QString, required);
    // The key column is id followed by the table name, e.g. maskapai gives idmaskapai.
    const QString keyColumn = QStringLiteral("id") + table;
    const int before = count(QStringLiteral("select count(*) from %1").arg(table));
    // The name is sent with surrounding spaces and the other column as the string "4".
    const TRun saved = run({subject, "save"}, QStringLiteral(R"({"%1": "  BARU  ", "%2": "4"})")
                                                  .arg(nameColumn, otherColumn).toUtf8());
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.error));
    const qint64 id = saved.answer[keyColumn].text().toLongLong();
    QVERIFY(id > 0);
    // A change by key that gives only the name. The other column must stay 4.
    const TRun changed = run({subject, "save"}, QStringLiteral(R"({"%1": %2, "%3": "LAMA"})")
                                                    .arg(keyColumn).arg(id).arg(nameColumn).toUtf8());
    QVERIFY2(changed.exitCode == 0, qPrintable(changed.error));
    QCOMPARE(text(QStringLiteral("select concat_ws('/', %1, %2) from %3 where %4 = %5")
                      .arg(nameColumn, otherColumn, table, keyColumn).arg(id)),
             QString("LAMA/4"));

    // A name of one space is empty once trimmed, and is refused with the list's caption.
    const TRun noName = run({subject, "save"}, QStringLiteral(R"({"%1": " "})").arg(nameColumn).toUtf8());
    QCOMPARE(noName.exitCode, 1);
    QCOMPARE(noName.error, required);
    // The cashier's level may look at these lists but not change them.
    const TRun cashier = run({subject, "save"}, QStringLiteral(R"({"%1": "X"})").arg(nameColumn).toUtf8(), {"--as", "kasir"});
    QCOMPARE(cashier.exitCode, 1);
    QCOMPARE(cashier.error, QString("Anda tidak diperkenankan mengakses menu ini"));
    // Only the first save added a row. The change updated that row, and the nameless save and the
    // cashier wrote nothing.
    QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(table)), before + 1);
}

void CommandsTest::userSave()
{
    const TRun saved = run({"user", "save"}, R"({"uname": "budi", "nama": "Budi", "iduserlevel": 2,
        "password": "rahasia"})");
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.error));
    const qint64 id = saved.answer[QStringLiteral("iduser")].text().toLongLong();
    const QString hash = text(QStringLiteral("select pwd from user where iduser = %1").arg(id));
    QVERIFY(!hash.isEmpty());
    // The password is stored as a hash, not as the plain text sent.
    QVERIFY(!hash.contains(QStringLiteral("rahasia")));
    // Without "ganti_password" a change keeps the password.
    const TRun renamed = run({"user", "save"}, QStringLiteral(R"({"iduser": %1, "nama": "Budi S"})").arg(id).toUtf8());
    QVERIFY2(renamed.exitCode == 0, qPrintable(renamed.error));
    // The rename left the stored hash exactly as it was.
    QCOMPARE(text(QStringLiteral("select pwd from user where iduser = %1").arg(id)), hash);
    QCOMPARE(text(QStringLiteral("select nama from user where iduser = %1").arg(id)), QString("Budi S"));
}

void CommandsTest::getPrintsOneRow()
{
    // QByteArray() is null, so run passes no --json for get.
    const TRun row = run({"get", "matauang", "USD"}, QByteArray());
    QVERIFY2(row.exitCode == 0, qPrintable(row.error));
    QCOMPARE(row.answer[QStringLiteral("namauang")].text(), QString("US Dollar"));
    // kursjual is compared as a decimal, whatever number of places the output prints.
    QCOMPARE(Decimal::fromText(row.answer[QStringLiteral("kursjual")].text()), Decimal(15000));
}

// `get` reads a table with the view right of the screen that shows it, a
// table no screen shows not at all, and never prints a password hash.
void CommandsTest::getChecksTheScreensRight_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("message");
    const QString noRight = QStringLiteral("Anda tidak diperkenankan mengakses menu ini");
    // The cashier's read-only list covers currencies, but not payments or account settings.
    QTest::newRow("a currency, as a cashier who may see them") << QStringList{"get", "matauang", "USD", "--as", "kasir"} << QString();
    QTest::newRow("payments, as a cashier who may not") << QStringList{"get", "pendaftarbayar", "1", "--as", "kasir"} << noRight;
    QTest::newRow("account settings, as a cashier") << QStringList{"get", "settingakun", "1", "--as", "kasir"} << noRight;
    // logingagal is refused even for the default administrator.
    QTest::newRow("a table no screen shows") << QStringList{"get", "logingagal", "1"}
                                             << QStringLiteral("Tabel logingagal tidak dapat dibaca lewat baris perintah");
    // The user row is printed without pwd.
    QTest::newRow("a user, without the hash") << QStringList{"get", "user", "2"} << QString();
}

void CommandsTest::getChecksTheScreensRight()
{
    QFETCH(QStringList, command);
    QFETCH(QString, message);
    // A known hash text is placed in the cashier's pwd, so the output can be searched for it.
    m_db->exec("update user set pwd = 'argon2-rahasia' where iduser = 2");
    // A row exists in logingagal, so its refusal comes from the table's rule and not from an empty
    // table.
    m_db->exec("insert into logingagal (iduser, jumlah) values (1, 3)");
    const TRun row = run(command, QByteArray());
    if (message.isEmpty()) {
        QVERIFY2(row.exitCode == 0, qPrintable(row.error));
        // Neither the column name nor the hash value may appear on stdout.
        QVERIFY(!row.out.contains(QStringLiteral("pwd")));
        QVERIFY(!row.out.contains(QStringLiteral("argon2-rahasia")));
    } else {
        QCOMPARE(row.exitCode, 1);
        QVERIFY2(row.error.contains(message), qPrintable(row.error));
        // A refusal prints nothing on stdout.
        QCOMPARE(row.out, QString());
    }
}

void CommandsTest::refusals_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("written");
    QTest::newRow("unknown key") << QStringList{"pilgrim", "save"}
                                 << QByteArray(R"({"nama": "A", "jnskelamin": "Perempuan", "alamt": "x"})")
                                 << "Kunci \"alamt\" tidak dikenal untuk peserta" << "select count(*) from peserta";
    // A key unknown inside a detail line is named together with that line's table.
    QTest::newRow("unknown key of a line")
        << QStringList{"package", "save"}
        << QByteArray(R"({"nama": "P", "idjnspaket": 1, "kodeuang": "USD", "harga": 1, "quota": 1,
            "pakettravelmaskapai": [{"idmaskapai": 1, "kelas": "ekonomi"}]})")
        << "Kunci \"kelas\" tidak dikenal untuk pakettravelmaskapai" << "select count(*) from pakettravel";
    QTest::newRow("a rule broken") << QStringList{"pilgrim", "save"} << QByteArray(R"({"jnskelamin": "Perempuan"})")
                                   << "Nama Peserta harus diisi" << "select count(*) from peserta";
    // A comma decimal is not a number. The message only needs to name the field nominal.
    QTest::newRow("money that is no number") << QStringList{"other-cost", "save"}
                                             << QByteArray(R"({"nama": "X", "kodeuang": "USD", "nominal": "1,5"})")
                                             << "nominal" << "select count(*) from biayalain";
    // Airline 99 does not exist, so the package written before its line must roll back. The empty
    // message accepts any text.
    QTest::newRow("an airline line refused after the package")
        << QStringList{"package", "save"}
        << QByteArray(R"({"nama": "P", "idjnspaket": 1, "kodeuang": "USD", "harga": 1, "quota": 1,
            "pakettravelmaskapai": [{"idmaskapai": 99}]})")
        << "" << "select count(*) from pakettravel";
    // An array instead of an object is refused before anything is read from it.
    QTest::newRow("no JSON object") << QStringList{"hotel", "save"} << QByteArray("[]")
                                    << "Masukan JSON harus berupa objek" << "select count(*) from hotel";
}

void CommandsTest::refusals()
{
    QFETCH(QStringList, command);
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QFETCH(QString, written);
    const TRun refused = run(command, json);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(refused.out.trimmed().isEmpty());
    QVERIFY(!refused.error.isEmpty());
    QVERIFY2(refused.error.contains(message), qPrintable(refused.error));
    // written counts the rows of the target table, which must still be 0.
    QCOMPARE(count(written), 0);
}

void CommandsTest::actingUserWithoutTheRightIsRefused()
{
    const QByteArray json = R"({"nama": "Biaya Visa", "kodeuang": "USD", "nominal": 10})";
    const TRun refused = run({"other-cost", "save"}, json, {"--as", "kasir"});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.error, QString("Anda tidak diperkenankan mengakses menu ini"));
    QCOMPARE(count("select count(*) from biayalain"), 0);
    // An unknown user name is refused with the name in the message.
    const TRun unknown = run({"other-cost", "save"}, json, {"--as", "tamu"});
    QCOMPARE(unknown.exitCode, 1);
    QCOMPARE(unknown.error, QString("Pengguna tamu tidak ditemukan"));
    // The default acting user is the administrator.
    QCOMPARE(run({"other-cost", "save"}, json).exitCode, 0);
    // Only the administrator's save added a row.
    QCOMPARE(count("select count(*) from biayalain"), 1);
}

JELAVA_TEST_GUILESS_MAIN(CommandsTest)
#include "tst_commands.moc"
