// The audit trail as the services write it:
// - every audited save, delete, cancellation and its undo leaves its row in
//   the saving transaction: the action, the table and key, the number and
//   the changed columns before and after (money as exact text), under the
//   acting user;
// - a refused save and a save whose connection dies before its COMMIT
//   leave no row; a save that committed always has its row;
// - a password's hash never reaches the trail, only that it changed;
// - verify finds an amount changed, a row deleted in the middle, two rows
//   swapped and a whole chain rewritten without the previous hash, each at
//   the first row concerned, and passes again on an untouched trail.

#include "AuditFixture.h"
#include "../followup/FollowUpFixture.h"
#include "access/LoginService.h"
#include "access/UserLevelService.h"
#include "access/UserService.h"
#include "admin/ProgramSettings.h"
#include "documents/TravelDocumentKind.h"
#include "documents/TravelDocumentService.h"
#include "masters/KursService.h"
#include "masters/MataUangService.h"
#include "masters/PenyimpanService.h"
#include "followup/HandoverService.h"
#include "followup/TransferService.h"
#include "stock/DepositLayananService.h"
#include "stock/InputStokService.h"
#include "stock/LayananBeliService.h"
#include "units/CompanySettings.h"
#include "SaveThread.h"
#include "TestMain.h"

namespace {

// The document an audited action touched.
struct TAuditedDoc
{
    // Table name of the audited document. It is passed with key to LatestAudit and
    // LoadAuditHistory, so it must match what the service files the row under.
    QString table;
    // Key as text, because the trail lookups take a string. Numeric ids go through auditKeyOf;
    // currencies and settings use a code such as USD or program.
    QString key;
};
using TAuditScenario = std::function<TAuditedDoc()>;

// Plain decimal text of the id with no padding, e.g. 42 gives "42". Every scenario with a numeric
// key uses this same form.
QString auditKeyOf(qint64 id)
{
    return QString::number(id);
}

// Creates a registration, then reloads it and saves it with the package cost lowered to 1900.5.
// The latest trail row is therefore an edit whose biayapaket goes from 2000.0000 to 1900.5000, as
// the data table expects.
TAuditedDoc registrationEdited()
{
    const qint64 id = NewRegistration();
    TPendaftaranInput edit = LoadPendaftaran(*KxDB->FDBCon, id).input;
    edit.biayaPaket = Decimal::fromText("1900.5");
    SavePendaftaran(*KxDB->FDBCon, edit);
    return {QStringLiteral("pendaftaran"), auditKeyOf(id)};
}

TAuditedDoc paymentSaved()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    // The payment id is read back from the table with an unfiltered query. The scenario depends on
    // this payment being the only pendaftarbayar row after the reset in init.
    return {QStringLiteral("pendaftarbayar"), Rows("select idpendaftarbayar from pendaftarbayar")};
}

TAuditedDoc paymentDeleted()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    // The key is taken before the delete. Afterwards the row is gone and only the trail still
    // names it.
    const QString key = Rows("select idpendaftarbayar from pendaftarbayar");
    DeleteLatestPembayaran(*KxDB->FDBCon, nullptr, lkPendaftaran, id);
    return {QStringLiteral("pendaftarbayar"), key};
}

// A cancellation with a fee of 250000 is filed under pembatalan with the registration's id as key.
// The fee appears in the after state as 250000.00, with two decimals.
TAuditedDoc cancelled()
{
    const qint64 id = NewRegistration();
    SavePembatalan(*KxDB->FDBCon, CancellationOf(id, "250000"));
    return {QStringLiteral("pembatalan"), auditKeyOf(id)};
}

// Cancels and then undoes. The undo's row is filed under the registration itself, not under
// pembatalan, and shows batal going from 1 back to 0.
TAuditedDoc cancellationUndone()
{
    const qint64 id = NewRegistration();
    SavePembatalan(*KxDB->FDBCon, CancellationOf(id, "250000"));
    UndoPembatalan(*KxDB->FDBCon, id);
    return {QStringLiteral("pendaftaran"), auditKeyOf(id)};
}

