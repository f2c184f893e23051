// Posting each source kind as the journal table says: the description,
// numbers and date of the header; the lines with their accounts, signs,
// rates and currencies; lines of one account adding up; the down payment
// posted with its registration under a number of its own; the handover
// that books nothing; each kind's checks and messages in their order; a
// row re-posted under the number it kept; the settings that block posting.

#include "AccountingFixture.h"
#include "accounting/JournalPosting.h"
#include "accounting/JournalSourceKind.h"
#include "accounting/JournalWriter.h"
#include "units/KxErrors.h"
#include "TestMain.h"

namespace {

// Points at the main database that m_dbs owns. It is set in initTestCase, so every helper below
// relies on that having run first.
TestDatabase *g_kindsDb = nullptr;

void exec(const QString &sql)
{
    g_kindsDb->exec(sql);
}

// ---- the fixtures of the cases, by name

void directRegistration(int id, int idPaket)
{
    // The "2500" and "15000" give the package revenue of 2500 × 15,000 = 37,500,000 that the
    // regLines expectation credits; the USD cost of 2590 at 15,000 becomes the 38,850,000 debit on
    // 1202.
    InsertPendaftaran(*g_kindsDb, id, 1, idPaket, "2500", "15000");
    exec(QStringLiteral("insert into pendaftarbiaya (idpendaftaran, kodeuang, biaya, kursawal) values (%1, 'USD', 2590, 15000)")
             .arg(id));
    // The update on a duplicate key lets the fixture be built several times in one case, as
    // batchTellsTheRowsApart does, without failing on the other-cost row 1 that already exists.
    exec("insert into biayalain (idbiayalain, nama, kodeuang, nominal) values (1, 'Perlengkapan', 'USD', 50) "
         "on duplicate key update nama = nama");
    // Two rows of 50 USD at 15,000 (750,000 each) add up to the single 4104 credit of 1,500,000;
    // the third row carries only a discount of 10 USD, which becomes the 150,000 debit on 5101.
    exec(QStringLiteral("insert into pendaftarbiayalain (idpendaftaran, idx, idbiayalain, kodeuang, biaya, potongan, kurs) "
                        "values (%1, 1, 1, 'USD', 50, 0, 15000), (%1, 2, 1, 'USD', 50, 0, 15000), "
                        "(%1, 3, 1, 'USD', 0, 10, 15000)")
             .arg(id));
}

// Picks the rows by case name. startsWith and endsWith let variants such as "passport settled" or
// "expense usd" share one setup and change only a few values.
void buildFixture(const QString &name)
{
    if (name == QLatin1String("registration umroh")) {
        directRegistration(10, 1);
    } else if (name == QLatin1String("registration haji")) {
        directRegistration(11, 2);
    } else if (name == QLatin1String("registration tour")) {
        directRegistration(12, 3);
    } else if (name == QLatin1String("registration with down payment")) {
        directRegistration(10, 1);
        // Down payment 102 of 500 USD at 15,000 on registration 10; it is expected as its own
        // journal of 7,500,000 on each side.
        InsertPembayaran(*g_kindsDb, 102, 10, 0, "USD", "15000", "500", 2);
        InsertPembayaranDtl(*g_kindsDb, 102, "USD", "15000", "500");
    } else if (name == QLatin1String("partner registration")) {
        // Built with other arguments than directRegistration; downPaymentGoesWithItsRegistration
        // shows that the direct kinds refuse its rows and the partner kind accepts them.
        InsertPendaftaran(*g_kindsDb, 12, 2, 3, "1000", "15000", "30");
        exec("insert into pendaftarbiaya (idpendaftaran, kodeuang, biaya, kursawal) values (12, 'USD', 1000, 15000)");
        InsertPembayaran(*g_kindsDb, 103, 12, 0, "USD", "15000", "300", 2);
        InsertPembayaranDtl(*g_kindsDb, 103, "USD", "15000", "300");
    } else if (name == QLatin1String("installment usd")) {
        InsertPendaftaran(*g_kindsDb, 10, 1, 1, "2500", "15000");
        InsertPembayaran(*g_kindsDb, 100, 10, 1, "USD", "15000", "100", 2);
        InsertPembayaranDtl(*g_kindsDb, 100, "USD", "15000", "100");
    } else if (name == QLatin1String("installment idr with deposit")) {
        InsertPendaftaran(*g_kindsDb, 10, 1, 1, "2500", "15000");
        InsertPembayaran(*g_kindsDb, 101, 10, 2, "IDR", "1", "5000000", 1);
        // The IDR payment of 5,000,000 is split into 4,000,000 paid and 1,000,000 deposited, which
        // the "3 deposit" row expects as a credit on 1201 and a credit on 2101.
        InsertPembayaranDtl(*g_kindsDb, 101, "IDR", "1", "4000000", "1000000");
    } else if (name == QLatin1String("installment short by rate")) {
        InsertPendaftaran(*g_kindsDb, 10, 1, 1, "2500", "15000");
        // A rate difference of -20,000 IDR, which the "short by rate" row expects as a 20,000
        // debit on 5109; the positive 20,000 below is expected as a credit on 4109 instead.
        InsertPembayaran(*g_kindsDb, 100, 10, 1, "USD", "15000", "100", 2, "-20000", "IDR");
        InsertPembayaranDtl(*g_kindsDb, 100, "USD", "15000", "100");
    } else if (name == QLatin1String("installment over by rate")) {
        InsertPendaftaran(*g_kindsDb, 10, 1, 1, "2500", "15000");
        InsertPembayaran(*g_kindsDb, 100, 10, 1, "USD", "15000", "100", 2, "20000", "IDR");
        InsertPembayaranDtl(*g_kindsDb, 100, "USD", "15000", "100");
    } else if (name == QLatin1String("partner installment")) {
        InsertPendaftaran(*g_kindsDb, 12, 2, 3, "1000", "15000", "30");
        InsertPembayaran(*g_kindsDb, 104, 12, 1, "USD", "15000", "200", 2);
        // 200 USD split into 150 paid and 50 deposited: at 15,000 that is 3,000,000 cash against
        // 2,250,000 and 750,000.
        InsertPembayaranDtl(*g_kindsDb, 104, "USD", "15000", "150", "50");
    } else if (name.startsWith(QLatin1String("booking payment"))) {
        exec("insert into booking (idbooking, tanggal, idkaryawan, iduser, idagen, idpakettravel, kodeuang) "
             "values (5, '2026-02-01', 1, 1, 30, 1, 'USD')");
        // The refund variant uses seq 2, a negative amount of -100 and no rate difference. The
        // other variant is 1000 USD split into 900 paid and 100 deposited, with a -20,000
        // difference; the two are expected under different header wordings.
        const bool refund = name.endsWith(QLatin1String("refund"));
        exec(QStringLiteral("insert into bookingbayar (idbookingbayar, idbooking, seq, idagen, nomor, tanggal, idkaryawan, "
                            "iduser, kodeuang, kurs, nominal, idpenyimpan, selisihkurs, kodeuangselisih) values "
                            "(200, 5, %1, 30, 'B200', '2026-03-10 08:00:00', 1, 1, 'USD', 15000, %2, 2, %3, 'IDR')")
                 .arg(refund ? 2 : 0)
                 .arg(refund ? QStringLiteral("-100") : QStringLiteral("1000"))
                 .arg(refund ? QStringLiteral("0") : QStringLiteral("-20000")));
        exec(refund ? QStringLiteral("insert into bookingbayardtl (idbookingbayar, kodeuang, kurs, bayarkan, titipkan) "
                                     "values (200, 'USD', 15000, -100, 0)")
                    : QStringLiteral("insert into bookingbayardtl (idbookingbayar, kodeuang, kurs, bayarkan, titipkan) "
                                     "values (200, 'USD', 15000, 900, 100)"));
    } else if (name == QLatin1String("cancellation")) {
        InsertPendaftaran(*g_kindsDb, 11, 1, 2, "2000", "15000");
        // 2000 USD owed, of which 1500 is paid, cancelled at a rate of 15,500. The 500 still open
        // is expected as a 7,750,000 credit on 1202 (500 × 15,500), and the IDR deposit of 500,000
        // as a debit on 2101.
        exec("insert into pendaftarbiaya (idpendaftaran, kodeuang, biaya, bayar, titipan, kursbatal) values "
             "(11, 'USD', 2000, 1500, 0, 15500), (11, 'IDR', 0, 0, 500000, 1)");
        // The cancellation fee of 2,000,000 is expected on 4108, the refund of 5,000,000 as a cash
        // credit and the package price of 30,000,000 as a debit on 5103.
        exec("insert into pembatalan (idpendaftaran, tanggal, nomor, hargapaket, sudahbayar, biayapembatalan, "
             "bayarpembatalan, pengembalian, iduser, idpenyimpan) values (11, '2026-04-01 13:00:00', 'BTL11', "
             "30000000, 23250000, 2000000, 0, 5000000, 1, 1)");
    } else if (name.startsWith(QLatin1String("passport")) || name.startsWith(QLatin1String("visa"))) {
        // Passport and visa share the layout: application, processing and handover rows keyed on
        // 300, with the table and key names chosen by the prefix.
        const bool visa = name.startsWith(QLatin1String("visa"));
        const QString app = visa ? QStringLiteral("permohonanvisa") : QStringLiteral("permohonanpaspor");
        const QString key = visa ? QStringLiteral("idpermohonanvisa") : QStringLiteral("idpermohonanpaspor");
        const QString estimate = visa ? QStringLiteral("1000000") : QStringLiteral("600000");
        // The passport has a down payment of 200,000 against an estimate of 600,000, so its
        // application expects 200,000 cash and 400,000 receivable on 1221. The visa has none, and
        // its application expects no cash line at all.
        const QString dp = visa ? QStringLiteral("0") : QStringLiteral("200000");
        // Storage place 3 is the one the "without cash account" rows expect to be refused as "Kas
        // Tanpa Akun".
        const int kas = name.endsWith(QLatin1String("without cash account")) ? 3 : 1;
        exec(QStringLiteral("insert into %1 (%2, tanggal, iduser, nomor, idpeserta, perkiraanbiaya, dp, idpenyimpan) "
                            "values (300, '2026-05-04 11:00:00', 1, 'PP300', 1, %3, %4, %5)")
                 .arg(app, key, estimate, dp)
                 .arg(kas));
        const QString processing = visa ? QStringLiteral("urusvisa") : QStringLiteral("uruspaspor");
        exec(QStringLiteral("insert into %1 (%2, tanggal, idkaryawan, iduser, jadi, nomornota, biaya) values "
                            "(300, '2026-05-10 11:00:00', 1, 1, 1, 'UP300', %3)")
                 .arg(processing, key, visa ? QStringLiteral("700000") : QStringLiteral("350000")));
        const QString handover = visa ? QStringLiteral("serahterimavisa") : QStringLiteral("serahterimapaspor");
        const bool settled = name.endsWith(QLatin1String("settled"));
        // Unsettled passport: a cost of 550,000 with 350,000 paid, expected as 350,000 cash, the
        // 400,000 receivable taken back and 50,000 on 5106. Unsettled visa: 1,100,000 paid against
        // an estimate of 1,000,000, with the 100,000 above it credited to 4107.
        exec(QStringLiteral("insert into %1 (%2, tanggal, idkaryawan, iduser, nomor, biaya, sudahbayar, bayar, "
                            "pengembalian, nojurnal) values (300, '2026-05-20 11:00:00', 1, 1, 'SP300', %3, %4, %5, 0, %6)")
                 .arg(handover, key)
                 .arg(settled ? estimate : (visa ? QStringLiteral("1100000") : QStringLiteral("550000")))
                 .arg(dp)
                 .arg(settled ? QStringLiteral("0") : (visa ? QStringLiteral("1100000") : QStringLiteral("350000")))
                 .arg(settled ? QStringLiteral("'JU00000900'") : QStringLiteral("null")));
        // The settled variant keeps a journal number and nothing left to pay; its old journal is
        // written below so that posting it can be seen to remove that journal.
        if (settled) {
            AkDb().exec("insert into ak_jurnal (nojurnal, tanggal, nama_transaksi) values ('JU00000900', now(), 'lama')");
            AkDb().exec("insert into ak_jurnal_detail (nojurnal, kodeakun, idmatauang, jumlah_debit, nominal) "
                        "select 'JU00000900', '1101', min(idmatauang), 5, 5 from ak_matauang");
        }
    } else if (name.startsWith(QLatin1String("insurance"))) {
        // Estimate 300,000 with 100,000 paid down, expected as 100,000 cash and 200,000 receivable
        // on 1223.
        exec("insert into permohonanasuransi (idpermohonanasuransi, tanggal, iduser, nomor, idpeserta, perkiraanbiaya, dp, "
             "idpenyimpan) values (300, '2026-05-04 11:00:00', 1, 'PA300', 1, 300000, 100000, 1)");
        exec("insert into urusasuransi (idpermohonanasuransi, tanggal, idkaryawan, iduser, jadi, nomornota, biaya) values "
             "(300, '2026-05-10 11:00:00', 1, 1, 1, 'UA300', 250000)");
        // A cost of 280,000 with 180,000 paid on handover: the 200,000 receivable is taken back
        // and the 20,000 under the estimate is expected as a debit on 5111.
        exec("insert into serahterimaasuransi (idpermohonanasuransi, tanggal, idkaryawan, iduser, nomor, biaya, sudahbayar, "
             "bayar, pengembalian) values (300, '2026-05-20 11:00:00', 1, 1, 'SA300', 280000, 100000, 180000, 0)");
    } else if (name == QLatin1String("cancelled passport")) {
        // The application is flagged as cancelled; its down payment of 200,000 is split into a fee
        // of 50,000 and a refund of 150,000 in the cancellation row.
        exec("insert into permohonanpaspor (idpermohonanpaspor, tanggal, iduser, nomor, idpeserta, perkiraanbiaya, dp, "
             "idpenyimpan, batal) values (300, '2026-05-04 11:00:00', 1, 'PP300', 1, 600000, 200000, 1, 1)");
        exec("insert into pembatalanpaspor (idpermohonanpaspor, tanggal, idkaryawan, iduser, alasan, dibatalkanoleh, "
             "biayapembatalan, nomor, pengembalian, idpenyimpan) values (300, '2026-05-06 09:00:00', 1, 1, 'Batal berangkat', "
             "'AHMAD FAUZI', 50000, 'BP300', 150000, 1)");
    } else if (name.startsWith(QLatin1String("service"))) {
        exec("insert into layanan (idlayanan, namalayanan, deposit) values (5, 'TIKET KERETA CEPAT', 1)");
        // Two units at 50 USD are 100 USD, or 1,500,000 at 15,000, expected against the USD cash
        // account and as an IDR debit on 5112.
        exec("insert into layananbeli (idlayananbeli, nomor, tanggal, idlayanan, jumlah, kodeuang, kurs, hargabeli, idpenyimpan) "
             "values (600, 'BL600', '2026-05-02 10:00:00', 5, 2, 'USD', 15000, 50, 2)");
        // The deposit row has no number column here; the expected header shows a number built from
        // its id 700.
        exec("insert into lananandeposit (iddepositlayanan, idlayanan, tanggal, masuk, keluar, idkaryawan, iduser, kodeuang, "
             "kurs, idpenyimpan) values (700, 5, '2026-05-03 10:00:00', 1000000, 0, 1, 1, 'IDR', 1, 1)");
    } else if (name.startsWith(QLatin1String("savings"))) {
        // The sign of the amount picks the case: 200 is expected as a deposit and -50 as a
        // withdrawal, which swaps the debit and credit sides and the header wording.
        exec(QStringLiteral("insert into tabunganpeserta (idtabunganpeserta, nomor, idpeserta, tanggal, idpenyimpan, kodeuang, "
                            "kurs, nominal, iduser) values (800, 'TB800', 1, '2026-04-02 10:00:00', 2, 'USD', 15000, %1, 1)")
                 .arg(name.endsWith(QLatin1String("withdrawal")) ? QStringLiteral("-50") : QStringLiteral("200")));
    } else if (name == QLatin1String("medical check")) {
        InsertPendaftaran(*g_kindsDb, 10, 1, 1, "2500", "15000");
        // A charge of 500,000 with 300,000 paid, expected as 300,000 cash and 200,000 receivable
        // on 1224.
        exec("insert into cekmedis (idcekmedis, nomor, tanggal, idkaryawan, iduser, idpendaftaran, idpeserta, biaya, bayar, "
             "idpenyimpan, tempat, vaksin) values (900, 'C900', '2026-04-20 08:00:00', 1, 1, 10, 1, 500000, 300000, 1, "
             "'RS Haji', 'Meningitis')");
    } else if (name == QLatin1String("partner deposit")) {
        // 100 USD at 15,000, expected as a USD cash debit against an IDR credit of 1,500,000 on
        // 2121.
        exec("insert into agendeposit (iddeposit, idagen, nomor, tanggal, kodeuang, kurs, masuk, keluar, idkaryawan, "
             "idpenyimpan) values (950, 30, 'DM950', '2026-04-05 10:00:00', 'USD', 15000, 100, 0, 1, 2)");
    } else if (name.startsWith(QLatin1String("expense"))) {
        // Three kinds of outside cost: one with account 5201, one with 5202, and one with no
        // account, which the "without account" variant pays so that it is refused.
        exec("insert into biayaluar (idbiayaluar, nama, kodeuang, nominal, perjamaah, kodeakun) values "
             "(1, 'Handling Bandara', 'IDR', 250000, 1, '5201'), (2, 'Handling Visa', 'USD', 10, 1, '5202'), "
             "(3, 'Tanpa Akun', 'IDR', 0, 1, null)");
        // The defaults give the plain IDR expense of 500,000 from storage place 1 with number
        // N-77; each variant below changes only what it needs.
        int kind = 1;
        QString kodeuang = QStringLiteral("IDR");
        QString kurs = QStringLiteral("1");
        QString nominal = QStringLiteral("500000");
        QString nomor = QStringLiteral("'N-77'");
        int kas = 1;
        if (name.endsWith(QLatin1String("usd"))) {
            kind = 2;
            kodeuang = QStringLiteral("USD");
            kurs = QStringLiteral("15000");
            nominal = QStringLiteral("10");
            kas = 2;
        } else if (name.endsWith(QLatin1String("zero"))) {
            nominal = QStringLiteral("0");
            // A null number leaves the header with empty number fields and without the "(N-77)"
            // suffix.
            nomor = QStringLiteral("null");
        } else if (name.endsWith(QLatin1String("without account"))) {
            kind = 3;
        }
        exec(QStringLiteral("insert into bayarbiaya (idbayarbiaya, idbiayaluar, nomor, tanggal, idkaryawan, iduser, "
                            "idpenyimpan, kodeuang, kurs, nominal, keterangan) values (500, %1, %2, '2026-03-12', 1, 1, "
                            "%3, '%4', %5, %6, 'Handling Soekarno-Hatta')")
                 .arg(kind)
                 .arg(nomor)
                 .arg(kas)
                 .arg(kodeuang, kurs, nominal));
    } else if (name.startsWith(QLatin1String("fee"))) {
        // The "without date" variant stores a null date, which is expected to be refused as an
        // invalid period.
        exec(QStringLiteral("insert into feemarketing (id, nomor, tanggal, total) values (7, 'FM7', %1, 250000)")
                 .arg(name.endsWith(QLatin1String("without date")) ? QStringLiteral("null")
                                                                     : QStringLiteral("'2026-06-30 16:00:00'")));
        // Detail idx 2 is the row the fee cases post. 100,000 plus 150,000 makes the total of
        // 250,000, and the expected journal number FM7-D10 joins nomor and noref.
        exec("insert into feemarketingdtl (id, idx, idpendaftaran, noref, idkaryawan, nominalkaryawan, nominalagen) "
             "values (7, 2, 10, 'D10', 1, 100000, 150000)");
        // Empties ak_set_akun in the accounting database, which is expected to be refused for
        // lacking the year's cash account.
        if (name.endsWith(QLatin1String("without year account")))
            AkDb().exec("delete from ak_set_akun");
    }
}

// Returns the message of the EValidation the posting raised, or an empty string when it posted;
// any other exception is not caught here.
QString refusal(int kind, qint64 id, int idx = 0)
{
    try {
        PostJournal(MainDb(), AkDb(), kind, {id, idx});
    } catch (const EValidation &e) {
        return e.message();
    }
    return QString();
}

} // namespace

class JournalKindsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void postsEveryKind_data();
    void postsEveryKind();
    void downPaymentGoesWithItsRegistration();
    void downPaymentPostedAlreadyIsLeftAlone();
    void batchTellsTheRowsApart();
    void settledHandoverRemovesItsJournal();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void repostsUnderTheKeptNumber();
    void emptySettingBlocksEveryKind();
    void missingCurrencyRowIsAddedAndRefused();
    void kindsWithoutRoutine_data();
    void kindsWithoutRoutine();
    void allZeroPostingWritesNoLines();

private:
    // Owns both the main and the accounting databases for the whole run.
    std::unique_ptr<AccountingDatabases> m_dbs;
};

void JournalKindsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_dbs = std::make_unique<AccountingDatabases>(QStringLiteral("journalkinds"));
    g_kindsDb = m_dbs->main.get();
}

void JournalKindsTest::init()
{
    // Every case expects its first journal to be JU00000001 and an empty source state, so the data
    // is reset before each case.
    ResetAccountingData(*g_kindsDb);
}

void JournalKindsTest::cleanupTestCase()
{
    m_dbs.reset();
}

void JournalKindsTest::postsEveryKind_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("idx");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("lines");

    // The header reads as description, the two number fields and the date, joined by '|'; %2 takes
    // the registration id, giving D10, D11 or D12.
    const QString reg = QStringLiteral("Pendaftaran peserta atas nama AHMAD FAUZI paket %1|D%2|D%2|2026-03-02 09:15");
    // 2590 USD owed; 37,500,000 revenue; two extra costs of 750,000 on one
    // line; a discount of 150,000.
    const QStringList regLines = {"1202 D=38850000 K=0 N=2590 R=15000 USD", "4104 D=0 K=1500000 N=-1500000 R=1 IDR",
                                  "5101 D=150000 K=0 N=150000 R=1 IDR"};
    // The revenue account depends on the package: packages 1 and 3 are expected to credit 4102 and
    // package 2 to credit 4101, as the row names give the settings.
    QTest::newRow("2 umroh credits setting 23")
        << "registration umroh" << 2 << qint64(10) << 0 << reg.arg("UMROH RAMADHAN").arg(10)
        << (QStringList(regLines) << "4102 D=0 K=37500000 N=-37500000 R=1 IDR");
    QTest::newRow("2 haji credits setting 1")
        << "registration haji" << 2 << qint64(11) << 0 << reg.arg("HAJI PLUS 2026").arg(11)
        << (QStringList(regLines) << "4101 D=0 K=37500000 N=-37500000 R=1 IDR");
    QTest::newRow("2 kind without name credits setting 23")
        << "registration tour" << 2 << qint64(12) << 0 << reg.arg("TOUR TURKI").arg(12)
        << (QStringList(regLines) << "4102 D=0 K=37500000 N=-37500000 R=1 IDR");
    // A line reads account, debit, credit, the signed amount in its own currency, the rate and the
    // currency: 100 USD × 15,000 gives D=1500000 with N=100, and the credit shows N=-100.
    QTest::newRow("3 usd payment")
        << "installment usd" << 3 << qint64(100) << 0
        << "Angsuran pendaftaran peserta AHMAD FAUZI (A100)|A100|A100|2026-03-05 10:00"
        << QStringList{"1102 D=1500000 K=0 N=100 R=15000 USD", "1202 D=0 K=1500000 N=-100 R=15000 USD"};
    QTest::newRow("3 deposit")
        << "installment idr with deposit" << 3 << qint64(101) << 0
        << "Angsuran pendaftaran peserta AHMAD FAUZI (A101)|A101|A101|2026-03-05 10:00"
        << QStringList{"1101 D=5000000 K=0 N=5000000 R=1 IDR", "1201 D=0 K=4000000 N=-4000000 R=1 IDR",
                       "2101 D=0 K=1000000 N=-1000000 R=1 IDR"};
    QTest::newRow("3 short by rate debits setting 12")
        << "installment short by rate" << 3 << qint64(100) << 0
        << "Angsuran pendaftaran peserta AHMAD FAUZI (A100)|A100|A100|2026-03-05 10:00"
        << QStringList{"1102 D=1500000 K=0 N=100 R=15000 USD", "1202 D=0 K=1500000 N=-100 R=15000 USD",
                       "5109 D=20000 K=0 N=20000 R=1 IDR"};
    QTest::newRow("3 over by rate credits setting 11")
        << "installment over by rate" << 3 << qint64(100) << 0
        << "Angsuran pendaftaran peserta AHMAD FAUZI (A100)|A100|A100|2026-03-05 10:00"
        << QStringList{"1102 D=1500000 K=0 N=100 R=15000 USD", "1202 D=0 K=1500000 N=-100 R=15000 USD",
                       "4109 D=0 K=20000 N=-20000 R=1 IDR"};
    QTest::newRow("4 cancellation")
        << "cancellation" << 4 << qint64(11) << 0
        << "Pembatalan peserta atas nama AHMAD FAUZI paket HAJI PLUS 2026|BTL11|BTL11|2026-04-01 13:00"
        << QStringList{"1101 D=0 K=5000000 N=-5000000 R=1 IDR", "1202 D=0 K=7750000 N=-500 R=15500 USD",
                       "2101 D=500000 K=0 N=500000 R=1 IDR", "4108 D=0 K=2000000 N=-2000000 R=1 IDR",
                       "5103 D=30000000 K=0 N=30000000 R=1 IDR"};
    QTest::newRow("5 partner installment")
        << "partner installment" << 5 << qint64(104) << 0
        << "Angsuran agen PT MITRA AMANAH peserta SITI AMINAH (A104)|A104|A104|2026-03-05 10:00"
        << QStringList{"1102 D=3000000 K=0 N=200 R=15000 USD", "1212 D=0 K=2250000 N=-150 R=15000 USD",
                       "2102 D=0 K=750000 N=-50 R=15000 USD"};
    QTest::newRow("6 booking payment")
        << "booking payment" << 6 << qint64(200) << 0
        << "Uang muka agen PT MITRA AMANAH untuk UMROH RAMADHAN (B200)|B200|B200|2026-03-10 08:00"
        << QStringList{"1102 D=15000000 K=0 N=1000 R=15000 USD", "1212 D=0 K=13500000 N=-900 R=15000 USD",
                       "2102 D=0 K=1500000 N=-100 R=15000 USD", "5109 D=20000 K=0 N=20000 R=1 IDR"};
    // A refund keeps the cash line on the debit side with a negative 1,500,000 instead of moving
    // it to the credit; the 1212 line becomes a positive debit.
    QTest::newRow("6 refund keeps the cash line a debit")
        << "booking payment refund" << 6 << qint64(200) << 0
        << "Angsuran agen PT MITRA AMANAH untuk UMROH RAMADHAN (B200)|B200|B200|2026-03-10 08:00"
        << QStringList{"1102 D=-1500000 K=0 N=-100 R=15000 USD", "1212 D=1500000 K=0 N=100 R=15000 USD"};
    QTest::newRow("9 passport application")
        << "passport" << 9 << qint64(300) << 0 << "Permohonan paspor AHMAD FAUZI (PP300)|PP300|PP300|2026-05-04 11:00"
        << QStringList{"1101 D=200000 K=0 N=200000 R=1 IDR", "1221 D=400000 K=0 N=400000 R=1 IDR",
                       "4106 D=0 K=600000 N=-600000 R=1 IDR"};
    QTest::newRow("10 passport processing")
        << "passport" << 10 << qint64(300) << 0 << "Pengurusan paspor AHMAD FAUZI (UP300)|UP300|UP300|2026-05-10 11:00"
        << QStringList{"1101 D=0 K=350000 N=-350000 R=1 IDR", "5104 D=350000 K=0 N=350000 R=1 IDR"};
    QTest::newRow("11 passport handover")
        << "passport" << 11 << qint64(300) << 0 << "Penyerahan paspor AHMAD FAUZI (SP300)|SP300|SP300|2026-05-20 11:00"
        << QStringList{"1101 D=350000 K=0 N=350000 R=1 IDR", "1221 D=0 K=400000 N=-400000 R=1 IDR",
                       "5106 D=50000 K=0 N=50000 R=1 IDR"};
    QTest::newRow("12 visa application")
        << "visa" << 12 << qint64(300) << 0 << "Permohonan visa AHMAD FAUZI (PP300)|PP300|PP300|2026-05-04 11:00"
        << QStringList{"1222 D=1000000 K=0 N=1000000 R=1 IDR", "4107 D=0 K=1000000 N=-1000000 R=1 IDR"};
    QTest::newRow("13 visa processing")
        << "visa" << 13 << qint64(300) << 0 << "Pengurusan visa AHMAD FAUZI (UP300)|UP300|UP300|2026-05-10 11:00"
        << QStringList{"1101 D=0 K=700000 N=-700000 R=1 IDR", "5105 D=700000 K=0 N=700000 R=1 IDR"};
    QTest::newRow("14 visa handover dearer than estimated")
        << "visa" << 14 << qint64(300) << 0 << "Penyerahan visa AHMAD FAUZI (SP300)|SP300|SP300|2026-05-20 11:00"
        << QStringList{"1101 D=1100000 K=0 N=1100000 R=1 IDR", "1222 D=0 K=1000000 N=-1000000 R=1 IDR",
                       "4107 D=0 K=100000 N=-100000 R=1 IDR"};
    QTest::newRow("15 expense")
        << "expense" << 15 << qint64(500) << 0 << "Handling Soekarno-Hatta (N-77)|N-77|N-77|2026-03-12 00:00"
        << QStringList{"1101 D=0 K=500000 N=-500000 R=1 IDR", "5201 D=500000 K=0 N=500000 R=1 IDR"};
    QTest::newRow("15 expense in usd")
        << "expense usd" << 15 << qint64(500) << 0 << "Handling Soekarno-Hatta (N-77)|N-77|N-77|2026-03-12 00:00"
        << QStringList{"1102 D=0 K=150000 N=-10 R=15000 USD", "5202 D=150000 K=0 N=150000 R=1 USD"};
    // Unlike the visa application, whose zero down payment gives no cash line, a zero expense
    // keeps both of its lines at zero.
    QTest::newRow("15 zero expense keeps both lines")
        << "expense zero" << 15 << qint64(500) << 0 << "Handling Soekarno-Hatta|||2026-03-12 00:00"
        << QStringList{"1101 D=0 K=0 N=0 R=1 IDR", "5201 D=0 K=0 N=0 R=1 IDR"};
    // idx 2 picks the detail row, and both the journal number and the header come from the FM7-D10
    // reference.
    QTest::newRow("16 fee marketing")
        << "fee" << 16 << qint64(7) << 2 << "Pembayaran fee marketing nomor FM7-D10|FM7-D10|FM7-D10|2026-06-30 16:00"
        << QStringList{"1101 D=0 K=250000 N=-250000 R=1 IDR", "5108 D=250000 K=0 N=250000 R=1 IDR"};
    QTest::newRow("17 insurance application")
        << "insurance" << 17 << qint64(300) << 0 << "Permohonan asuransi AHMAD FAUZI (PA300)|PA300|PA300|2026-05-04 11:00"
        << QStringList{"1101 D=100000 K=0 N=100000 R=1 IDR", "1223 D=200000 K=0 N=200000 R=1 IDR",
                       "4110 D=0 K=300000 N=-300000 R=1 IDR"};
    QTest::newRow("18 insurance processing")
        << "insurance" << 18 << qint64(300) << 0 << "Pengurusan asuransi AHMAD FAUZI (UA300)|UA300|UA300|2026-05-10 11:00"
        << QStringList{"1101 D=0 K=250000 N=-250000 R=1 IDR", "5110 D=250000 K=0 N=250000 R=1 IDR"};
    QTest::newRow("19 insurance handover cheaper than estimated")
        << "insurance" << 19 << qint64(300) << 0 << "Penyerahan asuransi AHMAD FAUZI (SA300)|SA300|SA300|2026-05-20 11:00"
        << QStringList{"1101 D=180000 K=0 N=180000 R=1 IDR", "1223 D=0 K=200000 N=-200000 R=1 IDR",
                       "5111 D=20000 K=0 N=20000 R=1 IDR"};
    // The down payment of 200,000: 50,000 kept as the fee, 150,000 paid
    // back; the income of the application less the fee and its open
    // receivable taken back.
    QTest::newRow("20 passport cancellation with refund")
        << "cancelled passport" << 20 << qint64(300) << 0
        << "Pembatalan permohonan paspor AHMAD FAUZI (BP300)|BP300|BP300|2026-05-06 09:00"
        << QStringList{"1101 D=0 K=150000 N=-150000 R=1 IDR", "1221 D=0 K=400000 N=-400000 R=1 IDR",
                       "4106 D=550000 K=0 N=550000 R=1 IDR"};
    QTest::newRow("23 service purchase")
        << "service" << 23 << qint64(600) << 0 << "Pembelian layanan TIKET KERETA CEPAT (BL600)|BL600|BL600|2026-05-02 10:00"
        << QStringList{"1102 D=0 K=1500000 N=-100 R=15000 USD", "5112 D=1500000 K=0 N=1500000 R=1 IDR"};
    QTest::newRow("24 service deposit")
        << "service" << 24 << qint64(700) << 0
        << "Deposit layanan TIKET KERETA CEPAT (M00000700)|M00000700|M00000700|2026-05-03 10:00"
        << QStringList{"1101 D=0 K=1000000 N=-1000000 R=1 IDR", "1231 D=1000000 K=0 N=1000000 R=1 IDR"};
    QTest::newRow("25 savings deposit")
        << "savings" << 25 << qint64(800) << 0 << "Setoran tabungan peserta AHMAD FAUZI (TB800)|TB800|TB800|2026-04-02 10:00"
        << QStringList{"1102 D=3000000 K=0 N=200 R=15000 USD", "2112 D=0 K=3000000 N=-200 R=15000 USD"};
    QTest::newRow("25 savings withdrawal")
        << "savings withdrawal" << 25 << qint64(800) << 0
        << "Penarikan tabungan peserta AHMAD FAUZI (TB800)|TB800|TB800|2026-04-02 10:00"
        << QStringList{"1102 D=0 K=750000 N=-50 R=15000 USD", "2112 D=750000 K=0 N=50 R=15000 USD"};
    QTest::newRow("26 medical check partly paid")
        << "medical check" << 26 << qint64(900) << 0 << "Cek medis peserta AHMAD FAUZI (C900)|C900|C900|2026-04-20 08:00"
        << QStringList{"1101 D=300000 K=0 N=300000 R=1 IDR", "1224 D=200000 K=0 N=200000 R=1 IDR",
                       "4111 D=0 K=500000 N=-500000 R=1 IDR"};
    QTest::newRow("27 partner deposit")
        << "partner deposit" << 27 << qint64(950) << 0 << "Deposit mitra PT MITRA AMANAH (DM950)|DM950|DM950|2026-04-05 10:00"
        << QStringList{"1102 D=1500000 K=0 N=100 R=15000 USD", "2121 D=0 K=1500000 N=-1500000 R=1 IDR"};
}

