// Partners and the money around them: partner kinds and partners (kind,
// code, name required in that order, a code once), deposits moving the
// partner's balance in the reference currency (an edit reversed on the
// partner the row had, a foreign currency at its rate, a delete giving the
// amount back), the receivables texts per currency, the fee table saved in
// one transaction with the rows left at 0 named, and fee-marketing payouts:
// line numbers with gaps, registrations freed and taken, one payout per
// registration, posted lines kept; the list of partner registrations
// filtered by its status boxes, whose choices run opposite to the
// registration list's ("Abaikan" first).

#include "PartnerFixture.h"
#include "TestMain.h"

namespace {

// Builds a deposit input for partner idAgen with a fixed date, employee 1 and cash holder 1.
// Amounts are given as text and parsed with Decimal::fromText; money out and the currency default
// to "0" and IDR.
TDepositMitraInput deposit(int idAgen, const char *masuk, const char *keluar = "0", const char *kodeUang = "IDR")
{
    TDepositMitraInput in;
    in.tanggal = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
    in.idKaryawan = 1;
    in.idAgen = idAgen;
    in.kodeUang = QString::fromLatin1(kodeUang);
    in.masuk = Decimal::fromText(masuk);
    in.keluar = Decimal::fromText(keluar);
    in.idPenyimpan = 1;
    return in;
}

// Returns the partner's stored deposit balance as text, which the checks compare against figures
// in the reference currency.
QString saldo(int idAgen)
{
    return Rows(QStringLiteral("select nominaldeposit from agen where idagen = %1").arg(idAgen));
}

// Builds a payout with one line per (registration, fee) pair. The employee gets fee and the
// partner twice fee, so payout({{a, 1000}}) totals 1000 + 2000 = 3000; an empty list gives a
// payout with no lines.
TFeeMarketingInput payout(const std::vector<std::pair<qint64, int>> &lines)
{
    TFeeMarketingInput in;
    in.tanggal = QDateTime(QDate(2026, 12, 12), QTime(11, 0));
    for (const auto &[id, fee] : lines) {
        TFeeLine line;
        line.idPendaftaran = id;
        line.nominalKaryawan = Decimal(fee);
        line.nominalAgen = Decimal(fee * 2);
        in.lines.push_back(line);
    }
    return in;
}

} // namespace

// Calls the partner services directly on KxDB's connection, and on a second connection where two
// workstations are imitated. Refusals are compared as message text through Refusal.
class PartnerServicesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void partnerRefusals_data();
    void partnerRefusals();
    void partnerSavedAndKinds();
    void depositBalance();
    void depositEditFollowsStoredPartner();
    void depositInForeignCurrency();
    void receivableTexts();
    void feeTable();
    void payoutNumbersAndTotals();
    void payoutTakesEachRegistrationOnce();
    void payoutWithPostedLines();
    void payoutHeaderStaysWhileALineIsPosted_data();
    void payoutHeaderStaysWhileALineIsPosted();
    void partnerListStatusChoices_data();
    void partnerListStatusChoices();
    void twoWorkstationsEditOneDocument_data();
    void twoWorkstationsEditOneDocument();

private:
    // Created once for the case; partner data is reset before every slot so that each slot starts
    // from the same fixture.
    std::unique_ptr<TestDatabase> m_db;
};

void PartnerServicesTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("partnerservices"));
}

void PartnerServicesTest::init()
{
    // Administrator rights are restored before every slot, since payoutWithPostedLines lowers
    // CurrentUser.levelId during its run.
    ActAsAdministrator();
    ResetPartnerData(*m_db);
}

void PartnerServicesTest::cleanupTestCase()
{
    m_db.reset();
}

void PartnerServicesTest::partnerRefusals_data()
{
    QTest::addColumn<QString>("kode");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<int>("jenis");
    QTest::addColumn<QString>("message");
    // The rows follow the order of the service's checks. With no kind, the kind message wins even
    // though code and name are empty too; with a kind, the empty code is named before the empty
    // name.
    QTest::newRow("kind first") << "" << "" << 0 << "Jenis kemitraan harus diisi";
    QTest::newRow("code") << "" << "" << 1 << "Kode Mitra harus diisi";
    QTest::newRow("name") << "M09" << "" << 1 << "Nama Mitra harus diisi";
    QTest::newRow("code taken") << "M01" << "Lain" << 1 << "Kode Mitra sudah ada";
}

