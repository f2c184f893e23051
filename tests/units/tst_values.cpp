// Exact decimals, number and date formats, date arithmetic, pictures.

#include "units/DateRoutines.h"
#include "units/Decimal.h"
#include "units/Formats.h"
#include "units/KxErrors.h"
#include "units/Pictures.h"
#include "units/SqlLiterals.h"
#include "units/TextRoutines.h"
#include "TestMain.h"

// Qt Test fixture whose private slots run as test cases, and each slot ending in _data fills the
// row table that the slot of the same name without the suffix reads through QFETCH. The slots
// check exact Decimal parsing and arithmetic kept to four decimals, SQL literal text, grouped
// number output under swapped separators, lenient user number input, Indonesian day and month
// names, month and year arithmetic, bounded image scaling with a JPEG round trip, and uppercase
// MD5 hex.
class ValuesTest : public QObject
{
    Q_OBJECT
private slots:
    void decimalParse_data();
    void decimalParse();
    void decimalArithmetic();
    void floatToSql();
    void formatNumber_data();
    void formatNumber();
    void parseUserNumber();
    void indonesianDates();
    void dateArithmetic();
    void resizeBitmap_data();
    void resizeBitmap();
    void md5();
};

// Rounding happens at the fourth decimal, half away from zero: "0.00005" gives 0.0001 and
// "-0.00005" gives -0.0001, while "1.23444" drops to 1.2344. "15e-5" is 0.00015, which rounds up
// to 0.0002. Unlike ParseUserNumber, a grouping comma is rejected.
void ValuesTest::decimalParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("shortest");
    QTest::newRow("integer") << "1500000" << true << "1500000";
    QTest::newRow("server decimal") << "250000.5000" << true << "250000.5";
    QTest::newRow("negative") << "-0.0001" << true << "-0.0001";
    QTest::newRow("rounds half up") << "0.00005" << true << "0.0001";
    QTest::newRow("rounds half away (negative)") << "-0.00005" << true << "-0.0001";
    QTest::newRow("below half") << "1.23444" << true << "1.2344";
    QTest::newRow("exponent") << "1.5E+3" << true << "1500";
    QTest::newRow("small exponent") << "15e-5" << true << "0.0002";
    QTest::newRow("largest DECIMAL(19,4)") << "999999999999999.9999" << true << "999999999999999.9999";
    QTest::newRow("plus sign") << "+7" << true << "7";
    QTest::newRow("blanks around") << "  12.5 " << true << "12.5";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("letters") << "12a" << false << "";
    QTest::newRow("two dots") << "1.2.3" << false << "";
    QTest::newRow("grouped") << "1,234" << false << "";
}

// toString drops trailing zeros, so "250000.5000" prints as "250000.5". The value is read only for
// valid rows, because the optional is empty otherwise.
void ValuesTest::decimalParse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, shortest);
    const auto d = Decimal::parse(QStringView(text));
    QCOMPARE(d.has_value(), valid);
    if (valid)
        QCOMPARE(d->toString(), shortest);
}

void ValuesTest::decimalArithmetic()
{
    // 0.1 + 0.2 is exactly 0.3.
    QCOMPARE(Decimal::fromText("0.1") + Decimal::fromText("0.2"), Decimal::fromText("0.3"));
    // Amount times rate, rounded to four decimals.
    QCOMPARE(Decimal::fromText("1250.5") * Decimal::fromText("15234.1234"), Decimal::fromText("19050271.3117"));
    // 10/3 and 2/3 show that division rounds rather than truncates: 0.66666… becomes 0.6667, not
    // 0.6666.
    QCOMPARE((Decimal(10) / Decimal(3)).toString(), QString("3.3333"));
    QCOMPARE((Decimal(-10) / Decimal(3)).toString(), QString("-3.3333"));
    QCOMPARE((Decimal(2) / Decimal(3)).toString(), QString("0.6667"));
    // Both signs round away from zero, so -2.5 goes to -3 and not to -2.
    QCOMPARE(Decimal::fromText("2.5").rounded(0), Decimal(3));
    QCOMPARE(Decimal::fromText("-2.5").rounded(0), Decimal(-3));
    QCOMPARE(Decimal::fromText("1234.5678").rounded(2).toString(), QString("1234.57"));
    QCOMPARE(Decimal::fromText("1234.5678").toFixed(2), QString("1234.57"));
    QCOMPARE(Decimal(7).toFixed(2), QString("7.00"));
    // toInt64 rounds, so 1499.5 gives 1500 rather than 1499.
    QCOMPARE(Decimal::fromText("1499.5").toInt64(), qint64(1500));
    QVERIFY(Decimal(1) < Decimal::fromText("1.0001"));
    // A default-constructed Decimal as the divisor must throw std::domain_error instead of
    // returning a value.
    QVERIFY_THROWS_EXCEPTION(std::domain_error, Decimal(1) / Decimal());
    // Large amounts multiply without overflow.
    QCOMPARE(Decimal::fromText("999999999999999") * Decimal(1), Decimal::fromText("999999999999999"));
    // The binary error in the double 0.1 must vanish once the value is rounded to four decimals.
    QCOMPARE(Decimal::fromDouble(0.1), Decimal::fromText("0.1"));
}

