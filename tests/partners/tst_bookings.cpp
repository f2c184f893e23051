// The partners' bookings and what moves them: the booking's totals kept by
// per-package registrations through new, edit, delete (goods back to
// stock), cancellation and its undo (all or nothing), a cancelled
// per-package registration refunding only the pilgrim's own money (the
// partner's stays with the booking) with its journal, the
// one-booking-per-pair decisions with the price carried to the
// registrations, the refusal of a receivable mode change after payments,
// and the receipt of a booking payment. The booking payments themselves
// are the payment ledger's (tests/payments).

#include "../followup/CancellationPosting.h"
#include "../followup/FollowUpFixture.h"
#include "PartnerFixture.h"
#include "partners/PartnerDocuments.h"
#include "partners/PartnerRegistrationExtension.h"
#include "reports/DocumentSql.h"
#include "units/DocumentNumbers.h"
#include "TestMain.h"

namespace {

TSavedPembayaran payBooking(const TPembayaranInput &in)
{
    return SavePembayaran(*KxDB->FDBCon, lkBooking, in);
}

int bookingLunas(qint64 id)
{
    return KxDB->GetValue(QStringLiteral("select lunas from booking where idbooking = %1").arg(id), vkInteger).toInt();
}

TBookingInput bookingInput(const char *biaya = "1800")
{
    TBookingInput in;
    in.tanggal = QDateTime(QDate(2026, 12, 5), QTime(8, 0));
    in.idKaryawan = 1;
    in.idAgen = 30;
    in.idPaketTravel = 1;
    in.kodeUang = QStringLiteral("USD");
    in.biayaPaket = Decimal::fromText(biaya);
    return in;
}

} // namespace

class BookingsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void receiptShowsEarlierPayments();
    void perPaketRegistrationAddsToBooking();
    void perPaketEditMovesTheChange();
    void perPaketDeleteReturnsGoodsAndAmounts();
    void perPaketCancelTakesAmountsOut();
    void cancelRefundsOnlyThePilgrimsMoney_data();
    void cancelRefundsOnlyThePilgrimsMoney();
    void failedCancelLeavesBooking();
    void missingBookingAsksFirst();
    void modeChangeRefusedAfterPayment();
    void bookingPriceBecomesPackagePrice();
    void oneBookingPerPair();
    void bookingPriceReachesRegistrations();
    void partnerOfAStoredRegistrationStays_data();
    void partnerOfAStoredRegistrationStays();
    void bookingChangesNeedTheEditRight();
    void bookingChangedOnlyByAdministratorsBeforeDeparture();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void BookingsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("partnerbookings"));
    RegisterPartnerExtension();
    RegisterPartnerDocuments();
}

void BookingsTest::init()
{
    ActAsAdministrator();
    ResetPartnerData(*m_db);
}

void BookingsTest::cleanupTestCase()
{
    m_db.reset();
}

void BookingsTest::receiptShowsEarlierPayments()
{
    BookingOwing(*m_db, QStringLiteral("(1, 'USD', 1000)"));
    const TSavedPembayaran first = payBooking(BookingPaymentInto(1, 1, "1500000"));
    const TSavedPembayaran second = payBooking(BookingPaymentInto(1, 1, "3000000"));
    const auto receipt = [](qint64 id) {
        const auto rows = KxDB->FDBCon->select(DocumentSql::build(18, id));
        QStringList lines;
        for (int r = 0; r < rows->recordCount(); ++r) {
            QStringList cells{rows->textAt(r, rows->requireField(QStringLiteral("kodeuangpb")))};
            for (const char *name : {"biayapb", "sudahbayar", "byr"})
                cells << rows->decimalAt(r, rows->requireField(QLatin1String(name))).toString();
            lines << cells.join(QLatin1Char(' '));
        }
        return lines.join(QStringLiteral("; "));
    };
    // Each receipt, printed now or reprinted later, shows what was paid
    // before it and what it paid itself.
    QCOMPARE(receipt(second.id), QStringLiteral("USD 1000 100 200"));
    QCOMPARE(receipt(first.id), QStringLiteral("USD 1000 0 100"));
}

