// The values of a pilgrim sheet read as a clerk reads them, and its
// headings matched to the register's columns: dates as date cells, Excel
// serial numbers and text in the usual forms with Indonesian month names;
// phone numbers in their +62, 62 and 08 forms; NIKs of 16 digits (and the
// one Excel cut to 15); the sex as L/P and its words; the headings partners
// write ("Nama Lengkap", "No. KTP", "L/P" ...) and the row that holds them.

#include "TestMain.h"
#include "imports/ImportColumns.h"
#include "imports/ImportValues.h"
#include "units/KxErrors.h"

#include <QtTest>

namespace {

// Gives the Import functions a cell holding just this value, so each case checks the value's type
// as well as its text.
TSheetCell cellOf(const QVariant &value)
{
    TSheetCell cell;
    cell.value = value;
    return cell;
}

// An empty string becomes an invalid QVariant, so a row can hold blank cells between its texts,
// and cells take column numbers from 1 in list order.
TSheetRow rowOf(int number, const QStringList &texts)
{
    TSheetRow row;
    row.number = number;
    for (const QString &t : texts)
        row.cells.push_back(cellOf(t.isEmpty() ? QVariant() : QVariant(t)));
    return row;
}

} // namespace

// Table-driven checks of the functions that turn sheet cells into register values and headings
// into field names. Each *_data method lists the cases, and the method of the same name runs once
// per case.
class ImportValuesTest : public QObject
{
    Q_OBJECT
private slots:
    void dates_data();
    void dates();
    void phones_data();
    void phones();
    void identities_data();
    void identities();
    void sexes_data();
    void sexes();
    void headings_data();
    void headings();
    void headerRowAndMapping();
    void mappingChoices();
};

void ImportValuesTest::dates_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QString>("error");
    // A date or date-time cell gives its date directly, and a time of midnight is dropped.
    QTest::newRow("date cell") << QVariant(QDate(1975, 8, 17)) << QDate(1975, 8, 17) << "";
    QTest::newRow("date-time cell") << QVariant(QDateTime(QDate(1975, 8, 17), QTime(0, 0))) << QDate(1975, 8, 17) << "";
    // An Excel serial counts days from 1900. 25569 is 1 January 1970, and 27623 − 25569 = 2054
    // days later is 17 August 1975, whether the serial comes as a number or as text.
    QTest::newRow("serial number") << QVariant(27623.0) << QDate(1975, 8, 17) << "";
    QTest::newRow("serial as text") << QVariant(QStringLiteral("27623")) << QDate(1975, 8, 17) << "";
    // Serials below 60 come before Excel's non-existent 29 February 1900, so 31 is 31 January 1900
    // with no one-day shift.
    QTest::newRow("serial before march 1900") << QVariant(31.0) << QDate(1900, 1, 31) << "";
    QTest::newRow("dd/mm/yyyy") << QVariant(QStringLiteral("17/08/1975")) << QDate(1975, 8, 17) << "";
    // The day comes first, so 7/8/1975 is 7 August, and leading zeros are optional. Slash, dash
    // and dot separators all read the same.
    QTest::newRow("d/m/yyyy") << QVariant(QStringLiteral("7/8/1975")) << QDate(1975, 8, 7) << "";
    QTest::newRow("dd-mm-yyyy") << QVariant(QStringLiteral("17-08-1975")) << QDate(1975, 8, 17) << "";
    QTest::newRow("dd.mm.yyyy") << QVariant(QStringLiteral("17.08.1975")) << QDate(1975, 8, 17) << "";
    QTest::newRow("yyyy-mm-dd") << QVariant(QStringLiteral("1975-08-17")) << QDate(1975, 8, 17) << "";
    QTest::newRow("yyyy-mm-dd time") << QVariant(QStringLiteral("1975-08-17 00:00:00")) << QDate(1975, 8, 17) << "";
    // Indonesian month names count whole or shortened, in any case, between spaces or dashes,
    // including the older spelling Pebruari.
    QTest::newRow("indonesian month") << QVariant(QStringLiteral("17 Agustus 1975")) << QDate(1975, 8, 17) << "";
    QTest::newRow("short month") << QVariant(QStringLiteral("3 Des 1980")) << QDate(1980, 12, 3) << "";
    QTest::newRow("mei") << QVariant(QStringLiteral("1 mei 2001")) << QDate(2001, 5, 1) << "";
    QTest::newRow("okt with dash") << QVariant(QStringLiteral("09-Okt-1969")) << QDate(1969, 10, 9) << "";
    QTest::newRow("pebruari") << QVariant(QStringLiteral("2 Pebruari 1990")) << QDate(1990, 2, 2) << "";
    // Errors are checked by a fragment of the reason: an impossible day, a two-digit year and an
    // unrecognised month abbreviation each have their own message.
    QTest::newRow("no such day") << QVariant(QStringLiteral("31/02/1990")) << QDate() << "bukan tanggal";
    QTest::newRow("two-digit year") << QVariant(QStringLiteral("17/08/75")) << QDate() << "4 angka";
    QTest::newRow("unknown month") << QVariant(QStringLiteral("17 Agst 1975")) << QDate() << "Nama bulan";
    QTest::newRow("words") << QVariant(QStringLiteral("belum tahu")) << QDate() << "bukan tanggal";
    // A negative serial is not a date, just like plain words.
    QTest::newRow("negative serial") << QVariant(-5.0) << QDate() << "bukan tanggal";
}

