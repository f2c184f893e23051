// Saving a registration as the registration form does it: the amounts owed
// per currency, lines 1..n, the goods taken from stock and the required
// fields and rules refused with their messages, nothing written by a
// refused save; a re-save keeping a currency that holds money, moving stock
// only by the change of what the registration itself handed over (a later
// facility handover is not taken twice), `lunas` following the payments,
// the pilgrim's own passport; the numbering inside the save; the edit and
// delete rules; the delete giving the goods back; a guide owing nothing;
// and a save killed half-way leaving nothing behind.

#include "RegistrationFixture.h"
#include "units/DocumentNumbers.h"
#include "followup/HandoverService.h"
#include "masters/CurrencyRates.h"
#include "registration/NewRegistration.h"
#include "TestMain.h"

#include "SaveThread.h"
#include <QThread>

namespace {

// Saves through the main connection `KxDB->FDBCon`; the tests that need a second workstation call
// `SavePendaftaran` on their own connection instead.
TSavedPendaftaran save(const TPendaftaranInput &in)
{
    return SavePendaftaran(*KxDB->FDBCon, in);
}

// Reads the stored counter of the document kind from `nota` as text, so a fresh database compares
// as "0" and each numbered save advances it by one.
QString counter(int kind)
{
    return KxDB->GetValue(QStringLiteral("select nomor from nota where id = %1").arg(kind), vkText).toString();
}

} // namespace

// Each private slot is one Qt Test case. The `_data` slots feed table rows to the slot of the same
// name, and `init` runs before every case so each starts from the same data.
class RegistrationServiceTest : public QObject
{
    Q_OBJECT
private slots:
    // Builds the shared test database once for the whole class. `m_db` keeps it alive until
    // `cleanupTestCase`.
    void initTestCase();
    void init();
    void cleanupTestCase();
    void savesRegistrationWithItsLines();
    void packageChoiceFillsTheForm();
    void totalsPerCurrency_data();
    void totalsPerCurrency();
    void refused_data();
    void refused();
    void sameMonthAllowedAfterCancellation();
    void resaveRemovesACurrencyWithoutMoney();
    void resaveKeepsACurrencyHoldingMoney();
    void resaveMovesStockByTheChange();
    void laterHandoverIsNotTakenAgain();
    void resaveKeepsLunasWhenPaid();
    void guideOwesNothing();
    void passportOfThisPilgrim();
    void proposalKeptTakesTheCounter();
    void takenProposalIsRefusedAndSkipped();
    void twoWorkstationsGetTwoNumbers();
    void editRules_data();
    void editRules();
    void deleteGivesGoodsBack();
    void deleteRefusedWithPayment();
    void rightsAreChecked();
    void killedSaveLeavesNothing();
    void loadsWhatWasSaved();
    void packageFacilitiesForTheSex();
    void onlineRegistrationTakenOver();
    void twoWorkstationsEditOneRegistration();
    void handoverSinceLoadedRefusesTheSave();
    void oneRegistrationPerPilgrimAndMonthOnEveryServer();

private:
    // Owns the test database. It is used for direct SQL that sets up states the service itself
    // would refuse to produce, and for opening extra connections.
    std::unique_ptr<TestDatabase> m_db;
};

void RegistrationServiceTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("registrationservice"));
}

void RegistrationServiceTest::init()
{
    // The administrator role is restored first because `rightsAreChecked` narrows the rights. The
    // data reset brings the stock back to "1 10; 2 10; 3 5" and the counter back to "0", which
    // every expected value below assumes.
    ActAsAdministrator();
    ResetRegistrationData(*m_db);
}

void RegistrationServiceTest::cleanupTestCase()
{
    m_db.reset();
}

// Choosing a package fills its currency, price, today's rate, the
// departure month (the package's month of departure, bulanke) and its room
// type.
void RegistrationServiceTest::packageChoiceFillsTheForm()
{
    // Package 1 is USD 2,000 departing March 2027 with room type 2. The rate is compared with
    // `TodaysRate` rather than a fixed number, so the test follows the rates table.
    const TPaketPilihan umroh = LoadPaketPilihan(*KxDB->FDBCon, 1);
    QCOMPARE(umroh.kodeUang, QStringLiteral("USD"));
    QCOMPARE(umroh.harga, Decimal(2000));
    QCOMPARE(umroh.kurs, TodaysRate(*KxDB->FDBCon, QStringLiteral("USD")));
    QCOMPARE(umroh.blnThnBerangkat, QDate(2027, 3, 1));
    QCOMPARE(umroh.idTipeKamar.toLongLong(), 2);
    // Package 2 is priced in rupiah, which shows the form takes the package's own currency and not
    // a fixed one.
    const TPaketPilihan rupiah = LoadPaketPilihan(*KxDB->FDBCon, 2);
    QCOMPARE(rupiah.kodeUang, QStringLiteral("IDR"));
    QCOMPARE(rupiah.harga, Decimal(30000000));
    QCOMPARE(rupiah.blnThnBerangkat, QDate(2027, 4, 1));
    QCOMPARE(rupiah.idTipeKamar.toLongLong(), 3);
}

void RegistrationServiceTest::savesRegistrationWithItsLines()
{
    // The first numbered save on a reset counter gets D00000001 and moves the counter from 0 to 1.
    const TSavedPendaftaran saved = save(ValidPendaftaran());
    QCOMPARE(saved.nomor, QStringLiteral("D00000001"));
    QCOMPARE(counter(dkPendaftaran), QStringLiteral("1"));
    // `kurspaket` holds the USD rate of 15000. `lunas` is 0 because money is owed, and
    // `tahunhajiumroh` is null because no earlier pilgrimage is set.
    QCOMPARE(Rows(QStringLiteral("select nomor, idpeserta, idpakettravel, blnthnberangkat, kodeuangpaket, biayapaket, kurspaket, "
                                 "lunas, statusfasilitas, iduser, tahunhajiumroh, statuspaspor from pendaftaran")),
             QStringLiteral("D00000001 1 1 2027-03-01 USD 2000 15000 0 0 1 null 0"));
    // USD 2,000 + 150 - 100; IDR 1,500,000; never converted.
    QCOMPARE(BiayaOf(saved.id), QStringLiteral("IDR 1500000 0 0; USD 2050 0 0"));
    // The other costs are numbered 1..3 in input order. The third row is a pure discount: cost 0,
    // discount 100.
    QCOMPARE(Rows(QStringLiteral("select idx, idbiayalain, kodeuang, biaya, potongan from pendaftarbiayalain order by idx")),
             QStringLiteral("1 1 USD 150 0; 2 2 IDR 1500000 0; 3 3 USD 0 100"));
    // The suitcase (1 due) is handed over at registration, so `qtydiberikan` and `qtylangsung` are
    // both 1. The cloth (2 due) is not handed over yet, so both are 0.
    QCOMPARE(Rows(QStringLiteral("select idx, idbarang, qty, qtydiberikan, qtylangsung from pendaftarfasilitas order by idx")),
             QStringLiteral("1 1 1 1 1; 2 2 2 0 0"));
    QCOMPARE(Rows(QStringLiteral("select idx, nama, tgllahir, hubungan from pendaftarwaris")),
             QStringLiteral("1 Hendra Gunawan 1978-03-02 Anak"));
    // Only good 1 moves, from 10 to 9, by the one suitcase handed over. The two cloths still due
    // take nothing from stock.
    QCOMPARE(StockOf(), QStringLiteral("1 9; 2 10; 3 5"));
    // `adaBarangDiserahkan` is set because the suitcase row hands something over. `lunas` is false
    // because USD 2,050 and IDR 1,500,000 are owed with nothing paid.
    QVERIFY(saved.adaBarangDiserahkan);
    QVERIFY(!saved.tanpaUangMuka);
    QVERIFY(!saved.lunas);
}

