/*
 * Parses report expressions against a fixed context and checks the displayed result, then checks
 * display formats, the variable list and template error messages. The context answers one row of a
 * dataset named Nota, also reachable with no dataset prefix, plus the variables a test inserts. It
 * has no aggregates, so nothing outside a band has totals to read. Each expression goes through
 * ReportExpression::parse, then evaluate, then ReportFormat::display, which turns the value into
 * the text a report prints.
 */
#include "reports/ReportExpression.h"
#include "reports/ReportFormat.h"
#include "reports/ReportTemplateReader.h"
#include "reports/ReportVariables.h"
#include "units/KxErrors.h"
#include "TestMain.h"

namespace {

// A context with one dataset row and a few variables.
class Context : public ReportExpressionContext
{
public:
    // Column names are lowered before matching, so lookups ignore case. The found flag is first
    // set from the dataset name and then cleared for an unknown column. A known column under
    // another dataset name still returns its value, but with found false.
    QVariant fieldValue(const QString &dataset, const QString &column, bool *found) const override
    {
        *found = dataset.compare(QLatin1String("Nota"), Qt::CaseInsensitive) == 0 || dataset.isEmpty();
        const QString c = column.toLower();
        if (c == QLatin1String("nominal")) return QVariant::fromValue(Decimal::fromParts(1250000, 5000));
        if (c == QLatin1String("tanggal")) return QDateTime(QDate(2025, 7, 6), QTime(9, 5));
        if (c == QLatin1String("seq")) return QVariant::fromValue(qint64(2));
        if (c == QLatin1String("nama")) return QStringLiteral("Siti");
        if (c == QLatin1String("kosong")) return QVariant();
        // This column name contains a space, so an expression can reach it only in quoted form.
        if (c == QLatin1String("nama kolom")) return QStringLiteral("spasi");
        *found = false;
        return {};
    }
    // Lookup goes through ReportVariables, whose matching ignores case: the test inserts one
    // spelling and asks for another.
    QVariant variableValue(const QString &name, bool *found) const override { return vars.value(name, found); }
    // Every index yields a null value, which is why an aggregate cannot be used in a bare
    // expression.
    QVariant aggregateValue(int) const override { return {}; }
    ReportVariables vars;
};

} // namespace