void PartnerServicesTest::partnerRefusals()
{
    QFETCH(QString, kode);
    QFETCH(QString, nama);
    QFETCH(int, jenis);
    QFETCH(QString, message);
    TAgenInput in;
    in.kode = kode;
    in.nama = nama;
    // jenis 0 leaves idJnsAgen unset instead of storing 0 as a kind.
    if (jenis)
        in.idJnsAgen = jenis;
    QCOMPARE(Refusal([&] { SaveAgen(*KxDB->FDBCon, in); }), message);
    // No refusal writes a partner, so the fixture's two rows are still the only ones.
    QCOMPARE(CountRows(QStringLiteral("agen")), 2);
}

void PartnerServicesTest::partnerSavedAndKinds()
{
    // An empty kind input is refused. The kind saved next is stored trimmed of its spaces, as the
    // last check shows.
    QCOMPARE(Refusal([] { SaveJnsAgen(*KxDB->FDBCon, TJnsAgenInput{}); }), QStringLiteral("Jenis mitra harus diisi"));
    const qint64 kind = SaveJnsAgen(*KxDB->FDBCon, {QVariant(), QStringLiteral(" Perwakilan ")});
    TAgenInput in;
    in.kode = QStringLiteral("M03");
    in.nama = QStringLiteral("Cahaya Umat");
    in.idJnsAgen = kind;
    // An 800 × 400 image comes back stored at 400 × 200, keeping its 2:1 shape.
    in.img = AgenPhoto(QImage(800, 400, QImage::Format_RGB32));
    const qint64 id = SaveAgen(*KxDB->FDBCon, in);
    QCOMPARE(LoadDataAgen(*KxDB->FDBCon, id).nama, QStringLiteral("Cahaya Umat"));
    QImage stored;
    const auto img = KxDB->OpenReadOnlyQuery(QStringLiteral("select img from agen where idagen = %1").arg(id));
    stored.loadFromData(img->value(QStringLiteral("img")).toByteArray());
    QCOMPARE(stored.size(), QSize(400, 200));
    // The deposit balance is never written by the register.
    m_db->exec(QStringLiteral("update agen set nominaldeposit = 5 where idagen = %1").arg(id));
    TAgenInput edit = LoadAgen(*KxDB->FDBCon, id);
    edit.nama = QStringLiteral("Cahaya Umat 2");
    SaveAgen(*KxDB->FDBCon, edit);
    QCOMPARE(saldo(int(id)), QStringLiteral("5"));
    QCOMPARE(Rows(QStringLiteral("select nama from jnsagen where idjnsagen = %1").arg(kind)), QStringLiteral("Perwakilan"));
}

void PartnerServicesTest::depositBalance()
{
    // Numbering starts at DM00000001. Money in adds to the balance and money out subtracts: 500000
    // − 200000 = 300000.
    const TSavedDepositMitra in = SaveDepositMitra(*KxDB->FDBCon, deposit(30, "500000"));
    QCOMPARE(in.nomor, QStringLiteral("DM00000001"));
    QCOMPARE(saldo(30), QStringLiteral("500000"));
    const TSavedDepositMitra out = SaveDepositMitra(*KxDB->FDBCon, deposit(30, "0", "200000"));
    QCOMPARE(saldo(30), QStringLiteral("300000"));
    TDepositMitraInput edit = LoadDepositMitra(*KxDB->FDBCon, out.id).input;
    // An edit replaces the old amount instead of adding to it: the 200000 out is reversed and
    // 300000 is taken, giving 500000 − 300000 = 200000.
    edit.keluar = Decimal(300000);
    SaveDepositMitra(*KxDB->FDBCon, edit);
    QCOMPARE(saldo(30), QStringLiteral("200000"));
    // Deleting the row gives its 300000 back, so the balance is 500000 again.
    DeleteDepositMitra(*KxDB->FDBCon, out.id);
    QCOMPARE(saldo(30), QStringLiteral("500000"));
    // A zero amount and a missing partner are both refused, and the balance stays at 500000.
    QCOMPARE(Refusal([] { SaveDepositMitra(*KxDB->FDBCon, deposit(30, "0")); }), QStringLiteral("Nominal tidak boleh 0"));
    TDepositMitraInput noPartner = deposit(30, "1");
    noPartner.idAgen = QVariant();
    QCOMPARE(Refusal([&] { SaveDepositMitra(*KxDB->FDBCon, noPartner); }), QStringLiteral("Agen harus diisi"));
    QCOMPARE(saldo(30), QStringLiteral("500000"));
}

