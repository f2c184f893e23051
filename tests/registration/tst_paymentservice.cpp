// Payments of a registration as the payment form saves them: the down
// payment and the installments with their sequence, number and allocation
// lines; the balances per currency always the sums of the lines; settling
// with the deposits; a stored payment saved again unchanged leaving the
// balances as they were; the refusals, nothing written by any; the number
// taken inside the save; the latest payment deleted with its journal
// (and the journal's failure told with its number); and two workstations
// paying for one registration at the same moment.

#include "RegistrationFixture.h"
#include "units/DocumentNumbers.h"
#include "units/SqlLiterals.h"
#include "TestMain.h"

#include "SaveThread.h"
#include <QThread>

namespace {

TSavedPembayaran pay(const TPembayaranInput &in)
{
    // Saves through the main connection, with the registration kind left to SavePembayaran's
    // overload.
    return SavePembayaran(*KxDB->FDBCon, in);
}

QString linesOf(qint64 idPembayaran)
{
    // One line per currency of a payment, as "code rate bayarkan titipkan", ordered by currency so
    // IDR comes before USD.
    return Rows(QStringLiteral("select kodeuang, kurs, bayarkan, titipkan from pendaftarbayardtl where idpendaftarbayar = %1 "
                               "order by kodeuang")
                    .arg(idPembayaran));
}

int lunas(qint64 id)
{
    // The registration's paid-off flag, read straight from the database: 1 when paid off, 0
    // otherwise.
    return KxDB->GetValue(QStringLiteral("select lunas from pendaftaran where idpendaftaran = %1").arg(id), vkInteger).toInt();
}

} // namespace

class PaymentServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void downPaymentAndInstallments();
    void settlingPaysEveryCurrency();
    void depositThenSettledByZeroPayment();
    void depositInACurrencyNotOwed();
    void unchangedEditLeavesBalances();
    void editChangesTheAllocation();
    void refused_data();
    void refused();
    void staleSnapshotIsRefused();
    void takenProposalIsRefusedAndSkipped();
    void deleteLatestReversesIt();
    void deleteOnlyPaymentDeletesDownPayment();
    void deleteLatestRemovesItsJournal();
    void journalFailureIsToldWithItsNumber();
    void rightsOfThePartnerMenu();
    void twoWorkstationsPayAtOnce();
    void twoInstallmentsAtOnceTakeTheirOwnSeq();
    void everyPaymentChangesItsRegistrationRow();
    void loadsPaymentForTheForm();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void PaymentServiceTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("paymentservice"));
}

void PaymentServiceTest::init()
{
    ActAsAdministrator();
    ResetRegistrationData(*m_db);
}

void PaymentServiceTest::cleanupTestCase()
{
    m_db.reset();
}

void PaymentServiceTest::downPaymentAndInstallments()
{
    const qint64 id = NewRegistration();
    // IDR 10,000,000 into the IDR safe. The IDR debt of 1,500,000 is paid first. The remaining
    // 8,500,000 divided by 15,000 is 566.67, of which USD 566 (8,490,000) is allocated, and the
    // 10,000 left over becomes the exchange difference.
    TPembayaranInput dp = PaymentInto(id, 1, "10000000");
    dp.uangMuka = true;
    const TSavedPembayaran first = pay(dp);
    // The first payment takes sequence 0 and the first number; each later installment gets the
    // next sequence and number.
    QCOMPARE(first.nomor, QStringLiteral("A00000001"));
    QCOMPARE(first.seq, 0);
    // IDR first; the rest converted into USD without fractions.
    QCOMPARE(linesOf(first.id), QStringLiteral("IDR 1 1500000 0; USD 15000 566 0"));
    QCOMPARE(first.selisihKurs, Decimal(10000));
    QCOMPARE(BiayaOf(id), QStringLiteral("IDR 1500000 1500000 0; USD 2050 566 0"));
    QCOMPARE(Rows(QStringLiteral("select seq, nomor, kodeuang, kurs, nominal, selisihkurs, kodeuangselisih, jnsbayar, statuskas, "
                                 "idpeserta, iduser from pendaftarbayar")),
             QStringLiteral("0 A00000001 IDR 1 10000000 10000 IDR Tunai 1 1 1"));
    QCOMPARE(lunas(id), 0);
    // USD 1,000 by transfer into the USD bank account (holder 2). The payment stores that
    // account's currency and rate, and the bank and account number that PaymentInto sets for
    // transfers.
    const TSavedPembayaran second = pay(PaymentInto(id, 2, "1000"));
    QCOMPARE(second.seq, 1);
    QCOMPARE(second.nomor, QStringLiteral("A00000002"));
    QCOMPARE(Rows(QStringLiteral("select kodeuang, kurs, idbank, noac, jnsbayar from pendaftarbayar where seq = 1")),
             QStringLiteral("USD 15000 1 1234567 Transfer"));
    // USD 100 into the USD safe gets sequence 2. USD paid is then 566 + 1,000 + 100 = 1,666.
    QCOMPARE(pay(PaymentInto(id, 3, "100")).seq, 2);
    QCOMPARE(BiayaOf(id), QStringLiteral("IDR 1500000 1500000 0; USD 2050 1666 0"));
    QCOMPARE(BalanceMismatches(), QString());
}

