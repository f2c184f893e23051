// Hotels and their rooms: a hotel is saved with its own rooms in one
// transaction, new ids are taken inside it (and taken again when another
// workstation got there first), and the room grid follows the rules of
// "Tersedia" and "Jumlah".

#include "MasterFixture.h"
#include "MessageRecorder.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "masters/FormDataHotel.h"
#include "masters/HotelRoomModel.h"
#include "masters/HotelService.h"
#include "units/KxDB.h"
#include "units/MasterKeys.h"
#include "units/SqlLiterals.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QTableView>

namespace {

// Renders a hotel's rooms as type:tersedia:jmlruang, joined by commas in room-type order. For
// example, hotel 5 after init() gives "1:1:40,2:1:20,3:0:0".
QString rooms(int idHotel)
{
    return KxDB
        ->GetValue(QStringLiteral("select group_concat(concat(idtipekamar, ':', tersedia, ':', jmlruang) "
                                  "order by idtipekamar) from hotelruang where idhotel = %1")
                       .arg(idHotel),
                   vkText)
        .toString();
}

// City 1 and the address are fixed, so each test changes only what it needs. With no id,
// LoadHotelRooms gives one row per room type, each unticked with a count of 0, as the first test
// checks for the three seeded types.
THotelInput hotel(const QString &nama, const QVariant &id = QVariant())
{
    THotelInput in;
    in.id = id;
    in.nama = nama;
    in.idKota = 1;
    in.alamat = QStringLiteral("Jl. Ibrahim Al Khalil");
    in.rooms = LoadHotelRooms(*KxDB->FDBCon, id);
    return in;
}

} // namespace

// The schema database is made once in initTestCase, and init() restores the same rows before each
// test, so tests do not depend on each other's saves.
class HotelTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void newHotelTakesNextIdWithRoomRows();
    void savingWritesOnlyThisHotelsRooms();
    void concurrentAddTakesTheNextKey();
    void failedSaveLeavesNothing_data();
    void failedSaveLeavesNothing();
    void roomGridRules();
    void formSavesHotelWithRooms();
    void formCancelDropsRoomEdits();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void HotelTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    // The database is made once for the whole program, since building the schema takes seconds.
    m_db = CreateMasterDatabase(QStringLiteral("hotel"));
}

void HotelTest::cleanupTestCase()
{
    m_db.reset();
}

void HotelTest::init()
{
    ResetMasterData(*m_db);
    // After ResetMasterData has emptied both tables, hotels 5 and 7 are added, so the next new
    // hotel number is 8. The hotelruang columns are hotel, room type, tersedia and count, as
    // rooms() renders them. Hotel 7 has a row only for type 1.
    m_db->exec("insert into hotel (idhotel, nama, idkota) values (5, 'HILTON', 1), (7, 'DAR AL EIMAN', 2)");
    m_db->exec("insert into hotelruang values (5, 1, 1, 40), (5, 2, 1, 20), (5, 3, 0, 0), (7, 1, 1, 10)");
    m_messages = std::make_unique<MessageRecorder>();
    GrantEverything();
}

void HotelTest::cleanup()
{
    CloseAllForms();
    // Delivers pending deleteLater calls now. No event loop runs between tests, so closed forms
    // would otherwise outlive the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    CurrentUser.clear();
}

void HotelTest::newHotelTakesNextIdWithRoomRows()
{
    const THotelInput in = hotel("ZAMZAM TOWER");
    QCOMPARE(int(in.rooms.size()), 3);
    for (const THotelRoom &room : in.rooms) {
        QVERIFY(!room.tersedia);
        QCOMPARE(room.jmlRuang, 0);
    }
    // 8 is one more than the highest seeded hotel, 7. All three room rows are written even though
    // none is ticked.
    QCOMPARE(SaveHotel(m_db->connection(), in), 8);
    QCOMPARE(rooms(8), QString("1:0:0,2:0:0,3:0:0"));
    QCOMPARE(KxDB->GetValue("select concat(nama, '/', idkota, '/', alamat) from hotel where idhotel = 8", vkText)
                 .toString(),
             QString("ZAMZAM TOWER/1/Jl. Ibrahim Al Khalil"));
}

