// Facility handovers: the lines read with what remains (this handover
// starting at 0), handovers adding only what they give, the facility status
// when nothing remains, each line limited by what remains and by the stock
// (checked on the locked rows by the stock service), the refusals with
// nothing written, the number taken inside the save, the facility list
// counting each line once however many handovers there were, and two
// workstations handing out the last item at once.

#include "FollowUpFixture.h"
#include "followup/HandoverService.h"
#include "stock/StockMovement.h"
#include "units/DocumentNumbers.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include "SaveThread.h"
#include <QThread>

namespace {

// The registration of the fixture: a suitcase (1 due, handed over at
// registration) and two ihram cloths (none handed over yet).
qint64 registration(int idPeserta = 1)
{
    // Other tests pass participant 2 to give a second registration alongside the first.
    TPendaftaranInput in = ValidPendaftaran();
    in.idPeserta = idPeserta;
    return SavePendaftaran(*KxDB->FDBCon, in).id;
}

// Worked: {{2, "1"}} gives one line of one item of goods 2, parsed from text by Decimal::fromText;
// every handover is dated 15 December 2026 at 11:00 and made by employee 1.
TPemberianFasilitasInput handoverOf(qint64 id, std::initializer_list<std::pair<int, const char *>> given)
{
    TPemberianFasilitasInput in;
    in.idPendaftaran = id;
    in.tanggal = QDateTime(QDate(2026, 12, 15), QTime(11, 0));
    in.idKaryawan = 1;
    for (const auto &[idBarang, qty] : given) {
        TPemberianFasilitasLine line;
        line.idBarang = idBarang;
        line.qtyDiberikan = Decimal::fromText(qty);
        in.lines.push_back(line);
    }
    return in;
}

TSavedPemberianFasilitas give(const TPemberianFasilitasInput &in)
{
    return SavePemberianFasilitas(*KxDB->FDBCon, in);
}

// Worked: each facility line becomes "idx idbarang qty qtydiberikan qtylangsung", with lines
// joined as in "1 1 1 1 1; 2 2 2 2 0".
QString facilities(qint64 id)
{
    return Rows(QStringLiteral("select idx, idbarang, qty, qtydiberikan, qtylangsung from pendaftarfasilitas where idpendaftaran = %1 "
                               "order by idx")
                    .arg(id));
}

int statusFasilitas(qint64 id)
{
    return KxDB->GetValue(QStringLiteral("select statusfasilitas from pendaftaran where idpendaftaran = %1").arg(id), vkInteger).toInt();
}

} // namespace

class HandoverTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void linesShowWhatRemains();
    void twoHandoversOfOneEach();
    void partialKeepsTheStatus();
    void refused_data();
    void refused();
    void numberTakenInsideTheSave();
    void listCountsEachLineOnce();
    void twoWorkstationsGiveTheLastItem();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void HandoverTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("handover"));
}

void HandoverTest::init()
{
    // ActAsAdministrator runs before every test because the "hak" row of refused() lowers a right.
    ResetRegistrationData(*m_db);
    ActAsAdministrator();
}

void HandoverTest::cleanupTestCase()
{
    m_db.reset();
}

void HandoverTest::linesShowWhatRemains()
{
    const qint64 id = registration();
    give(handoverOf(id, {{2, "1"}}));
    const std::vector<TPemberianFasilitasLine> lines = LoadFasilitasLines(*KxDB->FDBCon, id);
    QCOMPARE(int(lines.size()), 2);
    QCOMPARE(lines[0].nama, QStringLiteral("Koper"));
    // The suitcase was handed over at registration, so nothing of it remains.
    QCOMPARE(lines[0].sisa(), Decimal());
    QCOMPARE(lines[1].idx, 2);
    QCOMPARE(lines[1].qty, Decimal(2));
    QCOMPARE(lines[1].sudahDiberikan, Decimal(1));
    QCOMPARE(lines[1].sisa(), Decimal(1));
    // Worked: 2 cloths due, 1 already handed over, so 1 remains, and the stock of 10 is down to 9.
    QCOMPARE(lines[1].qtyStok, Decimal(9));
    // This handover starts at 0.
    QCOMPARE(lines[1].qtyDiberikan, Decimal());
}

