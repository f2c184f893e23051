// The rooming list by stay: stays split where another hotel's night
// interrupts them and kept apart for two hotels of one city; the proposal
// with the registration's room type, without cancelled registrations, one
// stay for a participant where two hotels share a night; saving writes
// only the nights the schedule holds for the row's hotel (a 3-night stay
// of 40 participants is 120 rows), a participant moved to another hotel
// leaves the old hotel's nights; the refusals by name; loading the saved
// list; a save killed while it waits on a lock leaves the previous rows;
// the rooming document without cancelled registrations.

#include "DepartureFixture.h"
#include "access/MenuIndex.h"
#include "departure/DepartureDocuments.h"
#include "departure/RoomingService.h"
#include "reports/PrintDocument.h"
#include "units/KxErrors.h"
#include "TestMain.h"

namespace {

const QDate D(int day)
{
    return QDate(2025, 3, day);
}

QString staysOf(const std::vector<TStay> &stays)
{
    QStringList out;
    for (const TStay &s : stays)
        out << QStringLiteral("%1-%2 %3 %4 (%5)")
                   .arg(s.tglAwal.day())
                   .arg(s.tglAkhir.day())
                   .arg(s.kota, s.hotel)
                   .arg(s.nights.size());
    return out.join(QStringLiteral(", "));
}

QString linesOf(const std::vector<TRoomingLine> &lines)
{
    QStringList out;
    for (const TRoomingLine &l : lines)
        out << QStringLiteral("%1-%2 %3 %4 %5 %6")
                   .arg(l.tglAwal.day())
                   .arg(l.tglAkhir.day())
                   .arg(l.namaPeserta, l.namaHotel, l.tipeKamar, l.noKamar);
    return out.join(QStringLiteral(", "));
}

QString refusal(qint64 idPaket, const std::vector<TRoomingLine> &lines)
{
    try {
        SaveRooming(*KxDB->FDBCon, idPaket, lines);
    } catch (const EValidation &e) {
        return e.message();
    }
    return QString();
}

QString stored(const QString &condition = QStringLiteral("true"))
{
    return Rows(QStringLiteral("select idpendaftaran, day(tanggal), idhotel, idtipekamar, nokamar from roominglist "
                               "where %1 order by idpendaftaran, tanggal, idhotel")
                    .arg(condition));
}

// Makkah, Madinah, Makkah again in the same hotel.
void scheduleMakkahMadinahMakkah(TestDatabase &db)
{
    InsertNights(db, PaketUmroh, {{D(3), 1}, {D(4), 1}, {D(5), 1}, {D(6), 3}, {D(7), 3}, {D(8), 3}, {D(9), 1},
                                  {D(10), 1}});
}

} // namespace

class RoomingServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void staysSplitByHotelAndInterruption();
    void twoHotelsOfOneCityAreTwoStays();
    void proposalPerParticipantAndStay();
    void sharedNightGivesOneStay();
    void savesOnlyTheHotelsNights();
    void fortyParticipantsThreeNights();
    void movedParticipantLeavesTheOldHotel();
    void refuses_data();
    void refuses();
    void loadsTheSavedList();
    void killedSaveKeepsThePreviousRows();
    void documentLeavesOutCancelled();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void RoomingServiceTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    RegisterDepartureDocuments();
    m_db = CreatePilgrimDatabase(QStringLiteral("roomingservice"));
}

void RoomingServiceTest::init()
{
    ResetDepartureData(*m_db);
    GrantEverything();
    InsertJamaah(*m_db, 11, QStringLiteral("AHMAD"), PaketUmroh, 1, QDate(1970, 5, 1), true, 2);
    InsertJamaah(*m_db, 12, QStringLiteral("AISYAH"), PaketUmroh, 2, QDate(1975, 6, 1), true, 1);
    InsertJamaah(*m_db, 13, QStringLiteral("BATAL"), PaketUmroh, 1, QDate(1980, 1, 1), true, 1);
    m_db->exec("update pendaftaran set batal = 1 where idpendaftaran = 13");
}

void RoomingServiceTest::cleanupTestCase()
{
    m_db.reset();
}