void RegistrationServiceTest::totalsPerCurrency_data()
{
    // `withLines` keeps or clears the other-cost rows. `totals` is the expected "currency cost
    // rate" per currency, joined with "; ".
    QTest::addColumn<bool>("withLines");
    QTest::addColumn<QString>("totals");
    QTest::newRow("package only") << false << "USD 2000 15000";
    // USD is 2000 + 150 - 100 = 2050 at rate 15000. The IDR cost of 1,500,000 gets rate 1 from the
    // lookup passed in.
    QTest::newRow("costs and a discount") << true << "USD 2050 15000; IDR 1500000 1";
}

void RegistrationServiceTest::totalsPerCurrency()
{
    QFETCH(bool, withLines);
    QFETCH(QString, totals);
    TPendaftaranInput in = ValidPendaftaran();
    if (!withLines)
        in.biayaLain.clear();
    QStringList parts;
    // `TotalBiaya` takes the rate from the lambda (15000 for USD, 1 for any other code), so the
    // totals do not depend on the rates table. Amounts stay in their own currency and are never
    // converted.
    for (const TTotalBiaya &t : TotalBiaya(in, [](const QString &c) { return c == "USD" ? Decimal(15000) : Decimal(1); }))
        parts << QStringLiteral("%1 %2 %3").arg(t.kodeUang, t.biaya.toString(), t.kurs.toString());
    QCOMPARE(parts.join(QStringLiteral("; ")), totals);
}

void RegistrationServiceTest::refused_data()
{
    // Each row gives a key choosing one change to the valid input, the exact validation message,
    // and the field the error points at. The field is empty for the stock overflow, which names
    // the goods instead.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("no employee") << "karyawan" << "Karyawan harus diisi" << "idkaryawan";
    QTest::newRow("no pilgrim") << "peserta" << "Peserta harus diisi" << "idpeserta";
    QTest::newRow("no package") << "paket" << "Paket harus diisi" << "idpakettravel";
    QTest::newRow("no room type") << "kamar" << "Tipe kamar harus diisi" << "idtipekamar";
    QTest::newRow("earlier pilgrimage without its year") << "haji" << "Tahun haji umroh harus diisi" << "tahunhajiumroh";
    // A planned year of 1899 counts as missing, so its message says the year must be filled rather
    // than that it is too early.
    QTest::newRow("planned year before 1900") << "tahun" << "Tahun rencana keberangkatan harus diisi" << "blnthnberangkat";
    QTest::newRow("no planned month") << "bulan" << "Bulan rencana keberangkatan harus diisi" << "blnthnberangkat";
    QTest::newRow("no package currency") << "uang" << "Belum ada biaya perjalanan" << "kodeuangpaket";
    QTest::newRow("negative cost") << "biayaminus" << "Biaya tidak boleh kurang dari 0 (baris 1)" << "pendaftarbiayalain.biaya";
    // Cost rows are numbered from 1, so `biayaLain[2]` is reported as "baris 3".
    QTest::newRow("negative discount") << "potonganminus" << "Potongan tidak boleh kurang dari 0 (baris 3)"
                                       << "pendaftarbiayalain.potongan";
    QTest::newRow("cost of 0") << "biaya0" << "Biaya harus diisi (baris 1)" << "pendaftarbiayalain.biaya";
    QTest::newRow("discount of 0") << "potongan0" << "Potongan harus diisi (baris 3)" << "pendaftarbiayalain.potongan";
    QTest::newRow("negative handover") << "diberikanminus" << "Qty Diberikan tidak boleh kurang dari 0 (baris 1)"
                                       << "pendaftarfasilitas.qtydiberikan";
    // The cloth row has 2 due, so handing over 3 exceeds what is due even with enough stock.
    QTest::newRow("handover beyond what is due") << "lebih" << "Jumlah yang diberikan melebihi ketentuan (baris 2)"
                                                 << "pendaftarfasilitas.qtydiberikan";
    // The stock check runs on the goods total, so it is reported by goods name and carries no
    // field.
    QTest::newRow("handover beyond the stock") << "stok" << "Jumlah yang diberikan melebihi stok: Kain Ihram" << "";
    QTest::newRow("goods twice") << "dobel" << "Barang Koper sudah ada di baris lain (baris 3)" << "pendaftarfasilitas.idbarang";
    QTest::newRow("heir without birth date") << "waris" << "Tanggal lahir ahli waris harus diisi (baris 1)"
                                             << "pendaftarwaris.tgllahir";
    QTest::newRow("passport without city") << "paspor" << "Kota paspor harus diisi" << "paspor.idkota";
    // This row and the duplicate-number row need an existing registration, which `refused` saves
    // first.
    QTest::newRow("same pilgrim, same month") << "bulansama" << "Peserta sudah mendaftar untuk keberangkatan bulan Maret 2027"
                                              << "idpeserta";
    QTest::newRow("number of another registration") << "nomor" << "Nomor bukti sudah ada" << "nomor";
}

