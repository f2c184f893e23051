// Cancellations as the cancellation form and list save them: the figures
// in the reference currency for fees of 0, below, equal to and above what
// was paid and held, in foreign currencies at today's rates frozen by the
// save; who cancels; the refusals, nothing written by any; the number
// taken inside the save; re-saving with the frozen rates; undo and its
// refusals (posted with or without a journal number, a transfer, a pilgrim
// registered again for the month); and two workstations cancelling one
// registration at the same moment.

#include "FollowUpFixture.h"
#include "CancellationPosting.h"
#include "followup/CancellationService.h"
#include "masters/PenyimpanService.h"
#include "units/DocumentNumbers.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include "SaveThread.h"
#include <QThread>

namespace {

// Saves through the main connection. The race test calls SavePembatalan on its own connections
// instead.
TSavedPembatalan cancel(const TPembatalanInput &in)
{
    return SavePembatalan(*KxDB->FDBCon, in);
}

// Columns come out joined by spaces, in the order the expectations are written. A null heir index
// shows as "null".
QString stored(qint64 id)
{
    return Rows(QStringLiteral("select nomor, hargapaket, sudahbayar, biayapembatalan, bayarpembatalan, pengembalian, "
                               "dibatalkan, dibatalkanoleh, idxpendaftarwaris from pembatalan where idpendaftaran = %1")
                    .arg(id));
}

// The registration's cancelled flag. It is 1 after a save and stays 0 when the save is refused.
int batal(qint64 id)
{
    return KxDB->GetValue(QStringLiteral("select batal from pendaftaran where idpendaftaran = %1").arg(id), vkInteger).toInt();
}

// The rate each currency line was cancelled at, as "IDR 1; USD 16000". A registration that was
// never cancelled shows "IDR 1; USD 1", which is the refusal test's proof that nothing was frozen.
QString frozenRates(qint64 id)
{
    return Rows(QStringLiteral("select kodeuang, kursbatal from pendaftarbiaya where idpendaftaran = %1 order by kodeuang").arg(id));
}

} // namespace

// Each test starts from the registration data reset by init. So the first cancellation of a test
// always takes T00000001, and registration 1 is AHMAD FAUZI with one heir and a package in IDR and
// USD.
class CancellationTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void figuresWithoutDatabase();
    void figures_data();
    void figures();
    void foreignRatesAreFrozen();
    void resaveKeepsTheFrozenRates();
    void whoCancels();
    void refused_data();
    void refused();
    void numberTakenInsideTheSave();
    void staleFiguresAreRefused();
    void postedIsNeverChanged();
    void undo();
    void undoRefusals();
    void loadsForTheForm();
    void twoWorkstationsCancelAtOnce();

private:
    // Created once for the whole run. Only its rows are reset between tests.
    std::unique_ptr<TestDatabase> m_db;
};

void CancellationTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("cancellation"));
}

void CancellationTest::init()
{
    ResetRegistrationData(*m_db);
    // Every worked figure below assumes this 15,000 rate. For example, 2,050 x 15,000 + 1,500,000
    // = 32,250,000.
    m_db->exec("update matauang set kursjual = 15000 where kodeuang = 'USD'");
    // Restores full rights before each test, so the tests that narrow them (the "hak" row,
    // undoRefusals) cannot leak into the next one.
    ActAsAdministrator();
}

void CancellationTest::cleanupTestCase()
{
    m_db.reset();
}

void CancellationTest::figuresWithoutDatabase()
{
    // USD 2,050 owed with 566 paid at 15,000; IDR 1,500,000 paid up and
    // 250,000 held.
    std::vector<TBalanceRow> lines(2);
    lines[0].kodeUang = QStringLiteral("IDR");
    lines[0].biaya = Decimal(1500000);
    lines[0].bayar = Decimal(1500000);
    lines[0].titipan = Decimal(250000);
    lines[0].kurs = Decimal(1);
    lines[1].kodeUang = QStringLiteral("USD");
    lines[1].biaya = Decimal(2050);
    lines[1].bayar = Decimal(566);
    lines[1].kurs = Decimal(15000);
    // IDR gives 1,500,000 owed and paid. USD gives 2,050 x 15,000 = 30,750,000 owed and 566 x
    // 15,000 = 8,490,000 paid. The totals are 32,250,000 owed and 9,990,000 paid, plus 250,000
    // held, so 10,240,000 has been paid. A fee of 1,000,000 is below that, so nothing more is owed
    // and 9,240,000 goes back.
    const TPembatalanFigures f = CancellationFigures(lines, Decimal(1000000));
    QCOMPARE(f.totalBiaya, Decimal(32250000));
    QCOMPARE(f.totalBayar, Decimal(9990000));
    QCOMPARE(f.totalTitipan, Decimal(250000));
    QCOMPARE(f.sudahBayar(), Decimal(10240000));
    QCOMPARE(f.bayarPembatalan, Decimal());
    QCOMPARE(f.pengembalian, Decimal(9240000));
}