void PaymentServiceTest::settlingPaysEveryCurrency()
{
    const qint64 id = NewRegistration();
    // After USD 1,000 the debt is USD 1,050 and IDR 1,500,000. At 15,000 that is 15,750,000 +
    // 1,500,000 = 17,250,000, exactly what the next payment brings.
    pay(PaymentInto(id, 3, "1000"));
    // Owed now: USD 1,050 and IDR 1,500,000 = 17,250,000 at today's rates.
    const TSavedPembayaran last = pay(PaymentInto(id, 1, "17250000"));
    QVERIFY(last.lunas);
    QCOMPARE(BiayaOf(id), QStringLiteral("IDR 1500000 1500000 0; USD 2050 2050 0"));
    QCOMPARE(lunas(id), 1);
    // Once the registration is paid off, even IDR 1 more is refused.
    QCOMPARE(Refusal([&] { pay(PaymentInto(id, 1, "1")); }), QStringLiteral("Piutang sudah lunas"));
    QCOMPARE(BalanceMismatches(), QString());
}

void PaymentServiceTest::depositThenSettledByZeroPayment()
{
    const qint64 id = NewRegistration();
    // IDR 30,000,000 with "Dianggap titipan": IDR paid off, the rest held.
    const TSavedPembayaran held = pay(PaymentInto(id, 1, "30000000", true));
    QCOMPARE(linesOf(held.id), QStringLiteral("IDR 1 1500000 28500000; USD 15000 0 0"));
    QCOMPARE(BiayaOf(id), QStringLiteral("IDR 1500000 1500000 28500000; USD 2050 0 0"));
    QCOMPARE(lunas(id), 0);
    // USD goes down to 13,000: the deposit now covers the debt, and a
    // payment of 0 settles with it.
    m_db->exec("update matauang set kursjual = 13000 where kodeuang = 'USD'");
    // At 13,000 the USD debt is 2,050 × 13,000 = 26,650,000, which the 28,500,000 deposit covers.
    // The zero payment releases the whole deposit (a negative titipkan), pays USD 2,050, and keeps
    // 1,850,000 as the exchange difference.
    const TSavedPembayaran settle = pay(PaymentInto(id, 1, "0"));
    QVERIFY(settle.lunas);
    QCOMPARE(linesOf(settle.id), QStringLiteral("IDR 1 0 -28500000; USD 13000 2050 0"));
    QCOMPARE(settle.selisihKurs, Decimal(28500000 - 2050 * 13000));
    QCOMPARE(BiayaOf(id), QStringLiteral("IDR 1500000 1500000 0; USD 2050 2050 0"));
    QCOMPARE(BalanceMismatches(), QString());
}

void PaymentServiceTest::depositInACurrencyNotOwed()
{
    TPendaftaranInput in = ValidPendaftaran();
    in.biayaLain.clear();
    in.fasilitas.clear();
    // Without extra costs the registration owes only the USD 2,000 package, so no IDR is owed.
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, in).id;
    // An IDR deposit on a USD-only registration stays IDR 3,000,000.
    const TSavedPembayaran held = pay(PaymentInto(id, 1, "3000000", true));
    QCOMPARE(linesOf(held.id), QStringLiteral("IDR 1 0 3000000; USD 15000 0 0"));
    QCOMPARE(BiayaOf(id), QStringLiteral("IDR 0 0 3000000; USD 2000 0 0"));
    QCOMPARE(BalanceMismatches(), QString());
}