void PartnerServicesTest::depositEditFollowsStoredPartner()
{
    const TSavedDepositMitra saved = SaveDepositMitra(*KxDB->FDBCon, deposit(30, "500000"));
    TDepositMitraInput edit = LoadDepositMitra(*KxDB->FDBCon, saved.id).input;
    // Moving the deposit to partner 31 reverses it on partner 30, the partner the stored row had,
    // and adds it to 31.
    edit.idAgen = 31;
    SaveDepositMitra(*KxDB->FDBCon, edit);
    QCOMPARE(saldo(30), QStringLiteral("0"));
    QCOMPARE(saldo(31), QStringLiteral("500000"));
}

void PartnerServicesTest::depositInForeignCurrency()
{
    // The rate is the currency's selling rate when none is given.
    const TSavedDepositMitra saved = SaveDepositMitra(*KxDB->FDBCon, deposit(30, "100", "0", "USD"));
    QCOMPARE(Rows(QStringLiteral("select kodeuang, kurs, masuk from agendeposit where iddeposit = %1").arg(saved.id)),
             QStringLiteral("USD 15000 100"));
    // 100 USD at the stored rate of 15000 adds 1500000 to the balance.
    QCOMPARE(saldo(30), QStringLiteral("1500000"));
    // The rate changes after the save, but the delete still takes back the stored 100 × 15000 =
    // 1500000, not 100 × 16000, so the balance returns to exactly 0.
    m_db->exec("update matauang set kursjual = 16000 where kodeuang = 'USD'");
    DeleteDepositMitra(*KxDB->FDBCon, saved.id);
    QCOMPARE(saldo(30), QStringLiteral("0"));
}

void PartnerServicesTest::receivableTexts()
{
    // A per-participant registration of USD 300 with an extra IDR 1500000 cost, then a per-package
    // one of USD 1000 for a second participant.
    TPendaftaranInput in = MitraPendaftaran(1, "300");
    in.biayaLain = {{qint64(2), QString(), QStringLiteral("IDR"), Decimal(1500000), Decimal(), Decimal(1), 0}};
    SaveAgenDaftar(*KxDB->FDBCon, in, PerJamaah());
    SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(2, "1000"), PerPaket());
    const auto rows = KxDB->OpenReadOnlyQuery(PiutangAgenSql());
    // Both registrations fall into one receivables row. Per-participant amounts are listed per
    // currency in piutangrincian, IDR first, with thousand dots; the per-package amount goes to
    // piutangnonrincian; titipanrincian stays null because no payment was made.
    QCOMPARE(rows->recordCount(), 1);
    QCOMPARE(rows->text(QStringLiteral("piutangrincian")), QStringLiteral("IDR 1.500.000, USD 300"));
    QCOMPARE(rows->text(QStringLiteral("piutangnonrincian")), QStringLiteral("USD 1.000"));
    QVERIFY(rows->isNull(QStringLiteral("titipanrincian")));
    QCOMPARE(rows->asInteger(QStringLiteral("jmlpeserta")), 2);
}

