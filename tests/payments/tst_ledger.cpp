// The payment ledger, for the payments of a registration and of a booking
// alike (every test runs for both kinds, each owner owing USD 2,050 and
// IDR 1,500,000): the first payment and the installments with their seq,
// number and allocation lines; the balances per currency always the sums
// of the lines; settling, also with a deposit and a payment of 0; a deposit
// in a currency not owed; a stored payment saved again unchanged leaving
// the balances as they were, or changed; the refusals, nothing written by
// any; the number taken inside the save; the kinds of payment read back by
// their position; the latest payment of the chosen owner deleted with its
// journal (and the journal's failure told with its number, and a lost
// answer to the deleting COMMIT settled from what is stored); a down
// payment after its registration's posting; the menus'
// rights; and two workstations paying one owner at the same moment.

#include "PaymentFixture.h"
#include "SaveThread.h"
#include "accounting/PendingJournals.h"
#include "units/DocumentNumbers.h"
#include "TestMain.h"

#include <algorithm>

class LedgerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void firstPaymentAndInstallments_data() { bothKinds(); }
    void firstPaymentAndInstallments();
    void settlingPaysEveryCurrency_data() { bothKinds(); }
    void settlingPaysEveryCurrency();
    void depositThenSettledByZeroPayment_data() { bothKinds(); }
    void depositThenSettledByZeroPayment();
    void depositInACurrencyNotOwed_data() { bothKinds(); }
    void depositInACurrencyNotOwed();
    void unchangedEditLeavesBalances_data() { bothKinds(); }
    void unchangedEditLeavesBalances();
    void editChangesTheAllocation_data() { bothKinds(); }
    void editChangesTheAllocation();
    void refused_data();
    void refused();
    void downPaymentIsTheRegistrationsOwn();
    void staleSnapshotIsRefused_data() { bothKinds(); }
    void staleSnapshotIsRefused();
    void takenProposalIsRefusedAndSkipped_data() { bothKinds(); }
    void takenProposalIsRefusedAndSkipped();
    void downPaymentAfterPostingIsPending();
    void kindsReadByTheirPosition_data();
    void kindsReadByTheirPosition();
    void deleteLatestReversesIt_data() { bothKinds(); }
    void deleteLatestReversesIt();
    void deleteLatestTakesTheChosenOwner_data() { bothKinds(); }
    void deleteLatestTakesTheChosenOwner();
    void deleteLatestRemovesItsJournal_data() { bothKinds(); }
    void deleteLatestRemovesItsJournal();
    void journalFailureIsToldWithItsNumber_data() { bothKinds(); }
    void journalFailureIsToldWithItsNumber();
    void deleteWithLostCommitAnswer_data();
    void deleteWithLostCommitAnswer();
    void rightsOfTheMenus_data();
    void rightsOfTheMenus();
    void twoWorkstationsPayAtOnce_data() { bothKinds(); }
    void twoWorkstationsPayAtOnce();
    void twoInstallmentsAtOnceTakeTheirOwnSeq_data() { bothKinds(); }
    void twoInstallmentsAtOnceTakeTheirOwnSeq();
    void everyPaymentChangesItsOwnerRow_data() { bothKinds(); }
    void everyPaymentChangesItsOwnerRow();
    void loadsPaymentForTheForm_data() { bothKinds(); }
    void loadsPaymentForTheForm();

private:
    static void bothKinds()
    {
        LedgerKinds();
        LedgerRow("", lkPendaftaran);
        LedgerRow("", lkBooking);
    }
    // The payment posted, with its journal JU-0007 beside another one.
    void postedWithJournal(TLedgerKind kind, qint64 idPembayaran);
    std::unique_ptr<TestDatabase> m_db;
};

void LedgerTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("ledger"));
}

void LedgerTest::init()
{
    ActAsAdministrator();
    ResetPartnerData(*m_db);
}

void LedgerTest::cleanupTestCase()
{
    m_db.reset();
}

void LedgerTest::postedWithJournal(TLedgerKind kind, qint64 idPembayaran)
{
    const TLedger &ledger = Ledger(kind);
    m_db->exec(QStringLiteral("update %1 set posted = 1, nojurnal = 'JU-0007' where %2 = %3")
                   .arg(ledger.paymentTable, ledger.paymentKey)
                   .arg(idPembayaran));
    m_db->exec("insert into ak_jurnal (nojurnal, jenis, iduser, tanggal, nama_transaksi, notrans, nobukti) "
               "values ('JU-0007', 0, 1, now(), 'Angsuran', 'A00000001', 'A00000001'), "
               "('JU-0008', 0, 1, now(), 'Lain', 'X', 'X')");
    m_db->exec("insert into ak_jurnal_detail (nojurnal, kodeakun, jumlah_debit, jumlah_kredit, nominal, kurs, idmatauang) "
               "select 'JU-0007', '1101', 1000000, 0, 1000000, 1, idmatauang from ak_matauang where kodeuang = 'IDR' union all "
               "select 'JU-0007', '1201', 0, 1000000, -1000000, 1, idmatauang from ak_matauang where kodeuang = 'IDR'");
}