// Builds the named fixture, posts the single source row and checks the header, the lines, the
// state of the source row and that a second post is refused.
void JournalKindsTest::postsEveryKind()
{
    QFETCH(QString, fixture);
    QFETCH(int, kind);
    QFETCH(qint64, id);
    QFETCH(int, idx);
    QFETCH(QString, header);
    QFETCH(QStringList, lines);
    buildFixture(fixture);
    const TJournalPostResult posted = PostJournal(MainDb(), AkDb(), kind, {id, idx});
    QCOMPARE(posted.nojurnal, QStringLiteral("JU00000001"));
    QCOMPARE(JournalHeader(posted.nojurnal), header);
    // JournalLines is compared against a sorted list, so the expected lines are sorted first and
    // the table rows can list them in any order.
    lines.sort();
    QCOMPARE(JournalLines(posted.nojurnal), lines);
    const TJournalSource *source = FindJournalSource(kind);
    // The first key column finds the source row; kinds with a second key column (the fee detail)
    // also match on idx.
    QString where = QStringLiteral("%1 = %2").arg(source->keyColumns[0]).arg(id);
    if (source->keyColumns.size() > 1)
        where += QStringLiteral(" and idx = %1").arg(idx);
    // SourceState reads posted and nojurnal joined by '/', so the row must now be flagged as
    // posted and hold the new number.
    QCOMPARE(SourceState(source->table, where), QStringLiteral("1/JU00000001"));
    // Posting it again is refused and writes nothing.
    QCOMPARE(refusal(kind, id, idx), QStringLiteral("Transaksi sudah diposting"));
    // Only the first post wrote a journal; the refused second post added none.
    QCOMPARE(Count(AkDb(), QStringLiteral("select count(*) from ak_jurnal")), 1);
}