void PartnerServicesTest::feeTable()
{
    // The loaded table has two rows per package kind, and its first row is in IDR.
    std::vector<TSettingFee> rows = LoadSettingFee(*KxDB->FDBCon);
    const int kinds = CountRows(QStringLiteral("jnspaket"));
    QCOMPARE(int(rows.size()), kinds * 2);
    QCOMPARE(rows.front().kodeUang, QStringLiteral("IDR"));
    rows[0].nominal = Decimal(150000);
    rows[1].nominal = Decimal(75000);
    rows[1].kodeUang = QStringLiteral("USD");
    // Both changed rows are written; ditulis counts them and dibiarkan names none.
    TSettingFeeResult result = SaveSettingFee(*KxDB->FDBCon, rows);
    QCOMPARE(result.ditulis, 2);
    QVERIFY(result.dibiarkan.isEmpty());
    // Back to 0: left as it was, and named.
    rows = LoadSettingFee(*KxDB->FDBCon);
    rows[0].nominal = Decimal();
    result = SaveSettingFee(*KxDB->FDBCon, rows);
    QCOMPARE(result.ditulis, 1);
    QCOMPARE(result.dibiarkan, QStringList{QStringLiteral("%1 / %2").arg(rows[0].jenisPaket, rows[0].jenisAgen)});
    // Row 0 keeps its stored 150000, so the sum stays 150000 + 75000 = 225000, and only row 1 is
    // counted as written.
    QCOMPARE(Rows("select sum(nominal) from settingfee"), QStringLiteral("225000"));
    // A negative amount refuses the whole table.
    rows = LoadSettingFee(*KxDB->FDBCon);
    rows[1].nominal = Decimal(90000);
    rows[2].nominal = Decimal(-1);
    // Only the start of the message is compared. The 90000 put in the row before the negative one
    // is not written either, so the sum stays 225000.
    QVERIFY(Refusal([&] { SaveSettingFee(*KxDB->FDBCon, rows); }).startsWith(QStringLiteral("Nominal tidak boleh kurang dari 0")));
    QCOMPARE(Rows("select sum(nominal) from settingfee"), QStringLiteral("225000"));
    // A new package kind gets its rows at the next load.
    m_db->exec("insert into jnspaket (nama) values ('Tour Baru')");
    QCOMPARE(int(LoadSettingFee(*KxDB->FDBCon).size()), (kinds + 1) * 2);
}

void PartnerServicesTest::payoutNumbersAndTotals()
{
    // Three per-participant registrations; ProsesFee for package 1 gathers them as lines numbered
    // 1 to 3.
    const qint64 a = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1), PerJamaah()).id;
    const qint64 b = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(2), PerJamaah()).id;
    const qint64 c = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(3), PerJamaah()).id;
    std::vector<TFeeLine> lines = ProsesFee(*KxDB->FDBCon, true, 1, QDate(), QDate());
    QCOMPARE(int(lines.size()), 3);
    QCOMPARE(lines[2].idx, 3);
    // Dropping the middle line keeps the others' numbers, so the stored idx values are 1 and 3
    // with a gap.
    lines.erase(lines.begin() + 1);
    TFeeMarketingInput in = payout({});
    in.lines = lines;
    in.lines[0].nominalKaryawan = Decimal(100000);
    in.lines[1].nominalAgen = Decimal(250000);
    // The total adds the amounts set here, 100000 + 250000 = 350000. The two registrations in the
    // payout get hitungfee = 1, so a new ProsesFee finds only b.
    const TSavedFeeMarketing saved = SaveFeeMarketing(*KxDB->FDBCon, in);
    QCOMPARE(saved.nomor, QStringLiteral("FE00000001"));
    QCOMPARE(Rows("select idx from feemarketingdtl order by idx"), QStringLiteral("1; 3"));
    QCOMPARE(Rows("select total from feemarketing"), QStringLiteral("350000"));
    QCOMPARE(Rows("select idpendaftaran from pendaftaran where hitungfee = 1 order by idpendaftaran"),
             QStringLiteral("%1; %2").arg(a).arg(c));
    QCOMPARE(int(ProsesFee(*KxDB->FDBCon, true, 1, QDate(), QDate()).size()), 1);
    // Saved again without line 3: its registration is free again.
    TFeeMarketingInput edit = LoadFeeMarketing(*KxDB->FDBCon, saved.id);
    QCOMPARE(int(edit.lines.size()), 2);
    edit.lines.pop_back();
    // The removed line's registration c goes back to hitungfee = 0 alongside b. The number stays
    // FE00000001 and the total falls to 100000.
    SaveFeeMarketing(*KxDB->FDBCon, edit);
    QCOMPARE(Rows("select idpendaftaran from pendaftaran where hitungfee = 0 order by idpendaftaran"),
             QStringLiteral("%1; %2").arg(b).arg(c));
    QCOMPARE(Rows("select nomor, total from feemarketing"), QStringLiteral("FE00000001 100000"));
    // A payout with no lines and fee gathering without a package are both refused.
    QCOMPARE(Refusal([] { SaveFeeMarketing(*KxDB->FDBCon, payout({})); }), QStringLiteral("Detail fee harus diisi"));
    QCOMPARE(Refusal([] { ProsesFee(*KxDB->FDBCon, true, QVariant(), QDate(), QDate()); }), QStringLiteral("Paket perjalanan harus diisi"));
}