TAuditedDoc transferred()
{
    const qint64 id = NewRegistration();
    TPindahPaketInput in;
    // TPindahPaketInput derives from TPembatalanInput. Assigning through the base reference fills
    // the cancellation part for the old registration with a zero fee; the lines below add the
    // reason and the new package.
    static_cast<TPembatalanInput &>(in) = CancellationOf(id, "0");
    in.alasan = QStringLiteral("Pindah jadwal");
    in.idPaketTravelBaru = 2;
    const TSavedPindahPaket saved = SavePindahPaket(*KxDB->FDBCon, in);
    // The checked row belongs to the new registration the transfer creates, whose idpakettravel is
    // 2. The key is therefore idPendaftaranBaru, not the old id.
    return {QStringLiteral("pendaftaran"), auditKeyOf(saved.idPendaftaranBaru)};
}

TAuditedDoc handedOver()
{
    // One handover line of item 2, quantity 1, by employee 1. The checked column is idkaryawan on
    // the newly created handover row.
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, ValidPendaftaran()).id;
    TPemberianFasilitasInput in;
    in.idPendaftaran = id;
    in.tanggal = QDateTime(QDate(2026, 12, 15), QTime(11, 0));
    in.idKaryawan = 1;
    TPemberianFasilitasLine line;
    line.idBarang = 2;
    line.qtyDiberikan = Decimal(1);
    in.lines.push_back(line);
    return {QStringLiteral("pemberianfasilitas"), auditKeyOf(SavePemberianFasilitas(*KxDB->FDBCon, in).id)};
}

// The booking is first saved at 1800 with default options. It is then reloaded and saved at 1750
// with ubahBooking set, so the latest row is an edit from 1800.0000 to 1750.0000.
TAuditedDoc bookingEdited()
{
    TBookingInput in;
    in.tanggal = QDateTime(QDate(2026, 12, 5), QTime(8, 0));
    in.idKaryawan = 1;
    in.idAgen = 30;
    in.idPaketTravel = 1;
    in.kodeUang = QStringLiteral("USD");
    in.biayaPaket = Decimal(1800);
    const qint64 id = SaveBooking(*KxDB->FDBCon, in, TBookingOptions()).id;
    TBookingInput edit = LoadBooking(*KxDB->FDBCon, id).input;
    edit.biayaPaket = Decimal(1750);
    TBookingOptions change;
    change.ubahBooking = true;
    SaveBooking(*KxDB->FDBCon, edit, change);
    return {QStringLiteral("booking"), auditKeyOf(id)};
}

TAuditedDoc partnerDepositDeleted()
{
    TDepositMitraInput in;
    in.tanggal = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
    in.idKaryawan = 1;
    in.idAgen = 30;
    in.kodeUang = QStringLiteral("IDR");
    in.masuk = Decimal::fromText("2500000");
    in.idPenyimpan = 1;
    const qint64 id = SaveDepositMitra(*KxDB->FDBCon, in).id;
    DeleteDepositMitra(*KxDB->FDBCon, id);
    return {QStringLiteral("agendeposit"), auditKeyOf(id)};
}

// SaveDepositLayanan returns the id directly rather than a result with an id member. The nominal
// of 750000 is checked in the trail under the column masuk.
TAuditedDoc serviceDeposit()
{
    TDepositLayananInput in;
    in.tanggal = QDateTime(QDate(2026, 12, 5), QTime(10, 0));
    in.idKaryawan = 1;
    in.idLayanan = 1;
    in.kodeUang = QStringLiteral("IDR");
    in.nominal = Decimal::fromText("750000");
    in.keterangan = QStringLiteral("Top up");
    in.idPenyimpan = 1;
    return {QStringLiteral("lananandeposit"), auditKeyOf(SaveDepositLayanan(*KxDB->FDBCon, in))};
}

// Four units at 85.5 USD. The trail shows hargabeli with four decimals, 85.5000.
TAuditedDoc servicePurchase()
{
    TLayananBeliInput in;
    in.tanggal = QDateTime(QDate(2026, 12, 6), QTime(14, 0));
    in.idLayanan = 1;
    in.jumlah = 4;
    in.hargaBeli = Decimal::fromText("85.5");
    in.kodeUang = QStringLiteral("USD");
    in.idPenyimpan = 1;
    return {QStringLiteral("layananbeli"), auditKeyOf(SaveLayananBeli(*KxDB->FDBCon, in).id)};
}

