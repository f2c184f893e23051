// Package transfers: the old registration cancelled without refund (its fee
// paid at the counter) and naming the new one; the new registration on the
// new package at today's rate, owing the new price and the carried other
// costs, holding the old money as deposits in its currencies, so that the
// money is counted once and the first payment settles through the normal
// allocation; heirs and other costs carried over; the new package's
// facilities, with the goods already handed out kept as handed out and
// the stock card still adding up to the stock; a guide; a
// partner's booking; the refusals; and the transfer as all or nothing:
// a failure at each statement in turn, No to the booking question and a
// killed connection leave the old registration, the counters and the stock
// as they were and no new registration.

#include "FollowUpFixture.h"
#include "CancellationPosting.h"
#include "followup/TransferService.h"
#include "stock/StockCard.h"
#include "units/DocumentNumbers.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include "SaveThread.h"
#include <QThread>

namespace {

TPindahPaketInput transferOf(qint64 id, int idPaket, const char *fee)
{
    TPindahPaketInput in;
    static_cast<TPembatalanInput &>(in) = CancellationOf(id, fee);
    in.alasan = QStringLiteral("Pindah jadwal");
    in.idPaketTravelBaru = idPaket;
    return in;
}

TSavedPindahPaket transfer(const TPindahPaketInput &in)
{
    return SavePindahPaket(*KxDB->FDBCon, in);
}

// What must not change when a transfer fails.
QString snapshot(qint64 id)
{
    return Rows(QStringLiteral("select batal, lunas, idpakettravel from pendaftaran where idpendaftaran = %1").arg(id)) + " | "
           + BiayaOf(id) + " | " + Rows(QStringLiteral("select kodeuang, kursbatal from pendaftarbiaya where idpendaftaran = %1 "
                                                       "order by kodeuang")
                                            .arg(id))
           + " | " + QString::number(CountRows(QStringLiteral("pendaftaran"))) + " "
           + QString::number(CountRows(QStringLiteral("pembatalan"))) + " " + QString::number(CountRows(QStringLiteral("booking")))
           + " | " + Counters({3, 5}) + " | " + StockOf();
}

} // namespace

class TransferTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void moneyIsCountedOnce();
    void settlingPaymentOfTheNewRegistration();
    void carriesHeirsFacilitiesAndCosts();
    void facilitiesOfTheNewPackage_data();
    void facilitiesOfTheNewPackage();
    void planShownByTheForm();
    void guideOwesNothing();
    void partnerBooking();
    void refused_data();
    void refused();
    void failureAtEachStep_data();
    void failureAtEachStep();
    void noToTheBookingQuestion();
    void killedConnection();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TransferTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("transfer"));
}

void TransferTest::init()
{
    ResetRegistrationData(*m_db);
    m_db->exec("delete from booking");
    m_db->exec("update matauang set kursjual = 15000 where kodeuang = 'USD'");
    m_db->exec("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, quota, blnthnberangkat, idtipekamar, bulanke) "
               "values (3, 'UMROH HEMAT', 'IDR', 5000000, 1, 45, '2027-05-01', 3, 5)");
    ActAsAdministrator();
}

void TransferTest::cleanup()
{
    RemoveFailure(*m_db);
}

void TransferTest::cleanupTestCase()
{
    m_db.reset();
}