void BookingsTest::perPaketRegistrationAddsToBooking()
{
    const TSavedPendaftaran a = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "100"), PerPaket());
    const TSavedPendaftaran b = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(2, "100"), PerPaket());
    QVERIFY(a.lunas && b.lunas);
    const QString booking = Rows("select idbooking, kodeuang, biayapaket from booking");
    QCOMPARE(booking, QStringLiteral("1 USD 100"));
    QCOMPARE(Rows(QStringLiteral("select idbooking, lunas from pendaftaran where idpendaftaran = %1").arg(a.id)), QStringLiteral("1 1"));
    QCOMPARE(BiayaOf(a.id), QStringLiteral("USD 100 100 0"));
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("USD 200 0 0"));
    // Per participant: the registration owes itself, the booking nothing more.
    const TSavedPendaftaran c = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(3, "100"), PerJamaah());
    QVERIFY(!c.lunas);
    QCOMPARE(Rows(QStringLiteral("select ifnull(idbooking, 'null') from pendaftaran where idpendaftaran = %1").arg(c.id)), QStringLiteral("null"));
    QCOMPARE(BiayaOf(c.id), QStringLiteral("USD 100 0 0"));
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("USD 200 0 0"));
}

void BookingsTest::perPaketEditMovesTheChange()
{
    const TSavedPendaftaran a = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "100"), PerPaket());
    SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(2, "100"), PerPaket());
    TPendaftaranInput edit = LoadPendaftaran(*KxDB->FDBCon, a.id).input;
    edit.biayaPaket = Decimal(150);
    edit.biayaLain = {{qint64(2), QString(), QStringLiteral("IDR"), Decimal(500000), Decimal(), Decimal(1), 0}};
    SaveAgenDaftar(*KxDB->FDBCon, edit, PerPaket());
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("IDR 500000 0 0; USD 250 0 0"));
    QCOMPARE(BiayaOf(a.id), QStringLiteral("IDR 500000 500000 0; USD 150 150 0"));
    // Back to per participant: the booking lets go of it, it owes itself.
    edit = LoadPendaftaran(*KxDB->FDBCon, a.id).input;
    SaveAgenDaftar(*KxDB->FDBCon, edit, PerJamaah());
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("USD 100 0 0"));
    QCOMPARE(BiayaOf(a.id), QStringLiteral("IDR 500000 0 0; USD 150 0 0"));
    QCOMPARE(Rows(QStringLiteral("select ifnull(idbooking, 'null'), lunas from pendaftaran where idpendaftaran = %1").arg(a.id)),
             QStringLiteral("null 0"));
}

void BookingsTest::perPaketDeleteReturnsGoodsAndAmounts()
{
    TPendaftaranInput in = MitraPendaftaran(1, "100");
    in.fasilitas = {{qint64(1), QStringLiteral("Koper"), Decimal(1), Decimal(1), Decimal(1), Decimal(10), Decimal()}};
    const TSavedPendaftaran a = SaveAgenDaftar(*KxDB->FDBCon, in, PerPaket());
    SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(2, "100"), PerPaket());
    QCOMPARE(StockOf(QStringLiteral("1")), QStringLiteral("1 9"));
    DeleteAgenDaftar(*KxDB->FDBCon, a.id);
    QCOMPARE(StockOf(QStringLiteral("1")), QStringLiteral("1 10"));
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("USD 100 0 0"));
    QCOMPARE(CountRows(QStringLiteral("pendaftaran")), 1);
}

