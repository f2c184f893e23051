// jelavactl's partner commands: a partner and a deposit saved, a partner
// registration per package that first asks for its booking, the booking
// question answered by ubah_booking, a booking payment and its latest
// deleted, the registration cancelled out of its booking, the fee table and a payout. Refusals on stderr with exit 1 and
// nothing written.

#include "JelavactlRun.h"
#include "PartnerFixture.h"
#include "TestMain.h"


namespace {

using Run = TJelavactlRun;

} // namespace

// Each slot drives jelavactl through RunJelavactl and checks its exit code, its stdout or stderr
// text, and then the tables; a refused command is expected to exit with 1 and leave the tables as
// they were.
class PartnerCliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void partnerAndDeposit();
    void partnerMastersAndBookingDeleted();
    void registrationBookingAndPayment();
    void feesFromTheCommandLine();

private:
    // Runs one jelavactl command; input carries the JSON document that the save commands take
    // together with the arguments "--json" and "-".
    Run ctl(const QStringList &arguments, const QByteArray &input = QByteArray());
    // Created once for the whole case and dropped in cleanupTestCase; the partner data inside it
    // is reset before every slot instead.
    std::unique_ptr<TestDatabase> m_db;
};

Run PartnerCliTest::ctl(const QStringList &arguments, const QByteArray &input)
{
    // Every command gets m_db->name(), so the program works on the same database that the checks
    // with Rows and CountRows read afterwards.
    return RunJelavactl(m_db->name(), arguments, input, 60000);
}

void PartnerCliTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    // The database is created only after the test-server requirement above has been checked.
    m_db = CreateRegistrationDatabase(QStringLiteral("partnercli"));
}

void PartnerCliTest::init()
{
    // Runs before every slot. Partner data goes back to the fixture, the USD selling rate is
    // pinned and administrator rights are set, so each slot starts from the same state whatever
    // the previous one saved.
    ResetPartnerData(*m_db);
    // The sums below depend on this rate. A 10 USD deposit is 10 × 15000 = 150000 in the partner's
    // balance, and a 15000000 payment settles 15000000 / 15000 = 1000 USD of a booking.
    m_db->exec("update matauang set kursjual = 15000 where kodeuang = 'USD'");
    ActAsAdministrator();
}

void PartnerCliTest::cleanupTestCase()
{
    m_db.reset();
}