// One stock line of item 1. The checked column is the header's keterangan, stored as plain text.
TAuditedDoc stockReceived()
{
    TInputStokInput in;
    in.tanggal = QDateTime(QDate(2026, 12, 10), QTime(9, 30));
    in.idKaryawan = 1;
    in.keterangan = QStringLiteral("Kiriman vendor");
    TInputStokLine line;
    line.idBarang = 1;
    line.qty = Decimal(12);
    in.lines.push_back(line);
    return {QStringLiteral("inputstok"), auditKeyOf(SaveInputStok(*KxDB->FDBCon, in))};
}

// Uses the first registered travel document kind. The table comes from that kind's
// applicationTable rather than a literal, so the row is looked up wherever that kind saves.
TAuditedDoc passportApplied()
{
    const TTravelDocumentKind &kind = *TravelDocumentKinds().front();
    TPermohonanInput in;
    in.idKaryawan = 1;
    in.idPeserta = 1;
    in.perkiraanBiaya = Decimal::fromText("1000000");
    in.dp = Decimal::fromText("300000");
    in.idPenyimpan = 1;
    in.tanggal = QDateTime(QDate(2026, 12, 10), QTime(9, 30));
    return {kind.applicationTable, auditKeyOf(SavePermohonan(*KxDB->FDBCon, kind, in).id)};
}

// init sets USD kursjual to 15000. The rate edit therefore goes from 15000.00 to 16250.25, keyed
// by the currency code.
TAuditedDoc rateChanged()
{
    SaveKurs(*KxDB->FDBCon, {TKursRow{QStringLiteral("USD"), Decimal::fromText("16250.25"), false}});
    return {QStringLiteral("matauang"), QStringLiteral("USD")};
}

// Renames cash holder 3. The data table expects its previous name to be Brankas USD.
TAuditedDoc cashHolderRenamed()
{
    TPenyimpanInput in;
    in.id = 3;
    in.jenis = 1;
    in.kodeUang = QStringLiteral("USD");
    in.nama = QStringLiteral("Brankas Dolar");
    SavePenyimpan(*KxDB->FDBCon, in);
    return {QStringLiteral("penyimpan"), QStringLiteral("3")};
}

// A password is given, but this scenario checks only uname. passwordNeverInTheTrail covers what
// happens to the password.
TAuditedDoc userAdded()
{
    UserInput in;
    in.uname = QStringLiteral("kasir2");
    in.nama = QStringLiteral("Kasir Dua");
    in.levelId = 1;
    in.employeeId = 1;
    in.password = QStringLiteral("rahasia-sekali");
    return {QStringLiteral("user"), auditKeyOf(SaveUser(*KxDB->FDBCon, in, CurrentUser))};
}

// All rights are cleared, then only view and insert on the registration menu are granted.
TAuditedDoc levelAdded()
{
    UserLevelInput in;
    in.nama = QStringLiteral("Kasir");
    in.rights.fill(0);
    in.rights[miPendaftaran] = rmView | rmInsert;
    return {QStringLiteral("userlevel"), auditKeyOf(SaveUserLevel(*KxDB->FDBCon, in, CurrentUser))};
}

// Starts from the current company settings, so only name, address, city and the 45-day payment
// deadline differ. A second call therefore saves the same values unchanged, which
// programSettingsAsOneDocument relies on.
TAuditedDoc settingsSaved()
{
    ProgramSettingsInput in;
    for (int i = 0; i < int(in.company.size()); ++i)
        in.company[std::size_t(i)] = CompanySetting[i];
    in.company[cpNama] = QStringLiteral("PT Jelava Wisata");
    in.company[cpAlamat] = QStringLiteral("Jl. Merdeka 1");
    in.company[cpKota] = QStringLiteral("Bandung");
    in.paymentDeadlineDays = 45;
    SaveProgramSettings(*KxDB->FDBCon, in);
    return {QStringLiteral("setting"), QStringLiteral("program")};
}

} // namespace