void BookingsTest::perPaketCancelTakesAmountsOut()
{
    TPendaftaranInput withRupiah = MitraPendaftaran(1, "100");
    withRupiah.biayaLain = {{qint64(2), QString(), QStringLiteral("IDR"), Decimal(500000), Decimal(), Decimal(1), 0}};
    const TSavedPendaftaran a = SaveAgenDaftar(*KxDB->FDBCon, withRupiah, PerPaket());
    const TSavedPendaftaran b = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(2, "100"), PerPaket());
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("IDR 500000 0 0; USD 200 0 0"));
    // The partner pays the rupiah and half the dollars.
    payBooking(BookingPaymentInto(1, 1, "2000000"));
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("IDR 500000 500000 0; USD 200 100 0"));
    QCOMPARE(bookingLunas(1), 0);
    SavePembatalan(*KxDB->FDBCon, CancellationOf(a.id, "0"));
    // Exactly a's amounts leave the booking in each currency; what was paid
    // stays with the booking, which is now covered.
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("IDR 0 500000 0; USD 100 100 0"));
    QCOMPARE(bookingLunas(1), 1);
    QCOMPARE(BookingMismatches(), QString());
    // Undone: the registration counts towards its booking again.
    UndoPembatalan(*KxDB->FDBCon, a.id);
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("IDR 500000 500000 0; USD 200 100 0"));
    QCOMPARE(bookingLunas(1), 0);
    // A registration kept per participant moves no booking.
    const TSavedPendaftaran c = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(3, "100"), PerJamaah());
    SavePembatalan(*KxDB->FDBCon, CancellationOf(c.id, "0"));
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("IDR 500000 500000 0; USD 200 100 0"));
    QVERIFY(b.lunas);
}

void BookingsTest::cancelRefundsOnlyThePilgrimsMoney_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("figures");     // hargapaket sudahbayar biayapembatalan bayarpembatalan pengembalian
    QTest::addColumn<QString>("receivable");  // credited to the pilgrims' receivables by the journal
    QTest::addColumn<QString>("booking");
    // USD 100 at 15,000, marked paid through the booking the partner paid
    // USD 100 into: none of it is the pilgrim's.
    QTest::newRow("per package") << "paket" << "0" << "1500000 0 0 0 0" << "1500000" << "USD 100 100 0";
    QTest::newRow("per package, fee paid at the counter")
        << "paket" << "300000" << "1500000 0 300000 300000 0" << "1500000" << "USD 100 100 0";
    // A payment of the pilgrim's own kept from before (USD 20).
    QTest::newRow("per package, own payment") << "paket-bayar" << "0" << "1500000 300000 0 0 300000" << "1200000"
                                              << "USD 100 100 0";
    // The pilgrim paid USD 40 of USD 100; the booking is not his.
    QTest::newRow("per participant") << "jamaah" << "0" << "1500000 600000 0 0 600000" << "900000" << "USD 100 100 0";
    QTest::newRow("without partner") << "langsung" << "0" << "32250000 9990000 0 0 9990000" << "22260000" << "USD 100 100 0";
}