void TransferTest::moneyIsCountedOnce()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    m_db->exec("update matauang set kursjual = 16000 where kodeuang = 'USD'");
    const int pilgrim = PilgrimVersion(1);
    const TSavedPindahPaket saved = transfer(transferOf(id, 2, "500000"));
    // The new registration counts for its month: the pilgrim's row is
    // written (the month rule's meeting point on a cluster).
    QCOMPARE(PilgrimVersion(1), pilgrim + 1);
    QCOMPARE(saved.nomorPendaftaran, QStringLiteral("D00000002"));
    QCOMPARE(saved.nomorPembatalan, QStringLiteral("T00000001"));
    // The old registration: cancelled, its fee paid at the counter, nothing
    // refunded, the new registration named; its rates frozen at today's.
    QCOMPARE(Rows(QStringLiteral("select batal from pendaftaran where idpendaftaran = %1").arg(id)), QStringLiteral("1"));
    QCOMPARE(Rows(QStringLiteral("select hargapaket, sudahbayar, biayapembatalan, bayarpembatalan, pengembalian, idpendaftaranbaru "
                                 "from pembatalan")),
             QStringLiteral("34300000 10556000 500000 500000 0 %1").arg(saved.idPendaftaranBaru));
    QCOMPARE(Rows(QStringLiteral("select kodeuang, kursbatal from pendaftarbiaya where idpendaftaran = %1 order by kodeuang").arg(id)),
             QStringLiteral("IDR 1; USD 16000"));
    // The new one: the new price at today's rate with the carried costs,
    // the old money as deposits in its own currencies.
    QCOMPARE(Rows(QStringLiteral("select idpakettravel, blnthnberangkat, kodeuangpaket, biayapaket, kurspaket, lunas, batal, "
                                 "statusjadwal, statusberangkat, posted, idbooking from pendaftaran where idpendaftaran = %1")
                      .arg(saved.idPendaftaranBaru)),
             QStringLiteral("2 2027-04-01 IDR 30000000 1 0 0 0 0 0 null"));
    QCOMPARE(BiayaOf(saved.idPendaftaranBaru), QStringLiteral("IDR 31500000 0 1500000; USD 50 0 566"));
    QCOMPARE(Rows(QStringLiteral("select kodeuang, kursawal from pendaftarbiaya where idpendaftaran = %1 order by kodeuang")
                      .arg(saved.idPendaftaranBaru)),
             QStringLiteral("IDR 1; USD 16000"));
    // Payments stay where they were made; nothing is counted twice.
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftaran = %1").arg(id)), 1);
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftaran = %1").arg(saved.idPendaftaranBaru)), 0);
    QCOMPARE(BalanceMismatchesWithTransfers(), QString());
    const TLedgerBalance balance = LoadRegistrationBalance(*KxDB->FDBCon, saved.idPendaftaranBaru);
    QCOMPARE(balance.totalTitipan(), saved.figures.sudahBayar());
    QCOMPARE(balance.totalBiaya(), Decimal(32300000));
    // The old registration's journal as posting plans it: the fee comes in
    // at the counter and the money paid and held goes to the deposits of
    // each currency, not out of the cash holder; it balances.
    const TJournalEntry journal = PlannedCancellationJournal(id);
    QCOMPARE(JournalBalance(journal), Decimal());
    QCOMPARE(JournalSum(journal, QStringLiteral("KAS1"), false), Decimal(500000));
    QCOMPARE(JournalSum(journal, QStringLiteral("KAS1"), true), Decimal());
    const Decimal carried = JournalSum(journal, QStringLiteral("S5IDR"), true) + JournalSum(journal, QStringLiteral("S5USD"), true);
    QCOMPARE(carried, saved.figures.sudahBayar());
}

void TransferTest::settlingPaymentOfTheNewRegistration()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    const TSavedPindahPaket saved = transfer(transferOf(id, 2, "0"));
    // Owed 31,500,000 + 50 x 15,000, held 9,990,000: 22,260,000 settles.
    const TSavedPembayaran paid = SavePembayaran(*KxDB->FDBCon, lkPendaftaran, PaymentInto(saved.idPendaftaranBaru, 1, "22260000"));
    QVERIFY(paid.lunas);
    QCOMPARE(paid.selisihKurs, Decimal());
    QCOMPARE(BiayaOf(saved.idPendaftaranBaru), QStringLiteral("IDR 31500000 31500000 0; USD 50 50 0"));
    QCOMPARE(BalanceMismatchesWithTransfers(), QString());
    // When the carried money covers everything, a payment of 0 settles.
    const qint64 other = NewRegistration(2);
    SavePembayaran(*KxDB->FDBCon, lkPendaftaran, PaymentInto(other, 1, "4000000"));
    m_db->exec("update pakettravel set harga = 1740000 where idpakettravel = 3");
    const TSavedPindahPaket cheap = transfer(transferOf(other, 3, "0"));
    // Owed 1,740,000 + 1,500,000 + USD 50 (750,000); held 1,500,000 + USD
    // 166 (2,490,000): exactly the same.
    QCOMPARE(BiayaOf(cheap.idPendaftaranBaru), QStringLiteral("IDR 3240000 0 1500000; USD 50 0 166"));
    const TSavedPembayaran zero = SavePembayaran(*KxDB->FDBCon, lkPendaftaran, PaymentInto(cheap.idPendaftaranBaru, 1, "0"));
    QVERIFY(zero.lunas);
    QCOMPARE(BiayaOf(cheap.idPendaftaranBaru), QStringLiteral("IDR 3240000 3240000 0; USD 50 50 0"));
    QCOMPARE(BalanceMismatchesWithTransfers(), QString());
}

