// Saving a package as the package window does it: the required fields, the
// dates, price and quota refused with their messages, the departure month
// and duration (computed by the save when none was given, kept when typed); the package and its airlines in one transaction under the
// id the insert produced (another workstation's package never receives
// them, and a failed save loses none); deleting a package in use; the
// facilities written as lines 1..n and nothing written for an empty list.

#include "PilgrimFixture.h"
#include "pilgrims/FasilitasService.h"
#include "pilgrims/PaketService.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "TestMain.h"

namespace {

// Builds a package that passes every check: the departure date (1 March 2025) comes before the
// return (12 March), quota and harga are positive, and the two airline lines are one "berangkat"
// and one "pulang" marked transit. Each refusesPackage row spoils exactly one field of it, so the
// expected message belongs to that field alone.
TPaketInput validPaket()
{
    TPaketInput in;
    in.nama = QStringLiteral("UMROH RAMADHAN 2025");
    in.deskripsi = QStringLiteral("12 hari, hotel bintang 5");
    in.lamaWaktu = QStringLiteral("12 Hr");
    in.kodeUang = QStringLiteral("USD");
    in.harga = Decimal::fromText("2750.50");
    in.idJnsPaket = 1;
    in.quota = 45;
    in.blnThnBerangkat = QDate(2025, 3, 1);
    in.jadwalPulang = QDateTime(QDate(2025, 3, 12), QTime(0, 0));
    in.idTipeKamar = 2;
    // The transit flags false and true are read back by airlinesOf as ":0" and ":1", giving
    // "1:berangkat:0 2:pulang:1".
    in.maskapai = {{1, QString(), QStringLiteral("berangkat"), false}, {2, QString(), QStringLiteral("pulang"), true}};
    return in;
}

// Returns the EValidation message, or an empty string when the save went through. Any other
// exception type is not caught, so it fails the test instead of counting as a refusal.
QString refusal(const TPaketInput &in)
{
    try {
        SavePaket(*KxDB->FDBCon, in);
    } catch (const EValidation &e) {
        return e.message();
    }
    return QString();
}

// Reads back a package's airline lines as "idmaskapai:status:transit", joined by spaces and
// ordered by idpakettravelmaskapai. A null status becomes empty through coalesce, and a package
// with no lines yields an empty string.
QString airlinesOf(int idPaket)
{
    const auto rows = KxDB->OpenReadOnlyQuery(
        QStringLiteral("select concat(idmaskapai, ':', coalesce(status, ''), ':', transit) from pakettravelmaskapai "
                       "where idpakettravel = %1 order by idpakettravelmaskapai")
            .arg(idPaket));
    QStringList lines;
    for (int r = 0; r < rows->recordCount(); ++r)
        lines << rows->textAt(r, 0);
    return lines.join(QLatin1Char(' '));
}

// qty is parsed from text so that amounts such as "0.5" reach the Decimal exactly. untuk falls
// back to "semua" when no value is given.
TFasilitasLine line(qint64 idBarang, const char *qty, bool ticked, const char *untuk = "semua")
{
    TFasilitasLine l;
    l.idBarang = idBarang;
    l.qty = Decimal::fromText(qty);
    l.fasilitas = ticked;
    l.untuk = QString::fromLatin1(untuk);
    return l;
}

// Reads stored facility rows as "idx:idbarang:qty:untuk" in idx order. facilitiesAreLinesOneToN
// uses this to check that idx runs 1..n.
QString facilitiesOf(int idPaket)
{
    const auto rows = KxDB->OpenReadOnlyQuery(
        QStringLiteral("select idx, idbarang, qty, untuk from fasilitas where idpakettravel = %1 order by idx").arg(idPaket));
    QStringList lines;
    for (int r = 0; r < rows->recordCount(); ++r)
        lines << QStringLiteral("%1:%2:%3:%4").arg(rows->textAt(r, 0), rows->textAt(r, 1),
                                                    rows->decimalAt(r, 2).toString(), rows->textAt(r, 3));
    return lines.join(QLatin1Char(' '));
}

} // namespace

class PaketServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void lamaWaktu_data();
    void lamaWaktu();
    void missingFlightLegs_data();
    void missingFlightLegs();
    void refusesPackage_data();
    void refusesPackage();
    void savesPackageWithItsAirlines();
    void durationFollowsTheDatesWhenNoneGiven_data();
    void durationFollowsTheDatesWhenNoneGiven();
    void airlinesFollowTheInsertedId();
    void failedSaveKeepsTheAirlines();
    void removedAirlineIsRemoved();
    void packageInUseIsNotDeleted();
    void facilitiesAreLinesOneToN();
    void facilitiesRefused_data();
    void facilitiesRefused();
    void facilitiesListEveryGood();

private:
    // Created once in initTestCase and dropped in cleanupTestCase. Its data is reset before every
    // test function and data row.
    std::unique_ptr<TestDatabase> m_db;
};

void PaketServiceTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreatePilgrimDatabase(QStringLiteral("paketservice"));
}

void PaketServiceTest::init()
{
    // The reset runs before each data row too. This is what lets refusesPackage expect empty
    // tables and failedSaveKeepsTheAirlines expect a total of exactly one package.
    ResetPilgrimData(*m_db);
}

void PaketServiceTest::cleanupTestCase()
{
    m_db.reset();
}

void PaketServiceTest::lamaWaktu_data()
{
    QTest::addColumn<QDate>("berangkat");
    QTest::addColumn<QDate>("pulang");
    QTest::addColumn<QString>("lama");
    // LamaWaktu counts both end days. 1 to 10 March is 9 days apart, so "10 Hr", and the same day
    // gives "1 Hr". 25 Feb to 5 Mar 2024 crosses the leap day: 4 days to the 29th plus 5 is 9
    // apart, so "10 Hr". An earlier or invalid return date gives an empty string.
    QTest::newRow("1st to 10th") << QDate(2024, 3, 1) << QDate(2024, 3, 10) << "10 Hr";
    QTest::newRow("1st to 12th") << QDate(2024, 3, 1) << QDate(2024, 3, 12) << "12 Hr";
    QTest::newRow("same day") << QDate(2024, 3, 1) << QDate(2024, 3, 1) << "1 Hr";
    QTest::newRow("over february") << QDate(2024, 2, 25) << QDate(2024, 3, 5) << "10 Hr";
    QTest::newRow("return earlier") << QDate(2024, 3, 10) << QDate(2024, 3, 1) << "";
    QTest::newRow("no return") << QDate(2024, 3, 10) << QDate() << "";
}

void PaketServiceTest::lamaWaktu()
{
    QFETCH(QDate, berangkat);
    QFETCH(QDate, pulang);
    QFETCH(QString, lama);
    QCOMPARE(LamaWaktu(berangkat, pulang), lama);
}

void PaketServiceTest::refusesPackage_data()
{
    // change names the one field refusesPackage spoils, and message is the exact EValidation text
    // expected. In the messages, line numbers count from 1: index 1 of maskapai is reported as
    // "baris 2" and index 0 as "baris 1".
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "nama" << "Nama paket perjalanan harus diisi";
    QTest::newRow("no kind") << "jenis" << "Jenis paket harus diisi";
    QTest::newRow("no currency") << "uang" << "Mata uang harus diisi";
    QTest::newRow("price 0") << "harga0" << "Harga normal harus diisi";
    QTest::newRow("price below 0") << "hargaminus" << "Harga normal tidak boleh kurang dari 0";
    QTest::newRow("price too large") << "hargabesar" << "Harga normal terlalu besar";
    QTest::newRow("quota 0") << "quota0" << "Quota harus diisi";
    QTest::newRow("quota below 0") << "quotaminus" << "Quota harus antara 1 dan 32767";
    QTest::newRow("return before departure") << "pulang" << "Tanggal pulang tidak boleh kurang dari tanggal berangkat";
    QTest::newRow("airline line without airline") << "maskapai" << "Nama Maskapai harus diisi (baris 2)";
    QTest::newRow("unknown leg") << "status" << "Status maskapai \"kembali\" tidak dikenal; pilih salah satu: berangkat, pulang, transit (baris 1)";
}