void RoomingServiceTest::staysSplitByHotelAndInterruption()
{
    scheduleMakkahMadinahMakkah(*m_db);
    QCOMPARE(staysOf(LoadStays(*KxDB->FDBCon, PaketUmroh)),
             QString("3-5 MAKKAH HILTON MAKKAH (3), 6-8 MADINAH MOVENPICK MADINAH (3), 9-10 MAKKAH HILTON MAKKAH (2)"));
    // A date without any hotel (a night on the plane) does not split a stay.
    m_db->exec("delete from jadwalhotel");
    InsertNights(*m_db, PaketUmroh, {{D(3), 1}, {D(5), 1}});
    QCOMPARE(staysOf(LoadStays(*KxDB->FDBCon, PaketUmroh)), QString("3-5 MAKKAH HILTON MAKKAH (2)"));
}

void RoomingServiceTest::twoHotelsOfOneCityAreTwoStays()
{
    InsertNights(*m_db, PaketUmroh, {{D(3), 1}, {D(4), 1}, {D(5), 2}, {D(6), 2}});
    QCOMPARE(staysOf(LoadStays(*KxDB->FDBCon, PaketUmroh)),
             QString("3-4 MAKKAH HILTON MAKKAH (2), 5-6 MAKKAH PULLMAN ZAMZAM (2)"));
    QCOMPARE(linesOf(BuildRooming(*KxDB->FDBCon, PaketUmroh)),
             QString("3-4 AISYAH HILTON MAKKAH Double , 3-4 AHMAD HILTON MAKKAH Triple , "
                     "5-6 AISYAH PULLMAN ZAMZAM Double , 5-6 AHMAD PULLMAN ZAMZAM Triple "));
}

void RoomingServiceTest::proposalPerParticipantAndStay()
{
    scheduleMakkahMadinahMakkah(*m_db);
    QVERIFY(!RoomingExists(*KxDB->FDBCon, PaketUmroh));
    const std::vector<TRoomingLine> lines = BuildRooming(*KxDB->FDBCon, PaketUmroh);
    // Two live participants, three stays; the cancelled one is not there.
    QCOMPARE(lines.size(), std::size_t(6));
    QCOMPARE(linesOf(lines).count(QLatin1String("BATAL")), 0);
    QCOMPARE(lines.front().idTipeKamar.toLongLong(), 1);
    QCOMPARE(lines.front().namaPeserta, QString("AISYAH"));
    QCOMPARE(CountRows("roominglist"), 0);
}

void RoomingServiceTest::sharedNightGivesOneStay()
{
    // A split group: both hotels on the same nights.
    InsertNights(*m_db, PaketUmroh, {{D(3), 1}, {D(3), 2}, {D(4), 1}, {D(4), 2}});
    QCOMPARE(staysOf(LoadStays(*KxDB->FDBCon, PaketUmroh)),
             QString("3-4 MAKKAH HILTON MAKKAH (2), 3-4 MAKKAH PULLMAN ZAMZAM (2)"));
    const std::vector<TRoomingLine> lines = BuildRooming(*KxDB->FDBCon, PaketUmroh);
    QCOMPARE(linesOf(lines), QString("3-4 AISYAH HILTON MAKKAH Double , 3-4 AHMAD HILTON MAKKAH Triple "));
    const TStay stay = LoadStays(*KxDB->FDBCon, PaketUmroh).front();
    QCOMPARE(HotelsOfStay(*KxDB->FDBCon, PaketUmroh, stay).size(), std::size_t(2));
}

void RoomingServiceTest::savesOnlyTheHotelsNights()
{
    // The old build wrote every day from the first to the last night of a
    // hotel: the Madinah nights would have been booked in Makkah too.
    scheduleMakkahMadinahMakkah(*m_db);
    std::vector<TRoomingLine> lines = BuildRooming(*KxDB->FDBCon, PaketUmroh);
    for (TRoomingLine &l : lines)
        l.noKamar = QStringLiteral("K") + QString::number(l.idPendaftaran.toLongLong());
    QCOMPARE(SaveRooming(*KxDB->FDBCon, PaketUmroh, lines), 16);
    QCOMPARE(stored("idpendaftaran = 11"),
             QString("11:3:1:2:K11 11:4:1:2:K11 11:5:1:2:K11 11:6:3:2:K11 11:7:3:2:K11 11:8:3:2:K11 "
                     "11:9:1:2:K11 11:10:1:2:K11"));
    // A stay's dates given as one span still write only that hotel's nights.
    TRoomingLine wide = lines.front();
    wide.tglAwal = D(3);
    wide.tglAkhir = D(10);
    m_db->exec("delete from roominglist");
    QCOMPARE(SaveRooming(*KxDB->FDBCon, PaketUmroh, {wide}), 5);
}

