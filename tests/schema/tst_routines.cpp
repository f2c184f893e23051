// The stored function and procedures on a small agency: amounts in
// words, the pending-journal lists, both receipt datasets and the
// document-handover report.

#include "TestDatabase.h"
#include "schema/SchemaSetup.h"
#include "units/KxDB.h"
#include "units/SqlScript.h"
#include "TestMain.h"

namespace {

// Two pilgrims, one package in USD with an extra cost in IDR, a direct
// registration paid in two payments, a partner registration, a cancelled
// registration, passport and visa applications, an outside expense and a
// fee payout.
const char *const Agency = R"SQL(
INSERT INTO matauang (kodeuang, namauang, acuan, kursbeli, kursjual) VALUES
  ('IDR', 'Indonesia Rupiah', 1, 1, 1), ('USD', 'US Dollar', 0, 14900, 15000);
INSERT INTO karyawan (idkaryawan, kode, nama) VALUES (1, 'K01', 'Budi Kasir');
INSERT INTO userlevel (iduserlevel, nama) VALUES (1, 'Administrator');
INSERT INTO user (iduser, uname, nama, iduserlevel, idkaryawan) VALUES (1, 'admin', 'Administrator', 1, 1);
INSERT INTO kota (idkota, nama) VALUES (1, 'JAKARTA'), (2, 'BANDUNG');
INSERT INTO peserta (idpeserta, noktp, nama, alamat, telp, hp, tgllahir, jnskelamin, idkotalahir, pekerjaan) VALUES
  (1, '3171', 'Siti Aminah', 'Jl. Melati 1', '021555', '0812555', '1980-01-20', 'Perempuan', 2, 'Guru'),
  (2, '3172', 'Ahmad Fauzi', 'Jl. Mawar 2', '', '0813', '1975-06-01', 'Laki-laki', 1, '');
INSERT INTO paspor (idpaspor, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) VALUES
  (1, 1, '2024-02-01', 'A123', '2029-02-01', 'SITI AMINAH', 1);
INSERT INTO jnspaket (idjnspaket, nama, jenis) VALUES (1, 'Umroh Reguler', 'umroh');
INSERT INTO pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, jadwalberangkat) VALUES
  (1, 'Umroh Maret', 'USD', 2000, 1, '2027-03-01 08:00:00'), (2, 'Haji Plus', 'USD', 9000, 1, NULL);
INSERT INTO biayalain (idbiayalain, nama, kodeuang, nominal, jenis) VALUES (1, 'Perlengkapan', 'IDR', 750000, 0);
INSERT INTO bank (idbank, nama) VALUES (1, 'BCA');
INSERT INTO penyimpan (idpenyimpan, jenis, kodeuang, idbank, nama) VALUES
  (1, 1, 'IDR', NULL, 'Brankas IDR'), (2, 2, 'USD', 1, 'BCA USD');
INSERT INTO jnsagen (idjnsagen, nama) VALUES (1, 'Cabang');
INSERT INTO agen (idagen, kode, nama, alamat, idjnsagen) VALUES (30, 'M01', 'Mitra Barokah', 'Jl. Kenanga 3', 1);
INSERT INTO booking (idbooking, tanggal, idkaryawan, iduser, idagen, idpakettravel, kodeuang, biayapaket,
  qtybooking, qtybonus, totalbooking, potongan, tambahan, bayar, titipan) VALUES
  (1, '2026-01-20 09:00:00', 1, 1, 30, 1, 'USD', 2000, 10, 1, 20000, 1000, 500, 5000, 0);
INSERT INTO bookingbayar (idbookingbayar, idbooking, seq, idagen, nomor, tanggal, idkaryawan, iduser, kodeuang,
  kurs, nominal, jnsbayar, idbank, bayarkan, kodeuangbayar) VALUES
  (1, 1, 0, 30, 'B00000001', '2026-01-21 10:00:00', 1, 1, 'IDR', 1, 30000000, 'Cek/BG', 1, 2000, 'USD');
INSERT INTO pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, idpakettravel,
  blnthnberangkat, kodeuangpaket, kurspaket, biayapaket, idagen, posted, nojurnal) VALUES
  (1, '2026-01-05 10:00:00', 'D00000001', 1, 1, 1, 1, '2027-03-01', 'USD', 15000, 2000, NULL, 0, NULL),
  (2, '2026-02-01 10:00:00', 'D00000002', 2, 1, 1, 1, '2027-03-01', 'USD', 15000, 2000, 30, 0, NULL),
  (3, '2026-03-01 10:00:00', 'D00000003', 2, 1, 1, 1, '2027-03-01', 'USD', 15000, 2000, NULL, 1, 'JU00000009');
