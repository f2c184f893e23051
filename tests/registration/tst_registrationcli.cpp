// jelavactl's registration and payment commands: the same services as the
// forms, JSON in and out, the package's defaults for what a new
// registration leaves out, the refusals on stderr with exit status 1 and
// nothing written, the balance with its proposal, and the latest payment
// deleted.

#include "JelavactlRun.h"
#include "RegistrationFixture.h"
#include "TestMain.h"

#include <QTemporaryDir>

namespace {

using Run = TJelavactlRun;

// Each slot runs jelavactl as its own process against one shared test database, and init resets
// the registration data before every slot, so each test can expect its first numbers to be
// D00000001 and A00000001.
class RegistrationCliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void savesRegistrationWithPackageDefaults();
    void refusalWritesNothing();
    void paysAndShowsTheBalance();
    void deletesLatestPaymentAndRegistration();
    void printsGoodsAndPaymentReceipts();

private:
    // Runs jelavactl on this fixture's database with the given arguments, passing input on stdin;
    // after "--json", "-" makes a command read its JSON from that input.
    Run ctl(const QStringList &arguments, const QByteArray &input = QByteArray());
    TJson json(const Run &run)
    {
        // Parses stdout as UTF-8. A refused command leaves stdout empty, so the tests check
        // exitCode and err before parsing.
        return TJson::parse(run.out.toUtf8());
    }

    // Created once in initTestCase and released in cleanupTestCase; every slot in between uses the
    // same database.
    std::unique_ptr<TestDatabase> m_db;
};

Run RegistrationCliTest::ctl(const QStringList &arguments, const QByteArray &input)
{
    // The last argument, 60000, is a fixed limit passed to RunJelavactl for every command.
    return RunJelavactl(m_db->name(), arguments, input, 60000);
}

void RegistrationCliTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("registrationcli"));
}

void RegistrationCliTest::init()
{
    // Runs before every slot, which is why the zero-row counts in refusalWritesNothing and the
    // fixed numbers in the other tests hold whatever the slot order.
    ResetRegistrationData(*m_db);
}

void RegistrationCliTest::cleanupTestCase()
{
    m_db.reset();
}

void RegistrationCliTest::savesRegistrationWithPackageDefaults()
{
    // The price, currency, rate, month, room type and facilities come from
    // the package; the employee from the acting user.
    const Run r = ctl({"registration", "save", "--json", "-"},
                      R"({"idpeserta": 2, "idpakettravel": 1,
                          "pendaftarbiayalain": [{"idbiayalain": 2, "biaya": "1500000.50"}],
                          "pendaftarwaris": [{"nama": "Budi", "tgllahir": "2001-02-03", "hubungan": "Anak"}]})");
    // On failure QVERIFY2 prints the command's stderr, so the refusal text shows in the test log.
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const TJson answer = json(r);
    QCOMPARE(answer[QStringLiteral("nomor")].text(), QStringLiteral("D00000001"));
    // There are two cost lines, one for each currency owed: the USD package price and the IDR cost
    // item.
    QCOMPARE(answer[QStringLiteral("pendaftarbiaya")].items().size(), std::size_t(2));
    // Rows joins a row's columns with spaces and the rows with "; ". Relation "Sendiri" and
    // employee 1 were absent from the JSON.
    QCOMPARE(Rows("select kodeuangpaket, biayapaket, kurspaket, blnthnberangkat, idtipekamar, idkaryawan, hubungan from pendaftaran"),
             QStringLiteral("USD 2000 15000 2027-03-01 2 1 Sendiri"));
    // Each currency shows its cost and then two zero amounts. The "1500000.50" sent in the JSON
    // comes back as 1500000.5.
    QCOMPARE(BiayaOf(answer[QStringLiteral("id")].text().toLongLong()), QStringLiteral("IDR 1500000.5 0 0; USD 2000 0 0"));
    // Pilgrim 2 is a woman: the suitcase and the prayer garment.
    QCOMPARE(Rows("select idbarang, qty, qtydiberikan from pendaftarfasilitas order by idx"), QStringLiteral("1 1 0; 3 1 0"));
    // A stored registration keeps what the JSON leaves out.
    const Run again = ctl({"registration", "save", "--json", "-"},
                          QStringLiteral(R"({"idpendaftaran": %1, "ketentuanlain": "Kamar dekat lift"})")
                              .arg(answer[QStringLiteral("id")].text())
                              .toUtf8());
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    // The second save sent only ketentuanlain, yet the number and the package price stay as
    // stored, and the heir list is not emptied (one row below).
    QCOMPARE(Rows("select nomor, ketentuanlain, biayapaket from pendaftaran"), QStringLiteral("D00000001 Kamar dekat lift 2000"));
    QCOMPARE(CountRows(QStringLiteral("pendaftarwaris")), 1);
}