void HotelTest::savingWritesOnlyThisHotelsRooms()
{
    // This workstation reads hotel 7; another one changes hotel 5 meanwhile.
    THotelInput in = hotel("DAR AL EIMAN", 7);
    QCOMPARE(in.rooms[0].jmlRuang, 10);
    auto other = m_db->openSecondConnection();
    other->exec("update hotelruang set jmlruang = 55 where idhotel = 5 and idtipekamar = 1");
    // Hotel 5 gets a type 3 row through an upsert, so hotel 5 now differs from what this
    // workstation last saw.
    other->exec("insert into hotelruang values (5, 3, 1, 6) on duplicate key update tersedia = 1, jmlruang = 6");
    in.rooms[1].tersedia = true;
    in.rooms[1].jmlRuang = 12;
    // Row 0 is unticked while its count is 10, so the save writes 0.
    in.rooms[0].tersedia = false;   // not offered: no rooms
    in.rooms[0].jmlRuang = 10;
    QCOMPARE(SaveHotel(m_db->connection(), in), 7);
    // Type 3 had no row for hotel 7 and is written as 3:0:0. Hotel 5 keeps the other connection's
    // 55 and 6, because only hotel 7's rows are written.
    QCOMPARE(rooms(7), QString("1:0:0,2:1:12,3:0:0"));
    QCOMPARE(rooms(5), QString("1:1:55,2:1:20,3:1:6"));
}

void HotelTest::concurrentAddTakesTheNextKey()
{
    auto other = m_db->openSecondConnection();
    int attempts = 0;
    // On the first attempt NextKey gives 8, and the other connection takes 8 first. The insert
    // then fails on the primary key, so the block is run again and NextKey now gives 9.
    const qint64 id = InTransactionWithNewKey(m_db->connection(), [&](TKxConnection &tx) {
        ++attempts;
        const qint64 key = NextKey(tx, "hotel", "idhotel");
        // The other workstation saves a hotel with the same number first.
        if (attempts == 1)
            other->exec(QStringLiteral("insert into hotel (idhotel, nama, idkota) values (%1, 'SAFWAH', 1)").arg(key));
        tx.exec(QStringLiteral("insert into hotel (idhotel, nama, idkota) values (%1, 'ELAF', 1)").arg(key));
        return key;
    });
    QCOMPARE(attempts, 2);
    QCOMPARE(id, qint64(9));
    QCOMPARE(KxDB->GetValue("select group_concat(concat(idhotel, ':', nama) order by idhotel) from hotel where "
                            "idhotel > 7", vkText).toString(),
             QString("8:SAFWAH,9:ELAF"));
    // A duplicate of another unique key is not retried: it is the user's.
    attempts = 0;
    // ELAF already exists after the first part, so the insert collides on the name, as the
    // duplicate-name case below does. This error propagates after a single attempt.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, InTransactionWithNewKey(m_db->connection(), [&](TKxConnection &tx) {
        ++attempts;
        tx.exec(QStringLiteral("insert into hotel (idhotel, nama, idkota) values (%1, 'ELAF', 1)")
                    .arg(NextKey(tx, "hotel", "idhotel")));
        return 0;
    }));
    QCOMPARE(attempts, 1);
}

void HotelTest::failedSaveLeavesNothing_data()
{
    QTest::addColumn<QString>("nama");
    QTest::addColumn<int>("idKota");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");
    QTest::newRow("duplicate name") << "HILTON" << 1 << 3 << "Duplicate entry";
    // A name of only spaces is refused as if empty.
    QTest::newRow("no name") << "  " << 1 << 3 << "Nama Hotel harus diisi";
    QTest::newRow("no city") << "SAFWAH" << 0 << 3 << "Nama Kota harus diisi";
    // A count of -1 on a ticked room is refused. A count of 3 in the other rows lets their own
    // error be the one reported.
    QTest::newRow("negative rooms") << "SAFWAH" << 1 << -1 << "tidak boleh kurang dari 0";
}

