// The travel-document service over its three kinds, each stage from one
// table of descriptors: an application numbered inside its save (two
// workstations never store one number; a typed number another has is
// refused) that leaves the registration's posting alone; the refusals of
// each stage, in the order the forms show them; the four states checked
// under the lock of the application (a stage started from a state another
// workstation left is refused with a message to reload); corrections and
// their steps back; the result's document row, which is this
// participant's row of the issue date or a new one and never another
// pilgrim's; the insurance's registration status written as 'Lengkap';
// posted rows never rewritten; the handover's amounts; the expiry
// proposals; two workstations recording one result at once.

#include "DocumentFixture.h"
#include "units/DocumentNumbers.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"
#include "TestMain.h"

#include <atomic>
#include <thread>

// Exercises the travel-document service against a test database: applications, processing, results
// and handovers for each kind, plus the two pure rules for expiry and handover amounts. Most tests
// take a kind descriptor from KindRows or their own _data rows and use its table and column names
// to query rows directly, so one body serves passport, visa and insurance. Refusals are read
// through RefusalOf, which gives the message of a refused call and an empty string for one that
// went through. After a refusal the tests check that nothing was written. Two tests open extra
// connections to save as other workstations would.
class TravelServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void expiry_data();
    void expiry();
    void handoverAmounts_data();
    void handoverAmounts();

    void applicationIsNumberedAndSaved_data() { KindRows(); }
    void applicationIsNumberedAndSaved();
    void applicationRefusals_data();
    void applicationRefusals();
    void typedNumberOfAnotherIsRefused_data() { KindRows(); }
    void typedNumberOfAnotherIsRefused();
    void twoWorkstationsWithOneProposal_data() { KindRows(); }
    void twoWorkstationsWithOneProposal();
    void applicationCorrectedOnlyWhileWaiting_data() { KindRows(); }
    void applicationCorrectedOnlyWhileWaiting();
    void applicationDeletedOnlyWhileWaiting_data() { KindRows(); }
    void applicationDeletedOnlyWhileWaiting();
    void postedApplicationIsKept_data() { KindRows(); }
    void postedApplicationIsKept();
    void correctionNeedsLevelOne_data() { KindRows(); }
    void correctionNeedsLevelOne();

    void processingMovesTheState_data() { KindRows(); }
    void processingMovesTheState();
    void processingRefusals();
    void processingCorrectedAndDeleted_data() { KindRows(); }
    void processingCorrectedAndDeleted();

    void resultWritesDocumentAndRegistration_data() { KindRows(); }
    void resultWritesDocumentAndRegistration();
    void resultRefusals_data();
    void resultRefusals();
    void receiptNumberIsUnique_data() { KindRows(); }
    void receiptNumberIsUnique();
    void anotherPilgrimsDocumentIsNeverWritten_data() { KindRows(); }
    void anotherPilgrimsDocumentIsNeverWritten();
    void samePilgrimsDocumentIsReused_data() { KindRows(); }
    void samePilgrimsDocumentIsReused();
    void correctedIssueDateKeepsTheRow_data() { KindRows(); }
    void correctedIssueDateKeepsTheRow();
    void resultWithoutRegistration();
    void clearedResultStepsBack_data() { KindRows(); }
    void clearedResultStepsBack();
    void postedResultIsKept_data() { KindRows(); }
    void postedResultIsKept();
    void twoWorkstationsRecordOneResult_data() { KindRows(); }
    void twoWorkstationsRecordOneResult();

    void handoverSettles_data();
    void handoverSettles();
    void handoverRefusals_data() { KindRows(); }
    void handoverRefusals();
    void handoverResavedUntilPosted_data() { KindRows(); }
    void handoverResavedUntilPosted();
    void handedOverResultIsKept_data() { KindRows(); }
    void handedOverResultIsKept();

    void rightsOfEachStage();
    void numbersAreUniqueInTheSchema();

private:
    // Owned test database; its connection is also the source of the second connections opened by
    // the concurrency tests.
    std::unique_ptr<TestDatabase> m_db;
};

void TravelServiceTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateDocumentDatabase(QStringLiteral("travelservice"));
}

void TravelServiceTest::init()
{
    // Resetting before every test lets each one expect the first numbers and empty tables.
    ResetDocumentData(*m_db);
    ActAsAdministrator();
}

void TravelServiceTest::cleanupTestCase()
{
    m_db.reset();
}

// ---------------------------------------------------------------- rules

void TravelServiceTest::expiry_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QDate>("issued");
    QTest::addColumn<QDate>("expiry");
    const int paspor = int(TDocumentType::Paspor);
    // A passport runs five years to the same day.
    QTest::newRow("passport 15 March") << paspor << QDate(2024, 3, 15) << QDate(2029, 3, 15);
    // 29 February has no twin five years on, so the expiry falls back to 28 February.
    QTest::newRow("passport 29 February") << paspor << QDate(2024, 2, 29) << QDate(2029, 2, 28);
    QTest::newRow("passport 31 December") << paspor << QDate(2024, 12, 31) << QDate(2029, 12, 31);
    // A visa runs 30 days: 15 March plus 30 days is 14 April.
    QTest::newRow("visa 15 March") << int(TDocumentType::Visa) << QDate(2024, 3, 15) << QDate(2024, 4, 14);
    // 15 December plus 30 days is 14 January, so the year rolls over.
    QTest::newRow("visa over the year") << int(TDocumentType::Visa) << QDate(2024, 12, 15) << QDate(2025, 1, 14);
    // Insurance also runs 30 days: 29 February 2024 plus 30 days is 30 March.
    QTest::newRow("insurance 29 February") << int(TDocumentType::Asuransi) << QDate(2024, 2, 29) << QDate(2024, 3, 30);
    // An invalid issue date proposes an invalid expiry rather than a date.
    QTest::newRow("no date") << paspor << QDate() << QDate();
}

void TravelServiceTest::expiry()
{
    QFETCH(int, type);
    QFETCH(QDate, issued);
    QFETCH(QDate, expiry);
    // The period comes from the descriptor of the kind, looked up by type.
    QCOMPARE(ProposeExpiry(TravelDocumentKind(TDocumentType(type)), issued), expiry);
}

void TravelServiceTest::handoverAmounts_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("toPay");
    QTest::addColumn<QString>("refund");
    // 300000 paid of 1000000: 700000 still to pay, no refund.
    QTest::newRow("still owed") << "1000000" << "300000" << "700000" << "0";
    // 300000 paid against a 250000 total: nothing to pay, 50000 back.
    QTest::newRow("surplus back") << "250000" << "300000" << "0" << "50000";
    // Paid exactly the total: both amounts are zero.
    QTest::newRow("even") << "300000" << "300000" << "0" << "0";
    // Nothing paid, so the whole 450000.50 is due; the expected text 450000.5 shows the trailing
    // zero is dropped by toString.
    QTest::newRow("nothing paid") << "450000.50" << "0" << "450000.5" << "0";
}