void PartnerServicesTest::payoutTakesEachRegistrationOnce()
{
    const qint64 a = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1), PerJamaah()).id;
    const qint64 b = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(2), PerJamaah()).id;
    const QString nomorA = Rows(QStringLiteral("select nomor from pendaftaran where idpendaftaran = %1").arg(a));
    // Two workstations gathered the same registrations; the first saves.
    auto other = m_db->openSecondConnection();
    other->open();
    // The other connection commits a payout that holds a. The later save on KxDB is refused with
    // a's registration number, and none of its lines is written, not even b's.
    SaveFeeMarketing(*other, payout({{a, 1000}}));
    QCOMPARE(Refusal([&] { SaveFeeMarketing(*KxDB->FDBCon, payout({{b, 1000}, {a, 1000}})); }),
             QStringLiteral("Pendaftaran %1 sudah masuk fee marketing lain").arg(nomorA));
    QCOMPARE(CountRows(QStringLiteral("feemarketingdtl")), 1);
    QCOMPARE(Rows("select count(*) from pendaftaran where hitungfee = 1"), QStringLiteral("1"));
    // A negative employee fee is refused; only the opening 38 characters of the message are
    // compared.
    QCOMPARE(Refusal([&] { SaveFeeMarketing(*KxDB->FDBCon, payout({{b, -5}})); }).left(38),
             QStringLiteral("Fee karyawan tidak boleh kurang dari 0"));
}

void PartnerServicesTest::payoutWithPostedLines()
{
    const qint64 a = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1), PerJamaah()).id;
    const qint64 b = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(2), PerJamaah()).id;
    const TSavedFeeMarketing saved = SaveFeeMarketing(*KxDB->FDBCon, payout({{a, 1000}, {b, 2000}}));
    // The first fee line is marked as posted, with a journal number, directly in the table.
    m_db->exec("update feemarketingdtl set posted = 1, nojurnal = 'JU-5' where idx = 1");
    // A payout that has a posted line cannot be deleted.
    QCOMPARE(Refusal([&] { DeleteFeeMarketing(*KxDB->FDBCon, saved.id); }),
             QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses"));
    TFeeMarketingInput edit = LoadFeeMarketing(*KxDB->FDBCon, saved.id);
    // Dropping the posted line is refused with its line number, and changing one of its amounts is
    // refused as well.
    edit.lines.erase(edit.lines.begin());
    QCOMPARE(Refusal([&] { SaveFeeMarketing(*KxDB->FDBCon, edit); }),
             QStringLiteral("Baris fee yang sudah diposting tidak dapat diubah atau dihapus (baris 1)"));
    edit = LoadFeeMarketing(*KxDB->FDBCon, saved.id);
    edit.lines[0].nominalAgen = Decimal(1);
    QVERIFY(!Refusal([&] { SaveFeeMarketing(*KxDB->FDBCon, edit); }).isEmpty());
    // The unposted line may change; the posted one keeps its journal.
    edit = LoadFeeMarketing(*KxDB->FDBCon, saved.id);
    edit.lines[1].memo = QStringLiteral("transfer");
    SaveFeeMarketing(*KxDB->FDBCon, edit);
    QCOMPARE(Rows("select idx, posted, ifnull(nojurnal, '-'), memo from feemarketingdtl order by idx"),
             QStringLiteral("1 1 JU-5 ; 2 0 - transfer"));
    // Only level 1 deletes.
    m_db->exec("update feemarketingdtl set posted = 0");
    // Level 2 is refused. Back at level 1 the delete goes through, and both registrations return
    // to hitungfee = 0.
    CurrentUser.levelId = 2;
    QCOMPARE(Refusal([&] { DeleteFeeMarketing(*KxDB->FDBCon, saved.id); }), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    ActAsAdministrator();
    DeleteFeeMarketing(*KxDB->FDBCon, saved.id);
    QCOMPARE(Rows("select count(*) from pendaftaran where hitungfee = 1"), QStringLiteral("0"));
}

// A posted line's journal carries its payout's number and date: while any
// line is posted, neither changes; the remark still may.
void PartnerServicesTest::payoutHeaderStaysWhileALineIsPosted_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("number") << "nomor";
    QTest::newRow("date") << "tanggal";
}