void ImportValuesTest::dates()
{
    QFETCH(QVariant, value);
    QFETCH(QDate, expected);
    QFETCH(QString, error);
    QString why;
    // The result must equal the expected date, an invalid QDate on error. why stays empty on
    // success and names the fault otherwise.
    QCOMPARE(ImportDate(cellOf(value), false, &why), expected);
    if (error.isEmpty())
        QVERIFY2(why.isEmpty(), qPrintable(why));
    else
        QVERIFY2(why.contains(error), qPrintable(why));
}

void ImportValuesTest::phones_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    // Every Indonesian form ends as 08…: dashes and spaces go, and a +62 or 62 prefix is replaced
    // by 0.
    QTest::newRow("08") << QVariant(QStringLiteral("0812-3456-7890")) << "081234567890";
    QTest::newRow("+62 spaced") << QVariant(QStringLiteral("+62 812 3456 7890")) << "081234567890";
    QTest::newRow("62") << QVariant(QStringLiteral("6281234567890")) << "081234567890";
    // A number cell has lost its leading 0, so 81234567890 becomes 081234567890 again.
    QTest::newRow("number cell lost its 0") << QVariant(81234567890.0) << "081234567890";
    // A landline keeps the 0 of its area code without the brackets, while a foreign number keeps
    // its + and country code.
    QTest::newRow("landline with area code") << QVariant(QStringLiteral("(022) 2501234")) << "0222501234";
    QTest::newRow("foreign") << QVariant(QStringLiteral("+966 55 123 4567")) << "+966551234567";
    // Words, fewer than a phone's digits, or too many give an empty result with a reason.
    QTest::newRow("letters") << QVariant(QStringLiteral("tanya ustadz")) << "";
    QTest::newRow("too short") << QVariant(QStringLiteral("0812")) << "";
    QTest::newRow("too long") << QVariant(QStringLiteral("08123456789012345")) << "";
}

void ImportValuesTest::phones()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QString why;
    QCOMPARE(ImportPhone(cellOf(value), &why), expected);
    // Exactly the empty results carry a reason, so why is checked in both directions.
    QCOMPARE(why.isEmpty(), !expected.isEmpty());
}