// QTest columns need a registered metatype, so the std::function scenario type is declared here to
// go through addColumn and QFETCH.
Q_DECLARE_METATYPE(TAuditScenario)

class AuditTrailTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void everyAuditedAction_data();
    void everyAuditedAction();
    void newDocumentHasOnlyItsStateAfter();
    void refusedSaveLeavesNoRow();
    void saveKilledBeforeCommitLeavesNoRow();
    void passwordNeverInTheTrail();
    void programSettingsAsOneDocument();
    void verifyFindsTampering_data();
    void verifyFindsTampering();
    void twoWorkstationsDifferentDocuments();
    void codeUsedAgainContinuesItsChain();

private:
    // A single database for the whole test case. init resets its data before each test function.
    std::unique_ptr<TestDatabase> m_db;
};

void AuditTrailTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("audittrail"));
}

void AuditTrailTest::init()
{
    // Hooks are cleared first. A hook left set by a test that returned early on a failed check
    // would otherwise throw inside this test's setup saves.
    AuditTrailHooks() = TAuditTrailHooks();
    // saveKilledBeforeCommitLeavesNoRow kills the shared connection. It is reopened here when it
    // was lost.
    if (KxDB->FDBCon->lostConnection())
        KxDB->FDBCon->open();
    ResetAuditData(*m_db);
    // The rate scenario expects USD at 15000 before it saves.
    m_db->exec("update matauang set kursjual = 15000 where kodeuang = 'USD'");
    m_db->exec("delete from lananandeposit");
    m_db->exec("delete from layananbeli");
    m_db->exec("delete from layanan");
    // Service 1 is recreated with deposit set to 1. The service deposit and service purchase
    // scenarios both use it.
    m_db->exec("insert into layanan (idlayanan, namalayanan, satuan, jenislayanan, deposit, nominaldeposit) "
               "values (1, 'Tiket Kereta Cepat', 'pax', 'Tiketing', 1, 0)");
    // Only user 1 and level 1 remain. Each user or level scenario therefore starts from the same
    // set, and a name like kasir2 can be added again.
    m_db->exec("delete from user where iduser > 1");
    m_db->exec("delete from userlevel where iduserlevel > 1");
    // Every trail row written afterwards must carry this acting user, which everyAuditedAction
    // checks through CurrentUser.
    ActAsAdministrator();
}

void AuditTrailTest::cleanupTestCase()
{
    AuditTrailHooks() = TAuditTrailHooks();
    m_db.reset();
}

void AuditTrailTest::everyAuditedAction_data()
{
    // Each row gives a scenario, the expected action word, one column, and that column's text
    // before and after.
    QTest::addColumn<TAuditScenario>("scenario");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // "-": the state has no such column (a new row has no state before).
    QTest::newRow("registration edited") << TAuditScenario(registrationEdited) << "ubah" << "biayapaket" << "2000.0000"
                                         << "1900.5000";
    // A new payment has no state before, so its column shows "-" there; 10000000.0000 is the ten
    // million paid.
    QTest::newRow("payment") << TAuditScenario(paymentSaved) << "tambah" << "nominal" << "-" << "10000000.0000";
    QTest::newRow("payment deleted") << TAuditScenario(paymentDeleted) << "hapus" << "nominal" << "10000000.0000" << "-";
    QTest::newRow("cancellation") << TAuditScenario(cancelled) << "batal" << "biayapembatalan" << "-" << "250000.00";
    QTest::newRow("cancellation undone") << TAuditScenario(cancellationUndone) << "urungkan" << "batal" << "1" << "0";
    QTest::newRow("package transfer") << TAuditScenario(transferred) << "tambah" << "idpakettravel" << "-" << "2";
    QTest::newRow("facility handover") << TAuditScenario(handedOver) << "tambah" << "idkaryawan" << "-" << "1";
    QTest::newRow("booking edited") << TAuditScenario(bookingEdited) << "ubah" << "biayapaket" << "1800.0000" << "1750.0000";
    QTest::newRow("partner deposit deleted") << TAuditScenario(partnerDepositDeleted) << "hapus" << "masuk" << "2500000.0000"
                                             << "-";
    QTest::newRow("service deposit") << TAuditScenario(serviceDeposit) << "tambah" << "masuk" << "-" << "750000.0000";
    QTest::newRow("service purchase") << TAuditScenario(servicePurchase) << "tambah" << "hargabeli" << "-" << "85.5000";
    QTest::newRow("stock received") << TAuditScenario(stockReceived) << "tambah" << "keterangan" << "-" << "Kiriman vendor";
    QTest::newRow("passport application") << TAuditScenario(passportApplied) << "tambah" << "dp" << "-" << "300000.0000";
    QTest::newRow("rate") << TAuditScenario(rateChanged) << "ubah" << "kursjual" << "15000.00" << "16250.25";
    QTest::newRow("cash holder") << TAuditScenario(cashHolderRenamed) << "ubah" << "nama" << "Brankas USD" << "Brankas Dolar";
    QTest::newRow("user") << TAuditScenario(userAdded) << "tambah" << "uname" << "-" << "kasir2";
    QTest::newRow("level") << TAuditScenario(levelAdded) << "tambah" << "nama" << "-" << "Kasir";
}