void LedgerTest::firstPaymentAndInstallments()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    TPembayaranInput first = Payment(k, id, 1, "10000000");
    first.uangMuka = true;
    const TSavedPembayaran one = Pay(k, first);
    QCOMPARE(one.nomor, PaymentNumber(k, 1));
    QCOMPARE(one.seq, FirstSeq(k));
    // IDR first; the rest converted into USD without fractions.
    QCOMPARE(LinesOf(k, one.id), QStringLiteral("IDR 1 1500000 0; USD 15000 566 0"));
    QCOMPARE(one.selisihKurs, Decimal(10000));
    QCOMPARE(BalanceOf(k, id), QStringLiteral("IDR 1500000 1500000 0; USD 2050 566 0"));
    const TLedger &ledger = Ledger(k);
    QCOMPARE(Rows(QStringLiteral("select nomor, kodeuang, kurs, nominal, selisihkurs, kodeuangselisih, jnsbayar + 0, iduser from %1")
                      .arg(ledger.paymentTable)),
             QStringLiteral("%1 IDR 1 10000000 10000 IDR 1 1").arg(PaymentNumber(k, 1)));
    QCOMPARE(OwnerLunas(k, id), 0);
    const TSavedPembayaran two = Pay(k, Payment(k, id, 2, "1000"));
    QCOMPARE(two.seq, FirstSeq(k) + 1);
    QCOMPARE(two.nomor, PaymentNumber(k, 2));
    QCOMPARE(Rows(QStringLiteral("select kodeuang, kurs, idbank, noac, jnsbayar + 0 from %1 where %2 = %3")
                      .arg(ledger.paymentTable, ledger.paymentKey)
                      .arg(two.id)),
             QStringLiteral("USD 15000 1 1234567 2"));
    QCOMPARE(Pay(k, Payment(k, id, 3, "100")).seq, FirstSeq(k) + 2);
    QCOMPARE(BalanceOf(k, id), QStringLiteral("IDR 1500000 1500000 0; USD 2050 1666 0"));
    QCOMPARE(Mismatches(k), QString());
}

void LedgerTest::settlingPaysEveryCurrency()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    Pay(k, Payment(k, id, 3, "1000"));
    // Owed now: USD 1,050 and IDR 1,500,000 = 17,250,000 at today's rates.
    const TSavedPembayaran last = Pay(k, Payment(k, id, 1, "17250000"));
    QVERIFY(last.lunas);
    QCOMPARE(BalanceOf(k, id), QStringLiteral("IDR 1500000 1500000 0; USD 2050 2050 0"));
    QCOMPARE(OwnerLunas(k, id), 1);
    QCOMPARE(Refusal([&] { Pay(k, Payment(k, id, 1, "1")); }), QStringLiteral("Piutang sudah lunas"));
    QCOMPARE(Mismatches(k), QString());
}

void LedgerTest::depositThenSettledByZeroPayment()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    // IDR 30,000,000 with "Dianggap titipan": IDR paid off, the rest held.
    const TSavedPembayaran held = Pay(k, Payment(k, id, 1, "30000000", true));
    QCOMPARE(LinesOf(k, held.id), QStringLiteral("IDR 1 1500000 28500000; USD 15000 0 0"));
    QCOMPARE(BalanceOf(k, id), QStringLiteral("IDR 1500000 1500000 28500000; USD 2050 0 0"));
    QCOMPARE(OwnerLunas(k, id), 0);
    // USD goes down to 13,000: the deposit now covers the debt, and a
    // payment of 0 settles with it.
    m_db->exec("update matauang set kursjual = 13000 where kodeuang = 'USD'");
    const TSavedPembayaran settle = Pay(k, Payment(k, id, 1, "0"));
    QVERIFY(settle.lunas);
    QCOMPARE(LinesOf(k, settle.id), QStringLiteral("IDR 1 0 -28500000; USD 13000 2050 0"));
    QCOMPARE(settle.selisihKurs, Decimal(28500000 - 2050 * 13000));
    QCOMPARE(BalanceOf(k, id), QStringLiteral("IDR 1500000 1500000 0; USD 2050 2050 0"));
    QCOMPARE(Refusal([&] { Pay(k, Payment(k, id, 1, "0")); }), QStringLiteral("Piutang sudah lunas"));
    QCOMPARE(Mismatches(k), QString());
}

void LedgerTest::depositInACurrencyNotOwed()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k, true);
    // An IDR deposit on a USD-only owner stays IDR 3,000,000.
    const TSavedPembayaran held = Pay(k, Payment(k, id, 1, "3000000", true));
    QCOMPARE(LinesOf(k, held.id), QStringLiteral("IDR 1 0 3000000; USD 15000 0 0"));
    QCOMPARE(BalanceOf(k, id), QStringLiteral("IDR 0 0 3000000; USD 2000 0 0"));
    QCOMPARE(Mismatches(k), QString());
}

