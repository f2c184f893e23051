// The accounting commands of jelavactl run the services the screens run:
// the pending rows as JSON, one row posted, every row posted with its
// progress and a failure naming its row, the account settings seeded and
// set (a leaf of the chart only), an expense payment saved from JSON and
// deleted; refusals on stderr with exit status 1 and nothing written.

#include "JelavactlRun.h"
#include "AccountingFixture.h"
#include "schema/SchemaScripts.h"
#include "units/Json.h"
#include "TestMain.h"


namespace {

// Both pointers are set in initTestCase and read by the helpers in this namespace, which are free
// functions and cannot reach m_dbs.
TestDatabase *g_db = nullptr;
AccountingDatabases *g_dbs = nullptr;

// status stays -1 unless a run sets it. err is trimmed so that refusal messages compare exactly.
struct Run
{
    int status = -1;
    QByteArray out;
    QString err;
};

Run Jelavactl(QStringList arguments, const QByteArray &input = QByteArray())
{
    // Every run is pointed at this test's accounting database by appending the option, so callers
    // pass only the command itself.
    arguments << QStringLiteral("--accounting-database") << g_dbs->accountingName;
    TJelavactlOptions options;
    options.input = input;
    // jelavactl makes a runtime folder of its own.
    options.environment = {{QStringLiteral("XDG_RUNTIME_DIR"), QString()}};
    // The tool runs as its own process on the main database chosen by name. Its writes are seen
    // here only through fresh queries.
    const TJelavactlRun ran = RunJelavactl(g_db->name(), arguments, options);
    return Run{ran.exitCode, ran.out.toUtf8(), ran.err.trimmed()};
}

// Creates two registrations of package 1 and three IDR installments of 1,000,000 on registration
// 21, with seq 1 to 3. The third installment uses holder 3, which has no account, so 101 and 102
// can be posted and 103 is refused.
void InsertPayments()
{
    InsertPendaftaran(*g_db, 21, 1, 1, "2500", "15000");
    InsertPendaftaran(*g_db, 22, 2, 1, "2500", "15000");
    for (int i = 1; i <= 3; ++i) {
        InsertPembayaran(*g_db, 100 + i, 21, i, "IDR", "1", "1000000", i == 3 ? 3 : 1);
        InsertPembayaranDtl(*g_db, 100 + i, "IDR", "1", "1000000");
    }
}

} // namespace

class AccountingCliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void pendingAndPost();
    void postAllNamesTheFailingRow();
    void accountSettings();
    void expenseSaveAndDelete();
    void journalCheckFindsWhatDoesNotAgree();

private:
    std::unique_ptr<AccountingDatabases> m_dbs;
};

void AccountingCliTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    // One database pair serves the whole test case, and init resets its data before each test.
    m_dbs = std::make_unique<AccountingDatabases>(QStringLiteral("accountingcli"));
    g_dbs = m_dbs.get();
    g_db = m_dbs->main.get();
}

void AccountingCliTest::init()
{
    // Every test starts with payments 101 to 103 unposted and journal numbering back at zero.
    ResetAccountingData(*g_db);
    InsertPayments();
}

void AccountingCliTest::cleanupTestCase()
{
    // Destroying AccountingDatabases closes the accounting connection and drops its database.
    m_dbs.reset();
}