INSERT INTO pendaftarbiaya (idpendaftaran, kodeuang, biaya, bayar, titipan, kursawal) VALUES
  (1, 'USD', 2000, 1200, 0, 15000), (1, 'IDR', 750000, 250000, 0, 1);
INSERT INTO pendaftarbiayalain (idpendaftaran, idx, idbiayalain, kodeuang, biaya, potongan, kurs) VALUES
  (1, 1, 1, 'IDR', 750000, 0, 1);
INSERT INTO pendaftarbayar (idpendaftarbayar, idpendaftaran, seq, idpeserta, nomor, tanggal, idkaryawan, iduser,
  kodeuang, kurs, nominal, idpenyimpan, jnsbayar, idbank, kodeuangbiaya) VALUES
  (1, 1, 0, 1, 'A00000001', '2026-01-05 10:05:00', 1, 1, 'USD', 15000, 500, 2, 'Transfer', 1, 'USD'),
  (2, 1, 1, 1, 'A00000002', '2026-02-10 09:00:00', 1, 1, 'IDR', 1, 10750000, 1, 'Tunai', NULL, 'IDR'),
  (3, 2, 1, 2, 'A00000003', '2026-02-02 09:00:00', 1, 1, 'USD', 15000, 100, 2, 'Transfer', 1, 'USD');
INSERT INTO pendaftarbayardtl (idpendaftarbayar, kodeuang, kurs, bayarkan, titipkan) VALUES
  (1, 'USD', 15000, 500, 0), (2, 'USD', 15000, 700, 0), (2, 'IDR', 1, 250000, 0);
INSERT INTO pembatalan (idpendaftaran, tanggal, nomor, iduser, idpenyimpan) VALUES
  (3, '2026-03-02 10:00:00', 'T00000001', 1, 1);
INSERT INTO permohonanpaspor (idpermohonanpaspor, tanggal, iduser, nomor, idpeserta) VALUES
  (1, '2026-01-10 10:00:00', 1, 'P00000001', 2);
INSERT INTO uruspaspor (idpermohonanpaspor, tanggal, idkaryawan, iduser, jadi, tglkeluar, nomornota) VALUES
  (1, '2026-01-12 10:00:00', 1, 1, 1, '2026-01-20 10:00:00', 'NN1');
INSERT INTO serahterimapaspor (idpermohonanpaspor, tanggal, idkaryawan, iduser, nomor) VALUES
  (1, '2026-01-22 10:00:00', 1, 1, 'S00000001');
INSERT INTO permohonanvisa (idpermohonanvisa, tanggal, iduser, nomor, idpeserta) VALUES
  (1, '2026-01-11 10:00:00', 1, 'V00000001', 2);
INSERT INTO urusvisa (idpermohonanvisa, tanggal, idkaryawan, iduser, jadi) VALUES
  (1, '2026-01-13 10:00:00', 1, 1, 0);
INSERT INTO serahterimavisa (idpermohonanvisa, tanggal, idkaryawan, iduser, nomor) VALUES
  (1, '2026-01-23 10:00:00', 1, 1, 'I00000001');
INSERT INTO biayaluar (idbiayaluar, nama, kodeuang) VALUES (1, 'Handling', 'IDR');
INSERT INTO bayarbiaya (idbayarbiaya, idbiayaluar, nomor, tanggal, idkaryawan, iduser, idpenyimpan, kodeuang,
  nominal, keterangan) VALUES (1, 1, 'BB1', '2026-02-15 10:00:00', 1, 1, 1, 'IDR', 100000, 'Bayar handling bandara');
INSERT INTO feemarketing (id, nomor, tanggal, total) VALUES (1, 'FE00000001', '2026-03-05 10:00:00', 300000);
INSERT INTO feemarketingdtl (id, idx, idpendaftaran, noref, idkaryawan, nominalkaryawan, posted) VALUES
  (1, 1, 1, 'D00000001', 1, 100000, 0), (1, 2, 2, 'D00000002', 1, 200000, 1);
INSERT INTO syarat (idsyarat, nama) VALUES (1, 'Paspor'), (2, 'Foto 4x6'), (3, 'Buku `Kuning`');
INSERT INTO pendaftardokumen (idpendaftaran, idx, idsyarat, diserahkan) VALUES
  (1, 1, 1, 1), (1, 2, 2, 0), (1, 3, 3, 1), (2, 1, 1, 1);
)SQL";