void TravelServiceTest::handoverAmounts()
{
    QFETCH(QString, total);
    QFETCH(QString, paid);
    QFETCH(QString, toPay);
    QFETCH(QString, refund);
    // HandoverAmounts is called with decimals only and no connection.
    const THandoverAmounts a = HandoverAmounts(Decimal::fromText(total), Decimal::fromText(paid));
    QCOMPARE(a.bayar.toString(), toPay);
    QCOMPARE(a.pengembalian.toString(), refund);
}

// ---------------------------------------------------------------- application

void TravelServiceTest::applicationIsNumberedAndSaved()
{
    QFETCH(const TTravelDocumentKind *, kind);
    TPermohonanInput in = Permohonan();
    // Fractional amounts check that the estimate and the down payment are stored without rounding
    // to whole units.
    in.idPendaftaran = 10;
    in.perkiraanBiaya = Decimal::fromText("1250000.75");
    in.dp = Decimal::fromText("0.25");
    const TSavedTravelDocument saved = SavePermohonan(Db(), *kind, in);
    const QString prefix = DocumentKindPrefix(kind->applicationNumberKind);
    // The number is the application prefix of the kind plus an eight-digit counter; after the
    // reset the first save takes 00000001 and the next 00000002.
    QCOMPARE(saved.nomor, prefix + QStringLiteral("00000001"));
    const TSavedTravelDocument second = SavePermohonan(Db(), *kind, Permohonan(2));
    QCOMPARE(second.nomor, prefix + QStringLiteral("00000002"));
    // Each new application gets a larger id than the one before.
    QVERIFY(second.id > saved.id);

    const TPermohonanView view = LoadPermohonan(Db(), *kind, saved.id);
    QVERIFY(view.found);
    QCOMPARE(view.status, int(asBelumDiproses));
    QCOMPARE(view.input.perkiraanBiaya.toString(), QStringLiteral("1250000.75"));
    QCOMPARE(view.input.dp.toString(), QStringLiteral("0.25"));
    QCOMPARE(view.input.idPendaftaran.toLongLong(), 10);
    QCOMPARE(view.namaPeserta, QStringLiteral("AHMAD FAUZI"));
    QCOMPARE(view.namaKaryawan, QStringLiteral("RINA MARLINA"));
    QCOMPARE(view.input.tanggal, QDateTime(QDate(2025, 3, 10), QTime(9, 30)));
    // The stored user is expected to be 1, the user the test acts as after init.
    QCOMPARE(Value(QStringLiteral("select iduser from %1 where %2 = %3").arg(kind->applicationTable, kind->keyColumn).arg(saved.id)),
             QStringLiteral("1"));
    // The registration's own posting is not the application's business.
    QCOMPARE(Value("select posted from pendaftaran where idpendaftaran = 10"), QStringLiteral("1"));
    // Registration 12 is made unposted first, so a save that touched the posting would show up as
    // a change from 0.
    m_db->exec("update pendaftaran set posted = 0 where idpendaftaran = 12");
    TPermohonanInput other = Permohonan(2);
    other.idPendaftaran = 12;
    // Registration 12 is refused for the default participant (the daftarlain row) but accepted
    // with Permohonan(2).
    Apply(*kind, other);
    QCOMPARE(Value("select posted from pendaftaran where idpendaftaran = 12"), QStringLiteral("0"));
}

void TravelServiceTest::applicationRefusals_data()
{
    QTest::addColumn<const TTravelDocumentKind *>("kind");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    const auto &paspor = TravelDocumentKind(TDocumentType::Paspor);
    const auto &visa = TravelDocumentKind(TDocumentType::Visa);
    const auto &asuransi = TravelDocumentKind(TDocumentType::Asuransi);
    // Each row changes one field of an otherwise valid input; the message is the first refusal the
    // service reports, and the rows are spread over the three kinds.
    QTest::newRow("number emptied") << &paspor << "nomor" << "Nomor harus diisi";
    QTest::newRow("no employee") << &visa << "karyawan" << "Karyawan harus diisi";
    QTest::newRow("no participant") << &asuransi << "peserta" << "Peserta harus diisi";
    // The default input carries a down payment, so it needs a cash holder to receive it.
    QTest::newRow("down payment without cash holder") << &paspor << "rekening" << "Masuk rekening harus diisi";
    QTest::newRow("negative estimate") << &visa << "minusbiaya" << "Biaya tidak boleh kurang dari 0";
    QTest::newRow("negative down payment") << &asuransi << "minusdp" << "Uang muka tidak boleh kurang dari 0";
    // 1000000.01 is one cent above a 1000000 estimate; even a cent over is refused.
    QTest::newRow("down payment above estimate") << &paspor << "dplebih" << "Uang muka melebihi perkiraan biaya";
    // Cash holder 2 is expected to be refused as not held in the reference currency.
    QTest::newRow("dollar cash holder") << &visa << "dolar" << "Rekening penyimpan harus dalam mata uang acuan";
    QTest::newRow("another's registration") << &asuransi << "daftarlain" << "Pendaftaran bukan milik peserta ini";
    // Registration 11 is refused only for passports; the correction test uses it for visa and
    // insurance.
    QTest::newRow("registration without passport")
        << &paspor << "tanpapaspor" << "Pendaftaran tidak dapat dipakai untuk permohonan paspor";
    // Sixteen characters, one over the limit of 15.
    QTest::newRow("number too long") << &asuransi << "panjang" << "Nomor terlalu panjang: paling banyak 15 huruf";
}

void TravelServiceTest::applicationRefusals()
{
    QFETCH(const TTravelDocumentKind *, kind);
    QFETCH(QString, change);
    QFETCH(QString, message);
    TPermohonanInput in = Permohonan();
    // The number is proposed and kept as proposed, so each refusal comes from the changed field
    // rather than from numbering.
    in.nomorUsulan = ProposeDocumentNumber(Db(), kind->applicationNumberKind);
    in.nomor = in.nomorUsulan;
    if (change == QLatin1String("nomor"))
        in.nomor = QStringLiteral("  ");
    else if (change == QLatin1String("karyawan"))
        in.idKaryawan = QVariant();
    else if (change == QLatin1String("peserta"))
        in.idPeserta = QVariant();
    else if (change == QLatin1String("rekening"))
        in.idPenyimpan = QVariant();
    else if (change == QLatin1String("minusbiaya"))
        in.perkiraanBiaya = Decimal(-1);
    else if (change == QLatin1String("minusdp"))
        in.dp = Decimal(-1);
    else if (change == QLatin1String("dplebih"))
        in.dp = Decimal::fromText("1000000.01");
    else if (change == QLatin1String("dolar"))
        in.idPenyimpan = 2;
    else if (change == QLatin1String("daftarlain"))
        in.idPendaftaran = 12;
    else if (change == QLatin1String("tanpapaspor"))
        in.idPendaftaran = 11;
    else if (change == QLatin1String("panjang"))
        in.nomor = QStringLiteral("1234567890123456");
    QCOMPARE(RefusalOf([&] { SavePermohonan(Db(), *kind, in); }), message);
    // A refused save leaves the application table of the kind empty.
    QCOMPARE(Count(kind->applicationTable), 0);
    // Nothing was consumed either: the next proposal is still the first.
    QCOMPARE(ProposeDocumentNumber(Db(), kind->applicationNumberKind), in.nomorUsulan);
}