// A Decimal goes out in its shortest form, while a small double keeps exponent notation, as 1e-7
// shows by becoming "1e-07". A null QVariant becomes the bare word null, a QDateTime becomes a
// quoted 'yyyy-MM-dd HH:mm:ss' string, and bytes become X'…' in lowercase hex.
void ValuesTest::floatToSql()
{
    QCOMPARE(FloatToSQL(Decimal::fromText("1234.5")), QString("1234.5"));
    QCOMPARE(FloatToSQL(0.1), QString("0.1"));
    QCOMPARE(FloatToSQL(1e-7), QString("1e-07"));
    QCOMPARE(QuoteFloat(Decimal::fromText("-3.25")), QString("'-3.25'"));
    QCOMPARE(SqlLiteral(QVariant()), QString("null"));
    QCOMPARE(SqlLiteral(QVariant::fromValue(Decimal::fromText("12.5"))), QString("12.5"));
    QCOMPARE(SqlLiteral(QDateTime(QDate(2024, 1, 5), QTime(16, 30, 1))), QString("'2024-01-05 16:30:01'"));
    QCOMPARE(SqlLiteral(QByteArray("\x01\xff", 2)), QString("X'01ff'"));
    // Both the single quote and the backslash are doubled inside the quotes.
    QCOMPARE(QuoteStr("it's \\ here"), QString("'it''s \\\\ here'"));
}

// The thousands column also chooses the decimal mark (see formatNumber). The row "-0.4" at zero
// decimals must print "0" with no minus sign.
void ValuesTest::formatNumber_data()
{
    QTest::addColumn<QString>("thousands");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("comma grouping, 2 decimals") << "," << 2 << "1234.5" << "1,234.50";
    QTest::newRow("comma grouping, rounds") << "," << 0 << "1234.56" << "1,235";
    QTest::newRow("indonesian") << "." << 2 << "1234567.891" << "1.234.567,89";
    QTest::newRow("indonesian whole") << "." << 0 << "1500000" << "1.500.000";
    QTest::newRow("negative") << "." << 0 << "-1500000" << "-1.500.000";
    QTest::newRow("small") << "." << 0 << "999" << "999";
    QTest::newRow("rounds to zero") << "." << 0 << "-0.4" << "0";
}

void ValuesTest::formatNumber()
{
    QFETCH(QString, thousands);
    QFETCH(int, decimals);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The separators are shared process-wide state, so they are saved here and put back after the
    // comparison.
    const NumberSeparators saved = CurrentNumberSeparators();
    NumberSeparators s;
    s.thousands = thousands[0];
    // A comma for grouping pairs with a dot for decimals, and any other grouping mark pairs with a
    // comma, as in the Indonesian rows.
    s.decimal = thousands == "," ? QLatin1Char('.') : QLatin1Char(',');
    SetNumberSeparators(s);
    QCOMPARE(FormatNumber(decimals, Decimal::fromText(value)), expected);
    SetNumberSeparators(saved);
}

// Dots act as grouping in "1.250.000", yet "12.5" still reads as twelve and a half. Empty text
// yields a default Decimal, not an empty optional, so only "abc" fails.
void ValuesTest::parseUserNumber()
{
    QCOMPARE(*ParseUserNumber("1.250.000"), Decimal(1250000));
    QCOMPARE(*ParseUserNumber("1.250.000,50"), Decimal::fromText("1250000.5"));
    QCOMPARE(*ParseUserNumber("12,5"), Decimal::fromText("12.5"));
    QCOMPARE(*ParseUserNumber("12.5"), Decimal::fromText("12.5"));
    QCOMPARE(*ParseUserNumber(""), Decimal());
    QVERIFY(!ParseUserNumber("abc").has_value());
}

