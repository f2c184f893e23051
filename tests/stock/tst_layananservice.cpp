// The travel services: the register's required fields in their order and
// its lists, `stok` 0 on insert and the deposit balance never written by
// it; deposit entries signed by their direction (a withdrawal stored with
// `masuk` 0 and a negative `keluar`), the rate of the preset currency never
// 0, deposit services and reference-currency cash holders only; purchases
// numbered as "Layanan Beli" inside the save, at the currency's selling
// rate, moving neither the stock nor the deposit, editable and deletable
// only while unposted, and a second workstation's stale edit refused.

#include "Refusal.h"
#include "StockFixture.h"
#include "access/MenuIndex.h"
#include "stock/DepositLayananService.h"
#include "stock/LayananBeliService.h"
#include "stock/LayananService.h"
#include "units/DocumentNumbers.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "TestMain.h"

namespace {

// A valid service input: supplier kind Rekanan with company 1, unit pax, kind LA and the deposit
// flag set. Each refusal case breaks it in one place.
TLayananInput service()
{
    TLayananInput in;
    in.namaLayanan = QStringLiteral("Handling Bandara");
    in.penyedia = QStringLiteral("Rekanan");
    in.idPerushPenyedia = 1;
    in.satuan = QStringLiteral("pax");
    in.jenisLayanan = QStringLiteral("LA");
    in.deposit = true;
    return in;
}

// A valid deposit of the given amount in IDR, paid to holder 2, for service 1 unless another id is
// given. The amount is parsed from text, so signed and decimal amounts are written as strings. The
// apostrophes in the note come back intact in signedDeposits.
TDepositLayananInput deposit(const char *nominal, int idLayanan = 1)
{
    TDepositLayananInput in;
    in.tanggal = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
    in.idKaryawan = 1;
    in.idLayanan = idLayanan;
    in.kodeUang = QStringLiteral("IDR");
    in.nominal = Decimal::fromText(nominal);
    in.keterangan = QStringLiteral("Top up 'Maret'");
    in.idPenyimpan = 2;
    return in;
}

// A valid purchase of 4 units of service 2 at 85.5 USD, paid from holder 1, with no number set.
TLayananBeliInput purchase()
{
    TLayananBeliInput in;
    in.tanggal = QDateTime(QDate(2025, 3, 6), QTime(14, 0));
    in.idLayanan = 2;
    in.jumlah = 4;
    in.hargaBeli = Decimal::fromText("85.5");
    in.kodeUang = QStringLiteral("USD");
    in.idPenyimpan = 1;
    return in;
}


} // namespace

class LayananServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void serviceRefused_data();
    void serviceRefused();
    void serviceSavedWithoutItsBalances();
    void signedDeposits();
    void depositRateOfTheCurrency_data();
    void depositRateOfTheCurrency();
    void depositRefused_data();
    void depositRefused();
    void purchaseSaved();
    void purchaseRefused_data();
    void purchaseRefused();
    void purchaseNumbers();
    void purchaseEditedAndDeletedUnposted();
    void twoWorkstationsEditOnePurchase();
    void purchaseRights();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void LayananServiceTest::initTestCase()
{
    REQUIRE_STOCK_SERVER();
    m_db = CreateStockDatabase(QStringLiteral("layananservice"));
}

void LayananServiceTest::init()
{
    // Every test starts from the seeded data, where only service 3 has a deposit balance: 250000.
    ResetStockData(*m_db);
    ActAsClerk();
}

void LayananServiceTest::cleanupTestCase()
{
    m_db.reset();
}

void LayananServiceTest::serviceRefused_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    // Rows that blank several fields expect the message of the first field checked, which fixes
    // the order: name, supplier kind, service kind. A name of spaces alone counts as missing.
    QTest::newRow("no name, no kind") << 0 << "Nama Layanan harus diisi" << "namalayanan";
    QTest::newRow("no supplier kind, no kind") << 1 << "Penyedia harus diisi" << "penyedia";
    QTest::newRow("no service kind") << 2 << "Jenis Layanan harus diisi" << "jenislayanan";
    // An unknown kind is refused with the allowed values listed in the message.
    QTest::newRow("unknown supplier kind") << 3 << "Penyedia \"Agen\" tidak dikenal; pilih salah satu: Rekanan, Sendiri"
                                           << "penyedia";
    QTest::newRow("unknown service kind")
        << 4 << "Jenis Layanan \"Bus\" tidak dikenal; pilih salah satu: Tiketing, Hotel, LA, Visa" << "jenislayanan";
}