void TravelServiceTest::typedNumberOfAnotherIsRefused()
{
    QFETCH(const TTravelDocumentKind *, kind);
    TPermohonanInput in = Permohonan();
    in.nomor = QStringLiteral("X-17");
    Apply(*kind, in);
    TPermohonanInput again = Permohonan(2);
    // Differing only by surrounding spaces still clashes with the stored X-17.
    again.nomor = QStringLiteral(" X-17 ");
    QCOMPARE(RefusalOf([&] { SavePermohonan(Db(), *kind, again); }), QStringLiteral("Nomor permohonan sudah ada"));
    QCOMPARE(Count(kind->applicationTable), 1);
    // Its own number is no clash when it is saved again.
    const qint64 id = KxDB->GetValue(QStringLiteral("select %1 from %2").arg(kind->keyColumn, kind->applicationTable),
                                     vkLargeInt).toLongLong();
    // The stored input is reloaded, so this save corrects the one existing row instead of adding
    // another.
    TPermohonanInput stored = LoadPermohonan(Db(), *kind, id).input;
    stored.dp = Decimal(0);
    // An empty message means the correction went through, and dp is now 0.
    QCOMPARE(RefusalOf([&] { SavePermohonan(Db(), *kind, stored); }), QString());
    QCOMPARE(Value(QStringLiteral("select cast(dp as double) from %1").arg(kind->applicationTable)), QStringLiteral("0"));
}

void TravelServiceTest::twoWorkstationsWithOneProposal()
{
    QFETCH(const TTravelDocumentKind *, kind);
    // Both forms showed the same proposal; each save takes the counter.
    const QString proposal = ProposeDocumentNumber(Db(), kind->applicationNumberKind);
    // The first save goes through a second connection, as another workstation would.
    auto second = m_db->openSecondConnection();
    TPermohonanInput a = Permohonan();
    a.nomor = a.nomorUsulan = proposal;
    TPermohonanInput b = Permohonan(2);
    b.nomor = b.nomorUsulan = proposal;
    // Both inputs carry the same proposal; the first keeps it and the second is given another
    // number instead of being refused.
    const QString first = SavePermohonan(*second, *kind, a).nomor;
    const QString other = SavePermohonan(Db(), *kind, b).nomor;
    QCOMPARE(first, proposal);
    QVERIFY(other != first);
    // Exactly one row holds the proposal.
    QCOMPARE(Count(kind->applicationTable, QStringLiteral("nomor = '%1'").arg(first)), 1);
    // A number typed by hand on another application is stepped over.
    TPermohonanInput typed = Permohonan();
    // Only nomor is set here, unlike a and b, whose nomorUsulan matched their number.
    typed.nomor = ProposeDocumentNumber(Db(), kind->applicationNumberKind);
    Apply(*kind, typed);
    TPermohonanInput c = Permohonan(2);
    c.nomor = c.nomorUsulan = typed.nomor;
    // A proposal already taken by a stored application is refused when saved as c's own proposal.
    QCOMPARE(RefusalOf([&] { SavePermohonan(Db(), *kind, c); }), QStringLiteral("Nomor permohonan sudah ada"));
    // The next proposal passes over the number already taken.
    c.nomor = c.nomorUsulan = ProposeDocumentNumber(Db(), kind->applicationNumberKind);
    QVERIFY(c.nomor != typed.nomor);
    QCOMPARE(RefusalOf([&] { SavePermohonan(Db(), *kind, c); }), QString());
}

void TravelServiceTest::applicationCorrectedOnlyWhileWaiting()
{
    QFETCH(const TTravelDocumentKind *, kind);
    TPermohonanInput in = Permohonan();
    // Passports take registration 10, the other kinds 11, which is refused only for passports.
    in.idPendaftaran = kind->type == TDocumentType::Paspor ? 10 : 11;
    const qint64 id = Apply(*kind, in);
    TPermohonanInput edit = LoadPermohonan(Db(), *kind, id).input;
    edit.perkiraanBiaya = Decimal(1500000);
    edit.idPeserta = 2;                 // ignored: the participant stays
    edit.idPendaftaran = QVariant();    // ignored: the registration stays
    // Only the estimate is expected to change, as the checks below show.
    SavePermohonan(Db(), *kind, edit);
    const TPermohonanView view = LoadPermohonan(Db(), *kind, id);
    QCOMPARE(view.input.perkiraanBiaya.toString(), QStringLiteral("1500000"));
    QCOMPARE(view.input.idPeserta.toLongLong(), 1);
    QVERIFY(!view.input.idPendaftaran.isNull());

    // Once processing starts, the application can no longer be corrected.
    Process(*kind, id);
    QCOMPARE(RefusalOf([&] { SavePermohonan(Db(), *kind, edit); }),
             QStringLiteral("Data tidak dapat diubah karena sudah digunakan dalam proses"));
    // Cancelled by a direct update; after processing the cancellation is reported first, ahead of
    // the in-process refusal.
    m_db->exec(QStringLiteral("update %1 set batal = 1").arg(kind->applicationTable));
    QCOMPARE(RefusalOf([&] { SavePermohonan(Db(), *kind, edit); }), QStringLiteral("Permohonan sudah dibatalkan"));
}

void TravelServiceTest::applicationDeletedOnlyWhileWaiting()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const qint64 waiting = Apply(*kind);
    const qint64 handedIn = Apply(*kind, Permohonan(2));
    // Only the second application is handed in; the first stays waiting.
    Process(*kind, handedIn);
    QCOMPARE(RefusalOf([&] { DeletePermohonan(Db(), *kind, handedIn); }),
             QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses"));
    const qint64 cancelled = Apply(*kind, Permohonan(3));
    // Cancelled by a direct update, since there is no service call for it here.
    m_db->exec(QStringLiteral("update %1 set batal = 1 where %2 = %3").arg(kind->applicationTable, kind->keyColumn).arg(cancelled));
    QCOMPARE(RefusalOf([&] { DeletePermohonan(Db(), *kind, cancelled); }), QStringLiteral("Permohonan sudah dibatalkan"));
    DeletePermohonan(Db(), *kind, waiting);
    // Of the three, only the waiting one is removed; the handed-in and the cancelled rows remain.
    QCOMPARE(Count(kind->applicationTable), 2);
    // A second delete of the same id finds no row and reports GoneMessage.
    QCOMPARE(RefusalOf([&] { DeletePermohonan(Db(), *kind, waiting); }), GoneMessage());
}