// Reads every row of ds from the first, joining the named columns' text with '|' so a whole result
// compares as one QStringList. A column whose text is empty leaves nothing between two bars, as in
// the expected 1||D00000001 rows. The cursor ends past the last row, so a caller that reads fields
// afterwards must call first() again.
QStringList rowTexts(TKxDataset &ds, const QStringList &columns)
{
    QStringList rows;
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList values;
        for (const QString &c : columns)
            values << ds.text(c);
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// All slots share one database built in initTestCase with the Agency rows, and QtTest runs them in
// declaration order. sql_mode and @@timestamp are set back to DEFAULT in the slot that changes
// them, and the syarat rows added in the last slot are deleted again, so the expected values stay
// tied to the Agency data.
class SchemaRoutinesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void terbilang_data();
    void terbilang();
    void terbilangFitsTheWidestAmount();

    void pendingJournals_data();
    void pendingJournals();
    void pendingJournalsOfAnUnknownSource();

    void installmentReceipt();
    void downPaymentReceipt();
    void receiptAgeInMonths();
    void bookingReceipt();

    void documentHandover_data();
    void documentHandover();
    void documentHandoverWithManyRequirements();

private:
    // The connection of this class's test database; it is usable only between initTestCase and
    // cleanupTestCase, because m_db owns it.
    TKxConnection &db() { return m_db->connection(); }
    // Runs a stored procedure on this test's connection through the KxDB object, passing params
    // positionally; the rows named 'posted null' and 'all as null' pass an invalid QVariant in
    // these lists.
    std::unique_ptr<TKxDataset> call(const QString &name, const QVariantList &params)
    {
        return KxDB->ExecStoredProc(name, params, &db());
    }

    std::unique_ptr<TestDatabase> m_db;
};

void SchemaRoutinesTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    // Creates the schema_routines database, then builds the schema objects on it before any data
    // goes in.
    m_db = std::make_unique<TestDatabase>(QStringLiteral("schema_routines"));
    Schema::createMainObjects(db());
    // The Agency script is split into single statements and executed in the order written, so
    // every slot starts from the same fixed rows.
    for (const QString &statement : SplitSqlScript(QString::fromUtf8(Agency)))
        db().exec(statement);
}

// Destroys the TestDatabase after the last slot; db() must not be used afterwards.
void SchemaRoutinesTest::cleanupTestCase() { m_db.reset(); }

// Amounts are kept as text and pasted unquoted into the SELECT, so each one reaches terbilang as
// the numeric literal written here, decimals included.
void SchemaRoutinesTest::terbilang_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("words");
    // Thousand and million take the 'se' form when their multiplier is one (Seribu, Sejuta,
    // Sebelas Ribu), while milyar and trilyun keep 'Satu', as the 'satu milyar' and 'satu trilyun'
    // rows show.
    QTest::newRow("seribu") << "1000" << "Seribu";
    QTest::newRow("dua juta lima ratus ribu") << "2500000" << "Dua Juta Lima Ratus Ribu";
    QTest::newRow("sejuta seratus ribu") << "1100000" << "Sejuta Seratus Ribu";
    QTest::newRow("satu milyar") << "1000000000" << "Satu Milyar";
    QTest::newRow("seratus lima") << "105" << "Seratus Lima";
    // Digits after the point are read one by one after 'Koma': 12.5 gives Dua Belas Koma Lima.
    // With no whole part, as in 0.05, only the Koma part remains, and the leading zero is spoken
    // as Nol.
    QTest::newRow("dua belas koma lima") << "12.5" << "Dua Belas Koma Lima";
    QTest::newRow("koma nol lima") << "0.05" << "Koma Nol Lima";
    QTest::newRow("nol") << "0" << "";
    // The sign is dropped: -1500 reads exactly like 1500.
    QTest::newRow("negatif") << "-1500" << "Seribu Lima Ratus";
    QTest::newRow("sejuta") << "1000000" << "Sejuta";
    QTest::newRow("sebelas ribu") << "11000" << "Sebelas Ribu";
    QTest::newRow("seratus ribu") << "100000" << "Seratus Ribu";
    QTest::newRow("koma lima") << "0.5" << "Koma Lima";
    QTest::newRow("sepuluh") << "10" << "Sepuluh";
    QTest::newRow("sembilan belas") << "19" << "Sembilan Belas";
    QTest::newRow("seratus sebelas") << "111" << "Seratus Sebelas";
    QTest::newRow("seribu satu") << "1001" << "Seribu Satu";
    QTest::newRow("sejuta satu") << "1000001" << "Sejuta Satu";
    QTest::newRow("satu trilyun") << "1000000000000" << "Satu Trilyun";
    // Zeros inside the fraction are spoken too: 7.0102 gives Koma Nol Satu Nol Dua, one word per
    // digit.
    QTest::newRow("inner zeros spoken") << "7.0102" << "Tujuh Koma Nol Satu Nol Dua";
    QTest::newRow("four decimals") << "3.1415" << "Tiga Koma Satu Empat Satu Lima";
    // The same amount as payment A00000002 (10750000 IDR); installmentReceipt expects these words
    // in terbilangbayarkan.
    QTest::newRow("payment") << "10750000" << "Sepuluh Juta Tujuh Ratus Lima Puluh Ribu";
    // Fifteen whole digits and four decimals. Each three-digit group is named and followed by its
    // scale (Trilyun, Milyar, Juta, Ribu), then come the plain hundreds, and the four nines after
    // Koma are read singly.
    QTest::newRow("largest") << "999999999999999.9999"
                             << "Sembilan Ratus Sembilan Puluh Sembilan Trilyun Sembilan Ratus Sembilan Puluh "
                                "Sembilan Milyar Sembilan Ratus Sembilan Puluh Sembilan Juta Sembilan Ratus "
                                "Sembilan Puluh Sembilan Ribu Sembilan Ratus Sembilan Puluh Sembilan Koma "
                                "Sembilan Sembilan Sembilan Sembilan";
    QTest::newRow("large with decimals") << "777777777777777.7777"
                                         << "Tujuh Ratus Tujuh Puluh Tujuh Trilyun Tujuh Ratus Tujuh Puluh Tujuh "
                                            "Milyar Tujuh Ratus Tujuh Puluh Tujuh Juta Tujuh Ratus Tujuh Puluh "
                                            "Tujuh Ribu Tujuh Ratus Tujuh Puluh Tujuh Koma Tujuh Tujuh Tujuh Tujuh";
}