void TransferTest::carriesHeirsFacilitiesAndCosts()
{
    TPendaftaranInput in = ValidPendaftaran();
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, in).id;
    const QString stockBefore = StockOf();
    const TSavedPindahPaket saved = transfer(transferOf(id, 2, "0"));
    const QString newId = QString::number(saved.idPendaftaranBaru);
    QCOMPARE(Rows("select idx, nama, hubungan from pendaftarwaris where idpendaftaran = " + newId), QStringLiteral("1 Hendra Gunawan Anak"));
    // Package 2 has no facilities: the suitcase already handed out stays
    // recorded as handed out, nothing else is owed.
    QCOMPARE(Rows("select idx, idbarang, qty, qtydiberikan, qtylangsung from pendaftarfasilitas where idpendaftaran = " + newId
                  + " order by idx"),
             QStringLiteral("1 1 1 1 0"));
    QCOMPARE(Rows("select idx, idbiayalain, kodeuang, biaya, potongan from pendaftarbiayalain where idpendaftaran = " + newId
                  + " order by idx"),
             QStringLiteral("1 1 USD 150 0; 2 2 IDR 1500000 0; 3 3 USD 0 100"));
    QCOMPARE(Rows("select p.idpeserta, p.hubungan, p.idtipekamar from pendaftaran p where idpendaftaran = " + newId),
             QStringLiteral("1 SENDIRI 2"));
    // The goods stay handed over once.
    QCOMPARE(StockOf(), stockBefore);
    // The new registration is held by the transfer that made it: the
    // database refuses its delete, and the goods stay where they are.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, DeletePendaftaran(*KxDB->FDBCon, saved.idPendaftaranBaru));
    QCOMPARE(CountRows(QStringLiteral("pendaftaran"), "idpendaftaran = " + newId), 1);
    QCOMPARE(StockOf(), stockBefore);
}

void TransferTest::facilitiesOfTheNewPackage_data()
{
    QTest::addColumn<QString>("paketFasilitas");   // the new package's list
    QTest::addColumn<bool>("koperDiberikan");      // the suitcase handed out at registration
    QTest::addColumn<QString>("expected");         // idx idbarang qty qtyfasilitas qtydiberikan qtylangsung
    QTest::addColumn<int>("statusFasilitas");
    // Goods 1 Koper, 2 Kain Ihram, 3 Mukena; the pilgrim is a man.
    QTest::newRow("handed out, in the new package")
        << "(3, 1, 1, 2, 'semua'), (3, 2, 2, 1, 'laki-laki')" << true << "1 1 2 2 1 0; 2 2 1 1 0 0" << 0;
    QTest::newRow("handed out, due less in the new package")
        << "(3, 1, 1, 0.5, 'semua')" << true << "1 1 1 0.5 1 0" << 1;
    QTest::newRow("handed out, not in the new package")
        << "(3, 1, 3, 1, 'perempuan'), (3, 2, 2, 1, 'laki-laki')" << true << "1 2 1 1 0 0; 2 1 1 0 1 0" << 0;
    QTest::newRow("not handed out") << "(3, 1, 2, 2, 'semua')" << false << "1 2 2 2 0 0" << 0;
    QTest::newRow("package without facilities, nothing handed out") << "" << false << "" << 1;
}