void TravelServiceTest::postedApplicationIsKept()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const qint64 id = Apply(*kind);
    // Posting is simulated by setting posted and a journal number directly.
    m_db->exec(QStringLiteral("update %1 set posted = 1, nojurnal = 'JU-1'").arg(kind->applicationTable));
    TPermohonanInput edit = LoadPermohonan(Db(), *kind, id).input;
    edit.dp = Decimal(0);
    QCOMPARE(RefusalOf([&] { SavePermohonan(Db(), *kind, edit); }), QStringLiteral("Data pembayaran sudah diposting"));
    QCOMPARE(RefusalOf([&] { DeletePermohonan(Db(), *kind, id); }), QStringLiteral("Data pembayaran sudah diposting"));
    // After both refusals the down payment still holds its 300000.
    QCOMPARE(Value(QStringLiteral("select cast(dp as double) from %1").arg(kind->applicationTable)), QStringLiteral("300000"));
}

void TravelServiceTest::correctionNeedsLevelOne()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const qint64 id = Apply(*kind);
    // A level-2 user may no longer correct or delete.
    CurrentUser.levelId = 2;
    TPermohonanInput edit = LoadPermohonan(Db(), *kind, id).input;
    QCOMPARE(RefusalOf([&] { SavePermohonan(Db(), *kind, edit); }), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    QCOMPARE(RefusalOf([&] { DeletePermohonan(Db(), *kind, id); }), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    // A new application needs only the insert right.
    QCOMPARE(RefusalOf([&] { Apply(*kind, Permohonan(2)); }), QString());
}

// ---------------------------------------------------------------- processing

void TravelServiceTest::processingMovesTheState()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const qint64 id = Apply(*kind);
    // Handing in moves the application out of waiting.
    Process(*kind, id);
    QCOMPARE(State(*kind, id), int(asSedangDiproses));
    const TUrusView view = LoadUrus(Db(), *kind, id);
    QVERIFY(view.found);
    QCOMPARE(view.input.keteranganMasuk, QStringLiteral("Diserahkan ke kantor imigrasi"));
    QCOMPARE(view.namaKaryawan, QStringLiteral("BUDI SANTOSO"));
    QVERIFY(!view.jadi);
    // Before a result, jadi is 0, the receipt number empty and tglkeluar null, shown as '-'.
    QCOMPARE(Value(QStringLiteral("select concat(jadi, ':', nomornota, ':', ifnull(tglkeluar, '-')) from %1").arg(kind->processingTable)),
             QStringLiteral("0::-"));
    // Handed in once: a second workstation that still saw it waiting is
    // told to reload.
    QCOMPARE(RefusalOf([&] { Process(*kind, id); }), StaleDataMessage());
    // The second attempt adds no processing row.
    QCOMPARE(Count(kind->processingTable), 1);
}

void TravelServiceTest::processingRefusals()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Visa);
    const qint64 id = Apply(kind);
    TUrusInput in = Urus(id);
    // Each check starts from a fresh Urus(id), so only one field is wrong at a time.
    in.idKaryawan = QVariant();
    QCOMPARE(RefusalOf([&] { SaveUrus(Db(), kind, in); }), QStringLiteral("Karyawan harus diisi"));
    in = Urus(id);
    in.idPermohonan = QVariant();
    QCOMPARE(RefusalOf([&] { SaveUrus(Db(), kind, in); }), QStringLiteral("Nomor Permohonan harus diisi"));
    in = Urus(id);
    in.keteranganMasuk = QStringLiteral("   ");
    QCOMPARE(RefusalOf([&] { SaveUrus(Db(), kind, in); }), QStringLiteral("Keterangan harus diisi"));
    // Cancelled directly: even an unchanged valid input is refused.
    m_db->exec("update permohonanvisa set batal = 1");
    QCOMPARE(RefusalOf([&] { SaveUrus(Db(), kind, Urus(id)); }), QStringLiteral("Permohonan sudah dibatalkan"));
    // Nothing was written and the application is still waiting.
    QCOMPARE(Count(QStringLiteral("urusvisa")), 0);
    QCOMPARE(State(kind, id), int(asBelumDiproses));
}

void TravelServiceTest::processingCorrectedAndDeleted()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const qint64 id = Apply(*kind);
    Process(*kind, id);
    TUrusInput fix = LoadUrus(Db(), *kind, id).input;
    // Loading an existing processing row marks its input as a correction.
    QVERIFY(fix.koreksi);
    fix.keteranganMasuk = QStringLiteral("Antre nomor 12");
    fix.idKaryawan = 1;
    fix.tanggal = QDateTime(QDate(2025, 3, 12), QTime(8, 15));
    SaveUrus(Db(), *kind, fix);
    const TUrusView view = LoadUrus(Db(), *kind, id);
    QCOMPARE(view.input.keteranganMasuk, QStringLiteral("Antre nomor 12"));
    QCOMPARE(view.namaKaryawan, QStringLiteral("RINA MARLINA"));
    // The corrected hand-in time is stored as given.
    QCOMPARE(view.input.tanggal, fix.tanggal);
    // Correcting the hand-in does not move the state.
    QCOMPARE(State(*kind, id), int(asSedangDiproses));

    // Deleting steps back, so that it can be handed in again.
    DeleteUrus(Db(), *kind, id);
    // Deleting removes the processing row and returns the application to waiting.
    QCOMPARE(Count(kind->processingTable), 0);
    QCOMPARE(State(*kind, id), int(asBelumDiproses));
    // The same application can be handed in again after the step back.
    Process(*kind, id);
    QCOMPARE(State(*kind, id), int(asSedangDiproses));

    // With its result it is neither corrected nor deleted.
    Result(*kind, Hasil(id));
    // With a result recorded, correcting and deleting are both refused and the processing row
    // stays.
    QCOMPARE(RefusalOf([&] { SaveUrus(Db(), *kind, fix); }),
             QStringLiteral("Data tidak dapat diubah karena sudah digunakan dalam proses"));
    QCOMPARE(RefusalOf([&] { DeleteUrus(Db(), *kind, id); }),
             QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses"));
    QCOMPARE(Count(kind->processingTable), 1);
}

// ---------------------------------------------------------------- result