// Runs one scenario, then checks the latest trail row of the document it touched and that
// document's whole chain.
void AuditTrailTest::everyAuditedAction()
{
    QFETCH(TAuditScenario, scenario);
    QFETCH(QString, action);
    QFETCH(QString, column);
    QFETCH(QString, before);
    QFETCH(QString, after);
    TAuditedDoc doc;
    // An exception from a scenario becomes a test failure carrying its text instead of escaping
    // the test function.
    try {
        doc = scenario();
    } catch (const std::exception &e) {
        QFAIL(qPrintable(ExceptionText(e)));
    }
    const TAuditRecord row = LatestAudit(doc.table, doc.key);
    // A found row has a seq of 1 or more. Otherwise the failure names the table and key that had
    // no row.
    QVERIFY2(row.seq > 0, qPrintable(QStringLiteral("no trail row of %1 %2").arg(doc.table, doc.key)));
    QCOMPARE(row.action, action);
    QCOMPARE(row.userId, CurrentUser.userId);
    QCOMPARE(row.userName, CurrentUser.userName);
    QVERIFY(!row.computer.isEmpty());
    // The row's time must be within two minutes of now, in either direction.
    QVERIFY(qAbs(row.time.secsTo(QDateTime::currentDateTime())) < 120);
    QCOMPARE(AuditMember(row.before, column), before);
    QCOMPARE(AuditMember(row.after, column), after);
    // The rows of the document follow one another from 1.
    const std::vector<TAuditRecord> history = LoadAuditHistory(*KxDB->FDBCon, doc.table, doc.key);
    // Sequence numbers run 1, 2, 3 with no gap. For example, an edit scenario yields seq 1 for the
    // creation and seq 2 for the edit.
    for (std::size_t i = 0; i < history.size(); ++i)
        QCOMPARE(history[i].seq, int(i + 1));
    // An empty text means the verification found no break anywhere in the trail.
    QCOMPARE(AuditBreaks(), QString());
}

void AuditTrailTest::newDocumentHasOnlyItsStateAfter()
{
    const qint64 id = NewRegistration();
    const TAuditRecord row = LatestAudit(QStringLiteral("pendaftaran"), QString::number(id));
    QCOMPARE(row.action, QStringLiteral("tambah"));
    // D00000001 is the first registration number after the reset.
    QCOMPARE(row.number, QStringLiteral("D00000001"));
    // A new document has no before state at all, rather than an empty one.
    QVERIFY(row.before.isNull());
    QCOMPARE(AuditMember(row.after, QStringLiteral("nomor")), QStringLiteral("D00000001"));
    // The registration's cost lines come with it, one line each.
    QCOMPARE(AuditMember(row.after, QStringLiteral("pendaftarbiayalain")).count(QLatin1Char('\n')), 2);
    // An edit stores only what changed.
    TPendaftaranInput edit = LoadPendaftaran(*KxDB->FDBCon, id).input;
    // Only the note changes in this edit.
    edit.ketentuanLain = QStringLiteral("Kamar dekat lift");
    SavePendaftaran(*KxDB->FDBCon, edit);
    const TAuditRecord changed = LatestAudit(QStringLiteral("pendaftaran"), QString::number(id));
    // The edit takes seq 2, after the creation's 1.
    QCOMPARE(changed.seq, 2);
    QCOMPARE(AuditMember(changed.after, QStringLiteral("ketentuanlain")), QStringLiteral("Kamar dekat lift"));
    // An unchanged column is absent from the edit's after state and shows as "-".
    QCOMPARE(AuditMember(changed.after, QStringLiteral("biayapaket")), QStringLiteral("-"));
}