void AccountingCliTest::pendingAndPost()
{
    // The three inserted payments are listed in order. The first is A101, and its idx comes back
    // as JSON null.
    Run run = Jelavactl({"journal", "pending", "pendaftarbayar"});
    QCOMPARE(run.status, 0);
    TJson rows = TJson::parse(run.out);
    QCOMPARE(rows.items().size(), std::size_t(3));
    QCOMPARE(rows.items()[0]["nomor"].text(), QStringLiteral("A101"));
    QCOMPARE(rows.items()[0]["keterangan"].text(), QStringLiteral("Pembayaran angsuran peserta AHMAD FAUZI (A101)"));
    QVERIFY(rows.items()[0]["idx"].isNull());

    // The first posting after the reset takes number JU00000001, and the source row records posted
    // 1 with that number.
    run = Jelavactl({"journal", "post", "pendaftarbayar", "101"});
    QCOMPARE(run.status, 0);
    const TJson posted = TJson::parse(run.out);
    QCOMPARE(posted["id"].text(), QStringLiteral("101"));
    QCOMPARE(posted["nomor"].text(), QStringLiteral("A101"));
    QCOMPARE(posted["nojurnal"].text(), QStringLiteral("JU00000001"));
    QCOMPARE(SourceState(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftarbayar = 101")),
             QStringLiteral("1/JU00000001"));

    // Posting the same row a second time is refused with exit status 1 and the message on stderr.
    run = Jelavactl({"journal", "post", "pendaftarbayar", "101"});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("Transaksi sudah diposting"));
    // With --posted the list is filtered by date. The payment date lies only in the first range,
    // so that range gives one row and the later range none.
    run = Jelavactl({"journal", "pending", "pendaftarbayar", "--posted", "--from", "2026-03-05", "--to", "2026-03-05"});
    QCOMPARE(TJson::parse(run.out).items().size(), std::size_t(1));
    run = Jelavactl({"journal", "pending", "pendaftarbayar", "--posted", "--from", "2026-03-06", "--to", "2026-03-31"});
    QCOMPARE(TJson::parse(run.out).items().size(), std::size_t(0));
    // An unknown source name is refused with status 1.
    run = Jelavactl({"journal", "pending", "kasbon"});
    QCOMPARE(run.status, 1);
    QVERIFY(run.err.startsWith(QStringLiteral("Sumber jurnal \"kasbon\" tidak dikenal")));
}

void AccountingCliTest::postAllNamesTheFailingRow()
{
    // Without a date range every pending row is taken. Row 103 fails on its holder's missing
    // account, and the message names the row by its nomor.
    Run run = Jelavactl({"journal", "post-all", "pendaftarbayar"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Posting berhenti pada data A103: Akun kas penyimpan belum disetting")),
             qPrintable(run.err));
    // Planned before its chunk began, the failing row held back its chunk.
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from pendaftarbayar where posted = 1")), 0);
    // Giving row 103 holder 1 makes all three rows postable.
    g_db->exec("update pendaftarbayar set idpenyimpan = 1 where idpendaftarbayar = 103");
    run = Jelavactl({"journal", "post-all", "pendaftarbayar", "--from", "2026-03-01", "--to", "2026-03-31"});
    QCOMPARE(run.status, 0);
    // Progress is written to stderr as done/total, while stdout carries JSON with the posted count
    // as text.
    QVERIFY2(run.err.contains(QStringLiteral("3/3")), qPrintable(run.err));
    QCOMPARE(TJson::parse(run.out)["posted"].text(), QStringLiteral("3"));
    QCOMPARE(Count(AkDb(), QStringLiteral("select count(*) from ak_jurnal")), 3);
}

void AccountingCliTest::accountSettings()
{
    // Emptying settingakun first lets the seed report every row it writes.
    g_db->exec("delete from settingakun");
    Run run = Jelavactl({"accounts", "seed"});
    QCOMPARE(run.status, 0);
    // 34 settings, and the receivables of pilgrims and partners and the
    // pilgrims' savings once more for USD and SAR.
    QCOMPARE(TJson::parse(run.out)["settingakun"].text(), QStringLiteral("40"));
    // The currency is accepted in lower case and matched to the stored USD row.
    run = Jelavactl({"accounts", "set", "2", "usd", "1202"});
    QCOMPARE(run.status, 0);
    QCOMPARE(Value(MainDb(), QStringLiteral("select kodeakun from settingakun where idsetting = 2 and kodeuang = 'USD'")),
             QStringLiteral("1202"));
    // Account 12 is refused because it is either absent from the chart or still has sub-accounts.
    run = Jelavactl({"accounts", "set", "2", "USD", "12"});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("Akun 12 tidak ada di daftar akun, atau masih mempunyai sub akun"));
    // Settings end at 34.
    run = Jelavactl({"accounts", "set", "35", "IDR", "1101"});
    QCOMPARE(run.status, 1);
    // An empty account argument is accepted and stored as an empty string. A NULL would make the
    // concat NULL, so the result would not read as [].
    run = Jelavactl({"accounts", "set", "13", "IDR", ""});
    QCOMPARE(run.status, 0);
    QCOMPARE(Value(MainDb(), QStringLiteral("select concat('[', kodeakun, ']') from settingakun where idsetting = 13")),
             QStringLiteral("[]"));
    // A setting for a currency without its row yet is made.
    run = Jelavactl({"accounts", "set", "5", "USD", "2101"});
    QCOMPARE(run.status, 0);
    // The new row takes the setting's own name.
    QCOMPARE(Value(MainDb(), QStringLiteral("select nama from settingakun where idsetting = 5 and kodeuang = 'USD'")),
             QStringLiteral("Titipan pembayaran peserta"));
}