void BookingsTest::cancelRefundsOnlyThePilgrimsMoney()
{
    QFETCH(QString, mode);
    QFETCH(QString, fee);
    QFETCH(QString, figures);
    QFETCH(QString, receivable);
    QFETCH(QString, booking);
    SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(2, "100"), PerPaket());
    qint64 id = 0;
    if (mode == QLatin1String("langsung")) {
        id = NewRegistration(1);
        PayTenMillion(id);
    } else if (mode == QLatin1String("jamaah")) {
        id = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "100"), PerJamaah()).id;
        SavePembayaran(*KxDB->FDBCon, lkPendaftaran, PaymentInto(id, 3, "40"));
    } else {
        id = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "100"), PerPaket()).id;
        if (mode == QLatin1String("paket-bayar")) {
            m_db->exec(QStringLiteral("insert into pendaftarbayar (idpendaftarbayar, idpendaftaran, seq, idpeserta, nomor, tanggal, "
                                      "idkaryawan, iduser, kodeuang, kurs, nominal, idpenyimpan) values "
                                      "(90, %1, 1, 1, 'K-LAMA', '2026-12-11 10:00:00', 1, 1, 'USD', 15000, 20, 3)")
                           .arg(id));
            m_db->exec("insert into pendaftarbayardtl (idpendaftarbayar, kodeuang, kurs, bayarkan, titipkan) "
                       "values (90, 'USD', 15000, 20, 0)");
        }
    }
    // The partner pays USD 100 of the booking.
    payBooking(BookingPaymentInto(1, 3, "100"));
    const QString bookingBefore = BookingBiayaOf(1);

    // What the form shows is what the save counts.
    const TPembatalanData data = LoadPembatalanData(*KxDB->FDBCon, id);
    const TPembatalanFigures shown = CancellationFigures(data.biaya, Decimal::fromText(qPrintable(fee)));
    TPembatalanInput in = CancellationOf(id, qPrintable(fee));
    in.shown = TPembatalanShown{shown.totalBiaya, shown.sudahBayar()};
    const TPembatalanFigures f = SavePembatalan(*KxDB->FDBCon, in).figures;
    const auto text = [](const TPembatalanFigures &x) {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(x.totalBiaya.toString(), x.sudahBayar().toString(), x.biayaPembatalan.toString(),
                 x.bayarPembatalan.toString(), x.pengembalian.toString());
    };
    QCOMPARE(text(shown), figures);
    QCOMPARE(text(f), figures);
    QCOMPARE(Rows(QStringLiteral("select hargapaket, sudahbayar, biayapembatalan, bayarpembatalan, pengembalian from pembatalan "
                                 "where idpendaftaran = %1")
                      .arg(id)),
             figures);
    // The partner's money stays with the booking; only a per-package
    // registration's amounts leave it.
    QCOMPARE(BookingBiayaOf(1), booking);
    if (mode != QLatin1String("paket") && mode != QLatin1String("paket-bayar"))
        QCOMPARE(BookingBiayaOf(1), bookingBefore);
    QCOMPARE(BookingMismatches(), QString());

    // The journal posts the same figures: it balances, the cash holder takes
    // the fee payment and pays out the refund, and what the pilgrim did not
    // pay is the receivable that is cleared.
    const TJournalEntry journal = PlannedCancellationJournal(id);
    QCOMPARE(JournalBalance(journal), Decimal());
    QCOMPARE(JournalSum(journal, QStringLiteral("KAS1"), false) - JournalSum(journal, QStringLiteral("KAS1"), true),
             f.bayarPembatalan - f.pengembalian);
    QCOMPARE(JournalSum(journal, QStringLiteral("S13IDR"), false), f.totalBiaya);
    QCOMPARE(JournalSum(journal, QStringLiteral("S2IDR"), true) + JournalSum(journal, QStringLiteral("S2USD"), true),
             Decimal::fromText(qPrintable(receivable)));
}

void BookingsTest::failedCancelLeavesBooking()
{
    const TSavedPendaftaran a = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "100"), PerPaket());
    SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(2, "100"), PerPaket());
    // The booking's totals cannot be written: the cancellation fails there,
    // after its own rows were written, and leaves nothing behind.
    m_db->exec("create trigger bookingbiaya_refused before update on bookingbiaya for each row "
               "signal sqlstate '45000' set message_text = 'bookingbiaya terkunci'");
    QString message;
    try {
        SavePembatalan(*KxDB->FDBCon, CancellationOf(a.id, "0"));
    } catch (const EDatabaseError &e) {
        message = ExceptionText(e);
    }
    m_db->exec("drop trigger bookingbiaya_refused");
    QVERIFY2(message.contains(QStringLiteral("bookingbiaya terkunci")), qPrintable(message));
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("USD 200 0 0"));
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 0);
    QCOMPARE(Rows(QStringLiteral("select batal, lunas from pendaftaran where idpendaftaran = %1").arg(a.id)), QStringLiteral("0 1"));
}