void PartnerServicesTest::payoutHeaderStaysWhileALineIsPosted()
{
    // Either the number or the date is changed while the only line is posted. Both give the same
    // refusal, and the stored header still equals the one read before.
    QFETCH(QString, change);
    const qint64 a = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1), PerJamaah()).id;
    const TSavedFeeMarketing saved = SaveFeeMarketing(*KxDB->FDBCon, payout({{a, 1000}}));
    m_db->exec("update feemarketingdtl set posted = 1, nojurnal = 'JU-5'");
    const QString before = Rows("select nomor, tanggal from feemarketing");
    TFeeMarketingInput edit = LoadFeeMarketing(*KxDB->FDBCon, saved.id);
    if (change == "nomor")
        edit.nomor = QStringLiteral("FE-LAIN");
    else
        edit.tanggal = edit.tanggal.addDays(1);
    QCOMPARE(Refusal([&] { SaveFeeMarketing(*KxDB->FDBCon, edit); }),
             QStringLiteral("Nomor dan tanggal fee marketing tidak dapat diubah karena ada baris yang sudah diposting"));
    QCOMPARE(Rows("select nomor, tanggal from feemarketing"), before);
    edit = LoadFeeMarketing(*KxDB->FDBCon, saved.id);
    // The remark alone may still change on the same payout.
    edit.keterangan = QStringLiteral("Fee bulan Desember");
    SaveFeeMarketing(*KxDB->FDBCon, edit);
    QCOMPARE(Rows("select keterangan from feemarketing"), QStringLiteral("Fee bulan Desember"));
}

// Two workstations open one stored document; the first saves its change,
// the second is refused and nothing of it is written.
void PartnerServicesTest::partnerListStatusChoices_data()
{
    // These are the box indexes as the partner list orders its choices. Index 0 shows a and b,
    // index 1 shows only the unscheduled b, and index 2 shows only the scheduled a.
    QTest::addColumn<int>("boxIndex");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Abaikan") << 0 << "a; b";
    QTest::newRow("Belum dijadwal") << 1 << "b";
    QTest::newRow("Sudah dijadwal") << 2 << "a";
}

void PartnerServicesTest::partnerListStatusChoices()
{
    QFETCH(int, boxIndex);
    QFETCH(QString, shown);
    const qint64 a = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1), PerJamaah()).id;
    const qint64 b = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(2), PerJamaah()).id;
    // The third registration is scheduled but cancelled, and it appears under no choice.
    const qint64 cancelled = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(3), PerJamaah()).id;
    m_db->exec(QStringLiteral("update pendaftaran set statusjadwal = 1 where idpendaftaran in (%1, %2)").arg(a).arg(cancelled));
    m_db->exec(QStringLiteral("update pendaftaran set batal = 1 where idpendaftaran = %1").arg(cancelled));
    TAgenDaftarListFilter filter;
    filter.filterTanggal = false;
    // Date filtering is switched off, so the registrations' dates play no part in which rows are
    // shown.
    filter.penjadwalan = StatusChoiceAbaikanFirst(boxIndex);
    const QString ids = Rows(QStringLiteral("select p.idpendaftaran from (%1) p order by p.idpendaftaran")
                                 .arg(AgenDaftarListSql(AgenDaftarListCondition(filter))));
    // The expected text names registrations by letter; each letter is replaced with the real id
    // before the comparison.
    QCOMPARE(ids, QString(shown).replace(QLatin1Char('a'), QString::number(a)).replace(QLatin1Char('b'), QString::number(b)));
    // The same choice reads the same on the registration list, whose boxes
    // put "Abaikan" last.
    QCOMPARE(StatusChoiceCondition(QStringLiteral("statusjadwal"), StatusChoiceAbaikanFirst(boxIndex)),
             StatusChoiceCondition(QStringLiteral("statusjadwal"), (boxIndex + 2) % 3));
}