void JournalKindsTest::downPaymentGoesWithItsRegistration()
{
    buildFixture(QStringLiteral("registration with down payment"));
    // Posting registration 10 also posts down payment 102 of that registration, under the next
    // number.
    const TJournalPostResult posted = PostJournal(MainDb(), AkDb(), jskPendaftaran, {10, 0});
    QCOMPARE(posted.nojurnal, QStringLiteral("JU00000001"));
    // The registration's own journal must balance, with no difference left between debit and
    // credit.
    QCOMPARE(JournalImbalance(posted.nojurnal), Decimal());
    QCOMPARE(SourceState(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftarbayar = 102")),
             QStringLiteral("1/JU00000002"));
    QCOMPARE(JournalHeader(QStringLiteral("JU00000002")),
             QStringLiteral("Uang muka pendaftaran peserta AHMAD FAUZI (A102)|A102|A102|2026-03-05 10:00"));
    QCOMPARE(JournalLines(QStringLiteral("JU00000002")),
             (QStringList{"1102 D=7500000 K=0 N=500 R=15000 USD", "1202 D=0 K=7500000 N=-500 R=15000 USD"}));

    // Through a partner: kind 5 posts the down payment.
    buildFixture(QStringLiteral("partner registration"));
    // Built in the same case, the partner registration takes JU00000003 and its down payment 103
    // takes JU00000004.
    const TJournalPostResult partner = PostJournal(MainDb(), AkDb(), jskDaftarDariAgen, {12, 0});
    QCOMPARE(JournalHeader(partner.nojurnal),
             QStringLiteral("Pendaftaran agen PT MITRA AMANAH untuk SITI AMINAH|D12|D12|2026-03-02 09:15"));
    QCOMPARE(JournalLines(partner.nojurnal),
             (QStringList{"1212 D=15000000 K=0 N=1000 R=15000 USD", "4103 D=0 K=15000000 N=-15000000 R=1 IDR"}));
    QCOMPARE(SourceState(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftarbayar = 103")),
             QStringLiteral("1/JU00000004"));
    QCOMPARE(JournalHeader(QStringLiteral("JU00000004")).section(QLatin1Char('|'), 0, 0),
             QStringLiteral("Uang muka agen PT MITRA AMANAH peserta SITI AMINAH (A103)"));
    // A direct registration is not posted as a partner's, nor the reverse.
    QCOMPARE(refusal(jskDaftarDariAgen, 10), QStringLiteral("Data tidak ditemukan"));
    QCOMPARE(refusal(jskPendaftarBayar, 103), QStringLiteral("Data tidak ditemukan"));
}

void JournalKindsTest::downPaymentPostedAlreadyIsLeftAlone()
{
    buildFixture(QStringLiteral("registration with down payment"));
    // The down payment posted first takes JU00000001. The registration then takes JU00000002 and
    // leaves the down payment's number as it was, so only two journals exist.
    PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {102, 0});
    const TJournalPostResult posted = PostJournal(MainDb(), AkDb(), jskPendaftaran, {10, 0});
    QCOMPARE(posted.nojurnal, QStringLiteral("JU00000002"));
    QCOMPARE(SourceState(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftarbayar = 102")),
             QStringLiteral("1/JU00000001"));
    QCOMPARE(Count(AkDb(), QStringLiteral("select count(*) from ak_jurnal")), 2);
}

// "Posting SEMUA data" reads the registrations of a chunk, their costs,
// other costs and down payments in one statement each: every row is still
// posted with its own.
void JournalKindsTest::batchTellsTheRowsApart()
{
    buildFixture(QStringLiteral("registration with down payment"));
    buildFixture(QStringLiteral("registration haji"));
    buildFixture(QStringLiteral("registration tour"));
    // The registrations are made to differ: 11 now costs 1000 USD (15,000,000 on 1202), and 12
    // loses its discount row, so its journal must have no 5101 line.
    exec("update pendaftarbiaya set biaya = 1000 where idpendaftaran = 11");
    exec("delete from pendaftarbiayalain where idpendaftaran = 12 and idx = 3");
    const std::vector<TJournalSourceRow> rows{{{10, 0}, QStringLiteral("D10")},
                                              {{11, 0}, QStringLiteral("D11")},
                                              {{12, 0}, QStringLiteral("D12")}};
    // Three rows are posted, and down payment 102 is numbered right after its registration: 10 is
    // 1, 102 is 2, 11 is 3 and 12 is 4.
    QCOMPARE(PostJournalBatch(MainDb(), AkDb(), jskPendaftaran, rows).posted, 3);
    QCOMPARE(SourceState(QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran = 10")), QStringLiteral("1/JU00000001"));
    QCOMPARE(SourceState(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftarbayar = 102")),
             QStringLiteral("1/JU00000002"));
    QCOMPARE(SourceState(QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran = 11")), QStringLiteral("1/JU00000003"));
    QCOMPARE(SourceState(QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran = 12")), QStringLiteral("1/JU00000004"));
    QCOMPARE(JournalLines(QStringLiteral("JU00000001")),
             (QStringList{"1202 D=38850000 K=0 N=2590 R=15000 USD", "4102 D=0 K=37500000 N=-37500000 R=1 IDR",
                          "4104 D=0 K=1500000 N=-1500000 R=1 IDR", "5101 D=150000 K=0 N=150000 R=1 IDR"}));
    QCOMPARE(JournalLines(QStringLiteral("JU00000002")),
             (QStringList{"1102 D=7500000 K=0 N=500 R=15000 USD", "1202 D=0 K=7500000 N=-500 R=15000 USD"}));
    QCOMPARE(JournalLines(QStringLiteral("JU00000003")),
             (QStringList{"1202 D=15000000 K=0 N=1000 R=15000 USD", "4101 D=0 K=37500000 N=-37500000 R=1 IDR",
                          "4104 D=0 K=1500000 N=-1500000 R=1 IDR", "5101 D=150000 K=0 N=150000 R=1 IDR"}));
    QCOMPARE(JournalLines(QStringLiteral("JU00000004")),
             (QStringList{"1202 D=38850000 K=0 N=2590 R=15000 USD", "4102 D=0 K=37500000 N=-37500000 R=1 IDR",
                          "4104 D=0 K=1500000 N=-1500000 R=1 IDR"}));
    QCOMPARE(JournalHeader(QStringLiteral("JU00000003")),
             QStringLiteral("Pendaftaran peserta atas nama AHMAD FAUZI paket HAJI PLUS 2026|D11|D11|2026-03-02 09:15"));
    QCOMPARE(Count(AkDb(), QStringLiteral("select count(*) from ak_jurnal")), 4);
}

void JournalKindsTest::settledHandoverRemovesItsJournal()
{
    buildFixture(QStringLiteral("passport settled"));
    // Posting the settled handover returns the number it kept, removes that journal's header and
    // every detail line, and still marks the source row as posted under that number.
    const TJournalPostResult posted = PostJournal(MainDb(), AkDb(), jskSerahTerimaPaspor, {300, 0});
    QCOMPARE(posted.nojurnal, QStringLiteral("JU00000900"));
    QCOMPARE(JournalHeader(QStringLiteral("JU00000900")), QString());
    QCOMPARE(Count(AkDb(), QStringLiteral("select count(*) from ak_jurnal_detail")), 0);
    QCOMPARE(SourceState(QStringLiteral("serahterimapaspor"), QStringLiteral("idpermohonanpaspor = 300")),
             QStringLiteral("1/JU00000900"));
}

void JournalKindsTest::checksInTheirOrder_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("idx");
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("message");
    // An id with no row is expected to be refused as data not found.
    QTest::newRow("no row") << "installment usd" << 3 << qint64(999) << 0 << "" << "Data tidak ditemukan";
    // The row is both posted and stored against storage place 3; the "already posted" message
    // wins, so that check comes before the cash account check.
    QTest::newRow("posted before the cash check")
        << "installment usd" << 3 << qint64(100) << 0
        << "update pendaftarbayar set posted = 1, idpenyimpan = 3 where idpendaftarbayar = 100"
        << "Transaksi sudah diposting";
    QTest::newRow("payment cash account")
        << "installment usd" << 3 << qint64(100) << 0
        << "update pendaftarbayar set idpenyimpan = 3 where idpendaftarbayar = 100" << "Akun kas penyimpan belum disetting";
    QTest::newRow("cancellation cash account")
        << "cancellation" << 4 << qint64(11) << 0 << "update pembatalan set idpenyimpan = 3"
        << "Akun kas penyimpan belum disetting";
    // For these kinds the message names the storage place; the payment and cancellation rows above
    // use the unnamed message.
    QTest::newRow("passport cash account named")
        << "passport without cash account" << 9 << qint64(300) << 0 << ""
        << "Akun kas penyimpan Kas Tanpa Akun belum disetting";
    QTest::newRow("expense cash account named")
        << "expense" << 15 << qint64(500) << 0 << "update bayarbiaya set idpenyimpan = 3"
        << "Akun kas penyimpan Kas Tanpa Akun belum disetting";
    QTest::newRow("expense account") << "expense without account" << 15 << qint64(500) << 0 << ""
                                     << "Akun biaya pengeluaran belum disetting";
    QTest::newRow("fee marketing without date") << "fee without date" << 16 << qint64(7) << 2 << ""
                                                << "Periode tidak valid";
    QTest::newRow("fee marketing without the year's cash account")
        << "fee without year account" << 16 << qint64(7) << 2 << "" << "Akun kas tahun 2026 belum diisi di database akuntansi";
    // An empty string in the setting counts as unfilled, just as null does in
    // emptySettingBlocksEveryKind.
    QTest::newRow("setting emptied with ''")
        << "installment usd" << 3 << qint64(100) << 0
        << "update settingakun set kodeakun = '' where idsetting = 2 and kodeuang = 'USD'"
        << "Setting akun \"Piutang peserta\" untuk USD belum diisi (Jurnal Setting)";
    QTest::newRow("a required setting of the kind")
        << "cancellation" << 4 << qint64(11) << 0 << "update settingakun set kodeakun = '' where idsetting = 13"
        << "Setting akun \"Pembatalan peserta\" untuk IDR belum diisi (Jurnal Setting)";
}

void JournalKindsTest::checksInTheirOrder()
{
    QFETCH(QString, fixture);
    QFETCH(int, kind);
    QFETCH(qint64, id);
    QFETCH(int, idx);
    QFETCH(QString, prepare);
    QFETCH(QString, message);
    buildFixture(fixture);
    if (!prepare.isEmpty())
        exec(prepare);
    QCOMPARE(refusal(kind, id, idx), message);
    // A refused post writes no journal; only a settled fixture would carry its old one, hence 1
    // for such a name.
    QCOMPARE(Count(AkDb(), QStringLiteral("select count(*) from ak_jurnal")), fixture.endsWith("settled") ? 1 : 0);
    // The journal counter is still 0, so a refusal uses up no number.
    QCOMPARE(Value(AkDb(), QStringLiteral("select nomor from ak_kode where jenis = 'Jurnal Umum'")), QStringLiteral("0"));
}

void JournalKindsTest::repostsUnderTheKeptNumber()
{
    buildFixture(QStringLiteral("installment usd"));
    // The row already holds number 42, and the accounting side has a stale header and two stale
    // lines under it.
    exec("update pendaftarbayar set nojurnal = 'JU00000042' where idpendaftarbayar = 100");
    AkDb().exec("insert into ak_jurnal (nojurnal, tanggal, nama_transaksi, notrans) values "
                "('JU00000042', '2025-01-01', 'Angsuran lama', 'A100')");
    AkDb().exec("insert into ak_jurnal_detail (nojurnal, kodeakun, idmatauang, jumlah_debit, jumlah_kredit, nominal) "
                "select 'JU00000042', '9999', min(idmatauang), 10, 0, 10 from ak_matauang union all "
                "select 'JU00000042', '1102', max(idmatauang), 99, 0, 1 from ak_matauang");
    const TJournalPostResult posted = PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {100, 0});
    QCOMPARE(posted.nojurnal, QStringLiteral("JU00000042"));
    QCOMPARE(JournalHeader(posted.nojurnal),
             QStringLiteral("Angsuran pendaftaran peserta AHMAD FAUZI (A100)|A100|A100|2026-03-05 10:00"));
    QCOMPARE(JournalLines(posted.nojurnal),
             (QStringList{"1102 D=1500000 K=0 N=100 R=15000 USD", "1202 D=0 K=1500000 N=-100 R=15000 USD"}));
    // No new number was taken: the next one is still the first.
    QCOMPARE(Value(AkDb(), QStringLiteral("select nomor from ak_kode where jenis = 'Jurnal Umum'")), QStringLiteral("0"));
    QCOMPARE(NewJournalNumber(AkDb()), QStringLiteral("JU00000001"));
}

void JournalKindsTest::emptySettingBlocksEveryKind()
{
    buildFixture(QStringLiteral("expense"));
    // Setting 24 is emptied while an expense is posted; the refusal names that setting although
    // the expense lines don't use it, and filling it again lets the same post go through.
    exec("update settingakun set kodeakun = null where idsetting = 24");
    QCOMPARE(refusal(jskBayarBiaya, 500), QStringLiteral("Setting akun \"Fee Marketing\" untuk IDR belum diisi (Jurnal Setting)"));
    exec("update settingakun set kodeakun = '5108' where idsetting = 24");
    QCOMPARE(refusal(jskBayarBiaya, 500), QString());
}

void JournalKindsTest::missingCurrencyRowIsAddedAndRefused()
{
    buildFixture(QStringLiteral("installment usd"));
    // 20 USD deposited needs the deposit setting in USD, which has no row yet. The refused post
    // adds that row with a null account, and it keeps refusing until the account is filled.
    exec("update pendaftarbayardtl set titipkan = 20 where idpendaftarbayar = 100");
    QCOMPARE(refusal(jskPendaftarBayar, 100), QStringLiteral("Setting akun \"Titipan pembayaran peserta\" untuk USD belum diisi (Jurnal Setting)"));
    QCOMPARE(Value(MainDb(), QStringLiteral("select concat(nama, '/', coalesce(kodeakun, 'null')) from settingakun "
                                            "where idsetting = 5 and kodeuang = 'USD'")),
             QStringLiteral("Titipan pembayaran peserta/null"));
    // Until it is filled every posting stops.
    QCOMPARE(refusal(jskPendaftarBayar, 100), QStringLiteral("Setting akun \"Titipan pembayaran peserta\" untuk USD belum diisi (Jurnal Setting)"));
    exec("update settingakun set kodeakun = '2101' where idsetting = 5 and kodeuang = 'USD'");
    QCOMPARE(refusal(jskPendaftarBayar, 100), QString());
    // 20 USD at 15,000 is the expected 300,000 credit on the newly filled 2101.
    QVERIFY(JournalLines(QStringLiteral("JU00000001")).contains(QStringLiteral("2101 D=0 K=300000 N=-20 R=15000 USD")));
}

void JournalKindsTest::kindsWithoutRoutine_data()
{
    QTest::addColumn<int>("kind");
    // Kinds 1, 8 and 28 are expected to be refused as not yet available; refusal passes only the
    // id, with idx 0.
    QTest::newRow("1") << 1;
    QTest::newRow("8") << 8;
    QTest::newRow("28") << 28;
}

void JournalKindsTest::kindsWithoutRoutine()
{
    QFETCH(int, kind);
    QCOMPARE(refusal(kind, 1), QStringLiteral("Belum tersedia"));
}

// A registration whose every amount is zero gets its header and no line
// statement at all (the accounting database would refuse an empty one).
void JournalKindsTest::allZeroPostingWritesNoLines()
{
    // The "0" amount with no cost rows makes every amount of the registration zero.
    InsertPendaftaran(*g_kindsDb, 10, 1, 1, "0", "15000");
    const TJournalPostResult posted = PostJournal(MainDb(), AkDb(), jskPendaftaran, {10, 0});
    QCOMPARE(JournalHeader(posted.nojurnal).section(QLatin1Char('|'), 0, 0),
             QStringLiteral("Pendaftaran peserta atas nama AHMAD FAUZI paket UMROH RAMADHAN"));
    QCOMPARE(JournalLines(posted.nojurnal), QStringList());
}

JELAVA_TEST_GUILESS_MAIN(JournalKindsTest)
#include "tst_journalkinds.moc"
