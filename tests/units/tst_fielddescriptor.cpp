// The column/value kit: statements built from column and value pairs, one
// description of an input struct driving the row, the statement and the
// command line's JSON (exact money, dates, detail arrays, an unknown key
// refused by its name), the generic checks, and UpsertById (insert with
// the id the server made, update, a row gone).

#include "TestDatabase.h"
#include "units/FieldDescriptor.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "TestMain.h"

namespace {

struct TLine
{
    qint64 idBarang = 0;
    Decimal qty;
};

struct TDoc
{
    QVariant id;
    QString nama;
    Decimal harga;
    QDate tanggal;
    QDateTime waktu;
    bool aktif = true;
    int jumlah = 0;
    QString jenis;
    QString catatan;
    QVariant idKota;
    bool cetak = false;
    std::vector<TLine> lines;
};

const QStringList &jenisList()
{
    static const QStringList list{QStringLiteral("umroh"), QStringLiteral("haji")};
    return list;
}

const TFieldSet<TLine> &lineFields()
{
    static const TFieldSet<TLine> set{QStringLiteral("dokbarang"),
                                      {{QStringLiteral("idbarang"), &TLine::idBarang, QStringLiteral("Barang"), 0,
                                        ffRequired},
                                       {QStringLiteral("qty"), &TLine::qty, QStringLiteral("Qty")}},
                                      {}};
    return set;
}

const TFieldSet<TDoc> &docFields()
{
    static const TFieldSet<TDoc> set{
        QStringLiteral("dok"),
        {
            {QStringLiteral("iddok"), &TDoc::id, QStringLiteral("Dokumen"), 0, ffKey},
            {QStringLiteral("nama"), &TDoc::nama, QStringLiteral("Nama"), 10, ffRequired},
            {QStringLiteral("harga"), &TDoc::harga, QStringLiteral("Harga")},
            {QStringLiteral("tanggal"), &TDoc::tanggal, QStringLiteral("Tanggal")},
            {QStringLiteral("waktu"), &TDoc::waktu, QStringLiteral("Waktu")},
            {QStringLiteral("aktif"), &TDoc::aktif, QStringLiteral("Aktif")},
            {QStringLiteral("jumlah"), &TDoc::jumlah, QStringLiteral("Jumlah")},
            {QStringLiteral("jenis"), &TDoc::jenis, QStringLiteral("Jenis"), 0, ffNullIfEmpty, &jenisList()},
            {QStringLiteral("catatan"), &TDoc::catatan, QStringLiteral("Catatan"), 0, ffNoWrite},
            {QStringLiteral("idkota"), &TDoc::idKota, QStringLiteral("Kota"), 0, ffNullIfEmpty},
            {QStringLiteral("cetak_langsung"), &TDoc::cetak, QStringLiteral("Cetak"), 0, ffOption},
        },
        {DetailOf(&TDoc::lines, &lineFields)}};
    return set;
}

TDoc fromJson(const char *text)
{
    TDoc doc;
    ReadJson(doc, TJson::parse(QByteArray(text)), docFields());
    return doc;
}

QString refusal(const std::function<void()> &action, QString *field = nullptr)
{
    try {
        action();
    } catch (const EValidation &e) {
        if (field)
            *field = e.field();
        return e.message();
    }
    return QString();
}

} // namespace

class FieldDescriptorTest : public QObject
{
    Q_OBJECT
private slots:
    void setPairsKeepColumnAndValueTogether();
    void setColumnsWritesTheDescribedColumns();
    void jsonMoneyIsExact_data();
    void jsonMoneyIsExact();
    void jsonDatesAndDetails();
    void jsonRefusals_data();
    void jsonRefusals();
    void validateFieldsInOrder_data();
    void validateFieldsInOrder();
    void readFieldsFromARow();
    void upsertById();
};

// Set appends one column and one value per call and returns the statement, so calls chain; the
// value goes in as raw SQL text, which is why the caller writes the quotes around x itself.
void FieldDescriptorTest::setPairsKeepColumnAndValueTogether()
{
    TKxSQL sql;
    sql.TableName = QStringLiteral("t");
    sql.Set(QStringLiteral("a"), QStringLiteral("1")).Set(QStringLiteral("b"), QStringLiteral("'x'"));
    QCOMPARE(sql.Fields, QStringList({"a", "b"}));
    QCOMPARE(sql.Rows().front(), QStringList({"1", "'x'"}));
    // Only checks that the two columns appear in order, either as a parenthesised list or one
    // column per line, so the insert layout may change without failing this test.
    QVERIFY(sql.InsertText().contains(QStringLiteral("(a, b)")) || sql.InsertText().contains(QStringLiteral("a,")));
    sql.Where(QStringLiteral("id"), QStringLiteral("7"));
    // The expected text pins the update layout exactly: CRLF and a tab before the pairs, the pairs
    // joined by a comma and space, then CRLF and the Where condition written as column=value.
    QCOMPARE(sql.UpdateText(), QString("UPDATE t SET \r\n\ta=1, b='x'\r\nWHERE id=7"));
    // startsWith leaves whatever follows the where clause unchecked.
    QVERIFY(sql.DeleteText().startsWith(QString("DELETE FROM t \r\nWHERE id=7")));
}

