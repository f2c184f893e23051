// What completes a registration: its requirement documents renumbered with
// their pictures, the passport and visa links, recommendation letter
// numbers, and the statements of the registration and elimination lists.

#include "FollowUpFixture.h"
#include "followup/DocumentInputService.h"
#include "followup/LetterService.h"
#include "registration/RegistrationList.h"
#include "followup/TravelDocumentLink.h"
#include "units/DocumentNumbers.h"
#include "units/RowReader.h"
#include "TestMain.h"

#include <QBuffer>
#include <QImage>

namespace {

// An 8 x 8 single-colour JPEG, giving a small picture the picture checks can compare byte for
// byte.
QByteArray jpeg(const QColor &color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A picture is marked as replaced only when bytes are passed. Lines without bytes leave any stored
// picture alone.
TDokumenLine line(int idSyarat, bool syarat, bool diserahkan, const QByteArray &img = QByteArray())
{
    TDokumenLine l;
    l.idSyarat = idSyarat;
    l.disyaratkan = syarat;
    l.diserahkan = diserahkan;
    l.img = img;
    l.gantiGambar = !img.isEmpty();
    return l;
}

// Every letter uses the same employee, date and subject. Only the registration, institution,
// number and proposal vary.
TSuratRekomInput letter(qint64 idPendaftaran, int idInstansi, const QString &nomor, const QString &usulan)
{
    TSuratRekomInput in;
    in.idPendaftaran = idPendaftaran;
    in.idInstansi = idInstansi;
    in.idKaryawan = 1;
    in.tanggal = QDateTime(QDate(2026, 12, 21), QTime(10, 0));
    in.nomor = nomor;
    in.nomorUsulan = usulan;
    in.perihal = QStringLiteral("Rekomendasi pembuatan paspor");
    return in;
}

// Per listed registration: "id:installments:latest payment".
QStringList paymentColumns(const TPendaftaranListFilter &filter)
{
    // The installment count and latest payment id per registration. A registration with no payment
    // shows "-".
    const auto rows = KxDB->OpenReadOnlyQuery(PendaftaranListSql(filter) + QStringLiteral(" order by p.idpendaftaran"));
    const TKxRowReader in(*rows);
    QStringList listed;
    for (int r = 0; r < in.count(); ++r)
        listed << QStringLiteral("%1:%2:%3")
                      .arg(in.integer(r, "idpendaftaran"))
                      .arg(in.value(r, "sudahangsur").toString(), in.isNull(r, "idpendaftarbayar") ? QStringLiteral("-")
                                                                                                       : in.text(r, "idpendaftarbayar"));
    return listed;
}

QStringList listed(const TPendaftaranListFilter &filter)
{
    // Only the first column, the registration id, ordered by id.
    const auto rows = KxDB->OpenReadOnlyQuery(PendaftaranListSql(filter) + QStringLiteral(" order by p.idpendaftaran"));
    QStringList ids;
    for (int r = 0; r < rows->recordCount(); ++r)
        ids << rows->textAt(r, 0);
    return ids;
}

} // namespace

class FollowUpDocumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void documentsRenumbered();
    void documentsRefused_data();
    void documentsRefused();
    void passportOfThePilgrimOnly();
    void letterNumbersAcrossInstitutions();
    void listFilters();
    void paymentColumnsWithOrWithoutDates();
    void eliminationCondition();
    void batasPelunasanSetting_data();
    void batasPelunasanSetting();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void FollowUpDocumentsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("followupdocs"));
}

void FollowUpDocumentsTest::init()
{
    ResetRegistrationData(*m_db);
    // Foreign key checks are off only while the five tables are emptied, so the order of the
    // deletes does not matter.
    m_db->exec("set foreign_key_checks = 0");
    for (const char *table : {"syarat", "pendaftarrekom", "instansi", "paspor", "visa"})
        m_db->exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    m_db->exec("set foreign_key_checks = 1");
    // Three requirements, two institutions, and one passport each for pilgrims 1 and 2.
    m_db->exec("insert into syarat (idsyarat, nama) values (1, 'KTP'), (2, 'Kartu Keluarga'), (3, 'Buku Nikah')");
    m_db->exec("insert into instansi (idinstansi, nama, idkota) values (1, 'Kantor Imigrasi Bandung', 321), "
               "(2, 'Kemenag Bandung Barat', 321)");
    m_db->exec("insert into paspor (idpaspor, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) values "
               "(1, 1, '2025-01-10', 'C1234567', '2030-01-10', 'AHMAD FAUZI', 321), "
               "(2, 2, '2025-02-10', 'C7654321', '2030-02-10', 'SITI', 321)");
    ActAsAdministrator();
}