void LayananServiceTest::serviceRefused()
{
    QFETCH(int, variant);
    QFETCH(QString, message);
    QFETCH(QString, field);
    TLayananInput in = service();
    switch (variant) {
    case 0: in.namaLayanan = QStringLiteral("  "); in.penyedia.clear(); in.jenisLayanan.clear(); break;
    case 1: in.penyedia.clear(); in.jenisLayanan.clear(); break;
    case 2: in.jenisLayanan.clear(); break;
    case 3: in.penyedia = QStringLiteral("Agen"); break;
    case 4: in.jenisLayanan = QStringLiteral("Bus"); break;
    }
    // Each case must throw EValidation carrying both the message and the field at fault. Reaching
    // QFAIL means the save went through.
    try {
        SaveLayanan(*KxDB->FDBCon, in);
        QFAIL("saved");
    } catch (const EValidation &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.field(), field);
    }
    // A refusal writes nothing: only the three seeded services remain.
    QCOMPARE(CountRows("layanan"), 3);
}

void LayananServiceTest::serviceSavedWithoutItsBalances()
{
    // A new service gets stok 0 and nominaldeposit 0.
    const qint64 id = SaveLayanan(*KxDB->FDBCon, service());
    QCOMPARE(RowsText(QStringLiteral("select namalayanan, penyedia, idperushpenyedia, stok, satuan, jenislayanan, "
                                     "deposit, nominaldeposit from layanan where idlayanan = %1")
                          .arg(id)),
             QString("Handling Bandara:Rekanan:1:0:pax:LA:1:0"));
    // Balances moved meanwhile stay as they are through an edit.
    m_db->exec(QStringLiteral("update layanan set stok = 3, nominaldeposit = 750000 where idlayanan = %1").arg(id));
    // LoadLayanan returns the stored row as an input ready for editing.
    TLayananInput edit = LoadLayanan(*KxDB->FDBCon, id);
    QCOMPARE(edit.namaLayanan, QString("Handling Bandara"));
    edit.namaLayanan = QStringLiteral("Handling Bandara Jeddah");
    edit.penyedia = QStringLiteral("Sendiri");
    edit.idPerushPenyedia = QVariant();
    edit.deposit = false;
    // Saving the edited input updates the same row and returns its id. The stok 3 and 750000
    // written directly survive the edit, and the cleared company is stored as null, read back as
    // '-'.
    QCOMPARE(SaveLayanan(*KxDB->FDBCon, edit), id);
    QCOMPARE(RowsText(QStringLiteral("select namalayanan, penyedia, ifnull(idperushpenyedia, '-'), stok, deposit, "
                                     "nominaldeposit from layanan where idlayanan = %1")
                          .arg(id)),
             QString("Handling Bandara Jeddah:Sendiri:-:3:0:750000"));
}

// A deposit of 2000000 then one of -500000 leave the balance 1500000
// higher; the withdrawal is stored with masuk 0 and keluar -500000.
void LayananServiceTest::signedDeposits()
{
    const qint64 first = SaveDepositLayanan(*KxDB->FDBCon, deposit("2000000", 3));
    const qint64 second = SaveDepositLayanan(*KxDB->FDBCon, deposit("-500000", 3));
    // The second entry gets the id right after the first.
    QCOMPARE(second, first + 1);
    QCOMPARE(RowsText("select iddepositlayanan, idlayanan, masuk, keluar, kodeuang, kurs, idpenyimpan, keterangan "
                      "from lananandeposit order by iddepositlayanan"),
             QStringLiteral("%1:3:2000000:0:IDR:1:2:Top up 'Maret' %2:3:0:-500000:IDR:1:2:Top up 'Maret'")
                 .arg(first)
                 .arg(second));
    // Service 3 started at 250000, so 250000 + 2000000 - 500000 = 1750000. Service 1 has no
    // entries here and stays at 0.
    QCOMPARE(RowsText("select nominaldeposit from layanan where idlayanan = 3"), QString("1750000"));
    QCOMPARE(RowsText("select nominaldeposit from layanan where idlayanan = 1"), QString("0"));
}