void PaymentServiceTest::unchangedEditLeavesBalances()
{
    const qint64 id = NewRegistration();
    const TSavedPembayaran first = pay(PaymentInto(id, 1, "10000000"));
    const QString before = BiayaOf(id);
    // Loads the stored payment and takes a fresh snapshot, as the form would. Saving it unchanged
    // must keep its id, number, sequence, lines and balances, and must not move the stored counter
    // beyond 1.
    TPembayaranInput edit = LoadPembayaran(*KxDB->FDBCon, first.id);
    edit.shown = ReadPaymentSnapshot(*KxDB->FDBCon, edit);
    const TSavedPembayaran again = pay(edit);
    QCOMPARE(again.id, first.id);
    QCOMPARE(again.nomor, first.nomor);
    QCOMPARE(again.seq, first.seq);
    QCOMPARE(BiayaOf(id), before);
    QCOMPARE(linesOf(first.id), QStringLiteral("IDR 1 1500000 0; USD 15000 566 0"));
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 1);
    QCOMPARE(KxDB->GetValue("select nomor from nota where id = 4", vkText).toString(), QStringLiteral("1"));
}

void PaymentServiceTest::editChangesTheAllocation()
{
    const qint64 id = NewRegistration();
    const TSavedPembayaran first = pay(PaymentInto(id, 1, "10000000"));
    pay(PaymentInto(id, 3, "100"));
    // The first payment becomes USD 500 into the USD safe: its IDR part
    // goes back, its rate is today's.
    TPembayaranInput edit = LoadPembayaran(*KxDB->FDBCon, first.id);
    // The first payment becomes USD 500 into the USD safe. Its IDR 1,500,000 is given back, so IDR
    // paid drops to 0, and USD paid is 500 + the later 100 = 600.
    edit.idPenyimpan = 3;
    edit.nominal = Decimal(500);
    edit.shown = ReadPaymentSnapshot(*KxDB->FDBCon, edit);
    pay(edit);
    QCOMPARE(linesOf(first.id), QStringLiteral("IDR 1 0 0; USD 15000 500 0"));
    QCOMPARE(BiayaOf(id), QStringLiteral("IDR 1500000 0 0; USD 2050 600 0"));
    QCOMPARE(BalanceMismatches(), QString());
}

void PaymentServiceTest::refused_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    // Each row names the change applied to a valid installment input and the exact refusal message
    // expected.
    QTest::newRow("no employee") << "karyawan" << "Karyawan harus diisi";
    QTest::newRow("no registration") << "pendaftaran" << "Nomor Pendaftaran harus diisi";
    QTest::newRow("no cash holder") << "penyimpan" << "Penyimpanan uang harus diisi";
    QTest::newRow("unknown kind") << "jenis" << "Jenis pembayaran \"Kartu\" tidak dikenal; pilih salah satu: Tunai, Transfer, Cek";
    QTest::newRow("transfer without bank") << "bank" << "Nama Bank harus diisi";
    QTest::newRow("transfer without account") << "ac" << "A/C harus diisi";
    QTest::newRow("cash into a bank account") << "tunaibank" << "Penyimpanan uang untuk pembayaran Tunai harus brankas";
    QTest::newRow("transfer into a safe") << "transferbrankas" << "Penyimpanan uang untuk pembayaran Transfer harus rekening bank";
    QTest::newRow("negative amount") << "minus" << "Besar pembayaran tidak boleh kurang dari 0";
    QTest::newRow("zero amount") << "nol" << "Besar pembayaran harus diisi";
    QTest::newRow("more than owed") << "lebih" << "Pembayaran melebihi saldo piutang";
    QTest::newRow("cancelled registration") << "batal" << "Pendaftaran sudah dibatalkan";
    QTest::newRow("posted payment") << "posted" << "Data pembayaran sudah diposting";
    QTest::newRow("second down payment") << "dp" << "Uang muka pendaftaran ini sudah dicatat";
    QTest::newRow("number of another payment") << "nomor" << "Nomor pembayaran sudah ada";
}