void BookingsTest::missingBookingAsksFirst()
{
    QCOMPARE(Refusal([] { SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(), PerPaket(false)); }), BookingBaruQuestion());
    QCOMPARE(CountRows(QStringLiteral("pendaftaran")), 0);
    QCOMPARE(CountRows(QStringLiteral("booking")), 0);
    TPendaftaranInput noPartner = MitraPendaftaran();
    noPartner.idAgen = QVariant();
    QCOMPARE(Refusal([&] { SaveAgenDaftar(*KxDB->FDBCon, noPartner, PerPaket()); }), QStringLiteral("Mitra harus diisi"));
    // Yes: the booking takes the form's package cost.
    SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "1750"), PerJamaah());
    QCOMPARE(Rows("select idagen, idpakettravel, kodeuang, biayapaket from booking"), QStringLiteral("30 1 USD 1750"));
}

void BookingsTest::modeChangeRefusedAfterPayment()
{
    const TSavedPendaftaran a = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "100"), PerJamaah());
    TPembayaranInput dp = PaymentInto(a.id, 1, "150000");
    dp.uangMuka = true;
    SavePembayaran(*KxDB->FDBCon, lkPendaftaran, dp);
    const TPendaftaranInput edit = LoadPendaftaran(*KxDB->FDBCon, a.id).input;
    QCOMPARE(Refusal([&] { SaveAgenDaftar(*KxDB->FDBCon, edit, PerPaket()); }),
             QStringLiteral("Cara penghitungan piutang tidak dapat diubah karena sudah ada pembayaran"));
    QCOMPARE(BookingBiayaOf(1), QString());
}

void BookingsTest::bookingPriceBecomesPackagePrice()
{
    QCOMPARE(BookingPrice(*KxDB->FDBCon, 30, 1).found, false);
    BookingOwing(*m_db, QStringLiteral("(1, 'USD', 0)"));
    m_db->exec("update booking set biayapaket = 150");
    const TBookingPrice price = BookingPrice(*KxDB->FDBCon, 30, 1);
    QVERIFY(price.found);
    QCOMPARE(price.biayaPaket.toString(), QStringLiteral("150"));
    // Every facility of the package, for men and for women alike.
    QCOMPARE(LoadPaketFasilitasMitra(*KxDB->FDBCon, 1).size(), std::size_t(3));
}

void BookingsTest::oneBookingPerPair()
{
    const TSavedBooking first = SaveBooking(*KxDB->FDBCon, bookingInput(), TBookingOptions());
    QCOMPARE(Refusal([] { SaveBooking(*KxDB->FDBCon, bookingInput("1900"), TBookingOptions()); }),
             QStringLiteral("Agen Al Hidayah sudah pernah booking paket UMROH MARET, diubah?"));
    TBookingOptions yes;
    yes.ubahBooking = true;
    const TSavedBooking second = SaveBooking(*KxDB->FDBCon, bookingInput("1900"), yes);
    QCOMPARE(second.id, first.id);
    QCOMPARE(Rows("select idbooking, biayapaket from booking"), QStringLiteral("1 1900"));
    // The unique key stands behind it on every workstation.
    bool refused = false;
    try {
        m_db->exec("insert into booking (tanggal, idkaryawan, idagen, idpakettravel, kodeuang, biayapaket) "
                   "values (now(), 1, 30, 1, 'USD', 5)");
    } catch (const EDatabaseError &e) {
        refused = e.code() == 1062;
    }
    QVERIFY(refused);
    QCOMPARE(CountRows(QStringLiteral("booking")), 1);
    TBookingInput empty = bookingInput("0");
    QCOMPARE(Refusal([&] { SaveBooking(*KxDB->FDBCon, empty, yes); }), QStringLiteral("Biaya Paket harus diisi"));
}

