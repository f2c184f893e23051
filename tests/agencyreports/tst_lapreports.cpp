// The reports of the report forms prepared on a small agency (LapFixture.h),
// without a form, as jelavactl prepares them:
//  - every report of every family from one table of cases: its rows and the
//    columns its template reads;
//  - the required filters with their labels, and the partner form's empty
//    boxes that simply match nothing;
//  - periods that include the whole of their last day;
//  - "Angsuran per Peserta" in the reference currency, each amount at its
//    own rate; receivables without cancelled registrations;
//  - "Rekapitulasi Pemasukan": a temporary table, the first six payments
//    by date and then seq;
//  - two connections preparing the same report at once, step by step,
//    each get their own rows;
//  - the thirteen variables and the company row, the print right;
//  - the templates the catalogue names: all there, each rendered from a
//    dataset prepared on the database.

#include "LapFixture.h"
#include "TestMain.h"

#include "access/MenuIndex.h"
#include "reports/ReportDataSource.h"
#include "reports/ReportExport.h"
#include "reports/TKxReport.h"
#include "agencyreports/LapCatalogue.h"
#include "agencyreports/LapKeuanganData.h"
#include "agencyreports/LapPreparation.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/ProgramEnv.h"

#include <QDir>
#include <QSet>

// Registers TLapInput as a metatype so it can be a QTest data column and be read back with QFETCH
// in the data-driven tests.
Q_DECLARE_METATYPE(TLapInput)

namespace {

// The base input for most rows: the period runs from LapFrom to LapTo, and the single date is 15
// March 2025, which the "cs 8 departing 15 march" row reads. Every filter is left as TLapInput's
// default.
TLapInput march()
{
    TLapInput in;
    in.dari = LapFrom;
    in.sampai = LapTo;
    in.tanggal = QDate(2025, 3, 15);
    return in;
}

// Starts from a fresh copy of march() and applies one change. Each data row therefore differs from
// the base in just the field it names.
TLapInput with(std::function<void(TLapInput &)> change)
{
    TLapInput in = march();
    change(in);
    return in;
}

// Turns one cell into text so that every expectation can be a plain string. A missing column gives
// a marker string instead of failing, and "agen 2 no phones" relies on that. A Decimal is matched
// by its exact metatype and printed by its own toString, which gives values like "312.5" or
// "35000000". Date-times keep their seconds, as in "2025-03-01 00:00:00", and dates use ISO form.
// Everything else goes through QVariant::toString.
QString cell(const ReportDataSource &rows, int row, const QString &column)
{
    const int c = rows.columnIndex(column);
    if (c < 0)
        return QStringLiteral("<no column %1>").arg(column);
    const QVariant v = rows.value(row, c);
    if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

// All the cells of one column, in row order.
QStringList columnValues(const ReportDataSource &rows, const QString &name)
{
    // A report with no rows gives an empty list, so an expectation of QStringList{} checks that
    // nothing matched.
    QStringList values;
    for (int r = 0; r < rows.rowCount(); ++r)
        values << cell(rows, r, name);
    return values;
}

} // namespace

// Prepares the agency reports straight against a test database and compares their rows, variables
// and rendered pages. All tests share the one database in m_db. Tests that insert rows delete them
// again before comparing, so a failing comparison leaves the fixture as the other tests expect it.
class LapReportsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void everyReport_data();
    void everyReport();
    void requiredFilters_data();
    void requiredFilters();
    void periodIncludesItsWholeLastDay_data();
    void periodIncludesItsWholeLastDay();
    void installmentsInTheReferenceCurrency();
    void receivablesLeaveCancelledRegistrationsOut();
    void feesCountEachPartnerApart();
    void feesAddedInTheReferenceCurrency();
    void depositRunsItsBalance();
    void documentsToldInWords();
    void rekapTakesTheFirstSixPaymentsByDate();
    void rekapAddsEachCurrencyAtItsRate();
    void workTablesBelongToTheirConnection_data();
    void workTablesBelongToTheirConnection();
    void variablesAndCompanyRow();
    void printRightIsNeeded();
    void templatesOfTheCatalogue();
    void rendersEachReportFromTheDatabase_data();
    void rendersEachReportFromTheDatabase();

private:
    // Prepares a catalogue report on the shared connection and keeps only its rows.
    std::shared_ptr<const ReportDataSource> rows(TLapForm form, int index, const TLapInput &in);
    // Same as above, but on a given connection, so the work-table test can use a second one.
    std::shared_ptr<const ReportDataSource> rows(TKxConnection &connection, TLapForm form, int index, const TLapInput &in);

    // Created once in initTestCase and used by every test through its connection().
    std::unique_ptr<TestDatabase> m_db;
};