void PaymentServiceTest::refused()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    const qint64 id = NewRegistration();
    // A stored down payment of IDR 1,000,000 is the reference: after every refusal there must
    // still be one payment, the same balances and an unchanged counter.
    TPembayaranInput first = PaymentInto(id, 1, "1000000");
    first.uangMuka = true;
    const TSavedPembayaran stored = pay(first);
    const QString balances = BiayaOf(id);
    TPembayaranInput in = PaymentInto(id, 1, "500000");
    if (change == "karyawan")
        in.idKaryawan = QVariant();
    else if (change == "pendaftaran")
        in.idPendaftaran = QVariant();
    else if (change == "penyimpan")
        in.idPenyimpan = QVariant();
    else if (change == "jenis")
        in.jnsBayar = QStringLiteral("Kartu");
    else if (change == "bank" || change == "ac") {
        in = PaymentInto(id, 4, "500000");
        if (change == "bank")
            in.idBank = QVariant();
        else
            in.noAc.clear();
    } else if (change == "tunaibank") {
        in = PaymentInto(id, 4, "500000");
        in.jnsBayar = QStringLiteral("Tunai");
    } else if (change == "transferbrankas") {
        // Transfer into holder 1, which is a safe, with a bank and account filled in so only the
        // holder is wrong.
        in.jnsBayar = QStringLiteral("Transfer");
        in.idBank = 1;
        in.noAc = QStringLiteral("99");
    } else if (change == "minus")
        in.nominal = Decimal(-1);
    else if (change == "nol")
        in.nominal = Decimal();
    else if (change == "lebih")
        in.nominal = Decimal(40000000);
    else if (change == "batal")
        m_db->exec("update pendaftaran set batal = 1");
    else if (change == "posted") {
        // Marks every stored payment posted, then tries to save the stored one again with a new
        // amount.
        m_db->exec("update pendaftarbayar set posted = 1, nojurnal = 'JU-1'");
        in = LoadPembayaran(*KxDB->FDBCon, stored.id);
        in.nominal = Decimal(2000000);
        in.shown = ReadPaymentSnapshot(*KxDB->FDBCon, in);
    } else if (change == "dp")
        in.uangMuka = true;
    else if (change == "nomor")
        in.nomor = QStringLiteral("A00000001");
    // Refusal returns the message of either exception type, or an empty string when the save
    // succeeds.
    QCOMPARE(Refusal([&] { pay(in); }), message);
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 1);
    QCOMPARE(BiayaOf(id), balances);
    QCOMPARE(KxDB->GetValue("select nomor from nota where id = 4", vkText).toString(), QStringLiteral("1"));
}

void PaymentServiceTest::staleSnapshotIsRefused()
{
    const qint64 id = NewRegistration();
    // The snapshot is taken before another payment is stored, so saving with it must be refused as
    // stale data.
    TPembayaranInput shownEarlier = PaymentInto(id, 1, "1000000");
    pay(PaymentInto(id, 1, "500000"));
    QCOMPARE(Refusal([&] { pay(shownEarlier); }), StaleDataMessage());
    // A new rate of the day is a change too.
    TPembayaranInput usd = PaymentInto(id, 3, "100");
    // A new USD selling rate after the snapshot was read makes that snapshot stale as well.
    m_db->exec("update matauang set kursjual = 15500 where kodeuang = 'USD'");
    QCOMPARE(Refusal([&] { pay(usd); }), StaleDataMessage());
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 1);
}

void PaymentServiceTest::takenProposalIsRefusedAndSkipped()
{
    const qint64 id = NewRegistration();
    TPembayaranInput typed = PaymentInto(id, 1, "100000");
    // A typed number equal to the next proposal. Storing it leaves the proposal at A00000001, so
    // the next proposal collides with it.
    typed.nomor = QStringLiteral("A00000001");
    pay(typed);
    TPembayaranInput in = PaymentInto(id, 1, "100000");
    in.nomorUsulan = in.nomor = ProposeDocumentNumber(*KxDB->FDBCon, dkPembayaranAngsuran);
    QCOMPARE(in.nomor, QStringLiteral("A00000001"));
    QCOMPARE(Refusal([&] { pay(in); }), QStringLiteral("Nomor pembayaran sudah ada"));
    // After the collision the next proposal moves past the taken number, and a save with it
    // succeeds.
    QCOMPARE(ProposeDocumentNumber(*KxDB->FDBCon, dkPembayaranAngsuran), QStringLiteral("A00000002"));
    in.nomorUsulan = in.nomor = QStringLiteral("A00000002");
    QCOMPARE(pay(in).nomor, QStringLiteral("A00000002"));
}