void CancellationTest::figures_data()
{
    QTest::addColumn<QString>("fee");
    QTest::addColumn<bool>("titipan");
    QTest::addColumn<QString>("expected");   // hargapaket sudahbayar fee bayar pengembalian
    // Each row's fee is compared with the 9,990,000 paid. Above it, the difference is paid as the
    // fee (12,000,000 - 9,990,000 = 2,010,000). Otherwise the difference is refunded (9,990,000 -
    // 5,000,000 = 4,990,000).
    QTest::newRow("fee 0") << "0" << false << "32250000 9990000 0 0 9990000";
    QTest::newRow("below what was paid") << "5000000" << false << "32250000 9990000 5000000 0 4990000";
    QTest::newRow("equal to what was paid") << "9990000" << false << "32250000 9990000 9990000 0 0";
    QTest::newRow("above what was paid") << "12000000" << false << "32250000 9990000 12000000 2010000 0";
    // Held as a deposit: IDR 1,500,000 paid off and 8,500,000 held.
    QTest::newRow("deposit counts as paid") << "1000000" << true << "32250000 10000000 1000000 0 9000000";
    // An empty expectation means no payment is made, and figures() then expects the whole 750,000
    // fee to be owed.
    QTest::newRow("no payment at all") << "750000" << false << "";
}

void CancellationTest::figures()
{
    QFETCH(QString, fee);
    QFETCH(bool, titipan);
    QFETCH(QString, expected);
    const qint64 id = NewRegistration();
    // Pays only for rows with figures, and pays as a deposit when the titipan column is set.
    if (!expected.isEmpty())
        PayTenMillion(id, titipan);
    const TSavedPembatalan saved = cancel(CancellationOf(id, qPrintable(fee)));
    const QString figures = QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(saved.figures.totalBiaya.toString(), saved.figures.sudahBayar().toString(),
                                     saved.figures.biayaPembatalan.toString(), saved.figures.bayarPembatalan.toString(),
                                     saved.figures.pengembalian.toString());
    // With nothing paid, the price stays 32,250,000 and the whole fee becomes the fee payment.
    const QString want = expected.isEmpty() ? QStringLiteral("32250000 0 750000 750000 0") : expected;
    QCOMPARE(figures, want);
    // Exactly one of fee payment and refund is above 0, or neither.
    QVERIFY(saved.figures.bayarPembatalan.isZero() || saved.figures.pengembalian.isZero());
    // Dibatalkan 0 stores the pilgrim's own name as who cancelled, with no heir index.
    QCOMPARE(stored(id), QStringLiteral("T00000001 ") + want + QStringLiteral(" 0 AHMAD FAUZI null"));
    QCOMPARE(batal(id), 1);
    // Payments and balances are not touched.
    QCOMPARE(BalanceMismatches(), QString());
    // Its journal as posting plans it balances: price, fee, cash in or
    // out, receivables and deposits at the frozen rates; the refund goes
    // out through the cash holder, nothing is credited to the deposits.
    const TJournalEntry journal = PlannedCancellationJournal(id);
    // The planned journal carries the cancellation's number.
    QCOMPARE(journal.nomor, QStringLiteral("T00000001"));
    QCOMPARE(JournalBalance(journal), Decimal());
    // The cash holder's net movement equals the fee payment minus the refund. For example, fee
    // 12,000,000 gives +2,010,000 and fee 0 gives -9,990,000.
    QCOMPARE(JournalSum(journal, QStringLiteral("KAS1"), false) - JournalSum(journal, QStringLiteral("KAS1"), true),
             saved.figures.bayarPembatalan - saved.figures.pengembalian);
    QCOMPARE(JournalSum(journal, QStringLiteral("S5IDR"), true) + JournalSum(journal, QStringLiteral("S5USD"), true), Decimal());
}