void FieldDescriptorTest::setColumnsWritesTheDescribedColumns()
{
    TDoc doc;
    doc.id = 5;
    // The apostrophe must come out doubled in the written value, as 'O''Neil' below.
    doc.nama = QStringLiteral("O'Neil");
    // Eighteen significant digits, more than a double keeps exactly, so the written text shows the
    // Decimal stays exact from struct to statement.
    doc.harga = Decimal::fromText("12345678901234.5678");
    doc.tanggal = QDate(2026, 12, 10);
    doc.jumlah = 3;
    doc.catatan = QStringLiteral("tampil saja");
    // idkota is flagged ffNullIfEmpty, so this 0 is written as null; jenis, left empty, is written
    // as null the same way.
    doc.idKota = 0;
    TKxSQL sql;
    SetColumns(sql, doc, docFields());
    // The key, the shown-only column and the option are never written.
    QCOMPARE(sql.Fields, QStringList({"nama", "harga", "tanggal", "waktu", "aktif", "jumlah", "jenis", "idkota"}));
    // waktu was never set and is written as null, aktif's default true as 1, and the date as a
    // quoted ISO text.
    QCOMPARE(sql.Rows().front(), QStringList({"'O''Neil'", "12345678901234.5678", "'2026-12-10'", "null", "1", "3",
                                              "null", "null"}));
    TKxSQL some;
    // Given a list of names, SetColumns writes only those columns.
    SetColumns(some, doc, docFields(), {QStringLiteral("nama"), QStringLiteral("jumlah")});
    QCOMPARE(some.Fields, QStringList({"nama", "jumlah"}));
    TKxSQL lines;
    // Each AddLineRow call adds one row; the extra pairs (iddok=5) come before the line's own
    // columns, the table name is taken from lineFields, and Decimal(1) is written as plain 1.
    AddLineRow(lines, TLine{4, Decimal::fromText("2.5")}, lineFields(), {{QStringLiteral("iddok"), QStringLiteral("5")}});
    AddLineRow(lines, TLine{6, Decimal(1)}, lineFields(), {{QStringLiteral("iddok"), QStringLiteral("5")}});
    QCOMPARE(lines.TableName, QString("dokbarang"));
    QCOMPARE(lines.Fields, QStringList({"iddok", "idbarang", "qty"}));
    QCOMPARE(int(lines.Rows().size()), 2);
    QCOMPARE(lines.Rows()[1], QStringList({"5", "6", "1"}));
}

void FieldDescriptorTest::jsonMoneyIsExact_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    // A JSON number such as 0.1 must reach the Decimal as exactly 0.1, not as the nearest binary
    // fraction; a quoted number is accepted as well.
    QTest::newRow("0.1 as a number") << QByteArray(R"({"harga": 0.1})") << "0.1";
    QTest::newRow("large as a number") << QByteArray(R"({"harga": 12345678901234.5678})") << "12345678901234.5678";
    QTest::newRow("large as a string") << QByteArray(R"({"harga": "12345678901234.5678"})") << "12345678901234.5678";
    QTest::newRow("negative") << QByteArray(R"({"harga": -250000.75})") << "-250000.75";
}

void FieldDescriptorTest::jsonMoneyIsExact()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    TDoc doc;
    ReadJson(doc, TJson::parse(json), docFields());
    // Compared as values and then as text, so a value that is equal but printed with a different
    // scale would still fail.
    QCOMPARE(doc.harga, Decimal::fromText(expected));
    QCOMPARE(doc.harga.toString(), Decimal::fromText(expected).toString());
    // And back out, unchanged.
    QCOMPARE(WriteJson(doc, docFields())[QStringLiteral("harga")].text(), Decimal::fromText(expected).toString());
}