void ImportValuesTest::identities_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("error");
    QTest::newRow("text") << QVariant(QStringLiteral("3273012304850001")) << "3273012304850001" << "";
    QTest::newRow("spaced") << QVariant(QStringLiteral("3273 0123 0485 0001")) << "3273012304850001" << "";
    QTest::newRow("apostrophe") << QVariant(QStringLiteral("'3273012304850001")) << "3273012304850001" << "";
    // 3273012304850001 is below 2^53, so a double holds it exactly and the number cell reads back
    // with all 16 digits.
    QTest::newRow("number cell") << QVariant(3273012304850001.0) << "3273012304850001" << "";
    // Excel keeps 15 significant digits, so a 16-digit NIK typed as a number ends in 0. A number
    // cell ending in 0 is refused with a reason about its last digit rather than taken as it is.
    QTest::newRow("number cut by excel") << QVariant(3273012304850000.0) << "" << "digit terakhirnya";
    QTest::newRow("fifteen digits") << QVariant(QStringLiteral("327301230485000")) << "" << "16 digit";
    // The letter O in place of a zero counts as the wrong length, with the same message as 15
    // digits.
    QTest::newRow("letters") << QVariant(QStringLiteral("32730123O4850001")) << "" << "16 digit";
}

void ImportValuesTest::identities()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QFETCH(QString, error);
    QString why;
    QCOMPARE(ImportIdentity(cellOf(value), &why), expected);
    // When an error is expected the result must be empty, and the reason must contain the given
    // fragment.
    QVERIFY2(error.isEmpty() ? why.isEmpty() : why.contains(error), qPrintable(why));
}

void ImportValuesTest::sexes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Codes and words in any case become one of the register's two spellings. Titles such as TUAN
    // and NYONYA count too, and anything else gives an empty result with a reason.
    QTest::newRow("L") << "L" << "Laki-laki";
    QTest::newRow("p lower") << "p" << "Perempuan";
    QTest::newRow("Laki-Laki") << "Laki-Laki" << "Laki-laki";
    QTest::newRow("pria") << "Pria" << "Laki-laki";
    QTest::newRow("wanita") << "WANITA" << "Perempuan";
    QTest::newRow("tuan") << "TUAN" << "Laki-laki";
    QTest::newRow("nyonya") << "NYONYA" << "Perempuan";
    QTest::newRow("unknown") << "X" << "";
}

void ImportValuesTest::sexes()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QString why;
    QCOMPARE(ImportSex(cellOf(typed), &why), expected);
    QCOMPARE(why.isEmpty(), !expected.isEmpty());
}

void ImportValuesTest::headings_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("field");
    // Headings match regardless of case. Field names with a paspor. prefix are the passport's
    // fields.
    QTest::newRow("Nama") << "Nama" << "nama";
    QTest::newRow("Nama Lengkap") << "NAMA LENGKAP" << "nama";
    QTest::newRow("NIK") << "NIK" << "noktp";
    // Dots, brackets, a note such as "(16 digit)" and a trailing asterisk do not stop a heading
    // from matching.
    QTest::newRow("No. KTP (16 digit)*") << "No. KTP (16 digit)*" << "noktp";
    QTest::newRow("No KTP") << "No KTP" << "noktp";
    QTest::newRow("Tempat Lahir") << "Tempat Lahir" << "tptlahir";
    QTest::newRow("Tgl. Lahir") << "Tgl. Lahir" << "tgllahir";
    QTest::newRow("Tanggal Lahir") << "Tanggal Lahir" << "tgllahir";
    QTest::newRow("L/P") << "L/P" << "jnskelamin";
    QTest::newRow("Jenis Kelamin") << "Jenis Kelamin" << "jnskelamin";
    QTest::newRow("Alamat") << "Alamat" << "alamat";
    QTest::newRow("No HP") << "No HP" << "hp";
    QTest::newRow("Telp") << "Telp" << "telp";
    QTest::newRow("No Paspor") << "No Paspor" << "paspor.nomor";
    QTest::newRow("Tgl Paspor") << "Tgl Paspor" << "paspor.tanggal";
    QTest::newRow("Berlaku") << "Berlaku" << "paspor.tglberlaku";
    QTest::newRow("Kantor Imigrasi") << "Kantor Imigrasi" << "paspor.kota";
    QTest::newRow("Nama Ayah") << "Nama Ayah" << "namaayah";
    QTest::newRow("Kab / Kota") << "Kab / Kota" << "kota";
    // The print's own headings map back to fields, so its sheets can be imported again.
    QTest::newRow("siskopatuh noidentitas") << "noidentitas" << "noktp";
    QTest::newRow("siskopatuh kotapaspor") << "kotapaspor" << "paspor.kota";
    QTest::newRow("unknown") << "Ukuran Baju" << "";
    // An unknown heading and a bare "Status" map to no field, so "Status" is not taken for marital
    // status.
    QTest::newRow("bare status is not marital") << "Status" << "";
}