// The first column of the one-row result must equal the expected words exactly, capitalisation and
// spacing included.
void SchemaRoutinesTest::terbilang()
{
    QFETCH(QString, amount);
    QFETCH(QString, words);
    auto ds = db().select(QStringLiteral("SELECT terbilang(%1)").arg(amount));
    QCOMPARE(ds->text(0), words);
}

// Strict mode turns an over-long result into an error: the widest amount
// must fit into the declared result.
void SchemaRoutinesTest::terbilangFitsTheWidestAmount()
{
    // In strict mode a result longer than terbilang's declared return width raises an error
    // instead of being cut, so the SELECT below fails outright if the widest words do not fit.
    db().exec(QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES'"));
    // The negative of the widest amount gives the same words as the 'largest' row, since the sign
    // is dropped.
    auto ds = db().select(QStringLiteral("SELECT CHAR_LENGTH(terbilang(-999999999999999.9999))"));
    // The words run well past 250 characters, so a pass shows that the declared width holds more
    // than that.
    QVERIFY(ds->text(0).toInt() > 250);
    // Sets the session mode back for the slots that follow.
    db().exec(QStringLiteral("SET SESSION sql_mode = DEFAULT"));
}

// Each row calls datajurnalpending with a source name, a posted filter, a byDate flag and an
// optional date range, and lists the expected rows in id|idx|nomor|keterangan form. idx is filled
// only for fee payout lines; the other sources leave it empty.
void SchemaRoutinesTest::pendingJournals_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QVariant>("posted");
    QTest::addColumn<int>("byDate");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("rows");   // id|idx|nomor|keterangan

    // An invalid QVariant, passed through unchanged as the posted argument.
    const QVariant none;
    // With a null filter only D00000001 comes back, as with 0. D00000003 is posted, and D00000002
    // was made through partner 30, so it shows under daftardariagen instead.
    QTest::newRow("direct registrations, posted null")
        << "pendaftaran" << none << 0 << "" << ""
        << QStringList{"1||D00000001|Pendaftaran peserta Siti Aminah (D00000001)"};
    QTest::newRow("direct registrations posted")
        << "pendaftaran" << QVariant(1) << 0 << "" << ""
        << QStringList{"3||D00000003|Pendaftaran peserta Ahmad Fauzi (D00000003)"};
    // D00000001 is dated 2026-01-05, before the 2026-02-01 start, so the range leaves nothing.
    QTest::newRow("dates outside")
        << "pendaftaran" << QVariant(0) << 1 << "2026-02-01" << "2026-12-31" << QStringList{};
    // A one-day range still includes a registration made at 10:00 that day, so the bounds compare
    // by date and both ends count.
    QTest::newRow("dates inside")
        << "pendaftaran" << QVariant(0) << 1 << "2026-01-05" << "2026-01-05"
        << QStringList{"1||D00000001|Pendaftaran peserta Siti Aminah (D00000001)"};
    // byDate 0 switches the range off, even a range in 2030 that no row falls into.
    QTest::newRow("dates ignored without byDate")
        << "pendaftaran" << QVariant(0) << 0 << "2030-01-01" << "2030-01-02"
        << QStringList{"1||D00000001|Pendaftaran peserta Siti Aminah (D00000001)"};
    // Registration 1 has two payments: A00000001 at seq 0 is left out and only A00000002 at seq 1
    // is listed. A00000003 belongs to the partner registration and appears under
    // agenbayarperpeserta.
    QTest::newRow("installments, not the down payment")
        << "pendaftarbayar" << QVariant(0) << 0 << "" << ""
        << QStringList{"2||A00000002|Pembayaran angsuran peserta Siti Aminah (A00000002)"};
    // The id is the cancelled registration's (3), and nomor is the cancellation's own number.
    QTest::newRow("cancellations")
        << "pendaftarbatal" << QVariant(0) << 0 << "" << ""
        << QStringList{"3||T00000001|Pembatalan pendaftaran dari Ahmad Fauzi"};
    QTest::newRow("partner payments per pilgrim")
        << "agenbayarperpeserta" << QVariant(0) << 0 << "" << ""
        << QStringList{"3||A00000003|Pembayaran agen Mitra Barokah untuk Ahmad Fauzi (A00000003)"};
    // Partner payments on a package booking come from bookingbayar: id 1 is the booking payment,
    // described by partner name and package name.
    QTest::newRow("partner payments per package")
        << "agenbayarperpaket" << QVariant(0) << 0 << "" << ""
        << QStringList{"1||B00000001|Pembayaran agen Mitra Barokah paket Umroh Maret"};
    QTest::newRow("registrations through partners")
        << "daftardariagen" << QVariant(0) << 0 << "" << ""
        << QStringList{"2||D00000002|Pendaftaran agen Mitra Barokah untuk Ahmad Fauzi (D00000002)"};
    QTest::newRow("passport applications")
        << "mohonpaspor" << QVariant(0) << 0 << "" << ""
        << QStringList{"1||P00000001|Permohonan paspor dari Ahmad Fauzi"};
    // Passport processing marked jadi 1 is listed, with the processing's nomornota NN1 as its
    // number.
    QTest::newRow("passport processing done")
        << "uruspaspor" << QVariant(0) << 0 << "" << ""
        << QStringList{"1||NN1|Pengurusan paspor atas nama Ahmad Fauzi"};
    QTest::newRow("passport handovers")
        << "serahterimapaspor" << QVariant(0) << 0 << "" << ""
        << QStringList{"1||S00000001|Penyerahan paspor Ahmad Fauzi"};
    QTest::newRow("visa applications")
        << "permohonanvisa" << QVariant(0) << 0 << "" << ""
        << QStringList{"1||V00000001|Permohonan visa Ahmad Fauzi"};
    // The visa processing has jadi 0, so nothing is pending for it, unlike the passport processing
    // above.
    QTest::newRow("visa processing not done") << "urusvisa" << QVariant(0) << 0 << "" << "" << QStringList{};
    QTest::newRow("visa handovers")
        << "serahterimavisa" << QVariant(0) << 0 << "" << ""
        << QStringList{"1||I00000001|Penyerahan visa Ahmad Fauzi"};
    QTest::newRow("outside expenses")
        << "bayarbiaya" << QVariant(0) << 0 << "" << "" << QStringList{"1||BB1|Bayar handling bandara"};
    QTest::newRow("fee payout lines")
        << "feemarketing" << QVariant(0) << 0 << "" << ""
        << QStringList{"1|1|FE00000001-D00000001|Fee marketing pendaftaran nomor D00000001"};
    QTest::newRow("fee payout lines posted")
        << "feemarketing" << QVariant(1) << 0 << "" << ""
        << QStringList{"1|2|FE00000001-D00000002|Fee marketing pendaftaran nomor D00000002"};
    QTest::newRow("fee payout by the header's date")
        << "feemarketing" << QVariant(0) << 1 << "2026-03-06" << "2026-03-31" << QStringList{};
}