void LedgerTest::unchangedEditLeavesBalances()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    const TSavedPembayaran first = Pay(k, Payment(k, id, 1, "10000000"));
    const QString before = BalanceOf(k, id);
    TPembayaranInput edit = LoadPembayaran(*KxDB->FDBCon, k, first.id);
    edit.shown = ReadPaymentSnapshot(*KxDB->FDBCon, k, edit);
    const TSavedPembayaran again = Pay(k, edit);
    QCOMPARE(again.id, first.id);
    QCOMPARE(again.nomor, first.nomor);
    QCOMPARE(again.seq, first.seq);
    QCOMPARE(BalanceOf(k, id), before);
    QCOMPARE(LinesOf(k, first.id), QStringLiteral("IDR 1 1500000 0; USD 15000 566 0"));
    QCOMPARE(Payments(k), 1);
    QCOMPARE(NumberCounter(k), QStringLiteral("1"));
}

void LedgerTest::editChangesTheAllocation()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    const TSavedPembayaran first = Pay(k, Payment(k, id, 1, "10000000"));
    Pay(k, Payment(k, id, 3, "100"));
    // The first payment becomes USD 500 into the USD safe: its IDR part
    // goes back, its rate is today's.
    TPembayaranInput edit = LoadPembayaran(*KxDB->FDBCon, k, first.id);
    edit.idPenyimpan = 3;
    edit.nominal = Decimal(500);
    edit.shown = ReadPaymentSnapshot(*KxDB->FDBCon, k, edit);
    Pay(k, edit);
    QCOMPARE(LinesOf(k, first.id), QStringLiteral("IDR 1 0 0; USD 15000 500 0"));
    QCOMPARE(BalanceOf(k, id), QStringLiteral("IDR 1500000 0 0; USD 2050 600 0"));
    QCOMPARE(Mismatches(k), QString());
}

void LedgerTest::refused_data()
{
    LedgerKinds();
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    struct Row
    {
        const char *name;
        const char *change;
        QString message;
        bool registrationOnly;
    };
    const Row rows[] = {
        {"no employee", "karyawan", QStringLiteral("Karyawan harus diisi"), false},
        {"no cash holder", "penyimpan", QStringLiteral("Penyimpanan uang harus diisi"), false},
        {"unknown kind", "jenis", QStringLiteral("Jenis pembayaran \"Kartu\" tidak dikenal; pilih salah satu: Tunai, Transfer, Cek/BG"),
         false},
        {"transfer without bank", "bank", QStringLiteral("Nama Bank harus diisi"), false},
        {"transfer without account", "ac", QStringLiteral("A/C harus diisi"), false},
        {"cash into a bank account", "tunaibank", QStringLiteral("Penyimpanan uang untuk pembayaran Tunai harus brankas"), false},
        {"transfer into a safe", "transferbrankas", QStringLiteral("Penyimpanan uang untuk pembayaran Transfer harus rekening bank"),
         false},
        {"cheque into a safe", "cekbrankas", QStringLiteral("Penyimpanan uang untuk pembayaran Cek/BG harus rekening bank"), false},
        {"negative amount", "minus", QStringLiteral("Besar pembayaran tidak boleh kurang dari 0"), false},
        {"zero amount", "nol", QStringLiteral("Besar pembayaran harus diisi"), false},
        {"more than owed", "lebih", QStringLiteral("Pembayaran melebihi saldo piutang"), false},
        {"posted payment", "posted", QStringLiteral("Data pembayaran sudah diposting"), false},
        {"number of another payment", "nomor", QStringLiteral("Nomor pembayaran sudah ada"), false},
        {"owner gone", "induk", NotFoundMessage(), false},
        {"cancelled registration", "batal", QStringLiteral("Pendaftaran sudah dibatalkan"), true},
        {"departed participant", "berangkat", QStringLiteral("Peserta sudah berangkat"), true},
        {"paid-up registration", "lunas", QStringLiteral("Piutang sudah lunas"), true},
        {"second down payment", "dp", QStringLiteral("Uang muka pendaftaran ini sudah dicatat"), true},
    };
    for (const Row &row : rows)
        for (TLedgerKind k : {lkPendaftaran, lkBooking})
            if (k == lkPendaftaran || !row.registrationOnly)
                LedgerRow(row.name, k) << QString::fromLatin1(row.change) << row.message;
}