void ImportValuesTest::headings()
{
    QFETCH(QString, heading);
    QFETCH(QString, field);
    QCOMPARE(FieldOfHeading(heading), field);
}

void ImportValuesTest::headerRowAndMapping()
{
    TSheet sheet;
    sheet.columnCount = 5;
    // Rows 1 and 2 are titles and row 3 is absent. Row 2 even contains a "Nama" heading, yet the
    // header is row 4, returned as the sheet's row number rather than its position 2 in rows.
    sheet.rows.push_back(rowOf(1, {QStringLiteral("DAFTAR JAMAAH UMROH MARET")}));
    sheet.rows.push_back(rowOf(2, {QStringLiteral("Nama Travel: Al Hidayah"), QStringLiteral("Nama")}));
    sheet.rows.push_back(rowOf(4, {QStringLiteral("No"), QStringLiteral("Nama Lengkap"), QStringLiteral("NIK"),
                                   QStringLiteral("Nama"), QStringLiteral("L/P")}));
    sheet.rows.push_back(rowOf(5, {QStringLiteral("1"), QStringLiteral("AHMAD"), QStringLiteral("3273012304850001")}));
    QCOMPARE(FindHeaderRow(sheet), 4);
    // "No" maps to nothing and the second "Nama" in column 4 is dropped, so only columns 2, 3 and
    // 5 are mapped.
    const std::vector<QString> headings = HeadingsOf(sheet, 4);
    const TImportMapping mapping = AutoMapping(headings);
    // A field named twice goes to its first column.
    QCOMPARE(mapping, (TImportMapping{{2, QStringLiteral("nama")}, {3, QStringLiteral("noktp")}, {5, QStringLiteral("jnskelamin")}}));
}

void ImportValuesTest::mappingChoices()
{
    // Index 0 is a placeholder, so each heading's index is its column number: 1 Nama, 2 NIK, 3
    // Catatan, 4 HP Keluarga.
    const std::vector<QString> headings{QString(), QStringLiteral("Nama"), QStringLiteral("NIK"), QStringLiteral("Catatan"),
                                        QStringLiteral("HP Keluarga")};
    TImportMapping mapping = AutoMapping(headings);
    // By letters and by heading; a field moves to the column chosen for it.
    mapping = ApplyMappingChoices(mapping, headings,
                                  {{QStringLiteral("D"), QStringLiteral("hp")}, {QStringLiteral("catatan"), QStringLiteral("alamat")},
                                   {QStringLiteral("Tidak Ada"), QStringLiteral("telp")}});
    // Letter D is column 4, and "catatan" finds the heading "Catatan" regardless of case. "Tidak
    // Ada" names no column, so telp goes nowhere and no error is raised.
    QCOMPARE(mapping, (TImportMapping{{1, QStringLiteral("nama")}, {2, QStringLiteral("noktp")}, {3, QStringLiteral("alamat")},
                                      {4, QStringLiteral("hp")}}));
    // An empty field for a heading takes that column out of the mapping.
    mapping = ApplyMappingChoices(mapping, headings, {{QStringLiteral("NIK"), QString()}});
    QVERIFY(!mapping.count(2));
    // Choices are kept by heading text, with a column left out kept as an empty field, in the same
    // form ApplyMappingChoices accepts.
    const auto remembered = MappingChoices(mapping, headings);
    QCOMPARE(remembered.at(QStringLiteral("NIK")), QString());
    QCOMPARE(remembered.at(QStringLiteral("HP Keluarga")), QStringLiteral("hp"));
    // A field name the register does not know is refused with EValidation rather than ignored.
    QVERIFY_THROWS_EXCEPTION(EValidation, ApplyMappingChoices(mapping, headings, {{QStringLiteral("A"), QStringLiteral("sepatu")}}));
}

JELAVA_TEST_MAIN(ImportValuesTest)
#include "tst_importvalues.moc"