void HandoverTest::twoHandoversOfOneEach()
{
    const qint64 id = registration();
    // Goods 1 is already at 9 because the suitcase was taken at registration.
    QCOMPARE(StockOf(), QStringLiteral("1 9; 2 10; 3 5"));
    const TSavedPemberianFasilitas first = give(handoverOf(id, {{2, "1"}}));
    // One cloth still remains after the first handover, so the registration is not yet complete.
    QVERIFY(!first.lengkap);
    const TSavedPemberianFasilitas second = give(handoverOf(id, {{2, "1"}}));
    QVERIFY(second.lengkap);
    QCOMPARE(facilities(id), QStringLiteral("1 1 1 1 1; 2 2 2 2 0"));
    QCOMPARE(StockOf(), QStringLiteral("1 9; 2 8; 3 5"));
    QCOMPARE(statusFasilitas(id), 1);
    // Each handover's detail row holds only what that handover gave (1 each), not the running
    // total.
    QCOMPARE(Rows(QStringLiteral("select idpemberianfasilitas, idx, idbarang, qtydiberikan from pemberianfasilitasdtl order by 1")),
             QStringLiteral("%1 2 2 1; %2 2 2 1").arg(first.id).arg(second.id));
    QCOMPARE(first.nomor, QStringLiteral("F00000001"));
    QCOMPARE(second.nomor, QStringLiteral("F00000002"));
}

void HandoverTest::partialKeepsTheStatus()
{
    TPendaftaranInput in = ValidPendaftaran();
    // The suitcase is not handed over at registration, so it is due here as well.
    in.fasilitas[0].qtyDiberikan = Decimal();
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, in).id;
    give(handoverOf(id, {{1, "1"}, {2, "1"}}));
    // Worked: the suitcase is complete (1 of 1) but only 1 of 2 cloths is handed over, so the
    // status stays 0.
    QCOMPARE(statusFasilitas(id), 0);
    QCOMPARE(facilities(id), QStringLiteral("1 1 1 1 0; 2 2 2 1 0"));
}

void HandoverTest::refused_data()
{
    // Each row names one change made to a valid handover of one cloth, and the message its refusal
    // must give.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("no number on a form") << "nomor" << "Nomor harus diisi";
    QTest::newRow("no employee") << "karyawan" << "Karyawan harus diisi";
    QTest::newRow("no registration") << "pendaftaran" << "Data pendaftaran harus diisi";
    QTest::newRow("negative quantity") << "negatif" << "Qty Diberikan tidak boleh kurang dari 0 (baris 1)";
    QTest::newRow("nothing given") << "nol" << "Data pemberian fasilitas belum diisi";
    QTest::newRow("more than remains") << "ketentuan" << "Jumlah yang diberikan melebihi ketentuan: Kain Ihram (baris 1)";
    QTest::newRow("already handed over at registration") << "koper" << "Jumlah yang diberikan melebihi ketentuan: Koper (baris 1)";
    QTest::newRow("more than the stock") << "stok" << "Jumlah yang diberikan melebihi stok: Kain Ihram";
    QTest::newRow("goods never stocked") << "tanpastok" << "Jumlah yang diberikan melebihi stok: Kain Ihram";
    QTest::newRow("not a facility of the registration") << "bukan" << "Barang ini bukan fasilitas pendaftaran tersebut (baris 1)";
    QTest::newRow("cancelled registration") << "batal" << "Pendaftaran sudah dibatalkan";
    QTest::newRow("number of another handover") << "nomorlain" << "Nomor bukti pemberian fasilitas sudah ada";
    QTest::newRow("without the right") << "hak" << "Anda tidak diperkenankan mengakses menu ini";
}