void LedgerTest::refused()
{
    QFETCH(int, kind);
    QFETCH(QString, change);
    QFETCH(QString, message);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    TPembayaranInput first = Payment(k, id, 1, "1000000");
    first.uangMuka = true;
    const TSavedPembayaran stored = Pay(k, first);
    const QString balances = BalanceOf(k, id);
    TPembayaranInput in = Payment(k, id, 1, "500000");
    if (change == "karyawan") {
        in.idKaryawan = QVariant();
    } else if (change == "penyimpan") {
        in.idPenyimpan = QVariant();
    } else if (change == "jenis") {
        in.jnsBayar = QStringLiteral("Kartu");
    } else if (change == "bank" || change == "ac") {
        in = Payment(k, id, 4, "500000");
        if (change == "bank")
            in.idBank = QVariant();
        else
            in.noAc.clear();
    } else if (change == "tunaibank") {
        in = Payment(k, id, 4, "500000");
        in.jnsBayar = QStringLiteral("Tunai");
    } else if (change == "transferbrankas" || change == "cekbrankas") {
        in.jnsBayar = change == "cekbrankas" ? QStringLiteral("Cek/BG") : QStringLiteral("Transfer");
        in.idBank = 1;
        in.noAc = QStringLiteral("99");
    } else if (change == "minus") {
        in.nominal = Decimal(-1);
    } else if (change == "nol") {
        in.nominal = Decimal();
    } else if (change == "lebih") {
        in.nominal = Decimal(40000000);
    } else if (change == "posted") {
        m_db->exec(QStringLiteral("update %1 set posted = 1, nojurnal = 'JU-1'").arg(Ledger(k).paymentTable));
        in = LoadPembayaran(*KxDB->FDBCon, k, stored.id);
        in.nominal = Decimal(2000000);
        in.shown = ReadPaymentSnapshot(*KxDB->FDBCon, k, in);
    } else if (change == "nomor") {
        in.nomor = PaymentNumber(k, 1);
    } else if (change == "induk") {
        in.idInduk = id + 100;
        in.shown.reset();
    } else if (change == "batal") {
        m_db->exec("update pendaftaran set batal = 1");
    } else if (change == "berangkat") {
        m_db->exec("update pendaftaran set statusberangkat = 1");
    } else if (change == "lunas") {
        m_db->exec("update pendaftaran set lunas = 1");
    } else if (change == "dp") {
        in.uangMuka = true;
    }
    QCOMPARE(Refusal([&] { Pay(k, in); }), message);
    QCOMPARE(Payments(k), 1);
    QCOMPARE(BalanceOf(k, id), balances);
    QCOMPARE(NumberCounter(k), QStringLiteral("1"));
}

// The down payment the registration form asks for right after the save is
// taken even where no installment would be (a departed participant, a
// guide's registration paid up from the start); the installments after it
// are held to what the payment search offers.
void LedgerTest::downPaymentIsTheRegistrationsOwn()
{
    const qint64 id = NewOwner(*m_db, lkPendaftaran);
    m_db->exec("update pendaftaran set statusberangkat = 1");
    TPembayaranInput first = Payment(lkPendaftaran, id, 1, "1000000");
    first.uangMuka = true;
    QCOMPARE(Refusal([&] { Pay(lkPendaftaran, first); }), QString());
    QCOMPARE(Refusal([&] { Pay(lkPendaftaran, Payment(lkPendaftaran, id, 1, "500000")); }),
             QStringLiteral("Peserta sudah berangkat"));
    QCOMPARE(Payments(lkPendaftaran), 1);
}

void LedgerTest::staleSnapshotIsRefused()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    const TPembayaranInput shownEarlier = Payment(k, id, 1, "1000000");
    Pay(k, Payment(k, id, 1, "500000"));
    QCOMPARE(Refusal([&] { Pay(k, shownEarlier); }), StaleDataMessage());
    // A new rate of the day is a change too.
    const TPembayaranInput usd = Payment(k, id, 3, "100");
    m_db->exec("update matauang set kursjual = 15500 where kodeuang = 'USD'");
    QCOMPARE(Refusal([&] { Pay(k, usd); }), StaleDataMessage());
    QCOMPARE(Payments(k), 1);
}

void LedgerTest::takenProposalIsRefusedAndSkipped()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    TPembayaranInput typed = Payment(k, id, 1, "100000");
    typed.nomor = PaymentNumber(k, 1);
    Pay(k, typed);
    TPembayaranInput in = Payment(k, id, 1, "100000");
    in.nomorUsulan = in.nomor = ProposeDocumentNumber(*KxDB->FDBCon, Ledger(k).numberKind);
    QCOMPARE(in.nomor, PaymentNumber(k, 1));
    QCOMPARE(Refusal([&] { Pay(k, in); }), QStringLiteral("Nomor pembayaran sudah ada"));
    QCOMPARE(ProposeDocumentNumber(*KxDB->FDBCon, Ledger(k).numberKind), PaymentNumber(k, 2));
    in.nomorUsulan = in.nomor = PaymentNumber(k, 2);
    in.shown = ReadPaymentSnapshot(*KxDB->FDBCon, k, in);
    QCOMPARE(Pay(k, in).nomor, PaymentNumber(k, 2));
}

