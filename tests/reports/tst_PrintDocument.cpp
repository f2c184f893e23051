// Printed documents on a small agency: every document kind's dataset on
// the real schema, each template laid out with it, the member and identity
// cards, the invoice totals across currencies, the invoice work tables of
// two workstations, and the message of a kind outside the table.

#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "departure/DepartureDocuments.h"
#include "documents/TravelDocumentPrints.h"
#include "medical/MedicalDocuments.h"
#include "partners/PartnerDocuments.h"
#include "pilgrims/PilgrimDocuments.h"
#include "registration/RegistrationDocuments.h"
#include "reports/DocumentKinds.h"
#include "registration/InvoiceTables.h"
#include "reports/PrintCommand.h"
#include "reports/PrintDocument.h"
#include "reports/ReportDesigner.h"
#include "savings/SavingsDocuments.h"
#include "schema/SchemaSetup.h"
#include "stock/ServiceDocuments.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/ProgramEnv.h"
#include "units/SqlScript.h"
#include "PdfText.h"
#include "TestMain.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Pilgrim 1 (Siti) registered on a USD package, paid once in USD and once
// in IDR, with an extra cost in IDR; pilgrim 2 (Ahmad) through a partner;
// pilgrim 15 on an all-rupiah package with a cost, a discount and two
// payments; and one record of every other document.
const char *const Agency = R"SQL(
INSERT INTO matauang (kodeuang, namauang, acuan, kursbeli, kursjual) VALUES
  ('IDR', 'Rupiah', 1, 1, 1), ('USD', 'Dolar Amerika', 0, 14900, 15000);
INSERT INTO karyawan (idkaryawan, kode, nama) VALUES (1, 'K01', 'Rina Marlina');
INSERT INTO userlevel (iduserlevel, nama) VALUES (1, 'Administrator');
INSERT INTO user (iduser, uname, nama, iduserlevel, idkaryawan) VALUES (1, 'admin', 'Administrator', 1, 1);
INSERT INTO kota (idkota, nama) VALUES (1, 'JAKARTA'), (2, 'BANDUNG');
INSERT INTO peserta (idpeserta, noktp, nama, alamat, telp, hp, tgllahir, jnskelamin, idkota, idkotalahir, pekerjaan, statusnikah) VALUES
  (1, '3171', 'Siti Aminah', 'Jl. Melati 1', '021555', '0812555', '1980-01-20', 'Perempuan', 2, 2, 'Guru', 'Nikah'),
  (2, '3172', 'Ahmad Fauzi', 'Jl. Mawar 2', '', '0813', '1975-06-01', 'Laki-laki', 1, 1, 'Pedagang', 'Nikah'),
  (15, '3273', 'Dewi Lestari', 'Jl. Dago 15', '', '0815', '1990-09-09', 'Perempuan', 2, 2, 'Perawat', 'Belum Nikah');
INSERT INTO paspor (idpaspor, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) VALUES
  (1, 1, '2024-02-01', 'A123', '2029-02-01', 'SITI AMINAH', 2), (2, 15, '2024-05-01', 'C777', '2034-05-01', 'DEWI LESTARI', 2);
INSERT INTO visa (idvisa, idpeserta, tanggal, nomor, tglberlaku, nama, idkota, provider) VALUES
  (1, 1, '2027-01-10', 'V-991', '2027-04-10', 'SITI AMINAH', 2, 'Maktour');
INSERT INTO jnspaket (idjnspaket, nama, jenis) VALUES (1, 'Umroh Reguler', 'umroh');
INSERT INTO tipekamar (idtipekamar, nama, jmlbed) VALUES (1, 'Quad', 4);
INSERT INTO pakettravel (idpakettravel, nama, deskripsi, lamawaktu, kodeuang, harga, idjnspaket, jadwalberangkat, jadwalpulang, quota) VALUES
  (1, 'Umroh Maret', 'Madinah dan Makkah', '9 hari', 'USD', 2000, 1, '2027-03-01 08:00:00', '2027-03-09 18:00:00', 45),
  (2, 'Umroh Rupiah', 'Program hemat', '9 hari', 'IDR', 25000000, 1, '2027-04-01 08:00:00', '2027-04-09 18:00:00', 45);
INSERT INTO biayalain (idbiayalain, nama, kodeuang, nominal, jenis) VALUES
  (1, 'Perlengkapan', 'IDR', 750000, 0), (2, 'Diskon keluarga', 'IDR', 250000, 1);
INSERT INTO bank (idbank, nama) VALUES (1, 'BCA');
INSERT INTO penyimpan (idpenyimpan, jenis, kodeuang, idbank, nama) VALUES
  (1, 1, 'IDR', NULL, 'Brankas IDR'), (2, 2, 'USD', 1, 'BCA USD');
INSERT INTO jnsagen (idjnsagen, nama) VALUES (1, 'Cabang');
INSERT INTO agen (idagen, kode, nama, alamat, idjnsagen) VALUES (30, 'M01', 'Mitra Barokah', 'Jl. Kenanga 3', 1);
INSERT INTO booking (idbooking, tanggal, idkaryawan, iduser, idagen, idpakettravel, kodeuang, biayapaket,
  qtybooking, qtybonus, totalbooking, potongan, tambahan, bayar, titipan) VALUES
  (1, '2026-01-20 09:00:00', 1, 1, 30, 1, 'USD', 2000, 10, 1, 20000, 1000, 500, 5000, 0);