void FieldDescriptorTest::jsonDatesAndDetails()
{
    const TDoc doc = fromJson(R"({"iddok": 9, "nama": "Koper", "tanggal": "2026-12-11",
        "waktu": "2026-12-11 08:30:15", "aktif": false, "jumlah": 4, "jenis": "haji", "idkota": null,
        "cetak_langsung": true, "dokbarang": [{"idbarang": 3, "qty": "1.5"}, {"idbarang": 4, "qty": 2}]})");
    // The key column is read from JSON even though SetColumns never writes it.
    QCOMPARE(doc.id.toLongLong(), 9);
    QCOMPARE(doc.tanggal, QDate(2026, 12, 11));
    QCOMPARE(doc.waktu, QDateTime(QDate(2026, 12, 11), QTime(8, 30, 15)));
    QVERIFY(!doc.aktif);
    QCOMPARE(doc.jumlah, 4);
    QCOMPARE(doc.jenis, QString("haji"));
    // A JSON null for a QVariant field leaves it null rather than 0.
    QVERIFY(doc.idKota.isNull());
    // cetak_langsung is read from JSON although, as an option, it is never written as a column.
    QVERIFY(doc.cetak);
    QCOMPARE(int(doc.lines.size()), 2);
    // The first qty came as the string "1.5"; both forms become Decimals.
    QCOMPARE(doc.lines[0].qty, Decimal::fromText("1.5"));
    // Keys that are absent keep the struct's values.
    TDoc kept;
    kept.nama = QStringLiteral("Lama");
    // ReadJson touches only the keys present in the object.
    ReadJson(kept, TJson::parse(R"({"jumlah": 1})"), docFields());
    QCOMPARE(kept.nama, QString("Lama"));
    QVERIFY(kept.aktif);
}

void FieldDescriptorTest::jsonRefusals_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    // The message names the unknown key and the table of the set that refused it; the field is the
    // key itself.
    QTest::newRow("unknown key") << QByteArray(R"({"nama": "a", "hargaa": 1})") << "Kunci \"hargaa\" tidak dikenal untuk dok"
                                 << "hargaa";
    // jumlah is a column of dok but not of the line set, so inside a line it is unknown.
    QTest::newRow("unknown key of a line")
        << QByteArray(R"({"dokbarang": [{"idbarang": 1, "jumlah": 2}]})") << "Kunci \"jumlah\" tidak dikenal untuk dokbarang"
        << "jumlah";
    // For these rows the message column holds only the key, since jsonRefusals checks that the
    // message contains it, not that it equals it.
    QTest::newRow("money that is no number") << QByteArray(R"({"harga": "satu juta"})") << "harga" << "harga";
    QTest::newRow("no date") << QByteArray(R"({"tanggal": "11/12/2026"})") << "tanggal" << "tanggal";
    QTest::newRow("lines not an array") << QByteArray(R"({"dokbarang": {"idbarang": 1}})") << "\"dokbarang\" harus berupa larik"
                                        << "dokbarang";
    // A top-level array is refused before any key is looked at, with no field named.
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "Masukan JSON harus berupa objek" << "";
}

// The field starts empty and is written only when EValidation is thrown, so an empty expected
// field also proves that no field was named.
void FieldDescriptorTest::jsonRefusals()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QString refusedField;
    const QString refused = refusal([&] {
        TDoc doc;
        ReadJson(doc, TJson::parse(json), docFields());
    }, &refusedField);
    QVERIFY2(refused.contains(message), qPrintable(refused));
    QCOMPARE(refusedField, field);
}

void FieldDescriptorTest::validateFieldsInOrder_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    // Text of spaces only counts as not filled.
    QTest::newRow("required") << QByteArray(R"({"nama": "  "})") << "Nama harus diisi" << "nama";
    // Thirteen characters against nama's limit of 10 gives the refusal that names that limit.
    QTest::newRow("too long") << QByteArray(R"({"nama": "sebelas huruf"})")
                              << "Nama terlalu panjang: paling banyak 10 huruf" << "nama";
    QTest::newRow("not a choice") << QByteArray(R"({"nama": "a", "jenis": "tour"})")
                                  << "Jenis \"tour\" tidak dikenal; pilih salah satu: umroh, haji" << "jenis";
    // The first line lacks idbarang, so it is refused first; lines are counted from 1 in the
    // message, and the field is the detail key joined to the column by a dot.
    QTest::newRow("line without its item") << QByteArray(R"({"nama": "a", "dokbarang": [{"qty": 1}, {"idbarang": 0}]})")
                                           << "Barang harus diisi (baris 1)" << "dokbarang.idbarang";
    // An empty jenis is not checked against the list of choices; with nothing refused, refusal
    // returns an empty message and leaves the field empty.
    QTest::newRow("all well") << QByteArray(R"({"nama": "a", "jenis": "", "dokbarang": [{"idbarang": 2}]})") << ""
                              << "";
}