// A down payment is posted with its registration. One saved after the
// registration was posted is the next installment, and the pending list of
// the registration payments shows it; so does one an older program stored
// as the down payment (seq 0) after the posting.
void LedgerTest::downPaymentAfterPostingIsPending()
{
    const qint64 id = NewOwner(*m_db, lkPendaftaran);
    m_db->exec(QStringLiteral("update pendaftaran set posted = 1, nojurnal = 'JU-0001' where idpendaftaran = %1").arg(id));
    TPembayaranInput dp = Payment(lkPendaftaran, id, 1, "1000000");
    dp.uangMuka = true;
    const TSavedPembayaran saved = Pay(lkPendaftaran, dp);
    QCOMPARE(saved.seq, 1);
    TPendingJournalFilter filter;
    filter.source = QStringLiteral("pendaftarbayar");
    std::vector<TPendingJournal> pending = LoadPendingJournals(*KxDB->FDBCon, filter);
    QCOMPARE(int(pending.size()), 1);
    QCOMPARE(pending[0].nomor, saved.nomor);
    m_db->exec("update pendaftarbayar set seq = 0");
    pending = LoadPendingJournals(*KxDB->FDBCon, filter);
    QCOMPARE(int(pending.size()), 1);
    QCOMPARE(pending[0].nomor, saved.nomor);
}

// The third kind is "Cek" in one table and "Cek/BG" in the other: both are
// stored by position and read back as "Cek/BG"; "Cek" is taken as input.
void LedgerTest::kindsReadByTheirPosition_data()
{
    LedgerKinds();
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("read");
    for (TLedgerKind k : {lkPendaftaran, lkBooking}) {
        LedgerRow("cash", k) << "Tunai" << 1 << "Tunai";
        LedgerRow("transfer", k) << "Transfer" << 2 << "Transfer";
        LedgerRow("cheque", k) << "Cek/BG" << 3 << "Cek/BG";
        LedgerRow("cheque as Cek", k) << "Cek" << 3 << "Cek/BG";
    }
}

void LedgerTest::kindsReadByTheirPosition()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(int, position);
    QFETCH(QString, read);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    TPembayaranInput in = Payment(k, id, position == 1 ? 1 : 4, "100000");
    in.jnsBayar = typed;
    const TSavedPembayaran saved = Pay(k, in);
    QCOMPARE(Rows(QStringLiteral("select jnsbayar + 0 from %1").arg(Ledger(k).paymentTable)), QString::number(position));
    QCOMPARE(LoadPembayaran(*KxDB->FDBCon, k, saved.id).jnsBayar, read);
}

void LedgerTest::deleteLatestReversesIt()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    TPembayaranInput first = Payment(k, id, 1, "1000000");
    first.uangMuka = true;
    Pay(k, first);
    Pay(k, Payment(k, id, 3, "100"));
    QCOMPARE(DeleteLatestPembayaran(*KxDB->FDBCon, nullptr, k, id), PaymentNumber(k, 2));
    QCOMPARE(BalanceOf(k, id), QStringLiteral("IDR 1500000 1000000 0; USD 2050 0 0"));
    QCOMPARE(CountRows(Ledger(k).detailTable), 2);
    QCOMPARE(Mismatches(k), QString());
    // The only payment left goes too (a registration's down payment), and
    // then there is none.
    QCOMPARE(DeleteLatestPembayaran(*KxDB->FDBCon, nullptr, k, id), PaymentNumber(k, 1));
    QCOMPARE(Payments(k), 0);
    QCOMPARE(CountRows(Ledger(k).detailTable), 0);
    QCOMPARE(BalanceOf(k, id), QStringLiteral("IDR 1500000 0 0; USD 2050 0 0"));
    QCOMPARE(OwnerLunas(k, id), 0);
    QCOMPARE(Refusal([&] { DeleteLatestPembayaran(*KxDB->FDBCon, nullptr, k, id); }), QStringLiteral("Belum ada pembayaran"));
}

// The newest payment of the owner chosen goes, even when another owner's
// payment is newer.
void LedgerTest::deleteLatestTakesTheChosenOwner()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 one = NewOwner(*m_db, k);
    const qint64 two = NewOwner(*m_db, k, false, 1);
    const TSavedPembayaran paid = Pay(k, Payment(k, one, 1, "1500000"));
    TPembayaranInput later = Payment(k, two, 1, "1000000");
    later.tanggal = later.tanggal.addDays(1);
    Pay(k, later);
    QCOMPARE(LatestPembayaran(*KxDB->FDBCon, k, one).nomor, paid.nomor);
    QCOMPARE(DeleteLatestPembayaran(*KxDB->FDBCon, nullptr, k, one), paid.nomor);
    QCOMPARE(BalanceOf(k, one), QStringLiteral("IDR 1500000 0 0; USD 2050 0 0"));
    QCOMPARE(BalanceOf(k, two), QStringLiteral("IDR 1500000 1000000 0; USD 2050 0 0"));
    QCOMPARE(Mismatches(k), QString());
}