void LayananServiceTest::depositRateOfTheCurrency_data()
{
    QTest::addColumn<QString>("kodeUang");
    QTest::addColumn<QString>("kurs");
    QTest::addColumn<QString>("stored");
    // A rate of 0 makes the save use the currency's own rate: IDR is stored with 1 and USD with
    // its selling rate, 15000. A rate that is given, such as 4000 for SAR, is stored as it is.
    QTest::newRow("preset IDR") << "IDR" << "0" << "1";
    QTest::newRow("USD at its selling rate") << "USD" << "0" << "15000";
    QTest::newRow("rate the form showed") << "SAR" << "4000" << "4000";
}

void LayananServiceTest::depositRateOfTheCurrency()
{
    QFETCH(QString, kodeUang);
    QFETCH(QString, kurs);
    QFETCH(QString, stored);
    TDepositLayananInput in = deposit("100");
    in.kodeUang = kodeUang;
    in.kurs = Decimal::fromText(kurs);
    SaveDepositLayanan(*KxDB->FDBCon, in);
    QCOMPARE(RowsText("select kurs from lananandeposit"), stored);
}

void LayananServiceTest::depositRefused_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("message");
    // Rows that blank two fields expect the message of the first one checked: employee before
    // service, service before holder, holder before amount.
    QTest::newRow("no employee") << 0 << "Karyawan harus diisi";
    QTest::newRow("no service") << 1 << "Layanan harus diisi";
    QTest::newRow("no cash holder") << 2 << "Dibayar ke harus diisi";
    QTest::newRow("nominal 0") << 3 << "Nominal tidak boleh 0";
    // Service 2 has no deposit, and holder 3 keeps a currency other than the reference one. A
    // currency code of a single space counts as missing.
    QTest::newRow("service without deposit") << 4 << "Layanan ini tidak memakai deposit";
    QTest::newRow("holder of another currency") << 5 << "Dibayar via harus penyimpan uang dengan mata uang acuan";
    QTest::newRow("unknown currency") << 6 << "Kode Uang XYZ tidak dikenal";
    QTest::newRow("currency missing") << 7 << "Kode Uang harus diisi";
}

void LayananServiceTest::depositRefused()
{
    QFETCH(int, variant);
    QFETCH(QString, message);
    TDepositLayananInput in = deposit("100000");
    switch (variant) {
    case 0: in.idKaryawan = QVariant(); in.idLayanan = QVariant(); break;
    case 1: in.idLayanan = QVariant(); in.idPenyimpan = QVariant(); break;
    case 2: in.idPenyimpan = QVariant(); in.nominal = Decimal(); break;
    case 3: in.nominal = Decimal(); break;
    case 4: in.idLayanan = 2; break;
    case 5: in.idPenyimpan = 3; break;
    case 6: in.kodeUang = QStringLiteral("XYZ"); break;
    case 7: in.kodeUang = QStringLiteral(" "); break;
    }
    QCOMPARE(RefusalOf([&] { SaveDepositLayanan(*KxDB->FDBCon, in); }), message);
    // After any refusal nothing has been written: there is no deposit row, and the total balance
    // stays at the seeded 250000.
    QCOMPARE(CountRows("lananandeposit"), 0);
    QCOMPARE(RowsText("select sum(nominaldeposit) from layanan"), QString("250000"));
}

void LayananServiceTest::purchaseSaved()
{
    // The proposal passed in is taken while it is still free, here BL00000001.
    const TSavedLayananBeli saved = SaveLayananBeli(*KxDB->FDBCon, purchase(), QStringLiteral("BL00000001"));
    QCOMPARE(saved.nomor, QString("BL00000001"));
    // The USD purchase stores the selling rate 15000 next to the unit cost, unposted and without a
    // journal number.
    QCOMPARE(RowsText(QStringLiteral("select nomor, cast(tanggal as char), idlayanan, jumlah, kodeuang, kurs, "
                                     "hargabeli, idpenyimpan, posted, ifnull(nojurnal, '-') from layananbeli "
                                     "where idlayananbeli = %1")
                          .arg(saved.id)),
             QString("BL00000001:2025-03-06 14:00:00:2:4:USD:15000:85.5:1:0:-"));
    // Saving a purchase changes neither the stock nor the deposit balance of any service.
    QCOMPARE(RowsText("select idlayanan, stok, nominaldeposit from layanan order by idlayanan"),
             QString("1:0:0 2:0:0 3:0:250000"));
    // The next proposal has moved on to BL00000002.
    QCOMPARE(ProposeDocumentNumber(*KxDB->FDBCon, dkLayananBeli), QString("BL00000002"));
}