INSERT INTO bookingbiaya (idbooking, kodeuang, biaya, bayar, titipan) VALUES (1, 'USD', 19500, 2000, 0);
INSERT INTO bookingbayar (idbookingbayar, idbooking, seq, idagen, nomor, tanggal, idkaryawan, iduser, kodeuang,
  kurs, nominal, jnsbayar, idbank, bayarkan, kodeuangbayar) VALUES
  (1, 1, 0, 30, 'B00000001', '2026-01-21 10:00:00', 1, 1, 'IDR', 1, 30000000, 'Cek/BG', 1, 2000, 'USD');
INSERT INTO bookingbayardtl (idbookingbayar, kodeuang, kurs, bayarkan, titipkan) VALUES (1, 'USD', 15000, 2000, 0);
INSERT INTO pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, idpakettravel,
  blnthnberangkat, kodeuangpaket, kurspaket, biayapaket, idagen, statuspaspor, idpaspor, idtipekamar) VALUES
  (1, '2026-01-05 10:00:00', 'D00000001', 1, 1, 1, 1, '2027-03-01', 'USD', 15000, 2000, NULL, 1, 1, 1),
  (2, '2026-02-01 10:00:00', 'D00000002', 2, 1, 1, 1, '2027-03-01', 'USD', 15000, 2000, 30, 0, NULL, 1),
  (4, '2026-02-03 10:00:00', 'D00000004', 15, 1, 1, 2, '2027-04-01', 'IDR', 1, 25000000, NULL, 1, 2, 1);
INSERT INTO pendaftarbiaya (idpendaftaran, kodeuang, biaya, bayar, titipan, kursawal) VALUES
  (1, 'USD', 2000, 1200, 0, 15000), (1, 'IDR', 750000, 250000, 0, 1), (2, 'USD', 2000, 100, 0, 15000),
  (4, 'IDR', 25250000, 8000000, 0, 1);
INSERT INTO pendaftarbiayalain (idpendaftaran, idx, idbiayalain, kodeuang, biaya, potongan, kurs) VALUES
  (1, 1, 1, 'IDR', 750000, 0, 1), (4, 1, 1, 'IDR', 500000, 0, 1), (4, 2, 2, 'IDR', 0, 250000, 1);
INSERT INTO pendaftarbayar (idpendaftarbayar, idpendaftaran, seq, idpeserta, nomor, tanggal, idkaryawan, iduser,
  kodeuang, kurs, nominal, idpenyimpan, jnsbayar, idbank, kodeuangbiaya) VALUES
  (1, 1, 0, 1, 'A00000001', '2026-01-05 10:05:00', 1, 1, 'USD', 15000, 500, 2, 'Transfer', 1, 'USD'),
  (2, 1, 1, 1, 'A00000002', '2026-02-10 09:00:00', 1, 1, 'IDR', 1, 10750000, 1, 'Tunai', NULL, 'IDR'),
  (3, 2, 1, 2, 'A00000003', '2026-02-02 09:00:00', 1, 1, 'USD', 15000, 100, 2, 'Transfer', 1, 'USD'),
  (4, 4, 0, 15, 'A00000004', '2026-02-03 10:00:00', 1, 1, 'IDR', 1, 5000000, 1, 'Tunai', NULL, 'IDR'),
  (5, 4, 1, 15, 'A00000005', '2026-03-03 10:00:00', 1, 1, 'IDR', 1, 3000000, 1, 'Tunai', NULL, 'IDR');
INSERT INTO pendaftarbayardtl (idpendaftarbayar, kodeuang, kurs, bayarkan, titipkan) VALUES
  (1, 'USD', 15000, 500, 0), (2, 'USD', 15000, 700, 0), (2, 'IDR', 1, 250000, 0), (3, 'USD', 15000, 100, 0),
  (4, 'IDR', 1, 5000000, 0), (5, 'IDR', 1, 3000000, 0);
INSERT INTO pendaftarwaris (idpendaftaran, idx, nama, tgllahir, hubungan, keterangan) VALUES
  (1, 1, 'Hendra Gunawan', '1978-03-02', 'Suami', '');
INSERT INTO barang (idbarang, nama) VALUES (1, 'Koper'), (2, 'Mukena');
INSERT INTO pendaftarfasilitas (idpendaftaran, idx, idbarang, qty, qtyfasilitas, qtydiberikan, qtylangsung, laki, perempuan) VALUES
  (1, 1, 1, 1, 1, 1, 1, 0, 1), (1, 2, 2, 2, 2, 2, 0, 0, 2);
INSERT INTO pemberianfasilitas (idpemberianfasilitas, idpendaftaran, idpeserta, nomor, tanggal, idkaryawan, iduser) VALUES
  (1, 1, 1, 'F00000001', '2026-02-20 10:00:00', 1, 1);
INSERT INTO pemberianfasilitasdtl (idpemberianfasilitas, idx, idbarang, qtydiberikan, idpendaftaran) VALUES (1, 1, 2, 2, 1);
INSERT INTO syarat (idsyarat, nama) VALUES (1, 'Paspor asli'), (2, 'Foto 4x6');
INSERT INTO pendaftardokumen (idpendaftaran, idx, idsyarat, diserahkan) VALUES (1, 1, 1, 1), (1, 2, 2, 0);
INSERT INTO pembatalan (idpendaftaran, tanggal, nomor, alasan, hargapaket, sudahbayar, biayapembatalan, pengembalian,
  idkaryawan, iduser, idpenyimpan) VALUES
  (2, '2026-03-02 10:00:00', 'T00000001', 'Sakit', 30000000, 1500000, 500000, 1000000, 1, 1, 1);
INSERT INTO permohonanpaspor (idpermohonanpaspor, tanggal, idkaryawan, iduser, nomor, idpeserta, biaya, dp, bayar, idpenyimpan) VALUES
  (1, '2026-01-10 10:00:00', 1, 1, 'P00000001', 2, 650000, 300000, 350000, 1);
