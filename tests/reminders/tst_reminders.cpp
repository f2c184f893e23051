// The reminders, kind by kind, around each boundary: the payment deadline
// (a day before the window, its first day, the deadline, its last day, a
// day after; a leap year; a package without date), balances in two
// currencies with deposits (never a paid-up or overpaid registration,
// whatever `lunas` says; a cancelled registration never), passports
// counted from the trip (expiring on the boundary is enough; the issue
// date never counts), visa, insurance and medical check before departure,
// the quota share, pending journals by age and goods short of the
// departures; and the right filter per level.

#include "ReminderFixture.h"

#include "access/MenuIndex.h"
#include "units/KxErrors.h"

// Exercises each reminder query against a test database. Each slot starts from ResetReminderData,
// with the 'aplikasi' and 'pengingat' setting rows removed and with administrator rights. It then
// adds registrations with ReminderRegistration and calls one reminder function for a chosen day.
// Data-driven slots pair a _data table of days, balances or rights with a body that fetches one
// row at a time, so each boundary is its own case. Installment expectations often go through
// LinesOf, whose strings pair a registration id with the days to the deadline, as in "1:10".
// Several slots narrow CurrentUser rights, and the next init restores them.
class TReminderServicesTest : public QObject
{
    Q_OBJECT

private:
    // Created once per test case in initTestCase; its rows are reset before every slot by init, so
    // each slot starts from the same data.
    std::unique_ptr<TestDatabase> m_db;
    TestDatabase &db() { return *m_db; }

    // Passes the deadline offset directly (30 days unless given), so results do not depend on the
    // settings row. Currency rates are reloaded on every call, which
    // installmentDepositAtTodaysRate needs when it changes the USD rate between two calls.
    std::vector<TReminderLine> installments(const QDate &day, int batas = 30)
    {
        return InstallmentReminders(db().connection(), day, TReminderSettings(), batas, LoadCurrencyRates(db().connection()));
    }

private slots:
    void initTestCase()
    {
        REQUIRE_TEST_SERVER();
        m_db = CreateReminderDatabase(QStringLiteral("reminders"));
    }

    void init()
    {
        ResetReminderData(db());
        // With these rows gone, every slot starts from the default settings; slots that need a
        // payment deadline set it themselves with SetBatasPelunasan.
        db().exec("delete from setting where nama in ('aplikasi', 'pengingat')");
        // Restores full rights after slots such as settingsRoundTrip and rightsPerLevel that
        // narrow them.
        ActAsAdministrator();
    }