void PaketServiceTest::refusesPackage()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    // Each branch changes a single field. A change name matched by no branch would leave the
    // package valid, refusal would return empty, and the compare would fail.
    TPaketInput in = validPaket();
    if (change == "nama")
        in.nama = QStringLiteral("  ");
    else if (change == "jenis")
        in.idJnsPaket = QVariant();
    else if (change == "uang")
        in.kodeUang.clear();
    else if (change == "harga0")
        in.harga = Decimal();
    else if (change == "hargaminus")
        in.harga = Decimal(-5);
    else if (change == "hargabesar")
        in.harga = Decimal::fromText("1000000000000000");
    else if (change == "quota0")
        in.quota = 0;
    else if (change == "quotaminus")
        in.quota = -3;
    else if (change == "pulang")
        in.jadwalPulang = QDateTime(QDate(2025, 2, 28), QTime(23, 0));
    else if (change == "maskapai")
        in.maskapai[1].idMaskapai = 0;
    else if (change == "status")
        in.maskapai[0].status = QStringLiteral("kembali");
    QCOMPARE(refusal(in), message);
    // A refused save writes nothing, neither the package nor any airline line.
    QCOMPARE(CountRows("pakettravel", "true"), 0);
    QCOMPARE(CountRows("pakettravelmaskapai", "true"), 0);
}

void PaketServiceTest::savesPackageWithItsAirlines()
{
    TPaketInput in = validPaket();
    // Equal dates are accepted.
    in.jadwalPulang = QDateTime(in.blnThnBerangkat, QTime(0, 0));
    const int id = SavePaket(*KxDB->FDBCon, in);
    const auto row = KxDB->OpenReadOnlyQuery(QStringLiteral("select * from pakettravel where idpakettravel = %1").arg(id));
    QCOMPARE(row->recordCount(), 1);
    QCOMPARE(row->text("nama"), QString("UMROH RAMADHAN 2025"));
    QCOMPARE(row->asDecimal("harga"), Decimal::fromText("2750.50"));
    // bulanke is taken from the month of blnThnBerangkat, so March gives 3. The later save moves
    // departure to November and expects 11.
    QCOMPARE(row->asInteger("bulanke"), 3);
    QCOMPARE(row->value("blnthnberangkat").toDate(), QDate(2025, 3, 1));
    QCOMPARE(row->asInteger("quota"), 45);
    QCOMPARE(row->asInteger("idtipekamar"), 2);
    // The airlines come back in list order, with the transit flag as 0 or 1.
    QCOMPARE(airlinesOf(id), QString("1:berangkat:0 2:pulang:1"));

    // A change of month follows the departure date.
    in.id = id;
    in.blnThnBerangkat = QDate(2025, 11, 20);
    in.jadwalPulang = QDateTime(QDate(2025, 12, 1), QTime(0, 0));
    // With in.id set, the save updates that package and returns the same id instead of inserting a
    // new one.
    QCOMPARE(SavePaket(*KxDB->FDBCon, in), id);
    QCOMPARE(CountRows("pakettravel", QStringLiteral("idpakettravel = %1 and bulanke = 11").arg(id)), 1);
    // Saving the same airline list again leaves the same lines behind.
    QCOMPARE(airlinesOf(id), QString("1:berangkat:0 2:pulang:1"));
}

void PaketServiceTest::durationFollowsTheDatesWhenNoneGiven_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QDate>("pulang");
    QTest::addColumn<QString>("stored");
    // An empty or blank lamaWaktu is replaced by LamaWaktu of the dates (1 to 12 March gives "12
    // Hr"; the same day gives "1 Hr"). Text the clerk typed is stored unchanged. Without a return
    // date the stored value is empty.
    QTest::newRow("none given") << QString() << QDate(2025, 3, 12) << "12 Hr";
    QTest::newRow("blanks only") << QStringLiteral("  ") << QDate(2025, 3, 1) << "1 Hr";
    QTest::newRow("typed by the clerk") << QStringLiteral("9 Hari 8 Malam") << QDate(2025, 3, 12) << "9 Hari 8 Malam";
    QTest::newRow("no return date") << QString() << QDate() << "";
}