INSERT INTO permohonanvisa (idpermohonanvisa, tanggal, idkaryawan, iduser, nomor, idpeserta, biaya, dp, bayar, idpenyimpan) VALUES
  (1, '2026-01-11 10:00:00', 1, 1, 'V00000001', 2, 900000, 400000, 500000, 1);
INSERT INTO permohonanasuransi (idpermohonanasuransi, tanggal, idkaryawan, iduser, nomor, idpeserta, biaya, dp, bayar, idpenyimpan) VALUES
  (1, '2026-01-12 10:00:00', 1, 1, 'AS1', 2, 300000, 300000, 0, 1);
INSERT INTO kotatujuan (idkotatujuan, nama) VALUES (1, 'Madinah');
INSERT INTO hotel (idhotel, nama, idkota) VALUES (1, 'Hotel Madinah', 1);
INSERT INTO roominglist (idpakettravel, tanggal, idpendaftaran, idhotel, idtipekamar, nokamar, keterangan) VALUES
  (1, '2027-03-01', 1, 1, 1, '701', '');
INSERT INTO manifest (idmanifest, tanggal, idkaryawan, iduser, keterangan, idpakettravel) VALUES
  (1, '2027-03-01 08:00:00', 1, 1, 'Rombongan Maret', 1);
INSERT INTO manifestdtl (idmanifest, idx, idpendaftaran, hubungan, ket) VALUES (1, 1, 1, 'Istri', ''), (1, 2, 2, '', '');
INSERT INTO instansi (idinstansi, nama, idkota, alamat) VALUES (1, 'Kantor Imigrasi Bandung', 2, 'Jl. Suryalaya');
INSERT INTO pendaftarrekom (idsuratrekom, idinstansi, idpendaftaran, idkaryawan, nomor_rekom, perihal, tanggal) VALUES
  (7, 1, 1, 1, 'REKOM00000007', 'Rekomendasi paspor', '2026-01-06 09:00:00');
INSERT INTO kas (id, tanggal, idpenyimpan, keterangan, masuk, keluar) VALUES (17, '2026-02-01 09:00:00', 1, 'Beli buku doa', 0, 2750000);
INSERT INTO paspor (idpaspor, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) VALUES
  (3, 2, '2026-01-20', 'B4455', '2031-01-20', 'AHMAD FAUZI', 1);
INSERT INTO visa (idvisa, idpeserta, tanggal, nomor, tglberlaku, nama, idkota, provider) VALUES
  (2, 2, '2026-01-22', 'V-207', '2026-04-22', 'AHMAD FAUZI', 1, 'Maktour');
INSERT INTO asuransi (idasuransi, idpeserta, tanggal, nomor, tglberlaku, nama, idkota, provider) VALUES
  (1, 2, '2026-01-23', 'POL-88', '2026-04-23', 'AHMAD FAUZI', 1, 'Takaful');
INSERT INTO serahterimapaspor (idpermohonanpaspor, tanggal, idkaryawan, iduser, nomor, biaya, sudahbayar, bayar,
  pengembalian, diterimaoleh, idpaspor, idpenyimpan) VALUES
  (1, '2026-01-25 10:00:00', 1, 1, 'S00000001', 650000, 300000, 350000, 0, 'Ahmad Fauzi', 3, 1);
INSERT INTO serahterimavisa (idpermohonanvisa, tanggal, idkaryawan, iduser, nomor, biaya, sudahbayar, bayar,
  pengembalian, diterimaoleh, idvisa, idpenyimpan) VALUES
  (1, '2026-01-26 10:00:00', 1, 1, 'I00000001', 900000, 400000, 500000, 0, 'Ahmad Fauzi', 2, 1);
INSERT INTO serahterimaasuransi (idpermohonanasuransi, tanggal, idkaryawan, iduser, nomor, biaya, sudahbayar, bayar,
  pengembalian, diterimaoleh, idasuransi, idpenyimpan) VALUES
  (1, '2026-01-27 10:00:00', 1, 1, 'SA1', 250000, 300000, 0, 50000, 'Ahmad Fauzi', 1, 1);
INSERT INTO permohonanpaspor (idpermohonanpaspor, tanggal, idkaryawan, iduser, nomor, idpeserta, perkiraanbiaya, dp,
  idpenyimpan, batal) VALUES (2, '2026-02-10 10:00:00', 1, 1, 'P00000002', 1, 650000, 200000, 1, 1);
INSERT INTO pembatalanpaspor (idpermohonanpaspor, tanggal, idkaryawan, iduser, alasan, dibatalkanoleh, biayapembatalan,
  nomor, pengembalian, idpenyimpan) VALUES
  (2, '2026-02-12 10:00:00', 1, 1, 'Batal berangkat', 'Siti Aminah', 50000, 'BP00000001', 150000, 1);
INSERT INTO cekmedis (idcekmedis, nomor, tanggal, idkaryawan, iduser, idpendaftaran, idpeserta, biaya, bayar, tempat,
  vaksin, hasil, idpenyimpan) VALUES
  (1, 'C00000001', '2026-02-15 08:00:00', 1, 1, 1, 1, 450000, 450000, 'RS Haji Jakarta', 'Meningitis ACWY',
  'Memenuhi syarat', 1);
INSERT INTO perusahaan (idprsh, namaprsh, alamatprsh) VALUES (1, 'PT Kereta Cepat', 'Jakarta');
INSERT INTO layanan (idlayanan, namalayanan, idperushpenyedia, satuan, jenislayanan, deposit, nominaldeposit) VALUES
  (1, 'Tiket Kereta Haramain', 1, 'tiket', 'Transportasi', 1, 4000000);
