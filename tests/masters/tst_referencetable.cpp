// The one service of the small reference tables (airlines, room types,
// workplaces, package kinds, banks, institutions...), as their lists and
// jelavactl save through it: the name trimmed and required with the list's
// caption naming its column, texts within their columns, a change written
// onto the stored row, the rights of the table's menu, a row still in use
// kept, and the institutions numbered the highest plus one.

#include "MasterFixture.h"
#include "Refusal.h"
#include "access/MenuIndex.h"
#include "masters/ReferenceTable.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "TestMain.h"

namespace {

// Reads one value as text through the application's connection, so the tests check what was
// actually written.
QString storedReference(const QString &sql)
{
    return KxDB->GetValue(sql, vkText).toString();
}

// Maps a data-row table name to its service description. Any name not listed, including
// "tempatkerja", falls through to TempatKerjaTable, so a misspelt name silently tests the
// workplace table.
const TReferenceTable &referenceTableNamed(const QString &table)
{
    if (table == "maskapai")
        return MaskapaiTable();
    if (table == "tipekamar")
        return TipeKamarTable();
    if (table == "instansi")
        return InstansiTable();
    if (table == "bank")
        return BankTable();
    return TempatKerjaTable();
}

} // namespace

class ReferenceTableTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void savesAndChanges();
    void refusals_data();
    void refusals();
    void rowInUseIsKept();
    void institutionsNumberedHighestPlusOne();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void ReferenceTableTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateMasterDatabase(QStringLiteral("referencetable"));
}

void ReferenceTableTest::init()
{
    ResetMasterData(*m_db);
    GrantEverything();
}

void ReferenceTableTest::cleanupTestCase()
{
    // Clears the rights granted during the tests so they do not outlive this case.
    CurrentUser.clear();
    m_db.reset();
}

void ReferenceTableTest::savesAndChanges()
{
    TReferenceRow row;
    // The spaces around the name and phone must be trimmed before storing, giving "GARUDA
    // INDONESIA/Jakarta/021-123".
    row.nama = QStringLiteral("  GARUDA INDONESIA ");
    row.alamat = QStringLiteral("Jakarta");
    row.telp = QStringLiteral(" 021-123 ");
    const QVariant id = SaveReferenceRow(*KxDB->FDBCon, MaskapaiTable(), row);
    QVERIFY(id.toLongLong() > 0);
    QCOMPARE(storedReference(QStringLiteral("select concat_ws('/', namamaskapai, alamat, telp) from maskapai where idmaskapai = %1")
                                 .arg(id.toLongLong())),
             QString("GARUDA INDONESIA/Jakarta/021-123"));
    // The change starts from the loaded row, so alamat and telp keep their stored values. The same
    // id coming back shows the save updated the row rather than adding one.
    TReferenceRow changed = LoadReferenceRow(*KxDB->FDBCon, MaskapaiTable(), id);
    changed.nama = QStringLiteral("SAUDIA");
    QCOMPARE(SaveReferenceRow(*KxDB->FDBCon, MaskapaiTable(), changed).toLongLong(), id.toLongLong());
    QCOMPARE(storedReference(QStringLiteral("select concat_ws('/', namamaskapai, alamat, telp) from maskapai where idmaskapai = %1")
                                 .arg(id.toLongLong())),
             QString("SAUDIA/Jakarta/021-123"));

    TReferenceRow room;
    room.nama = QStringLiteral("Quint");
    // For room types jumlah is stored in jmlbed, so "Quint" and 5 read back as "Quint5".
    room.jumlah = 5;
    const QVariant roomId = SaveReferenceRow(*KxDB->FDBCon, TipeKamarTable(), room);
    QCOMPARE(storedReference(QStringLiteral("select concat(nama, jmlbed) from tipekamar where idtipekamar = %1").arg(roomId.toLongLong())),
             QString("Quint5"));

    // A package kind without its kind of travel stores none (NULL), not an
    // empty text.
    TReferenceRow kind;
    kind.nama = QStringLiteral("Umroh Plus");
    // A jenis of only spaces trims to empty and is stored as NULL, which ifnull turns into the
    // text "null".
    kind.jenis = QStringLiteral("  ");
    const QVariant kindId = SaveReferenceRow(*KxDB->FDBCon, JnsPaketTable(), kind);
    QCOMPARE(storedReference(QStringLiteral("select concat(nama, '/', ifnull(jenis, 'null')) from jnspaket where idjnspaket = %1")
                                 .arg(kindId.toLongLong())),
             QString("Umroh Plus/null"));
}