void CancellationTest::foreignRatesAreFrozen()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    // The rate changes after the payment but before the save, so the save must read today's rate
    // rather than the rate of the payment.
    m_db->exec("update matauang set kursjual = 16000 where kodeuang = 'USD'");
    const TSavedPembatalan saved = cancel(CancellationOf(id, "0"));
    // Today's rate: USD 2,050 x 16,000 + IDR 1,500,000; USD 566 x 16,000 + IDR 1,500,000.
    QCOMPARE(saved.figures.totalBiaya, Decimal(34300000));
    QCOMPARE(saved.figures.sudahBayar(), Decimal(10556000));
    // The rate used is written on each currency line of the registration.
    QCOMPARE(frozenRates(id), QStringLiteral("IDR 1; USD 16000"));
    // A later rate leaves the stored cancellation as it was.
    m_db->exec("update matauang set kursjual = 17000 where kodeuang = 'USD'");
    QCOMPARE(stored(id), QStringLiteral("T00000001 34300000 10556000 0 0 10556000 0 AHMAD FAUZI null"));
    QCOMPARE(frozenRates(id), QStringLiteral("IDR 1; USD 16000"));
}

void CancellationTest::resaveKeepsTheFrozenRates()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    // The first save runs at 15,000 with a fee of 1,000,000.
    cancel(CancellationOf(id, "1000000"));
    m_db->exec("update matauang set kursjual = 17000 where kodeuang = 'USD'");
    // Loading a stored cancellation yields an input marked as a re-save, keeping its number.
    TPembatalanInput in = LoadPembatalanData(*KxDB->FDBCon, id).input;
    QVERIFY(in.ubah);
    // The refund is recomputed at the frozen 15,000: 9,990,000 - 2,000,000 = 7,990,000. At today's
    // 17,000 it would not come out this way.
    in.biayaPembatalan = Decimal(2000000);
    in.alasan = QStringLiteral("Pekerjaan");
    in.tanggal = QDateTime(QDate(2026, 12, 20), QTime(16, 45));
    const TSavedPembatalan saved = cancel(in);
    QCOMPARE(saved.nomor, QStringLiteral("T00000001"));
    // One row, the figures at the rates of the day it was cancelled.
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 1);
    QCOMPARE(stored(id), QStringLiteral("T00000001 32250000 9990000 2000000 0 7990000 0 AHMAD FAUZI null"));
    QCOMPARE(Rows(QStringLiteral("select alasan, tanggal from pembatalan")), QStringLiteral("Pekerjaan 2026-12-20 16:45:00"));
    QCOMPARE(frozenRates(id), QStringLiteral("IDR 1; USD 15000"));
    // The counter moved only for the new cancellation.
    QCOMPARE(KxDB->GetValue(QStringLiteral("select nomor from nota where id = %1").arg(dkPembatalan), vkInteger).toInt(), 1);
}

void CancellationTest::whoCancels()
{
    const qint64 id = NewRegistration();
    TPembatalanInput in = CancellationOf(id, "0");
    // Cancelled by an heir. The heir's name and index 1 are stored in place of the pilgrim's.
    in.dibatalkan = 1;
    in.idxPendaftarWaris = 1;
    cancel(in);
    QCOMPARE(stored(id), QStringLiteral("T00000001 32250000 0 0 0 0 1 Hendra Gunawan 1"));
}

// Each row names the one change made to an otherwise valid cancellation, and the message its save
// must be refused with.
void CancellationTest::refused_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("no number on a form") << "nomor" << "Nomor harus diisi";
    QTest::newRow("no employee") << "karyawan" << "Karyawan harus diisi";
    QTest::newRow("no registration") << "pendaftaran" << "Data pendaftaran harus diisi";
    QTest::newRow("heir not chosen") << "ahliwaris" << "Yang membatalkan harus diisi";
    QTest::newRow("no cash holder") << "penyimpan" << "Rekening penyimpan harus diisi";
    QTest::newRow("negative fee") << "negatif" << "Biaya Pembatalan tidak boleh kurang dari 0";
    QTest::newRow("cash holder in USD") << "usd" << "Rekening penyimpan harus dalam mata uang IDR";
    QTest::newRow("someone else's heir") << "warislain" << "Ahli waris yang membatalkan bukan ahli waris pendaftaran ini";
    QTest::newRow("cancelled already") << "batal" << "Sudah ada pembatalan";
    QTest::newRow("departed") << "berangkat" << "Pendaftaran sudah diberangkatkan";
    QTest::newRow("number of another cancellation") << "nomorlain" << "Nomor pembatalan sudah ada";
    QTest::newRow("re-save of nothing stored") << "ubah" << "Data tidak ditemukan";
    QTest::newRow("without the right") << "hak" << "Anda tidak diperkenankan mengakses menu ini";
}