void RegistrationCliTest::refusalWritesNothing()
{
    // Any key the command does not know, here "warna", is refused before anything is checked
    // against the database.
    Run r = ctl({"registration", "save", "--json", "-"}, R"({"idpeserta": 1, "idpakettravel": 1, "warna": "merah"})");
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Kunci \"warna\" tidak dikenal")), qPrintable(r.err));
    r = ctl({"registration", "save", "--json", "-"},
            R"({"idpeserta": 1, "idpakettravel": 1, "pendaftarbiayalain": [{"idbiayalain": 1, "biaya": -5}]})");
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Biaya tidak boleh kurang dari 0 (baris 1)")), qPrintable(r.err));
    // Both refusals write nothing to stdout and leave no pendaftaran row.
    QVERIFY(r.out.isEmpty());
    QCOMPARE(CountRows(QStringLiteral("pendaftaran")), 0);
    // The nota row with id 3 still holds "0" after both refused saves.
    QCOMPARE(KxDB->GetValue("select nomor from nota where id = 3", vkText).toString(), QStringLiteral("0"));
}

void RegistrationCliTest::paysAndShowsTheBalance()
{
    // The registration is saved through the service directly, so only the payment commands go
    // through the command line.
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, ValidPendaftaran()).id;
    Run r = ctl({"payment", "balance", QString::number(id), "--currency", "USD"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    TJson balance = json(r);
    // The debt is USD 2,050 at 15,000 plus IDR 1,500,000: 30,750,000 + 1,500,000 = 32,250,000 in
    // IDR.
    QCOMPARE(balance[QStringLiteral("K")].text(), QStringLiteral("32250000"));
    QCOMPARE(balance[QStringLiteral("kurs")].text(), QStringLiteral("15000"));
    // Asked in USD, the proposal is 32,250,000 / 15,000 = 2,150.
    QCOMPARE(balance[QStringLiteral("usulan")].text(), QStringLiteral("2150"));
    r = ctl({"payment", "save", "--json", "-"},
            QStringLiteral(R"({"idpendaftaran": %1, "idpenyimpan": 1, "jnsbayar": "Tunai", "nominal": "10000000",
                               "uang_muka": true})")
                .arg(id)
                .toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const TJson paid = json(r);
    QCOMPARE(paid[QStringLiteral("nomor")].text(), QStringLiteral("A00000001"));
    QCOMPARE(paid[QStringLiteral("seq")].text(), QStringLiteral("0"));
    // IDR 10,000,000 first pays the IDR 1,500,000. The remaining 8,500,000 / 15,000 = 566.67
    // becomes USD 566 (8,490,000), which leaves 10,000 as the rate difference.
    QCOMPARE(paid[QStringLiteral("selisihkurs")].text(), QStringLiteral("10000"));
    QCOMPARE(paid[QStringLiteral("lunas")].toBool(), false);
    // There is one payment detail line per currency paid: IDR and USD.
    QCOMPARE(paid[QStringLiteral("pendaftarbayardtl")].items().size(), std::size_t(2));
    // More than owed is refused and writes nothing.
    r = ctl({"payment", "save", "--json", "-"},
            QStringLiteral(R"({"idpendaftaran": %1, "idpenyimpan": 3, "nominal": 5000})").arg(id).toUtf8());
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Pembayaran melebihi saldo piutang")), qPrintable(r.err));
    // The refused payment added no row; only the first payment is stored.
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 1);
    r = ctl({"payment", "balance", QString::number(id)});
    balance = json(r);
    QCOMPARE(balance[QStringLiteral("kodeuang")].text(), QStringLiteral("IDR"));
    // With no currency given, the answer is in IDR: 32,250,000 − 1,500,000 − 8,490,000 =
    // 22,260,000. The 10,000 difference does not lower the debt.
    QCOMPARE(balance[QStringLiteral("usulan")].text(), QStringLiteral("22260000"));
    QCOMPARE(BalanceMismatches(), QString());
}

