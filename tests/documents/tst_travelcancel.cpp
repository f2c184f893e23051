// Cancelling a passport, visa or insurance application: numbered in the
// kind's own series, the refund the down payment less the fee and never
// below zero, the application marked cancelled and refused by every later
// stage and left out of the processing's choice; the refusals (handed
// over, posted, cancelled already, a refund without a cash holder or from
// a dollar one, no reason), nothing written by any; the receipt's data.

#include "DocumentFixture.h"
#include "documents/TravelDocumentCancellation.h"
#include "documents/TravelDocumentPrints.h"
#include "reports/DocumentSql.h"
#include "TestMain.h"

namespace {

// The default fee of 100000 is against the fixture's 300000 down payment. The date of 12 March
// falls after the application on 10 March, and holder 1 is in the reference currency.
TPembatalanDokumenInput cancellationOf(qint64 id, const char *fee = "100000")
{
    TPembatalanDokumenInput in;
    in.idPermohonan = id;
    in.tanggal = QDateTime(QDate(2025, 3, 12), QTime(13, 0));
    in.idKaryawan = 1;
    in.alasan = QStringLiteral("Jamaah menunda keberangkatan");
    in.dibatalkanOleh = QStringLiteral("AHMAD FAUZI");
    in.biayaPembatalan = Decimal::fromText(fee);
    in.idPenyimpan = 1;
    return in;
}

TSavedPembatalanDokumen cancelApplication(const TTravelDocumentKind &kind, const TPembatalanDokumenInput &in)
{
    return SavePembatalanDokumen(Db(), kind, in);
}

} // namespace

// Each slot runs once per kind through its _data table. init clears and reseeds the data before
// every row, so numbering and counts start fresh each time.
class TravelCancelTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void refundIsTheDownPaymentLessTheFee_data();
    void refundIsTheDownPaymentLessTheFee();
    void cancelledApplicationLeavesTheStages_data() { KindRows(); }
    void cancelledApplicationLeavesTheStages();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void receiptSpellsTheRefund_data() { KindRows(); }
    void receiptSpellsTheRefund();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TravelCancelTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    // Both the database and the descriptor registration are set up once for the whole test case.
    m_db = CreateDocumentDatabase(QStringLiteral("travelcancel"));
    RegisterTravelDocuments();
}

void TravelCancelTest::init()
{
    ResetDocumentData(*m_db);
    // Each test then acts as administrator when it calls the service.
    ActAsAdministrator();
}

void TravelCancelTest::cleanupTestCase()
{
    m_db.reset();
}

void TravelCancelTest::refundIsTheDownPaymentLessTheFee_data()
{
    QTest::addColumn<const TTravelDocumentKind *>("kind");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("refund");
    for (const TTravelDocumentKind *kind : TravelDocumentKinds()) {
        // Worked example: a 300000 down payment less a 100000 fee refunds 200000. A fee of 500000
        // gives 300000 - 500000 = -200000, which is held at 0.
        QTest::newRow(qPrintable(kind->lowerName + QStringLiteral(" part kept"))) << kind << "100000" << "200000";
        QTest::newRow(qPrintable(kind->lowerName + QStringLiteral(" fee above the down payment"))) << kind << "500000"
                                                                                                << "0";
    }
}

void TravelCancelTest::refundIsTheDownPaymentLessTheFee()
{
    QFETCH(const TTravelDocumentKind *, kind);
    QFETCH(QString, fee);
    QFETCH(QString, refund);
    const qint64 id = Apply(*kind, Permohonan(1, "1000000", "300000"));
    const TSavedPembatalanDokumen saved = cancelApplication(*kind, cancellationOf(id, qPrintable(fee)));
    // After the reset, the test expects the first cancellation of each kind to be number 00000001
    // under the kind's cancellation prefix.
    QCOMPARE(saved.nomor, DocumentKindPrefix(kind->cancellationNumberKind) + QStringLiteral("00000001"));
    QCOMPARE(saved.pengembalian, Decimal::fromText(refund));
    // The cast to decimal(19,0) drops the fraction digits, so the stored fee reads like the text
    // fee. batal must be 1.
    QCOMPARE(Value(QStringLiteral("select concat(batal, ' ', cast(biayapembatalan as decimal(19,0))) from %1 where %2 = %3")
                       .arg(kind->applicationTable, kind->keyColumn)
                       .arg(id)),
             QStringLiteral("1 %1").arg(fee));
    // The cancellation row is stored unposted (posted 0) and with the same number the service
    // returned.
    QCOMPARE(Value(QStringLiteral("select concat(nomor, ' ', cast(pengembalian as decimal(19,0)), ' ', posted) from %1 where %2 = %3")
                       .arg(kind->cancellationTable, kind->keyColumn)
                       .arg(id)),
             QStringLiteral("%1 %2 0").arg(saved.nomor, refund));
}