void CancellationTest::refused()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    // Registration 2 is cancelled first. That takes T00000001 and the counter, and gives the
    // "batal" and "nomorlain" rows a cancelled registration and a used number.
    const qint64 other = NewRegistration(2);
    const qint64 id = NewRegistration();
    cancel(CancellationOf(other, "0"));
    TPembatalanInput in = CancellationOf(id, "100000");
    if (change == QLatin1String("nomor")) {
        // A proposal exists but the number field is blank, so the number counts as missing rather
        // than as the proposal.
        in.nomorUsulan = QStringLiteral("T00000002");
        in.nomor = QStringLiteral("  ");
    } else if (change == QLatin1String("karyawan")) {
        in.idKaryawan = QVariant();
    } else if (change == QLatin1String("pendaftaran")) {
        in.idPendaftaran = QVariant();
    } else if (change == QLatin1String("ahliwaris")) {
        // Cancelled by an heir, but no heir index is chosen.
        in.dibatalkan = 1;
    } else if (change == QLatin1String("penyimpan")) {
        in.idPenyimpan = QVariant();
    } else if (change == QLatin1String("negatif")) {
        in.biayaPembatalan = Decimal(-1);
    } else if (change == QLatin1String("usd")) {
        // Holder 3, which is refused as not being held in IDR.
        in.idPenyimpan = 3;
    } else if (change == QLatin1String("warislain")) {
        in.dibatalkan = 1;
        // Heir index 7 does not belong to this registration's heirs.
        in.idxPendaftarWaris = 7;
    } else if (change == QLatin1String("batal")) {
        in.idPendaftaran = other;
    } else if (change == QLatin1String("berangkat")) {
        m_db->exec(QStringLiteral("update pendaftaran set statusberangkat = 1 where idpendaftaran = %1").arg(id));
    } else if (change == QLatin1String("nomorlain")) {
        // A number differing from the proposal is treated as typed, and this one is already taken
        // by registration 2's cancellation.
        in.nomor = QStringLiteral("T00000001");
        in.nomorUsulan = QStringLiteral("T00000002");
    } else if (change == QLatin1String("ubah")) {
        // A re-save with no stored cancellation behind it.
        in.ubah = true;
        in.nomor = QStringLiteral("T00000009");
    } else if (change == QLatin1String("hak")) {
        // View only.
        CurrentUser.rights[miPembatalan] = rmView;
    }
    QCOMPARE(Refusal([&] { cancel(in); }), message);
    // Nothing of the refused cancellation was written.
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 1);
    QCOMPARE(batal(id), 0);
    QCOMPARE(frozenRates(id), QStringLiteral("IDR 1; USD 1"));
    QCOMPARE(KxDB->GetValue(QStringLiteral("select nomor from nota where id = %1").arg(dkPembatalan), vkInteger).toInt(), 1);
}

void CancellationTest::numberTakenInsideTheSave()
{
    const qint64 first = NewRegistration();
    const qint64 second = NewRegistration(2);
    // Both forms showed the same proposal; each save takes its own number.
    TPembatalanInput a = CancellationOf(first, "0");
    TPembatalanInput b = CancellationOf(second, "0");
    // Both inputs carry the same proposal, T00000001. The save takes the counter itself, so the
    // second save gets T00000002 instead of a duplicate.
    a.nomor = a.nomorUsulan = b.nomor = b.nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkPembatalan);
    QCOMPARE(cancel(a).nomor, QStringLiteral("T00000001"));
    QCOMPARE(cancel(b).nomor, QStringLiteral("T00000002"));
    // A number typed by hand is kept and consumes nothing.
    m_db->exec("update pendaftaran set batal = 0");
    m_db->exec("delete from pembatalan where idpendaftaran = " + QString::number(second));
    TPembatalanInput typed = CancellationOf(second, "0");
    typed.nomorUsulan = QStringLiteral("T00000003");
    // Differs from the proposal, so it is kept as typed.
    typed.nomor = QStringLiteral("BTL-77");
    QCOMPARE(cancel(typed).nomor, QStringLiteral("BTL-77"));
    // The counter is still at 2, so the next proposal is T00000003.
    QCOMPARE(ProposeDocumentNumber(*KxDB->FDBCon, dkPembatalan), QStringLiteral("T00000003"));
}

