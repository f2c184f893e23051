// The travel documents' printed papers, each kind from the one table of
// descriptors: the application receipt spells out the down payment; the
// settlement receipt the whole amount settled, with what the pilgrim paid
// at the handover and what went back, for the insurance too; the handover
// receipt names the document handed over; the passport list of a
// period holds the applications of its last day up to midnight and none
// of the next.

#include "DocumentFixture.h"
#include "documents/TravelDocumentPrints.h"
#include "reports/DocumentSql.h"
#include "TestMain.h"

// Checks the printed papers of the three travel-document kinds. Each check builds the kind's
// statement with DocumentSql::build and reads single columns of its first row through notaValue.
// Each data-driven test takes its kind descriptor from the _data rows, sets up the stages through
// the fixture's helpers, then compares the printed columns with the amounts and names it stored.
// initTestCase needs the test server and registers the travel documents once. init resets the
// document data and acts as administrator before every test, so the numbers each test expects
// begin at 00000001.
class TravelPrintsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void applicationReceiptSpellsTheDownPayment_data() { KindRows(); }
    void applicationReceiptSpellsTheDownPayment();
    void settlementReceiptSplitsTheAmount_data();
    void settlementReceiptSplitsTheAmount();
    void handoverReceiptNamesTheDocument_data() { KindRows(); }
    void handoverReceiptNamesTheDocument();
    void passportListCoversItsLastDay();

private:
    // Owned test database, created once in initTestCase and released in cleanupTestCase after the
    // last test.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// One column of the first row of the kind's "Nota" statement.
QString notaValue(int kind, const QVariant &key, const QString &column)
{
    // An empty statement means the kind built nothing for this key; the marker text then makes the
    // comparison fail with a readable value instead of wrapping an empty subquery.
    const QString sql = DocumentSql::build(kind, key);
    if (sql.isEmpty())
        return QStringLiteral("<none>");
    // The statement is wrapped as a derived table so that any of its columns can be picked by
    // name; the backquotes let the column name pass as given, and limit 1 keeps only the first
    // row.
    return Value(QStringLiteral("select `%1` from (%2) nota limit 1").arg(column, sql));
}

} // namespace

void TravelPrintsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateDocumentDatabase(QStringLiteral("travelprints"));
    // Registration runs once here, before any test calls DocumentSql::build.
    RegisterTravelDocuments();
}

void TravelPrintsTest::init()
{
    // Resetting before each test keeps one test's numbers and row counts from leaking into the
    // next.
    ResetDocumentData(*m_db);
    ActAsAdministrator();
}

void TravelPrintsTest::cleanupTestCase()
{
    m_db.reset();
}

void TravelPrintsTest::applicationReceiptSpellsTheDownPayment()
{
    QFETCH(const TTravelDocumentKind *, kind);
    // The receipt is looked up by the application's id; its number is the application prefix of
    // the kind followed by the eight-digit counter, whose first value after the reset is 00000001.
    const qint64 id = Apply(*kind, Permohonan(1, "1000000", "300000"));
    QCOMPARE(notaValue(kind->applicationReceiptKind, id, QStringLiteral("nomor")),
             DocumentKindPrefix(kind->applicationNumberKind) + QStringLiteral("00000001"));
    // The spelled-out amount is compared lowercased with its spacing collapsed, so only the words
    // count; they are the words of the 300000 down payment, not of the 1000000 estimate.
    QCOMPARE(notaValue(kind->applicationReceiptKind, id, QStringLiteral("terbilang")).toLower().simplified(),
             QStringLiteral("tiga ratus ribu"));
    QCOMPARE(notaValue(kind->applicationReceiptKind, id, QStringLiteral("namapeserta")), QStringLiteral("AHMAD FAUZI"));
    QCOMPARE(notaValue(kind->applicationReceiptKind, id, QStringLiteral("namapenyimpan")), QStringLiteral("Kas Kantor"));
}

void TravelPrintsTest::settlementReceiptSplitsTheAmount_data()
{
    QTest::addColumn<const TTravelDocumentKind *>("kind");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("paidNow");
    QTest::addColumn<QString>("refund");
    QTest::addColumn<QString>("words");
    // Every kind, insurance included, gets its own pair of rows.
    for (TDocumentType type : {TDocumentType::Paspor, TDocumentType::Visa, TDocumentType::Asuransi}) {
        const TTravelDocumentKind *kind = &TravelDocumentKind(type);
        const QString name = kind->lowerName;
        // Total 1000000 against a 300000 down payment leaves 700000 paid at the handover and
        // nothing back; the words spell the whole total.
        QTest::newRow(qPrintable(name + QStringLiteral(" still owed"))) << kind << "1000000" << "700000" << "0"
                                                                         << "sejuta";
        // Total 250000 is below the 300000 down payment, so nothing more is paid and 300000 -
        // 250000 = 50000 goes back; the words still spell the total.
        QTest::newRow(qPrintable(name + QStringLiteral(" paid too much"))) << kind << "250000" << "0" << "50000"
                                                                            << "dua ratus lima puluh ribu";
    }
}