void RegistrationServiceTest::refused()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(QString, field);
    // The first registration has no facilities, so it takes no stock. It uses the typed number
    // MANUAL-1, so the counter is not advanced. For the number case it departs in May, so the
    // same-month rule cannot fire before the duplicate-number check.
    if (change == "bulansama" || change == "nomor") {
        TPendaftaranInput first = ValidPendaftaran();
        first.fasilitas.clear();
        first.nomor = QStringLiteral("MANUAL-1");
        if (change == "nomor")
            first.blnThnBerangkat = QDate(2027, 5, 1);
        save(first);
    }
    // These snapshots are taken after that first save, so the checks below measure only the
    // refused save.
    const int registrations = CountRows(QStringLiteral("pendaftaran"));
    const QString stock = StockOf();
    const QString numbers = counter(dkPendaftaran);
    TPendaftaranInput in = ValidPendaftaran();
    if (change == "karyawan")
        in.idKaryawan = QVariant();
    else if (change == "peserta")
        in.idPeserta = QVariant();
    else if (change == "paket")
        in.idPaketTravel = QVariant();
    else if (change == "kamar")
        in.idTipeKamar = QVariant();
    else if (change == "haji") {
        // An earlier pilgrimage is claimed with year 1899, which the save treats as no year at
        // all.
        in.pernahHajiUmroh = true;
        in.tahunHajiUmroh = 1899;
    } else if (change == "tahun")
        in.blnThnBerangkat = QDate(1899, 3, 1);
    else if (change == "bulan")
        in.blnThnBerangkat = QDate();
    else if (change == "uang")
        in.kodeUangPaket.clear();
    else if (change == "biayaminus")
        in.biayaLain[0].biaya = Decimal(-150);
    else if (change == "potonganminus")
        in.biayaLain[2].potongan = Decimal(-100);
    else if (change == "biaya0")
        in.biayaLain[0].biaya = Decimal();
    else if (change == "potongan0")
        in.biayaLain[2].potongan = Decimal();
    else if (change == "diberikanminus")
        in.fasilitas[0].qtyDiberikan = Decimal(-1);
    else if (change == "lebih")
        in.fasilitas[1].qtyDiberikan = Decimal(3);
    else if (change == "stok") {
        // Good 2's stock is cut to 1 directly, so handing over both cloths exceeds the stock while
        // staying within what is due.
        m_db->exec("update stok set qty = 1 where idbarang = 2");
        in.fasilitas[1].qtyDiberikan = Decimal(2);
    } else if (change == "dobel")
        in.fasilitas.push_back(in.fasilitas[0]);
    else if (change == "waris")
        in.waris[0].tglLahir = QDate();
    else if (change == "paspor")
        in.paspor = {{QVariant(), QStringLiteral("B1234567"), QStringLiteral("AHMAD FAUZI"), QDate(2024, 1, 5), QDate(2029, 1, 5),
                      QVariant(), QString()}};
    else if (change == "nomor")
        in.nomor = QStringLiteral("MANUAL-1");
    // Taken after the stock case lowered good 2, so the comparison below sees only what the
    // refused save itself would move.
    const QString stockBefore = StockOf();
    // Only `EValidation` is caught. Any other exception fails the test, and a save that returns
    // normally reaches `QFAIL`.
    try {
        save(in);
        QFAIL("saved");
    } catch (const EValidation &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.field(), field);
    }
    // A refused save writes nothing: the registration count, the stock, the counter and the
    // passport table all keep their earlier values, including in the passport case.
    QCOMPARE(CountRows(QStringLiteral("pendaftaran")), registrations);
    QCOMPARE(StockOf(), stockBefore);
    QCOMPARE(counter(dkPendaftaran), numbers);
    QCOMPARE(CountRows(QStringLiteral("paspor")), 0);
    Q_UNUSED(stock);
}

void RegistrationServiceTest::sameMonthAllowedAfterCancellation()
{
    // The second registration of the same pilgrim departs in April, so the month rule lets it
    // through and it gets a higher id.
    const TSavedPendaftaran first = save(ValidPendaftaran());
    TPendaftaranInput other = ValidPendaftaran();
    other.blnThnBerangkat = QDate(2027, 4, 20);
    QVERIFY(save(other).id > first.id);
    // Cancelling the March registration directly with `batal = 1` frees that month, so a new March
    // registration for the pilgrim is accepted.
    m_db->exec(QStringLiteral("update pendaftaran set batal = 1 where idpendaftaran = %1").arg(first.id));
    QVERIFY(save(ValidPendaftaran()).id > 0);
    // Exactly one April row exists, and it is stored as 2027-04-01 although 2027-04-20 was
    // entered, so only the month and year of departure are kept.
    QCOMPARE(CountRows(QStringLiteral("pendaftaran"), QStringLiteral("blnthnberangkat = '2027-04-01'")), 1);
}

void RegistrationServiceTest::resaveRemovesACurrencyWithoutMoney()
{
    // The usual re-save pattern: the form carries the stored id and number, so the second save
    // edits the registration instead of adding one.
    TPendaftaranInput in = ValidPendaftaran();
    in.id = save(in).id;
    in.nomor = QStringLiteral("D00000001");
    // Removing the IDR cost leaves no IDR amount and no IDR money, so that currency's row
    // disappears. The remaining rows are renumbered 1 and 2 but keep cost ids 1 and 3.
    in.biayaLain.erase(in.biayaLain.begin() + 1);
    save(in);
    QCOMPARE(BiayaOf(in.id.toLongLong()), QStringLiteral("USD 2050 0 0"));
    QCOMPARE(Rows(QStringLiteral("select idx, idbiayalain from pendaftarbiayalain order by idx")), QStringLiteral("1 1; 2 3"));
}

void RegistrationServiceTest::resaveKeepsACurrencyHoldingMoney()
{
    TPendaftaranInput in = ValidPendaftaran();
    in.id = save(in).id;
    in.nomor = QStringLiteral("D00000001");
    // A down payment of IDR 1,000,000 goes to the IDR cost.
    TPembayaranInput dp = PaymentInto(in.id.toLongLong(), 1, "1000000");
    // Marked as a down payment, so it is stored as the registration's first payment.
    dp.uangMuka = true;
    SavePembayaran(*KxDB->FDBCon, lkPendaftaran, dp);
    // The IDR cost row is removed after money has reached it.
    in.biayaLain.erase(in.biayaLain.begin() + 1);
    save(in);
    // The IDR money stays where it is, owed nothing now, and balanced.
    QCOMPARE(BiayaOf(in.id.toLongLong()), QStringLiteral("IDR 0 1000000 0; USD 2050 0 0"));
    // An empty result means the balance check finds no mismatch after the re-save.
    QCOMPARE(BalanceMismatches(), QString());
}