void LedgerTest::deleteLatestRemovesItsJournal()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    postedWithJournal(k, Pay(k, Payment(k, id, 1, "1000000")).id);
    auto accounting = m_db->openSecondConnection();
    DeleteLatestPembayaran(*KxDB->FDBCon, accounting.get(), k, id);
    QCOMPARE(Payments(k), 0);
    QCOMPARE(Rows("select nojurnal from ak_jurnal"), QStringLiteral("JU-0008"));
    QCOMPARE(CountRows(QStringLiteral("ak_jurnal_detail")), 0);
}

void LedgerTest::journalFailureIsToldWithItsNumber()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    const TSavedPembayaran p = Pay(k, Payment(k, id, 1, "1000000"));
    const TLedger &ledger = Ledger(k);
    m_db->exec(QStringLiteral("update %1 set posted = 1, nojurnal = 'JU-0009' where %2 = %3")
                   .arg(ledger.paymentTable, ledger.paymentKey)
                   .arg(p.id));
    // An accounting database that cannot be reached.
    TKxConnection accounting;
    accounting.HostName = TestDatabase::host();
    accounting.Port = TestDatabase::port();
    accounting.User = TestDatabase::user();
    accounting.Password = TestDatabase::password();
    accounting.Database = QStringLiteral("jt_tidak_ada_akuntansi");
    const QString message = Refusal([&] { DeleteLatestPembayaran(*KxDB->FDBCon, &accounting, k, id); });
    QVERIFY2(message.startsWith(QStringLiteral("Data sudah dihapus, tetapi jurnal JU-0009 di database akuntansi gagal dihapus: ")),
             qPrintable(message));
    // The payment is gone, its balances reversed.
    QCOMPARE(Payments(k), 0);
    QCOMPARE(BalanceOf(k, id), QStringLiteral("IDR 1500000 0 0; USD 2050 0 0"));
}

// The answer to the deleting COMMIT is lost. The payment read again
// decides: gone, its journal goes too; still there (the server rolled the
// delete back), nothing is removed and the user tries again; unreadable
// (the server does not answer again), the journal stays and the message
// names it with the payment.
void LedgerTest::deleteWithLostCommitAnswer_data()
{
    LedgerKinds();
    QTest::addColumn<QString>("outcome");
    for (TLedgerKind k : {lkPendaftaran, lkBooking}) {
        LedgerRow("landed", k) << "landed";
        LedgerRow("rolled back", k) << "lost";
        LedgerRow("unreadable", k) << "unreadable";
    }
}

void LedgerTest::deleteWithLostCommitAnswer()
{
    QFETCH(int, kind);
    QFETCH(QString, outcome);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    const TSavedPembayaran paid = Pay(k, Payment(k, id, 1, "1000000"));
    postedWithJournal(k, paid.id);
    auto counter = m_db->openSecondConnection(TestDatabase::Server::Same);
    auto accounting = m_db->openSecondConnection();
    const int port = counter->Port;
    PaymentLedgerHooks().beforeDeleteCommit = [&](TKxConnection &tx) {
        if (outcome == QLatin1String("landed")) {
            tx.exec("COMMIT");
            tx.exec("START TRANSACTION");
        }
        const QString connectionId = tx.select(QStringLiteral("select connection_id()"))->text(0);
        m_db->openSecondConnection(TestDatabase::Server::Same)->exec(QStringLiteral("KILL CONNECTION %1").arg(connectionId));
        if (outcome == QLatin1String("unreadable"))
            tx.Port = 1;   // nothing listens there: the payment cannot be read again
    };
    QString deleted;
    QString message;
    try {
        deleted = DeleteLatestPembayaran(*counter, accounting.get(), k, id);
    } catch (const std::exception &e) {
        message = ExceptionText(e);
    }
    PaymentLedgerHooks() = TPaymentLedgerHooks();
    counter->Port = port;
    if (outcome == QLatin1String("landed")) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QCOMPARE(deleted, paid.nomor);
        QCOMPARE(Payments(k), 0);
        QCOMPARE(Rows("select nojurnal from ak_jurnal"), QStringLiteral("JU-0008"));
    } else if (outcome == QLatin1String("lost")) {
        QCOMPARE(message, QStringLiteral("Koneksi ke database terputus; pembayaran %1 belum terhapus, silakan ulangi").arg(paid.nomor));
        QCOMPARE(Payments(k), 1);
        QCOMPARE(Rows("select nojurnal from ak_jurnal order by nojurnal"), QStringLiteral("JU-0007; JU-0008"));
    } else {
        QVERIFY2(message.contains(paid.nomor) && message.contains(QStringLiteral("JU-0007")), qPrintable(message));
        QCOMPARE(Payments(k), 1);
        QCOMPARE(Rows("select nojurnal from ak_jurnal order by nojurnal"), QStringLiteral("JU-0007; JU-0008"));
    }
    QCOMPARE(Mismatches(k), QString());
}