void HandoverTest::refused()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    const qint64 id = registration();
    TPemberianFasilitasInput in = handoverOf(id, {{2, "1"}});
    if (change == QLatin1String("nomor")) {
        // A proposed number alone, with nomor left empty, counts as no number.
        in.nomorUsulan = QStringLiteral("F00000001");
    } else if (change == QLatin1String("karyawan")) {
        in.idKaryawan = QVariant();
    } else if (change == QLatin1String("pendaftaran")) {
        in.idPendaftaran = QVariant();
    } else if (change == QLatin1String("negatif")) {
        in.lines[0].qtyDiberikan = Decimal(-1);
    } else if (change == QLatin1String("nol")) {
        in.lines[0].qtyDiberikan = Decimal();
    } else if (change == QLatin1String("ketentuan")) {
        // Only 2 cloths are due and none has been handed over, so 3 is more than remains.
        in.lines[0].qtyDiberikan = Decimal(3);
    } else if (change == QLatin1String("koper")) {
        // Goods 1 is the suitcase, already handed over at registration, so even 1 is more than
        // remains.
        in.lines[0].idBarang = 1;
    } else if (change == QLatin1String("stok")) {
        m_db->exec("update stok set qty = 1 where idbarang = 2");
        // 2 cloths are still due, so only the stock of 1 can refuse the request.
        in.lines[0].qtyDiberikan = Decimal(2);
    } else if (change == QLatin1String("tanpastok")) {
        // With no stock row at all, the same stock message is given.
        m_db->exec("delete from stok where idbarang = 2");
    } else if (change == QLatin1String("bukan")) {
        // Goods 3 is stocked but is not among this registration's facilities.
        in.lines[0].idBarang = 3;
    } else if (change == QLatin1String("batal")) {
        SavePembatalan(*KxDB->FDBCon, CancellationOf(id, "0"));
    } else if (change == QLatin1String("nomorlain")) {
        m_db->exec(QStringLiteral("insert into pemberianfasilitas (idpendaftaran, idpeserta, nomor, tanggal, idkaryawan, iduser) "
                                  "values (%1, 1, 'F-LAMA', now(), 1, 1)")
                       .arg(id));
        // The number entered is one that another handover already holds.
        in.nomor = QStringLiteral("F-LAMA");
        in.nomorUsulan = QStringLiteral("F00000001");
    } else if (change == QLatin1String("hak")) {
        CurrentUser.rights[miPemberianFasilitas] = rmView;
    }
    // The snapshots taken before the save show afterwards that the refused save wrote nothing.
    const QString stockBefore = StockOf();
    const QString linesBefore = facilities(id);
    const int handovers = CountRows(QStringLiteral("pemberianfasilitas"));
    QCOMPARE(Refusal([&] { give(in); }), message);
    QCOMPARE(StockOf(), stockBefore);
    QCOMPARE(facilities(id), linesBefore);
    QCOMPARE(CountRows(QStringLiteral("pemberianfasilitas")), handovers);
    // The document counter read here stays at 0, so a refused save takes no number.
    QCOMPARE(Counters({12}), QStringLiteral("12:0"));
}

void HandoverTest::numberTakenInsideTheSave()
{
    const qint64 first = registration();
    const qint64 second = registration(2);
    TPemberianFasilitasInput a = handoverOf(first, {{2, "1"}});
    TPemberianFasilitasInput b = handoverOf(second, {{2, "1"}});
    // Both inputs carry the same proposed number, as two forms opened at once would; the save
    // takes the number itself, so the second one gets F00000002.
    a.nomor = a.nomorUsulan = b.nomor = b.nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkPemberianFasilitas);
    QCOMPARE(give(a).nomor, QStringLiteral("F00000001"));
    QCOMPARE(give(b).nomor, QStringLiteral("F00000002"));
}