INSERT INTO layananbeli (idlayananbeli, nomor, tanggal, idlayanan, jumlah, kodeuang, kurs, hargabeli, idpenyimpan) VALUES
  (1, 'BL00000001', '2026-02-16 10:00:00', 1, 3, 'USD', 15000, 40, 2);
INSERT INTO lananandeposit (iddepositlayanan, idlayanan, tanggal, masuk, keluar, idkaryawan, iduser, keterangan, kodeuang,
  kurs, idpenyimpan) VALUES (1, 1, '2026-02-17 10:00:00', 4000000, 0, 1, 1, 'Deposit musim Ramadhan', 'IDR', 1, 1);
INSERT INTO feemarketing (id, nomor, tanggal, total, keterangan) VALUES
  (1, 'FE00000001', '2026-02-28 15:00:00', 1250000, 'Fee Februari');
INSERT INTO feemarketingdtl (id, idx, idpendaftaran, noref, idkaryawan, idagen, nominalkaryawan, nominalagen) VALUES
  (1, 1, 1, 'D00000001', 1, NULL, 500000, 0), (1, 2, 2, 'D00000002', NULL, 30, 0, 750000);
INSERT INTO agendeposit (iddeposit, idagen, nomor, tanggal, kodeuang, kurs, masuk, keluar, idkaryawan, keterangan,
  idpenyimpan) VALUES (1, 30, 'DM00000001', '2026-02-18 10:00:00', 'IDR', 1, 2500000, 0, 1, 'Titipan rombongan', 1);
INSERT INTO tabunganpeserta (idtabunganpeserta, nomor, idpeserta, tanggal, idkaryawan, idpenyimpan, kodeuang, kurs,
  nominal, keterangan, iduser) VALUES
  (1, 'TB00000001', 15, '2026-02-19 10:00:00', 1, 2, 'USD', 15000, 300, 'Setoran pertama', 1),
  (2, 'TB00000002', 15, '2026-02-20 10:00:00', 1, 2, 'USD', 15000, -100, 'Ambil sebagian', 1);
)SQL";

} // namespace