void TravelPrintsTest::settlementReceiptSplitsTheAmount()
{
    QFETCH(const TTravelDocumentKind *, kind);
    QFETCH(QString, total);
    QFETCH(QString, paidNow);
    QFETCH(QString, refund);
    QFETCH(QString, words);
    // Every row starts from the same application, with the same 300000 down payment; only the
    // total typed at the handover differs.
    const qint64 id = ReadyApplication(*kind, Permohonan(1, "1000000", "300000"));
    TSerahTerimaInput in = SerahTerima(id, qPrintable(total));
    in.idPenyimpan = 1;
    const TSavedTravelDocument handover = SaveSerahTerima(Db(), *kind, in);
    const int receipt = kind->settlementReceiptKind;
    // Amounts are compared after parsing both sides with Decimal::fromText rather than as strings.
    QCOMPARE(Decimal::fromText(notaValue(receipt, id, QStringLiteral("bayar"))), Decimal::fromText(total));
    QCOMPARE(Decimal::fromText(notaValue(receipt, id, QStringLiteral("dp"))), Decimal::fromText("300000"));
    QCOMPARE(Decimal::fromText(notaValue(receipt, id, QStringLiteral("sisabayar"))), Decimal::fromText(paidNow));
    QCOMPARE(Decimal::fromText(notaValue(receipt, id, QStringLiteral("pengembalian"))), Decimal::fromText(refund));
    QCOMPARE(notaValue(receipt, id, QStringLiteral("terbilang")).toLower().simplified(), words);
    // The settlement receipt carries the number of the handover just saved.
    QCOMPARE(notaValue(receipt, id, QStringLiteral("nomorserahterima")), handover.nomor);
    QCOMPARE(notaValue(receipt, id, QStringLiteral("diterimaoleh")), QStringLiteral("AHMAD FAUZI"));
}

void TravelPrintsTest::handoverReceiptNamesTheDocument()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const qint64 id = ReadyApplication(*kind, Permohonan(1, "1000000", "300000"));
    const TSavedTravelDocument handover = SaveSerahTerima(Db(), *kind, SerahTerima(id, "1000000"));
    const int receipt = kind->handoverReceiptKind;
    QCOMPARE(notaValue(receipt, id, QStringLiteral("nomor")), handover.nomor);
    QCOMPARE(notaValue(receipt, id, QStringLiteral("nodokumen")), QStringLiteral("C1234567"));
    QCOMPARE(notaValue(receipt, id, QStringLiteral("namapeserta")), QStringLiteral("AHMAD FAUZI"));
    // 1000000 total minus the 300000 down payment leaves 700000, the amount paid at the handover,
    // spelled out here.
    QCOMPARE(notaValue(receipt, id, QStringLiteral("terbilangbayar")).toLower().simplified(), QStringLiteral("tujuh ratus ribu"));
    QCOMPARE(notaValue(receipt, id, QStringLiteral("jenisdokumen")), kind->name);
}

void TravelPrintsTest::passportListCoversItsLastDay()
{
    const TTravelDocumentKind &paspor = TravelDocumentKind(TDocumentType::Paspor);
    const auto applyAt = [&](int participant, const QDateTime &when) {
        TPermohonanInput in = Permohonan(participant);
        in.tanggal = when;
        return Apply(paspor, in);
    };
    // The three applications bracket March: the last second before it, its own last second, and
    // the first instant after it.
    applyAt(1, QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)));
    applyAt(2, QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)));
    applyAt(3, QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    // The key carries both ends of the period separated by a bar; the end date alone has to cover
    // its day up to 23:59:59.
    const QString sql = DocumentSql::build(paspor.manifestKind, QStringLiteral("2026-03-01|2026-03-31"));
    // Only the second participant's application falls inside, so the ordered list holds exactly
    // one name.
    QCOMPARE(Value(QStringLiteral("select group_concat(namapeserta order by tanggal) from (%1) nota").arg(sql)),
             QStringLiteral("SITI AMINAH"));
    QCOMPARE(Value(QStringLiteral("select istatus from (%1) nota").arg(sql)), QStringLiteral("1"));
}

JELAVA_TEST_GUILESS_MAIN(TravelPrintsTest)
#include "tst_travelprints.moc"