void CancellationTest::staleFiguresAreRefused()
{
    const qint64 id = NewRegistration();
    TPembatalanInput in = CancellationOf(id, "0");
    const TPembatalanData shown = LoadPembatalanData(*KxDB->FDBCon, id);
    // The form's totals are computed from the loaded lines and sent along with the input as what
    // was shown.
    const TPembatalanFigures figures = CancellationFigures(shown.biaya, in.biayaPembatalan);
    in.shown = TPembatalanShown{figures.totalBiaya, figures.sudahBayar()};
    // A payment saved at another workstation after the form was filled.
    PayTenMillion(id);
    // The payment raises what was paid from 0, so the save is refused rather than overwriting
    // figures the user never saw.
    QCOMPARE(Refusal([&] { cancel(in); }), StaleDataMessage());
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 0);
}

void CancellationTest::postedIsNeverChanged()
{
    const qint64 id = NewRegistration();
    cancel(CancellationOf(id, "0"));
    // Posted, even without a journal number.
    m_db->exec("update pembatalan set posted = 1, nojurnal = null");
    TPembatalanInput in = LoadPembatalanData(*KxDB->FDBCon, id).input;
    in.biayaPembatalan = Decimal(5);
    QCOMPARE(Refusal([&] { cancel(in); }), QStringLiteral("Pembatalan sudah diposting ke akuntansi, tidak dapat diubah"));
    // Undo is refused for a posted cancellation as well.
    QCOMPARE(Refusal([&] { UndoPembatalan(*KxDB->FDBCon, id); }), PostedUndoMessage());
    QCOMPARE(batal(id), 1);
    QCOMPARE(stored(id), QStringLiteral("T00000001 32250000 0 0 0 0 0 AHMAD FAUZI null"));
}

void CancellationTest::undo()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    // The cancellation freezes 16,000.
    m_db->exec("update matauang set kursjual = 16000 where kodeuang = 'USD'");
    cancel(CancellationOf(id, "0"));
    // The pilgrim's row version before the undo.
    const int pilgrim = PilgrimVersion(1);
    UndoPembatalan(*KxDB->FDBCon, id);
    QCOMPARE(batal(id), 0);
    // Counting again, it wrote the pilgrim's row (the month rule's meeting
    // point on a cluster).
    QCOMPARE(PilgrimVersion(1), pilgrim + 1);
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 0);
    // The frozen rates stay; payments may go on again.
    QCOMPARE(frozenRates(id), QStringLiteral("IDR 1; USD 16000"));
    // A new payment is accepted on the undone registration and keeps the balances consistent.
    SavePembayaran(*KxDB->FDBCon, lkPendaftaran, PaymentInto(id, 3, "100"));
    QCOMPARE(BalanceMismatches(), QString());
    // And it can be cancelled again.
    QCOMPARE(cancel(CancellationOf(id, "0")).nomor, QStringLiteral("T00000002"));
}