void RegistrationCliTest::deletesLatestPaymentAndRegistration()
{
    TPendaftaranInput in = ValidPendaftaran();
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, in).id;
    TPembayaranInput dp = PaymentInto(id, 1, "1000000");
    dp.uangMuka = true;
    SavePembayaran(*KxDB->FDBCon, lkPendaftaran, dp);
    Run r = ctl({"registration", "delete", QString::number(id)});
    // Deleting is refused while the registration still has a payment.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses")), qPrintable(r.err));
    r = ctl({"payment", "delete-latest", QString::number(id)});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // delete-latest answers with the number of the payment it removed, here the down payment
    // A00000001.
    QCOMPARE(json(r)[QStringLiteral("nomor")].text(), QStringLiteral("A00000001"));
    r = ctl({"registration", "delete", QString::number(id)});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(CountRows(QStringLiteral("pendaftaran")), 0);
    QCOMPARE(StockOf(), QStringLiteral("1 10; 2 10; 3 5"));
    // The right of the acting user counts: a user without the delete right.
    r = ctl({"registration", "delete", QString::number(id), "--as", "tidakada"});
    QCOMPARE(r.exitCode, 1);
}

void RegistrationCliTest::printsGoodsAndPaymentReceipts()
{
    // The goods handed over at registration (document 15) and the down
    // payment's receipt (document 36) render to PDF without a display.
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, ValidPendaftaran()).id;
    TPembayaranInput dp = PaymentInto(id, 1, "1000000");
    dp.uangMuka = true;
    const qint64 idBayar = SavePembayaran(*KxDB->FDBCon, lkPendaftaran, dp).id;
    QTemporaryDir dir;
    // Files go into JELAVA_SCREENSHOTS when that variable is set. Otherwise they go into the
    // temporary folder, which is removed when dir leaves scope.
    const QString folder = qEnvironmentVariable("JELAVA_SCREENSHOTS", dir.path());
    const QString receipt = folder + QStringLiteral("/tandaterima.pdf");
    const QString installment = folder + QStringLiteral("/angsuran.pdf");
    Run r = ctl({"print", "15", QString::number(id), "--pdf", receipt});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = ctl({"print", "36", QString::number(idBayar), "--pdf", installment});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    for (const QString &file : {receipt, installment}) {
        QFile pdf(file);
        QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(file));
        // Every PDF file starts with "%PDF-", so reading five bytes checks that a real PDF was
        // written.
        QVERIFY(pdf.read(5) == "%PDF-");
    }
    // A registration that handed nothing over has no goods receipt.
    TPendaftaranInput none = ValidPendaftaran();
    // With the number cleared, the save assigns a new number instead of reusing the first
    // registration's. Pilgrim 2 keeps it a separate registration.
    none.nomor.clear();
    none.idPeserta = 2;
    // Setting every handed-over quantity to zero means this registration handed no goods over.
    for (auto &line : none.fasilitas)
        line.qtyDiberikan = Decimal();
    const qint64 empty = SavePendaftaran(*KxDB->FDBCon, none).id;
    r = ctl({"print", "15", QString::number(empty), "--pdf", folder + QStringLiteral("/kosong.pdf")});
    // Document 15 for a registration without handed-over goods fails with exit 1 rather than
    // producing an empty PDF.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Data tidak ditemukan")), qPrintable(r.err));
}

} // namespace

// The class has Q_OBJECT inside this .cpp, so the generated .moc file must be included after it.
JELAVA_TEST_GUILESS_MAIN(RegistrationCliTest)
#include "tst_registrationcli.moc"