void ValuesTest::indonesianDates()
{
    // The format string uses "nn" and "mm" after HH for minutes, and quoted text such as 'pukul'
    // is copied literally.
    const QDateTime dt(QDate(2024, 1, 7), QTime(9, 5));   // a Sunday
    QCOMPARE(FormatDateTimeID("dddd, dd MMMM yyyy", dt), QString("Ahad, 07 Januari 2024"));
    QCOMPARE(FormatDateTimeID("dd MMM yyyy HH:nn", dt), QString("07 Jan 2024 09:05"));
    QCOMPARE(FormatDateTimeID("d MMMM yyyy 'pukul' HH:mm", dt), QString("7 Januari 2024 pukul 09:05"));
    // Qt's dayOfWeek counts Monday as 1, so Friday 12 January gives 5, and month numbers start at
    // 1.
    QCOMPARE(LongDayName(QDate(2024, 1, 12).dayOfWeek()), QString("Jumat"));
    QCOMPARE(LongMonthName(8), QString("Agustus"));
    QCOMPARE(FormatDateTimeID("dd/MM/yy", dt), QString("07/01/24"));
}

// StartOfMonth and EndOfMonth keep the time of day, and EndOfMonth finds 29 February in 2024.
// AddYears resets the time to midnight. Moving 29 February by four years is allowed, but moving it
// by one year must throw EProgramError, since 2025 has no such day.
void ValuesTest::dateArithmetic()
{
    const QDateTime d(QDate(2024, 3, 31), QTime(14, 20));
    QCOMPARE(StartOfMonth(d), QDateTime(QDate(2024, 3, 1), QTime(14, 20)));
    QCOMPARE(EndOfMonth(QDateTime(QDate(2024, 2, 10), QTime(1, 2))), QDateTime(QDate(2024, 2, 29), QTime(1, 2)));
    QCOMPARE(AddYears(1, d), QDateTime(QDate(2025, 3, 31), QTime(0, 0)));
    QCOMPARE(AddYears(4, QDateTime(QDate(2024, 2, 29), QTime())), QDateTime(QDate(2028, 2, 29), QTime(0, 0)));
    QVERIFY_THROWS_EXCEPTION(EProgramError, AddYears(1, QDateTime(QDate(2024, 2, 29), QTime())));
    QCOMPARE(AddSeconds(90, d), QDateTime(QDate(2024, 3, 31), QTime(14, 21, 30)));
}

// The longer side shrinks to the limit and the aspect ratio is kept, and images already within the
// limit stay as they are. In "truncates", 100 × 100 / 333 is 30.03, which becomes 30.
void ValuesTest::resizeBitmap_data()
{
    QTest::addColumn<QSize>("input");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("wide") << QSize(300, 150) << 100 << QSize(100, 50);
    QTest::newRow("small stays") << QSize(80, 60) << 100 << QSize(80, 60);
    QTest::newRow("tall") << QSize(1000, 2000) << 400 << QSize(200, 400);
    QTest::newRow("square") << QSize(500, 500) << 400 << QSize(400, 400);
    QTest::newRow("truncates") << QSize(333, 100) << 100 << QSize(100, 30);
    QTest::newRow("employee photo") << QSize(2000, 1000) << 400 << QSize(400, 200);
}

void ValuesTest::resizeBitmap()
{
    QFETCH(QSize, input);
    QFETCH(int, limit);
    QFETCH(QSize, expected);
    // The image is filled so the JPEG encoder gets defined pixels. The second check shows the
    // scaled size survives encoding and decoding.
    QImage image(input, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QCOMPARE(ResizeBitmap(image, limit).size(), expected);
    const QByteArray jpeg = EncodeJpeg(ResizeBitmap(image, limit));
    QCOMPARE(DecodePicture(jpeg).size(), expected);
}

void ValuesTest::md5()
{
    // The hex output is expected in uppercase, with 32 characters.
    QCOMPARE(MD5Hex(""), QString("D41D8CD98F00B204E9800998ECF8427E"));
    QCOMPARE(MD5Hex("admin"), QString("21232F297A57A5A743894A0E4A801FC3"));
}

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
JELAVA_TEST_GUILESS_MAIN(ValuesTest)
#include "tst_values.moc"