void SchemaRoutinesTest::pendingJournals()
{
    QFETCH(QString, source);
    QFETCH(QVariant, posted);
    QFETCH(int, byDate);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, rows);
    // Empty strings in the data become NULL dates, and other dates are parsed as ISO yyyy-MM-dd.
    // The five arguments go to datajurnalpending in the order source, posted, byDate, start, end.
    const QVariant d1 = from.isEmpty() ? QVariant() : QVariant(QDate::fromString(from, Qt::ISODate));
    const QVariant d2 = to.isEmpty() ? QVariant() : QVariant(QDate::fromString(to, Qt::ISODate));
    auto ds = call(QStringLiteral("datajurnalpending"), {source, posted, byDate, d1, d2});
    // Rows are compared in the order the procedure returns them, so a change of sort order fails
    // the test.
    QCOMPARE(rowTexts(*ds, {"id", "idx", "nomor", "keterangan"}), rows);
}

void SchemaRoutinesTest::pendingJournalsOfAnUnknownSource()
{
    // A source the procedure does not know gives an empty result that still has the full
    // seven-column layout. Code reading the columns therefore finds the same field names for every
    // source.
    auto ds = call(QStringLiteral("datajurnalpending"), {QStringLiteral("lainnya"), 0, 0, QVariant(), QVariant()});
    QCOMPARE(ds->recordCount(), 0);
    QCOMPARE(ds->fieldNames(), (QStringList{"id", "idx", "tanggal", "nomor", "posted", "nojurnal", "keterangan"}));
}

