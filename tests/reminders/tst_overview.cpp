// The overview's figures against the lists they summarise: its
// receivables per currency equal the totals of the receivables list (its
// own rows and filters, LoadReceivableTotals) plus the partner list's
// view, the ageing buckets add up to them with their boundaries at 30 and
// 90 days past the deadline, payments per week count each payment at its
// own rate, departures count registrations not cancelled, cash adds the
// recorded movements of each holder; and the command line prints the same.

#include "JelavactlRun.h"
#include "ReminderFixture.h"

#include "payments/PaymentLedger.h"
#include "registration/PiutangPeserta.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QTemporaryDir>

// Each case runs against one database made in initTestCase and wiped again by init, so a case sees
// only the rows it seeds itself, with the administrator's rights.
class TOverviewTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    TestDatabase &db() { return *m_db; }

    // Builds the receivables list's totals the way that list loads them, from the registration
    // ledger with the paid-up owner filter. They are rendered by the same text function as the
    // overview, so the two compare as strings.
    QString listTotals(bool lunas)
    {
        return ReceivableTotalsText(LoadReceivableTotals(db().connection(), Ledger(lkPendaftaran), QStringLiteral("p"),
                                                         PiutangPesertaOwnersSql(QVariant(), lunas)));
    }

    // Turns overview rows into receivable totals. withPartners picks total(), which in these cases
    // also carries the partner's booking, over peserta, which holds the registrations alone.
    static QString overviewTotals(const std::vector<TOverviewReceivable> &list, bool withPartners)
    {
        std::vector<TReceivableTotal> totals;
        for (const TOverviewReceivable &r : list)
            totals.push_back({r.kodeUang, QString(), withPartners ? r.total() : r.peserta, r.titipan});
        return ReceivableTotalsText(totals);
    }

    // Runs the command-line tool on this case's database and parses its standard output as JSON.
    // When the caller does not ask for the exit code, a failing run still returns, but its error
    // text is logged.
    QJsonDocument ctl(const QStringList &arguments, int *exitCode = nullptr)
    {
        const TJelavactlRun ran = RunJelavactl(m_db->name(), arguments, QByteArray(), 60000);
        if (exitCode)
            *exitCode = ran.exitCode;
        else if (ran.exitCode != 0)
            qWarning() << ran.err;
        return QJsonDocument::fromJson(ran.out.toUtf8());
    }

    // Three direct registrations (one paid up, one cancelled) and a
    // partner's booking, over both packages.
    void seedReceivables()
    {
        SetBatasPelunasan(db(), QStringLiteral("30"));
        // Leaves USD 1,550 and IDR 1,500,000 owed. The IDR 250,000 is held, not paid, so it does
        // not lower the debt.
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2050 500 0; IDR 1500000 0 250000"));
        // Package 2 leaves IDR 20,000,000 owed, which brings the IDR total to 21,500,000.
        ReminderRegistration(db(), 2, 2, 2, QStringLiteral("IDR 30000000 10000000 0"));
        // Owes nothing and is marked paid up, so it adds nothing to either total.
        ReminderRegistration(db(), 3, 1, 2, QStringLiteral("IDR 30000000 30000000 0"), QStringLiteral("lunas = 1"));
        // Cancelled, so its USD 2,000 must appear in no figure.
        ReminderRegistration(db(), 4, 2, 1, QStringLiteral("USD 2000 0 0"), QStringLiteral("batal = 1"));
        db().exec("insert into jnsagen (idjnsagen, nama) values (1, 'Cabang')");
        db().exec("insert into agen (idagen, kode, nama, idjnsagen) values (30, 'M01', 'Al Hidayah', 1)");
        db().exec("insert into booking (idbooking, tanggal, idkaryawan, iduser, idagen, idpakettravel, kodeuang, biayapaket) "
                  "values (1, '2026-12-01 09:00:00', 1, 1, 30, 1, 'USD', 2000)");
        // The partner owes USD 6,000 less 1,000 paid. That 5,000 lifts USD from 1,550 to 6,550
        // once partners are included.
        db().exec("insert into bookingbiaya (idbooking, kodeuang, biaya, bayar) values (1, 'USD', 6000, 1000)");
    }