void RegistrationServiceTest::resaveMovesStockByTheChange()
{
    // A hand-added line of 3 with 2 handed over, then 3: the stock ends
    // lower by 3 in all (2 taken, then 1 more).
    TPendaftaranInput in = ValidPendaftaran();
    // A single hand-added row replaces the package goods: good 3 with 3 due and 2 handed over.
    in.fasilitas = {{qint64(3), QStringLiteral("Mukena"), Decimal(3), Decimal(), Decimal(2), Decimal(5), Decimal()}};
    in.id = save(in).id;
    in.nomor = QStringLiteral("D00000001");
    // Good 3 falls from 5 to 3 when the first save hands over 2.
    QCOMPARE(StockOf(QStringLiteral("3")), QStringLiteral("3 3"));
    in.fasilitas[0].qtyDiberikan = Decimal(3);
    save(in);
    // Raising the handover from 2 to 3 takes only the difference of 1, leaving 2.
    QCOMPARE(StockOf(QStringLiteral("3")), QStringLiteral("3 2"));
    // Everything was handed over by the registration itself, so `qtylangsung` follows
    // `qtydiberikan` to 3.
    QCOMPARE(Rows(QStringLiteral("select qtydiberikan, qtylangsung from pendaftarfasilitas")), QStringLiteral("3 3"));
    // Saved again unchanged: nothing moves. A removed line gives its goods back.
    save(in);
    QCOMPARE(StockOf(QStringLiteral("3")), QStringLiteral("3 2"));
    in.fasilitas.clear();
    save(in);
    // Clearing the rows returns all 3 items to stock (2 back to 5) and deletes the facility rows.
    QCOMPARE(StockOf(QStringLiteral("3")), QStringLiteral("3 5"));
    QCOMPARE(CountRows(QStringLiteral("pendaftarfasilitas")), 0);
}

void RegistrationServiceTest::laterHandoverIsNotTakenAgain()
{
    TPendaftaranInput in = ValidPendaftaran();
    in.id = save(in).id;
    in.nomor = QStringLiteral("D00000001");
    // A facility handover later gave both cloths (its own document took them
    // from stock).
    m_db->exec(QStringLiteral("update pendaftarfasilitas set qtydiberikan = 2 where idpendaftaran = %1 and idbarang = 2").arg(in.id.toLongLong()));
    m_db->exec("update stok set qty = qty - 2 where idbarang = 2");
    QCOMPARE(StockOf(), QStringLiteral("1 9; 2 8; 3 5"));
    // The form shows what is handed over in all; saving it again takes nothing.
    in.fasilitas[1].qtyDiberikan = Decimal(2);
    // The form shows 2 in all, but the registration's own share has not changed, so the re-save
    // moves no stock.
    save(in);
    QCOMPARE(StockOf(), QStringLiteral("1 9; 2 8; 3 5"));
    QCOMPARE(Rows(QStringLiteral("select idbarang, qtydiberikan, qtylangsung from pendaftarfasilitas order by idx")),
             QStringLiteral("1 1 1; 2 2 0"));
    // With every row now fully handed over (1 of 1, 2 of 2), `statusfasilitas` is 1. The first
    // save stored 0 while the cloths stood at 0 of 2.
    QCOMPARE(KxDB->GetValue("select statusfasilitas from pendaftaran", vkInteger).toInt(), 1);
    // Fewer than the handover gave is refused, and so is dropping the line.
    in.fasilitas[1].qtyDiberikan = Decimal(1);
    // `Refusal` runs the call and returns the message it is refused with. The form may not go
    // below what another document already handed over.
    QCOMPARE(Refusal([&] { save(in); }),
             QStringLiteral("Qty Diberikan tidak boleh kurang dari 2 yang sudah diserahkan lewat pemberian fasilitas (baris 2)"));
    in.fasilitas.pop_back();
    // Dropping the row would give back goods that the handover document took, so removal is
    // refused too. The stock check confirms that neither refusal moved anything.
    QCOMPARE(Refusal([&] { save(in); }),
             QStringLiteral("Fasilitas Kain Ihram sudah diserahkan lewat pemberian fasilitas, tidak bisa dihapus"));
    QCOMPARE(StockOf(), QStringLiteral("1 9; 2 8; 3 5"));
}

void RegistrationServiceTest::resaveKeepsLunasWhenPaid()
{
    TPendaftaranInput in = ValidPendaftaran();
    in.biayaLain.clear();
    in.id = save(in).id;
    in.nomor = QStringLiteral("D00000001");
    // Other costs are cleared, so the package's USD 2,000 is all that is owed, and a payment of
    // 2000 settles it.
    TPembayaranInput dp = PaymentInto(in.id.toLongLong(), 3, "2000");
    dp.uangMuka = true;
    QVERIFY(SavePembayaran(*KxDB->FDBCon, lkPendaftaran, dp).lunas);
    in.ketentuanLain = QStringLiteral("Kamar dekat lift");
    // A re-save with an unrelated change recomputes `lunas` from the payments and keeps it at 1.
    QVERIFY(save(in).lunas);
    QCOMPARE(KxDB->GetValue("select lunas from pendaftaran", vkInteger).toInt(), 1);
    // A cost added afterwards leaves it owing again.
    in.biayaLain = {{qint64(1), QString(), QStringLiteral("USD"), Decimal(150), Decimal(), Decimal(15000), 0}};
    QVERIFY(!save(in).lunas);
    QCOMPARE(KxDB->GetValue("select lunas from pendaftaran", vkInteger).toInt(), 0);
}

void RegistrationServiceTest::guideOwesNothing()
{
    TPendaftaranInput in = ValidPendaftaran();
    // For a guide the package cost is stored as 0 and no other-cost rows are written. The
    // registration counts as paid and without down payment, even though the input carries the
    // usual costs.
    in.pembimbing = true;
    const TSavedPendaftaran saved = save(in);
    QVERIFY(saved.lunas);
    QVERIFY(saved.tanpaUangMuka);
    QCOMPARE(BiayaOf(saved.id), QStringLiteral("USD 0 0 0"));
    QCOMPARE(CountRows(QStringLiteral("pendaftarbiayalain")), 0);
    QCOMPARE(Rows(QStringLiteral("select biayapaket, lunas, pembimbing from pendaftaran")), QStringLiteral("0 1 1"));
}