void BookingsTest::bookingPriceReachesRegistrations()
{
    const TSavedPendaftaran perPaket = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "2000"), PerPaket());
    const TSavedPendaftaran perJamaah = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(2, "2000"), PerJamaah());
    TPembayaranInput dp = PaymentInto(perJamaah.id, 3, "500");
    dp.uangMuka = true;
    SavePembayaran(*KxDB->FDBCon, lkPendaftaran, dp);
    const TSavedPendaftaran posted = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(3, "2000"), PerJamaah());
    m_db->exec(QStringLiteral("update pendaftaran set posted = 1 where idpendaftaran = %1").arg(posted.id));
    const TBookingQuestions questions = BookingQuestions(*KxDB->FDBCon, bookingInput());
    QCOMPARE(questions.pendaftaran, 2);
    TBookingOptions yes;
    yes.ubahBooking = true;
    yes.ubahPendaftaran = true;
    const TSavedBooking saved = SaveBooking(*KxDB->FDBCon, bookingInput("1800"), yes);
    QCOMPARE(saved.pendaftaranDiubah, 2);
    QCOMPARE(BiayaOf(perPaket.id), QStringLiteral("USD 1800 1800 0"));
    QCOMPARE(BiayaOf(perJamaah.id), QStringLiteral("USD 1800 500 0"));
    QCOMPARE(BiayaOf(posted.id), QStringLiteral("USD 2000 0 0"));
    QCOMPARE(Rows(QStringLiteral("select biayapaket from pendaftaran where idpendaftaran = %1").arg(perJamaah.id)), QStringLiteral("1800"));
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("USD 1800 0 0"));
    // The registration paid per participant keeps its payment's lines.
    QCOMPARE(Rows(QStringLiteral("select d.kodeuang, d.bayarkan from pendaftarbayardtl d join pendaftarbayar y "
                                 "on y.idpendaftarbayar = d.idpendaftarbayar where y.idpendaftaran = %1").arg(perJamaah.id)),
             QStringLiteral("USD 500"));
}

// A stored registration keeps its partner, and its save asks for the
// right of its stored row's menu: a clerk with only the direct
// registrations' rights turned a partner's per-package registration into
// a direct one (its booking kept the amounts, and its receivable was
// posted twice), and the reverse.
void BookingsTest::partnerOfAStoredRegistrationStays_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    const QString noRight = QStringLiteral("Anda tidak diperkenankan mengakses menu ini");
    const QString stays = QStringLiteral("Mitra pendaftaran tidak dapat diubah");
    QTest::newRow("partner's made direct by a direct clerk") << "direct clerk" << noRight;
    QTest::newRow("partner's made direct") << "direct" << stays;
    QTest::newRow("partner's given another partner") << "other partner" << stays;
    QTest::newRow("direct given a partner") << "to partner" << stays;
    QTest::newRow("direct given a partner by a partner clerk") << "partner clerk" << noRight;
}

void BookingsTest::partnerOfAStoredRegistrationStays()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    const qint64 mitra = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1), PerPaket()).id;
    TPendaftaranInput langsung = ValidPendaftaran();
    langsung.idPeserta = 2;
    langsung.fasilitas.clear();
    const qint64 direct = SavePendaftaran(*KxDB->FDBCon, langsung).id;
    const QString before = Rows("select idpendaftaran, ifnull(idagen, '-'), ifnull(idbooking, '-') from pendaftaran order by 1");
    const QString booking = BookingBiayaOf(1);
    QString refusal;
    if (change == "direct clerk" || change == "direct") {
        if (change == "direct clerk") {
            GrantOnly(miPendaftaran, rmView | rmInsert | rmEdit);
            CurrentUser.levelId = AdministratorLevel;
        }
        TPendaftaranInput in = LoadPendaftaran(*KxDB->FDBCon, mitra).input;
        in.idAgen = QVariant();
        in.idBooking = QVariant();
        refusal = Refusal([&] { SavePendaftaran(*KxDB->FDBCon, in); });
    } else if (change == "other partner") {
        TPendaftaranInput in = LoadPendaftaran(*KxDB->FDBCon, mitra).input;
        in.idAgen = 31;
        refusal = Refusal([&] { SaveAgenDaftar(*KxDB->FDBCon, in, PerPaket()); });
    } else {
        if (change == "partner clerk") {
            GrantOnly(miPendaftaranMitra, rmView | rmInsert | rmEdit);
            CurrentUser.levelId = AdministratorLevel;
        }
        TPendaftaranInput in = LoadPendaftaran(*KxDB->FDBCon, direct).input;
        in.idAgen = 30;
        refusal = Refusal([&] { SaveAgenDaftar(*KxDB->FDBCon, in, PerPaket()); });
    }
    QCOMPARE(refusal, message);
    QCOMPARE(Rows("select idpendaftaran, ifnull(idagen, '-'), ifnull(idbooking, '-') from pendaftaran order by 1"), before);
    QCOMPARE(BookingBiayaOf(1), booking);
}