// What the window fills in from the date pickers, the service does for a
// package saved without it (from the command line): no package is stored
// without its duration while its dates are known.
void PaketServiceTest::durationFollowsTheDatesWhenNoneGiven()
{
    QFETCH(QString, given);
    QFETCH(QDate, pulang);
    QFETCH(QString, stored);
    TPaketInput in = validPaket();
    in.lamaWaktu = given;
    // An invalid pulang becomes a null QDateTime, which is the "no return date" row.
    in.jadwalPulang = pulang.isValid() ? QDateTime(pulang, QTime(0, 0)) : QDateTime();
    const int id = SavePaket(*KxDB->FDBCon, in);
    QCOMPARE(KxDB->GetValue(QStringLiteral("select lamawaktu from pakettravel where idpakettravel = %1").arg(id), vkText)
                 .toString(),
             stored);
}

void PaketServiceTest::airlinesFollowTheInsertedId()
{
    InsertPaket(*m_db, 7, QStringLiteral("HAJI PLUS"));
    // The highest id is 7, so a guess would be 8. Another workstation takes
    // 8 first; this save must still put its airlines on its own package.
    auto other = m_db->openSecondConnection();
    // This row is written on a separate connection, outside the connection SavePaket uses, so the
    // saving code cannot learn of it except through the id its own insert returns.
    other->exec("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, quota) "
                "values (8, 'TOUR TURKI', 'USD', 1500, 3, 20)");
    const int id = SavePaket(*KxDB->FDBCon, validPaket());
    QVERIFY(id > 8);   // 9 on one server; a cluster node steps its counter
    QCOMPARE(airlinesOf(id), QString("1:berangkat:0 2:pulang:1"));
    // Neither the other connection's package 8 nor the older package 7 may receive this save's
    // airlines.
    QCOMPARE(airlinesOf(8), QString());
    QCOMPARE(airlinesOf(7), QString());
}

void PaketServiceTest::failedSaveKeepsTheAirlines()
{
    // The first save gives the baseline that the failed update must leave intact: lines
    // "1:berangkat:0 2:pulang:1" and harga 2750.50.
    const int id = SavePaket(*KxDB->FDBCon, validPaket());
    TPaketInput change = validPaket();
    change.id = id;
    change.harga = Decimal(3000);
    // An airline that does not exist fails the insert after the delete of
    // the old lines: the whole save is undone.
    change.maskapai = {{3, QString(), QStringLiteral("berangkat"), false}, {99, QString(), QStringLiteral("pulang"), false}};
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, SavePaket(*KxDB->FDBCon, change));
    // Both the old airline lines and the old harga survive. The rollback therefore covers the
    // delete of the lines and the update of the package row alike.
    QCOMPARE(airlinesOf(id), QString("1:berangkat:0 2:pulang:1"));
    QCOMPARE(CountRows("pakettravel", QStringLiteral("idpakettravel = %1 and harga = 2750.50").arg(id)), 1);
    // The exception must not leave a transaction open on the shared connection. Otherwise the next
    // statement on it would run inside that transaction.
    QVERIFY(!KxDB->FDBCon->inTransaction());

    // A new package whose airlines fail leaves no package behind.
    TPaketInput fresh = validPaket();
    fresh.nama = QStringLiteral("PAKET GAGAL");
    fresh.maskapai = {{99, QString(), QStringLiteral("berangkat"), false}};
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, SavePaket(*KxDB->FDBCon, fresh));
    QCOMPARE(CountRows("pakettravel", "nama = 'PAKET GAGAL'"), 0);
    // A duplicate name is refused by the server and changes nothing.
    TPaketInput twin = validPaket();
    // twin keeps the name of the package saved above. With no airlines, the only thing that can
    // fail is the duplicate name.
    twin.maskapai.clear();
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, SavePaket(*KxDB->FDBCon, twin));
    // One package remains, the first save; the failed "PAKET GAGAL" insert was rolled back.
    QCOMPARE(CountRows("pakettravel", "true"), 1);
}

void PaketServiceTest::removedAirlineIsRemoved()
{
    TPaketInput in = validPaket();
    const int id = SavePaket(*KxDB->FDBCon, in);
    in.id = id;
    // This drops the first line (airline 1, "berangkat"), so only airline 2's transit "pulang"
    // line may remain after the update.
    in.maskapai.erase(in.maskapai.begin());
    SavePaket(*KxDB->FDBCon, in);
    QCOMPARE(CountRows("pakettravelmaskapai", QStringLiteral("idpakettravel = %1").arg(id)), 1);
    QCOMPARE(airlinesOf(id), QString("2:pulang:1"));
    // LoadPaketMaskapai joins in the airline's name; "Saudia" is the name stored for airline 2 in
    // the reset data.
    const std::vector<TPaketMaskapai> loaded = LoadPaketMaskapai(*KxDB->FDBCon, id);
    QCOMPARE(int(loaded.size()), 1);
    QCOMPARE(loaded[0].namaMaskapai, QString("Saudia"));
    QVERIFY(loaded[0].transit);
}