void RegistrationServiceTest::passportOfThisPilgrim()
{
    // Pilgrim 2 has a passport; pilgrim 1 none.
    m_db->exec("insert into paspor (idpaspor, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) values "
               "(7, 2, '2024-01-05', 'X7777777', '2029-01-05', 'SITI AMINAH', 1)");
    TPendaftaranInput in = ValidPendaftaran();
    // A line that came with another pilgrim's passport id, of another date.
    in.paspor = {{qint64(7), QStringLiteral("B1234567"), QStringLiteral("AHMAD FAUZI"), QDate(2024, 2, 1), QDate(2029, 2, 1),
                  qint64(1), QString()}};
    const TSavedPendaftaran first = save(in);
    const qint64 idPaspor = KxDB->GetValue("select idpaspor from pendaftaran", vkLargeInt).toLongLong();
    QVERIFY(idPaspor != 7);
    QCOMPARE(Rows(QStringLiteral("select idpeserta, nomor, tanggal from paspor where idpaspor = %1").arg(idPaspor)),
             QStringLiteral("1 B1234567 2024-02-01"));
    QCOMPARE(Rows("select nomor from paspor where idpaspor = 7"), QStringLiteral("X7777777"));
    // With a passport attached, `statuspaspor` is 1. The first save, which had no passport, stored
    // 0.
    QCOMPARE(KxDB->GetValue("select statuspaspor from pendaftaran", vkInteger).toInt(), 1);
    // Another registration of the pilgrim with that passport's date reuses it.
    TPendaftaranInput second = in;
    // A different month keeps the same-month rule from refusing this second registration.
    second.blnThnBerangkat = QDate(2027, 6, 1);
    // Without an id, the save finds pilgrim 1's passport with the same date and reuses it, so the
    // table still holds only two passports.
    second.paspor[0].idPaspor = QVariant();
    const TSavedPendaftaran again = save(second);
    QCOMPARE(KxDB->GetValue(QStringLiteral("select idpaspor from pendaftaran where idpendaftaran = %1").arg(again.id), vkLargeInt)
                 .toLongLong(),
             idPaspor);
    QCOMPARE(CountRows(QStringLiteral("paspor")), 2);
    Q_UNUSED(first);
}

void RegistrationServiceTest::proposalKeptTakesTheCounter()
{
    TPendaftaranInput in = ValidPendaftaran();
    // The proposal alone does not consume a number; only a save that keeps it advances the
    // counter.
    in.nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkPendaftaran);
    in.nomor = in.nomorUsulan;
    QCOMPARE(in.nomor, QStringLiteral("D00000001"));
    // Another workstation took that number meanwhile: the counter's next is stored.
    m_db->exec("update nota set nomor = 1 where id = 3");
    QCOMPARE(save(in).nomor, QStringLiteral("D00000002"));
    // A number typed by hand is stored as it is and consumes nothing.
    TPendaftaranInput typed = ValidPendaftaran();
    typed.blnThnBerangkat = QDate(2027, 7, 1);
    typed.nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkPendaftaran);
    // The typed number differs from the proposal, so the counter stays at 2, as left by the
    // previous save.
    typed.nomor = QStringLiteral("REG/KHUSUS/01");
    QCOMPARE(save(typed).nomor, QStringLiteral("REG/KHUSUS/01"));
    QCOMPARE(counter(dkPendaftaran), QStringLiteral("2"));
    // A blank number on the form is refused.
    typed.nomor.clear();
    // The month is moved so that the blank number, not the month rule, is the reason for the
    // refusal.
    typed.blnThnBerangkat = QDate(2027, 8, 1);
    QCOMPARE(Refusal([&] { save(typed); }), QStringLiteral("Nomor harus diisi"));
}

void RegistrationServiceTest::takenProposalIsRefusedAndSkipped()
{
    TPendaftaranInput manual = ValidPendaftaran();
    manual.nomor = QStringLiteral("D00000001");
    manual.fasilitas.clear();
    // A typed number that happens to match the numbering format still leaves the counter at 0.
    save(manual);
    QCOMPARE(counter(dkPendaftaran), QStringLiteral("0"));
    TPendaftaranInput in = ValidPendaftaran();
    in.blnThnBerangkat = QDate(2027, 9, 1);
    in.nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkPendaftaran);
    in.nomor = in.nomorUsulan;
    // The proposal D00000001 collides with the stored row and is refused. Afterwards the next
    // proposal is D00000002, so the counter has moved past the taken number.
    QCOMPARE(Refusal([&] { save(in); }), QStringLiteral("Nomor bukti sudah ada"));
    QCOMPARE(CountRows(QStringLiteral("pendaftaran")), 1);
    // The counter stays past the taken number: the next proposal is free.
    QCOMPARE(ProposeDocumentNumber(*KxDB->FDBCon, dkPendaftaran), QStringLiteral("D00000002"));
    in.nomorUsulan = in.nomor = QStringLiteral("D00000002");
    QCOMPARE(save(in).nomor, QStringLiteral("D00000002"));
}

void RegistrationServiceTest::twoWorkstationsGetTwoNumbers()
{
    // A second connection stands for another workstation.
    auto other = m_db->openSecondConnection();
    TPendaftaranInput a = ValidPendaftaran();
    a.nomorUsulan = a.nomor = ProposeDocumentNumber(*KxDB->FDBCon, dkPendaftaran);
    TPendaftaranInput b = ValidPendaftaran();
    // Pilgrim 2 without facilities, so `b` meets neither `a`'s month rule nor its stock.
    b.idPeserta = 2;
    b.fasilitas.clear();
    b.nomorUsulan = b.nomor = ProposeDocumentNumber(*other, dkPendaftaran);
    // Both workstations are proposed the same number because proposing takes nothing.
    QCOMPARE(a.nomor, b.nomor);
    const QString first = save(a).nomor;
    const QString second = SavePendaftaran(*other, b).nomor;
    QCOMPARE(first, QStringLiteral("D00000001"));
    // Numbering inside the save gives the later save the counter's next number instead of a
    // duplicate.
    QCOMPARE(second, QStringLiteral("D00000002"));
}

void RegistrationServiceTest::editRules_data()
{
    // `state` is either an SQL SET clause applied to the registration or a key choosing a payment
    // setup.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("deleteMessage");
    const QString inUse = QStringLiteral("Data tidak dapat diubah karena sudah digunakan dalam proses");
    const QString deleteInUse = QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses");
    QTest::newRow("cancelled") << "batal = 1" << "Pendaftaran sudah dibatalkan" << "Pendaftaran sudah dibatalkan";
    QTest::newRow("posted") << "posted = 1" << inUse << deleteInUse;
    QTest::newRow("scheduled") << "statusjadwal = 1" << inUse << deleteInUse;
    QTest::newRow("departed") << "statusberangkat = 1" << inUse << deleteInUse;
    QTest::newRow("paid by installments") << "installment" << inUse << deleteInUse;
    // With only a down payment the registration can still be edited, which the empty message
    // expresses, but it cannot be deleted.
    QTest::newRow("down payment only") << "downpayment" << "" << deleteInUse;
}