// A new entry that meets the pair's booking changes that booking, and the
// pair's registrations take its price: both need the edit right.
void BookingsTest::bookingChangesNeedTheEditRight()
{
    SaveBooking(*KxDB->FDBCon, bookingInput(), TBookingOptions());
    SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "1800"), PerPaket());
    GrantOnly(miBooking, rmView | rmInsert);
    CurrentUser.levelId = AdministratorLevel;
    TBookingOptions yes;
    yes.ubahBooking = true;
    const QString noRight = QStringLiteral("Anda tidak diperkenankan mengakses menu ini");
    QCOMPARE(Refusal([&] { SaveBooking(*KxDB->FDBCon, bookingInput("1900"), yes); }), noRight);
    TBookingOptions reprice;
    reprice.ubahPendaftaran = true;
    TBookingInput other = bookingInput("1900");
    other.idPaketTravel = 2;
    QCOMPARE(Refusal([&] { SaveBooking(*KxDB->FDBCon, other, reprice); }), noRight);
    QCOMPARE(Rows("select idpakettravel, biayapaket from booking"), QStringLiteral("1 1800"));
    QCOMPARE(Rows("select biayapaket from pendaftaran"), QStringLiteral("1800"));
}

// The booking list's rules hold in the service, so the command line
// refuses what the screen refuses: only the administrators' level changes
// or deletes a booking, and none whose pilgrims have departed.
void BookingsTest::bookingChangedOnlyByAdministratorsBeforeDeparture()
{
    const TSavedBooking saved = SaveBooking(*KxDB->FDBCon, bookingInput(), TBookingOptions());
    TBookingInput edit = LoadBooking(*KxDB->FDBCon, saved.id).input;
    edit.biayaPaket = Decimal(1900);
    TBookingOptions change;
    change.ubahBooking = true;
    CurrentUser.levelId = 2;
    const QString noRight = QStringLiteral("Anda tidak diperkenankan mengakses menu ini");
    QCOMPARE(Refusal([&] { SaveBooking(*KxDB->FDBCon, edit, change); }), noRight);
    QCOMPARE(Refusal([&] { CheckBookingChange(*KxDB->FDBCon, saved.id); }), noRight);
    QCOMPARE(Refusal([&] { DeleteBooking(*KxDB->FDBCon, saved.id); }), noRight);
    ActAsAdministrator();
    const qint64 id = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "1800"), PerJamaah()).id;
    m_db->exec(QStringLiteral("update pendaftaran set statusberangkat = 1 where idpendaftaran = %1").arg(id));
    QCOMPARE(Refusal([&] { SaveBooking(*KxDB->FDBCon, LoadBooking(*KxDB->FDBCon, saved.id).input, change); }),
             QStringLiteral("Data tidak dapat diubah karena sudah digunakan di pendaftaran"));
    QCOMPARE(Rows("select biayapaket from booking"), QStringLiteral("1800"));
    QCOMPARE(CountRows(QStringLiteral("booking")), 1);
}

JELAVA_TEST_MAIN(BookingsTest)
#include "tst_bookings.moc"