void PaymentServiceTest::deleteLatestReversesIt()
{
    const qint64 id = NewRegistration();
    TPembayaranInput dp = PaymentInto(id, 1, "1000000");
    dp.uangMuka = true;
    pay(dp);
    pay(PaymentInto(id, 3, "100"));
    // Deleting the latest payment removes the USD 100 installment and returns its number. The down
    // payment's two lines stay, and IDR paid is back to its 1,000,000.
    const QString nomor = DeleteLatestPembayaran(*KxDB->FDBCon, nullptr, id);
    QCOMPARE(nomor, QStringLiteral("A00000002"));
    QCOMPARE(BiayaOf(id), QStringLiteral("IDR 1500000 1000000 0; USD 2050 0 0"));
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayardtl")), 2);
    QCOMPARE(BalanceMismatches(), QString());
}

void PaymentServiceTest::deleteOnlyPaymentDeletesDownPayment()
{
    TPendaftaranInput in = ValidPendaftaran();
    in.biayaLain.clear();
    in.fasilitas.clear();
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, in).id;
    // USD 2,000 into the USD safe pays off a registration that owes only the USD 2,000 package.
    TPembayaranInput dp = PaymentInto(id, 3, "2000");
    dp.uangMuka = true;
    pay(dp);
    QCOMPARE(lunas(id), 1);
    // Deleting the only payment removes the down payment too and clears the paid-off flag. A
    // second delete is refused because no payment is left.
    QCOMPARE(DeleteLatestPembayaran(*KxDB->FDBCon, nullptr, id), QStringLiteral("A00000001"));
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 0);
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayardtl")), 0);
    QCOMPARE(BiayaOf(id), QStringLiteral("USD 2000 0 0"));
    QCOMPARE(lunas(id), 0);
    QCOMPARE(Refusal([&] { DeleteLatestPembayaran(*KxDB->FDBCon, nullptr, id); }), QStringLiteral("Belum ada pembayaran"));
}

void PaymentServiceTest::deleteLatestRemovesItsJournal()
{
    const qint64 id = NewRegistration();
    const TSavedPembayaran p = pay(PaymentInto(id, 1, "1000000"));
    m_db->exec(QStringLiteral("update pendaftarbayar set posted = 1, nojurnal = 'JU-0007' where idpendaftarbayar = %1").arg(p.id));
    // Two journals: JU-0007 is linked to the payment by its nojurnal, and JU-0008 is unrelated.
    // Only the linked journal and its detail lines may go.
    m_db->exec("insert into ak_jurnal (nojurnal, jenis, iduser, tanggal, nama_transaksi, notrans, nobukti) "
               "values ('JU-0007', 0, 1, now(), 'Angsuran', 'A00000001', 'A00000001'), "
               "('JU-0008', 0, 1, now(), 'Lain', 'X', 'X')");
    m_db->exec("insert into ak_jurnal_detail (nojurnal, kodeakun, jumlah_debit, jumlah_kredit, nominal, kurs, idmatauang) "
               "select 'JU-0007', '1101', 1000000, 0, 1000000, 1, idmatauang from ak_matauang where kodeuang = 'IDR' union all "
               "select 'JU-0007', '1201', 0, 1000000, -1000000, 1, idmatauang from ak_matauang where kodeuang = 'IDR'");
    // The journal delete runs through a second connection, passed apart from the main one.
    auto accounting = m_db->openSecondConnection();
    DeleteLatestPembayaran(*KxDB->FDBCon, accounting.get(), id);
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 0);
    QCOMPARE(Rows("select nojurnal from ak_jurnal"), QStringLiteral("JU-0008"));
    QCOMPARE(CountRows(QStringLiteral("ak_jurnal_detail")), 0);
}