void TravelCancelTest::cancelledApplicationLeavesTheStages()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const qint64 id = Apply(*kind);
    cancelApplication(*kind, cancellationOf(id));
    // RefusalOf gives the message of the refusal the lambda raised. The processing table must stay
    // empty afterwards.
    QCOMPARE(RefusalOf([&] { Process(*kind, id); }), QStringLiteral("Permohonan sudah dibatalkan"));
    QCOMPARE(Count(kind->processingTable), 0);
    // The processing's choice of applications leaves it out.
    QCOMPARE(Count(kind->applicationTable, QStringLiteral("%1 = %2 %3").arg(kind->keyColumn).arg(id).arg(
                                               QStringLiteral("and batal = 0 and statuspermohonan = 1"))),
             0);
}

void TravelCancelTest::refusalsWriteNothing_data()
{
    QTest::addColumn<const TTravelDocumentKind *>("kind");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");
    for (const TTravelDocumentKind *kind : TravelDocumentKinds()) {
        const QString name = kind->lowerName + QLatin1Char(' ');
        QTest::newRow(qPrintable(name + QStringLiteral("handed over")))
            << kind << "handed over" << QStringLiteral("%1 sudah diserahkan, permohonan tidak dapat dibatalkan").arg(kind->name);
        QTest::newRow(qPrintable(name + QStringLiteral("posted")))
            << kind << "posted" << "Permohonan sudah diposting ke akuntansi, tidak dapat dibatalkan";
        QTest::newRow(qPrintable(name + QStringLiteral("twice"))) << kind << "cancelled" << "Permohonan sudah dibatalkan";
    }
    // The holder and reason cases run only for the passport kind.
    const TTravelDocumentKind *paspor = &TravelDocumentKind(TDocumentType::Paspor);
    QTest::newRow("refund without a cash holder") << paspor << "no holder" << "Rekening penyimpan harus diisi";
    QTest::newRow("refund from dollars") << paspor << "dollar holder" << "Rekening penyimpan harus dalam mata uang acuan";
    QTest::newRow("no reason") << paspor << "no reason" << "Alasan pembatalan harus diisi";
}

void TravelCancelTest::refusalsWriteNothing()
{
    QFETCH(const TTravelDocumentKind *, kind);
    QFETCH(QString, state);
    QFETCH(QString, message);
    qint64 id = 0;
    TPembatalanDokumenInput in;
    if (state == QLatin1String("handed over")) {
        // A handed-over application needs the full workflow: result first, then handover.
        id = ReadyApplication(*kind);
        SaveSerahTerima(Db(), *kind, SerahTerima(id));
    } else {
        id = Apply(*kind);
    }
    in = cancellationOf(id);
    if (state == QLatin1String("posted"))
        m_db->exec(QStringLiteral("update %1 set posted = 1 where %2 = %3").arg(kind->applicationTable, kind->keyColumn).arg(id));
    else if (state == QLatin1String("cancelled"))
        cancelApplication(*kind, cancellationOf(id));
    else if (state == QLatin1String("no holder"))
        in.idPenyimpan = QVariant();
    else if (state == QLatin1String("dollar holder"))
        in.idPenyimpan = 2;
    else if (state == QLatin1String("no reason"))
        in.alasan = QStringLiteral(" ");
    // The count is taken after the setup, because the "cancelled" case has already written one
    // cancellation row.
    const int before = Count(kind->cancellationTable);
    QCOMPARE(RefusalOf([&] { cancelApplication(*kind, in); }), message);
    QCOMPARE(Count(kind->cancellationTable), before);
    // Skipped for "cancelled", where the first cancellation has already set batal to 1.
    if (state != QLatin1String("cancelled"))
        QCOMPARE(Count(kind->applicationTable, QStringLiteral("batal = 1")), 0);
}

void TravelCancelTest::receiptSpellsTheRefund()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const qint64 id = Apply(*kind, Permohonan(1, "1000000", "300000"));
    // A 50000 fee against a 300000 down payment refunds 250000. The receipt should spell that
    // amount out.
    const TSavedPembatalanDokumen saved = cancelApplication(*kind, cancellationOf(id, "50000"));
    // The receipt query for the kind's cancellation number kind and this application. Each column
    // is read by wrapping the query as a subquery.
    const QString sql = DocumentSql::build(kind->cancellationNumberKind, id);
    QCOMPARE(Value(QStringLiteral("select nomor from (%1) n").arg(sql)), saved.nomor);
    QCOMPARE(Value(QStringLiteral("select namapeserta from (%1) n").arg(sql)), QStringLiteral("AHMAD FAUZI"));
    // Lowercasing and simplifying make the check ignore case and spacing in the spelled amount.
    QCOMPARE(Value(QStringLiteral("select terbilang from (%1) n").arg(sql)).toLower().simplified(),
             QStringLiteral("dua ratus lima puluh ribu"));
    QCOMPARE(Value(QStringLiteral("select jenisdokumen from (%1) n").arg(sql)), kind->name);
}

JELAVA_TEST_GUILESS_MAIN(TravelCancelTest)
#include "tst_travelcancel.moc"