void RoomingServiceTest::fortyParticipantsThreeNights()
{
    for (int i = 0; i < 38; ++i)
        InsertJamaah(*m_db, 100 + i, QStringLiteral("JAMAAH %1").arg(i, 2, 10, QLatin1Char('0')), PaketUmroh, 1 + i % 2,
                     QDate(1970, 1, 1), false, 3);
    InsertNights(*m_db, PaketUmroh, {{D(3), 1}, {D(4), 1}, {D(5), 1}});
    const std::vector<TRoomingLine> lines = BuildRooming(*KxDB->FDBCon, PaketUmroh);
    QCOMPARE(lines.size(), std::size_t(40));
    QCOMPARE(SaveRooming(*KxDB->FDBCon, PaketUmroh, lines), 120);
    QCOMPARE(CountRows("roominglist"), 120);
}

void RoomingServiceTest::movedParticipantLeavesTheOldHotel()
{
    InsertNights(*m_db, PaketUmroh, {{D(3), 1}, {D(3), 2}, {D(4), 1}, {D(4), 2}});
    std::vector<TRoomingLine> lines = BuildRooming(*KxDB->FDBCon, PaketUmroh);
    SaveRooming(*KxDB->FDBCon, PaketUmroh, lines);
    QCOMPARE(stored("idpendaftaran = 11"), QString("11:3:1:2: 11:4:1:2:"));
    // AHMAD moves to the other hotel of those nights.
    for (TRoomingLine &l : lines)
        if (l.idPendaftaran.toLongLong() == 11) {
            l.idHotel = 2;
            l.namaHotel = QStringLiteral("PULLMAN ZAMZAM");
            l.noKamar = QStringLiteral("501");
        }
    SaveRooming(*KxDB->FDBCon, PaketUmroh, lines);
    QCOMPARE(stored("idpendaftaran = 11"), QString("11:3:2:2:501 11:4:2:2:501"));
    QCOMPARE(stored("idpendaftaran = 12"), QString("12:3:1:1: 12:4:1:1:"));
    // The saved list shows the move.
    QCOMPARE(linesOf(LoadRooming(*KxDB->FDBCon, PaketUmroh)),
             QString("3-4 AISYAH HILTON MAKKAH Double , 3-4 AHMAD PULLMAN ZAMZAM Triple 501"));
}

void RoomingServiceTest::refuses_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("room type") << "type" << "Ada data rooming yang belum diisi\r\nAtas nama : AHMAD";
    QTest::newRow("hotel") << "hotel" << "Ada data rooming yang belum diisi\r\nAtas nama : AHMAD";
    QTest::newRow("hotel not scheduled then")
        << "madinah" << "Hotel MOVENPICK MADINAH tidak ada di jadwal tanggal 03 Mar 2025 s/d 04 Mar 2025\r\nAtas nama : AHMAD";
    QTest::newRow("two rooms one night") << "twice" << "AHMAD mendapat dua kamar pada tanggal 03 Mar 2025";
    QTest::newRow("cancelled") << "batal" << "BATAL bukan peserta paket ini, atau pendaftarannya sudah dibatalkan";
    QTest::newRow("room number too long") << "nomor" << "No.Kamar terlalu panjang: paling banyak 20 huruf (baris 2)";
}

void RoomingServiceTest::refuses()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    InsertNights(*m_db, PaketUmroh, {{D(3), 1}, {D(3), 2}, {D(4), 1}, {D(4), 2}, {D(5), 3}});
    std::vector<TRoomingLine> lines = BuildRooming(*KxDB->FDBCon, PaketUmroh);
    SaveRooming(*KxDB->FDBCon, PaketUmroh, lines);
    const QString before = stored();
    // lines: 3-4 AISYAH, 3-4 AHMAD, 5-5 AISYAH, 5-5 AHMAD
    TRoomingLine &ahmad = lines[1];
    QCOMPARE(ahmad.namaPeserta, QString("AHMAD"));
    if (change == "type")
        ahmad.idTipeKamar = QVariant();
    if (change == "hotel")
        ahmad.idHotel = QVariant();
    if (change == "madinah") {
        ahmad.idHotel = 3;
        ahmad.namaHotel = QStringLiteral("MOVENPICK MADINAH");
    }
    if (change == "twice") {
        TRoomingLine other = ahmad;
        other.idHotel = 2;
        lines.push_back(other);
    }
    if (change == "batal") {
        TRoomingLine cancelled = ahmad;
        cancelled.idPendaftaran = 13;
        cancelled.namaPeserta = QStringLiteral("BATAL");
        lines.push_back(cancelled);
    }
    if (change == "nomor")
        ahmad.noKamar = QStringLiteral("123456789012345678901");
    QCOMPARE(refusal(PaketUmroh, lines), message);
    QCOMPARE(stored(), before);
}