void PartnerCliTest::partnerAndDeposit()
{
    // A new code is accepted and echoed back as JSON. The second save with the same code M07 must
    // be refused even though the name differs.
    Run r = ctl({QStringLiteral("partner"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
                R"({"kode": "M07", "nama": "Nur Ilahi", "idjnsagen": 1})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("\"kode\": \"M07\"")));
    r = ctl({QStringLiteral("partner"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
            R"({"kode": "M07", "nama": "Lain", "idjnsagen": 1})");
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains(QStringLiteral("Kode Mitra sudah ada")));
    r = ctl({QStringLiteral("partner-deposit"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
            R"({"idagen": 30, "idkaryawan": 1, "kodeuang": "USD", "masuk": "10", "idpenyimpan": 1})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("DM00000001")));
    // The 10 USD deposit is kept in the reference currency at the pinned rate: 10 × 15000 =
    // 150000.
    QCOMPARE(Rows("select nominaldeposit from agen where idagen = 30"), QStringLiteral("150000"));
    // The reset and the single save leave one deposit row, so the one iddeposit returned is this
    // deposit.
    const QString id = Rows("select iddeposit from agendeposit");
    r = ctl({QStringLiteral("partner-deposit"), QStringLiteral("delete"), id});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Deleting the deposit takes its 150000 back off, so the balance returns to 0.
    QCOMPARE(Rows("select nominaldeposit from agen where idagen = 30"), QStringLiteral("0"));
}

void PartnerCliTest::partnerMastersAndBookingDeleted()
{
    Run r = ctl({QStringLiteral("partner-kind"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
                R"({"nama": "Mitra Uji"})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The new kind's id is read back as the largest idjnsagen and placed into the partner's JSON.
    const QString kind = Rows("select max(idjnsagen) from jnsagen");
    r = ctl({QStringLiteral("partner"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
            QStringLiteral(R"({"kode": "M08", "nama": "Baru", "idjnsagen": %1})").arg(kind).toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // A kind that a partner uses stays; once the partner is gone it goes.
    r = ctl({QStringLiteral("partner-kind"), QStringLiteral("delete"), kind});
    QCOMPARE(r.exitCode, 1);
    r = ctl({QStringLiteral("partner"), QStringLiteral("delete"), Rows("select idagen from agen where kode = 'M08'")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = ctl({QStringLiteral("partner-kind"), QStringLiteral("delete"), kind});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // After the delete, the largest id is no longer the removed kind.
    QVERIFY(Rows("select max(idjnsagen) from jnsagen") != kind);

    // A bare booking for partner 30 and package 1; deleting it must leave the booking table empty.
    r = ctl({QStringLiteral("booking"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
            R"({"idagen": 30, "idpakettravel": 1, "kodeuang": "USD", "biayapaket": 1900})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = ctl({QStringLiteral("booking"), QStringLiteral("delete"), Rows("select idbooking from booking")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(CountRows(QStringLiteral("booking")), 0);
}

void PartnerCliTest::registrationBookingAndPayment()
{
    // The JSON object is left open so that each save can append its own closing brace, with or
    // without buat_booking.
    const QByteArray registration = R"({"idagen": 30, "idpeserta": 1, "idpakettravel": 1, "idkaryawan": 1, "rincian_piutang": 1)";
    Run r = ctl({QStringLiteral("registration"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")}, registration + "}");
    // Without buat_booking the command stops at the booking question, exits with 1 and writes no
    // registration.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(BookingBaruQuestion()), qPrintable(r.err));
    QCOMPARE(CountRows(QStringLiteral("pendaftaran")), 0);
    r = ctl({QStringLiteral("registration"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
            registration + R"(, "buat_booking": true})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Answering yes creates the booking, and its cost line holds USD 2000.
    QCOMPARE(Rows("select kodeuang, biaya from bookingbiaya"), QStringLiteral("USD 2000"));

    r = ctl({QStringLiteral("booking"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
            R"({"idagen": 30, "idpakettravel": 1, "kodeuang": "USD", "biayapaket": 1900})");
    // The partner already has a booking for this package, so a second booking is refused with a
    // question that names the package.
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains(QStringLiteral("sudah pernah booking paket UMROH MARET, diubah?")));
    r = ctl({QStringLiteral("booking"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
            R"({"idagen": 30, "idpakettravel": 1, "kodeuang": "USD", "biayapaket": 1900, "ubah_booking": true, "ubah_pendaftaran": true})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(CountRows(QStringLiteral("booking")), 1);
    QCOMPARE(Rows("select kodeuang, biaya from bookingbiaya"), QStringLiteral("USD 1900"));

    const QString booking = Rows("select idbooking from booking");
    r = ctl({QStringLiteral("booking-payment"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
            QStringLiteral(R"({"idbooking": %1, "idpenyimpan": 1, "jnsbayar": "Tunai", "nominal": "15000000"})").arg(booking).toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("G00000001")));
    QCOMPARE(Rows("select bayar from bookingbiaya"), QStringLiteral("1000"));
    // delete-latest removes the booking's newest payment, here the only one, so bayar returns to
    // 0.
    r = ctl({QStringLiteral("booking-payment"), QStringLiteral("delete-latest"), booking});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(Rows("select bayar from bookingbiaya"), QStringLiteral("0"));

    // Cancelled from the command line, the registration leaves its booking.
    const QString registered = Rows("select idpendaftaran from pendaftaran");
    r = ctl({QStringLiteral("cancellation"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
            QStringLiteral(R"({"idpendaftaran": %1, "idkaryawan": 1, "idpenyimpan": 1, "biayapembatalan": 0})")
                .arg(registered)
                .toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // An empty result means the cost line has gone from bookingbiaya, and the booking is not
    // marked as settled.
    QCOMPARE(Rows("select biaya from bookingbiaya"), QString());
    QCOMPARE(Rows("select lunas from booking"), QStringLiteral("0"));
}

void PartnerCliTest::feesFromTheCommandLine()
{
    Run r = ctl({QStringLiteral("fee-setting"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
                R"({"settingfee": [{"idjnspaket": 1, "idjnsagen": 1, "kodeuang": "IDR", "nominal": 150000}]})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // ditulis counts the fee rows written; the table given has one row, with a nonzero nominal.
    QVERIFY(r.out.contains(QStringLiteral("\"ditulis\": 1")));
    // The registration to be paid out is saved directly on the test's own connection rather than
    // through the command line.
    const qint64 reg = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1), PerJamaah()).id;
    r = ctl({QStringLiteral("fee-payout"), QStringLiteral("save"), QStringLiteral("--json"), QStringLiteral("-")},
            QStringLiteral(R"({"keterangan": "Desember", "feemarketingdtl": [{"idpendaftaran": %1, "nominalkaryawan": 50000, "nominalagen": 100000}]})")
                .arg(reg)
                .toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("FE00000001")));
    // The payout's total sums the employee and partner amounts of its one line: 50000 + 100000 =
    // 150000.
    QCOMPARE(Rows("select total from feemarketing"), QStringLiteral("150000"));
    r = ctl({QStringLiteral("fee-payout"), QStringLiteral("delete"), Rows("select id from feemarketing")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(CountRows(QStringLiteral("feemarketing")), 0);
}

JELAVA_TEST_MAIN(PartnerCliTest)
#include "tst_partnercli.moc"