void PaketServiceTest::packageInUseIsNotDeleted()
{
    const int used = SavePaket(*KxDB->FDBCon, validPaket());
    // A registration now refers to the package, so DeletePaket throws EDatabaseError. The package
    // and its airline lines stay.
    InsertPendaftaran(*m_db, 1, 1, used);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, DeletePaket(*KxDB->FDBCon, used));
    QCOMPARE(CountRows("pakettravel", QStringLiteral("idpakettravel = %1").arg(used)), 1);
    QCOMPARE(airlinesOf(used), QString("1:berangkat:0 2:pulang:1"));

    TPaketInput free = validPaket();
    free.nama = QStringLiteral("PAKET LEPAS");
    const int id = SavePaket(*KxDB->FDBCon, free);
    // A package with airlines and a facility line but no registration is deleted together with its
    // airline and facility rows.
    SaveFasilitas(*KxDB->FDBCon, id, {line(1, "1", true)});
    DeletePaket(*KxDB->FDBCon, id);
    QCOMPARE(CountRows("pakettravel", QStringLiteral("idpakettravel = %1").arg(id)), 0);
    QCOMPARE(CountRows("pakettravelmaskapai", QStringLiteral("idpakettravel = %1").arg(id)), 0);
    QCOMPARE(CountRows("fasilitas", QStringLiteral("idpakettravel = %1").arg(id)), 0);
}

void PaketServiceTest::facilitiesAreLinesOneToN()
{
    InsertPaket(*m_db, 1, QStringLiteral("UMROH MARET"));
    // All six lines are ticked, so they are stored as idx 1..6 and the return value counts the
    // lines written.
    const int six = SaveFasilitas(*KxDB->FDBCon, 1,
                                  {line(1, "1", true), line(2, "2", true, "laki-laki"), line(3, "1", true, "perempuan"),
                                   line(4, "1", true), line(5, "1", true), line(6, "1", true)});
    QCOMPARE(six, 6);
    QCOMPARE(facilitiesOf(1), QString("1:1:1:semua 2:2:2:laki-laki 3:3:1:perempuan 4:4:1:semua 5:5:1:semua 6:6:1:semua"));
    // Four ticked where six were stored: exactly four remain, 1 to 4, in
    // the order of the list; unticked lines are not written.
    const int four = SaveFasilitas(*KxDB->FDBCon, 1,
                                   {line(7, "0.5", true), line(1, "1", false), line(2, "2", true, "laki-laki"),
                                    line(4, "3", true), line(5, "1", true)});
    QCOMPARE(four, 4);
    // Traced: the line for item 1 is unticked and skipped, so items 7, 2, 4, 5 get idx 1..4. qty
    // 0.5 is stored exactly, and the old rows for items 5 and 6 at idx 5 and 6 are gone.
    QCOMPARE(facilitiesOf(1), QString("1:7:0.5:semua 2:2:2:laki-laki 3:4:3:semua 4:5:1:semua"));

    // Loaded back: the package's items first in their order, then the rest.
    const std::vector<TFasilitasLine> lines = LoadFasilitas(*KxDB->FDBCon, 1);
    QCOMPARE(int(lines.size()), 7);
    QCOMPARE(lines[0].namaBarang, QString("Payung"));
    QVERIFY(lines[0].fasilitas);
    QCOMPARE(lines[0].qty, Decimal::fromText("0.5"));
    QCOMPARE(lines[1].untuk, QString("laki-laki"));
    QVERIFY(!lines[4].fasilitas);
    QCOMPARE(lines[4].untuk, QString("semua"));
    QCOMPARE(lines[4].qty, Decimal());
}