// The database is named "lapreports". The program directory is set to two levels above the test
// source directory before the database is built.
void LapReportsTest::initTestCase()
{
    REQUIRE_LAP_SERVER();
    SetProgramDir(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../.."));
    m_db = CreateLapDatabase(QStringLiteral("lapreports"));
}

// Looks the report up in the catalogue by form and index. An unknown pair throws EProgramError, so
// a mistyped data row fails loudly instead of comparing against nothing. PrepareLap receives the
// entry's own context. Its variables and company row are dropped here; variablesAndCompanyRow
// checks those directly.
std::shared_ptr<const ReportDataSource> LapReportsTest::rows(TKxConnection &connection, TLapForm form, int index,
                                                            const TLapInput &in)
{
    const TLapEntry *entry = FindLapEntry(form, index);
    if (!entry)
        throw EProgramError(QStringLiteral("no report %1/%2").arg(form).arg(index));
    return PrepareLap(connection, *entry, in, TLapContext::of(*entry)).rows;
}

// Delegates to the overload on the shared database connection.
std::shared_ptr<const ReportDataSource> LapReportsTest::rows(TLapForm form, int index, const TLapInput &in)
{
    return rows(m_db->connection(), form, index, in);
}

// ---------------------------------------------------------------- every report

void LapReportsTest::everyReport_data()
{
    // One row per expectation: which report, the input it gets, the column read, and the exact
    // cells in row order. QCOMPARE on QStringList checks order as well as content.
    QTest::addColumn<TLapForm>("form");
    QTest::addColumn<int>("index");
    QTest::addColumn<TLapInput>("input");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("values");

    // Shorthands for inputs that differ from march() only in the package or partner filter, each
    // given one id.
    const auto paket = [](int id) { return with([id](TLapInput &in) { in.paket = TLapFilter::of(id); }); };
    const auto agen = [](int id) { return with([id](TLapInput &in) { in.agen = TLapFilter::of(id); }); };

    // With no city chosen, all five participants appear, in the order the report sorts them.
    QTest::newRow("cs 0 every city") << lfCS << 0 << march() << "nama"
                                     << QStringList{"Dewi Lestari", "Ahmad Fauzan", "Rahmat Hidayat", "Siti Aminah", "Hasan Basri"};
    // City 2 keeps three rows, and every one reads BANDUNG.
    QTest::newRow("cs 0 bandung") << lfCS << 0 << with([](TLapInput &in) { in.kota = TLapFilter::of(2); }) << "namakota"
                                  << QStringList{"BANDUNG", "BANDUNG", "BANDUNG"};
    QTest::newRow("cs 2 departing in march") << lfCS << 2 << march() << "namapeserta" << QStringList{"Ahmad Fauzan", "Siti Aminah"};
    QTest::newRow("cs 2 phones") << lfCS << 2 << march() << "hp" << QStringList{"0812", "0813"};
    // The package given as 2 has no one departing in the March period, so the report is empty.
    QTest::newRow("cs 2 april package") << lfCS << 2 << paket(2) << "namapeserta" << QStringList{};
    QTest::newRow("cs 3 cancellations") << lfCS << 3 << march() << "nomor" << QStringList{"T0001"};
    QTest::newRow("cs 3 other package") << lfCS << 3 << paket(1) << "nomor" << QStringList{};
    QTest::newRow("cs 4 facilities") << lfCS << 4 << march() << "fasilitasdiberikan" << QStringList{"1", "0"};
    QTest::newRow("cs 4 items") << lfCS << 4 << march() << "nama" << QStringList{"Kain ihram", "Koper"};
    QTest::newRow("cs 5 documents") << lfCS << 5 << march() << "namapeserta"
                                    << QStringList{"Ahmad Fauzan", "Siti Aminah", "Hasan Basri", "Rahmat Hidayat"};
    QTest::newRow("cs 5 one package") << lfCS << 5 << paket(1) << "jumlahdiserahkan" << QStringList{"1", "0"};
    QTest::newRow("cs 6 installments") << lfCS << 6 << march() << "angsurke" << QStringList{"Uang Muka", "Angsuran ke-1", "Uang Muka"};
    QTest::newRow("cs 7 receivables") << lfCS << 7 << march() << "piutang" << QStringList{"20000000", "30000000"};
    QTest::newRow("cs 8 departing 15 march") << lfCS << 8 << march() << "namapeserta" << QStringList{"Ahmad Fauzan", "Siti Aminah"};

    QTest::newRow("agen 0 jakarta") << lfAgen << 0 << with([](TLapInput &in) { in.kota = TLapFilter::of(1); }) << "nama"
                                    << QStringList{"Hasan Basri"};
    // The partner form's version of this report has no hp column. Each of its two rows gives the
    // missing-column marker from cell().
    QTest::newRow("agen 2 no phones") << lfAgen << 2 << march() << "hp" << QStringList{"<no column hp>", "<no column hp>"};
    // The first participant has no partner, so the partner name comes back as an empty string, not
    // as a missing column.
    QTest::newRow("agen 2 partner name") << lfAgen << 2 << march() << "namaagen" << QStringList{"", "Al Hidayah"};
    QTest::newRow("agen 3 cancellations") << lfAgen << 3 << march() << "namapeserta" << QStringList{"Hasan Basri"};
    QTest::newRow("agen 4 facilities") << lfAgen << 4 << march() << "qty" << QStringList{"2", "1"};
    QTest::newRow("agen 5 documents") << lfAgen << 5 << march() << "syarat" << QStringList{"Paspor", "Foto 4x6", "Paspor"};
    QTest::newRow("agen 5 of a participant") << lfAgen << 5 << with([](TLapInput &in) { in.peserta = TLapFilter::of(2); }) << "nama"
                                             << QStringList{"Siti Aminah"};
    QTest::newRow("agen 6 installments") << lfAgen << 6 << paket(1) << "nomor" << QStringList{"A0001", "A0002", "A0003"};
    QTest::newRow("agen 7 receivables") << lfAgen << 7 << march() << "namapeserta" << QStringList{"Ahmad Fauzan", "Siti Aminah"};
    QTest::newRow("agen 8 fees") << lfAgen << 8 << march() << "namaagen" << QStringList{"Barokah", "Al Hidayah"};
    // Partner 31 alone still gets one row, with a fee of 0.
    QTest::newRow("agen 8 one partner") << lfAgen << 8 << agen(31) << "nominalfee" << QStringList{"0"};
    QTest::newRow("agen 9 participants") << lfAgen << 9 << march() << "nama" << QStringList{"Siti Aminah", "Rahmat Hidayat", "Hasan Basri"};
    QTest::newRow("agen 9 one partner") << lfAgen << 9 << agen(30) << "bayar" << QStringList{"5000000"};
    // This report formats its amounts as text with a currency code and dotted thousands, unlike
    // the numeric columns elsewhere.
    QTest::newRow("agen 10 receivables") << lfAgen << 10 << march() << "piutang" << QStringList{"IDR 30.000.000", "USD 2.000"};
    // A running balance: 5,000,000, then a deposit worth 8,100,000 gives 13,100,000, then
    // 3,000,000 used gives 10,100,000. depositRunsItsBalance checks the same two movements.
    QTest::newRow("agen 11 deposit") << lfAgen << 11 << agen(30) << "saldo" << QStringList{"5000000", "13100000", "10100000"};

    QTest::newRow("manifest 0 passports") << lfManifest << 0 << march() << "nopaspor" << QStringList{"C1234567"};
    QTest::newRow("manifest 1 visas") << lfManifest << 1 << march() << "novisa" << QStringList{"V998877"};
    QTest::newRow("manifest 2 passport applications") << lfManifest << 2 << march() << "nomor" << QStringList{"P0001"};
    QTest::newRow("manifest 3 visa applications") << lfManifest << 3 << march() << "nomor" << QStringList{"V0001"};
    QTest::newRow("manifest 4 passport history") << lfManifest << 4 << march() << "nomor" << QStringList{"A7654321", "C1234567"};
    QTest::newRow("manifest 5 visa history") << lfManifest << 5 << march() << "provider" << QStringList{"Maktour"};

    QTest::newRow("keuangan 1 income") << lfKeuangan << 1 << march() << "nominalacuan"
                                       << QStringList{"10000000", "5000000", "5000000"};
    // Splitting payments by kgMitra and kgCustomerService puts A0003 on one side and A0001 and
    // A0002 on the other. The payment-type split into jbTransfer and jbTunai divides them the same
    // way in this fixture.
    QTest::newRow("keuangan 1 through partners") << lfKeuangan << 1 << with([](TLapInput &in) { in.keagenan = kgMitra; }) << "nomor"
                                                 << QStringList{"A0003"};
    QTest::newRow("keuangan 1 customer service") << lfKeuangan << 1
                                                 << with([](TLapInput &in) { in.keagenan = kgCustomerService; }) << "nomor"
                                                 << QStringList{"A0001", "A0002"};
    QTest::newRow("keuangan 1 transfers") << lfKeuangan << 1 << with([](TLapInput &in) { in.jenisBayar = jbTransfer; }) << "nomor"
                                          << QStringList{"A0003"};
    QTest::newRow("keuangan 1 cash") << lfKeuangan << 1 << with([](TLapInput &in) { in.jenisBayar = jbTunai; }) << "nomor"
                                     << QStringList{"A0001", "A0002"};
    QTest::newRow("keuangan 2 summary") << lfKeuangan << 2 << march() << "namapeserta"
                                        << QStringList{"Hasan Basri", "Rahmat Hidayat", "Ahmad Fauzan", "Siti Aminah"};
    // The second payment of registration 1 is USD 312.5, and the second registration of package 1
    // has no second payment, which shows as "0".
    QTest::newRow("keuangan 2 one package") << lfKeuangan << 2 << paket(1) << "bayar2" << QStringList{"312.5", "0"};

    // The goods reports come from the stock subsystem through the catalogue.
    QTest::newRow("barang 0 receipts") << lfBarang << 0 << march() << "keterangan" << QStringList{"Kiriman pemasok"};
    QTest::newRow("barang 1 opening") << lfBarang << 1 << march() << "qty" << QStringList{"10", "5"};
    QTest::newRow("barang 3 stock") << lfBarang << 3 << march() << "qty" << QStringList{"8", "5"};
    QTest::newRow("barang 5 out") << lfBarang << 5 << march() << "transaksi"
                                  << QStringList{"Pendaftaran", "Stock Opname"};
    // The stock card gives the running stock after each movement, in card order.
    QTest::newRow("barang 6 stock card") << lfBarang << 6 << march() << "saldoakhir"
                                         << QStringList{"10", "8", "9", "8", "5"};
}

// Prepares the row's report and compares one whole column against the expected cells.
void LapReportsTest::everyReport()
{
    QFETCH(TLapForm, form);
    QFETCH(int, index);
    QFETCH(TLapInput, input);
    QFETCH(QString, column);
    QFETCH(QStringList, values);
    const auto data = rows(form, index, input);
    QCOMPARE(columnValues(*data, column), values);
}

// ---------------------------------------------------------------- filters

void LapReportsTest::requiredFilters_data()
{
    QTest::addColumn<TLapForm>("form");
    QTest::addColumn<int>("index");
    QTest::addColumn<TLapInput>("input");
    QTest::addColumn<QString>("message"); // empty: no refusal and no rows

    // A filter built from a null QVariant, standing for a box left empty on the form.
    const TLapFilter empty = TLapFilter::of(QVariant());
    QTest::newRow("cs city") << lfCS << 0 << with([&](TLapInput &in) { in.kota = empty; }) << "Kota harus diisi";
    QTest::newRow("cs package") << lfCS << 2 << with([&](TLapInput &in) { in.paket = empty; }) << "Paket Perjalanan harus diisi";
    QTest::newRow("cs participant") << lfCS << 7 << with([&](TLapInput &in) { in.peserta = empty; }) << "Peserta harus diisi";
    QTest::newRow("manifest participant") << lfManifest << 4 << with([&](TLapInput &in) { in.peserta = empty; })
                                          << "Peserta harus diisi";
    QTest::newRow("agen city") << lfAgen << 0 << with([&](TLapInput &in) { in.kota = empty; }) << "Kota harus diisi";
    QTest::newRow("agen package") << lfAgen << 6 << with([&](TLapInput &in) { in.paket = empty; }) << "Paket Perjalanan harus diisi";
    QTest::newRow("agen partner") << lfAgen << 9 << with([&](TLapInput &in) { in.agen = empty; }) << "Mitra harus diisi";
    // On these reports an empty box is not refused: it matches nothing, so preparation succeeds
    // with zero rows.
    QTest::newRow("agen participant matches nothing") << lfAgen << 7 << with([&](TLapInput &in) { in.peserta = empty; }) << "";
    QTest::newRow("agen partner of fees matches nothing") << lfAgen << 8 << with([&](TLapInput &in) { in.agen = empty; }) << "";
    QTest::newRow("summary package not required") << lfKeuangan << 2 << with([&](TLapInput &in) { in.paket = empty; }) << "";
}

// When preparation does not throw, the row must expect no message and the report must be empty.
// When it throws EValidation, the text must equal the expected label exactly and must name a
// field. A row expecting no message that still throws fails on the text comparison, because
// e.what() is then not empty.
void LapReportsTest::requiredFilters()
{
    QFETCH(TLapForm, form);
    QFETCH(int, index);
    QFETCH(TLapInput, input);
    QFETCH(QString, message);
    try {
        const auto data = rows(form, index, input);
        QVERIFY2(message.isEmpty(), qPrintable(QStringLiteral("no refusal, expected ") + message));
        QCOMPARE(data->rowCount(), 0);
    } catch (const EValidation &e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
        QVERIFY(!e.field().isEmpty());
    }
}

// ---------------------------------------------------------------- faults mended

void LapReportsTest::periodIncludesItsWholeLastDay_data()
{
    QTest::addColumn<TLapForm>("form");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    // Each dated on 31 March after midnight.
    QTest::newRow("passport application 10:00") << lfManifest << 2 << "nomor" << "P0001";
    QTest::newRow("visa application 23:59:59") << lfManifest << 3 << "nomor" << "V0001";
    QTest::newRow("partner cancellation 15:40") << lfAgen << 3 << "nomor" << "T0001";
    QTest::newRow("cancellation 15:40") << lfCS << 3 << "nomor" << "T0001";
    QTest::newRow("payment 15:00") << lfKeuangan << 1 << "nomor" << "A0003";
}

// Three periods are tried: the March period must include the record dated on 31 March, and both a
// period ending 30 March and the April period must leave it out.
void LapReportsTest::periodIncludesItsWholeLastDay()
{
    QFETCH(TLapForm, form);
    QFETCH(int, index);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QVERIFY(columnValues(*rows(form, index, march()), column).contains(value));
    // A period ending the day before leaves it out; one starting the day
    // after too.
    QVERIFY(!columnValues(*rows(form, index, with([](TLapInput &in) { in.sampai = QDate(2025, 3, 30); })), column).contains(value));
    QVERIFY(!columnValues(*rows(form, index, with([](TLapInput &in) {
                 in.dari = QDate(2025, 4, 1);
                 in.sampai = QDate(2025, 4, 30);
             })),
                    column)
                 .contains(value));
}

// Angsuran per Peserta for package 1: two rows for registration 1, then one for registration 2.
void LapReportsTest::installmentsInTheReferenceCurrency()
{
    const auto data = rows(lfCS, 6, with([](TLapInput &in) { in.paket = TLapFilter::of(1); }));
    QCOMPARE(columnValues(*data, QStringLiteral("idpendaftaran")), (QStringList{"1", "1", "2"}));
    // Registration 1: costs IDR 1,500,000 + USD 100 at 16,000; payments
    // IDR 10,000,000 + USD 312.5 at 16,000.
    QCOMPARE(cell(*data, 0, QStringLiteral("kodeuangacuan")), QStringLiteral("IDR"));
    // Worked through, registration 1's extra costs are 1,500,000 + 100 × 16,000 = 3,100,000. Its
    // payments are 10,000,000 + 312.5 × 16,000 = 15,000,000, and that total repeats on each of its
    // rows.
    QCOMPARE(cell(*data, 0, QStringLiteral("biayapaket")), QStringLiteral("35000000"));
    QCOMPARE(cell(*data, 0, QStringLiteral("totalbiaya")), QStringLiteral("3100000"));
    QCOMPARE(cell(*data, 0, QStringLiteral("angsuran")), QStringLiteral("15000000"));
    QCOMPARE(cell(*data, 1, QStringLiteral("angsuran")), QStringLiteral("15000000"));
    // Each row keeps its own amount in its own currency.
    QCOMPARE(cell(*data, 1, QStringLiteral("kodeuang")), QStringLiteral("USD"));
    QCOMPARE(cell(*data, 1, QStringLiteral("nominal")), QStringLiteral("312.5"));
    // All-rupiah data as before.
    QCOMPARE(cell(*data, 2, QStringLiteral("angsuran")), QStringLiteral("5000000"));
    QCOMPARE(cell(*data, 2, QStringLiteral("totalbiaya")), QStringLiteral("0"));
}

// Rekapitulasi Pemasukan shows each payment and the package cost in their own currencies, and adds
// them in the reference currency.
void LapReportsTest::rekapAddsEachCurrencyAtItsRate()
{
    const auto data = rows(lfKeuangan, 2, march());
    const QStringList ids = columnValues(*data, QStringLiteral("id_pendaftaran"));
    // Rows are found by registration id rather than by position. indexOf gives -1 when an id is
    // missing, which the QVERIFY catches before any cell is read.
    const int fauzan = int(ids.indexOf(QStringLiteral("1")));
    const int rahmat = int(ids.indexOf(QStringLiteral("4")));
    QVERIFY(fauzan >= 0 && rahmat >= 0);
    // Registration 1 paid IDR 10,000,000, then USD 312.5 at 16,000: each
    // shown in its own currency, added in rupiah.
    QCOMPARE(cell(*data, fauzan, QStringLiteral("bayar2")), QStringLiteral("312.5"));
    QCOMPARE(cell(*data, fauzan, QStringLiteral("kodeuang2")), QStringLiteral("USD"));
    QCOMPARE(cell(*data, fauzan, QStringLiteral("bayaracuan1")), QStringLiteral("10000000"));
    // 312.5 × 16,000 = 5,000,000 in rupiah, alongside the first payment of 10,000,000 already in
    // rupiah.
    QCOMPARE(cell(*data, fauzan, QStringLiteral("bayaracuan2")), QStringLiteral("5000000"));
    QCOMPARE(cell(*data, fauzan, QStringLiteral("kodeuangacuan")), QStringLiteral("IDR"));
    // A dollar package at its registration's rate.
    QCOMPARE(cell(*data, rahmat, QStringLiteral("biayapaket")), QStringLiteral("2500"));
    QCOMPARE(cell(*data, rahmat, QStringLiteral("kodeuangpaket")), QStringLiteral("USD"));
    QCOMPARE(cell(*data, rahmat, QStringLiteral("biayapaketacuan")), QStringLiteral("40000000"));
    QCOMPARE(cell(*data, fauzan, QStringLiteral("biayapaketacuan")), QStringLiteral("35000000"));
}

// Registration 3 must be missing from the customer-service receivables (cs 7) and from the partner
// form's receivables (agen 7). The cs 8 report, for a single date, has no rows for 1 April.
void LapReportsTest::receivablesLeaveCancelledRegistrationsOut()
{
    // Registration 3 was cancelled with USD 2,000 still on its cost line.
    QVERIFY(!columnValues(*rows(lfCS, 7, march()), QStringLiteral("idpendaftaran")).contains(QStringLiteral("3")));
    const auto april = rows(lfCS, 8, with([](TLapInput &in) { in.tanggal = QDate(2025, 4, 1); }));
    QCOMPARE(april->rowCount(), 0);
    QVERIFY(!columnValues(*rows(lfAgen, 7, march()), QStringLiteral("idpendaftaran")).contains(QStringLiteral("3")));
    // What the agency is still owed, in rupiah.
    QCOMPARE(columnValues(*rows(lfCS, 7, march()), QStringLiteral("piutangacuan")), (QStringList{"20000000", "30000000"}));
}

// Adds partner 33, Cahaya, of kind 1, with two March registrations. The inserts run with foreign
// key checks switched off, and the checks are turned back on right after.
void LapReportsTest::feesCountEachPartnerApart()
{
    // Partner 32 of kind 1, a sub-partner, registered in February: never
    // counted; 30 and 31 each keep their own count.
    m_db->exec("insert into agen (idagen, kode, nama, idjnsagen) values (33, 'AG004', 'Cahaya', 1)");
    m_db->exec("set foreign_key_checks = 0");
    m_db->exec("insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, idpakettravel, blnthnberangkat, "
               "idagen, kodeuangpaket) values (20, '2025-03-21 08:00:00', 'D0020', 4, 1, 1, 1, '2025-03-01', 33, 'IDR'), "
               "(21, '2025-03-22 08:00:00', 'D0021', 5, 1, 1, 1, '2025-03-01', 33, 'IDR')");
    m_db->exec("set foreign_key_checks = 1");
    // The rows are prepared and held before the inserted rows are deleted. The comparisons run
    // afterwards, so a failure does not leave rows behind.
    const auto data = rows(lfAgen, 8, march());
    m_db->exec("delete from pendaftaran where idpendaftaran in (20, 21)");
    m_db->exec("delete from agen where idagen = 33");
    QCOMPARE(columnValues(*data, QStringLiteral("namaagen")), (QStringList{"Barokah", "Al Hidayah", "Cahaya"}));
    QCOMPARE(columnValues(*data, QStringLiteral("jumlah")), (QStringList{"1", "1", "2"}));
    // Kind 1 earns 500,000 per registration: Al Hidayah's one registration gives 500,000 and
    // Cahaya's two give 1,000,000. Barokah's count of 1 earns 0.
    QCOMPARE(columnValues(*data, QStringLiteral("nominalfee")), (QStringList{"0", "500000", "1000000"}));
}

void LapReportsTest::feesAddedInTheReferenceCurrency()
{
    // Barokah's kind earns USD 50 per Haji Plus registration: counted in
    // dollars, added in rupiah at the dollar's selling rate (16,000).
    m_db->exec("insert into settingfee (idjnspaket, idjnsagen, kodeuang, nominal) values (2, 2, 'USD', 50)");
    const auto data = rows(lfAgen, 8, march());
    m_db->exec("delete from settingfee where idjnspaket = 2 and idjnsagen = 2");
    QCOMPARE(columnValues(*data, QStringLiteral("namaagen")), (QStringList{"Barokah", "Al Hidayah"}));
    QCOMPARE(columnValues(*data, QStringLiteral("kodeuang")), (QStringList{"USD", "IDR"}));
    QCOMPARE(columnValues(*data, QStringLiteral("nominalfee")), (QStringList{"50", "500000"}));
    // 50 × 16,000 = 800,000 for Barokah. Al Hidayah's fee is already in rupiah and stays at
    // 500,000.
    QCOMPARE(columnValues(*data, QStringLiteral("nominalfeeacuan")), (QStringList{"800000", "500000"}));
    QCOMPARE(cell(*data, 0, QStringLiteral("kodeuangacuan")), QStringLiteral("IDR"));
}

void LapReportsTest::depositRunsItsBalance()
{
    // Partner 30's deposit ledger: an opening-balance row dated at the start of the period, then
    // one deposit and one use.
    const auto data = rows(lfAgen, 11, with([](TLapInput &in) { in.agen = TLapFilter::of(30); }));
    QCOMPARE(columnValues(*data, QStringLiteral("keterangan")), (QStringList{"Saldo Awal", "Setoran dolar", "Dipakai pelunasan"}));
    QCOMPARE(columnValues(*data, QStringLiteral("tanggal")).front(), QStringLiteral("2025-03-01 00:00:00"));
    QCOMPARE(columnValues(*data, QStringLiteral("masukacuan")), (QStringList{"0", "8100000", "0"}));
    QCOMPARE(columnValues(*data, QStringLiteral("keluaracuan")), (QStringList{"0", "0", "3000000"}));
}

void LapReportsTest::documentsToldInWords()
{
    // For package 1, the documents handed over and those still owed are given as text. Several
    // names are joined by a newline, and nothing handed over gives an empty string.
    const auto data = rows(lfCS, 5, with([](TLapInput &in) { in.paket = TLapFilter::of(1); }));
    QCOMPARE(columnValues(*data, QStringLiteral("dokumendiserahkan")), (QStringList{"Paspor", ""}));
    QCOMPARE(columnValues(*data, QStringLiteral("dokumenbelum")), (QStringList{"Foto 4x6", "Paspor\nFoto 4x6"}));
    QCOMPARE(columnValues(*data, QStringLiteral("jumlahsyarat")), (QStringList{"2", "2"}));
    // The routine's own columns stay for the agency's own templates.
    QCOMPARE(columnValues(*data, QStringLiteral("Paspor")), (QStringList{"1", "0"}));
}

// Registration 10 has eight USD payments. Each amount is 100 + seq, so the amounts read back show
// which seq was taken. The insertion order and the seq order both differ from date order, and seq
// 1 and seq 2 share 3 January at 09:00.
void LapReportsTest::rekapTakesTheFirstSixPaymentsByDate()
{
    // Eight payments, their seq not in date order and two on one moment.
    m_db->exec("set foreign_key_checks = 0");
    m_db->exec("insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, idpakettravel, blnthnberangkat, "
               "kodeuangpaket, biayapaket) values (10, '2025-01-02 08:00:00', 'D0010', 4, 1, 1, 2, '2025-04-01', 'USD', 2500)");
    const int seqs[] = {7, 3, 0, 5, 1, 2, 6, 4};
    const char *dates[] = {"2025-01-08", "2025-01-04", "2025-01-02", "2025-01-06", "2025-01-03", "2025-01-03",
                           "2025-01-07", "2025-01-05"};
    for (int i = 0; i < 8; ++i)
        m_db->exec(QStringLiteral("insert into pendaftarbayar (idpendaftarbayar, idpendaftaran, seq, idpeserta, nomor, tanggal, "
                                  "idkaryawan, iduser, kodeuang, nominal) values (%1, 10, %2, 4, 'R%1', '%3 09:00:00', 1, 1, 'USD', %4)")
                       .arg(100 + i)
                       .arg(seqs[i])
                       .arg(QLatin1String(dates[i]))
                       .arg(100 + seqs[i]));
    m_db->exec("set foreign_key_checks = 1");
    // Package 2 is chosen so that the added registration is in the report. Both tables are cleaned
    // before checking.
    const auto data = rows(lfKeuangan, 2, with([](TLapInput &in) { in.paket = TLapFilter::of(2); }));
    m_db->exec("delete from pendaftarbayar where idpendaftaran = 10");
    m_db->exec("delete from pendaftaran where idpendaftaran = 10");

    const int row = int(columnValues(*data, QStringLiteral("id_pendaftaran")).indexOf(QStringLiteral("10")));
    QVERIFY(row >= 0);
    QStringList amounts, dates6;
    // Reads the payment slots bayar1, bayar2 and so on, up to RekapPaymentPairs, keeping only the
    // date part of each payment date.
    for (int i = 1; i <= LapKeuanganData::RekapPaymentPairs; ++i) {
        amounts << cell(*data, row, QStringLiteral("bayar%1").arg(i));
        dates6 << cell(*data, row, QStringLiteral("tglbayar%1").arg(i)).left(10);
    }
    // By date; on 3 January seq 1 before seq 2; the 7th and 8th are left out.
    QCOMPARE(amounts, (QStringList{"100", "101", "102", "103", "104", "105"}));
    QCOMPARE(dates6, (QStringList{"2025-01-02", "2025-01-03", "2025-01-03", "2025-01-04", "2025-01-05", "2025-01-06"}));
    // The work table is the connection's own.
    const QVariant shared = KxDB->GetValue(QStringLiteral("select count(*) from information_schema.tables where table_schema = "
                                                          "database() and table_name = 'rekappemasukan'"),
                                           vkInteger, &m_db->connection());
    QCOMPARE(shared.toInt(), 0);
}

void LapReportsTest::workTablesBelongToTheirConnection_data()
{
    QTest::addColumn<TLapForm>("form");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("package1");
    QTest::addColumn<QStringList>("package2");
    QTest::newRow("rekap pemasukan") << lfKeuangan << 2 << "id_pendaftaran" << QStringList{"1", "2"} << QStringList{"3", "4"};
    // Angsuran per Peserta has no rows for package 2, so the second connection must get an empty
    // list, not package 1's rows.
    QTest::newRow("angsuran per peserta") << lfCS << 6 << "nomor" << QStringList{"A0001", "A0002", "A0003"} << QStringList{};
}

// Builds the same report for two packages, one on each connection. It runs their steps
// alternately, one statement each, so a shared work table would mix or overwrite the rows. Each
// side is then read on its own connection.
void LapReportsTest::workTablesBelongToTheirConnection()
{
    QFETCH(TLapForm, form);
    QFETCH(int, index);
    QFETCH(QString, column);
    QFETCH(QStringList, package1);
    QFETCH(QStringList, package2);
    // Two workstations prepare the same report with different packages,
    // their statements interleaved one by one.
    auto other = m_db->openSecondConnection();
    const TLapEntry *entry = FindLapEntry(form, index);
    const TLapDataset a = entry->build(m_db->connection(), with([](TLapInput &in) { in.paket = TLapFilter::of(1); }));
    const TLapDataset b = entry->build(*other, with([](TLapInput &in) { in.paket = TLapFilter::of(2); }));
    QCOMPARE(a.steps.size(), b.steps.size());
    // At least three steps are needed, so that statements actually interleave between creating the
    // work table and reading it.
    QVERIFY(a.steps.size() >= 3);
    for (qsizetype i = 0; i < a.steps.size(); ++i) {
        m_db->connection().exec(a.steps[i]);
        other->exec(b.steps[i]);
    }
    // The copies keep everything but the steps. OpenLapDataset is then given only the reading
    // part, because the steps have already been run by hand above.
    TLapDataset readA = a, readB = b;
    readA.steps.clear();
    readB.steps.clear();
    QCOMPARE(columnValues(*OpenLapDataset(m_db->connection(), readA), column), package1);
    QCOMPARE(columnValues(*OpenLapDataset(*other, readB), column), package2);
}

// ---------------------------------------------------------------- preparation

void LapReportsTest::variablesAndCompanyRow()
{
    // Uses the passport-application manifest report to check what PrepareLap adds besides the
    // rows: thirteen variables, the alias, the template path and a one-row company dataset.
    const TLapEntry &entry = *FindLapEntry(lfManifest, 2);
    const TLapPrepared p = PrepareLap(m_db->connection(), entry, march(), TLapContext::of(entry));
    QCOMPARE(p.variableNames.size(), 13);
    QCOMPARE(p.variableValues.size(), 13);
    QCOMPARE(p.alias, QStringLiteral("LapCS"));
    QVERIFY(p.templatePath.endsWith(QStringLiteral("report/LapManifestMohonUrusPaspor.fr3")));
    // Finds a variable's value through the matching position in the parallel name and value lists.
    const auto value = [&](const QString &name) { return p.variableValues[p.variableNames.indexOf(name)]; };
    QCOMPARE(value(QStringLiteral("Judul")).toString(), QStringLiteral("Laporan Manifest"));
    QCOMPARE(value(QStringLiteral("Tgl1")).toDate(), LapFrom);
    QCOMPARE(value(QStringLiteral("Tanggal2")).toDate(), LapTo);
    QCOMPARE(value(QStringLiteral("NamaUser")).toString(), QStringLiteral("Rina Kasir"));
    // The variable named "cabang" carries a phone number in this fixture.
    QCOMPARE(value(QStringLiteral("cabang")).toString(), QStringLiteral("022-7563210"));
    QCOMPARE(value(QStringLiteral("NoIjin")).toString(), QStringLiteral("U.123/2019"));

    // The company row repeats the report's name and the period as dates, and has a Logo column
    // even when no logo is read here.
    QCOMPARE(p.company->rowCount(), 1);
    QCOMPARE(cell(*p.company, 0, QStringLiteral("NamaLaporan")), QStringLiteral("Permohonan Pengurusan Paspor"));
    QCOMPARE(cell(*p.company, 0, QStringLiteral("Tgl1")), QStringLiteral("2025-03-01"));
    QCOMPARE(cell(*p.company, 0, QStringLiteral("Tgl2")), QStringLiteral("2025-03-31"));
    QCOMPARE(cell(*p.company, 0, QStringLiteral("NamaPerusahaan")), QStringLiteral("PT Jelava Wisata Madani"));
    QVERIFY(p.company->columnIndex(QStringLiteral("Logo")) >= 0);
    // Quotes in a company name stay text.
    CompanySetting[cpNama] = QStringLiteral("PT O'Neil \"Travel\"");
    const TLapPrepared q = PrepareLap(m_db->connection(), entry, march(), TLapContext::of(entry));
    CompanySetting[cpNama] = QStringLiteral("PT Jelava Wisata Madani");
    QCOMPARE(cell(*q.company, 0, QStringLiteral("NamaPerusahaan")), QStringLiteral("PT O'Neil \"Travel\""));
}

void LapReportsTest::printRightIsNeeded()
{
    // Saves the user and lowers the manifest right to view only. The test passes only if
    // PrepareLap throws ENoRight with the exact refusal text. The user is restored before the
    // QVERIFY, so a failure does not leave the right lowered for later tests.
    const TUser saved = CurrentUser;
    CurrentUser.rights[miLaporanManifest] = rmView;
    const TLapEntry &entry = *FindLapEntry(lfManifest, 2);
    bool refused = false;
    try {
        PrepareLap(m_db->connection(), entry, march(), TLapContext::of(entry));
    } catch (const ENoRight &e) {
        refused = QString::fromUtf8(e.what()) == QStringLiteral("Anda tidak diperkenankan mengakses menu ini");
    }
    CurrentUser = saved;
    QVERIFY(refused);
}

// ---------------------------------------------------------------- templates

void LapReportsTest::templatesOfTheCatalogue()
{
    // A set keeps each template file once, even when several catalogue entries share one. The
    // comment below adds up to 34: 8 + 9 + 2 + 6 + 2 + 7.
    QSet<QString> files;
    for (const TLapEntry &e : LapCatalogue())
        files.insert(e.templateFile);
    // 8 customer service, 9 of the partner form and its 2 partner reports,
    // 6 manifest, 2 finance and the 7 goods reports.
    QCOMPARE(files.size(), 34);
    // The goods form has exactly seven catalogue entries.
    QCOMPARE(LapEntries(lfBarang).size(), std::size_t(7));
    // Each distinct file must exist under ReportDir(). The file name is given as the failure
    // message.
    for (const QString &file : files)
        QVERIFY2(QFile::exists(ReportDir() + file), qPrintable(file));
}

void LapReportsTest::rendersEachReportFromTheDatabase_data()
{
    QTest::addColumn<TLapForm>("form");
    QTest::addColumn<int>("index");
    // One row per catalogue entry, named by the template name and the entry's index.
    for (const TLapEntry &e : LapCatalogue())
        QTest::newRow(qPrintable(e.templateName() + QLatin1Char(' ') + QString::number(e.index))) << e.form << e.index;
}

void LapReportsTest::rendersEachReportFromTheDatabase()
{
    QFETCH(TLapForm, form);
    QFETCH(int, index);
    const TLapEntry &entry = *FindLapEntry(form, index);
    TLapInput in = march();
    // Reports showing the partner panel get partner 30, whose ledger and fees have rows in the
    // fixture. Without a partner, reports such as agen 9 would refuse the input.
    if (entry.panels & lpAgen)
        in.agen = TLapFilter::of(30);
    // Prepares the report and fails if the fixture gave it no rows, since an empty report would
    // not show that the template reads its data.
    const TLapPrepared p = PrepareLap(m_db->connection(), entry, in, TLapContext::of(entry));
    QVERIFY2(!p.rows->isEmpty(), "the fixture gives every report a row");
    TKxReport report;
    report.FileName = p.templatePath;
    report.Alias = p.alias;
    // The template reads the report rows, the company row under the name "Company", and the
    // prepared variables.
    report.SetDataSource(p.rows);
    report.AddDataSource(p.company, QStringLiteral("Company"));
    report.SetVariables(p.variableNames, p.variableValues);
    const ReportDocument doc = report.BuildDocument();
    // UsesDefaultLayout must be false, so the named template was loaded, and the first page must
    // show the company name taken from the Company dataset.
    QVERIFY(!report.UsesDefaultLayout());
    QVERIFY(doc.pageCount() >= 1);
    QVERIFY(doc.pages.front().texts().join(QLatin1Char(' ')).contains(QStringLiteral("PT Jelava Wisata Madani")));
    // When JELAVA_REPORT_OUT is set, each rendered report is also written there as a PDF named
    // after its template, for viewing by hand.
    const QString out = qEnvironmentVariable("JELAVA_REPORT_OUT");
    if (!out.isEmpty()) {
        QDir().mkpath(out);
        ReportExport::pdf(doc, out + QLatin1Char('/') + entry.templateName() + QStringLiteral("_db.pdf"));
    }
}

// Runs the LapReportsTest slots through the project's own test entry point.
JELAVA_TEST_MAIN(LapReportsTest)
#include "tst_lapreports.moc"