// The installment in IDR that pays 700 USD and 250000 IDR: one row per
// currency owed and one for the extra cost.
void SchemaRoutinesTest::installmentReceipt()
{
    // Receipt for payment 2 (A00000002). The result repeats the receipt header fields on every
    // row, one row per cost line.
    auto ds = call(QStringLiteral("notaangsuran"), {2, 1});
    // kurangbayarkode is what is still owed in each currency after this payment and the ones
    // before it: USD 2000 − (500 + 700) = 800 and IDR 750000 − 250000 = 500000.
    QCOMPARE(rowTexts(*ds, {"kodeuangpb", "biayapb", "bayarpb", "bayarkan", "kurangbayar", "kurangbayarkode"}),
             (QStringList{"IDR|2000|250000|250000|IDR   500.000|500000", "USD|2000|1200|700|USD   1.300|800",
                          "IDR|750000|0|250000|IDR   500.000|0"}));
    // Header fields are read from the first row, since rowTexts left the cursor at the end.
    ds->first();
    QCOMPARE(ds->text("idpendaftarbayar"), QStringLiteral("2"));
    QCOMPARE(ds->text("nomor"), QStringLiteral("A00000002"));
    QCOMPARE(ds->text("namapeserta"), QStringLiteral("Siti Aminah"));
    QCOMPARE(ds->text("alamat"), QStringLiteral("Jl. Melati 1"));
    QCOMPARE(ds->text("hp"), QStringLiteral("0812555"));
    QCOMPARE(ds->text("namapaket"), QStringLiteral("Umroh Maret"));
    QCOMPARE(ds->text("namakaryawan"), QStringLiteral("Budi Kasir"));
    QCOMPARE(ds->text("karyawanlogin"), QStringLiteral("Budi Kasir"));
    // The extra cost is written with comma grouping, unlike the dot grouping in rincianbayar and
    // kurangbayartotal.
    QCOMPARE(ds->text("keteranganbiayalain"), QStringLiteral("Perlengkapan(IDR 750,000)"));
    QCOMPARE(ds->text("terbilangbayarkan"), QStringLiteral("Sepuluh Juta Tujuh Ratus Lima Puluh Ribu"));
    QCOMPARE(ds->text("namauang"), QStringLiteral("Indonesia Rupiah"));
    // One flag per payment method, set from jnsbayar 'Tunai': tunai 1, transfer 0, cek 0.
    QCOMPARE(ds->text("tunai") + ds->text("transfer") + ds->text("cek"), QStringLiteral("100"));
    QCOMPARE(ds->text("kursjual"), QStringLiteral("15000"));
    // The IDR amount in dollars at the USD sell rate: 10750000 / 15000 = 716.666…, kept to four
    // decimals as 716.6667.
    QCOMPARE(ds->asDecimal("inusd"), Decimal::fromParts(716, 6667));
    // Every payment of the registration up to this one, oldest first, as dd/MM/yyyy - currency -
    // amount with dot grouping; bayarsebelum drops the current payment.
    QCOMPARE(ds->text("rincianbayar"), QStringLiteral("05/01/2026 - USD - 500\n10/02/2026 - IDR - 10.750.000"));
    QCOMPARE(ds->text("bayarsebelum"), QStringLiteral("05/01/2026 - USD - 500"));
    // The same balances as kurangbayarkode, one currency per line.
    QCOMPARE(ds->text("kurangbayartotal"), QStringLiteral("IDR   500.000\nUSD   800"));
    QCOMPARE(ds->text("noktp"), QStringLiteral("3171"));
    // jnskelamin 'Perempuan' sets perempuan and clears lakilaki.
    QCOMPARE(ds->text("lakilaki") + ds->text("perempuan"), QStringLiteral("01"));
    QCOMPARE(ds->text("nopaspor"), QStringLiteral("A123"));
    QCOMPARE(ds->text("namapaspor"), QStringLiteral("SITI AMINAH"));
    QCOMPARE(ds->text("kotapaspor"), QStringLiteral("JAKARTA"));
    QCOMPARE(ds->text("tglpaspor"), QStringLiteral("2024-02-01"));
    QCOMPARE(ds->text("kotalahir"), QStringLiteral("BANDUNG"));
    QCOMPARE(ds->text("pekerjaan"), QStringLiteral("Guru"));
    QCOMPARE(ds->text("hargapaketasli"), QStringLiteral("2000"));
    QCOMPARE(ds->text("kodeuanghargapaketasli"), QStringLiteral("USD"));
    // The package price in rupiah: 2000 USD at the registration's kurspaket 15000 gives 30000000.
    QCOMPARE(ds->text("hargapaketrupiah"), QStringLiteral("30000000"));
    QCOMPARE(ds->text("jenispaket"), QStringLiteral("Umroh Reguler"));
    QCOMPARE(ds->text("jadwalberangkat"), QStringLiteral("2027-03-01 08:00:00"));
    // Registration 1 was made directly, so nama_agen is empty. penyimpan is also empty for this
    // payment, though the down payment shows BCA USD.
    QCOMPARE(ds->text("penyimpan"), QString());
    QCOMPARE(ds->text("nama_agen"), QString());
}