void AuditTrailTest::refusedSaveLeavesNoRow()
{
    const qint64 id = NewRegistration();
    const int rows = AuditRows();
    // A negative amount is refused by validation, before any trail row exists.
    TPembayaranInput bad = PaymentInto(id, 1, "-5");
    QVERIFY(!Refusal([&] { SavePembayaran(*KxDB->FDBCon, lkPendaftaran, bad); }).isEmpty());
    // A save refused after its trail row was written: both roll back.
    AuditTrailHooks().afterWrite = [](TKxConnection &) { throw EValidation(QStringLiteral("Ditolak sesudah catatan audit")); };
    // This hook throws after the trail row is written, inside the same transaction. The refusal
    // must roll back both the payment and its trail row.
    QCOMPARE(Refusal([&] { PayTenMillion(id); }), QStringLiteral("Ditolak sesudah catatan audit"));
    // The hook is cleared before the retry, which must succeed.
    AuditTrailHooks() = TAuditTrailHooks();
    // The row count is back where it was before either refusal.
    QCOMPARE(AuditRows(), rows);
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 0);
    PayTenMillion(id);
    // The successful retry leaves exactly one payment row in the trail, none from the rolled-back
    // attempt.
    QCOMPARE(AuditRows(QStringLiteral("tabel = 'pendaftarbayar'")), 1);
}

void AuditTrailTest::saveKilledBeforeCommitLeavesNoRow()
{
    const qint64 id = NewRegistration();
    const int rows = AuditRows();
    // The connection dies after the trail's row, before the COMMIT.
    AuditTrailHooks().afterWrite = [this](TKxConnection &tx) {
        // The id is read through the transaction's own connection, so it names the session that
        // holds the uncommitted rows.
        const QString connectionId = tx.select(QStringLiteral("select connection_id()"))->text(0);
        // KILL CONNECTION is sent from a second session on the same server. The server rolls back
        // the open transaction of the killed session, so neither the payment nor its trail row
        // survives.
        m_db->openSecondConnection(TestDatabase::Server::Same)->exec(QStringLiteral("KILL CONNECTION %1").arg(connectionId));
    };
    bool failed = false;
    // Any exception counts. The exact error a killed connection raises is not checked.
    try {
        PayTenMillion(id);
    } catch (const std::exception &) {
        failed = true;
    }
    AuditTrailHooks() = TAuditTrailHooks();
    QVERIFY(failed);
    // The shared connection was killed and must be reopened before counting.
    KxDB->FDBCon->open();
    QCOMPARE(AuditRows(), rows);
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 0);
}

void AuditTrailTest::passwordNeverInTheTrail()
{
    // The input is built in a lambda that is called at once, so the id can stay const.
    const int id = SaveUser(*KxDB->FDBCon, [] {
        UserInput in;
        in.uname = QStringLiteral("kasir3");
        in.nama = QStringLiteral("Kasir Tiga");
        in.levelId = 1;
        in.password = QStringLiteral("kata-sandi-awal");
        return in;
    }(), CurrentUser);
    // Changing the password afterwards gives the user a second trail row.
    StorePassword(*KxDB->FDBCon, id, QStringLiteral("kata-sandi-baru"));
    // The stored hash must not appear anywhere in the before or after text of this user's rows.
    const QString hash = Rows(QStringLiteral("select pwd from user where iduser = %1").arg(id));
    QVERIFY(!hash.isEmpty());
    // concat returns null when any argument is null. ifnull keeps the creation row's missing
    // before from blanking the whole text.
    const QString trail = Rows(QStringLiteral("select concat(ifnull(sebelum, ''), ifnull(sesudah, '')) from auditlog "
                                              "where tabel = 'user' and kunci = '%1'").arg(id));
    QVERIFY(!trail.contains(hash));
    // Neither plain password appears; both begin with kata-sandi.
    QVERIFY(!trail.contains(QStringLiteral("kata-sandi")));
    const TAuditRecord changed = LatestAudit(QStringLiteral("user"), QString::number(id));
    QCOMPARE(changed.seq, 2);
    // The password column is recorded only as these markers, never as its value.
    QCOMPARE(AuditMember(changed.before, QStringLiteral("pwd")), QStringLiteral("(disembunyikan)"));
    QCOMPARE(AuditMember(changed.after, QStringLiteral("pwd")), QStringLiteral("(diganti)"));
}