void PartnerServicesTest::twoWorkstationsEditOneDocument_data()
{
    // Each row stores one document and loads it twice. The first copy is saved on a second
    // connection and the second copy on KxDB's; the second save must be refused with
    // StaleDataMessage, leaving the first copy's values.
    QTest::addColumn<QString>("document");
    QTest::newRow("booking") << "booking";
    QTest::newRow("partner deposit") << "deposit";
    QTest::newRow("fee payout") << "payout";
}

void PartnerServicesTest::twoWorkstationsEditOneDocument()
{
    QFETCH(QString, document);
    auto other = m_db->openSecondConnection();
    other->open();
    QString stored;
    QString refusal;
    if (document == "booking") {
        TBookingInput in;
        in.idKaryawan = 1;
        in.idAgen = 30;
        in.idPaketTravel = 1;
        in.kodeUang = QStringLiteral("USD");
        in.biayaPaket = Decimal(1800);
        // The booking is saved first with default options. The later edits pass ubahBooking, and
        // both copies use it.
        const qint64 id = SaveBooking(*KxDB->FDBCon, in, TBookingOptions()).id;
        TBookingInput first = LoadBooking(*KxDB->FDBCon, id).input;
        TBookingInput second = first;
        // Each workstation answered "change the booking?" with yes.
        TBookingOptions change;
        change.ubahBooking = true;
        first.biayaPaket = Decimal(1900);
        SaveBooking(*other, first, change);
        second.biayaPaket = Decimal(1700);
        refusal = Refusal([&] { SaveBooking(*KxDB->FDBCon, second, change); });
        stored = Rows("select biayapaket from booking");
        QCOMPARE(stored, QStringLiteral("1900"));
    } else if (document == "deposit") {
        const qint64 id = SaveDepositMitra(*KxDB->FDBCon, deposit(30, "500000")).id;
        TDepositMitraInput first = LoadDepositMitra(*KxDB->FDBCon, id).input;
        TDepositMitraInput second = first;
        first.masuk = Decimal(600000);
        SaveDepositMitra(*other, first);
        second.masuk = Decimal(700000);
        refusal = Refusal([&] { SaveDepositMitra(*KxDB->FDBCon, second); });
        QCOMPARE(Rows("select masuk from agendeposit"), QStringLiteral("600000"));
        // The balance follows the 600000 that was saved, not the refused 700000.
        QCOMPARE(saldo(30), QStringLiteral("600000"));
    } else {
        const qint64 a = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1), PerJamaah()).id;
        const qint64 id = SaveFeeMarketing(*KxDB->FDBCon, payout({{a, 1000}})).id;
        TFeeMarketingInput first = LoadFeeMarketing(*KxDB->FDBCon, id);
        TFeeMarketingInput second = first;
        first.keterangan = QStringLiteral("dari kantor pusat");
        SaveFeeMarketing(*other, first);
        second.keterangan = QStringLiteral("dari kantor cabang");
        // The refused copy also changes a line amount, yet the total stays 1000 + 2000 = 3000 from
        // the first save.
        second.lines[0].nominalAgen = Decimal(99);
        refusal = Refusal([&] { SaveFeeMarketing(*KxDB->FDBCon, second); });
        QCOMPARE(Rows("select keterangan, total from feemarketing"), QStringLiteral("dari kantor pusat 3000"));
    }
    QCOMPARE(refusal, StaleDataMessage());
}

JELAVA_TEST_MAIN(PartnerServicesTest)
#include "tst_partnerservices.moc"
