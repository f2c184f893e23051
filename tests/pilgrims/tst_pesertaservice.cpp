// Saving a pilgrim as the register does it: the name and the sex required,
// the identity number unique (the other pilgrim named), lists and lengths
// checked, the photo within its column, the server's clock in last_update,
// a failed save leaving nothing behind, a pilgrim in use not deleted.

#include "PilgrimFixture.h"
#include "pilgrims/PesertaPhoto.h"
#include "pilgrims/PesertaService.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "TestMain.h"

namespace {

TPesertaInput validPilgrim()
{
    // A pilgrim that passes every check. Its name has spaces around it, which the save trims, so
    // later lookups use 'HASAN BASRI'.
    TPesertaInput in;
    in.noKtp = QStringLiteral("3273019901");
    in.nama = QStringLiteral("  HASAN BASRI ");
    in.jnsKelamin = QStringLiteral("Laki-laki");
    in.agama = QStringLiteral("ISLAM");
    in.statusNikah = QStringLiteral("Nikah");
    in.jenisMember = QStringLiteral("gold");
    in.kewarganegaraan = QStringLiteral("WNI");
    in.tglLahir = QDate(1975, 8, 17);
    in.idKota = 1;
    in.idPropinsi = 32;
    return in;
}

int count(const QString &condition)
{
    // The condition is pasted into the SQL as it stands. It is used only with fixed test text.
    return KxDB->GetValue(QStringLiteral("select count(*) from peserta where %1").arg(condition), vkInteger).toInt();
}

QString validationMessage(const TPesertaInput &in)
{
    // Returns the EValidation message, or an empty string when the save succeeds. Any other
    // exception passes through to the test.
    try {
        SavePeserta(*KxDB->FDBCon, in);
    } catch (const EValidation &e) {
        return e.message();
    }
    return QString();
}

} // namespace

class PesertaServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void savesNewPilgrim();
    void refusesInput_data();
    void refusesInput();
    void identityNumberIsUnique_data();
    void identityNumberIsUnique();
    void changeKeepsOrReplacesPhoto();
    void photoOverTheColumnIsRefused();
    void pilgrimInUseIsNotDeleted();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void PesertaServiceTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreatePilgrimDatabase(QStringLiteral("pesertaservice"));
}

void PesertaServiceTest::init()
{
    ResetPilgrimData(*m_db);
}

void PesertaServiceTest::cleanupTestCase()
{
    m_db.reset();
}

void PesertaServiceTest::savesNewPilgrim()
{
    // The one-second margin lets a last_update stored without fractions of a second still compare
    // as not earlier than before.
    const QDateTime before = KxDB->GetServerTime().addSecs(-1);
    const int id = SavePeserta(*KxDB->FDBCon, validPilgrim());
    // The fixture already holds pilgrims 1 and 2, so a new id must be larger.
    QVERIFY(id > 2);
    const auto row = KxDB->OpenReadOnlyQuery(QStringLiteral("select * from peserta where idpeserta = %1").arg(id));
    QCOMPARE(row->recordCount(), 1);
    QCOMPARE(row->text("nama"), QString("HASAN BASRI"));
    QCOMPARE(row->text("jnskelamin"), QString("Laki-laki"));
    QCOMPARE(row->value("tgllahir").toDate(), QDate(1975, 8, 17));
    QCOMPARE(row->asInteger("idkota"), 1);
    // idkotalahir was not given and stays null, while idkecamatan reads as 0 through asInteger.
    // img is null because no photo was given.
    QVERIFY(row->isNull("idkotalahir"));
    QCOMPARE(row->asInteger("idpropinsi"), 32);
    QCOMPARE(row->asInteger("idkecamatan"), 0);
    QCOMPARE(row->text("jenismember"), QString("gold"));
    QVERIFY(row->isNull("img"));
    QVERIFY(!row->isNull("input_date"));
    QVERIFY(row->asDateTime("last_update") >= before);
}

void PesertaServiceTest::refusesInput_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Each row spoils one field of the valid pilgrim, and only the start of the message is
    // compared. A name of spaces counts as no name.
    QTest::newRow("no name") << "nama" << "   " << "Nama Peserta harus diisi";
    QTest::newRow("no sex") << "jnskelamin" << "" << "Jenis Kelamin harus diisi";
    QTest::newRow("unknown sex") << "jnskelamin" << "L" << "Jenis Kelamin \"L\" tidak dikenal";
    QTest::newRow("unknown blood type") << "goldarah" << "C" << "Gol Darah \"C\" tidak dikenal";
    QTest::newRow("unknown education") << "pendidikan" << "SLTA" << "Pendidikan Terakhir \"SLTA\" tidak dikenal";
    // 21 digits are too many for the identity number, and the 16-character phone number below is
    // too long as well.
    QTest::newRow("long identity") << "noktp" << QString(21, QLatin1Char('9')) << "No Identitas terlalu panjang";
    QTest::newRow("long phone") << "hp" << "0812345678901234" << "Handphone terlalu panjang";
    // The value is a number of days after the server's today: a birth date of today (0) and one a
    // year ahead (366) are both refused.
    QTest::newRow("born today") << "tgllahir" << "0" << "Tgl Lahir harus sebelum hari ini";
    QTest::newRow("born next year") << "tgllahir" << "366" << "Tgl Lahir harus sebelum hari ini";
}