void TravelServiceTest::resultWritesDocumentAndRegistration()
{
    QFETCH(const TTravelDocumentKind *, kind);
    TPermohonanInput in = Permohonan();
    in.idPendaftaran = 10;
    const qint64 id = Apply(*kind, in);
    Process(*kind, id);
    THasilInput hasil = Hasil(id);
    // An empty expiry lets the service propose one from the issue date.
    hasil.dokumen.tglBerlaku = QDate();     // proposed
    const TSavedTravelDocument saved = Result(*kind, hasil);
    QCOMPARE(saved.nomor, QStringLiteral("NT-001"));
    QVERIFY(saved.idDokumen > 0);
    // Recording the result moves the application to ready.
    QCOMPARE(State(*kind, id), int(asSudahJadi));
    // The result's cost of 450000 is copied onto the application's biaya.
    QCOMPARE(Value(QStringLiteral("select cast(biaya as double) from %1").arg(kind->applicationTable)), QStringLiteral("450000"));
    // The processing row shows jadi 1, the receipt number, the document id and the time the
    // document came back.
    QCOMPARE(Value(QStringLiteral("select concat(jadi, ':', nomornota, ':', %1, ':', tglkeluar) from %2")
                       .arg(kind->documentKey, kind->processingTable)),
             QStringLiteral("1:NT-001:%1:2025-03-21 14:00:00").arg(saved.idDokumen));
    // The stored expiry equals ProposeExpiry of the issue date 2025-03-20, since the input left it
    // empty.
    QCOMPARE(Value(QStringLiteral("select concat(idpeserta, ':', nomor, ':', tanggal, ':', tglberlaku, ':', idkota) from %1")
                       .arg(kind->documentTable)),
             QStringLiteral("1:C1234567:2025-03-20:%1:1")
                 .arg(ProposeExpiry(*kind, QDate(2025, 3, 20)).toString(Qt::ISODate)));
    // Only kinds whose descriptor has documentHasProvider store a provider.
    if (kind->documentHasProvider)
        QCOMPARE(Value(QStringLiteral("select provider from %1").arg(kind->documentTable)), QStringLiteral("PT Asuransi Amanah"));
    // The registration points to the document, its status complete: for
    // the insurance the text 'Lengkap', not the first member.
    QCOMPARE(Value(QStringLiteral("select concat(%1, ':', %2) from pendaftaran where idpendaftaran = 10")
                       .arg(kind->registrationDocumentColumn, kind->registrationStatusColumn)),
             QStringLiteral("%1:%2").arg(saved.idDokumen).arg(kind->type == TDocumentType::Asuransi ? "Lengkap" : "1"));
    // The view reads back the document number, the city name of idkota 1 and the document id.
    const THasilView view = LoadHasil(Db(), *kind, id);
    QVERIFY(view.found);
    QCOMPARE(view.input.dokumen.nomor, QStringLiteral("C1234567"));
    QCOMPARE(view.namaKota, QStringLiteral("BANDUNG"));
    QCOMPARE(view.idDokumen.toLongLong(), saved.idDokumen);
}

void TravelServiceTest::resultRefusals_data()
{
    QTest::addColumn<const TTravelDocumentKind *>("kind");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    const auto &paspor = TravelDocumentKind(TDocumentType::Paspor);
    const auto &visa = TravelDocumentKind(TDocumentType::Visa);
    const auto &asuransi = TravelDocumentKind(TDocumentType::Asuransi);
    QTest::newRow("no receipt number") << &paspor << "nota" << "Nomor Nota harus diisi";
    QTest::newRow("no employee") << &visa << "karyawan" << "Karyawan harus diisi";
    // An empty message means the input is accepted: a passport result may cost nothing, while visa
    // and insurance may not.
    QTest::newRow("passport without cost") << &paspor << "biaya0" << "";
    QTest::newRow("visa without cost") << &visa << "biaya0" << "Biaya pengurusan visa harus diisi";
    QTest::newRow("insurance without cost") << &asuransi << "biaya0" << "Biaya pengurusan asuransi harus diisi";
    QTest::newRow("negative cost") << &paspor << "minus" << "Biaya tidak boleh kurang dari 0";
    QTest::newRow("no cash holder") << &asuransi << "rekening" << "Dibayar via harus diisi";
    QTest::newRow("dollar cash holder") << &paspor << "dolar" << "Rekening penyimpan harus dalam mata uang acuan";
    QTest::newRow("no name") << &visa << "nama" << "Nama visa harus diisi";
    QTest::newRow("no number") << &paspor << "nomor" << "Nomor paspor harus diisi";
    QTest::newRow("no issue date") << &asuransi << "tanggal" << "Tanggal asuransi harus diisi";
    QTest::newRow("passport city") << &paspor << "kota" << "Kota paspor harus diisi";
    QTest::newRow("visa city") << &visa << "kota" << "Kota visa harus diisi";
    QTest::newRow("insurance provider") << &asuransi << "provider" << "Provider asuransi harus diisi";
    // The expiry must fall strictly after the issue date: a day before and the same day are both
    // refused.
    QTest::newRow("expiry before issue") << &visa << "berlaku" << "Tanggal berlaku harus sesudah tanggal visa";
    QTest::newRow("expiry on the issue day") << &paspor << "berlaku0" << "Tanggal berlaku harus sesudah tanggal paspor";
}

void TravelServiceTest::resultRefusals()
{
    QFETCH(const TTravelDocumentKind *, kind);
    QFETCH(QString, change);
    QFETCH(QString, message);
    const qint64 id = Apply(*kind);
    Process(*kind, id);
    THasilInput in = Hasil(id);
    if (change == QLatin1String("nota"))
        in.nomorNota = QStringLiteral(" ");
    else if (change == QLatin1String("karyawan"))
        in.idKaryawan2 = QVariant();
    else if (change == QLatin1String("biaya0"))
        in.biaya = Decimal(0);
    else if (change == QLatin1String("minus"))
        in.biaya = Decimal(-5);
    else if (change == QLatin1String("rekening"))
        in.idPenyimpan = QVariant();
    else if (change == QLatin1String("dolar"))
        in.idPenyimpan = 2;
    else if (change == QLatin1String("nama"))
        in.dokumen.nama.clear();
    else if (change == QLatin1String("nomor"))
        in.dokumen.nomor.clear();
    else if (change == QLatin1String("tanggal"))
        in.dokumen.tanggal = QDate();
    else if (change == QLatin1String("kota"))
        in.dokumen.idKota = QVariant();
    else if (change == QLatin1String("provider"))
        in.dokumen.provider.clear();
    else if (change == QLatin1String("berlaku"))
        in.dokumen.tglBerlaku = in.dokumen.tanggal.addDays(-1);
    else if (change == QLatin1String("berlaku0"))
        in.dokumen.tglBerlaku = in.dokumen.tanggal;
    QCOMPARE(RefusalOf([&] { Result(*kind, in); }), message);
    // The accepted passport row leaves a result behind, so the checks for an untouched state do
    // not apply to it.
    if (message.isEmpty())
        return;
    // A refused result keeps the application in processing and writes no document.
    QCOMPARE(State(*kind, id), int(asSedangDiproses));
    QCOMPARE(Count(kind->documentTable), 0);
}

void TravelServiceTest::receiptNumberIsUnique()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const qint64 first = Apply(*kind);
    const qint64 second = Apply(*kind, Permohonan(2));
    Process(*kind, first);
    Process(*kind, second);
    // NT-9 now belongs to the first application's result.
    Result(*kind, Hasil(first, QStringLiteral("NT-9")));
    THasilInput other = Hasil(second, QStringLiteral("NT-9"));
    other.dokumen.nama = QStringLiteral("SITI AMINAH");
    // The second result reuses NT-9 and is refused; its application stays in processing.
    QCOMPARE(RefusalOf([&] { Result(*kind, other); }), QStringLiteral("Nomor nota sudah ada"));
    QCOMPARE(State(*kind, second), int(asSedangDiproses));
    // The same result saved again under its own number is accepted.
    THasilInput again = LoadHasil(Db(), *kind, first).input;
    // Saving the first result again under its own NT-9 is no clash.
    again.keteranganKeluar = QStringLiteral("Diperbaiki");
    QCOMPARE(RefusalOf([&] { Result(*kind, again); }), QString());
    // Rows without a result all keep an empty number.
    QCOMPARE(Count(kind->processingTable, QStringLiteral("nomornota = ''")), 1);
}