void RoomingServiceTest::loadsTheSavedList()
{
    scheduleMakkahMadinahMakkah(*m_db);
    std::vector<TRoomingLine> lines = BuildRooming(*KxDB->FDBCon, PaketUmroh);
    // Only AISYAH's rows are saved.
    std::vector<TRoomingLine> aisyah;
    for (TRoomingLine l : lines)
        if (l.idPendaftaran.toLongLong() == 12) {
            l.noKamar = QStringLiteral("A1");
            l.keterangan = QStringLiteral("lantai 5");
            aisyah.push_back(l);
        }
    SaveRooming(*KxDB->FDBCon, PaketUmroh, aisyah);
    QVERIFY(RoomingExists(*KxDB->FDBCon, PaketUmroh));
    const std::vector<TRoomingLine> loaded = RoomingOf(*KxDB->FDBCon, PaketUmroh);
    // AHMAD has no saved room: the stay's hotel, nothing else.
    QCOMPARE(linesOf(loaded), QString("3-5 AHMAD HILTON MAKKAH  , 3-5 AISYAH HILTON MAKKAH Double A1, "
                                      "6-8 AHMAD MOVENPICK MADINAH  , 6-8 AISYAH MOVENPICK MADINAH Double A1, "
                                      "9-10 AHMAD HILTON MAKKAH  , 9-10 AISYAH HILTON MAKKAH Double A1"));
    QCOMPARE(loaded[1].keterangan, QString("lantai 5"));
}

void RoomingServiceTest::killedSaveKeepsThePreviousRows()
{
    InsertNights(*m_db, PaketUmroh, {{D(3), 1}, {D(4), 1}, {D(5), 1}});
    std::vector<TRoomingLine> lines = BuildRooming(*KxDB->FDBCon, PaketUmroh);
    for (TRoomingLine &l : lines)
        l.noKamar = QStringLiteral("LAMA");
    SaveRooming(*KxDB->FDBCon, PaketUmroh, lines);
    const QString before = stored();
    for (TRoomingLine &l : lines)
        l.noKamar = QStringLiteral("BARU");
    // Another workstation holds AHMAD's last night; the save updates the
    // other rows, then waits for that one and is killed.
    bool waited = false;
    const QString error = KillWhileWaiting(
        *m_db,
        QStringLiteral("select * from roominglist where idpendaftaran = 11 and tanggal = '2025-03-05' for update"),
        [&](TKxConnection &connection) { SaveRooming(connection, PaketUmroh, lines); }, &waited);
    QVERIFY(waited);
    QVERIFY(!error.isEmpty());
    QCOMPARE(stored(), before);
    QCOMPARE(CountRows("roominglist", "nokamar = 'BARU'"), 0);
}

void RoomingServiceTest::documentLeavesOutCancelled()
{
    InsertNights(*m_db, PaketUmroh, {{D(3), 1}, {D(4), 1}});
    SaveRooming(*KxDB->FDBCon, PaketUmroh, BuildRooming(*KxDB->FDBCon, PaketUmroh));
    // A room saved before the registration was cancelled.
    m_db->exec("insert into roominglist (idpakettravel, tanggal, idhotel, idpendaftaran, idtipekamar) "
               "values (10, '2025-03-03', 1, 13, 1)");
    const auto rows = KxDB->OpenReadOnlyQuery(BuildDocumentSql(dkRoomingList, PaketUmroh));
    QCOMPARE(rows->recordCount(), 4);
    for (int r = 0; r < rows->recordCount(); ++r)
        QVERIFY(rows->textAt(r, rows->requireField(QStringLiteral("namapeserta"))) != QLatin1String("BATAL"));
}

JELAVA_TEST_MAIN(RoomingServiceTest)
#include "tst_roomingservice.moc"