void AuditTrailTest::programSettingsAsOneDocument()
{
    const TAuditedDoc doc = settingsSaved();
    const TAuditRecord row = LatestAudit(doc.table, doc.key);
    QCOMPARE(row.action, QStringLiteral("ubah"));
    QVERIFY2(AuditMember(row.after, QStringLiteral("company")).contains(QStringLiteral("Bandung")),
             qPrintable(AuditMember(row.after, QStringLiteral("company"))));
    QVERIFY(!AuditMember(row.before, QStringLiteral("company")).contains(QStringLiteral("Bandung")));
    // The 45-day payment deadline appears within the aplikasi member.
    QVERIFY(AuditMember(row.after, QStringLiteral("aplikasi")).contains(QStringLiteral("45")));
    // Saved again unchanged: a row that says nothing changed.
    settingsSaved();
    // An unchanged save still writes a row, seq 2, in which company shows as "-".
    QCOMPARE(LatestAudit(doc.table, doc.key).seq, 2);
    QCOMPARE(AuditMember(LatestAudit(doc.table, doc.key).after, QStringLiteral("company")), QStringLiteral("-"));
}

void AuditTrailTest::verifyFindsTampering_data()
{
    QTest::addColumn<QString>("tampering");
    QTest::addColumn<int>("brokenAt");
    // Changing the amount in the edit row breaks the chain at seq 2.
    QTest::newRow("amount changed") << "update auditlog set sesudah = replace(sesudah, '1900.5000', '1000.5000') "
                                       "where tabel = 'pendaftaran' and kunci = '%1' and urut = 2"
                                    << 2;
    // Deleting row 2 leaves 1 and 3, and the gap is reported at 2.
    QTest::newRow("row deleted in the middle") << "delete from auditlog where tabel = 'pendaftaran' and kunci = '%1' and urut = 2" << 2;
    // The test splits these three statements on "; ". The temporary 99 keeps the two rows from
    // sharing a seq partway through the swap.
    QTest::newRow("rows swapped") << "update auditlog set urut = 99 where tabel = 'pendaftaran' and kunci = '%1' and urut = 2; "
                                     "update auditlog set urut = 2 where tabel = 'pendaftaran' and kunci = '%1' and urut = 3; "
                                     "update auditlog set urut = 3 where tabel = 'pendaftaran' and kunci = '%1' and urut = 99"
                                  << 2;
    // Changing the acting user of the creation row breaks the chain at 1.
    QTest::newRow("user changed") << "update auditlog set iduser = 7 where tabel = 'pendaftaran' and kunci = '%1' and urut = 1" << 1;
}

void AuditTrailTest::verifyFindsTampering()
{
    QFETCH(QString, tampering);
    QFETCH(int, brokenAt);
    // The document gets three rows: creation, the cost edit and the note edit. A second
    // registration adds rows under another key, which must stay unbroken.
    const qint64 id = NewRegistration();
    TPendaftaranInput edit = LoadPendaftaran(*KxDB->FDBCon, id).input;
    edit.biayaPaket = Decimal::fromText("1900.5");
    SavePendaftaran(*KxDB->FDBCon, edit);
    edit = LoadPendaftaran(*KxDB->FDBCon, id).input;
    edit.ketentuanLain = QStringLiteral("Kamar dekat lift");
    SavePendaftaran(*KxDB->FDBCon, edit);
    NewRegistration(2);
    // The trail is verified clean first, so the single break found afterwards comes from the
    // tampering alone.
    QCOMPARE(AuditBreaks(), QString());
    for (const QString &statement : tampering.split(QStringLiteral("; ")))
        m_db->exec(QString(statement).replace(QStringLiteral("%1"), QString::number(id)));
    const TAuditVerifyResult result = VerifyAuditTrail(*KxDB->FDBCon);
    // Exactly one break is expected, naming this registration and the first seq concerned.
    QCOMPARE(int(result.breaks.size()), 1);
    QCOMPARE(result.breaks[0].table, QStringLiteral("pendaftaran"));
    QCOMPARE(result.breaks[0].key, QString::number(id));
    QCOMPARE(result.breaks[0].seq, brokenAt);
}