void FollowUpDocumentsTest::cleanupTestCase()
{
    m_db.reset();
}

void FollowUpDocumentsTest::documentsRenumbered()
{
    const qint64 id = NewRegistration();
    const QByteArray kk = jpeg(Qt::red);
    TInputDokumenInput in;
    in.idPendaftaran = id;
    in.dokumen = {line(1, true, true), line(2, true, true, kk), line(3, true, false)};
    // The three lines are stored with idx 1 to 3, and only the second carries a picture.
    QCOMPARE(SaveInputDokumen(*KxDB->FDBCon, in), 3);
    QCOMPARE(Rows(QStringLiteral("select idx, idsyarat, diserahkan, img is not null from pendaftardokumen "
                                 "where idpendaftaran = %1 order by idx").arg(id)),
             QStringLiteral("1 1 1 0; 2 2 1 1; 3 3 0 0"));
    // The form reads them back with the picture.
    std::vector<TDokumenLine> loaded = LoadDokumenLines(*KxDB->FDBCon, id);
    QCOMPARE(int(loaded.size()), 3);
    QCOMPARE(loaded[1].img, kk);
    // "KTP" unticked: the others move up, the picture not sent again stays.
    loaded[0].disyaratkan = false;
    in.dokumen = loaded;
    // The unticked KTP is dropped. Kartu Keluarga and Buku Nikah move to idx 1 and 2.
    QCOMPARE(SaveInputDokumen(*KxDB->FDBCon, in), 2);
    QCOMPARE(Rows(QStringLiteral("select idx, idsyarat, diserahkan from pendaftardokumen where idpendaftaran = %1 order by idx").arg(id)),
             QStringLiteral("1 2 1; 2 3 0"));
    // The form still loads all three requirements: KTP unticked, and the picture only on Kartu
    // Keluarga.
    for (const TDokumenLine &l : LoadDokumenLines(*KxDB->FDBCon, id)) {
        QCOMPARE(l.disyaratkan, l.idSyarat.toInt() != 1);
        QCOMPARE(l.img, l.idSyarat.toInt() == 2 ? kk : QByteArray());
    }
}

void FollowUpDocumentsTest::documentsRefused_data()
{
    QTest::addColumn<int>("kasus");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing ticked") << 0 << "Data persyaratan dokumen belum diisi";
    QTest::newRow("not a picture") << 1 << "";
    QTest::newRow("cancelled registration") << 2 << "Pendaftaran sudah dibatalkan";
}

void FollowUpDocumentsTest::documentsRefused()
{
    QFETCH(int, kasus);
    QFETCH(QString, message);
    const qint64 id = NewRegistration();
    TInputDokumenInput in;
    in.idPendaftaran = id;
    // Case 0 ticks nothing, case 1 sends bytes that are not an image, and case 2 cancels the
    // registration first.
    in.dokumen = {line(1, kasus != 0, true, kasus == 1 ? QByteArray("bukan gambar") : QByteArray())};
    if (kasus == 2)
        m_db->exec(QStringLiteral("update pendaftaran set batal = 1 where idpendaftaran = %1").arg(id));
    const QString refusal = Refusal([&] { SaveInputDokumen(*KxDB->FDBCon, in); });
    QVERIFY(!refusal.isEmpty());
    // Case 1's message is not fixed, so only a refusal of some kind is required.
    if (!message.isEmpty())
        QCOMPARE(refusal, message);
    QCOMPARE(CountRows(QStringLiteral("pendaftardokumen")), 0);
}