void TravelServiceTest::anotherPilgrimsDocumentIsNeverWritten()
{
    QFETCH(const TTravelDocumentKind *, kind);
    // Pilgrim 2's document of the same date, under the id that the
    // highest-plus-one guess would also reach.
    m_db->exec(QStringLiteral("insert into %1 (%2, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) values "
                              "(1, 2, '2025-03-20', 'B7777777', '2030-03-20', 'SITI AMINAH', 3)")
                   .arg(kind->documentTable, kind->documentKey));
    // The inserted row has the issue date 2025-03-20 that the result expects, but belongs to
    // participant 2, so the lookup by participant and date must pass over it.
    const qint64 id = Apply(*kind);
    Process(*kind, id);
    const TSavedTravelDocument saved = Result(*kind, Hasil(id));
    // The result takes a new id rather than row 1.
    QVERIFY(saved.idDokumen != 1);
    // Pilgrim 2's row keeps its number and name, and the result's own row belongs to participant
    // 1.
    QCOMPARE(Value(QStringLiteral("select concat(idpeserta, ':', nomor, ':', nama) from %1 where %2 = 1")
                       .arg(kind->documentTable, kind->documentKey)),
             QStringLiteral("2:B7777777:SITI AMINAH"));
    QCOMPARE(Value(QStringLiteral("select idpeserta from %1 where %2 = %3").arg(kind->documentTable, kind->documentKey).arg(saved.idDokumen)),
             QStringLiteral("1"));
    // A new row is added next to pilgrim 2's, making two.
    QCOMPARE(Count(kind->documentTable), 2);
}

void TravelServiceTest::samePilgrimsDocumentIsReused()
{
    QFETCH(const TTravelDocumentKind *, kind);
    // The pilgrim's document of that issue date is entered already (a
    // history form, an earlier application): the result completes it.
    m_db->exec(QStringLiteral("insert into %1 (%2, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) values "
                              "(7, 1, '2025-03-20', 'OLD', '2030-03-20', 'AHMAD', 2)")
                   .arg(kind->documentTable, kind->documentKey));
    const qint64 id = Apply(*kind);
    Process(*kind, id);
    const TSavedTravelDocument saved = Result(*kind, Hasil(id));
    // Same participant and same issue date: the result takes row 7 and overwrites its number, name
    // and city instead of adding a row.
    QCOMPARE(saved.idDokumen, 7);
    QCOMPARE(Count(kind->documentTable), 1);
    QCOMPARE(Value(QStringLiteral("select concat(nomor, ':', nama, ':', idkota) from %1").arg(kind->documentTable)),
             QStringLiteral("C1234567:AHMAD FAUZI:1"));
}

void TravelServiceTest::correctedIssueDateKeepsTheRow()
{
    QFETCH(const TTravelDocumentKind *, kind);
    TPermohonanInput in = Permohonan();
    in.idPendaftaran = 10;
    const qint64 id = ReadyApplication(*kind, in);
    // Id of the document written by the result that ReadyApplication recorded.
    const qint64 document = LoadHasil(Db(), *kind, id).idDokumen.toLongLong();
    THasilInput fix = LoadHasil(Db(), *kind, id).input;
    // Moving the issue date a day earlier and clearing the expiry lets a new expiry be proposed
    // from 19 March.
    fix.dokumen.tanggal = QDate(2025, 3, 19);
    fix.dokumen.tglBerlaku = QDate();
    const TSavedTravelDocument saved = Result(*kind, fix);
    // The row is kept by its id even though its issue date changed; no second row appears.
    QCOMPARE(saved.idDokumen, document);
    QCOMPARE(Count(kind->documentTable), 1);
    QCOMPARE(Value(QStringLiteral("select concat(tanggal, ':', tglberlaku) from %1").arg(kind->documentTable)),
             QStringLiteral("2025-03-19:%1").arg(ProposeExpiry(*kind, QDate(2025, 3, 19)).toString(Qt::ISODate)));
    // The registration still points at the same document.
    QCOMPARE(Value(QStringLiteral("select %1 from pendaftaran where idpendaftaran = 10").arg(kind->registrationDocumentColumn)),
             QString::number(document));
}

void TravelServiceTest::resultWithoutRegistration()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Paspor);
    const qint64 id = ReadyApplication(kind);
    // With no registration on the application, the passport row is written but no registration
    // gains a passport link or a nonzero status.
    QCOMPARE(Count(QStringLiteral("paspor")), 1);
    QCOMPARE(Count(QStringLiteral("pendaftaran"), QStringLiteral("idpaspor is not null or statuspaspor <> 0")), 0);
    QCOMPARE(State(kind, id), int(asSudahJadi));
}

void TravelServiceTest::clearedResultStepsBack()
{
    QFETCH(const TTravelDocumentKind *, kind);
    TPermohonanInput in = Permohonan();
    in.idPendaftaran = 10;
    const qint64 id = ReadyApplication(*kind, in);
    // Clearing returns the application to processing and resets its cost to 0.
    ClearHasil(Db(), *kind, id);
    QCOMPARE(State(*kind, id), int(asSedangDiproses));
    QCOMPARE(Value(QStringLiteral("select cast(biaya as double) from %1").arg(kind->applicationTable)), QStringLiteral("0"));
    // Every result field of the processing row is reset: jadi 0, empty receipt number, null time
    // and employee, empty note, zero cost and not collected.
    QCOMPARE(Value(QStringLiteral("select concat(jadi, ':', nomornota, ':', ifnull(tglkeluar, 'null'), ':', "
                                  "ifnull(idkaryawan2, 'null'), ':', keterangankeluar, ':', cast(biaya as double), ':', diambil) from %1")
                       .arg(kind->processingTable)),
             QStringLiteral("0::null:null::0:0"));
    // A cleared result is no longer found.
    QVERIFY(!LoadHasil(Db(), *kind, id).found);
    // The document and the registration's link stay.
    QCOMPARE(Count(kind->documentTable), 1);
    QVERIFY(!Value(QStringLiteral("select %1 from pendaftaran where idpendaftaran = 10").arg(kind->registrationDocumentColumn)).isEmpty());
    // Offered again: a new result goes through, on the same row.
    const TSavedTravelDocument again = Result(*kind, Hasil(id, QStringLiteral("NT-2")));
    // A new result under NT-2 still leaves one document row, so the kept row is reused.
    QCOMPARE(Count(kind->documentTable), 1);
    QCOMPARE(State(*kind, id), int(asSudahJadi));
    QVERIFY(again.idDokumen > 0);
    // A second clear of a cleared result is refused, not repeated.
    ClearHasil(Db(), *kind, id);
    // The second clear finds no result and reports stale data.
    QCOMPARE(RefusalOf([&] { ClearHasil(Db(), *kind, id); }), StaleDataMessage());
}