// The right a change asks for: a registration's payments are the payment
// menu's (the partner payment menu's for a partner's registration); a
// booking's are entered under the booking menu and deleted from the
// partner receivables list.
void LedgerTest::rightsOfTheMenus_data()
{
    LedgerKinds();
    QTest::addColumn<bool>("partner");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("deleteMenu");
    LedgerRow("direct", lkPendaftaran) << false << int(miAngsuran) << int(miAngsuran);
    LedgerRow("partner", lkPendaftaran) << true << int(miPembayaranMitra) << int(miPembayaranMitra);
    LedgerRow("", lkBooking) << true << int(miBooking) << int(miPembayaranMitra);
}

void LedgerTest::rightsOfTheMenus()
{
    QFETCH(int, kind);
    QFETCH(bool, partner);
    QFETCH(int, menu);
    QFETCH(int, deleteMenu);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    if (partner && k == lkPendaftaran)
        m_db->exec(QStringLiteral("update pendaftaran set idagen = 30 where idpendaftaran = %1").arg(id));
    const QString refused = QStringLiteral("Anda tidak diperkenankan mengakses menu ini");
    GrantOnly(menu, rmView | rmEdit);
    QCOMPARE(Refusal([&] { Pay(k, Payment(k, id, 1, "100000")); }), refused);
    GrantOnly(menu, rmView | rmInsert);
    const TSavedPembayaran paid = Pay(k, Payment(k, id, 1, "100000"));
    QVERIFY(paid.id > 0);
    TPembayaranInput edit = LoadPembayaran(*KxDB->FDBCon, k, paid.id);
    edit.shown = ReadPaymentSnapshot(*KxDB->FDBCon, k, edit);
    QCOMPARE(Refusal([&] { Pay(k, edit); }), refused);
    QCOMPARE(Refusal([&] { DeleteLatestPembayaran(*KxDB->FDBCon, nullptr, k, id); }), refused);
    GrantOnly(deleteMenu, rmView | rmDelete);
    QCOMPARE(DeleteLatestPembayaran(*KxDB->FDBCon, nullptr, k, id), paid.nomor);
}

void LedgerTest::twoWorkstationsPayAtOnce()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const TLedger &ledger = Ledger(k);
    const qint64 id = NewOwner(*m_db, k);
    auto one = m_db->openSecondConnection();
    auto two = m_db->openSecondConnection();
    auto blocker = m_db->openSecondConnection();
    // Both workstations show the same balances and proposal.
    TPembayaranInput a = Payment(k, id, 1, "20000000");
    a.nomorUsulan = a.nomor = ProposeDocumentNumber(*one, ledger.numberKind);
    TPembayaranInput b = Payment(k, id, 3, "1000");
    b.nomorUsulan = b.nomor = ProposeDocumentNumber(*two, ledger.numberKind);
    // Held at the owner's row, both saves wait, then run one after the
    // other.
    SaveThread first([&] { SavePembayaran(*one, k, a); });
    SaveThread second([&] { SavePembayaran(*two, k, b); });
    QVERIFY(RaceAtRow(*blocker, ledger.ownerTable, ledger.ownerKey, id, QStringLiteral("select o.idagen"), first, second));
    const QStringList errors = QStringList{first.error, second.error};
    QCOMPARE(errors.count(QString()), 1);
    QVERIFY2(errors.contains(StaleDataMessage()), qPrintable(errors.join(QLatin1Char('|'))));
    // Each payment allocated once: one stored, the balances its lines.
    QCOMPARE(Payments(k), 1);
    QCOMPARE(Payments(k, QStringLiteral("nomor = '%1'").arg(PaymentNumber(k, 1))), 1);
    QCOMPARE(Mismatches(k), QString());
}

// Two counters take an installment of one owner at the same moment,
// without a shown snapshot (the command line, or forms opened before
// either): the second one's read of the last installment may come before
// the first one's commit, and it meets the first on (owner, seq). It runs
// again and takes the next installment.
void LedgerTest::twoInstallmentsAtOnceTakeTheirOwnSeq()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const TLedger &ledger = Ledger(k);
    const qint64 id = NewOwner(*m_db, k);
    auto one = m_db->openSecondConnection(TestDatabase::Server::Same);
    auto two = m_db->openSecondConnection(TestDatabase::Server::Same);
    auto blocker = m_db->openSecondConnection(TestDatabase::Server::Same);
    TPembayaranInput a = Payment(k, id, 1, "1000000");
    TPembayaranInput b = Payment(k, id, 1, "2000000");
    a.shown.reset();
    b.shown.reset();
    SaveThread first([&] { SavePembayaran(*one, k, a); });
    SaveThread second([&] { SavePembayaran(*two, k, b); });
    QVERIFY(RaceAtRow(*blocker, ledger.ownerTable, ledger.ownerKey, id, QStringLiteral("select o.idagen"), first, second));
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    QVERIFY2(second.error.isEmpty(), qPrintable(second.error));
    QCOMPARE(Payments(k), 2);
    QCOMPARE(Payments(k, QStringLiteral("seq in (1, 2)")), 2);
    QCOMPARE(Mismatches(k), QString());
}