void FieldDescriptorTest::validateFieldsInOrder()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QFETCH(QString, field);
    TDoc doc;
    // None of these inputs is refused by ReadJson itself, so any refusal comes from
    // ValidateFields.
    ReadJson(doc, TJson::parse(json), docFields());
    QString refusedField;
    QCOMPARE(refusal([&] { ValidateFields(doc, docFields()); }, &refusedField), message);
    QCOMPARE(refusedField, field);
}

void FieldDescriptorTest::readFieldsFromARow()
{
    // The values come in the types a query might return: the id as text, the money as a Decimal in
    // a QVariant, the flag as 0, the date column as a QDateTime whose date part is kept, and a
    // null for idkota.
    const QHash<QString, QVariant> row{{QStringLiteral("iddok"), QStringLiteral("12")},
                                       {QStringLiteral("nama"), QStringLiteral("Tas")},
                                       {QStringLiteral("harga"), QVariant::fromValue(Decimal::fromText("99.5"))},
                                       {QStringLiteral("aktif"), 0},
                                       {QStringLiteral("tanggal"), QDateTime(QDate(2026, 12, 12), QTime(0, 0))},
                                       {QStringLiteral("idkota"), QVariant()}};
    TDoc doc;
    doc.jumlah = 7;
    // ReadFields asks the first callback whether the row has a column and reads the value through
    // the second only for those it has.
    ReadFields(doc, docFields(), [&](const QString &c) { return row.contains(c); },
               [&](const QString &c) { return row.value(c); });
    QCOMPARE(doc.id.toLongLong(), 12);
    QCOMPARE(doc.nama, QString("Tas"));
    QCOMPARE(doc.harga, Decimal::fromText("99.5"));
    QVERIFY(!doc.aktif);
    QCOMPARE(doc.tanggal, QDate(2026, 12, 12));
    QVERIFY(doc.idKota.isNull());
    QCOMPARE(doc.jumlah, 7);   // a column the row does not have keeps its value
}

void FieldDescriptorTest::upsertById()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db(QStringLiteral("upsert"));
    // The table has the columns SetColumns writes for a TDoc; nama is varchar(10), the same limit
    // as its descriptor.
    db.exec("create table dok (iddok int auto_increment primary key, nama varchar(10) not null, "
            "harga decimal(19,4), tanggal date, waktu datetime, aktif tinyint, jumlah int, jenis varchar(10), "
            "idkota int)");
    // A row at id 40 puts the next generated id past 40.
    db.exec("insert into dok (iddok, nama) values (40, 'lama')");
    TKxConnection &connection = db.connection();
    TDoc doc;
    doc.nama = QStringLiteral("baru");
    doc.harga = Decimal::fromText("0.1");
    TKxSQL values;
    SetColumns(values, doc, docFields());
    // A null id makes UpsertById insert and return the id the server generated; the same values
    // statement is used again for the update below.
    const qint64 id = connection.inTransaction([&](TKxConnection &tx) {
        return TKxSQL::UpsertById(tx, QStringLiteral("dok"), QStringLiteral("iddok"), QVariant(), values);
    });
    // The id the insert made (past 40; a cluster node steps by its size).
    QVERIFY(id > 40);
    QCOMPARE(id, KxDB->GetValue("select max(iddok) from dok", vkInteger).toLongLong());
    // harga is decimal(19,4), so the stored 0.1 reads back as 0.1000.
    QCOMPARE(KxDB->GetValue(QStringLiteral("select concat(nama, '/', harga) from dok where iddok = %1").arg(id), vkText)
                 .toString(),
             QString("baru/0.1000"));
    // An update that changes nothing still finds its row.
    QCOMPARE(TKxSQL::UpsertById(connection, QStringLiteral("dok"), QStringLiteral("iddok"), id, values), id);
    TKxSQL rename;
    rename.Set(QStringLiteral("nama"), QuoteStr(QStringLiteral("ganti")));
    // Given an existing id, UpsertById updates that row and returns the same id.
    QCOMPARE(TKxSQL::UpsertById(connection, QStringLiteral("dok"), QStringLiteral("iddok"), 40, rename), 40);
    QCOMPARE(KxDB->GetValue("select nama from dok where iddok = 40", vkText).toString(), QString("ganti"));
    // Deleted by another workstation meanwhile.
    try {
        // No row has id 77, so the update finds nothing and UpsertById throws EProgramError with
        // GoneMessage's text instead of inserting.
        TKxSQL::UpsertById(connection, QStringLiteral("dok"), QStringLiteral("iddok"), 77, rename);
        QFAIL("updated a row that is gone");
    } catch (const EProgramError &e) {
        QCOMPARE(e.message(), GoneMessage());
    }
}

JELAVA_TEST_GUILESS_MAIN(FieldDescriptorTest)
#include "tst_fielddescriptor.moc"