private slots:
    void initTestCase()
    {
        REQUIRE_TEST_SERVER();
        m_db = CreateReminderDatabase(QStringLiteral("overview"));
    }

    void init()
    {
        // Booking and expense rows are cleared with foreign key checks off, so the order of the
        // deletes does not matter.
        db().exec("set foreign_key_checks = 0");
        for (const char *t : {"bookingbayar", "bookingbiaya", "booking", "bayarbiaya", "biayaluar"})
            db().exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        db().exec("set foreign_key_checks = 1");
        ResetReminderData(db());
        // Without these rows no payment deadline and no reminder settings are stored, so a case
        // that needs a deadline sets one itself.
        db().exec("delete from setting where nama in ('aplikasi', 'pengingat')");
        // Restores every right, including the one overviewNeedsItsRight takes away.
        ActAsAdministrator();
    }

    void receivablesEqualTheLists()
    {
        seedReceivables();
        // The 30 puts each deadline 30 days before departure, so 2027-02-01 is two days past
        // package 1's 2027-01-30 deadline.
        const auto list = OverviewReceivables(db().connection(), QDate(2027, 2, 1), 30);
        // The receivables list as it opens (paid-up rows hidden).
        QCOMPARE(listTotals(false), QStringLiteral("IDR 21.500.000, USD 1.550"));
        QCOMPARE(overviewTotals(list, false), listTotals(false));
        // Sums the held amounts on their own. Only registration 1's IDR 250,000 is held, and the
        // expected text names no USD.
        QCOMPARE(ReceivableTotalsText([&] {
                     std::vector<TReceivableTotal> t;
                     for (const TOverviewReceivable &r : list)
                         t.push_back({r.kodeUang, QString(), r.titipan, r.titipan});
                     return t;
                 }()),
                 QStringLiteral("IDR 250.000"));
        // Plus the partner receivables list's view (the booking owes USD 5,000).
        QCOMPARE(overviewTotals(list, true), QStringLiteral("IDR 21.500.000, USD 6.550"));
        // Every bucket adds up to the currency's total.
        for (const TOverviewReceivable &r : list) {
            // Sums the ageing buckets in Decimal so the comparison with total(), partner amounts
            // included, is exact.
            Decimal sum;
            for (const Decimal &b : r.umur)
                sum += b;
            QCOMPARE(sum, r.total());
        }
    }

    // Package 1 (deadline 2027-01-30) and package 2 (deadline 2027-03-02)
    // as the day moves: not due, 30 days late, 31, 90 and 91.
    void ageingBoundaries_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("usdBucket");
        // Package 1 departs 2027-03-01, and 30 days earlier is 2027-01-30 because February 2027
        // has 28 days. On that day nothing is late yet.
        QTest::newRow("on the deadline") << QDate(2027, 1, 30) << int(umBelumJatuhTempo);
        QTest::newRow("a day late") << QDate(2027, 1, 31) << int(umSampai30);
        // Counting from 2027-01-30, January 31 is day 1, February 28 day 29 and March 1 day 30,
        // still the first bucket. April 30 is day 90 and May 1 day 91.
        QTest::newRow("30 days late") << QDate(2027, 3, 1) << int(umSampai30);
        QTest::newRow("31 days late") << QDate(2027, 3, 2) << int(umSampai90);
        QTest::newRow("90 days late") << QDate(2027, 4, 30) << int(umSampai90);
        QTest::newRow("91 days late") << QDate(2027, 5, 1) << int(umLebih90);
    }

    void ageingBoundaries()
    {
        QFETCH(QDate, day);
        QFETCH(int, usdBucket);
        // USD 2,050 owed less 50 paid leaves 2,000, which must land in exactly one bucket with
        // every other bucket zero. With only one currency row, the list has a single entry.
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2050 50 0"));
        const auto list = OverviewReceivables(db().connection(), day, 30);
        QCOMPARE(list.size(), std::size_t(1));
        for (int b = 0; b < AgeingCount; ++b)
            QCOMPARE(list[0].umur[std::size_t(b)], b == usdBucket ? Decimal(2000) : Decimal());
    }

    // Each payment in the reference currency at its own rate; the weeks
    // start on Monday and the empty ones are there too.
    void paymentsPerWeek()
    {
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2050 0 0"));
        db().exec("insert into pendaftarbayar (idpendaftarbayar, seq, idpendaftaran, idpeserta, nomor, tanggal, idkaryawan, iduser, "
                  "kodeuang, kurs, nominal, idpenyimpan, kodeuangbiaya) values "
                  "(1, 0, 1, 1, 'A1', '2027-01-04 08:00:00', 1, 1, 'USD', 14500, 100, 3, 'USD'), "
                  "(2, 1, 1, 1, 'A2', '2027-01-10 23:59:00', 1, 1, 'IDR', 1, 500000, 1, 'IDR'), "
                  "(3, 2, 1, 1, 'A3', '2027-01-18 09:00:00', 1, 1, 'USD', 15500, 10, 3, 'USD')");
        // 2027-01-06 is a Wednesday, so the first week starts on Monday 2027-01-04. The weeks
        // through Sunday 2027-01-24 start on the 4th, 11th and 18th.
        const auto weeks = OverviewPayments(db().connection(), QDate(2027, 1, 6), QDate(2027, 1, 24), QStringLiteral("IDR"));
        QCOMPARE(weeks.size(), std::size_t(3));
        QCOMPARE(weeks[0].senin, QDate(2027, 1, 4));
        // The payment of the 4th is before the period; the 10th is in it.
        QCOMPARE(weeks[0].jumlahAcuan, Decimal(500000));
        QCOMPARE(weeks[1].jumlahAcuan, Decimal());
        // USD 10 at the payment's own rate of 15,500 gives 155,000, not the package's 15,000. The
        // first payment, USD 100 at 14,500, would have added 1,450,000 to week one had it counted.
        QCOMPARE(weeks[2].jumlahAcuan, Decimal(155000));
        QCOMPARE(weeks[2].transaksi, 1);
    }

    void registrationsDeparturesAndCash()
    {
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2050 0 0"));
        // Registered in December 2025, so it counts for last year's December while departing with
        // package 1 like registration 1.
        ReminderRegistration(db(), 2, 2, 1, QStringLiteral("USD 2050 0 0"), QStringLiteral("tanggal = '2025-12-05', batal = 0"));
        ReminderRegistration(db(), 3, 2, 2, QStringLiteral("USD 2050 0 0"), QStringLiteral("batal = 1"));
        const auto months = OverviewRegistrations(db().connection(), 2026);
        // December 2026 holds registrations 1 and 3, but 3 is cancelled, so this year's count is
        // 1.
        QCOMPARE(months[11].tahunIni, 1);
        QCOMPARE(months[11].tahunLalu, 1);
        // From 2027-01-01, package 1 departs 59 days later and package 2 90 days later. A 90-day
        // window therefore holds both, and a 59-day window only the first.
        const auto departures = OverviewDepartures(db().connection(), QDate(2027, 1, 1), 90);
        QCOMPARE(departures.size(), std::size_t(2));
        QCOMPARE(departures[0].terdaftar, 2);
        // Package 2's only registration is cancelled, so the package is listed with none
        // registered.
        QCOMPARE(departures[1].terdaftar, 0);
        QVERIFY(OverviewDepartures(db().connection(), QDate(2027, 1, 1), 59).size() == 1);

        db().exec("insert into pendaftarbayar (idpendaftarbayar, seq, idpendaftaran, idpeserta, nomor, tanggal, idkaryawan, iduser, "
                  "kodeuang, kurs, nominal, idpenyimpan, kodeuangbiaya) values "
                  "(1, 0, 1, 1, 'A1', '2027-01-04 08:00:00', 1, 1, 'IDR', 1, 2000000, 1, 'IDR'), "
                  "(2, 1, 1, 1, 'A2', '2027-01-20 08:00:00', 1, 1, 'IDR', 1, 500000, 1, 'IDR')");
        db().exec("insert into biayaluar (idbiayaluar, nama, kodeuang) values (1, 'Listrik', 'IDR')");
        db().exec("insert into bayarbiaya (idbiayaluar, nomor, tanggal, idkaryawan, iduser, idpenyimpan, kodeuang, nominal) "
                  "values (1, 'B1', '2027-01-05 10:00:00', 1, 1, 1, 'IDR', 300000)");
        // Returns holder 1's balance as of a day, or -1 when the holder is missing. A zero result
        // therefore means the holder was listed with an empty balance.
        auto idrSafe = [&](const QDate &per) {
            for (const TOverviewCash &k : OverviewCash(db().connection(), per))
                if (k.idPenyimpan == 1)
                    return k.saldo;
            return Decimal(-1);
        };
        QCOMPARE(idrSafe(QDate(2027, 1, 3)), Decimal());
        // 2,000,000 received on the 4th less 300,000 spent on the 5th.
        QCOMPARE(idrSafe(QDate(2027, 1, 5)), Decimal(1700000));
        // The 500,000 paid on the morning of the 20th is counted, so the given day is included.
        QCOMPARE(idrSafe(QDate(2027, 1, 20)), Decimal(2200000));
    }

    void overviewNeedsItsRight()
    {
        // Taking away only the overview right must make the whole overview load refuse with
        // ENoRight.
        CurrentUser.rights[miRingkasan] = 0;
        QVERIFY_THROWS_EXCEPTION(ENoRight, LoadOverview(db().connection(), DefaultOverviewQuery(QDate(2027, 1, 1))));
    }

    // The command line prints the same figures, amounts as exact text.
    void commandLine()
    {
        seedReceivables();
        const QJsonObject o = ctl({QStringLiteral("overview"), QStringLiteral("--date"), QStringLiteral("2027-02-01"),
                                   QStringLiteral("--from"), QStringLiteral("2027-01-01"), QStringLiteral("--to"),
                                   QStringLiteral("2027-01-31")})
                                  .object();
        // Amounts come back as text without group separators. USD 6,550 includes the partner's
        // 5,000, as in receivablesEqualTheLists.
        QCOMPARE(o.value(QStringLiteral("piutang")).toObject().value(QStringLiteral("USD")).toString(), QStringLiteral("6550"));
        QCOMPARE(o.value(QStringLiteral("piutang")).toObject().value(QStringLiteral("IDR")).toString(), QStringLiteral("21500000"));
        // One entry per month.
        QCOMPARE(o.value(QStringLiteral("pendaftaran")).toArray().size(), 12);
        QCOMPARE(o.value(QStringLiteral("kodeuangacuan")).toString(), QStringLiteral("IDR"));

        // Only registration 1 is expected. Registration 2's package falls due on 2027-03-02,
        // registration 3 is paid up and registration 4 is cancelled.
        const QJsonArray lines = ctl({QStringLiteral("reminders"), QStringLiteral("--date"), QStringLiteral("2027-01-25"),
                                      QStringLiteral("--kind"), QStringLiteral("installments")})
                                     .array();
        QCOMPARE(lines.size(), 1);
        const QJsonObject line = lines[0].toObject();
        QCOMPARE(line.value(QStringLiteral("kind")).toString(), QStringLiteral("installments"));
        QCOMPARE(line.value(QStringLiteral("idpendaftaran")).toInt(), 1);
        // USD 2,050 less 500 paid. The IDR amount stays 1,500,000 because the held 250,000 is not
        // a payment.
        QCOMPARE(line.value(QStringLiteral("jumlah")).toObject().value(QStringLiteral("USD")).toString(), QStringLiteral("1550"));
        QCOMPARE(line.value(QStringLiteral("jumlah")).toObject().value(QStringLiteral("IDR")).toString(), QStringLiteral("1500000"));
        QCOMPARE(line.value(QStringLiteral("batas")).toString(), QStringLiteral("2027-01-30"));
        // Five days from 2027-01-25 to the 2027-01-30 deadline.
        QCOMPARE(line.value(QStringLiteral("hari")).toInt(), 5);
        QVERIFY(line.value(QStringLiteral("pesan")).toString().contains(QStringLiteral("IDR 1.500.000 dan USD 1.550")));

        int exitCode = 0;
        // An unknown kind fails with exit code 1. Passing the pointer keeps this expected failure
        // out of the log.
        ctl({QStringLiteral("reminders"), QStringLiteral("--kind"), QStringLiteral("nothing")}, &exitCode);
        QCOMPARE(exitCode, 1);
    }

    // The reminder settings from the command line: named values over the
    // stored ones, a value out of range or an unknown name refused with
    // nothing written.
    void settingsFromTheCommandLine()
    {
        QTemporaryDir dir;
        // Writes the given JSON over one file in a temporary directory, truncating it each time,
        // and saves it through the command line.
        auto save = [&](const QByteArray &json, int *exitCode) {
            const QString file = dir.filePath(QStringLiteral("pengingat.json"));
            QFile out(file);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(json);
            out.close();
            return ctl({QStringLiteral("reminder-settings"), QStringLiteral("save"), QStringLiteral("--json"), file}, exitCode);
        };
        int exitCode = -1;
        const QJsonObject answer =
            save("{\"KuotaPersen\": 80, \"CekMedis\": false, \"TemplateKuota\": \"Paket {paket} \\\"penuh\\\" 'ya'\"}", &exitCode).object();
        QCOMPARE(exitCode, 0);
        QCOMPARE(answer.value(QStringLiteral("KuotaPersen")).toInt(), 80);
        // A name missing from the file comes back with its stored or default value, here 10.
        QCOMPARE(answer.value(QStringLiteral("CicilanSebelum")).toInt(), 10);
        TReminderSettings stored = LoadReminderSettings(db().connection());
        QCOMPARE(stored.kuotaPersen, 80);
        QCOMPARE(stored.cekMedis, false);
        QCOMPARE(stored.templateOf(rkKuota), QStringLiteral("Paket {paket} \"penuh\" 'ya'"));
        // A value out of range, a value of the wrong type, an unknown name and a non-boolean flag
        // must each fail.
        for (const QByteArray &bad : {QByteArray("{\"KuotaPersen\": 0}"), QByteArray("{\"KuotaPersen\": \"banyak\"}"),
                                      QByteArray("{\"Kuota\": 50}"), QByteArray("{\"CekMedis\": 2}")}) {
            save(bad, &exitCode);
            QCOMPARE(exitCode, 1);
        }
        stored = LoadReminderSettings(db().connection());
        // The refused saves wrote nothing, so the first save's values are still there.
        QCOMPARE(stored.kuotaPersen, 80);
        QCOMPARE(stored.cekMedis, false);
    }
};

JELAVA_TEST_MAIN(TOverviewTest)
#include "tst_overview.moc"