void PaymentServiceTest::journalFailureIsToldWithItsNumber()
{
    const qint64 id = NewRegistration();
    const TSavedPembayaran p = pay(PaymentInto(id, 1, "1000000"));
    m_db->exec(QStringLiteral("update pendaftarbayar set posted = 1, nojurnal = 'JU-0009' where idpendaftarbayar = %1").arg(p.id));
    // An accounting database that cannot be reached.
    TKxConnection accounting;
    accounting.HostName = TestDatabase::host();
    accounting.Port = TestDatabase::port();
    accounting.User = TestDatabase::user();
    accounting.Password = TestDatabase::password();
    accounting.Database = QStringLiteral("jt_tidak_ada_akuntansi");
    const QString message = Refusal([&] { DeleteLatestPembayaran(*KxDB->FDBCon, &accounting, id); });
    // The message names the journal that could not be deleted and starts with fixed text; the rest
    // of it is not checked.
    QVERIFY2(message.startsWith(QStringLiteral("Data sudah dihapus, tetapi jurnal JU-0009 di database akuntansi gagal dihapus: ")),
             qPrintable(message));
    // The payment is gone, its balances reversed.
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 0);
    QCOMPARE(BiayaOf(id), QStringLiteral("IDR 1500000 0 0; USD 2050 0 0"));
}