void RegistrationServiceTest::editRules()
{
    QFETCH(QString, state);
    QFETCH(QString, message);
    QFETCH(QString, deleteMessage);
    TPendaftaranInput in = ValidPendaftaran();
    in.id = save(in).id;
    in.nomor = QStringLiteral("D00000001");
    const qint64 id = in.id.toLongLong();
    // Both payment states start with a down payment of 1,000,000. The installment state adds a
    // second, ordinary payment of 500,000.
    if (state == "installment" || state == "downpayment") {
        TPembayaranInput dp = PaymentInto(id, 1, "1000000");
        dp.uangMuka = true;
        SavePembayaran(*KxDB->FDBCon, lkPendaftaran, dp);
        if (state == "installment")
            SavePembayaran(*KxDB->FDBCon, lkPendaftaran, PaymentInto(id, 1, "500000"));
    } else {
        // The clause is pasted into an update with no WHERE. That is enough here because the reset
        // leaves only this one registration.
        m_db->exec(QStringLiteral("update pendaftaran set %1").arg(state));
    }
    in.ketentuanLain = QStringLiteral("diubah");
    QCOMPARE(Refusal([&] { save(in); }), message);
    QCOMPARE(Refusal([&] { DeletePendaftaran(*KxDB->FDBCon, id); }), deleteMessage);
    QCOMPARE(CountRows(QStringLiteral("pendaftaran")), 1);
    // The edit is stored only when no refusal was expected: one 'diubah' row in that case, none
    // otherwise.
    QCOMPARE(CountRows(QStringLiteral("pendaftaran"), QStringLiteral("ketentuanlain = 'diubah'")), message.isEmpty() ? 1 : 0);
}

void RegistrationServiceTest::deleteGivesGoodsBack()
{
    const TSavedPendaftaran saved = save(ValidPendaftaran());
    QCOMPARE(StockOf(), QStringLiteral("1 9; 2 10; 3 5"));
    // The delete returns the suitcase handed over at registration (9 back to 10) and removes the
    // registration with all its tables.
    DeletePendaftaran(*KxDB->FDBCon, saved.id);
    QCOMPARE(StockOf(), QStringLiteral("1 10; 2 10; 3 5"));
    for (const char *table : {"pendaftaran", "pendaftarbiaya", "pendaftarbiayalain", "pendaftarfasilitas", "pendaftarwaris"})
        QCOMPARE(CountRows(QString::fromLatin1(table)), 0);
    // A second delete finds nothing and is refused with the not-found message from `GoneMessage`.
    QCOMPARE(Refusal([&] { DeletePendaftaran(*KxDB->FDBCon, saved.id); }), GoneMessage());
}