void AccountingCliTest::expenseSaveAndDelete()
{
    // Kind 1 is charged per participant, in IDR, with a fixed nominal.
    g_db->exec("insert into biayaluar (idbiayaluar, nama, kodeuang, nominal, perjamaah, kodeakun) values "
               "(1, 'Handling Bandara', 'IDR', 250000, 1, '5201')");
    // Nominals may be given as a string or a number. The stored total 500000.5000 is their sum.
    // The time in tanggal is dropped, and idkaryawan comes from the user's employee 1.
    const QByteArray json = R"({"idbiayaluar": 1, "nomor": "N-77", "tanggal": "2026-03-12 14:30:00",
        "idpenyimpan": 1, "keterangan": "Handling Maret",
        "bayarperjamaah": [{"idpendaftaran": 21, "nominal": "250000.50"}, {"idpendaftaran": 22, "nominal": 250000}]})";
    Run run = Jelavactl({"expense", "save", "--json", "-"}, json);
    QCOMPARE(run.status, 0);
    const TJson saved = TJson::parse(run.out);
    const QString id = saved["idbayarbiaya"].text();
    QCOMPARE(saved["nomor"].text(), QStringLiteral("N-77"));
    QCOMPARE(Value(MainDb(), QStringLiteral("select concat(nominal, '/', date_format(tanggal, '%H:%i'), '/', idkaryawan) "
                                            "from bayarbiaya where idbayarbiaya = %1")
                                 .arg(id)),
             QStringLiteral("500000.5000/00:00/1"));
    // Lines are numbered from 1 in input order and carry USD rather than the kind's IDR.
    QCOMPARE(Value(MainDb(), QStringLiteral("select group_concat(concat(idx, ':', kodeuang) order by idx) "
                                            "from bayarperjamaah where idbayarbiaya = %1")
                                 .arg(id)),
             QStringLiteral("1:USD,2:USD"));
    // Registration 21 already has a line for kind 1, so this save is refused and the message names
    // the participant.
    run = Jelavactl({"expense", "save", "--json", "-"}, R"({"idbiayaluar": 1, "idpenyimpan": 1, "keterangan": "x",
        "bayarperjamaah": [{"idpendaftaran": 21, "nominal": 1}]})");
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("Peserta AHMAD FAUZI (D21) sudah dibayar untuk Handling Bandara")),
             qPrintable(run.err));
    // A key the bayarbiaya input does not know is refused. After both refusals the table still
    // holds only the first payment.
    run = Jelavactl({"expense", "save", "--json", "-"}, R"({"idbiayaluar": 1, "idpenyimpan": 1, "keterangan": "x",
        "bayarperjamaah": [], "warna": "merah"})");
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("Kunci \"warna\" tidak dikenal untuk bayarbiaya"));
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarbiaya")), 1);
    // Deleting the payment removes its per-participant lines as well.
    run = Jelavactl({"expense", "delete", id});
    QCOMPARE(run.status, 0);
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarperjamaah")), 0);
}