void FollowUpDocumentsTest::passportOfThePilgrimOnly()
{
    const qint64 id = NewRegistration();
    // Another pilgrim's passport is refused and nothing changes.
    QVERIFY(!Refusal([&] { LinkTravelDocument(*KxDB->FDBCon, PasporKind(), id, 2); }).isEmpty());
    QCOMPARE(Rows(QStringLiteral("select ifnull(idpaspor, 0), statuspaspor from pendaftaran where idpendaftaran = %1").arg(id)),
             QStringLiteral("0 0"));
    // Pilgrim 1 has a passport but no visa.
    QCOMPARE(LatestTravelDocument(*KxDB->FDBCon, PasporKind(), 1).nomor, QStringLiteral("C1234567"));
    QVERIFY(!LatestTravelDocument(*KxDB->FDBCon, VisaKind(), 1).assigned());
    // Linking its own passport sets both the passport id and the passport status.
    LinkTravelDocument(*KxDB->FDBCon, PasporKind(), id, 1);
    QCOMPARE(Rows(QStringLiteral("select idpaspor, statuspaspor from pendaftaran where idpendaftaran = %1").arg(id)),
             QStringLiteral("1 1"));
    // Linking a visa without choosing one is refused.
    QCOMPARE(Refusal([&] { LinkTravelDocument(*KxDB->FDBCon, VisaKind(), id, QVariant()); }),
             QStringLiteral("Data visa harus diisi"));
}

void FollowUpDocumentsTest::letterNumbersAcrossInstitutions()
{
    const qint64 id = NewRegistration();
    const QString first = ProposeDocumentNumber(*KxDB->FDBCon, dkSuratRekom);
    // Both letters go to institution 1 with their proposals taken as numbers, so each takes a new
    // one.
    const TSavedSuratRekom a = SaveSuratRekom(*KxDB->FDBCon, letter(id, 1, first, first));
    const QString second = ProposeDocumentNumber(*KxDB->FDBCon, dkSuratRekom);
    const TSavedSuratRekom b = SaveSuratRekom(*KxDB->FDBCon, letter(id, 1, second, second));
    QVERIFY(a.nomor.startsWith(QStringLiteral("REKOM")));
    QVERIFY(b.nomor.startsWith(QStringLiteral("REKOM")));
    QVERIFY(a.nomor != b.nomor);
    // The first letter's number typed for a letter to another institution.
    QCOMPARE(Refusal([&] { SaveSuratRekom(*KxDB->FDBCon, letter(id, 2, a.nomor, QString())); }),
             QStringLiteral("Nomor bukti Surat Rekomendasi sudah ada"));
    // Nor may a stored letter take another's number.
    TSuratRekomInput change = letter(id, 2, a.nomor, QString());
    // Letter b, stored, given a's number.
    change.id = b.id;
    QCOMPARE(Refusal([&] { SaveSuratRekom(*KxDB->FDBCon, change); }), QStringLiteral("Nomor bukti Surat Rekomendasi sudah ada"));
    // Re-saving a letter with its own number is fine.
    change.nomor = b.nomor;
    // Re-saving with its own number updates the letter in place.
    QCOMPARE(SaveSuratRekom(*KxDB->FDBCon, change).id, b.id);
    QCOMPARE(CountRows(QStringLiteral("pendaftarrekom")), 2);
    DeleteSuratRekom(*KxDB->FDBCon, a.id);
    QCOMPARE(CountRows(QStringLiteral("pendaftarrekom")), 1);
}

void FollowUpDocumentsTest::listFilters()
{
    const qint64 a = NewRegistration(1);
    const qint64 b = NewRegistration(2);
    // Only a is paid off and has its passport.
    m_db->exec(QStringLiteral("update pendaftaran set lunas = 1, statuspaspor = 1 where idpendaftaran = %1").arg(a));
    TPendaftaranListFilter f;
    f.dari = QDate(2026, 12, 1);
    f.sampai = QDate(2026, 12, 31);
    f.hariIni = QDate(2026, 12, 20);
    QCOMPARE(listed(f), (QStringList{QString::number(a), QString::number(b)}));
    // Paid off lists a only, and not yet paid lists b only.
    f.pembayaran = scSudah;
    QCOMPARE(listed(f), QStringList{QString::number(a)});
    f.pembayaran = scBelum;
    QCOMPARE(listed(f), QStringList{QString::number(b)});
    f.pembayaran = scAbaikan;
    // Passport not yet in lists b only.
    f.paspor = scBelum;
    QCOMPARE(listed(f), QStringList{QString::number(b)});
    f.paspor = scAbaikan;
    // Outside the dates unless the dates are ignored.
    f.dari = QDate(2027, 1, 1);
    f.sampai = QDate(2027, 1, 31);
    QVERIFY(listed(f).isEmpty());
    // With dates ignored, both registrations list again.
    f.filterTanggal = false;
    QCOMPARE(listed(f).size(), 2);
    // Cancelled and partner registrations are never listed.
    m_db->exec(QStringLiteral("update pendaftaran set batal = 1 where idpendaftaran = %1").arg(b));
    QCOMPARE(listed(f), QStringList{QString::number(a)});
    // The departure month.
    f.bulanBerangkat = QDate(2027, 4, 1);
    QVERIFY(listed(f).isEmpty());
    f.bulanBerangkat = QDate(2027, 3, 15);
    QCOMPARE(listed(f), QStringList{QString::number(a)});
}