void TransferTest::facilitiesOfTheNewPackage()
{
    QFETCH(QString, paketFasilitas);
    QFETCH(bool, koperDiberikan);
    QFETCH(QString, expected);
    QFETCH(int, statusFasilitas);
    m_db->exec("delete from fasilitas where idpakettravel = 3");
    if (!paketFasilitas.isEmpty())
        m_db->exec("insert into fasilitas (idpakettravel, idx, idbarang, qty, untuk) values " + paketFasilitas);
    TPendaftaranInput in = ValidPendaftaran();
    if (!koperDiberikan)
        in.fasilitas[0].qtyDiberikan = Decimal();
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, in).id;
    const QString stockBefore = StockOf();
    const TSavedPindahPaket saved = transfer(transferOf(id, 3, "0"));
    const QString newId = QString::number(saved.idPendaftaranBaru);
    QCOMPARE(Rows("select idx, idbarang, qty, qtyfasilitas, qtydiberikan, qtylangsung from pendaftarfasilitas "
                  "where idpendaftaran = " + newId + " order by idx"),
             expected);
    QCOMPARE(Rows("select statusfasilitas from pendaftaran where idpendaftaran = " + newId), QString::number(statusFasilitas));
    // Nothing moves out of stock for the transfer.
    QCOMPARE(StockOf(), stockBefore);
    // The stock card of the month agrees with the stock: one outflow for
    // the suitcase handed out at registration, none for the transfer, and
    // opening + in - out is the stock (10 before the registration).
    const std::vector<TStockCardRow> card = BuildStockCard(*KxDB->FDBCon, QDate(2026, 12, 1), QDate(2026, 12, 31), 1);
    QVERIFY(!card.empty());
    Decimal in_, out;
    int outflows = 0;
    for (const TStockCardRow &row : card) {
        in_ += row.qtyMasuk;
        out += row.qtyKeluar;
        outflows += row.qtyKeluar.isZero() ? 0 : 1;
    }
    QCOMPARE(card.front().saldoAwal, Decimal(10));
    QCOMPARE(outflows, koperDiberikan ? 1 : 0);
    QCOMPARE(card.front().saldoAwal + in_ - out, card.back().saldoAkhir);
    QCOMPARE(card.back().saldoAkhir.toString(), Rows("select qty from stok where idbarang = 1"));
    // A later save of the new registration cannot give the carried goods
    // back to stock.
    if (koperDiberikan) {
        const QString refusal = Refusal([&] {
            TPendaftaranInput again = LoadPendaftaran(*KxDB->FDBCon, saved.idPendaftaranBaru).input;
            for (TPendaftarFasilitas &line : again.fasilitas)
                line.qtyDiberikan = Decimal();
            SavePendaftaran(*KxDB->FDBCon, again);
        });
        QVERIFY2(refusal.contains(QStringLiteral("sudah diserahkan")), qPrintable(refusal));
    }
    QCOMPARE(StockOf(), stockBefore);
}

void TransferTest::planShownByTheForm()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    const TTransferPlan plan = PlanTransfer(*KxDB->FDBCon, id, 2);
    QCOMPARE(plan.totalBiaya, Decimal(32250000));
    QCOMPARE(plan.dibawa, Decimal(9990000));
    QVERIFY(!TransferNeedsBooking(*KxDB->FDBCon, id, 2));
    const TPaketTujuan paket = LoadPaketTujuan(*KxDB->FDBCon, 2);
    QCOMPARE(paket.nama, QStringLiteral("UMROH RUPIAH"));
    QCOMPARE(paket.blnThnBerangkat, QDate(2027, 4, 1));
    QCOMPARE(paket.harga, Decimal(30000000));
}

void TransferTest::guideOwesNothing()
{
    TPendaftaranInput in = ValidPendaftaran();
    in.fasilitas.clear();
    in.pembimbing = true;
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, in).id;
    const TSavedPindahPaket saved = transfer(transferOf(id, 2, "0"));
    QVERIFY(saved.lunas);
    QCOMPARE(Rows(QStringLiteral("select biayapaket, lunas, pembimbing from pendaftaran where idpendaftaran = %1")
                      .arg(saved.idPendaftaranBaru)),
             QStringLiteral("0 1 1"));
    QCOMPARE(BiayaOf(saved.idPendaftaranBaru), QStringLiteral("IDR 0 0 0"));
    QCOMPARE(CountRows(QStringLiteral("pendaftarbiayalain"), QStringLiteral("idpendaftaran = %1").arg(saved.idPendaftaranBaru)), 0);
}