    // Package 1 departs 2027-03-01; with 30 days the deadline is
    // 2027-01-30, listed from 2027-01-20 to 2027-02-09.
    void installmentWindow_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a day before the window") << QDate(2027, 1, 19) << QString();
        // Ten days before 2027-01-30 the line reports 10; the count falls by one per day, reaching
        // 0 on the deadline and going negative after it.
        QTest::newRow("first day, 10 days ahead") << QDate(2027, 1, 20) << QStringLiteral("1:10");
        QTest::newRow("9 days ahead") << QDate(2027, 1, 21) << QStringLiteral("1:9");
        QTest::newRow("on the deadline") << QDate(2027, 1, 30) << QStringLiteral("1:0");
        QTest::newRow("last day, 10 days past") << QDate(2027, 2, 9) << QStringLiteral("1:-10");
        QTest::newRow("a day after the window") << QDate(2027, 2, 10) << QString();
    }

    void installmentWindow()
    {
        QFETCH(QDate, day);
        QFETCH(QString, expected);
        // Owes USD 2,050 and IDR 1,500,000 with nothing paid or held, so only the day decides
        // whether the registration is listed.
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2050 0 0; IDR 1500000 0 0"));
        QCOMPARE(LinesOf(installments(day)), expected);
    }

    // The balance decides: owed, paid and held per currency (USD at
    // 15,000), whatever `lunas` says.
    void installmentBalance_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("owed");
        QTest::newRow("nothing paid") << "USD 2050 0 0; IDR 1500000 0 0" << QString() << true << "IDR 1.500.000 dan USD 2.050";
        QTest::newRow("paid in full in two currencies") << "USD 2050 2050 0; IDR 1500000 1500000 0" << QString() << false << QString();
        QTest::newRow("paid in full, lunas never set") << "USD 2050 2050 0; IDR 1500000 1500000 0" << "lunas = 0" << false << QString();
        QTest::newRow("overpaid in one currency") << "USD 2050 2100 0; IDR 1500000 1500000 0" << QString() << false << QString();
        // Converted at 15,000, an extra USD 150 is IDR 2,250,000, more than the IDR 1,500,000
        // owed, so nothing is listed.
        QTest::newRow("IDR owed, USD overpaid by more") << "USD 2050 2200 0; IDR 1500000 0 0" << QString() << false << QString();
        // A USD 100 deposit is exactly IDR 1,500,000 at 15,000, enough to cover the IDR owed.
        QTest::newRow("deposit covers what is owed") << "USD 2050 2050 100; IDR 1500000 0 0" << QString() << false << QString();
        // A USD 10 deposit is only IDR 150,000, so the line stays, and the owed text still shows
        // the full IDR amount.
        QTest::newRow("deposit covers part") << "USD 2050 2050 10; IDR 1500000 0 0" << QString() << true << "IDR 1.500.000";
        // 2,050 owed minus 2,000 paid leaves USD 50, the whole owed text since IDR is settled.
        QTest::newRow("lunas set but USD still owed") << "USD 2050 2000 0; IDR 1500000 1500000 0" << "lunas = 1" << true << "USD 50";
        // Half a dollar owed is enough to list the line; amounts print with a comma before cents
        // and dots between thousands.
        QTest::newRow("cents owed") << "USD 2050.5 2050 0; IDR 1500000 1500000 0" << QString() << true << "USD 0,50";
        QTest::newRow("cancelled") << "USD 2050 0 0; IDR 1500000 0 0" << "batal = 1" << false << QString();
        QTest::newRow("a guide owes nothing") << "USD 0 0 0" << "pembimbing = 1, lunas = 1" << false << QString();
    }

    void installmentBalance()
    {
        QFETCH(QString, balance);
        QFETCH(QString, extra);
        QFETCH(bool, listed);
        QFETCH(QString, owed);
        // extra holds column assignments for the registration, such as "lunas = 0"; empty leaves
        // them as the fixture sets them.
        ReminderRegistration(db(), 1, 1, 1, balance, extra);
        // 2027-01-25 lies five days before the 2027-01-30 deadline, well inside the window, so
        // only the balance decides.
        const auto lines = installments(QDate(2027, 1, 25));
        QCOMPARE(lines.size(), std::size_t(listed ? 1 : 0));
        // The owed text is checked only when a line is expected, since lines[0] does not exist
        // otherwise.
        if (listed)
            QCOMPARE(ReminderAmountsText(lines[0].jumlah), owed);
    }

    // A deposit in USD worth IDR 1,500,000 is counted at today's rate.
    void installmentDepositAtTodaysRate()
    {
        // IDR 3,000,000 owed against a USD 100 deposit worth IDR 1,500,000 at 15,000 still leaves
        // IDR unpaid, so the line is listed.
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2050 2050 100; IDR 3000000 0 0"));
        auto lines = installments(QDate(2027, 1, 25));
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].saldoAcuan, Decimal(1500000));
        QCOMPARE(ReminderAmountsText(lines[0].titipan), QStringLiteral("USD 100"));
        QVERIFY(lines[0].keterangan.contains(QStringLiteral("titipan USD 100")));
        // At 30,000 the same deposit is worth IDR 3,000,000, which covers the IDR owed, so the
        // line disappears.
        db().exec("update matauang set kursjual = 30000 where kodeuang = 'USD'");
        QVERIFY(installments(QDate(2027, 1, 25)).empty());
    }

    // Through the payment ledger: two payments settle USD and IDR.
    void paidInFullThroughTheLedgerNeverListed()
    {
        // LoadReminders takes the deadline from this setting; with 30 days, a line on 2027-01-25
        // shows 5 days left.
        SetBatasPelunasan(db(), QStringLiteral("30"));
        const qint64 id = NewRegistration();
        // After only this payment the registration is still listed, since the USD part is unpaid.
        SavePembayaran(*KxDB->FDBCon, lkPendaftaran, PaymentInto(id, 1, "1500000"));
        const TReminderQuery query = ReminderQueryOn(QDate(2027, 1, 25));
        QCOMPARE(LinesOf(LoadReminders(db().connection(), query, TReminderSettings()), ReminderJenis::Cicilan), QStringLiteral("%1:5").arg(id));
        SavePembayaran(*KxDB->FDBCon, lkPendaftaran, PaymentInto(id, 3, "2050"));
        // Both payments reached the balance rows, so both currencies are paid in full and nothing
        // is listed.
        QCOMPARE(BiayaOf(id), QStringLiteral("IDR 1500000 1500000 0; USD 2050 2050 0"));
        QCOMPARE(LinesOf(LoadReminders(db().connection(), query, TReminderSettings()), ReminderJenis::Cicilan), QString());
    }

    // Without the setting the deadline is one day before departure; a
    // package leaving on 1 March 2028 has its deadline on 29 February.
    void installmentLeapYearWithoutSetting_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("expected");
        QTest::newRow("11 days before 29 Feb") << QDate(2028, 2, 18) << QString();
        QTest::newRow("10 days before 29 Feb") << QDate(2028, 2, 19) << QStringLiteral("1:10");
        QTest::newRow("on 29 Feb") << QDate(2028, 2, 29) << QStringLiteral("1:0");
        QTest::newRow("10 days after") << QDate(2028, 3, 10) << QStringLiteral("1:-10");
        QTest::newRow("11 days after") << QDate(2028, 3, 11) << QString();
    }

    void installmentLeapYearWithoutSetting()
    {
        QFETCH(QDate, day);
        QFETCH(QString, expected);
        // Departing 2028-03-01 puts the day-before deadline on 29 February, with the ten-day
        // window running from 2028-02-19 to 2028-03-10.
        db().exec("update pakettravel set blnthnberangkat = '2028-03-01' where idpakettravel = 1");
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("IDR 1500000 0 0"));
        // LoadReminders is used rather than installments, so the deadline comes from the default;
        // init removed the setting row.
        const auto lines = LoadReminders(db().connection(), ReminderQueryOn(day), TReminderSettings());
        QCOMPARE(LinesOf(lines, ReminderJenis::Cicilan), expected);
        if (!expected.isEmpty())
            QCOMPARE(lines[0].batas, QDate(2028, 2, 29));
    }

    void installmentPackageWithoutDeparture()
    {
        db().exec("update pakettravel set blnthnberangkat = null where idpakettravel = 1");
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("IDR 1500000 0 0"));
        // Days before, on and years after the former departure all give nothing, so no date makes
        // a package without departure due.
        for (const QDate &day : {QDate(2027, 1, 25), QDate(2027, 3, 1), QDate(2030, 1, 1)})
            QVERIFY(installments(day).empty());
    }

    void installmentPartnerPerParticipant()
    {
        db().exec("insert into jnsagen (idjnsagen, nama) values (1, 'Cabang')");
        db().exec("insert into agen (idagen, kode, nama, idjnsagen) values (30, 'M01', 'Al Hidayah', 1)");
        // With idagen set, the installment line comes out as CicilanMitra rather than Cicilan.
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2000 0 0"), QStringLiteral("idagen = 30"));
        const auto lines = installments(QDate(2027, 1, 25));
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].jenis, ReminderJenis::CicilanMitra);
    }

    // Package 1: departure 2027-03-01, return 2027-03-12; six months after
    // the return is 2027-09-12.
    void passports_data()
    {
        QTest::addColumn<QString>("passport");   // "issued expiry", empty: none linked
        QTest::addColumn<QString>("expected");
        QTest::newRow("no passport linked") << QString() << QStringLiteral("tanpapaspor");
        QTest::newRow("expires a day before the boundary") << "2022-01-10 2027-09-11" << QStringLiteral("paspor");
        QTest::newRow("expires on the boundary") << "2022-01-10 2027-09-12" << QString();
        QTest::newRow("expires a day after") << "2022-01-10 2027-09-13" << QString();
        QTest::newRow("issued long ago, valid long") << "2016-01-10 2031-01-10" << QString();
        // Issued the day before 2027-01-15 yet expiring 2027-06-01, before 2027-09-12: a recent
        // issue date does not help.
        QTest::newRow("issued yesterday, expires before the trip ends") << "2027-01-14 2027-06-01" << QStringLiteral("paspor");
    }

    void passports()
    {
        QFETCH(QString, passport);
        QFETCH(QString, expected);
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2000 2000 0"));
        // An empty column leaves the registration without a passport, which yields the tanpapaspor
        // kind.
        if (!passport.isEmpty()) {
            const QStringList d = passport.split(QLatin1Char(' '));
            db().exec(QStringLiteral("insert into paspor (idpaspor, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) "
                                     "values (7, 1, '%1', 'C1234567', '%2', 'AHMAD', 321)")
                          .arg(d[0], d[1]));
            db().exec("update pendaftaran set idpaspor = 7, statuspaspor = 1 where idpendaftaran = 1");
        }
        // Checked on 2027-01-15, within four months of departure; each line's deadline is the
        // departure day, not the expiry boundary.
        const auto lines = PassportReminders(db().connection(), QDate(2027, 1, 15), TReminderSettings());
        QCOMPARE(lines.size(), std::size_t(expected.isEmpty() ? 0 : 1));
        if (!expected.isEmpty()) {
            QCOMPARE(lines[0].jenis, expected);
            QCOMPARE(lines[0].batas, QDate(2027, 3, 1));
        }
    }

    // Four months ahead: 2026-11-01 + 4 months reaches 2027-03-01.
    void passportWindowAndLeapReturn()
    {
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2000 2000 0"));
        // 2026-10-31 plus four months is 2027-02-28, one day short of departure, so nothing yet.
        // From 2026-11-01 the registration, still without a passport, is listed.
        QVERIFY(PassportReminders(db().connection(), QDate(2026, 10, 31), TReminderSettings()).empty());
        QCOMPARE(PassportReminders(db().connection(), QDate(2026, 11, 1), TReminderSettings()).size(), std::size_t(1));
        // Back on 31 August 2027: valid until 29 February 2028 is enough.
        db().exec("update pakettravel set jadwalpulang = '2027-08-31 20:00:00' where idpakettravel = 1");
        db().exec("insert into paspor (idpaspor, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) "
                  "values (7, 1, '2023-01-10', 'C1234567', '2028-02-28', 'AHMAD', 321)");
        db().exec("update pendaftaran set idpaspor = 7 where idpendaftaran = 1");
        // Six months after 2027-08-31 is clamped to 29 February 2028, so an expiry of 2028-02-28
        // falls one day short.
        QCOMPARE(PassportReminders(db().connection(), QDate(2027, 1, 15), TReminderSettings()).size(), std::size_t(1));
        db().exec("update paspor set tglberlaku = '2028-02-29' where idpaspor = 7");
        QVERIFY(PassportReminders(db().connection(), QDate(2027, 1, 15), TReminderSettings()).empty());
        // A departed pilgrim or package is past reminding.
        db().exec("update paspor set tglberlaku = '2027-05-01' where idpaspor = 7");
        // The expiry is short again, so only the departed status keeps the line out.
        db().exec("update pendaftaran set statusberangkat = 1 where idpendaftaran = 1");
        QVERIFY(PassportReminders(db().connection(), QDate(2027, 1, 15), TReminderSettings()).empty());
    }

    // Seven days before 2027-03-01 is 2027-02-22.
    void documents_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expected");
        QTest::newRow("8 days before") << QDate(2027, 2, 21) << QString() << QString();
        // From 2027-02-22 every missing document is listed, in the order visa, insurance, medical
        // check.
        QTest::newRow("7 days before, nothing done") << QDate(2027, 2, 22) << QString() << "visa,asuransi,cekmedis";
        QTest::newRow("on departure day") << QDate(2027, 3, 1) << QString() << "visa,asuransi,cekmedis";
        // A visa still being processed counts as missing.
        QTest::newRow("visa application being processed")
            << QDate(2027, 2, 22) << "insert into permohonanvisa (idpermohonanvisa, tanggal, iduser, nomor, idpeserta, idpendaftaran, "
                                     "statuspermohonan) values (5, '2027-01-05', 1, 'V00000005', 1, 1, 'Sedang diproses')"
            << "visa,asuransi,cekmedis";
        QTest::newRow("visa Sudah jadi")
            << QDate(2027, 2, 22) << "insert into permohonanvisa (idpermohonanvisa, tanggal, iduser, nomor, idpeserta, idpendaftaran, "
                                     "statuspermohonan) values (5, '2027-01-05', 1, 'V00000005', 1, 1, 'Sudah jadi')"
            << "asuransi,cekmedis";
        // A visa without a registration link counts when its pilgrim matches and it is ready or
        // taken; only its date separates this row from the next one.
        QTest::newRow("visa of the pilgrim without registration, taken since")
            << QDate(2027, 2, 22) << "insert into permohonanvisa (idpermohonanvisa, tanggal, iduser, nomor, idpeserta, "
                                     "statuspermohonan) values (5, '2027-01-05', 1, 'V00000005', 1, 'Sudah diambil')"
            << "asuransi,cekmedis";
        QTest::newRow("old visa from an earlier trip")
            << QDate(2027, 2, 22) << "insert into permohonanvisa (idpermohonanvisa, tanggal, iduser, nomor, idpeserta, "
                                     "statuspermohonan) values (5, '2025-01-05', 1, 'V00000005', 1, 'Sudah diambil')"
            << "visa,asuransi,cekmedis";
        // Insurance counts once idasuransi is set, and the medical check once statuscekmedis is
        // set.
        QTest::newRow("insurance linked, medical check done")
            << QDate(2027, 2, 22) << "update pendaftaran set idasuransi = 3, statuscekmedis = 1 where idpendaftaran = 1" << "visa";
        // A cekmedis row for the registration counts as well as the status flag.
        QTest::newRow("a medical check recorded")
            << QDate(2027, 2, 22) << "insert into cekmedis (tanggal, idkaryawan, iduser, nomor, idpendaftaran, idpeserta) "
                                     "values ('2027-02-01', 1, 1, 'C1', 1, 1)"
            << "visa,asuransi";
    }

    void documents()
    {
        QFETCH(QDate, day);
        QFETCH(QString, setup);
        QFETCH(QString, expected);
        // Setup runs after the registration exists, so its updates and links find registration 1.
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2000 2000 0"));
        if (!setup.isEmpty())
            db().exec(setup);
        QStringList jenis;
        for (const TReminderLine &l : DocumentReminders(db().connection(), day, TReminderSettings()))
            jenis << l.jenis;
        QCOMPARE(jenis.join(QLatin1Char(',')), expected);
    }

    void documentsWithoutMedicalReminder()
    {
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2000 2000 0"));
        TReminderSettings settings;
        settings.cekMedis = false;
        // With the medical check reminder off, only visa and insurance remain, visa first.
        const auto lines = DocumentReminders(db().connection(), QDate(2027, 2, 22), settings);
        QCOMPARE(lines.size(), std::size_t(2));
        QCOMPARE(lines[0].keterangan, QStringLiteral("Belum ada permohonan visa"));
    }

    // Quota 10: 8 is 80 %, 9 reaches 90 %, 10 is full, 11 is over;
    // cancelled registrations do not count.
    void quota_data()
    {
        QTest::addColumn<int>("registrations");
        QTest::addColumn<int>("cancelled");
        QTest::addColumn<QString>("expected");
        QTest::newRow("80 %") << 8 << 3 << QString();
        QTest::newRow("90 %") << 9 << 0 << QStringLiteral("9 dari 10 kursi terisi (90%), sisa 1");
        QTest::newRow("full") << 10 << 1 << QStringLiteral("Kuota penuh: 10 dari 10 kursi");
        QTest::newRow("over") << 11 << 0 << QStringLiteral("11 pendaftar melebihi kuota 10 (lebih 1)");
    }

    void quota()
    {
        QFETCH(int, registrations);
        QFETCH(int, cancelled);
        QFETCH(QString, expected);
        db().exec("update pakettravel set quota = 10 where idpakettravel = 1");
        // Ids beyond the active count are written as cancelled; the 80 % row writes eleven rows
        // that still count as eight.
        for (int i = 1; i <= registrations + cancelled; ++i)
            ReminderRegistration(db(), i, 1, 1, QStringLiteral("USD 2000 0 0"), i > registrations ? QStringLiteral("batal = 1") : QString());
        // With default settings, 9 of 10 is listed and 8 of 10 is not.
        const auto lines = QuotaReminders(db().connection(), QDate(2027, 1, 15), TReminderSettings());
        QCOMPARE(lines.size(), std::size_t(expected.isEmpty() ? 0 : 1));
        if (!expected.isEmpty())
            QCOMPARE(lines[0].keterangan, expected);
        // A package that departed is no longer reminded.
        db().exec("update pakettravel set berangkat = 1 where idpakettravel = 1");
        QVERIFY(QuotaReminders(db().connection(), QDate(2027, 1, 15), TReminderSettings()).empty());
    }

    // Unposted installments: older than 30 days means dated 31 days ago.
    void pendingJournalsByAge()
    {
        // The registration itself was posted; its installments wait.
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2000 0 0"), QStringLiteral("posted = 1, nojurnal = 'JU0'"));
        // Two unposted installments, dated 2027-01-15 and 2027-01-14; the older one decides when
        // the line appears.
        db().exec("insert into pendaftarbayar (idpendaftarbayar, seq, idpendaftaran, idpeserta, nomor, tanggal, idkaryawan, iduser, "
                  "kodeuang, kurs, nominal, idpenyimpan, kodeuangbiaya) values "
                  "(1, 1, 1, 1, 'A1', '2027-01-15 10:00:00', 1, 1, 'IDR', 1, 100000, 1, 'IDR'), "
                  "(2, 2, 1, 1, 'A2', '2027-01-14 10:00:00', 1, 1, 'IDR', 1, 100000, 1, 'IDR')");
        const TReminderSettings settings;
        auto journals = [&](const QDate &day) {
            std::vector<TReminderLine> lines;
            // Only the journal kind is kept from the book reminders, which also take the rates and
            // the current user's rights.
            for (TReminderLine &l : BookReminders(db().connection(), day, settings, 1, LoadCurrencyRates(db().connection()),
                                                  CurrentUser.rights))
                if (l.jenis == ReminderJenis::Jurnal)
                    lines.push_back(l);
            return lines;
        };
        QVERIFY(journals(QDate(2027, 2, 13)).empty());      // 30 days after the older one
        auto lines = journals(QDate(2027, 2, 14));             // 31 days
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].sumber, QStringLiteral("pendaftarbayar"));
        QCOMPARE(lines[0].jumlahData, 1);
        // batas carries the date of the oldest pending entry, not a deadline.
        QCOMPARE(lines[0].batas, QDate(2027, 1, 14));
        QCOMPARE(journals(QDate(2027, 2, 15))[0].jumlahData, 2);
        QCOMPARE(journals(QDate(2027, 2, 15))[0].batas, QDate(2027, 1, 14));   // the oldest, whatever the order
        // Posting the older entry leaves only the 2027-01-15 one, itself 31 days old on
        // 2027-02-15, so the count drops to 1.
        db().exec("update pendaftarbayar set posted = 1, nojurnal = 'JU1' where idpendaftarbayar = 2");
        QCOMPARE(journals(QDate(2027, 2, 15))[0].jumlahData, 1);
    }

    // Stock 1 suitcase, two pilgrims of package 1 still to receive one each.
    void goodsShortOfTheDepartures()
    {
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2000 0 0"));
        ReminderRegistration(db(), 2, 2, 1, QStringLiteral("USD 2000 0 0"));
        db().exec("update stok set qty = 1 where idbarang = 1");
        // Registrations 1 and 2 each need one of item 1 with none given yet; item 2 was given in
        // full to registration 1 and needs nothing.
        db().exec("insert into pendaftarfasilitas (idpendaftaran, idx, idbarang, qty, qtyfasilitas, qtydiberikan) values "
                  "(1, 1, 1, 1, 1, 0), (2, 1, 1, 1, 1, 0), (1, 2, 2, 2, 2, 2)");
        auto goods = [&] {
            QStringList out;
            for (const TReminderLine &l : BookReminders(db().connection(), QDate(2027, 1, 15), TReminderSettings(), 1,
                                                        LoadCurrencyRates(db().connection()), CurrentUser.rights))
                if (l.jenis == ReminderJenis::Barang)
                    out << QStringLiteral("%1 %2").arg(l.idBarang).arg(l.nama);
            return out.join(QLatin1Char(','));
        };
        // Two still needed against one in stock gives a single shortage line for item 1.
        QCOMPARE(goods(), QStringLiteral("1 Koper"));
        // Once registration 2 has its item, one is needed against one in stock, so the shortage is
        // gone.
        db().exec("update pendaftarfasilitas set qtydiberikan = 1 where idpendaftaran = 2 and idx = 1");
        QCOMPARE(goods(), QString());
    }

    // Each kind only for a level holding the right of the screen it opens;
    // the reminders themselves need their own right.
    void rightsPerLevel_data()
    {
        QTest::addColumn<QList<int>>("menus");      // view and insert
        QTest::addColumn<QString>("expected");      // kinds, by caption
        QTest::newRow("payments only") << QList<int>{miPengingat, miAngsuran} << QStringLiteral("cicilan");
        QTest::newRow("passports only") << QList<int>{miPengingat, miUpdatePaspor} << QStringLiteral("tanpapaspor");
        // The visa applications screen brings both visa and insurance, but not the medical check.
        QTest::newRow("visa applications") << QList<int>{miPengingat, miPermohonanVisa} << QStringLiteral("visa,asuransi");
        QTest::newRow("packages") << QList<int>{miPengingat, miPaketPerjalanan} << QStringLiteral("kuota");
        QTest::newRow("no screen") << QList<int>{miPengingat} << QString();
    }

    void rightsPerLevel()
    {
        QFETCH(QList<int>, menus);
        QFETCH(QString, expected);
        // A quota of one is full with the single registration, so the kuota kind has a line to
        // show.
        db().exec("update pakettravel set quota = 1 where idpakettravel = 1");
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2000 0 0"));
        // On 2027-02-25 the trip is within seven days and four months, so the document and
        // passport kinds also have lines.
        TReminderQuery query = ReminderQueryOn(QDate(2027, 2, 25));
        // Starts from no rights, then grants view and insert on each listed menu; miPengingat is
        // in every row because the reminders need it.
        ClearRights(query.rights);
        for (int m : menus)
            query.rights[std::size_t(m)] = rmView | rmInsert;
        TReminderSettings settings;
        // Widening the days past the deadline keeps the installment window from hiding the payment
        // line, so only rights decide.
        settings.cicilanSesudah = 365;
        QStringList jenis;
        // Kinds are kept once each, in the order met.
        for (const TReminderLine &l : LoadReminders(db().connection(), query, settings))
            if (!jenis.contains(l.jenis))
                jenis << l.jenis;
        QCOMPARE(jenis.join(QLatin1Char(',')), expected);
    }

    void withoutTheRemindersRight()
    {
        TReminderQuery query = ReminderQueryOn(QDate(2027, 2, 25));
        // Only miPengingat is cleared; every other right stays as ReminderQueryOn set it, yet the
        // call throws ENoRight.
        query.rights[miPengingat] = 0;
        QVERIFY_THROWS_EXCEPTION(ENoRight, LoadReminders(db().connection(), query, TReminderSettings()));
    }

    // The settings row round trip, and a value out of range refused.
    void settingsRoundTrip()
    {
        TReminderSettings s;
        s.cicilanSebelum = 14;
        s.kuotaPersen = 80;
        s.cekMedis = false;
        s.templates[rkKuota] = QStringLiteral("Paket {paket}\nsudah {keterangan}");
        SaveReminderSettings(db().connection(), s);
        const TReminderSettings read = LoadReminderSettings(db().connection());
        QCOMPARE(read.cicilanSebelum, 14);
        // cicilanSesudah was never set and reads back as 10.
        QCOMPARE(read.cicilanSesudah, 10);
        QCOMPARE(read.kuotaPersen, 80);
        QCOMPARE(read.cekMedis, false);
        QCOMPARE(read.templateOf(rkKuota), s.templates[rkKuota]);
        // A template never set reads back as the default for its kind.
        QCOMPARE(read.templateOf(rkCicilan), DefaultReminderTemplate(rkCicilan));
        s.kuotaPersen = 0;
        // kuotaPersen 0 is refused, and the stored 80 stays unchanged afterwards.
        QVERIFY_THROWS_EXCEPTION(EValidation, SaveReminderSettings(db().connection(), s));
        QCOMPARE(LoadReminderSettings(db().connection()).kuotaPersen, 80);
        // View alone on the program settings is not enough to save, so even a valid 70 throws
        // ENoRight.
        CurrentUser.rights[miSettingProgram] = rmView;
        s.kuotaPersen = 70;
        QVERIFY_THROWS_EXCEPTION(ENoRight, SaveReminderSettings(db().connection(), s));
    }
};

JELAVA_TEST_MAIN(TReminderServicesTest)
#include "tst_reminders.moc"