void HandoverTest::listCountsEachLineOnce()
{
    const qint64 id = registration();
    const qint64 other = registration(2);
    give(handoverOf(id, {{2, "1"}}));
    const TSavedPemberianFasilitas last = give(handoverOf(id, {{2, "1"}}));
    THandoverListFilter filter;
    filter.dari = QDate(2026, 12, 1);
    filter.sampai = QDate(2026, 12, 31);
    // One row per registration with a handover, showing its latest one and
    // the quantities of its two lines (1 + 2 due, all handed over, stock 8
    // + 8) counted once, however many handovers there were.
    auto rows = KxDB->OpenReadOnlyQuery(HandoverListSql(filter));
    QCOMPARE(rows->recordCount(), 1);
    QCOMPARE(rows->asInteger(QStringLiteral("idpemberianfasilitas")), last.id);
    QCOMPARE(rows->text(QStringLiteral("nomor")), QStringLiteral("F00000002"));
    QCOMPARE(rows->text(QStringLiteral("namapeserta")), QStringLiteral("AHMAD FAUZI"));
    QCOMPARE(rows->asInteger(QStringLiteral("jlaki")), 1);
    QCOMPARE(rows->asDecimal(QStringLiteral("qtypaket")), Decimal(3));
    QCOMPARE(rows->asDecimal(QStringLiteral("qtydiberikan")), Decimal(3));
    QCOMPARE(rows->asDecimal(QStringLiteral("qtysisa")), Decimal());
    QCOMPARE(rows->asDecimal(QStringLiteral("stokakhir")), Decimal(16));
    // The filters: the range, the employee, the package and the pilgrim.
    give(handoverOf(other, {{2, "1"}}));
    QCOMPARE(KxDB->OpenReadOnlyQuery(HandoverListSql(filter))->recordCount(), 2);
    THandoverListFilter narrow = filter;
    narrow.idPeserta = 2;
    QCOMPARE(KxDB->OpenReadOnlyQuery(HandoverListSql(narrow))->recordCount(), 1);
    narrow = filter;
    // No handover is made by employee 2.
    narrow.idKaryawan = 2;
    QCOMPARE(KxDB->OpenReadOnlyQuery(HandoverListSql(narrow))->recordCount(), 0);
    narrow = filter;
    // Neither registration is on package 2.
    narrow.idPaketTravel = 2;
    QCOMPARE(KxDB->OpenReadOnlyQuery(HandoverListSql(narrow))->recordCount(), 0);
    narrow = filter;
    // Every handover is dated 15 December, so a range ending on the 14th excludes them all.
    narrow.sampai = QDate(2026, 12, 14);
    QCOMPARE(KxDB->OpenReadOnlyQuery(HandoverListSql(narrow))->recordCount(), 0);
}

void HandoverTest::twoWorkstationsGiveTheLastItem()
{
    const qint64 first = registration();
    const qint64 second = registration(2);
    // Only one cloth is left in stock for the two handovers.
    m_db->exec("update stok set qty = 1 where idbarang = 2");
    // Each thread gets its own connection, so the two saves run as separate sessions.
    auto one = m_db->openSecondConnection();
    auto two = m_db->openSecondConnection();
    // Each thread holds its own copy of its input; its error stays empty when the save succeeds.
    SaveThread a([&, in = handoverOf(first, {{2, "1"}})] { SavePemberianFasilitas(*one, in); });
    SaveThread b([&, in = handoverOf(second, {{2, "1"}})] { SavePemberianFasilitas(*two, in); });
    a.start();
    b.start();
    // The 15-second bound makes a deadlock fail the test instead of hanging it.
    QVERIFY(a.wait(15000));
    QVERIFY(b.wait(15000));
    const QStringList errors{a.error, b.error};
    // Exactly one save succeeded, and the other was refused for stock.
    QCOMPARE(errors.count(QString()), 1);
    QVERIFY2(errors.contains(QStringLiteral("Jumlah yang diberikan melebihi stok: Kain Ihram")), qPrintable(errors.join('|')));
    // The stock of the cloth ends at 0, not below it.
    QCOMPARE(StockOf(QStringLiteral("2")), QStringLiteral("2 0"));
    QCOMPARE(CountRows(QStringLiteral("pemberianfasilitas")), 1);
    // Only one registration's cloth line shows anything handed over.
    QCOMPARE(CountRows(QStringLiteral("pendaftarfasilitas"), QStringLiteral("idbarang = 2 and qtydiberikan > 0")), 1);
}

JELAVA_TEST_GUILESS_MAIN(HandoverTest)
#include "tst_handover.moc"