// Table-driven checks of expression results, rejected expressions, display formats and variable
// lists; each test builds its own Context.
class ReportExpressionTest : public QObject
{
    Q_OBJECT

private slots:
    void evaluates_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("field") << "Nota.nama" << "Siti";
        QTest::newRow("quoted column") << "Nota.\"nama kolom\"" << "spasi";
        QTest::newRow("bare column") << "nama" << "Siti";
        // A decimal field with no format shows dot grouping, a comma decimal and two fraction
        // digits.
        QTest::newRow("decimal default") << "Nota.nominal" << "1.250.000,50";
        // Arithmetic is exact decimal, so 0.1 + 0.2 equals 0.3 here, and a true result displays as
        // Ya.
        QTest::newRow("exact arithmetic") << "0.1 + 0.2 = 0.3" << "Ya";
        // 1,250,000.5 × 2 = 2,500,001; a whole result shows without fraction digits.
        QTest::newRow("multiply") << "Nota.nominal * 2" << "2.500.001";
        QTest::newRow("division") << "10 / 4" << "2,50";
        // Division by zero yields a null, which displays as empty text rather than raising an
        // error.
        QTest::newRow("division by zero is empty") << "10 / 0" << "";
        QTest::newRow("precedence") << "2 + 3 * 4" << "14";
        QTest::newRow("concatenation") << "'Angsuran ke-' + Nota.seq" << "Angsuran ke-2";
        QTest::newRow("comparison text") << "IIf(Nota.nama = 'Siti', 'ya', 'tidak')" << "ya";
        QTest::newRow("and or not") << "not (1 > 2) and (Nota.seq >= 2 or false)" << "Ya";
        QTest::newRow("format number") << "FormatNumber(Nota.nominal, 2)" << "1.250.000,50";
        QTest::newRow("format number rounds") << "FormatNumber(1234.5, 0)" << "1.235";
        QTest::newRow("negative") << "FormatNumber(-1234.5, 1)" << "-1.234,5";
        // The result is rounded to whole units, so 1,250,000.5 becomes Rp 1.250.001.
        QTest::newRow("rupiah") << "Rupiah(Nota.nominal)" << "Rp 1.250.001";
        QTest::newRow("date long") << "FormatDate(Nota.tanggal, 'dddd, dd MMMM yyyy')" << "Ahad, 06 Juli 2025";
        QTest::newRow("date short") << "FormatDate(Nota.tanggal, 'd/M/yy HH:nn')" << "6/7/25 09:05";
        QTest::newRow("date month abbreviation") << "FormatDate(Nota.tanggal, 'dd MMM yyyy')" << "06 Jul 2025";
        QTest::newRow("date default") << "Nota.tanggal" << "06 Juli 2025 09:05";
        QTest::newRow("add years") << "FormatDate(AddYears(Nota.tanggal, 3), 'dd-MM-yyyy')" << "06-07-2028";
        QTest::newRow("words") << "Terbilang(1250000)" << "satu juta dua ratus lima puluh ribu";
        QTest::newRow("words teens") << "Terbilang(1115)" << "seribu seratus lima belas";
        QTest::newRow("words eleven") << "Terbilang(211011)" << "dua ratus sebelas ribu sebelas";
        // Every receipt writes an amount one way: capital first, the
        // currency's Indonesian name, cents in words.
        QTest::newRow("amount in dollars") << "TerbilangUang(500, 'USD')" << "Lima ratus dolar Amerika Serikat";
        QTest::newRow("amount in rupiah") << "TerbilangUang(1500000, 'idr')" << "Satu juta lima ratus ribu rupiah";
        QTest::newRow("amount with cents") << "TerbilangUang(1830.5, 'USD')"
                                           << "Seribu delapan ratus tiga puluh dolar Amerika Serikat lima puluh sen";
        QTest::newRow("amount in riyal") << "TerbilangUang(12, 'SAR')" << "Dua belas riyal Arab Saudi";
        QTest::newRow("amount, unknown currency") << "TerbilangUang(7, 'XAU')" << "Tujuh XAU";
        QTest::newRow("upper") << "Upper(Nota.nama)" << "SITI";
        // Positions count from 1. In the 9-character text, position 4 is the first space, and a
        // length of 10 stops at the end of the text, leaving the six characters "   150".
        QTest::newRow("copy") << "Copy('IDR   150', 4, 10)" << "   150";
        // The number's text is padded on the left to 11 characters.
        QTest::newRow("padleft") << "PadLeft(15, 11, '0')" << "00000000015";
        QTest::newRow("null") << "IsNull(Nota.kosong)" << "Ya";
        QTest::newRow("ifnull") << "IfNull(Nota.kosong, '-')" << "-";
        // A null compares equal to both an empty text and zero, and it sorts below any date.
        QTest::newRow("null equals empty text") << "Nota.kosong = ''" << "Ya";
        QTest::newRow("null equals zero") << "Nota.kosong = 0" << "Ya";
        QTest::newRow("null is below a date") << "Nota.kosong < Nota.tanggal" << "Ya";
        QTest::newRow("variable any case") << "namaperusahaan" << "PT Jelava";
        // A name that matches no column or variable evaluates to null instead of failing.
        QTest::newRow("unknown variable is empty") << "TidakAda" << "";
    }

    void evaluates()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        Context context;
        // Inserted in mixed case so that the "variable any case" row can ask for it in lower case.
        context.vars.insert(QStringLiteral("NamaPerusahaan"), QStringLiteral("PT Jelava"));
        const auto e = ReportExpression::parse(expression);
        QCOMPARE(ReportFormat::display(e->evaluate(context)), expected);
    }

    void rejectsWrongExpressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("open bracket") << "(1 + 2";
        QTest::newRow("dangling operator") << "1 +";
        QTest::newRow("open quote") << "'abc";
        QTest::newRow("unknown function") << "Hitung(1)";
        // Sum is a known function, but outside a band there is nothing for it to aggregate.
        QTest::newRow("aggregate outside a band") << "Sum(1)";
        QTest::newRow("stray character") << "1 # 2";
    }

    void rejectsWrongExpressions()
    {
        QFETCH(QString, expression);
        Context context;
        // The macro wraps both parse and evaluate, so each bad expression may fail at either step,
        // as long as EProgramError is what gets thrown.
        QVERIFY_THROWS_EXCEPTION(EProgramError, ReportExpression::parse(expression)->evaluate(context));
    }

    void displayFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("n2") << QVariant::fromValue(Decimal::fromParts(1234, 5000)) << "n2" << "1.234,50";
        QTest::newRow("n0 integer") << QVariant(qint64(1500000)) << "n0" << "1.500.000";
        // With no format, an integer is shown without grouping, unlike with n0.
        QTest::newRow("plain integer is not grouped") << QVariant(qint64(123456)) << "" << "123456";
        QTest::newRow("rp") << QVariant::fromValue(Decimal(35000000)) << "rp" << "Rp 35.000.000";
        QTest::newRow("date pattern") << QVariant(QDate(2026, 12, 12)) << "dd/MM/yyyy" << "12/12/2026";
        // A text holding an ISO date is parsed and then formatted as a date.
        QTest::newRow("date text") << QVariant(QStringLiteral("2026-03-01")) << "dd MMMM yyyy" << "01 Maret 2026";
        QTest::newRow("boolean") << QVariant(false) << "" << "Tidak";
        // A null shows as empty text whatever the format.
        QTest::newRow("null") << QVariant() << "n2" << "";
    }

    void displayFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(ReportFormat::display(value, format), expected);
    }

    void setVariablesNeedsListsOfOneLength()
    {
        ReportVariables vars;
        QVERIFY(vars.set({QStringLiteral("A")}, {1}));
        const QStringList eight{"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "NamaUser", "KotaPerusahaan", "DirekturUTama", "NoIjin"};
        const QVariantList seven{1, 2, 3, 4, 5, 6, 7};
        // Eight names against seven values are refused, and the earlier contents stay: the only
        // name is still A, and a lookup of it ignores case.
        QVERIFY(!vars.set(eight, seven));
        QCOMPARE(vars.names(), QStringList{QStringLiteral("A")});
        QCOMPARE(vars.value(QStringLiteral("a")), QVariant(1));
    }

    void templateErrorsNameTheLine()
    {
        try {
            // The rows element is not a known one and sits on the fourth line of the text; the
            // message has to carry that line number.
            ReportTemplateReader::read(QStringLiteral("<report>\n<page size=\"A4\"/>\n<data dataset=\"Nota\">\n<rows/>\n</data>\n</report>"));
            QFAIL("no error");
        } catch (const EProgramError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("baris 4")), qPrintable(e.message()));
        }
    }
};

JELAVA_TEST_MAIN(ReportExpressionTest)
#include "tst_ReportExpression.moc"
