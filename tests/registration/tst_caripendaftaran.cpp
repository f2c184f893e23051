// The registration picker of the payment, cancellation and follow-up
// screens: the extra condition narrows the list, the search text is in the
// keyword box, the picked registration comes back with its pilgrim,
// package, rates and partner, and a cancelled pick returns no id.

#include "RegistrationFixture.h"
#include "registration/CariPendaftaran.h"
#include "registration/FormCariPendaftaran.h"
#include "TestMain.h"

#include <QLineEdit>

class CariPendaftaranTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void picksARegistration();
    void conditionNarrowsTheList();
    void cancelledPickHasNoId();

private:
    std::unique_ptr<TestDatabase> m_db;
    qint64 m_first = 0;
    qint64 m_second = 0;
};

void CariPendaftaranTest::initTestCase()
{
    // Skips the test case when no test server is available, before any database is created.
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("caripendaftaran"));
}

void CariPendaftaranTest::init()
{
    // Administrator rights are set before the fixture saves registrations through the service.
    ActAsAdministrator();
    ResetRegistrationData(*m_db);
    // The first registration is pilgrim 1 on USD package 1 with no facilities. The same input is
    // then changed into pilgrim 2 on IDR package 2, at a rate of 1, with a later departure month.
    TPendaftaranInput in = ValidPendaftaran();
    in.fasilitas.clear();
    m_first = SavePendaftaran(*KxDB->FDBCon, in).id;
    in.idPeserta = 2;
    in.idPaketTravel = 2;
    in.kodeUangPaket = QStringLiteral("IDR");
    in.biayaPaket = Decimal(30000000);
    in.kursPaket = Decimal(1);
    in.blnThnBerangkat = QDate(2027, 4, 1);
    m_second = SavePendaftaran(*KxDB->FDBCon, in).id;
    // Only the second registration gets a partner (id 30), so a condition on idagen can tell the
    // two apart.
    m_db->exec("insert into jnsagen (idjnsagen, nama) values (1, 'Cabang')");
    m_db->exec("insert into agen (idagen, kode, nama, alamat, idjnsagen) values (30, 'M01', 'Mitra Barokah', 'Jl. Kenanga 3', 1)");
    m_db->exec(QStringLiteral("update pendaftaran set idagen = 30 where idpendaftaran = %1").arg(m_second));
}

void CariPendaftaranTest::cleanupTestCase()
{
    m_db.reset();
}

void CariPendaftaranTest::picksARegistration()
{
    QString keyword;
    QString rencana;
    // The handler runs when the picker opens modally. It reads the keyword box and picks the row
    // numbered D00000002, then reads the planned departure shown for that row before the picker
    // closes.
    WhenModal(QStringLiteral("TfrmCariPendaftaran"), [&](TfrmData *form) {
        auto *cari = static_cast<TfrmCariPendaftaran *>(form);
        keyword = form->edtKeyword->text();
        PickRow(form, QStringLiteral("nomor"), QStringLiteral("D00000002"));
        rencana = cari->edtRencana->text();
    });
    // An empty condition and the search text "SITI". The result must carry the pilgrim, package,
    // currency, price, rate and partner of the second registration.
    const TCariPendaftaran picked = CariPendaftaran(QString(), QStringLiteral("SITI"));
    QCOMPARE(keyword, QStringLiteral("SITI"));
    QCOMPARE(picked.id, QVariant(m_second));
    QCOMPARE(picked.nomor, QStringLiteral("D00000002"));
    QCOMPARE(picked.namaPeserta, QStringLiteral("SITI AMINAH"));
    QCOMPARE(picked.idPeserta, QVariant(qint64(2)));
    QCOMPARE(picked.namaPaket, QStringLiteral("UMROH RUPIAH"));
    QCOMPARE(picked.blnThnBerangkat, QDate(2027, 4, 1));
    QCOMPARE(picked.kodeUangPaket, QStringLiteral("IDR"));
    QCOMPARE(picked.biayaPaket, Decimal(30000000));
    QCOMPARE(picked.kursJual, Decimal(1));
    QCOMPARE(picked.idAgen, QVariant(qint64(30)));
    QCOMPARE(picked.namaAgen, QStringLiteral("Mitra Barokah"));
    QCOMPARE(picked.alamatAgen, QStringLiteral("Jl. Kenanga 3"));
    // The planned departure is shown as a month name and year taken from the registration's
    // departure month.
    QCOMPARE(rencana, QStringLiteral("April 2027"));
}

void CariPendaftaranTest::conditionNarrowsTheList()
{
    int rows = -1;
    WhenModal(QStringLiteral("TfrmCariPendaftaran"), [&](TfrmData *form) {
        rows = form->qryDaftar->recordCount();
        PickRow(form, QStringLiteral("nomor"), QStringLiteral("D00000001"));
    });
    // The extra condition is appended to the picker's query. It keeps only registrations that are
    // not cancelled, not departed, not paid off and have no partner, which leaves only the first
    // registration.
    const TCariPendaftaran picked =
        CariPendaftaran(QStringLiteral(" and p.batal=0 and p.statusberangkat=0 and p.lunas=0  and (p.idagen is null) "), QString());
    QCOMPARE(rows, 1);
    QCOMPARE(picked.id, QVariant(m_first));
    // The first registration is priced in USD, so the rate returned is the USD selling rate of
    // 15,000 rather than the IDR rate of 1.
    QCOMPARE(picked.kursJual, Decimal(15000));
    QVERIFY(picked.idAgen.isNull());
}

void CariPendaftaranTest::cancelledPickHasNoId()
{
    // Rejecting the picker is the cancel path. The overload that fills a result returns false and
    // leaves the result unassigned.
    WhenModal(QStringLiteral("TfrmCariPendaftaran"), [](TfrmData *form) { form->reject(); });
    TCariPendaftaran picked;
    QVERIFY(!CariPendaftaran(QString(), QString(), picked));
    QVERIFY(!picked.assigned());
}

JELAVA_TEST_MAIN(CariPendaftaranTest)
#include "tst_caripendaftaran.moc"