void CancellationTest::undoRefusals()
{
    const qint64 id = NewRegistration();
    // There is nothing to undo before a cancellation.
    QCOMPARE(Refusal([&] { UndoPembatalan(*KxDB->FDBCon, id); }), QStringLiteral("Data tidak ditemukan"));
    cancel(CancellationOf(id, "0"));
    // The pilgrim registered again for the same month meanwhile.
    const qint64 again = NewRegistration();
    QCOMPARE(Refusal([&] { UndoPembatalan(*KxDB->FDBCon, id); }),
             QStringLiteral("Peserta sudah mendaftar untuk keberangkatan bulan Maret 2027"));
    // The refused undo leaves both registrations as they were.
    QCOMPARE(batal(id), 1);
    QCOMPARE(batal(again), 0);
    // View, insert and edit together are not enough to undo.
    CurrentUser.rights[miPembatalan] = rmView | rmInsert | rmEdit;
    QCOMPARE(Refusal([&] { UndoPembatalan(*KxDB->FDBCon, id); }), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    ActAsAdministrator();
    // A transfer's cancellation stays.
    m_db->exec(QStringLiteral("update pembatalan set idpendaftaranbaru = %1").arg(again));
    QCOMPARE(Refusal([&] { UndoPembatalan(*KxDB->FDBCon, id); }), TransferUndoMessage());
    TPembatalanInput in = LoadPembatalanData(*KxDB->FDBCon, id).input;
    QCOMPARE(Refusal([&] { cancel(in); }), QStringLiteral("Pembatalan pindah paket tidak dapat diubah"));
}

void CancellationTest::loadsForTheForm()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    TPembatalanData fresh = LoadPembatalanData(*KxDB->FDBCon, id);
    // Before a cancellation, the form gets the registration, its two currency lines, the one
    // 10,000,000 payment and the one heir.
    QVERIFY(!fresh.stored);
    QCOMPARE(fresh.nomorPendaftaran, QStringLiteral("D00000001"));
    QCOMPARE(fresh.namaPeserta, QStringLiteral("AHMAD FAUZI"));
    QCOMPARE(fresh.namaPaket, QStringLiteral("UMROH MARET"));
    QCOMPARE(fresh.kodeUangAcuan, QStringLiteral("IDR"));
    QCOMPARE(int(fresh.biaya.size()), 2);
    QCOMPARE(int(fresh.riwayat.size()), 1);
    QCOMPARE(fresh.riwayat[0].nominal, Decimal(10000000));
    QCOMPARE(int(fresh.waris.size()), 1);
    QCOMPARE(fresh.waris[0].second, QStringLiteral("Hendra Gunawan"));
    // The cash holders offered are the two held in the reference currency.
    QCOMPARE(int(LoadPenyimpanAcuan(*KxDB->FDBCon).size()), 2);   // the two IDR holders
    cancel(CancellationOf(id, "0"));
    const TPembatalanData stored = LoadPembatalanData(*KxDB->FDBCon, id);
    QVERIFY(stored.stored);
    // Once stored, the input loads as a re-save, and the name of employee 1 is filled in.
    QVERIFY(stored.input.ubah);
    QCOMPARE(stored.input.nomor, QStringLiteral("T00000001"));
    QCOMPARE(stored.input.alasan, QStringLiteral("Sakit"));
    QCOMPARE(stored.namaKaryawan, QStringLiteral("Rina Marlina"));
}

void CancellationTest::twoWorkstationsCancelAtOnce()
{
    const qint64 id = NewRegistration();
    // Three separate connections: one for each save, and one passed to RaceAtRegistration.
    auto one = m_db->openSecondConnection();
    auto two = m_db->openSecondConnection();
    auto blocker = m_db->openSecondConnection();
    TPembatalanInput a = CancellationOf(id, "0");
    // Each connection proposes before either saves, so both inputs hold the same proposal.
    a.nomor = a.nomorUsulan = ProposeDocumentNumber(*one, dkPembatalan);
    TPembatalanInput b = CancellationOf(id, "500000");
    b.nomor = b.nomorUsulan = ProposeDocumentNumber(*two, dkPembatalan);
    SaveThread first([&] { SavePembatalan(*one, a); });
    SaveThread second([&] { SavePembatalan(*two, b); });
    // RaceAtRegistration is given the blocker, the registration, the select of its cancelled and
    // departed flags, and both save threads.
    QVERIFY(RaceAtRegistration(*blocker, id, QStringLiteral("select p.batal, p.statusberangkat"), first, second));
    const QStringList errors{first.error, second.error};
    // Exactly one save succeeds. The other is refused as already cancelled, leaving one row and
    // one consumed number.
    QCOMPARE(errors.count(QString()), 1);
    QVERIFY2(errors.contains(AlreadyCancelledMessage()), qPrintable(errors.join(QLatin1Char('|'))));
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 1);
    QCOMPARE(KxDB->GetValue(QStringLiteral("select nomor from nota where id = %1").arg(dkPembatalan), vkInteger).toInt(), 1);
}

JELAVA_TEST_GUILESS_MAIN(CancellationTest)
#include "tst_cancellation.moc"