void HotelTest::failedSaveLeavesNothing()
{
    QFETCH(QString, nama);
    QFETCH(int, idKota);
    QFETCH(int, count);
    QFETCH(QString, message);
    THotelInput in = hotel(nama);
    // A 0 in the data stands for no city and is passed as a null QVariant.
    in.idKota = idKota == 0 ? QVariant() : QVariant(idKota);
    in.rooms[0].tersedia = true;
    in.rooms[0].jmlRuang = count;
    try {
        SaveHotel(m_db->connection(), in);
        QFAIL("saved");
    } catch (const std::exception &e) {
        QVERIFY2(ExceptionText(e).contains(message), qPrintable(ExceptionText(e)));
    }
    // Still two hotels and no room rows outside 5 and 7, so a failure leaves neither the hotel nor
    // any of its rooms behind.
    QCOMPARE(KxDB->GetValue("select count(*) from hotel", vkInteger).toInt(), 2);
    QCOMPARE(KxDB->GetValue("select count(*) from hotelruang where idhotel not in (5, 7)", vkInteger).toInt(), 0);
}

void HotelTest::roomGridRules()
{
    // A new model starts in browse mode: the check box is not user-checkable and setData is
    // refused until setEditable(true).
    THotelRoomModel model;
    model.setRooms(LoadHotelRooms(m_db->connection(), 5));
    const QModelIndex tersedia = model.index(0, THotelRoomModel::ColTersedia);
    const QModelIndex jumlah = model.index(0, THotelRoomModel::ColJumlah);
    // Browsing: nothing can change.
    QVERIFY(!(model.flags(tersedia) & Qt::ItemIsUserCheckable));
    QVERIFY(!model.setData(jumlah, 3));
    model.setEditable(true);
    QVERIFY(model.flags(jumlah) & Qt::ItemIsEditable);
    QVERIFY(model.setData(jumlah, 42));
    // A negative count is refused and leaves the 42 in place.
    QVERIFY(!model.setData(jumlah, -1));
    QCOMPARE(model.data(jumlah).toInt(), 42);
    // Unticking sets the count to 0 and locks it.
    QVERIFY(model.setData(tersedia, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.data(jumlah).toInt(), 0);
    QVERIFY(!(model.flags(jumlah) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(jumlah, 5));
    QVERIFY(model.setData(tersedia, Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.flags(jumlah) & Qt::ItemIsEditable);
}

void HotelTest::formSavesHotelWithRooms()
{
    auto *form = new TfrmDataHotel;
    form->show();
    form->openList();
    QVERIFY(form->qryDaftar->locate("nama", "HILTON"));
    QCOMPARE(form->kamar->rowCount(), 3);
    QCOMPARE(form->kamar->rooms()[0].jmlRuang, 40);
    QVERIFY(!form->kamar->editable());

    // Insert replaces HILTON's rooms with a fresh list at count 0 and makes the grid editable.
    form->trigger(form->_Insert);
    QVERIFY(form->kamar->editable());
    QCOMPARE(form->kamar->rooms()[0].jmlRuang, 0);
    QTest::keyClicks(form->edtNama, "PULLMAN ZAMZAM");
    // The post fails without a city and leaves the form inserting, so the same record can be
    // posted again.
    form->btnPost->click();
    QCOMPARE(m_messages->lastText(), QString("Nama Kota harus diisi"));
    // The handler is armed before the click because the click shows the pick dialog modally and
    // returns only after it closes.
    WhenModal("TfrmDataKotaTujuan", [](TfrmData *dialog) { PickRow(dialog, "nama", "MAKKAH"); });
    form->kota.button->click();
    QCOMPARE(form->kota.edit->text(), QString("MAKKAH"));
    // Row 2 is room type 3; it must be ticked before its count can be set.
    form->kamar->setData(form->kamar->index(2, THotelRoomModel::ColTersedia), Qt::Checked, Qt::CheckStateRole);
    form->kamar->setData(form->kamar->index(2, THotelRoomModel::ColJumlah), 25);
    form->btnPost->click();
    // The recorded message is shown if the post did not finish.
    QVERIFY2(!form->qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    QCOMPARE(form->qryDaftar->value("idhotel").toInt(), 8);
    QCOMPARE(form->qryDaftar->text("kota"), QString("MAKKAH"));
    QCOMPARE(rooms(8), QString("1:0:0,2:0:0,3:1:25"));
    QVERIFY(!form->kamar->editable());
    QCOMPARE(form->kamar->rooms()[2].jmlRuang, 25);

    // Changing it reads the rooms fresh and writes them back with the hotel.
    m_db->openSecondConnection()->exec("update hotelruang set jmlruang = 30 where idhotel = 8 and idtipekamar = 3");
    // Another connection set type 3 to 30 after the form loaded. Edit reads the rooms again, so
    // the 30 is kept and written back with the new type 1 count.
    form->trigger(form->_Edit);
    QCOMPARE(form->kamar->rooms()[2].jmlRuang, 30);
    form->kamar->setData(form->kamar->index(0, THotelRoomModel::ColTersedia), Qt::Checked, Qt::CheckStateRole);
    form->kamar->setData(form->kamar->index(0, THotelRoomModel::ColJumlah), 4);
    form->btnPost->click();
    QCOMPARE(rooms(8), QString("1:1:4,2:0:0,3:1:30"));
    // Hotel 5 is untouched by the save of hotel 8.
    QCOMPARE(rooms(5), QString("1:1:40,2:1:20,3:0:0"));

    // Deleting the hotel takes its rooms along.
    form->trigger(form->_Delete);
    // Both the rooms and the hotel row are gone after the delete.
    QCOMPARE(KxDB->GetValue("select count(*) from hotelruang where idhotel = 8", vkInteger).toInt(), 0);
    QCOMPARE(KxDB->GetValue("select count(*) from hotel where idhotel = 8", vkInteger).toInt(), 0);
    form->close();
}

void HotelTest::formCancelDropsRoomEdits()
{
    auto *form = new TfrmDataHotel;
    form->show();
    form->openList();
    QVERIFY(form->qryDaftar->locate("nama", "DAR AL EIMAN"));
    form->trigger(form->_Edit);
    form->kamar->setData(form->kamar->index(0, THotelRoomModel::ColJumlah), 99);
    // Cancel reloads the rooms, so the 99 typed into the grid is dropped and the database keeps
    // 10.
    form->btnCancel->click();
    QVERIFY(!form->qryDaftar->isEditing());
    QCOMPARE(form->kamar->rooms()[0].jmlRuang, 10);
    QCOMPARE(rooms(7), QString("1:1:10"));
    // A duplicate name keeps the hotel and its rooms being edited.
    form->trigger(form->_Edit);
    form->kamar->setData(form->kamar->index(0, THotelRoomModel::ColJumlah), 11);
    form->edtNama->clear();
    QTest::keyClicks(form->edtNama, "HILTON");
    // The duplicate name is refused with a message. The form stays in edit with the grid's 11, and
    // nothing is written: the database still holds 10.
    form->btnPost->click();
    QCOMPARE(m_messages->lastText(), QString("Nama Hotel HILTON sudah ada"));
    QVERIFY(form->qryDaftar->isEditing());
    QCOMPARE(form->kamar->rooms()[0].jmlRuang, 11);
    QCOMPARE(rooms(7), QString("1:1:10"));
    form->close();
}

JELAVA_TEST_MAIN(HotelTest)
#include "tst_hotel.moc"