void LayananServiceTest::purchaseRefused_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("message");
    // Again, blanked pairs fix the order of the checks: service, quantity, unit cost, currency,
    // holder.
    QTest::newRow("no service") << 0 << "Layanan harus diisi";
    QTest::newRow("quantity 0") << 1 << "Jumlah harus bilangan bulat paling sedikit 1";
    QTest::newRow("unit cost 0") << 2 << "Biaya Satuan harus diisi";
    QTest::newRow("negative unit cost") << 3 << "Biaya Satuan tidak boleh kurang dari 0";
    QTest::newRow("no currency") << 4 << "Kode Uang harus diisi";
    QTest::newRow("no cash holder") << 5 << "Dibaya via harus diisi";
    QTest::newRow("holder of another currency") << 6 << "Dibayar via harus penyimpan uang dengan mata uang acuan";
    QTest::newRow("number of another purchase") << 7 << "Nomor bukti sudah ada";
}

void LayananServiceTest::purchaseRefused()
{
    QFETCH(int, variant);
    QFETCH(QString, message);
    // One purchase is saved first. Row 7's typed BL00000001 is refused as already existing, and
    // one row remains after the refused save.
    SaveLayananBeli(*KxDB->FDBCon, purchase());
    TLayananBeliInput in = purchase();
    switch (variant) {
    case 0: in.idLayanan = QVariant(); in.jumlah = 0; break;
    case 1: in.jumlah = 0; in.hargaBeli = Decimal(); break;
    case 2: in.hargaBeli = Decimal(); in.kodeUang.clear(); break;
    case 3: in.hargaBeli = Decimal(-5); break;
    case 4: in.kodeUang.clear(); in.idPenyimpan = QVariant(); break;
    case 5: in.idPenyimpan = QVariant(); break;
    case 6: in.idPenyimpan = 3; break;
    case 7: in.nomor = QStringLiteral("BL00000001"); break;
    }
    // Every refused save is offered BL00000002, and the proposal is still BL00000002 afterwards,
    // so a refusal consumes no number.
    QCOMPARE(RefusalOf([&] { SaveLayananBeli(*KxDB->FDBCon, in, QStringLiteral("BL00000002")); }), message);
    QCOMPARE(CountRows("layananbeli"), 1);
    QCOMPARE(ProposeDocumentNumber(*KxDB->FDBCon, dkLayananBeli), QString("BL00000002"));
}

void LayananServiceTest::purchaseNumbers()
{
    // Two workstations showed the same proposal; each save takes its own.
    const QString shown = ProposeDocumentNumber(*KxDB->FDBCon, dkLayananBeli);
    // A second connection stands for another workstation.
    auto other = m_db->openSecondConnection();
    TLayananBeliInput in = purchase();
    in.nomor = shown;
    // Both saves carry the same shown number. The first takes BL00000001; the second gets the next
    // one, BL00000002.
    const TSavedLayananBeli first = SaveLayananBeli(*other, in, shown);
    const TSavedLayananBeli second = SaveLayananBeli(*KxDB->FDBCon, in, shown);
    QCOMPARE(first.nomor, QString("BL00000001"));
    QCOMPARE(second.nomor, QString("BL00000002"));
    // A number typed by hand is kept and consumes nothing.
    in.nomor = QStringLiteral("BL-MANUAL-7");
    // A typed number that differs from the proposal is stored as typed, and the proposal stays at
    // BL00000003.
    QCOMPARE(SaveLayananBeli(*KxDB->FDBCon, in, QStringLiteral("BL00000003")).nomor, QString("BL-MANUAL-7"));
    QCOMPARE(ProposeDocumentNumber(*KxDB->FDBCon, dkLayananBeli), QString("BL00000003"));
    // The unique key of the numbers holds whatever a program does.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             m_db->exec("insert into layananbeli (nomor, idlayanan, kodeuang) values ('BL00000001', 1, 'IDR')"));
}