// Qt Test runs these private slots in the order they are declared, and they share state.
// initTestCase sets up program paths, document registrations and the company settings, and creates
// the database only when a server is configured. m_db stays null otherwise. The database slots
// also share KxDB's print fields, which everyDocumentRenders sets and leaves in place. They also
// share the Agency rows, which receiptExplainsRoundingDifference changes in place and sets back to
// a zero difference at the end.
class PrintDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program directory is the parent of the folder that holds style.fs3, so the templates
        // are looked up in that folder. The NotaAngsuran.fr3 check below fails the suite early if
        // this path is wrong.
        SetProgramDir(QFileInfo(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../../report/style.fs3")).absolutePath() + QStringLiteral("/.."));
        // The cards are the pilgrim register's documents; the schedule,
        // manifest and rooming list the departures'; the receipts of the
        // applications the travel documents'.
        RegisterPilgrimDocuments();
        // Each Register call adds its module's document kinds. The checks below on templates,
        // datasets and warnings all depend on these registrations having run first.
        RegisterDepartureDocuments();
        RegisterTravelDocuments();
        RegisterRegistrationDocuments();
        RegisterPartnerDocuments();
        RegisterServiceDocuments();
        RegisterSavingsDocuments();
        RegisterMedicalDocuments();
        // This is checked before any database work, so the tests that need no server still get a
        // working template path.
        QVERIFY(QFile::exists(ReportDir() + QStringLiteral("NotaAngsuran.fr3")));
        // The company name and city go into the printed letterheads. User 1 matches the only user
        // row inserted by the Agency script.
        CompanySetting[cpNama] = QStringLiteral("PT Jelava Wisata");
        CompanySetting[cpKota] = QStringLiteral("Bandung");
        CurrentUser.userId = 1;
        // Without a server, setup stops here and m_db stays null. Only the slots that call
        // REQUIRE_TEST_SERVER use m_db.
        if (!TestDatabase::serverConfigured())
            return;
        m_db = std::make_unique<TestDatabase>(QStringLiteral("print_document"));
        // The schema objects must exist before the Agency script runs, because every statement in
        // it inserts into those tables.
        Schema::createMainObjects(m_db->connection());
        // SplitSqlScript breaks the raw script into single statements, and they run one by one in
        // script order. Rows that refer to other rows, such as booking referring to agen 30, come
        // after the rows they name.
        for (const QString &statement : SplitSqlScript(QString::fromUtf8(Agency)))
            m_db->exec(statement);
    }

    void cleanupTestCase()
    {
        // This releases the test database before the application shuts down.
        m_db.reset();
    }

    // ---- without a database

    void kindsWithoutDataWarn_data()
    {
        // The numbers 0 and 41 sit on either side of the kinds used in everyDocumentRenders.
        QTest::addColumn<int>("kind");
        // Every kind of the table has its data now: only numbers outside it.
        for (int kind : {0, 41})
            QTest::newRow(qPrintable(QString::number(kind))) << kind;
    }

    // An unknown kind must not fail silently. It raises one warning and then EAbort, whatever the
    // key.
    void kindsWithoutDataWarn()
    {
        QFETCH(int, kind);
        MessageRecorder messages;
        QVERIFY_THROWS_EXCEPTION(EAbort, PrintDocument(kind, 1, 0));
        // There must be exactly one message, so a second warning or a follow-up error would fail
        // the test.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.front().first, MessageKind::Warning);
        QCOMPARE(messages.lastText(), QStringLiteral("Setting nota belum tersedia"));
    }

    void nullKeyPrintsNothing_data()
    {
        // Mode 0 is a preview and mode 1 a print, as the row names show. Mode 2 opens the
        // designer, which designWithNullKeyOpensTheTemplate tests.
        QTest::addColumn<int>("mode");
        QTest::newRow("preview") << 0;
        QTest::newRow("print") << 1;
    }

    void nullKeyPrintsNothing()
    {
        QFETCH(int, mode);
        MessageRecorder messages;
        // A null key ends the call with no query, no message and no exception, in both modes.
        PrintDocument(dkDetailAngsuran, QVariant(), mode);
        QVERIFY(messages.messages.isEmpty());
    }

    void templatesForEveryKindWithData()
    {
        // The range First to Last is inclusive. Kinds without a dataset are skipped, and each kind
        // that has one must ship its template file. The failure message names the missing file.
        for (int kind = DocumentKinds::First; kind <= DocumentKinds::Last; ++kind) {
            if (DocumentKinds::hasDataset(kind))
                QVERIFY2(QFile::exists(ReportDir() + DocumentKinds::templateName(kind)), qPrintable(DocumentKinds::templateName(kind)));
        }
    }

    // ---- on the schema

    void everyDocumentRenders_data()
    {
        // The key is a string because its meaning depends on the kind. It may be a record id,
        // "id|years", a "from|to" date pair, or an SQL condition.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // Each row is named by its kind number and template name, so a failing row names the
        // document at once. The key is read as Latin-1, which covers every key below.
        const auto row = [](int kind, const char *key, const QStringList &expected) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(DocumentKinds::templateName(kind)))) << kind << QString::fromLatin1(key) << expected;
        };
        // Kas row 17 prints its id padded as K00000017. Its keluar of 2,750,000 shows in the
        // Indonesian format Rp 2.750.000.
        row(1, "17", {"BUKTI KAS", "No. K00000017", "Rp 2.750.000", "Beli buku doa"});
        row(3, "2", {"BUKTI PENDAFTARAN", "Siti Aminah", "Perlengkapan", "Koper", "Mukena"});
        // Key 2 is pendaftarbayar 2, the 10,750,000 IDR payment of Siti's registration.
        row(4, "2", {"KUITANSI", "A00000002", "Siti Aminah", "IDR 10.750.000"});
        row(5, "2", {"BUKTI PEMBATALAN", "T00000001", "Ahmad Fauzi", "1.000.000"});
        // The spelled-out amount is the 300,000 down payment of passport application 1.
        row(6, "1", {"PERMOHONAN PASPOR", "P00000001", "Ahmad Fauzi", "tiga ratus ribu"});
        row(7, "1", {"PERMOHONAN VISA", "V00000001", "empat ratus ribu"});
        row(11, "1", {"JADWAL KEBERANGKATAN", "Siti Aminah", "Ahmad Fauzi", "Jumlah jamaah: 2 orang"});
        row(12, "1", {"SERAH TERIMA PERLENGKAPAN", "F00000001", "Mukena"});
        row(13, "1", {"MANIFEST JAMAAH", "SITI AMINAH", "A123", "Jumlah jamaah: 1 orang", "1 Maret 2027 (1 DAYS )"});
        row(14, "1", {"ROOMING LIST", "Hotel Madinah", "Kamar 701", "Siti Aminah"});
        row(15, "1", {"TANDA TERIMA", "D00000001", "Koper"});
        row(16, "1", {"TANDA TERIMA DOKUMEN", "Paspor asli"});
        row(17, "1", {"KUITANSI BOOKING", "B00000001", "Mitra Barokah"});
        row(18, "1", {"KUITANSI MITRA", "B00000001", "Mitra Barokah", "2.000"});
        // The key "15|3" means pilgrim 15 and a validity of 3 years, as
        // cardsCarryTheBarcodeAndValidity checks field by field.
        row(19, "15|3", {"KARTU ANGGOTA", "DEWI LESTARI", "No. Anggota 00000000015"});
        row(20, "15", {"KARTU IDENTITAS JAMAAH", "DEWI LESTARI", "C777"});
        row(21, "1", {"DATA PRIBADI JAMAAH", "Siti Aminah", "Hendra Gunawan", "V-991"});
        row(22, "1", {"PELUNASAN PASPOR", "tiga ratus lima puluh ribu"});
        row(23, "1", {"PELUNASAN VISA", "lima ratus ribu"});
        // For payment 2 the outstanding amount is 30,000,000 + 750,000 − 18,250,000 = 12,500,000,
        // the same as in invoiceConvertsEveryCurrency.
        row(24, "2", {"INVOICE", "A00000002", "Siti Aminah", "12.500.000"});
        // Here the key is a "from|to" date pair that sets the listing period. Only Ahmad's
        // passport application falls in January 2026.
        row(27, "2026-01-01|2026-01-31", {"DAFTAR PERMOHONAN PASPOR", "AHMAD FAUZI", "Periode 01 Januari 2026 s/d 31 Januari 2026"});
        // The letter number comes from KxDB->PrintLetterNumber, which the test body sets before
        // rendering.
        row(29, "1", {"SURAT KETERANGAN", "045/SK/2026", "Siti Aminah"});
        row(30, "2", {"SURAT KETERANGAN", "Ahmad Fauzi", "Mitra Barokah"});
        // For this kind the key is an SQL condition on pd.tanggal, and it must begin with " and ".
        // The two pilgrims are expected with their honorifics, NYONYA and TUAN.
        row(31, " and cast(pd.tanggal as date) between '2026-01-01' and '2026-12-31'", {"DATA JAMAAH SISKOPATUH", "NYONYA SITI AMINAH", "TUAN AHMAD FAUZI"});
        row(32, "1", {"PERMOHONAN ASURANSI", "AS1"});
        row(35, "7", {"SURAT REKOMENDASI", "REKOM00000007", "Kantor Imigrasi Bandung", "Siti Aminah"});
        row(2, "1", {"MUTASI KAS", "M00000001", "Tiket Kereta Haramain", "4.000.000", "empat juta"});
        row(8, "1", {"SERAH TERIMA PASPOR", "S00000001", "Ahmad Fauzi", "B4455", "tiga ratus lima puluh ribu"});
        row(9, "1", {"SERAH TERIMA VISA", "I00000001", "V-207", "lima ratus ribu"});
        row(10, "1", {"CEK MEDIS", "C00000001", "Siti Aminah", "Meningitis ACWY", "MEMENUHI SYARAT", "empat ratus lima puluh ribu"});
        // The total is 3 × 40 USD × 15,000 = 1,800,000, from layananbeli 1.
        row(25, "1", {"PEMBELIAN LAYANAN", "BL00000001", "Tiket Kereta Haramain", "PT Kereta Cepat", "1.800.000"});
        row(26, "1", {"PEMBAYARAN FEE", "FE00000001", "Rina Marlina", "Mitra Barokah", "1.250.000",
                      "satu juta dua ratus lima puluh ribu"});
        row(28, "1", {"DEPOSIT MITRA", "DM00000001", "Mitra Barokah", "2.500.000", "dua juta lima ratus ribu"});
        // The 50,000 is the pengembalian of the insurance handover. Its biaya of 250,000 is less
        // than the 300,000 already paid.
        row(33, "1", {"SERAH TERIMA ASURANSI", "SA1", "POL-88", "50.000"});
        row(34, "1", {"PELUNASAN ASURANSI", "AS1"});
        row(37, "2", {"PEMBATALAN PERMOHONAN", "BP00000001", "Siti Aminah", "Batal berangkat", "seratus lima puluh ribu"});
        // The saving of 300 USD minus the withdrawal of 100 leaves 200. The withdrawn 100 is also
        // spelled out as "seratus".
        row(40, "2", {"PENARIKAN TABUNGAN", "TB00000002", "Dewi Lestari", "200", "seratus"});
        // Kind 36 prints the same payment as kind 4, plus the cost line of the IDR obligation.
        // That line reads biaya 750,000, paid 250,000, deposit 0, remaining 500,000.
        row(36, "2", {"KUITANSI", "A00000002", "Siti Aminah", "IDR 10.750.000", "sepuluh juta tujuh ratus lima puluh ribu", "IDR 750.000 250.000 0 500.000"});
    }

    void everyDocumentRenders()
    {
        REQUIRE_TEST_SERVER();
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        // These print fields stay set on KxDB for all later tests. Row 29 expects this letter
        // number, and the period covers every 2026 date in the Agency data.
        KxDB->PrintLetterNumber = QStringLiteral("045/SK/2026");
        KxDB->PrintPeriodFrom = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        KxDB->PrintPeriodTo = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        QTemporaryDir dir;
        // With JELAVA_REPORT_OUT the documents are kept there for looking at.
        const QString out = qEnvironmentVariable("JELAVA_REPORT_OUT", dir.path());
        const QString pdf = out + QStringLiteral("/db-%1.pdf").arg(kind);
        // An empty fourth argument means no page images. The call returns the written files, which
        // here must be exactly the one PDF.
        const QStringList files = PrintDocumentToFiles(kind, key, pdf, QString());
        QCOMPARE(files, QStringList{pdf});
        // simplified() joins line breaks and repeated spaces into single spaces, so phrases that
        // wrap in the layout still match. The match ignores case.
        const QString text = PdfText(pdf).simplified();
        for (const QString &e : expected)
            QVERIFY2(text.contains(e, Qt::CaseInsensitive), qPrintable(QStringLiteral("%1 missing in: %2").arg(e, text.left(600))));
    }

    void picturesOfADocument()
    {
        REQUIRE_TEST_SERVER();
        QTemporaryDir dir;
        // With an empty PDF path and a directory, the document is written as page images instead.
        // The manifest of departure 1 must fit on one page.
        const QStringList files = PrintDocumentToFiles(dkManifest, 1, QString(), dir.path());
        QCOMPARE(files.size(), 1);
        const QImage page(files.front());
        // A4 landscape at 150 dots per inch.
        QCOMPARE(page.size(), QSize(qRound(297 / 25.4 * 150), qRound(210 / 25.4 * 150)));
    }

    void cardsCarryTheBarcodeAndValidity_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("years");
        // For the member card the key's second part sets the validity in years. The identity card
        // takes only the pilgrim id and is expected to run five years.
        QTest::newRow("member card, 3 years") << 19 << "15|3" << 3;
        QTest::newRow("member card, 1 year") << 19 << "15|1" << 1;
        QTest::newRow("identity card") << 20 << "15" << 5;
    }

    void cardsCarryTheBarcodeAndValidity()
    {
        REQUIRE_TEST_SERVER();
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(int, years);
        // This opens the same main query the card templates print from, built for the kind and
        // key. It must give exactly one row for pilgrim 15.
        auto ds = KxDB->OpenReadOnlyQuery(BuildDocumentSql(kind, key));
        QCOMPARE(ds->recordCount(), 1);
        // The barcode is pilgrim id 15, zero-padded to eleven digits.
        QCOMPARE(ds->text(QStringLiteral("barcode")), QStringLiteral("00000000015"));
        // Today's date is read from the server, so it matches the date the card query computed,
        // whatever the client clock says.
        const QDate today = KxDB->GetValue(QStringLiteral("select curdate()"), vkDate).toDate();
        // The validity date is today plus the row's years, for example 3 years for "15|3".
        QCOMPARE(ds->asDateTime(QStringLiteral("tglberlaku")).date(), today.addYears(years));
        // C777 is pilgrim 15's passport (paspor 2), joined into both kinds of card.
        QCOMPARE(ds->text(QStringLiteral("nopaspor")), QStringLiteral("C777"));
    }

    // A payment converted into the owed currency drops the fractions below
    // one unit of it; its receipt says so instead of showing a balance that
    // does not add up.
    void receiptExplainsRoundingDifference_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        // Kind 4 prints a registration payment and kind 18 a booking payment. Each row names the
        // table and key column that the update writes to.
        QTest::newRow("registration payment") << 4 << "pendaftarbayar" << "idpendaftarbayar";
        QTest::newRow("booking payment") << 18 << "bookingbayar" << "idbookingbayar";
    }

    void receiptExplainsRoundingDifference()
    {
        REQUIRE_TEST_SERVER();
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        // Kind 4 is compared as dkPembayaranAngsuran. Its receipt uses pendaftarbayar 2, and the
        // booking receipt uses bookingbayar 1, the only booking payment.
        const QString key = kind == dkPembayaranAngsuran ? QStringLiteral("2") : QStringLiteral("1");
        QTemporaryDir dir;
        // The helper writes the difference straight onto the payment row, with IDR as its
        // currency, and then renders the receipt. Each call therefore changes the shared data.
        const auto receiptText = [&](const QString &difference) {
            m_db->exec(QStringLiteral("update %1 set selisihkurs = %2, kodeuangselisih = 'IDR' where %3 = %4")
                                      .arg(table, difference, keyColumn, key));
            const QString pdf = qEnvironmentVariable("JELAVA_REPORT_OUT", dir.path())
                                + QStringLiteral("/selisih-%1-%2.pdf").arg(kind).arg(difference);
            PrintDocumentToFiles(kind, key, pdf, QString());
            return PdfText(pdf).simplified();
        };
        // The nonzero case runs first and the zero case last, so the rows end with no difference.
        // This leaves the other tests' totals unchanged.
        const QString withDifference = receiptText(QStringLiteral("10000"));
        const QString without = receiptText(QStringLiteral("0"));
        // The 10,000 is printed as IDR 10.000, with the dot as thousands separator. The line
        // disappears entirely when the difference is zero.
        QVERIFY2(withDifference.contains(QStringLiteral("Selisih pembulatan kurs IDR 10.000")), qPrintable(withDifference));
        QVERIFY(!without.contains(QStringLiteral("Selisih pembulatan")));
    }

    void invoiceConvertsEveryCurrency()
    {
        REQUIRE_TEST_SERVER();
        // Package 2,000 USD at 15,000; extra cost 750,000 IDR; paid 500 USD
        // (rate 15,000) and 10,750,000 IDR.
        InvoiceTables::build(2);
        // The obligation query reads the tables that build(2) filled for payment 2 of Siti's
        // registration, and must give one row.
        auto k = KxDB->OpenReadOnlyQuery(InvoiceTables::obligationSql());
        QCOMPARE(k->recordCount(), 1);
        // The package of 2,000 USD at the registration rate of 15,000 comes to 30,000,000.
        QCOMPARE(k->asDecimal(QStringLiteral("hargapaket")), Decimal(30000000));
        QCOMPARE(k->asDecimal(QStringLiteral("biaya")), Decimal(750000));
        QCOMPARE(k->asDecimal(QStringLiteral("potongan")), Decimal(0));
        // The payments total 500 × 15,000 = 7,500,000 plus 10,750,000, which is 18,250,000.
        QCOMPARE(k->asDecimal(QStringLiteral("angsuran")), Decimal(18250000));
        // The remainder is 30,000,000 + 750,000 − 0 − 18,250,000 = 12,500,000.
        QCOMPARE(k->asDecimal(QStringLiteral("kekurangan")), Decimal(12500000));
        QCOMPARE(k->text(QStringLiteral("penyimpan")), QStringLiteral("BCA"));
        auto payments = KxDB->OpenReadOnlyQuery(InvoiceTables::paymentsSql());
        QCOMPARE(payments->recordCount(), 2);
        // The first payment row is the USD one, converted as 500 × 15,000. Its subtotal column
        // reads Rp 18.250.000.
        QCOMPARE(payments->decimalAt(0, payments->fieldIndex(QStringLiteral("angsuran"))), Decimal(7500000));
        QCOMPARE(payments->textAt(0, payments->fieldIndex(QStringLiteral("subtotal"))), QStringLiteral("Rp 18.250.000"));
        auto discounts = KxDB->OpenReadOnlyQuery(InvoiceTables::discountsSql());
        // Siti's only extra cost is a charge, not a discount, so the discount table stays empty.
        QCOMPARE(discounts->recordCount(), 0);
    }

    void invoiceInRupiahOnly()
    {
        REQUIRE_TEST_SERVER();
        // 25,000,000 + 500,000 - 250,000 - (5,000,000 + 3,000,000).
        InvoiceTables::build(5);
        auto k = KxDB->OpenReadOnlyQuery(InvoiceTables::obligationSql());
        QCOMPARE(k->asDecimal(QStringLiteral("hargapaket")), Decimal(25000000));
        QCOMPARE(k->asDecimal(QStringLiteral("biaya")), Decimal(500000));
        QCOMPARE(k->asDecimal(QStringLiteral("potongan")), Decimal(250000));
        // The remainder is 25,250,000 − 8,000,000 = 17,250,000.
        QCOMPARE(k->asDecimal(QStringLiteral("kekurangan")), Decimal(17250000));
        // Only the charge line Perlengkapan (500,000) lands in the costs table. The 250,000 line
        // goes to discounts.
        auto costs = KxDB->OpenReadOnlyQuery(InvoiceTables::costsSql());
        QCOMPARE(costs->recordCount(), 1);
        QCOMPARE(costs->text(QStringLiteral("nama")), QStringLiteral("Perlengkapan"));
        QCOMPARE(costs->text(QStringLiteral("subtotal")), QStringLiteral("Rp 500.000"));
        auto discounts = KxDB->OpenReadOnlyQuery(InvoiceTables::discountsSql());
        QCOMPARE(discounts->recordCount(), 1);
        QCOMPARE(discounts->asDecimal(QStringLiteral("potongan")), Decimal(250000));
        // BuildDocumentSql(dkInvoice, 5) gives the invoice's own row for payment 5.
        auto main = KxDB->OpenReadOnlyQuery(BuildDocumentSql(dkInvoice, 5));
        QCOMPARE(main->recordCount(), 1);
        QCOMPARE(main->text(QStringLiteral("nomor")), QStringLiteral("A00000005"));
        // Payment 5 has seq 1, so it is labelled "Angsuran ke-1".
        QCOMPARE(main->text(QStringLiteral("angsurke")), QStringLiteral("Angsuran ke-1"));
        // The amount paid covers both of the registration's payments, 5,000,000 + 3,000,000.
        QCOMPARE(main->asDecimal(QStringLiteral("angsuran")), Decimal(8000000));
        QCOMPARE(main->asDecimal(QStringLiteral("totalbiaya")), Decimal(500000));
    }

    void invoiceWithoutCostsOrDiscounts()
    {
        REQUIRE_TEST_SERVER();
        // Ahmad: 2,000 USD at 15,000, one payment of 100 USD at 15,000.
        InvoiceTables::build(3);
        QCOMPARE(KxDB->OpenReadOnlyQuery(InvoiceTables::costsSql())->recordCount(), 0);
        QCOMPARE(KxDB->OpenReadOnlyQuery(InvoiceTables::discountsSql())->recordCount(), 0);
        auto k = KxDB->OpenReadOnlyQuery(InvoiceTables::obligationSql());
        // With no cost rows, biaya and potongan still come back as zero rather than empty.
        QCOMPARE(k->asDecimal(QStringLiteral("biaya")), Decimal(0));
        QCOMPARE(k->asDecimal(QStringLiteral("potongan")), Decimal(0));
        // The remainder is 2,000 × 15,000 = 30,000,000 minus 100 × 15,000 = 1,500,000, which
        // leaves 28,500,000.
        QCOMPARE(k->asDecimal(QStringLiteral("kekurangan")), Decimal(30000000 - 1500000));
    }

    void invoiceTablesBelongToTheirWorkstation()
    {
        REQUIRE_TEST_SERVER();
        // The second connection stands in for another workstation.
        auto other = m_db->openSecondConnection();
        // The builds run on different connections. The later build(5) must not replace what
        // build(2) left for the default connection.
        InvoiceTables::build(2);
        InvoiceTables::build(5, other.get());
        // Each connection reads its own invoice, whoever built last.
        auto mine = KxDB->OpenReadOnlyQuery(InvoiceTables::obligationSql());
        auto theirs = KxDB->OpenReadOnlyQuery(InvoiceTables::obligationSql(), other.get());
        // The default connection still reads registration 1's 12,500,000, and the other reads
        // registration 4's 17,250,000.
        QCOMPARE(mine->asDecimal(QStringLiteral("kekurangan")), Decimal(12500000));
        QCOMPARE(theirs->asDecimal(QStringLiteral("kekurangan")), Decimal(17250000));
        // Nothing is left in the shared database.
        QCOMPARE(KxDB->GetValue(QStringLiteral("select count(*) from information_schema.tables where table_schema = database() "
                                               "and table_name in ('biayainvoice', 'potonganinvoice', 'angsuraninvoice', 'kewajibaninvoice')"),
                                vkInteger)
                     .toInt(),
                 0);
    }

    void documentWithoutRowWarns()
    {
        REQUIRE_TEST_SERVER();
        MessageRecorder messages;
        // Key 999 matches no payment. The result is one "Data tidak ditemukan" message and no
        // EAbort, unlike an unknown kind.
        PrintDocument(dkDetailAngsuran, 999, 0);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.lastText(), QStringLiteral("Data tidak ditemukan"));
    }

    void designWithNullKeyOpensTheTemplate()
    {
        REQUIRE_TEST_SERVER();
        MessageRecorder messages;
        bool opened = false;
        // The zero-delay timer fires only once the designer's modal loop is running. It then
        // checks that the open designer holds NotaAngsuran.fr3 and closes it with Rejected, so
        // PrintDocument can return. If no designer is open, opened stays false.
        QTimer::singleShot(0, [&] {
            if (auto *designer = qobject_cast<ReportDesigner *>(QApplication::activeModalWidget())) {
                opened = designer->fileName().endsWith(QStringLiteral("NotaAngsuran.fr3"));
                designer->done(QDialog::Rejected);
            }
        });
        // Mode 2 with a null key still opens the designer on the kind's template. Modes 0 and 1 do
        // nothing for a null key, and none of the three modes shows a message.
        PrintDocument(dkDetailAngsuran, QVariant(), 2);
        QVERIFY(opened);
        QVERIFY(messages.messages.isEmpty());
    }

private:
    // This holds the suite's database. It is null when no server is configured and is released in
    // cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
};

JELAVA_TEST_MAIN(PrintDocumentTest)
#include "tst_PrintDocument.moc"