void PaketServiceTest::facilitiesRefused_data()
{
    // paket 0 stands for no package. emptyQty gives the first line a qty of "0" while it is still
    // ticked. noneTicked unticks both lines.
    QTest::addColumn<int>("paket");
    QTest::addColumn<bool>("emptyQty");
    QTest::addColumn<bool>("noneTicked");
    QTest::addColumn<QString>("message");
    QTest::newRow("no package") << 0 << false << false << "Paket perjalanan harus diisi";
    QTest::newRow("ticked without quantity") << 1 << true << false << "Jumlah harus diisi";
    QTest::newRow("nothing ticked") << 1 << false << true << "Data masih kosong";
}

void PaketServiceTest::facilitiesRefused()
{
    QFETCH(int, paket);
    QFETCH(bool, emptyQty);
    QFETCH(bool, noneTicked);
    QFETCH(QString, message);
    InsertPaket(*m_db, 1, QStringLiteral("UMROH MARET"));
    // Lines are stored first so the test can show that a refused save leaves them untouched.
    SaveFasilitas(*KxDB->FDBCon, 1, {line(1, "1", true), line(2, "1", true)});
    std::vector<TFasilitasLine> lines{line(3, emptyQty ? "0" : "1", !noneTicked), line(4, "2", !noneTicked)};
    try {
        SaveFasilitas(*KxDB->FDBCon, paket, lines);
        // Reached only if no exception was thrown. A non-EValidation exception propagates and
        // fails the test on its own.
        QFAIL("the facilities were saved");
    } catch (const EValidation &e) {
        QCOMPARE(e.message(), message);
    }
    // What was stored stays.
    QCOMPARE(facilitiesOf(1), QString("1:1:1:semua 2:2:1:semua"));
}

void PaketServiceTest::facilitiesListEveryGood()
{
    InsertPaket(*m_db, 1, QStringLiteral("UMROH MARET"));
    // With barang emptied there is nothing to list, even though the package exists.
    m_db->exec("delete from barang");
    QVERIFY(LoadFasilitas(*KxDB->FDBCon, 1).empty());
    QString nama;
    QString deskripsi;
    // LoadPaketNama returns true and fills nama for a package that exists, and false for id 55,
    // which was never inserted.
    QVERIFY(LoadPaketNama(*KxDB->FDBCon, 1, nama, deskripsi));
    QCOMPARE(nama, QString("UMROH MARET"));
    QVERIFY(!LoadPaketNama(*KxDB->FDBCon, 55, nama, deskripsi));
}

void PaketServiceTest::missingFlightLegs_data()
{
    QTest::addColumn<QStringList>("statuses");   // "status:transit" of each airline line
    QTest::addColumn<QStringList>("missing");
    // The rows show the rules. The status compare ignores case ("Berangkat" counts), a "pulang"
    // line marked transit does not count as the return leg, an empty status counts for no leg, and
    // missing legs are listed with "berangkat" before "pulang".
    QTest::newRow("none") << QStringList{} << QStringList{"berangkat", "pulang"};
    QTest::newRow("both") << QStringList{"berangkat:0", "pulang:0"} << QStringList{};
    QTest::newRow("departure only") << QStringList{"berangkat:0"} << QStringList{"pulang"};
    QTest::newRow("return as transit") << QStringList{"Berangkat:0", "pulang:1"} << QStringList{"pulang"};
    QTest::newRow("status not set") << QStringList{":0", "pulang:0"} << QStringList{"berangkat"};
}

void PaketServiceTest::missingFlightLegs()
{
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, missing);
    std::vector<TPaketMaskapai> lines;
    qint64 id = 0;
    // Each entry is split at ':'. The first part is the status, and only "1" in the second part
    // marks transit. Line ids are numbered from 1.
    for (const QString &line : statuses)
        lines.push_back({++id, QStringLiteral("Maskapai %1").arg(id), line.section(QLatin1Char(':'), 0, 0),
                         line.section(QLatin1Char(':'), 1, 1) == QLatin1String("1")});
    QCOMPARE(MissingFlightLegs(lines), missing);
    // The question text must name the missing legs joined with " dan ", for example "pulang" alone
    // or "berangkat dan pulang".
    if (!missing.isEmpty())
        QVERIFY(MissingFlightQuestion(missing).contains(missing.join(QStringLiteral(" dan "))));
}

JELAVA_TEST_MAIN(PaketServiceTest)
#include "tst_paketservice.moc"