void TransferTest::partnerBooking()
{
    m_db->exec("insert into jnsagen (idjnsagen, nama) values (1, 'Cabang') on duplicate key update nama = nama");
    m_db->exec("insert into agen (idagen, kode, nama, idjnsagen) values (1, 'M01', 'PT Mitra Amanah', 1)");
    const qint64 id = NewRegistration();
    m_db->exec(QStringLiteral("update pendaftaran set idagen = 1 where idpendaftaran = %1").arg(id));
    QVERIFY(TransferNeedsBooking(*KxDB->FDBCon, id, 2));
    TPindahPaketInput in = transferOf(id, 2, "0");
    in.buatBooking = true;
    const TSavedPindahPaket saved = transfer(in);
    QCOMPARE(Rows("select idagen, idpakettravel, kodeuang, biayapaket, idkaryawan from booking"), QStringLiteral("1 2 IDR 30000000 1"));
    QCOMPARE(saved.idBooking.toLongLong(),
             KxDB->GetValue(QStringLiteral("select idbooking from booking"), vkInteger).toLongLong());
    // Paid per pilgrim: the new registration keeps its partner, no booking.
    QCOMPARE(Rows(QStringLiteral("select idagen, idbooking from pendaftaran where idpendaftaran = %1").arg(saved.idPendaftaranBaru)),
             QStringLiteral("1 null"));
    // A second partner transfer to the package finds the booking.
    const qint64 other = NewRegistration(2);
    m_db->exec(QStringLiteral("update pendaftaran set idagen = 1 where idpendaftaran = %1").arg(other));
    QVERIFY(!TransferNeedsBooking(*KxDB->FDBCon, other, 2));
    transfer(transferOf(other, 2, "0"));
    QCOMPARE(CountRows(QStringLiteral("booking")), 1);
}

void TransferTest::refused_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("no package") << "nopaket" << "Paket Perjalanan harus diisi";
    QTest::newRow("the same package") << "samapaket" << "Paket tujuan sama dengan paket pendaftaran sekarang";
    QTest::newRow("more paid than the new price") << "murah" << "Pembayaran melebihi biaya paket baru";
    QTest::newRow("partner paying per package") << "perpaket" << "Pendaftaran mitra per paket tidak dapat dipindahkan ke paket lain";
    QTest::newRow("partner without booking") << "booking" << "Data booking tidak ditemukan";
    QTest::newRow("already cancelled") << "batal" << "Sudah ada pembatalan";
    QTest::newRow("registered for that month") << "bulan" << "Peserta sudah mendaftar untuk keberangkatan bulan April 2027";
    QTest::newRow("negative fee") << "negatif" << "Biaya Pembatalan tidak boleh kurang dari 0";
    QTest::newRow("without the transfer right") << "hak" << "Anda tidak diperkenankan mengakses menu ini";
}

void TransferTest::refused()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    TPindahPaketInput in = transferOf(id, 2, "100000");
    if (change == QLatin1String("nopaket")) {
        in.idPaketTravelBaru = QVariant();
    } else if (change == QLatin1String("samapaket")) {
        in.idPaketTravelBaru = 1;
    } else if (change == QLatin1String("murah")) {
        in.idPaketTravelBaru = 3;
        m_db->exec("update pakettravel set harga = 1000000 where idpakettravel = 3");
    } else if (change == QLatin1String("perpaket") || change == QLatin1String("booking")) {
        m_db->exec("insert into jnsagen (idjnsagen, nama) values (1, 'Cabang') on duplicate key update nama = nama");
        m_db->exec("insert into agen (idagen, kode, nama, idjnsagen) values (1, 'M01', 'PT Mitra Amanah', 1)");
        m_db->exec("insert into booking (idbooking, idkaryawan, idagen, idpakettravel, kodeuang) values (5, 1, 1, 1, 'USD')");
        m_db->exec(QStringLiteral("update pendaftaran set idagen = 1%1 where idpendaftaran = %2")
                       .arg(change == QLatin1String("perpaket") ? QStringLiteral(", idbooking = 5") : QString())
                       .arg(id));
    } else if (change == QLatin1String("batal")) {
        SavePembatalan(*KxDB->FDBCon, CancellationOf(id, "0"));
    } else if (change == QLatin1String("bulan")) {
        TPendaftaranInput april = ValidPendaftaran();
        april.fasilitas.clear();
        april.idPaketTravel = 2;
        april.blnThnBerangkat = QDate(2027, 4, 1);
        SavePendaftaran(*KxDB->FDBCon, april);
    } else if (change == QLatin1String("negatif")) {
        in.biayaPembatalan = Decimal(-5);
    } else if (change == QLatin1String("hak")) {
        CurrentUser.rights[miPindahPaket] = rmView;
    }
    const QString before = snapshot(id);
    QCOMPARE(Refusal([&] { transfer(in); }), message);
    QCOMPARE(snapshot(id), before);
}