// On a cluster the other offices do not see the lock a payment takes on
// its owner; only rows both changed make a cancellation or another payment
// saved there at the same moment meet the payment at commit. Every payment
// and deletion moves the owner's version.
void LedgerTest::everyPaymentChangesItsOwnerRow()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    const int start = OwnerVersion(k, id);
    Pay(k, Payment(k, id, 1, "100000"));
    QCOMPARE(OwnerVersion(k, id), start + 1);
    Pay(k, Payment(k, id, 1, "100000"));
    QCOMPARE(OwnerVersion(k, id), start + 2);
    DeleteLatestPembayaran(*KxDB->FDBCon, nullptr, k, id);
    QCOMPARE(OwnerVersion(k, id), start + 3);
    QCOMPARE(OwnerLunas(k, id), 0);
}

void LedgerTest::loadsPaymentForTheForm()
{
    QFETCH(int, kind);
    const TLedgerKind k = TLedgerKind(kind);
    const qint64 id = NewOwner(*m_db, k);
    TPembayaranInput dp = Payment(k, id, 1, "10000000", true);
    dp.uangMuka = true;
    const TSavedPembayaran first = Pay(k, dp);
    Pay(k, Payment(k, id, 3, "100"));
    const TPembayaranData data = LoadPembayaranData(*KxDB->FDBCon, k, id, first.id);
    QCOMPARE(data.pemilik.namaPaket, QStringLiteral("UMROH MARET"));
    QCOMPARE(data.pemilik.namaKaryawan, QStringLiteral("Rina Marlina"));
    QCOMPARE(data.pemilik.idKaryawan.toLongLong(), 1);
    QVERIFY(!data.pemilik.batal);
    QCOMPARE(data.riwayat.size(), std::size_t(1));
    QCOMPARE(data.riwayat[0].kodeUang, QStringLiteral("USD"));
    QCOMPARE(data.riwayat[0].idInduk, id);
    QCOMPARE(data.riwayat[0].namaPeserta, k == lkPendaftaran ? QStringLiteral("AHMAD FAUZI") : QString());
    if (k == lkPendaftaran) {
        QCOMPARE(data.pemilik.nomor, QStringLiteral("D00000001"));
        QCOMPARE(data.pemilik.namaPeserta, QStringLiteral("AHMAD FAUZI"));
        QVERIFY(data.input.uangMuka);
        QCOMPARE(DownPaymentOf(*KxDB->FDBCon, id), QVariant(first.id));
    } else {
        QCOMPARE(data.pemilik.namaAgen, QStringLiteral("Al Hidayah"));
        QCOMPARE(data.pemilik.alamatAgen, QStringLiteral("Bandung"));
        QCOMPARE(data.pemilik.idAgen.toLongLong(), 30);
        // A booking is known by its partner and package, never its key.
        QCOMPARE(data.pemilik.nomor, QStringLiteral("Al Hidayah - UMROH MARET"));
    }
    QVERIFY(data.input.dianggapTitipan);
    QCOMPARE(data.seq, FirstSeq(k));
    QCOMPARE(int(data.riwayat.size()), 1);
    QCOMPARE(data.riwayat[0].nominal, Decimal(100));
    // The balances without this payment, and its own allocation.
    QCOMPARE(int(data.rows.size()), 2);
    QCOMPARE(data.rows[0].kodeUang, QStringLiteral("IDR"));
    QCOMPARE(data.rows[0].bayar, Decimal());
    QCOMPARE(data.rows[0].bayarkan, Decimal(1500000));
    QCOMPARE(data.rows[0].titipkan, Decimal(8500000));
    QCOMPARE(data.rows[1].bayar, Decimal(100));
    // The cash holders the form offers: the USD bank account as stored.
    const std::vector<TPenyimpanItem> holders = LoadPenyimpanList(*KxDB->FDBCon);
    const auto bank = std::find_if(holders.begin(), holders.end(), [](const TPenyimpanItem &h) { return h.id == 2; });
    QVERIFY(bank != holders.end());
    QCOMPARE(bank->jenis, 2);
    QCOMPARE(bank->kodeUang, QStringLiteral("USD"));
    QCOMPARE(bank->nama, QStringLiteral("BCA USD"));
}

JELAVA_TEST_MAIN(LedgerTest)
#include "tst_ledger.moc"