void LayananServiceTest::purchaseEditedAndDeletedUnposted()
{
    const TSavedLayananBeli saved = SaveLayananBeli(*KxDB->FDBCon, purchase());
    // LoadLayananBeli brings back the number, quantity and holder as stored.
    TLayananBeliInput edit = LoadLayananBeli(*KxDB->FDBCon, saved.id);
    QCOMPARE(edit.nomor, saved.nomor);
    QCOMPARE(edit.jumlah, 4);
    QCOMPARE(edit.idPenyimpan.toInt(), 1);
    edit.jumlah = 6;
    // Switching to SAR in an edit stores SAR's rate, 4000, and keeps the number.
    edit.kodeUang = QStringLiteral("SAR");
    QCOMPARE(SaveLayananBeli(*KxDB->FDBCon, edit).nomor, saved.nomor);
    QCOMPARE(RowsText("select nomor, jumlah, kodeuang, kurs from layananbeli"),
             saved.nomor + QStringLiteral(":6:SAR:4000"));
    // A save without a number keeps the stored one.
    edit = LoadLayananBeli(*KxDB->FDBCon, saved.id);
    edit.nomor.clear();
    QCOMPARE(SaveLayananBeli(*KxDB->FDBCon, edit).nomor, saved.nomor);

    // Once the purchase is posted, both edit and delete are refused with the posted message, and
    // the row keeps quantity 6.
    m_db->exec("update layananbeli set posted = 1, nojurnal = 'JU-0001'");
    QCOMPARE(RefusalOf([&] { SaveLayananBeli(*KxDB->FDBCon, edit); }), PostedMessage());
    QCOMPARE(RefusalOf([&] { DeleteLayananBeli(*KxDB->FDBCon, saved.id); }), PostedMessage());
    QCOMPARE(CountRows("layananbeli", "jumlah = 6"), 1);
    // After it is unposted again, the delete goes through.
    m_db->exec("update layananbeli set posted = 0, nojurnal = null");
    DeleteLayananBeli(*KxDB->FDBCon, saved.id);
    QCOMPARE(CountRows("layananbeli"), 0);
}

// Two workstations load one purchase; the first one's edit moves its
// version, and the second one's save is refused with nothing written.
void LayananServiceTest::twoWorkstationsEditOnePurchase()
{
    const TSavedLayananBeli saved = SaveLayananBeli(*KxDB->FDBCon, purchase());
    TLayananBeliInput first = LoadLayananBeli(*KxDB->FDBCon, saved.id);
    TLayananBeliInput second = LoadLayananBeli(*KxDB->FDBCon, saved.id);
    first.jumlah = 6;
    SaveLayananBeli(*KxDB->FDBCon, first);
    second.jumlah = 9;
    QCOMPARE(RefusalOf([&] { SaveLayananBeli(*KxDB->FDBCon, second); }), StaleDataMessage());
    // The refused save leaves quantity 6 and version 1 from the first edit.
    QCOMPARE(RowsText("select jumlah, versi from layananbeli"), QStringLiteral("6:1"));
    // Loaded again, it saves.
    second = LoadLayananBeli(*KxDB->FDBCon, saved.id);
    second.jumlah = 9;
    SaveLayananBeli(*KxDB->FDBCon, second);
    // The reloaded input carries version 1, so its save succeeds and moves the version to 2.
    QCOMPARE(RowsText("select jumlah, versi from layananbeli"), QStringLiteral("9:2"));
}

void LayananServiceTest::purchaseRights()
{
    const TSavedLayananBeli saved = SaveLayananBeli(*KxDB->FDBCon, purchase());
    // With view rights only on the purchase menu, both saving and deleting a purchase throw
    // ENoRight.
    GrantOnly(miLayananBeli, rmView);
    QVERIFY_THROWS_EXCEPTION(ENoRight, SaveLayananBeli(*KxDB->FDBCon, purchase()));
    // The list's delete button follows menu 10.
    QVERIFY_THROWS_EXCEPTION(ENoRight, DeleteLayananBeli(*KxDB->FDBCon, saved.id));
    // Once delete rights are added on miPermohonanPaspor, the same delete goes through.
    CurrentUser.rights[miPermohonanPaspor] = rmView | rmDelete;
    DeleteLayananBeli(*KxDB->FDBCon, saved.id);
    QCOMPARE(CountRows("layananbeli"), 0);
    // The service register and the deposit entry each check their own menu, and view rights alone
    // refuse the save.
    GrantOnly(miLayanan, rmView);
    QVERIFY_THROWS_EXCEPTION(ENoRight, SaveLayanan(*KxDB->FDBCon, service()));
    GrantOnly(miDepositLayanan, rmView);
    QVERIFY_THROWS_EXCEPTION(ENoRight, SaveDepositLayanan(*KxDB->FDBCon, deposit("5")));
}

JELAVA_TEST_MAIN(LayananServiceTest)
#include "tst_layananservice.moc"