void TransferTest::failureAtEachStep_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("condition");
    QTest::newRow("cancellation row") << "pembatalan" << "insert" << "";
    QTest::newRow("frozen rates") << "pendaftarbiaya" << "update" << "";
    QTest::newRow("old registration cancelled") << "pendaftaran" << "update" << "";
    QTest::newRow("registration number") << "nota" << "update" << "new.id = 3";
    QTest::newRow("new registration") << "pendaftaran" << "insert" << "";
    QTest::newRow("heirs") << "pendaftarwaris" << "insert" << "";
    QTest::newRow("facilities") << "pendaftarfasilitas" << "insert" << "";
    QTest::newRow("other costs") << "pendaftarbiayalain" << "insert" << "";
    QTest::newRow("amounts owed") << "pendaftarbiaya" << "insert" << "";
    QTest::newRow("link to the new registration") << "pembatalan" << "update" << "";
    QTest::newRow("partner's booking") << "booking" << "insert" << "";
}

void TransferTest::failureAtEachStep()
{
    QFETCH(QString, table);
    QFETCH(QString, event);
    QFETCH(QString, condition);
    m_db->exec("insert into jnsagen (idjnsagen, nama) values (1, 'Cabang') on duplicate key update nama = nama");
    m_db->exec("insert into agen (idagen, kode, nama, idjnsagen) values (1, 'M01', 'PT Mitra Amanah', 1)");
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, ValidPendaftaran()).id;
    PayTenMillion(id, true);
    if (table == QLatin1String("booking"))
        m_db->exec(QStringLiteral("update pendaftaran set idagen = 1 where idpendaftaran = %1").arg(id));
    TPindahPaketInput in = transferOf(id, 2, "250000");
    in.buatBooking = true;
    in.nomor = in.nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkPembatalan);
    const QString before = snapshot(id);
    PlantFailure(*m_db, table, event, condition);
    // A database error, not a refusal.
    QString error;
    try {
        transfer(in);
    } catch (const EDatabaseError &e) {
        error = e.message();
    }
    QVERIFY2(error.contains(QLatin1String("Gagal uji")), qPrintable(error));
    QCOMPARE(snapshot(id), before);
    RemoveFailure(*m_db);
    // Nothing was left behind that stops the same transfer now.
    const TSavedPindahPaket saved = transfer(in);
    QCOMPARE(saved.nomorPembatalan, QStringLiteral("T00000001"));
    QCOMPARE(saved.nomorPendaftaran, QStringLiteral("D00000002"));
    QCOMPARE(BalanceMismatchesWithTransfers(), QString());
}

void TransferTest::noToTheBookingQuestion()
{
    m_db->exec("insert into jnsagen (idjnsagen, nama) values (1, 'Cabang') on duplicate key update nama = nama");
    m_db->exec("insert into agen (idagen, kode, nama, idjnsagen) values (1, 'M01', 'PT Mitra Amanah', 1)");
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    m_db->exec(QStringLiteral("update pendaftaran set idagen = 1 where idpendaftaran = %1").arg(id));
    const QString before = snapshot(id);
    TPindahPaketInput in = transferOf(id, 2, "0");
    in.buatBooking = false;
    QCOMPARE(Refusal([&] { transfer(in); }), BookingMissingMessage());
    QCOMPARE(snapshot(id), before);
}

void TransferTest::killedConnection()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    const QString before = snapshot(id);
    // The heirs' insert waits long enough for the connection to be killed
    // in the middle of the transfer.
    m_db->exec("drop trigger if exists gagal_uji");
    m_db->exec("create trigger gagal_uji before insert on pendaftarwaris for each row set @tunggu = (select sleep(5))");
    auto workstation = m_db->openSecondConnection(TestDatabase::Server::Same);
    SaveThread thread([&, in = transferOf(id, 2, "0")] { SavePindahPaket(*workstation, in); });
    thread.start();
    QElapsedTimer clock;
    clock.start();
    qint64 victim = 0;
    // The server shows the waiting connection by its trigger's statement.
    while (victim == 0 && clock.elapsed() < 10000) {
        victim = KxDB->GetValue("select ifnull(max(id), 0) from information_schema.processlist "
                                "where id <> connection_id() and info like 'SET @tunggu%'",
                                vkInteger)
                     .toLongLong();
        QThread::msleep(20);
    }
    QVERIFY2(victim != 0, qPrintable(thread.error));
    m_db->exec(QStringLiteral("kill %1").arg(victim));
    QVERIFY(thread.wait(15000));
    QVERIFY(!thread.error.isEmpty());
    RemoveFailure(*m_db);
    QCOMPARE(snapshot(id), before);
}

JELAVA_TEST_GUILESS_MAIN(TransferTest)
#include "tst_transfer.moc"