void SchemaRoutinesTest::downPaymentReceipt()
{
    // Payment 1 is the first one (seq 0), so bayarsebelum is '-' and rincianbayar lists it alone;
    // the later A00000002 does not show.
    auto ds = call(QStringLiteral("notaangsuran"), {1, 1});
    QCOMPARE(ds->recordCount(), 3);
    for (ds->first(); !ds->eof(); ds->next()) {
        QCOMPARE(ds->text("bayarsebelum"), QStringLiteral("-"));
        QCOMPARE(ds->text("rincianbayar"), QStringLiteral("05/01/2026 - USD - 500"));
        QCOMPARE(ds->text("penyimpan"), QStringLiteral("BCA USD"));
        QCOMPARE(ds->text("transfer"), QStringLiteral("1"));
        // The payment was made in USD, so inusd is the nominal itself.
        QCOMPARE(ds->text("inusd"), QStringLiteral("500"));
        QCOMPARE(ds->text("namabank"), QStringLiteral("BCA"));
    }
    ds->first();
    // Balances are taken as of this payment, not from the totals in pendaftarbiaya: USD 2000 − 500
    // = 1500, and IDR stays at 750000 with nothing paid yet.
    QCOMPARE(ds->text("kurangbayartotal"), QStringLiteral("IDR   750.000\nUSD   1.500"));
}

// Born on 20 January, printed on 10 March: one month past the birthday.
void SchemaRoutinesTest::receiptAgeInMonths()
{
    // Fixes the session clock so the age is measured against 2026-03-10. It is set back right
    // after the call so later slots see the real time.
    db().exec(QStringLiteral("SET @@timestamp = UNIX_TIMESTAMP('2026-03-10 12:00:00')"));
    auto ds = call(QStringLiteral("notaangsuran"), {2, 1});
    db().exec(QStringLiteral("SET @@timestamp = DEFAULT"));
    // Born 1980-01-20: 46 full years were reached on 2026-01-20 and one more month on 2026-02-20.
    // The second month is not due until 2026-03-20.
    QCOMPARE(ds->text("umurtahun"), QStringLiteral("46"));
    QCOMPARE(ds->text("umurbulan"), QStringLiteral("1"));
}