void RegistrationServiceTest::deleteRefusedWithPayment()
{
    const TSavedPendaftaran saved = save(ValidPendaftaran());
    TPembayaranInput dp = PaymentInto(saved.id, 1, "1000000");
    dp.uangMuka = true;
    // Once a down payment exists the delete is refused, and the stock check shows the suitcase is
    // not given back.
    SavePembayaran(*KxDB->FDBCon, lkPendaftaran, dp);
    QCOMPARE(Refusal([&] { DeletePendaftaran(*KxDB->FDBCon, saved.id); }),
             QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses"));
    QCOMPARE(StockOf(), QStringLiteral("1 9; 2 10; 3 5"));
}

void RegistrationServiceTest::rightsAreChecked()
{
    // View and edit rights without insert refuse a new registration.
    GrantOnly(miPendaftaran, rmView | rmEdit);
    QCOMPARE(Refusal([] { save(ValidPendaftaran()); }), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    ActAsAdministrator();
    const TSavedPendaftaran saved = save(ValidPendaftaran());
    // Insert and edit rights without delete still refuse the delete, and the registration stays.
    GrantOnly(miPendaftaran, rmView | rmInsert | rmEdit);
    QCOMPARE(Refusal([&] { DeletePendaftaran(*KxDB->FDBCon, saved.id); }), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    QCOMPARE(CountRows(QStringLiteral("pendaftaran")), 1);
}

namespace {

// A save on its own connection in its own thread, so that the test can
// kill that connection while the save waits for a lock.
bool waitUntil(const std::function<bool()> &condition)
{
    // Polls the condition every 20 ms. It returns false once more than 10 seconds pass without it
    // holding, and true as soon as it does.
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 10000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

void RegistrationServiceTest::killedSaveLeavesNothing()
{
    // Both connections go to the main server so that the lock and the kill work on the same data.
    // The workstation's connection id is read so it can be killed later.
    auto workstation = m_db->openSecondConnection(TestDatabase::Server::Same);
    auto blocker = m_db->openSecondConnection(TestDatabase::Server::Same);
    const QString threadId = workstation->select(QStringLiteral("select connection_id()"))->textAt(0, 0);
    // Another transaction holds the suitcase's stock row: the save writes the
    // registration, its lines and the counter, then waits for that row.
    blocker->startTransaction();
    // Locking the suitcase's stock row in an open transaction stops the save part-way, after it
    // has written the registration, its rows and the counter.
    blocker->exec(QStringLiteral("select * from stok where idbarang = 1 for update"));
    TPendaftaranInput in = ValidPendaftaran();
    in.nomorUsulan = in.nomor = QStringLiteral("D00000001");
    // The save runs in its own thread because it blocks on the lock. Its error text is kept in
    // `thread.error`.
    SaveThread thread([&] { SavePendaftaran(*workstation, in); });
    thread.start();
    // Waits until the server's process list shows the workstation running its `insert into stok`
    // statement, which means the save is waiting on the locked row.
    QVERIFY(waitUntil([&] {
        return KxDB->GetValue(QStringLiteral("select count(*) from information_schema.processlist where id = %1 "
                                             "and info like 'insert into stok%'")
                                  .arg(threadId),
                              vkInteger)
                   .toInt()
               == 1;
    }));
    // The kill is sent from the main connection and ends the workstation's connection in the
    // middle of its transaction.
    KxDB->ExecSQL(QStringLiteral("kill %1").arg(threadId));
    QVERIFY(thread.wait(10000));
    QVERIFY(!thread.error.isEmpty());
    // Releasing the lock afterwards ensures that nothing the blocker held can explain the outcome.
    blocker->rollback();
    for (const char *table : {"pendaftaran", "pendaftarbiaya", "pendaftarbiayalain", "pendaftarfasilitas", "pendaftarwaris", "paspor"})
        QCOMPARE(CountRows(QString::fromLatin1(table)), 0);
    // The untouched stock and the counter still at "0" show that everything the save wrote was
    // rolled back with it.
    QCOMPARE(StockOf(), QStringLiteral("1 10; 2 10; 3 5"));
    QCOMPARE(counter(dkPendaftaran), QStringLiteral("0"));
    // The connection does not carry on in autocommit: it reconnects only
    // for the next save, which then succeeds.
    QCOMPARE(SavePendaftaran(*workstation, in).nomor, QStringLiteral("D00000001"));
}

void RegistrationServiceTest::loadsWhatWasSaved()
{
    TPendaftaranInput in = ValidPendaftaran();
    in.pernahHajiUmroh = true;
    in.tahunHajiUmroh = 2019;
    in.paspor = {{QVariant(), QStringLiteral("B1234567"), QStringLiteral("AHMAD FAUZI"), QDate(2024, 2, 1), QDate(2029, 2, 1),
                  qint64(1), QString()}};
    const TSavedPendaftaran saved = save(in);
    // Loading returns the input as the form holds it, plus display names and flags that the save
    // does not take.
    const TPendaftaranData data = LoadPendaftaran(*KxDB->FDBCon, saved.id);
    QCOMPARE(data.input.nomor, QStringLiteral("D00000001"));
    QCOMPARE(data.input.tahunHajiUmroh, 2019);
    QCOMPARE(data.namaPeserta, QStringLiteral("AHMAD FAUZI"));
    QCOMPARE(data.namaPaket, QStringLiteral("UMROH MARET"));
    QCOMPARE(data.namaKaryawan, QStringLiteral("Rina Marlina"));
    QVERIFY(data.tanpaUangMuka);
    QCOMPARE(int(data.input.biayaLain.size()), 3);
    // The discount row, with cost 0 and discount 100, loads with `jenis` 1.
    QCOMPARE(data.input.biayaLain[2].jenis, 1);
    // `qtyStok` shows the stock as it is now, 9 after the suitcase was taken.
    QCOMPARE(data.input.fasilitas[0].qtyStok, Decimal(9));
    QCOMPARE(int(data.input.paspor.size()), 1);
    // The passport's city id 1 is loaded with its name.
    QCOMPARE(data.input.paspor[0].kota, QStringLiteral("BANDUNG"));
    // Saving the loaded registration again changes nothing.
    TPendaftaranInput again = data.input;
    // Re-saving the loaded form unchanged leaves the totals and stock exactly as the first save
    // stored them.
    save(again);
    QCOMPARE(BiayaOf(saved.id), QStringLiteral("IDR 1500000 0 0; USD 2050 0 0"));
    QCOMPARE(StockOf(), QStringLiteral("1 9; 2 10; 3 5"));
    // An id with no registration is refused with "Data tidak ditemukan".
    QCOMPARE(Refusal([] { LoadPendaftaran(*KxDB->FDBCon, 999); }), QStringLiteral("Data tidak ditemukan"));
}

void RegistrationServiceTest::packageFacilitiesForTheSex()
{
    // Formats each row as "name due stock" so both sexes can be compared in one string.
    auto names = [](const std::vector<TPendaftarFasilitas> &lines) {
        QStringList list;
        for (const TPendaftarFasilitas &l : lines)
            list << QStringLiteral("%1 %2 %3").arg(l.nama, l.qty.toString(), l.qtyStok.toString());
        return list.join(QStringLiteral("; "));
    };
    // Package 1 gives men the suitcase and two cloths, and women the suitcase and one prayer
    // garment. The last number is the current stock.
    QCOMPARE(names(LoadPaketFasilitas(*KxDB->FDBCon, 1, QStringLiteral("Laki-laki"))), QStringLiteral("Koper 1 10; Kain Ihram 2 10"));
    QCOMPARE(names(LoadPaketFasilitas(*KxDB->FDBCon, 1, QStringLiteral("Perempuan"))), QStringLiteral("Koper 1 10; Mukena 1 5"));
}

void RegistrationServiceTest::onlineRegistrationTakenOver()
{
    // Online pilgrim 71 has the identity number that the take-over below matches to the registered
    // pilgrim 2.
    m_db->exec("insert into pesertaonline (idpeserta, noktp, nama, jnskelamin, alamat) values "
               "(70, '3201999', 'RINA ONLINE', 'Perempuan', 'Jl. Daring 1'), (71, '3273010102', 'SITI DARING', 'Perempuan', '')");
    m_db->exec("insert into pendaftaranonline (idpendaftaran, tanggal, idpeserta, pesertaonline, idpakettravel, paspor_nama, "
               "paspor_nomor, paspor_tanggal, paspor_tglberlaku) values (5, now(), 70, 1, 1, 'RINA ONLINE', 'C5555', '2024-01-01', "
               "'2029-01-01'), (6, now(), 71, 1, 1, null, null, null, null)");
    // Both online registrations are still open before any take-over.
    QCOMPARE(KxDB->OpenReadOnlyQuery(OpenOnlineRegistrationsSql())->recordCount(),
             2);
    TOnlineTakeOver taken = TakeOverOnline(*KxDB->FDBCon, 5);
    // A null registration id means this online registration has not been registered yet.
    QVERIFY(taken.idPendaftaran.isNull());
    const TPendaftaranInput &in = taken.data.input;
    // The online pilgrim became a pilgrim of the register.
    QCOMPARE(taken.data.namaPeserta, QStringLiteral("RINA ONLINE"));
    // The take-over created a pilgrim row that keeps the online pilgrim id 70 and the identity
    // number.
    QCOMPARE(Rows("select idpesertaonline, noktp, nama from peserta where nama = 'RINA ONLINE'"), QStringLiteral("70 3201999 RINA ONLINE"));
    // The package's currency, price, month and room type are filled the same way as when choosing
    // a package.
    QCOMPARE(in.kodeUangPaket, QStringLiteral("USD"));
    QCOMPARE(in.biayaPaket, Decimal(2000));
    QCOMPARE(in.blnThnBerangkat, QDate(2027, 3, 1));
    QCOMPARE(in.idTipeKamar, QVariant(qint64(2)));
    // A woman: the suitcase and the prayer garment.
    QCOMPARE(int(in.fasilitas.size()), 2);
    QCOMPARE(in.paspor.front().nomor, QStringLiteral("C5555"));
    // An online pilgrim whose identity number is registered already is that pilgrim.
    QCOMPARE(TakeOverOnline(*KxDB->FDBCon, 6).data.input.idPeserta, QVariant(qint64(2)));
    // Saved once; a second registration from it is refused, and taking it
    // over again shows the registration made.
    TPendaftaranInput reg = in;
    // An employee is set and the passport dropped before the save.
    reg.idKaryawan = 1;
    reg.paspor.clear();
    const qint64 id = save(reg).id;
    TPendaftaranInput twice = reg;
    twice.blnThnBerangkat = QDate(2027, 5, 1);
    // The same online registration cannot be registered a second time, even for another month.
    QCOMPARE(Refusal([&] { save(twice); }), QStringLiteral("Pendaftaran online ini sudah didaftarkan"));
    // Taking it over again now reports the registration that was made from it.
    QCOMPARE(TakeOverOnline(*KxDB->FDBCon, 5).idPendaftaran, QVariant(id));
    // After that, only the other online registration is still listed as open.
    QCOMPARE(KxDB->OpenReadOnlyQuery(OpenOnlineRegistrationsSql())->recordCount(),
             1);
}

// Two workstations open one registration; the first saves its change, the
// second is refused and nothing of it is written.
void RegistrationServiceTest::twoWorkstationsEditOneRegistration()
{
    const qint64 id = save(ValidPendaftaran()).id;
    // Both forms are loaded from the same saved state. The first is saved through another
    // connection before the second is saved.
    TPendaftaranInput first = LoadPendaftaran(*KxDB->FDBCon, id).input;
    TPendaftaranInput second = first;
    first.ketentuanLain = QStringLiteral("Kamar dekat lift");
    auto other = m_db->openSecondConnection();
    other->open();
    SavePendaftaran(*other, first);
    second.ketentuanLain = QStringLiteral("Kamar lantai dasar");
    second.biayaLain.pop_back();
    // The second form is stale, so it is refused with `StaleDataMessage`.
    QCOMPARE(Refusal([&] { save(second); }), StaleDataMessage());
    QCOMPARE(Rows("select ketentuanlain from pendaftaran"), QStringLiteral("Kamar dekat lift"));
    // None of the second form's changes are written: the text of the first save stays, and the
    // dropped cost row is still there.
    QCOMPARE(CountRows(QStringLiteral("pendaftarbiayalain")), 3);
}

// A facility handover at another workstation after the registration form
// was opened: the form's save would take one item too few from stock (it
// counted the handover's item as its own); it is refused instead.
void RegistrationServiceTest::handoverSinceLoadedRefusesTheSave()
{
    const qint64 id = save(ValidPendaftaran()).id;
    TPendaftaranInput form = LoadPendaftaran(*KxDB->FDBCon, id).input;
    // The handover document gives one cloth (good 2), taking it from stock: 10 down to 9.
    TPemberianFasilitasInput handover;
    handover.idPendaftaran = id;
    handover.tanggal = QDateTime(QDate(2026, 12, 15), QTime(11, 0));
    handover.idKaryawan = 1;
    handover.lines.push_back(TPemberianFasilitasLine{});
    handover.lines.back().idBarang = 2;
    handover.lines.back().qtyDiberikan = Decimal(1);
    SavePemberianFasilitas(*KxDB->FDBCon, handover);
    QCOMPARE(StockOf(), QStringLiteral("1 9; 2 9; 3 5"));
    // The form was loaded before the handover and still shows 0 handed over. Setting 2 would count
    // the handover's cloth as the registration's own.
    form.fasilitas[1].qtyDiberikan = Decimal(2);
    QCOMPARE(Refusal([&] { save(form); }), StaleDataMessage());
    QCOMPARE(StockOf(), QStringLiteral("1 9; 2 9; 3 5"));
    // Reloaded, it takes the one item left.
    form = LoadPendaftaran(*KxDB->FDBCon, id).input;
    // The reloaded form shows 1 handed over, so raising it to 2 takes the single remaining cloth:
    // 9 down to 8.
    form.fasilitas[1].qtyDiberikan = Decimal(2);
    save(form);
    QCOMPARE(StockOf(), QStringLiteral("1 9; 2 8; 3 5"));
}

// On a cluster the lock a save takes on the pilgrim is not seen at
// another office. A registration that counts writes the pilgrim's row, so
// that two offices registering him at once meet at commit (1213) and the
// second runs again into the month rule; a cancelled registration saved
// again writes it too. The online take-over holds in a key of its own.
void RegistrationServiceTest::oneRegistrationPerPilgrimAndMonthOnEveryServer()
{
    // `PilgrimVersion` tracks writes to pilgrim 1's row. The new registration and its edit each
    // raise it by one.
    const int before = PilgrimVersion(1);
    const TSavedPendaftaran first = save(ValidPendaftaran());
    QCOMPARE(PilgrimVersion(1), before + 1);
    TPendaftaranInput edit = LoadPendaftaran(*KxDB->FDBCon, first.id).input;
    edit.ketentuanLain = QStringLiteral("Kamar dekat lift");
    save(edit);
    QCOMPARE(PilgrimVersion(1), before + 2);
    // The refused March registration leaves the version unchanged, so a refused save writes
    // nothing to the pilgrim.
    QCOMPARE(Refusal([&] { save(ValidPendaftaran()); }), QStringLiteral("Peserta sudah mendaftar untuk keberangkatan bulan Maret 2027"));
    QCOMPARE(PilgrimVersion(1), before + 2);
    // One registration per online registration.
    m_db->exec(QStringLiteral("update pendaftaran set idpendaftaranonline = 5 where idpendaftaran = %1").arg(first.id));
    int code = 0;
    try {
        // The raw insert copies that registration for pilgrim 2 with another number, so only the
        // online registration id can collide.
        m_db->exec(QStringLiteral("insert into pendaftaran (nomor, tanggal, idkaryawan, iduser, idpeserta, idpakettravel, "
                                  "kodeuangpaket, kurspaket, biayapaket, idtipekamar, blnthnberangkat, idpendaftaranonline) "
                                  "select 'D-ONLINE', tanggal, idkaryawan, iduser, 2, idpakettravel, kodeuangpaket, kurspaket, "
                                  "biayapaket, idtipekamar, blnthnberangkat, 5 from pendaftaran where idpendaftaran = %1")
                       .arg(first.id));
    } catch (const EDatabaseError &e) {
        code = e.code();
    }
    // The database itself refuses the copy with MySQL's duplicate-key error 1062, leaving one
    // registration.
    QCOMPARE(code, 1062);
    QCOMPARE(CountRows(QStringLiteral("pendaftaran")), 1);
}

JELAVA_TEST_MAIN(RegistrationServiceTest)
#include "tst_registrationservice.moc"