void TravelServiceTest::postedResultIsKept()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const qint64 id = ReadyApplication(*kind);
    // Posting is set directly on the processing row.
    m_db->exec(QStringLiteral("update %1 set posted = 1, nojurnal = 'JU-2'").arg(kind->processingTable));
    THasilInput fix = LoadHasil(Db(), *kind, id).input;
    fix.biaya = Decimal(1);
    QCOMPARE(RefusalOf([&] { Result(*kind, fix); }), QStringLiteral("Data pembayaran sudah diposting"));
    QCOMPARE(RefusalOf([&] { ClearHasil(Db(), *kind, id); }), QStringLiteral("Data pembayaran sudah diposting"));
    // The result stays recorded with its 450000 cost.
    QCOMPARE(Value(QStringLiteral("select concat(jadi, ':', cast(biaya as double)) from %1").arg(kind->processingTable)),
             QStringLiteral("1:450000"));
}

void TravelServiceTest::twoWorkstationsRecordOneResult()
{
    QFETCH(const TTravelDocumentKind *, kind);
    TPermohonanInput in = Permohonan();
    in.idPendaftaran = 10;
    const qint64 id = Apply(*kind, in);
    Process(*kind, id);
    // Both saw the application "Sedang diproses" and save at once.
    auto first = m_db->openSecondConnection();
    // Each workstation gets its own connection, both distinct from Db().
    auto second = m_db->openSecondConnection();
    // Each thread builds its input first, then counts itself ready and yields until both are, so
    // the two saves start together.
    std::atomic<int> ready{0};
    QString refusals[2];
    qint64 documents[2] = {0, 0};
    // Each thread writes only its own slot n of refusals and documents, so the arrays are read
    // only after both joins.
    auto record = [&](int n, TKxConnection *connection, const QString &nota) {
        THasilInput hasil = Hasil(id, nota);
        ++ready;
        while (ready < 2)
            std::this_thread::yield();
        try {
            // SaveHasil runs directly on the thread's own connection.
            documents[n] = SaveHasil(*connection, *kind, hasil).idDokumen;
        } catch (const EValidation &e) {
            refusals[n] = e.message();
        }
    };
    std::thread a(record, 0, first.get(), QStringLiteral("NT-A"));
    std::thread b(record, 1, second.get(), QStringLiteral("NT-B"));
    a.join();
    b.join();
    // Sorting makes the check independent of which thread won: one empty message and one
    // stale-data refusal.
    QStringList messages{refusals[0], refusals[1]};
    messages.sort();
    QCOMPARE(messages, (QStringList{QString(), StaleDataMessage()}));
    // The loser wrote nothing: one document row and one processing row marked jadi.
    QCOMPARE(Count(kind->documentTable), 1);
    QCOMPARE(Count(kind->processingTable, QStringLiteral("jadi = 1")), 1);
    // The loser's slot stays 0, so the maximum is the winner's document id.
    const qint64 document = std::max(documents[0], documents[1]);
    // Exactly one registration points at the winner's document.
    QCOMPARE(Count(QStringLiteral("pendaftaran"), QStringLiteral("%1 = %2").arg(kind->registrationDocumentColumn).arg(document)), 1);
    QCOMPARE(State(*kind, id), int(asSudahJadi));
}

// ---------------------------------------------------------------- handover

void TravelServiceTest::handoverSettles_data()
{
    QTest::addColumn<const TTravelDocumentKind *>("kind");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("expected");    // sudahbayar:bayar:pengembalian
    // Every kind gets two rows: one still owing, one paid too much.
    for (const TTravelDocumentKind *kind : TravelDocumentKinds()) {
        // 1000000 against a 300000 down payment: 300000 already paid, 700000 paid now, nothing
        // back.
        QTest::newRow(qPrintable(kind->lowerName + QStringLiteral(" owes"))) << kind << "1000000" << "300000:700000:0";
        // 250000 against a 300000 down payment: nothing paid now, 50000 back.
        QTest::newRow(qPrintable(kind->lowerName + QStringLiteral(" refund"))) << kind << "250000" << "300000:0:50000";
    }
}

void TravelServiceTest::handoverSettles()
{
    QFETCH(const TTravelDocumentKind *, kind);
    QFETCH(QString, total);
    QFETCH(QString, expected);
    const qint64 id = ReadyApplication(*kind);
    // The total is passed as a C string, the way the literals elsewhere are passed to SerahTerima.
    const TSavedTravelDocument saved = SaveSerahTerima(Db(), *kind, SerahTerima(id, total.toLatin1().constData()));
    // The handover has its own number kind and counter, so it starts at 00000001 alongside the
    // application's own 00000001.
    QCOMPARE(saved.nomor, DocumentKindPrefix(kind->handoverNumberKind) + QStringLiteral("00000001"));
    QCOMPARE(Value(QStringLiteral("select concat(cast(sudahbayar as double), ':', cast(bayar as double), ':', cast(pengembalian as double)) from %1")
                       .arg(kind->handoverTable)),
             expected);
    // Money adds up: what the pilgrim paid in the end is the total.
    QCOMPARE(Value(QStringLiteral("select sudahbayar + bayar - pengembalian - biaya from %1").arg(kind->handoverTable)).toDouble(), 0.0);
    // The handover moves the application to collected.
    QCOMPARE(State(*kind, id), int(asSudahDiambil));
    // The application now records the total as both its cost and the amount paid, and lunas 1.
    QCOMPARE(Value(QStringLiteral("select concat(cast(biaya as double), ':', cast(bayar as double), ':', lunas) from %1").arg(kind->applicationTable)),
             QStringLiteral("%1:%1:1").arg(total));
    // The processing row is marked as collected.
    QCOMPARE(Value(QStringLiteral("select diambil from %1").arg(kind->processingTable)), QStringLiteral("1"));
    // The handover row points at the same document as the processing row.
    QCOMPARE(Value(QStringLiteral("select %1 from %2").arg(kind->documentKey, kind->handoverTable)),
             Value(QStringLiteral("select %1 from %2").arg(kind->documentKey, kind->processingTable)));
    const TSerahTerimaView view = LoadSerahTerima(Db(), *kind, id);
    QVERIFY(view.found);
    QCOMPARE(view.nomorDokumen, QStringLiteral("C1234567"));
    // sudahBayar in the view is the 300000 down payment taken with the application.
    QCOMPARE(view.sudahBayar.toString(), QStringLiteral("300000"));
}