void PesertaServiceTest::refusesInput()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    TPesertaInput in = validPilgrim();
    if (field == "nama")
        in.nama = value;
    else if (field == "jnskelamin")
        in.jnsKelamin = value;
    else if (field == "goldarah")
        in.golDarah = value;
    else if (field == "pendidikan")
        in.pendidikan = value;
    else if (field == "noktp")
        in.noKtp = value;
    else if (field == "hp")
        in.hp = value;
    else if (field == "tgllahir")   // days after the server's today
        in.tglLahir = KxDB->GetServerTime().date().addDays(value.toInt());
    // Whatever the message, a refused save must leave no HASAN BASRI row behind.
    const QString shown = validationMessage(in);
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    QCOMPARE(count("nama = 'HASAN BASRI'"), 0);
}

void PesertaServiceTest::identityNumberIsUnique_data()
{
    QTest::addColumn<QString>("noktp");
    QTest::addColumn<QString>("message");
    // 3273010102 belongs to SITI AMINAH (id 2) in the fixture. Spaces around the number are
    // trimmed before the check, and the message quotes the trimmed number.
    QTest::newRow("taken") << "3273010102" << "No Identitas 3273010102 sudah dipakai oleh peserta SITI AMINAH (id 2)";
    QTest::newRow("taken, with spaces") << " 3273010102 " << "No Identitas 3273010102 sudah dipakai oleh peserta SITI AMINAH";
    // An empty number is refused when another pilgrim, BUDI with id 9, already has none.
    QTest::newRow("empty twice") << "" << "No Identitas harus diisi: peserta BUDI (id 9) sudah tersimpan tanpa No Identitas";
}

void PesertaServiceTest::identityNumberIsUnique()
{
    QFETCH(QString, noktp);
    QFETCH(QString, message);
    // BUDI is inserted for every data row, though only the "empty twice" row depends on him.
    m_db->exec("insert into peserta (idpeserta, noktp, nama, jnskelamin) values (9, '', 'BUDI', 'Laki-laki')");
    TPesertaInput in = validPilgrim();
    in.noKtp = noktp;
    const QString shown = validationMessage(in);
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    QCOMPARE(count("nama = 'HASAN BASRI'"), 0);

    // The owner itself may keep its number when it is changed.
    TPesertaInput owner = validPilgrim();
    owner.id = 2;
    owner.noKtp = QStringLiteral("3273010102");
    owner.nama = QStringLiteral("SITI AMINAH HASAN");
    owner.jnsKelamin = QStringLiteral("Perempuan");
    // Saving with id 2 updates SITI AMINAH's own row and returns that id, although her number is
    // already in use, by her.
    QCOMPARE(SavePeserta(*KxDB->FDBCon, owner), 2);
    QCOMPARE(count("idpeserta = 2 and nama = 'SITI AMINAH HASAN'"), 1);
}

void PesertaServiceTest::changeKeepsOrReplacesPhoto()
{
    TPesertaInput in = validPilgrim();
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    // A 600x400 picture is encoded to 450x300, and the stored bytes must equal the encoded ones
    // exactly.
    in.img = EncodePhoto(picture);
    const int id = SavePeserta(*KxDB->FDBCon, in);
    const QByteArray stored = LoadPesertaPhoto(*KxDB->FDBCon, id);
    QCOMPARE(stored, *in.img);
    QCOMPARE(QImage::fromData(stored).size(), QSize(450, 300));

    // A change without a new photo leaves the stored one.
    in.id = id;
    // An img holding no value keeps the stored photo, while an img holding an empty array, below,
    // removes it and leaves the column null.
    in.img.reset();
    in.alamat = QStringLiteral("Jl. Dago 1");
    SavePeserta(*KxDB->FDBCon, in);
    QCOMPARE(LoadPesertaPhoto(*KxDB->FDBCon, id), stored);
    // An empty photo removes it.
    in.img = QByteArray();
    SavePeserta(*KxDB->FDBCon, in);
    QVERIFY(LoadPesertaPhoto(*KxDB->FDBCon, id).isEmpty());
    QCOMPARE(count(QStringLiteral("idpeserta = %1 and img is null").arg(id)), 1);
}

void PesertaServiceTest::photoOverTheColumnIsRefused()
{
    TPesertaInput in = validPilgrim();
    // One byte over PhotoMaxBytes is refused, and no row is left.
    in.img = QByteArray(PhotoMaxBytes + 1, 'x');
    QVERIFY(validationMessage(in).startsWith("Foto terlalu besar"));
    QCOMPARE(count("nama = 'HASAN BASRI'"), 0);
    // Exactly PhotoMaxBytes is accepted, so the limit is inclusive.
    in.img = QByteArray(PhotoMaxBytes, 'x');
    const int id = SavePeserta(*KxDB->FDBCon, in);
    // Stored whole, not cut.
    QCOMPARE(LoadPesertaPhoto(*KxDB->FDBCon, id).size(), PhotoMaxBytes);
}

void PesertaServiceTest::pilgrimInUseIsNotDeleted()
{
    // A registration referring to pilgrim 1 makes its delete fail with EDatabaseError and keeps
    // the row. Pilgrim 2 has no registration and is deleted.
    InsertPaket(*m_db, 1, QStringLiteral("UMROH MARET"));
    InsertPendaftaran(*m_db, 1, 1, 1);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, DeletePeserta(*KxDB->FDBCon, 1));
    QCOMPARE(count("idpeserta = 1"), 1);
    DeletePeserta(*KxDB->FDBCon, 2);
    QCOMPARE(count("idpeserta = 2"), 0);
}

JELAVA_TEST_MAIN(PesertaServiceTest)
#include "tst_pesertaservice.moc"