void SchemaRoutinesTest::bookingReceipt()
{
    // Receipt for booking payment 1, which comes back as a single row.
    auto ds = call(QStringLiteral("notabayarbooking"), {1});
    QCOMPARE(ds->recordCount(), 1);
    QCOMPARE(ds->text("nomor"), QStringLiteral("B00000001"));
    QCOMPARE(ds->text("namaagen"), QStringLiteral("Mitra Barokah"));
    QCOMPARE(ds->text("alamatagen"), QStringLiteral("Jl. Kenanga 3"));
    QCOMPARE(ds->text("namapaket"), QStringLiteral("Umroh Maret"));
    QCOMPARE(ds->text("namabank"), QStringLiteral("BCA"));
    // jnsbayar 'Cek/BG' sets only the cek flag.
    QCOMPARE(ds->text("tunai") + ds->text("transfer") + ds->text("cek"), QStringLiteral("001"));
    QCOMPARE(ds->text("kursusd"), QStringLiteral("15000"));
    QCOMPARE(ds->text("namauangbayar"), QStringLiteral("Indonesia Rupiah"));
    // 30000000 IDR at 15000 per dollar, which equals the 2000 USD the payment settles (bayarkan).
    QCOMPARE(ds->asDecimal("inusd"), Decimal(2000));
    QCOMPARE(ds->text("tglbooking"), QStringLiteral("2026-01-20 09:00:00"));
    QCOMPARE(ds->text("kodeuangpaket"), QStringLiteral("USD"));
    QCOMPARE(ds->text("qtybooking") + "/" + ds->text("qtybonus"), QStringLiteral("10/1"));
    // totalbooking 20000 minus potongan 1000 plus tambahan 500.
    QCOMPARE(ds->text("totalbiayabooking"), QStringLiteral("19500"));
    QCOMPARE(ds->text("saldopiutang"), QStringLiteral("16500"));
    // Spells out the paid nominal, 30000000 IDR.
    QCOMPARE(ds->text("terbilangbayar"), QStringLiteral("Tiga Puluh Juta"));
}

// all and package choose the registrations. The expected rows give one line per registration, with
// 1 or 0 for each requirement.
void SchemaRoutinesTest::documentHandover_data()
{
    QTest::addColumn<QVariant>("all");
    QTest::addColumn<QVariant>("package");
    QTest::addColumn<QStringList>("rows");   // package|pilgrim|Paspor|Foto 4x6|Buku `Kuning`
    // Ordered by package. D00000001 handed in Paspor and Buku `Kuning`, D00000002 only Paspor, and
    // D00000003 has no document rows, so all three of its flags are 0. Package 2 has no
    // registration but still yields one row with an empty pilgrim.
    QTest::newRow("every package") << QVariant(1) << QVariant()
                                   << QStringList{"1|Siti Aminah|1|0|1", "1|Ahmad Fauzi|1|0|0",
                                                  "1|Ahmad Fauzi|0|0|0", "2||0|0|0"};
    // all 0 with no package selects nothing, and a null all behaves the same way.
    QTest::newRow("nothing") << QVariant(0) << QVariant() << QStringList{};
    QTest::newRow("all as null") << QVariant() << QVariant() << QStringList{};
    // Package 2 alone gives its single empty-pilgrim row.
    QTest::newRow("package without registrations") << QVariant(0) << QVariant(2) << QStringList{"2||0|0|0"};
}

void SchemaRoutinesTest::documentHandover()
{
    QFETCH(QVariant, all);
    QFETCH(QVariant, package);
    QFETCH(QStringList, rows);
    auto ds = call(QStringLiteral("lappenyerahandokumen"), {all, package});
    // Eight fixed columns, then one per requirement, named exactly as in syarat, including a name
    // that holds backticks.
    QCOMPARE(ds->fieldNames(), (QStringList{"idpakettravel", "namapaket", "idpeserta", "namapeserta", "telp", "hp",
                                            "jnskelamin", "alamat", "Paspor", "Foto 4x6", "Buku `Kuning`"}));
    QStringList actual = rowTexts(*ds, {"idpakettravel", "namapeserta", "Paspor", "Foto 4x6", "Buku `Kuning`"});
    QCOMPARE(actual, rows);
}

// A column list far beyond the server's default GROUP_CONCAT length.
void SchemaRoutinesTest::documentHandoverWithManyRequirements()
{
    // Adds requirements 10 to 109, a hundred rows, to the three already present.
    for (int i = 10; i < 110; ++i)
        db().exec(QStringLiteral("INSERT INTO syarat (idsyarat, nama) VALUES (%1, 'Surat keterangan tambahan nomor %1')")
                      .arg(i));
    // Each added name is over thirty characters long, so the hundred names alone exceed the 1024
    // set here. A column list cut at this length could not give the full count checked below.
    db().exec(QStringLiteral("SET SESSION group_concat_max_len = 1024"));
    auto ds = call(QStringLiteral("lappenyerahandokumen"), {0, 1});
    // 8 fixed columns, the 3 original requirements and the 100 added.
    QCOMPARE(ds->fieldCount(), 8 + 3 + 100);
    // Package 1 has three registrations, D00000001 to D00000003.
    QCOMPARE(ds->recordCount(), 3);
    // Removes the added requirements so syarat holds only the original three again.
    db().exec(QStringLiteral("DELETE FROM syarat WHERE idsyarat >= 10"));
}

JELAVA_TEST_GUILESS_MAIN(SchemaRoutinesTest)
#include "tst_routines.moc"