void ReferenceTableTest::refusals_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("nama");
    // A menu index: the test grants view, insert, edit and delete on that menu only.
    QTest::addColumn<int>("granted");
    QTest::addColumn<QString>("message");
    QTest::newRow("airline without a name") << "maskapai" << "   " << int(miMaskapai) << "Nama Maskapai harus diisi";
    QTest::newRow("room type without a name") << "tipekamar" << "" << int(miTipeKamar) << "Nama Tipe Kamar harus diisi";
    // Workplaces go by miPeserta's rights, and their caption names the column "Nama Perusahaan".
    QTest::newRow("workplace without a name") << "tempatkerja" << "" << int(miPeserta) << "Nama Perusahaan harus diisi";
    // 31 characters, one more than the 30 allowed by the message.
    QTest::newRow("workplace name too long") << "tempatkerja" << QString(31, QLatin1Char('A')) << int(miPeserta)
                                             << "Nama Perusahaan terlalu panjang: paling banyak 30 huruf";
    // The name is valid, but rights exist only on the room types' menu. The refusal is about
    // rights, so each table checks its own menu.
    QTest::newRow("airline under another menu's right") << "maskapai" << "LION" << int(miTipeKamar)
                                                        << "Anda tidak diperkenankan mengakses menu ini";
    QTest::newRow("bank without a name") << "bank" << " " << int(miBank) << "Nama Bank harus diisi";
    QTest::newRow("institution without a name") << "instansi" << "" << int(miPermohonanPaspor)
                                                << "Nama Instansi harus diisi";
    // The name comes first, then the city the list asks for.
    QTest::newRow("institution without its city") << "instansi" << "KANTOR IMIGRASI" << int(miPermohonanPaspor)
                                                  << "Nama Kota harus diisi";
}

void ReferenceTableTest::refusals()
{
    QFETCH(QString, table);
    QFETCH(QString, nama);
    QFETCH(int, granted);
    QFETCH(QString, message);
    const TReferenceTable &reference = referenceTableNamed(table);
    GrantOnly(granted, rmView | rmInsert | rmEdit | rmDelete);
    // The count taken before the save must match the count after it: a refused save adds no row.
    const int before = KxDB->GetValue(QStringLiteral("select count(*) from %1").arg(table), vkInteger).toInt();
    TReferenceRow row;
    row.nama = nama;
    QString refusal;
    try {
        SaveReferenceRow(*KxDB->FDBCon, reference, row);
    } catch (const std::exception &e) {
        refusal = ExceptionText(e);
    }
    QCOMPARE(refusal, message);
    QCOMPARE(KxDB->GetValue(QStringLiteral("select count(*) from %1").arg(table), vkInteger).toInt(), before);
}

void ReferenceTableTest::rowInUseIsKept()
{
    m_db->exec("insert into tempatkerja (idtempatkerja, namatempatkerja) values (7, 'PT MAJU')");
    m_db->exec("update peserta set idtempatkerja = 7 where idpeserta = 1");
    // While a peserta row points at workplace 7, the delete must throw EDatabaseError, and the row
    // must still be there.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, DeleteReferenceRow(*KxDB->FDBCon, TempatKerjaTable(), 7));
    QCOMPARE(storedReference("select namatempatkerja from tempatkerja where idtempatkerja = 7"), QString("PT MAJU"));
    // With the reference cleared the delete goes through. The count is compared as the text "0"
    // because storedReference reads text.
    m_db->exec("update peserta set idtempatkerja = null");
    DeleteReferenceRow(*KxDB->FDBCon, TempatKerjaTable(), 7);
    QCOMPARE(storedReference("select count(*) from tempatkerja"), QString("0"));
}

void ReferenceTableTest::institutionsNumberedHighestPlusOne()
{
    // The highest existing id is 41, so the new institution is expected to get 41 + 1 = 42.
    m_db->exec("insert into instansi (idinstansi, nama, idkota) values (41, 'KANTOR IMIGRASI BANDUNG', 1)");
    TReferenceRow row;
    row.nama = QStringLiteral(" KEMENAG KOTA BANDUNG ");
    row.idKota = 1;
    row.alamat = QStringLiteral("Jl. Soekarno Hatta");
    QCOMPARE(SaveReferenceRow(*KxDB->FDBCon, InstansiTable(), row).toLongLong(), 42);
    QCOMPARE(storedReference("select concat_ws('/', nama, idkota, alamat) from instansi where idinstansi = 42"),
             QString("KEMENAG KOTA BANDUNG/1/Jl. Soekarno Hatta"));
    // Loading restores idKota from the stored row. Changing only telp keeps id 42 and the stored
    // name.
    TReferenceRow changed = LoadReferenceRow(*KxDB->FDBCon, InstansiTable(), 42);
    QCOMPARE(changed.idKota.toInt(), 1);
    changed.telp = QStringLiteral("022-7");
    QCOMPARE(SaveReferenceRow(*KxDB->FDBCon, InstansiTable(), changed).toLongLong(), 42);
    QCOMPARE(storedReference("select concat_ws('/', nama, telp) from instansi where idinstansi = 42"),
             QString("KEMENAG KOTA BANDUNG/022-7"));
}

JELAVA_TEST_MAIN(ReferenceTableTest)
#include "tst_referencetable.moc"