void PaymentServiceTest::rightsOfThePartnerMenu()
{
    const qint64 id = NewRegistration();
    // Edit rights without insert rights refuse a new payment; view plus insert allows it. Deleting
    // is refused under those rights too.
    GrantOnly(miAngsuran, rmView | rmEdit);
    QCOMPARE(Refusal([&] { pay(PaymentInto(id, 1, "100000")); }), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    GrantOnly(miAngsuran, rmView | rmInsert);
    QVERIFY(pay(PaymentInto(id, 1, "100000")).id > 0);
    QCOMPARE(Refusal([&] { DeleteLatestPembayaran(*KxDB->FDBCon, nullptr, id); }),
             QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    // A partner's registration is the partner payment menu's.
    m_db->exec("insert into jnsagen (idjnsagen, nama) values (1, 'Cabang') on duplicate key update nama = nama");
    m_db->exec("insert into agen (idagen, kode, nama, idjnsagen) values (30, 'M01', 'Mitra Barokah', 1)");
    // Once the registration has a partner, rights on the installment menu no longer allow paying;
    // the partner payment menu's insert right does.
    m_db->exec(QStringLiteral("update pendaftaran set idagen = 30 where idpendaftaran = %1").arg(id));
    QCOMPARE(Refusal([&] { pay(PaymentInto(id, 1, "100000")); }), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    GrantOnly(miPembayaranMitra, rmView | rmInsert);
    QVERIFY(pay(PaymentInto(id, 1, "100000")).id > 0);
}


void PaymentServiceTest::twoWorkstationsPayAtOnce()
{
    const qint64 id = NewRegistration();
    auto one = m_db->openSecondConnection();
    auto two = m_db->openSecondConnection();
    auto blocker = m_db->openSecondConnection();
    // Both workstations show the same balances and proposal.
    TPembayaranInput a = PaymentInto(id, 1, "20000000");
    a.nomorUsulan = a.nomor = ProposeDocumentNumber(*one, dkPembayaranAngsuran);
    TPembayaranInput b = PaymentInto(id, 3, "1000");
    b.nomorUsulan = b.nomor = ProposeDocumentNumber(*two, dkPembayaranAngsuran);
    // Held at the registration's row, both saves wait, then run one after
    // the other.
    SaveThread first([&] { SavePembayaran(*one, a); });
    SaveThread second([&] { SavePembayaran(*two, b); });
    // The blocker holds the registration's row while both saves start; they then run one after the
    // other.
    QVERIFY(RaceAtRegistration(*blocker, id, QStringLiteral("select idagen, idpeserta"), first, second));
    const QStringList errors = QStringList{first.error, second.error};
    // Exactly one save succeeds. The other is refused as stale, because the first changed what its
    // snapshot showed.
    QCOMPARE(errors.count(QString()), 1);
    QVERIFY2(errors.contains(StaleDataMessage()), qPrintable(errors.join(QLatin1Char('|'))));
    // Each payment allocated once: one stored, the balances its lines.
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 1);
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar"), QStringLiteral("nomor = 'A00000001'")), 1);
    QCOMPARE(BalanceMismatches(), QString());
}

// Two counters take an installment of one registration at the same moment,
// without a shown snapshot (the command line, or forms opened before
// either): the second one's read of the last installment may come before
// the first one's commit, and it met the first on (idpendaftaran, seq)
// with the server's bare duplicate message. It runs again and takes the
// next installment.
void PaymentServiceTest::twoInstallmentsAtOnceTakeTheirOwnSeq()
{
    const qint64 id = NewRegistration();
    auto one = m_db->openSecondConnection(TestDatabase::Server::Same);
    auto two = m_db->openSecondConnection(TestDatabase::Server::Same);
    auto blocker = m_db->openSecondConnection(TestDatabase::Server::Same);
    TPembayaranInput a = PaymentInto(id, 1, "1000000");
    TPembayaranInput b = PaymentInto(id, 1, "2000000");
    // With the snapshots cleared, neither save is checked for stale data, so both must succeed.
    a.shown.reset();
    b.shown.reset();
    SaveThread first([&] { SavePembayaran(*one, a); });
    SaveThread second([&] { SavePembayaran(*two, b); });
    QVERIFY(RaceAtRegistration(*blocker, id, QStringLiteral("select idagen, idpeserta"), first, second));
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    QVERIFY2(second.error.isEmpty(), qPrintable(second.error));
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 2);
    // The two payments take sequences 1 and 2, neither repeating the other.
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar"), QStringLiteral("seq in (1, 2)")), 2);
    QCOMPARE(BalanceMismatches(), QString());
}

// On a cluster the other offices do not see the lock a payment takes on
// its registration; only rows both changed make a cancellation saved
// there at the same moment meet the payment at commit. A payment that
// leaves the registration unpaid changed no column of its row before, so
// both were stored and the cancellation's figures missed the payment.
void PaymentServiceTest::everyPaymentChangesItsRegistrationRow()
{
    const qint64 id = NewRegistration();
    const auto versi = [id] {
        return KxDB->GetValue(QStringLiteral("select versi from pendaftaran where idpendaftaran = %1").arg(id), vkInteger).toInt();
    };
    // The row version starts at 0 and rises by one for each payment, even while the registration
    // stays unpaid.
    QCOMPARE(versi(), 0);
    pay(PaymentInto(id, 1, "100000"));
    QCOMPARE(versi(), 1);
    pay(PaymentInto(id, 1, "100000"));
    QCOMPARE(versi(), 2);
    QCOMPARE(KxDB->GetValue(QStringLiteral("select lunas from pendaftaran where idpendaftaran = %1").arg(id), vkInteger).toInt(), 0);
}

void PaymentServiceTest::loadsPaymentForTheForm()
{
    const qint64 id = NewRegistration();
    // A down payment of IDR 10,000,000 with titipan pays IDR 1,500,000 and holds 8,500,000. A USD
    // 100 installment follows.
    TPembayaranInput dp = PaymentInto(id, 1, "10000000", true);
    dp.uangMuka = true;
    const TSavedPembayaran first = pay(dp);
    pay(PaymentInto(id, 3, "100"));
    const TPembayaranData data = LoadPembayaranData(*KxDB->FDBCon, id, first.id);
    QCOMPARE(data.nomorPendaftaran, QStringLiteral("D00000001"));
    QCOMPARE(data.namaPeserta, QStringLiteral("AHMAD FAUZI"));
    QVERIFY(data.input.dianggapTitipan);
    QVERIFY(data.input.uangMuka);
    // The history lists only the other payment, the USD 100 installment, not the one being loaded.
    QCOMPARE(data.seq, 0);
    QCOMPARE(int(data.riwayat.size()), 1);
    QCOMPARE(data.riwayat[0].nominal, Decimal(100));
    // The balances without this payment, and its own allocation.
    QCOMPARE(int(data.rows.size()), 2);
    // The balance rows exclude the loaded payment: IDR paid is 0 and USD paid is the other
    // payment's 100. The row's own allocation shows 1,500,000 paid and 8,500,000 held.
    QCOMPARE(data.rows[0].kodeUang, QStringLiteral("IDR"));
    QCOMPARE(data.rows[0].bayar, Decimal());
    QCOMPARE(data.rows[0].bayarkan, Decimal(1500000));
    QCOMPARE(data.rows[0].titipkan, Decimal(8500000));
    QCOMPARE(data.rows[1].bayar, Decimal(100));
    QCOMPARE(DownPaymentOf(*KxDB->FDBCon, id), QVariant(first.id));
}

JELAVA_TEST_MAIN(PaymentServiceTest)
#include "tst_paymentservice.moc"