void AuditTrailTest::twoWorkstationsDifferentDocuments()
{
    const qint64 first = NewRegistration(1);
    const qint64 second = NewRegistration(2);
    // Two separate connections stand for two workstations. Each saves in its own thread.
    auto one = m_db->openSecondConnection();
    auto two = m_db->openSecondConnection();
    // Five note edits on one document, each reloading the current state before it saves.
    auto edits = [](TKxConnection &workstation, qint64 id) {
        for (int n = 1; n <= 5; ++n) {
            TPendaftaranInput edit = LoadPendaftaran(workstation, id).input;
            edit.ketentuanLain = QStringLiteral("Catatan %1").arg(n);
            SavePendaftaran(workstation, edit);
        }
    };
    SaveThread a([&] { edits(*one, first); });
    SaveThread b([&] { edits(*two, second); });
    a.start();
    b.start();
    a.wait();
    b.wait();
    // Both threads must end with an empty error, meaning all ten saves went through.
    QCOMPARE(a.error, QString());
    QCOMPARE(b.error, QString());
    // Six rows each, the creation plus five edits, none lost to the saves running concurrently.
    QCOMPARE(AuditRows(QStringLiteral("tabel = 'pendaftaran' and kunci = '%1'").arg(first)), 6);
    QCOMPARE(AuditRows(QStringLiteral("tabel = 'pendaftaran' and kunci = '%1'").arg(second)), 6);
    QCOMPARE(AuditMember(LatestAudit(QStringLiteral("pendaftaran"), QString::number(second)).after, QStringLiteral("ketentuanlain")),
             QStringLiteral("Catatan 5"));
    QCOMPARE(AuditBreaks(), QString());
}

void AuditTrailTest::codeUsedAgainContinuesItsChain()
{
    TMataUangInput in;
    in.kodeUang = QStringLiteral("MYR");
    in.namaUang = QStringLiteral("Ringgit");
    in.kursJual = Decimal::fromText("3400");
    // The code is added, deleted, then added again with a different rate.
    SaveMataUang(*KxDB->FDBCon, in);
    DeleteMataUang(*KxDB->FDBCon, QStringLiteral("MYR"));
    in.kursJual = Decimal::fromText("3450.5");
    SaveMataUang(*KxDB->FDBCon, in);
    const std::vector<TAuditRecord> rows = LoadAuditHistory(*KxDB->FDBCon, QStringLiteral("matauang"), QStringLiteral("MYR"));
    // The re-added MYR continues the old chain: tambah, hapus, tambah, with the third at seq 3
    // rather than restarting at 1.
    QCOMPARE(int(rows.size()), 3);
    QCOMPARE(rows[0].action, QStringLiteral("tambah"));
    QCOMPARE(rows[1].action, QStringLiteral("hapus"));
    // Rates are kept with two decimals, so 3400 shows as 3400.00 and 3450.5 as 3450.50.
    QCOMPARE(AuditMember(rows[1].before, QStringLiteral("kursjual")), QStringLiteral("3400.00"));
    QCOMPARE(rows[2].action, QStringLiteral("tambah"));
    QCOMPARE(rows[2].seq, 3);
    QCOMPARE(AuditMember(rows[2].after, QStringLiteral("kursjual")), QStringLiteral("3450.50"));
    QCOMPARE(AuditBreaks(), QString());
}

JELAVA_TEST_MAIN(AuditTrailTest)
#include "tst_audittrail.moc"