void FollowUpDocumentsTest::paymentColumnsWithOrWithoutDates()
{
    const qint64 paying = NewRegistration(1);
    const qint64 none = NewRegistration(2);
    int next = 100;
    // Inserts an IDR payment of 1,000 for the paying registration, with ids counting from 101 and
    // the given sequence number.
    const auto pay = [&](int seq) {
        m_db->exec(QStringLiteral("insert into pendaftarbayar (idpendaftarbayar, idpendaftaran, seq, idpeserta, nomor, tanggal, "
                                  "idkaryawan, iduser, kodeuang, nominal) select %1, idpendaftaran, %2, idpeserta, 'B%1', "
                                  "'2026-12-21', 1, 1, 'IDR', 1000 from pendaftaran where idpendaftaran = %3")
                       .arg(++next)
                       .arg(seq)
                       .arg(paying));
    };
    // A month's list reads them row by row, the whole register grouped:
    // the same figures either way.
    const auto bothWays = [](const QStringList &expected) {
        TPendaftaranListFilter f;
        f.dari = QDate(2026, 12, 1);
        f.sampai = QDate(2026, 12, 31);
        f.hariIni = QDate(2026, 12, 20);
        QCOMPARE(paymentColumns(f), expected);
        f.filterTanggal = false;
        QCOMPARE(paymentColumns(f), expected);
        f.paspor = scBelum;
        QCOMPARE(paymentColumns(f), expected);
    };
    // Sequence 0 is the down payment. It counts as no installment, though its id is the latest
    // payment.
    pay(0);   // the down payment only
    bothWays({QStringLiteral("%1:0:101").arg(paying), QStringLiteral("%1:0:-").arg(none)});
    // Stops on failure so the second expectation does not repeat the same fault.
    if (QTest::currentTestFailed())
        return;
    pay(1);
    pay(2);
    // Two more payments make two installments, and 103 is now the latest.
    bothWays({QStringLiteral("%1:2:103").arg(paying), QStringLiteral("%1:0:-").arg(none)});
}

void FollowUpDocumentsTest::eliminationCondition()
{
    // Package 1 departs on 1 March 2027.
    const qint64 id = NewRegistration();
    TPendaftaranListFilter f;
    f.eliminasi = true;
    f.dari = QDate(2026, 12, 1);
    f.sampai = QDate(2026, 12, 31);
    f.batasPelunasan = 30;
    // 19 February is 10 days before departure, within the 30-day limit, and nothing has been paid
    // off.
    f.hariIni = QDate(2027, 2, 19);      // 10 days before: listed
    QCOMPARE(listed(f), QStringList{QString::number(id)});
    // 31 December is 60 days before departure, outside the limit.
    f.hariIni = QDate(2026, 12, 31);     // 60 days before, documents in: not listed
    QVERIFY(listed(f).isEmpty());
    TInputDokumenInput in;
    in.idPendaftaran = id;
    in.dokumen = {line(1, true, true), line(2, true, false)};
    SaveInputDokumen(*KxDB->FDBCon, in);
    // With one required document not handed in, the registration lists even 60 days before
    // departure.
    QCOMPARE(listed(f), QStringList{QString::number(id)});   // a document missing
    // The elimination list always filters by date.
    f.filterTanggal = false;
    f.dari = QDate(2027, 1, 1);
    f.sampai = QDate(2027, 1, 31);
    QVERIFY(listed(f).isEmpty());
}

void FollowUpDocumentsTest::batasPelunasanSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("days");
    // An empty or non-numeric setting gives 1 day. Surrounding spaces are ignored.
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("number") << "30" << 30;
    QTest::newRow("spaces") << " 14 " << 14;
    QTest::newRow("not a number") << "tiga puluh" << 1;
}

void FollowUpDocumentsTest::batasPelunasanSetting()
{
    QFETCH(QString, setting);
    QFETCH(int, days);
    QCOMPARE(BatasPelunasanHari(setting), days);
}

JELAVA_TEST_MAIN(FollowUpDocumentsTest)
#include "tst_followupdocuments.moc"