void TravelServiceTest::handoverRefusals()
{
    QFETCH(const TTravelDocumentKind *, kind);
    // An application left waiting, used below to show that only a document that came back is
    // handed over.
    const qint64 waiting = Apply(*kind, Permohonan(2));
    const qint64 id = ReadyApplication(*kind);
    TSerahTerimaInput in = SerahTerima(id);
    in.diterimaOleh = QStringLiteral(" ");
    // The captions come from the descriptor, so each kind names its own receiver and cost field in
    // the message.
    QCOMPARE(RefusalOf([&] { SaveSerahTerima(Db(), *kind, in); }), kind->receiverCaption + QStringLiteral(" harus diisi"));
    in = SerahTerima(id, "0");
    // A zero total counts as not filled in.
    QCOMPARE(RefusalOf([&] { SaveSerahTerima(Db(), *kind, in); }), kind->handoverCostCaption + QStringLiteral(" harus diisi"));
    in = SerahTerima(id, "-10");
    QCOMPARE(RefusalOf([&] { SaveSerahTerima(Db(), *kind, in); }),
             kind->handoverCostCaption + QStringLiteral(" tidak boleh kurang dari 0"));
    in = SerahTerima(id);
    in.idPenyimpan = QVariant();
    QCOMPARE(RefusalOf([&] { SaveSerahTerima(Db(), *kind, in); }), QStringLiteral("Rekening penyimpan harus diisi"));
    // Cash holder 2 is refused as not in the reference currency.
    in.idPenyimpan = 2;
    QCOMPARE(RefusalOf([&] { SaveSerahTerima(Db(), *kind, in); }), QStringLiteral("Rekening penyimpan harus dalam mata uang acuan"));
    // Only a document that came back is handed over.
    QCOMPARE(RefusalOf([&] { SaveSerahTerima(Db(), *kind, SerahTerima(waiting)); }), StaleDataMessage());
    // None of the refused attempts wrote a handover row.
    QCOMPARE(Count(kind->handoverTable), 0);
    // Handed over once: a second workstation is told to reload.
    SaveSerahTerima(Db(), *kind, SerahTerima(id));
    // The second handover of the same application is refused and still leaves one row.
    QCOMPARE(RefusalOf([&] { SaveSerahTerima(Db(), *kind, SerahTerima(id)); }), StaleDataMessage());
    QCOMPARE(Count(kind->handoverTable), 1);
}

void TravelServiceTest::handoverResavedUntilPosted()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const qint64 id = ReadyApplication(*kind);
    SaveSerahTerima(Db(), *kind, SerahTerima(id));
    TSerahTerimaInput fix = LoadSerahTerima(Db(), *kind, id).input;
    // Loading an existing handover marks its input as a correction.
    QVERIFY(fix.koreksi);
    const QString number = fix.nomor;
    fix.biaya = Decimal(200000);
    // A corrected handover keeps its number.
    QCOMPARE(SaveSerahTerima(Db(), *kind, fix).nomor, number);
    // 200000 against the 300000 down payment: nothing to pay, 100000 back.
    QCOMPARE(Value(QStringLiteral("select concat(cast(bayar as double), ':', cast(pengembalian as double)) from %1").arg(kind->handoverTable)),
             QStringLiteral("0:100000"));
    // The application's bayar follows the corrected total.
    QCOMPARE(Value(QStringLiteral("select cast(bayar as double) from %1").arg(kind->applicationTable)), QStringLiteral("200000"));
    // Posting is set directly on the handover row.
    m_db->exec(QStringLiteral("update %1 set posted = 1").arg(kind->handoverTable));
    fix.biaya = Decimal(900000);
    QCOMPARE(RefusalOf([&] { SaveSerahTerima(Db(), *kind, fix); }), QStringLiteral("Data pembayaran sudah diposting"));
    // biaya stays at 200000 from the last accepted save.
    QCOMPARE(Value(QStringLiteral("select cast(biaya as double) from %1").arg(kind->handoverTable)), QStringLiteral("200000"));
}

void TravelServiceTest::handedOverResultIsKept()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const qint64 id = ReadyApplication(*kind);
    SaveSerahTerima(Db(), *kind, SerahTerima(id));
    THasilInput fix = LoadHasil(Db(), *kind, id).input;
    // Once handed over, saving the result, clearing it and deleting the processing are all refused
    // with the kind's own handedOver message.
    QCOMPARE(RefusalOf([&] { Result(*kind, fix); }), kind->handedOver);
    QCOMPARE(RefusalOf([&] { ClearHasil(Db(), *kind, id); }), kind->handedOver);
    QCOMPARE(RefusalOf([&] { DeleteUrus(Db(), *kind, id); }), kind->handedOver);
}

// ---------------------------------------------------------------- rights and schema

void TravelServiceTest::rightsOfEachStage()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Asuransi);
    const qint64 id = Apply(kind);
    const QString noRight = QStringLiteral("Anda tidak diperkenankan mengakses menu ini");
    // The insurance's own indexes: entry 56, processing 57, list 11.
    CurrentUser.rights.fill(0);
    // The processing menu may view and insert only: handing in works, deleting does not.
    CurrentUser.rights[std::size_t(kind.processingMenu)] = rmView | rmInsert;
    // Processing rights do not cover a new application; each stage checks its own menu.
    QCOMPARE(RefusalOf([&] { Apply(kind, Permohonan(2)); }), noRight);
    QCOMPARE(RefusalOf([&] { Process(kind, id); }), QString());
    QCOMPARE(RefusalOf([&] { DeleteUrus(Db(), kind, id); }), noRight);
    // Entry rights now allow a new application, but deletion with only view and insert is still
    // refused.
    CurrentUser.rights[std::size_t(kind.entryMenu)] = rmView | rmInsert;
    QCOMPARE(RefusalOf([&] { Apply(kind, Permohonan(2)); }), QString());
    QCOMPARE(RefusalOf([&] { DeletePermohonan(Db(), kind, id); }), noRight);
}

void TravelServiceTest::numbersAreUniqueInTheSchema()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Paspor);
    Apply(kind);
    // Returns the server error code of a direct insert, or 0 when it went through; it goes past
    // the service, so only the schema's constraints apply.
    auto insert = [&](const QString &nomor) {
        try {
            m_db->exec(QStringLiteral("insert into permohonanpaspor (tanggal, iduser, nomor, idpeserta) values (now(), 1, %1, 2)")
                           .arg(QuoteStr(nomor)));
        } catch (const EDatabaseError &e) {
            return e.code();
        }
        return 0;
    };
    // 1062 is the MySQL duplicate-key error: the first passport number, taken by Apply, cannot be
    // inserted again.
    QCOMPARE(insert(QStringLiteral("P00000001")), 1062);
    // A hand-typed number not yet in use goes in.
    QCOMPARE(insert(QStringLiteral("P-TANGAN")), 0);
    // Empty receipt numbers never clash; typed ones do.
    const qint64 a = Apply(kind, Permohonan(2));
    const qint64 b = Apply(kind, Permohonan(3));
    Process(kind, a);
    Process(kind, b);
    // The two new processing rows both hold an empty receipt number without clashing.
    QCOMPARE(Count(QStringLiteral("uruspaspor"), QStringLiteral("nomornota = ''")), 2);
    // The first row takes N1; giving N1 to the second must fail with duplicate key 1062.
    m_db->exec(QStringLiteral("update uruspaspor set nomornota = 'N1' where idpermohonanpaspor = %1").arg(a));
    bool refused = false;
    try {
        m_db->exec(QStringLiteral("update uruspaspor set nomornota = 'N1' where idpermohonanpaspor = %1").arg(b));
    } catch (const EDatabaseError &e) {
        refused = e.code() == 1062;
    }
    QVERIFY(refused);
}

JELAVA_TEST_MAIN(TravelServiceTest)
#include "tst_travelservice.moc"