// Read as an auditor would, `journal check` finds one of each: a row
// marked posted whose journal is gone, a journal whose row is gone, and an
// unposted row no pending list shows (a down payment saved after its
// registration was posted, as an older pending list left it out). When
// everything agrees it prints three empty lists and exits 0.
void AccountingCliTest::journalCheckFindsWhatDoesNotAgree()
{
    // Flattens one list of the check's JSON into entries of the form "tabel nomor nojurnal",
    // joined by "; ". An empty list compares as an empty string.
    const auto findings = [](const Run &run, const char *list) {
        QStringList rows;
        const TJson answer = TJson::parse(run.out);
        for (const TJson &item : answer[QLatin1String(list)].items())
            rows << QStringLiteral("%1 %2 %3").arg(item["tabel"].text(), item["nomor"].text(), item["nojurnal"].text());
        return rows.join(QStringLiteral("; "));
    };
    // On fresh data nothing is posted and every unposted row is listed, so all three lists are
    // empty and the exit status is 0.
    Run run = Jelavactl({"journal", "check"});
    QVERIFY2(run.status == 0, qPrintable(QString::fromUtf8(run.out) + run.err));
    QCOMPARE(findings(run, "diposting_tanpa_jurnal"), QString());
    QCOMPARE(findings(run, "belum_diposting_tanpa_daftar"), QString());
    QCOMPARE(findings(run, "jurnal_tanpa_data"), QString());
    // Posting 101 and then 102 creates journals JU00000001 and JU00000002.
    QCOMPARE(Jelavactl({"journal", "post", "pendaftarbayar", "101"}).status, 0);
    QCOMPARE(Jelavactl({"journal", "post", "pendaftarbayar", "102"}).status, 0);
    // Registration 22 posted, then its down payment saved.
    g_db->exec("update pendaftaran set posted = 1, nojurnal = 'JU-R22' where idpendaftaran = 22");
    AkDb().exec("insert into ak_jurnal (nojurnal, jenis, iduser, tanggal, nama_transaksi, notrans, nobukti) "
                "values ('JU-R22', 0, 1, now(), 'Pendaftaran peserta atas nama SITI AMINAH paket UMROH', 'D22', 'D22')");
    // Payment 104 has seq 0 on the already posted registration 22.
    InsertPembayaran(*g_db, 104, 22, 0, "IDR", "1", "500000", 1);
    InsertPembayaranDtl(*g_db, 104, "IDR", "1", "500000");
    // The installed pending list includes seq 0 rows of a posted registration, so the check still
    // agrees.
    run = Jelavactl({"journal", "check"});
    QVERIFY2(run.status == 0, run.out.constData());

    // The pending list of an older program: installments only.
    const Schema::RoutineDefinition routine = Schema::scriptRoutine(QStringLiteral("datajurnalpending"));
    // The procedure's script text is edited to drop the posted-registration case. The QVERIFY
    // below proves the replaced text was found.
    const QString older = QString(routine.statement).replace(QStringLiteral("(pb.seq > 0 OR IFNULL(p.posted, 0) = 1)"),
                                                             QStringLiteral("pb.seq > 0"));
    QVERIFY(older != routine.statement);
    g_db->exec("DROP PROCEDURE datajurnalpending");
    g_db->exec(older);
    // Deleting journal 1 leaves payment 101 posted without a journal. Deleting payment 102 leaves
    // journal 2 without its source row.
    AkDb().exec("delete from ak_jurnal_detail where nojurnal = 'JU00000001'");
    AkDb().exec("delete from ak_jurnal where nojurnal = 'JU00000001'");
    g_db->exec("delete from pendaftarbayardtl where idpendaftarbayar = 102");
    g_db->exec("delete from pendaftarbayar where idpendaftarbayar = 102");
    run = Jelavactl({"journal", "check"});
    // The procedure is restored before any comparison, because a failing QCOMPARE returns from the
    // test and would leave the older procedure installed for later tests.
    g_db->exec("DROP PROCEDURE datajurnalpending");
    g_db->exec(routine.statement);
    QCOMPARE(run.status, 1);
    QCOMPARE(findings(run, "diposting_tanpa_jurnal"), QStringLiteral("pendaftarbayar A101 JU00000001"));
    // A104 has no journal number, so its entry ends in a space.
    QCOMPARE(findings(run, "belum_diposting_tanpa_daftar"), QStringLiteral("pendaftarbayar A104 "));
    // The orphan journal is matched by the start of its transaction name and by its number,
    // JU00000002.
    QVERIFY2(findings(run, "jurnal_tanpa_data").startsWith(QStringLiteral("ak_jurnal Angsuran pendaftaran peserta ")),
             run.out.constData());
    QVERIFY(findings(run, "jurnal_tanpa_data").endsWith(QStringLiteral(" JU00000002")));
}

JELAVA_TEST_GUILESS_MAIN(AccountingCliTest)
#include "tst_accountingcli.moc"
