/*
 * Drives a soak test of the registration, payment, cancellation, handover and posting services
 * against a list of database servers. PrepareSoakDatabase drops and recreates the main and _ak
 * accounting databases on the first server and seeds them. RunSoakWorker then runs one Workstation
 * for a set time; it issues random operations, classes each one as saved, refused, lost, given up
 * or failed, and prints tallies and marks as lines. ParseSoakCounts reads those lines back,
 * TSoakCounts::add sums the workers, and CheckSoakDatabase checks books, stock, audit trail and
 * every mark against the database.
 */
#include "SoakWorkstation.h"

#include "TestDatabase.h"

#include "accounting/AccountSettings.h"
#include "accounting/JournalPosting.h"
#include "accounting/JournalSourceKind.h"
#include "followup/CancellationService.h"
#include "followup/HandoverService.h"
#include "payments/PaymentService.h"
#include "registration/RegistrationService.h"
#include "schema/SchemaSetup.h"
#include "stock/StockCard.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"
#include "units/ConflictCount.h"
#include "units/StatementTrace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QHash>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <cstdio>

namespace {

// Every item starts with this stock; the movements of the run come off it.
constexpr int OpeningStock = 1000000;
// A pilgrim goes once in a departure month: each workstation registers
// its own pilgrims in turn (worker w: w, w + 8, w + 16 ...), so that a
// registration is refused only when a workstation has used all of them.
constexpr int Pilgrims = 40000;
// The stride of the pilgrim ids a workstation takes; workstations whose numbers differ modulo
// eight never share a pilgrim.
constexpr int MaxWorkers = 8;

// The account of the soak's connections (the test account).
void configure(TKxConnection &c, const QString &servers, const QString &database)
{
    // "host:port" each, as a settings line writes them.
    c.HostName = servers;
    c.Port = 3306;
    // The user and password come from the environment, the user defaulting to root;
    // RunJournalCheck passes the same values to jelavactl.
    c.User = qEnvironmentVariable("JELAVA_TEST_USER", QStringLiteral("root"));
    c.Password = qEnvironmentVariable("JELAVA_TEST_PASSWORD");
    c.Database = database;
    c.ConnectTimeoutSeconds = 3;
}

// Returns the first cell of the first row, or an empty string when the query returns no row.
QString text(TKxConnection &c, const QString &sql)
{
    const auto row = c.select(sql);
    return row->isEmpty() ? QString() : row->textAt(0, 0);
}

// Returns the first column of every row, in result order.
QStringList column(TKxConnection &c, const QString &sql)
{
    const auto rows = c.select(sql);
    QStringList values;
    for (int r = 0; r < rows->recordCount(); ++r)
        values << rows->textAt(r, 0);
    return values;
}

// Seeds the main database with pilgrims 1 to Pilgrims, one package with quota 5000, both items at
// OpeningStock, cash till 1 on account 1101 and bank account 2, and then every account setting in
// every currency.
void seedMain(TKxConnection &db)
{
    const QStringList statements = {
        QStringLiteral("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'RINA KASIR')"),
        QStringLiteral("update user set idkaryawan = 1 where iduser = 1"),
        QStringLiteral("insert into matauang (kodeuang, namauang, acuan, kursbeli, kursjual) values "
                       "('USD', 'US Dollar', 0, 15000, 15000), ('SAR', 'Saudi Riyal', 0, 4000, 4000) "
                       "on duplicate key update kursjual = values(kursjual)"),
        QStringLiteral("insert into kota (idkota, nama) values (1, 'BANDUNG')"),
        QStringLiteral("insert into peserta (idpeserta, noktp, nama, jnskelamin) select seq, concat('32730100', seq), "
                       "concat('JAMAAH ', seq), 'Laki-laki' from seq_1_to_%1")
            .arg(Pilgrims),
        QStringLiteral("insert into jnspaket (idjnspaket, nama, jenis) values (1, 'Umroh Reguler', 'umroh')"),
        QStringLiteral("insert into tipekamar (idtipekamar, nama, jmlbed) values (1, 'Quad', 4)"),
        QStringLiteral("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, quota, "
                       "blnthnberangkat, idtipekamar) values (1, 'UMROH MARET', 'USD', 2000, 1, 5000, '2027-03-01', 1)"),
        QStringLiteral("insert into barang (idbarang, nama) values (1, 'Koper'), (2, 'Kain Ihram')"),
        QStringLiteral("insert into stok (idbarang, qty) values (1, %1), (2, %1)").arg(OpeningStock),
        QStringLiteral("insert into biayalain (idbiayalain, nama, kodeuang, nominal, jenis) values "
                       "(1, 'Visa', 'USD', 150, 0), (2, 'Perlengkapan', 'IDR', 1500000, 0)"),
        QStringLiteral("insert into penyimpan (idpenyimpan, jenis, kodeuang, nama, kodeakun) values "
                       "(1, 1, 'IDR', 'Kas Rupiah', '1101')"),
        QStringLiteral("insert into bank (idbank, nama) values (1, 'BANK SOAK')"),
        QStringLiteral("insert into penyimpan (idpenyimpan, jenis, kodeuang, idbank, nama, kodeakun) values "
                       "(2, 2, 'IDR', 1, 'Rekening BANK SOAK', '1111')"),
    };
    for (const QString &sql : statements)
        db.exec(sql);
    // The default settings are written first; the loop below overwrites each one with its account.
    SeedAccountSettings(db);
    // Every setting an account of the stand-in's chart, as a bookkeeper
    // would fill them.
    const QList<QPair<int, const char *>> accounts = {
        {1, "4101"},  {2, "1201"},  {3, "4104"},  {4, "5101"},  {5, "2101"},  {6, "4103"},  {7, "1211"},
        {8, "4105"},  {9, "5102"},  {10, "2102"}, {11, "4109"}, {12, "5109"}, {13, "5103"}, {14, "4108"},
        {15, "4106"}, {16, "1221"}, {17, "5104"}, {18, "5106"}, {19, "4107"}, {20, "1222"}, {21, "5105"},
        {22, "5107"}, {23, "4102"}, {24, "5108"}, {25, "4106"}, {26, "1221"}, {27, "5104"}, {28, "5106"},
        {29, "5201"}, {30, "1222"}, {31, "2101"}, {32, "4104"}, {33, "1201"}, {34, "2102"}};
    // A setting left empty refuses every posting: a soak that posts nothing
    // would pass without testing the books.
    if (accounts.size() != AccountSettingCount)
        qFatal("the soak fills %d account settings of %d", int(accounts.size()), AccountSettingCount);
    // 34 settings times three currencies gives 102 rows; on duplicate key, each insert updates a
    // row that already exists.
    for (const auto &a : accounts)
        for (const char *currency : {"IDR", "USD", "SAR"})
            db.exec(QStringLiteral("insert into settingakun (idsetting, kodeuang, nama, kodeakun) values (%1, '%2', %3, "
                                   "'%4') on duplicate key update kodeakun = values(kodeakun)")
                        .arg(a.first)
                        .arg(QLatin1String(currency), QuoteStr(AccountSettingName(a.first)), QLatin1String(a.second)));
}

// ---------------------------------------------------------------- the workstation

enum class Outcome { Saved, Refused };

// One simulated office computer: it uses the global KxDB connections of its process, keeps its own
// random stream, and holds the tallies that print() reports.
class Workstation
{
public:
    // Seeding with the worker number times a prime plus the time keeps workers started in the same
    // millisecond on different streams; worker 2, for example, adds 15838.
    explicit Workstation(const TSoakWorker &w)
        : m_w(w)
        , m_random(quint32(w.number * 7919 + QDateTime::currentMSecsSinceEpoch()))
    {
    }

    int run();

private:
    bool connectFirstReady();
    bool reconnect();
    void lose(const QString &table, const QString &mark, const QString &reason);
    void giveUp(const QString &table, const QString &mark);
    Outcome registerPilgrim(const QString &mark);
    Outcome pay(const QString &mark, bool cash);
    Outcome cancel(const QString &mark);
    Outcome handOver();
    Outcome post();
    qint64 recentRegistration();
    bool markStored(const QString &table, const QString &mark);
    void print();

    TKxConnection &main() { return *KxDB->FDBCon; }
    TKxConnection &accounting() { return *KxDB->FAkCon; }

    TSoakWorker m_w;
    QRandomGenerator m_random;
    TSoakCounts m_counts;
    int m_home = 0;             // the server listed first
    bool m_connected = false;
    // The next pilgrim id to register; registerPilgrim steps it by MaxWorkers.
    int m_nextPilgrim = 1;
};

// The home server first (workstations spread over the servers), then the
// others in order, as an office writes its settings line: the connection
// module passes by a server that is down or out of step, and moves on to
// the next one when its server goes away between two saves.
bool Workstation::connectFirstReady()
{
    // Rotates the list to start at m_home: with servers a, b, c and m_home 1, the line becomes
    // b,c,a.
    QStringList order;
    const int n = int(m_w.servers.size());
    for (int i = 0; i < n; ++i)
        order << m_w.servers.at((m_home + i) % n);
    try {
        // Both connections are closed and reconfigured together, so main and accounting get the
        // same server order.
        main().close();
        accounting().close();
        configure(main(), order.join(QLatin1Char(',')), m_w.database);
        // The accounting database is the main name with _ak appended, as PrepareSoakDatabase
        // creates it.
        configure(accounting(), order.join(QLatin1Char(',')), m_w.database + QStringLiteral("_ak"));
        main().open();
        accounting().open();
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

// True when at least one row of the table carries the mark in its mark column; the count is read
// as text, so only a count of exactly 0 starts with '0'.
bool Workstation::markStored(const QString &table, const QString &mark)
{
    static const QHash<QString, QString> markColumn = {{QStringLiteral("pendaftaran"), QStringLiteral("ketentuanlain")},
                                                       {QStringLiteral("pendaftarbayar"), QStringLiteral("noac")},
                                                       {QStringLiteral("pembatalan"), QStringLiteral("alasan")}};
    return !text(main(), QStringLiteral("select count(*) from %1 where %2 = %3")
                             .arg(table, markColumn.value(table), QuoteStr(mark)))
                .startsWith(QLatin1Char('0'));
}

// The save failed with its server. The answer to its COMMIT may be what
// was lost: the mark, read on the server the workstation goes on with,
// tells whether it was stored.
bool Workstation::reconnect()
{
    // Makes up to 50 attempts 200 ms apart, about ten seconds in all; if every one fails, run()
    // skips the turn and tries again on the next loop.
    m_connected = false;
    for (int attempt = 0; attempt < 50 && !m_connected; ++attempt) {
        m_connected = connectFirstReady();
        if (!m_connected)
            QThread::msleep(200);
    }
    return m_connected;
}

void Workstation::giveUp(const QString &table, const QString &mark)
{
    // A given-up save without a table (handover, posting, cash payment) is counted but leaves no
    // mark to check.
    ++m_counts.gaveUp;
    if (!table.isEmpty())
        m_counts.gaveUpMarks << table + QLatin1Char(' ') + mark;
}

void Workstation::lose(const QString &table, const QString &mark, const QString &reason)
{
    m_counts.lostTexts << reason;
    // The next statement reconnects, to the first server of the list that
    // is ready.
    bool stored = false;
    // Tries up to 100 rounds, 100 ms apart; if every round fails, stored stays false and the save
    // counts as lost.
    for (int attempt = 0; attempt < 100; ++attempt) {
        try {
            // What the lost server sent to the cluster before it went may
            // still be on its way to this one: read causally.
            main().exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
            // Without a table there is no mark to read, so the save counts as lost.
            stored = !table.isEmpty() && markStored(table, mark);
            // Causal reads are switched off again, so later statements of the run do not wait on
            // the cluster.
            main().exec(QStringLiteral("SET SESSION wsrep_sync_wait = 0"));
            accounting().ensureOpen();
            break;
        } catch (const EDatabaseError &) {
            QThread::msleep(100);
        }
    }
    // A stored mark turns the loss into a success: the COMMIT went through and only its answer was
    // lost.
    if (stored) {
        ++m_counts.ok;
        m_counts.savedMarks << table + QLatin1Char(' ') + mark;
        return;
    }
    ++m_counts.lost;
    if (!table.isEmpty())
        m_counts.lostMarks << table + QLatin1Char(' ') + mark;
}

qint64 Workstation::recentRegistration()
{
    // One of the latest registrations: the workstations meet on them.
    const auto row = main().select(QStringLiteral("select idpendaftaran from pendaftaran where batal = 0 "
                                                  "order by idpendaftaran desc limit 1 offset %1")
                                       .arg(m_random.bounded(20)));
    // The offset is 0 to 19 from the newest; with fewer rows than the offset no row comes back,
    // and 0 means none.
    return row->isEmpty() ? 0 : row->valueAt(0, 0).toLongLong();
}

Outcome Workstation::registerPilgrim(const QString &mark)
{
    TPendaftaranInput in;
    // Dates come from the server clock, not the workstation's.
    in.tanggal = KxDB->ServerTime();
    // The number is proposed before the save; CheckSoakDatabase later reports any number stored
    // twice.
    in.nomorUsulan = in.nomor = ProposeDocumentNumber(main(), dkPendaftaran);
    in.idKaryawan = 1;
    // Worker 3 registers 3, 11, 19 and so on; after 39995 the next id would be 40003, past
    // Pilgrims, so it wraps back to 3.
    in.idPeserta = m_nextPilgrim;
    m_nextPilgrim += MaxWorkers;
    if (m_nextPilgrim > Pilgrims)
        m_nextPilgrim = m_w.number;
    in.idPaketTravel = 1;
    in.idTipeKamar = 1;
    in.blnThnBerangkat = QDate(2027, 3, 1);
    in.kodeUangPaket = QStringLiteral("USD");
    in.biayaPaket = Decimal(2000);
    in.kursPaket = Decimal(15000);
    // The mark goes to ketentuanLain, the column that markStored and CheckSoakDatabase read for
    // pendaftaran.
    in.ketentuanLain = mark;
    in.biayaLain = {{qint64(1), QString(), QStringLiteral("USD"), Decimal(150), Decimal(), Decimal(15000), 0},
                    {qint64(2), QString(), QStringLiteral("IDR"), Decimal(1500000), Decimal(), Decimal(1), 0}};
    // Two of each item are due; one goes with the registration, the other
    // with a later handover.
    in.fasilitas = {{qint64(1), QString(), Decimal(2), Decimal(2), Decimal(1), Decimal(), Decimal()},
                    {qint64(2), QString(), Decimal(2), Decimal(2), Decimal(1), Decimal(), Decimal()}};
    // A refusal or failure arrives as an exception, which run() classifies; reaching the return
    // means the save went through.
    SavePendaftaran(main(), in);
    return Outcome::Saved;
}

Outcome Workstation::pay(const QString &mark, bool cash)
{
    const qint64 id = recentRegistration();
    // With no registration yet, run() tallies this as the refusal 'tidak ada data'.
    if (id == 0)
        return Outcome::Refused;
    TPembayaranInput in;
    in.idInduk = id;
    in.tanggal = KxDB->ServerTime();
    in.nomorUsulan = in.nomor = ProposeDocumentNumber(main(), dkPembayaranAngsuran);
    in.idKaryawan = 1;
    // Cash at the counter or a transfer into the agency's account.
    in.idPenyimpan = cash ? 1 : 2;
    in.jnsBayar = cash ? QStringLiteral("Tunai") : QStringLiteral("Transfer");
    if (!cash)
        in.idBank = 1;
    // noAc carries the mark, but run() checks it only for transfers.
    in.noAc = mark;
    // bounded(5) is 0 to 4, so the amount is 1 to 5 million.
    in.nominal = Decimal(qint64(1 + m_random.bounded(5)) * 1000000);
    // The payment is marked as the down payment while the registration has none yet.
    in.uangMuka = !DownPaymentOf(main(), id).isValid();
    SavePembayaran(main(), lkPendaftaran, in);
    return Outcome::Saved;
}

Outcome Workstation::cancel(const QString &mark)
{
    const qint64 id = recentRegistration();
    if (id == 0)
        return Outcome::Refused;
    TPembatalanInput in;
    in.idPendaftaran = id;
    in.tanggal = KxDB->ServerTime();
    in.nomorUsulan = in.nomor = ProposeDocumentNumber(main(), dkPembatalan);
    in.idKaryawan = 1;
    in.idPenyimpan = 1;
    in.biayaPembatalan = Decimal(500000);
    in.alasan = mark;
    SavePembatalan(main(), in);
    return Outcome::Saved;
}

Outcome Workstation::handOver()
{
    const qint64 id = recentRegistration();
    if (id == 0)
        return Outcome::Refused;
    TPemberianFasilitasInput in;
    in.idPendaftaran = id;
    in.tanggal = KxDB->ServerTime();
    in.nomorUsulan = in.nomor = ProposeDocumentNumber(main(), dkPemberianFasilitas);
    in.idKaryawan = 1;
    in.lines = LoadFasilitasLines(main(), id);
    bool any = false;
    for (TPemberianFasilitasLine &line : in.lines) {
        // Each line is given what remains, or zero when sisa() is negative.
        line.qtyDiberikan = line.sisa().isNegative() ? Decimal() : line.sisa();
        any = any || !line.qtyDiberikan.isZero();
    }
    // When no line has anything left to give, the handover counts as refused.
    if (!any)
        return Outcome::Refused;
    SavePemberianFasilitas(main(), in);
    return Outcome::Saved;
}

Outcome Workstation::post()
{
    // Registrations with an agent are left out of posting.
    static const QList<QPair<int, QString>> kinds = {
        {jskPendaftaran, QStringLiteral("select idpendaftaran from pendaftaran where posted = 0 and idagen is null")},
        {jskPendaftarBayar, QStringLiteral("select idpendaftarbayar from pendaftarbayar where posted = 0")},
        {jskPendaftarBatal, QStringLiteral("select idpendaftaran from pembatalan where posted = 0")}};
    const auto &kind = kinds.at(int(m_random.bounded(int(kinds.size()))));
    // Picks one of the ten newest unposted rows of the chosen kind, ordered by their first column.
    const auto row = main().select(kind.second + QStringLiteral(" order by 1 desc limit 1 offset %1").arg(m_random.bounded(10)));
    if (row->isEmpty())
        return Outcome::Refused;
    TJournalRowKey key;
    key.id = row->valueAt(0, 0).toLongLong();
    PostJournal(main(), accounting(), kind.first, key);
    return Outcome::Saved;
}

bool lostWithServer(int code)
{
    // Gone, refused, not ready (no quorum), killed, or a node that left the
    // component while the statement ran.
    return code == 2002 || code == 2003 || code == 2006 || code == 2013 || code == 2055 || code == 1317 ||
           code == 1927 || code == 1047 || code == 1053 || code == 2026;
}

int Workstation::run()
{
    // JELAVA_SOAK_TRACE=1: the statements before an unexpected failure go
    // to the standard error, with the conflicts met so far.
    static QStringList recent;
    if (qEnvironmentVariableIsSet("JELAVA_SOAK_TRACE"))
        SetStatementTrace([](const QByteArray &sql) {
            // Each statement is cut to 160 bytes and prefixed with the conflict count at that
            // moment.
            recent << QStringLiteral("[%1] %2").arg(ConflictsMet()).arg(QString::fromUtf8(sql.left(160)));
            if (recent.size() > 60)
                recent.removeFirst();
        });
    // KxDB is global, and main() and accounting() read their connections from it, so each worker
    // process creates one.
    KxDB = new TKxDB();
    ActAsAdministrator();
    // Worker 5 with three servers gets home (5 - 1) % 3 = 1, which spreads workers round the list.
    m_home = (m_w.number - 1) % int(m_w.servers.size());
    // The first pilgrim is the worker's own number, the start of its stride.
    m_nextPilgrim = m_w.number;
    m_connected = connectFirstReady();
    QElapsedTimer clock;
    clock.start();
    int op = 0;
    while (clock.elapsed() < qint64(m_w.seconds) * 1000) {
        // A failed reconnect skips the turn, while the clock still bounds the loop.
        if (!m_connected && !reconnect())
            continue;
        // Each turn has a unique mark; the payment carries the shorter form.
        const QString mark = QStringLiteral("soak-w%1-%2").arg(m_w.number).arg(++op);
        const QString shortMark = QStringLiteral("w%1o%2").arg(m_w.number).arg(op);
        const int dice = int(m_random.bounded(100));
        QString table, tableMark;
        // Dice 0-29 registers (30%), 30-59 pays (30%), 60-67 cancels (8%), 68-83 hands over (16%)
        // and 84-99 posts (16%); the branches below use the same bounds.
        const char *operation = dice < 30 ? "daftar" : dice < 60 ? "bayar" : dice < 68 ? "batal" : dice < 84 ? "serah" : "posting";
        // Refusals are tallied per operation and reason, for example 'bayar: tidak ada data'.
        const auto refuse = [&](const QString &reason) {
            ++m_counts.refused;
            ++m_counts.refusals[QLatin1String(operation) + QStringLiteral(": ") + reason];
        };
        const quint64 conflictsBefore = ConflictsMet();
        // The guard runs however the turn ends, exceptions included, and charges this operation
        // with the conflicts met during it.
        const auto countConflicts = qScopeGuard([&] {
            if (ConflictsMet() > conflictsBefore)
                m_counts.conflictsOf[QLatin1String(operation)] += ConflictsMet() - conflictsBefore;
        });
        try {
            Outcome outcome;
            if (dice < 30) {
                // table and tableMark are set before the call, so a catch below knows which mark
                // to check.
                table = QStringLiteral("pendaftaran"), tableMark = mark;
                outcome = registerPilgrim(mark);
            } else if (dice < 60) {
                // A cash payment keeps no account number: only a transfer
                // carries the mark.
                const bool cash = m_random.bounded(2) == 0;
                if (!cash)
                    table = QStringLiteral("pendaftarbayar"), tableMark = shortMark;
                outcome = pay(shortMark, cash);
            } else if (dice < 68) {
                table = QStringLiteral("pembatalan"), tableMark = mark;
                outcome = cancel(mark);
            } else if (dice < 84) {
                outcome = handOver();
            } else {
                outcome = post();
            }
            if (outcome == Outcome::Saved) {
                ++m_counts.ok;
                // Only operations with a table leave a saved mark for the final check.
                if (!table.isEmpty())
                    m_counts.savedMarks << table + QLatin1Char(' ') + tableMark;
            } else {
                refuse(QStringLiteral("tidak ada data"));
            }
        } catch (const EValidation &e) {
            refuse(e.message());
        } catch (const EDatabaseError &e) {
            // A loss is judged by the error code or by the connection's own state, since a dropped
            // connection may surface under another code.
            if (lostWithServer(e.code()) || main().lostConnection() || !main().isOpen()) {
                lose(table, tableMark, QStringLiteral("%1 %2").arg(e.code()).arg(e.message()));
            } else if (e.code() == 1213) {
                // The connection ran the save again after each conflict
                // and then gave up: the user reads that another computer
                // is saving the same data.
                giveUp(table, tableMark);
            } else {
                // Any other database error is a failure; with tracing on, the recent statements
                // are dumped to standard error.
                ++m_counts.failures;
                m_counts.failureTexts << QStringLiteral("%1 %2").arg(e.code()).arg(e.message());
                if (e.code() != 1213 && !recent.isEmpty())
                    std::fprintf(stderr, "---- w%d %s\n%s\n", m_w.number, qPrintable(e.message()),
                                 qPrintable(recent.join(QLatin1Char('\n'))));
            }
        } catch (const std::exception &e) {
            // Posting wraps the accounting connection's loss in its message.
            if (main().lostConnection() || accounting().lostConnection() || !main().isOpen()) {
                lose(table, tableMark, ExceptionText(e));
            } else {
                ++m_counts.failures;
                m_counts.failureTexts << ExceptionText(e);
            }
        }
        // The pause is 0 to pauseMs - 1 ms; max(1) keeps bounded() from getting 0 when pauseMs is
        // 0.
        QThread::msleep(m_random.bounded(std::max(1, m_w.pauseMs)));
    }
    // conflicts is the process-wide count from ConflictsMet, read once at the end.
    m_counts.conflicts = ConflictsMet();
    print();
    return 0;
}

void Workstation::print()
{
    // Writes one 'key value' per line, the format ParseSoakCounts reads; newlines in texts are
    // replaced by spaces so each entry stays on one line.
    std::printf("ok %llu\nrefused %llu\nlost %llu\ngaveup %llu\nfailures %llu\nconflicts %llu\n",
                (unsigned long long)m_counts.ok, (unsigned long long)m_counts.refused,
                (unsigned long long)m_counts.lost, (unsigned long long)m_counts.gaveUp,
                (unsigned long long)m_counts.failures, (unsigned long long)m_counts.conflicts);
    for (const QString &m : m_counts.savedMarks)
        std::printf("saved %s\n", qPrintable(m));
    for (const QString &m : m_counts.lostMarks)
        std::printf("lostmark %s\n", qPrintable(m));
    for (const QString &m : m_counts.gaveUpMarks)
        std::printf("gaveupmark %s\n", qPrintable(m));
    for (const QString &t : m_counts.lostTexts)
        std::printf("losttext %s\n", qPrintable(QString(t).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    for (auto it = m_counts.refusals.cbegin(); it != m_counts.refusals.cend(); ++it)
        std::printf("refusal %llu %s\n", (unsigned long long)it.value(),
                    qPrintable(QString(it.key()).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    for (auto it = m_counts.conflictsOf.cbegin(); it != m_counts.conflictsOf.cend(); ++it)
        std::printf("conflictof %llu %s\n", (unsigned long long)it.value(), qPrintable(it.key()));
    for (const QString &f : m_counts.failureTexts)
        std::printf("failure %s\n", qPrintable(QString(f).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
}

} // namespace

// Sums the counters, appends the lists and adds the per-key tallies, so summing all workers keeps
// every mark.
void TSoakCounts::add(const TSoakCounts &other)
{
    ok += other.ok;
    refused += other.refused;
    lost += other.lost;
    gaveUp += other.gaveUp;
    failures += other.failures;
    conflicts += other.conflicts;
    savedMarks += other.savedMarks;
    lostMarks += other.lostMarks;
    gaveUpMarks += other.gaveUpMarks;
    lostTexts += other.lostTexts;
    failureTexts += other.failureTexts;
    for (auto it = other.refusals.cbegin(); it != other.refusals.cend(); ++it)
        refusals[it.key()] += it.value();
    for (auto it = other.conflictsOf.cbegin(); it != other.conflictsOf.cend(); ++it)
        conflictsOf[it.key()] += it.value();
}

TSoakCounts ParseSoakCounts(const QByteArray &output)
{
    TSoakCounts c;
    bool any = false;
    for (const QByteArray &raw : output.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // Key and value split at the first space; a line without a space, empty lines included, is
        // skipped.
        const int space = line.indexOf(QLatin1Char(' '));
        if (space < 0)
            continue;
        const QString key = line.left(space), value = line.mid(space + 1);
        // Any key-value line counts as output, whether its key is known or not.
        any = true;
        if (key == QLatin1String("ok"))
            c.ok = value.toULongLong();
        else if (key == QLatin1String("refused"))
            c.refused = value.toULongLong();
        else if (key == QLatin1String("lost"))
            c.lost = value.toULongLong();
        else if (key == QLatin1String("gaveup"))
            c.gaveUp = value.toULongLong();
        else if (key == QLatin1String("gaveupmark"))
            c.gaveUpMarks << value;
        else if (key == QLatin1String("losttext"))
            c.lostTexts << value;
        else if (key == QLatin1String("failures"))
            c.failures = value.toULongLong();
        else if (key == QLatin1String("conflicts"))
            c.conflicts = value.toULongLong();
        else if (key == QLatin1String("saved"))
            c.savedMarks << value;
        else if (key == QLatin1String("lostmark"))
            c.lostMarks << value;
        else if (key == QLatin1String("failure"))
            c.failureTexts << value;
        else if (key == QLatin1String("conflictof")) {
            // 'conflictof 4 bayar' adds 4 to bayar; refusal lines split the same way, and the
            // reason keeps its spaces.
            const int gap = value.indexOf(QLatin1Char(' '));
            c.conflictsOf[value.mid(gap + 1)] += value.left(gap).toULongLong();
        } else if (key == QLatin1String("refusal")) {
            const int gap = value.indexOf(QLatin1Char(' '));
            c.refusals[value.mid(gap + 1)] += value.left(gap).toULongLong();
        }
    }
    if (!any)
        ++c.failures;   // the worker printed nothing: it did not run
    return c;
}

// Starts from scratch on the first server. Both databases are dropped, the main one is created and
// seeded, and then the accounting one is created with cash account 1101 for the current year, the
// account of till 1.
void PrepareSoakDatabase(const TSoakSetup &setup)
{
    TKxConnection server;
    configure(server, setup.servers.value(0), QString());
    server.open();
    server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteIdent(setup.database)));
    server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteIdent(setup.database + QStringLiteral("_ak"))));
    if (!KxDB)
        KxDB = new TKxDB();
    const auto created = Schema::createMainDatabase(server, setup.database, QString());
    // A failed creation throws with its first failure's message, and nothing is seeded.
    if (!created.ok())
        throw EProgramError(created.failures.value(0).message);
    seedMain(server);
    TKxConnection ak;
    // A second connection to the same server, with no database selected, builds the accounting
    // database.
    configure(ak, setup.servers.value(0), QString());
    ak.open();
    Schema::createAccountingDatabase(ak, setup.database + QStringLiteral("_ak"));
    ak.exec(QStringLiteral("insert into ak_set_akun (tahun, akun_kas) values (year(now()), '1101')"));
}

int RunSoakWorker(const TSoakWorker &worker)
{
    Workstation w(worker);
    return w.run();
}

static QStringList RunJournalCheck(const TSoakSetup &setup)
{
    // jelavactl is looked for beside this program; without it the check returns one finding
    // instead of running.
    const QString jelavactl = QCoreApplication::applicationDirPath() + QStringLiteral("/jelavactl");
    if (!QFileInfo(jelavactl).isExecutable())
        return {QStringLiteral("jelavactl tidak ditemukan di %1").arg(jelavactl)};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes through the environment rather than the command arguments.
    env.insert(QStringLiteral("JELAVA_DB_PASSWORD"), qEnvironmentVariable("JELAVA_TEST_PASSWORD"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    p.setProcessEnvironment(env);
    p.start(jelavactl, {QStringLiteral("journal"), QStringLiteral("check"), QStringLiteral("--host"), setup.servers.value(0),
                        QStringLiteral("--port"), QStringLiteral("3306"), QStringLiteral("--user"),
                        qEnvironmentVariable("JELAVA_TEST_USER", QStringLiteral("root")), QStringLiteral("--database"),
                        setup.database, QStringLiteral("--accounting-database"), setup.database + QStringLiteral("_ak")});
    // Waits ten minutes at most; a check still running then is killed and reported.
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished();
        return {QStringLiteral("jelavactl journal check tidak selesai")};
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    QStringList findings;
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    const QString err = QString::fromUtf8(p.readAllStandardError()).simplified();
    // A failing exit becomes one finding: the status and the combined output, squeezed onto one
    // line and cut at 2000 characters.
    findings << QStringLiteral("jelavactl journal check (status %1): %2").arg(p.exitCode()).arg((out + QLatin1Char(' ') + err).trimmed().left(2000));
    return findings;
}

TSoakCheckResult CheckSoakDatabase(const TSoakSetup &setup, const std::vector<TSoakCounts> &workers)
{
    TSoakCheckResult result;
    // The global main connection is reopened on the first server and the main database.
    TKxConnection &db = *KxDB->FDBCon;
    db.close();
    configure(db, setup.servers.value(0), setup.database);
    db.open();
    // A cluster node applies the other nodes' last commits a moment after
    // they were confirmed: the checks wait for them (causal reads).
    try {
        // A server without this variable throws, and the checks go on without causal reads.
        db.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
    } catch (const EDatabaseError &) {
    }
    const QString ak = QuoteIdent(setup.database + QStringLiteral("_ak"));

    // No document number twice.
    const QList<QPair<const char *, const char *>> numbers = {
        {"pendaftaran", "nomor"}, {"pendaftarbayar", "nomor"}, {"pembatalan", "nomor"}, {"pemberianfasilitas", "nomor"}};
    for (const auto &n : numbers) {
        const QStringList twice = column(db, QStringLiteral("select %2 from %1 group by %2 having count(*) > 1")
                                                 .arg(QLatin1String(n.first), QLatin1String(n.second)));
        if (!twice.isEmpty())
            result.messages << QStringLiteral("nomor ganda di %1: %2").arg(QLatin1String(n.first), twice.join(QLatin1Char(',')));
    }
    // Paid and held per currency equal the payment lines (plus a transfer's).
    // Summed once per registration and currency, then joined: a subquery
    // per row let the optimizer, whose statistics lag right after the run,
    // read every payment line of the currency for each row (minutes on the
    // stress's tens of thousands of rows).
    const QStringList unbalanced = column(db, QStringLiteral(
        "select concat(b.idpendaftaran, ' ', b.kodeuang) from pendaftarbiaya b "
        "left join (select y.idpendaftaran, d.kodeuang, sum(d.bayarkan) bayar, sum(d.titipkan) titipan "
        "from pendaftarbayar y join pendaftarbayardtl d on d.idpendaftarbayar = y.idpendaftarbayar "
        "group by y.idpendaftaran, d.kodeuang) p on p.idpendaftaran = b.idpendaftaran and p.kodeuang = b.kodeuang "
        "left join (select c.idpendaftaranbaru, o.kodeuang, sum(o.bayar + o.titipan) pindah "
        "from pembatalan c join pendaftarbiaya o on o.idpendaftaran = c.idpendaftaran "
        "where c.idpendaftaranbaru is not null group by c.idpendaftaranbaru, o.kodeuang) t "
        "on t.idpendaftaranbaru = b.idpendaftaran and t.kodeuang = b.kodeuang "
        "where b.bayar <> ifnull(p.bayar, 0) or b.titipan <> ifnull(p.titipan, 0) + ifnull(t.pindah, 0)"));
    for (const QString &u : unbalanced)
        result.messages << QStringLiteral("saldo tidak sama dengan pembayaran: %1").arg(u);
    // Stock equals its movements: the card's opening balance before the run
    // is the opening stock.
    for (const TStockCardRow &row : BuildStockCard(db, QDate(2000, 1, 1), QDate::currentDate().addDays(1))) {
        if (row.transaksi == QLatin1String("Saldo Awal") && row.saldoAwal != Decimal(OpeningStock))
            result.messages << QStringLiteral("stok %1 tidak sama dengan mutasinya: awal %2")
                                   .arg(row.namaBarang, row.saldoAwal.toString());
    }
    // Every journal balances.
    const QStringList lopsided = column(db, QStringLiteral("select nojurnal from %1.ak_jurnal_detail group by nojurnal "
                                                           "having sum(jumlah_debit) <> sum(jumlah_kredit)")
                                                .arg(ak));
    for (const QString &j : lopsided)
        result.messages << QStringLiteral("jurnal tidak seimbang: %1").arg(j);
    // Every posted row has its journal, and every journal its posted row.
    for (const char *table : {"pendaftaran", "pendaftarbayar", "pembatalan"}) {
        // ifnull shows '-' for a posted row without a journal number.
        const QStringList orphans = column(db, QStringLiteral("select ifnull(nojurnal, '-') from %1 t where posted = 1 "
                                                              "and not exists (select 1 from %2.ak_jurnal j "
                                                              "where j.nojurnal = t.nojurnal)")
                                                   .arg(QLatin1String(table), ak));
        for (const QString &o : orphans)
            result.messages << QStringLiteral("%1 diposting tanpa jurnal: %2").arg(QLatin1String(table), o);
    }
    // Finds journals that no posted row of the three tables points to.
    const QStringList unmarked = column(db, QStringLiteral(
        "select j.nojurnal from %1.ak_jurnal j left join (select nojurnal from pendaftaran where posted = 1 "
        "union select nojurnal from pendaftarbayar where posted = 1 union select nojurnal from pembatalan "
        "where posted = 1) m on m.nojurnal = j.nojurnal where m.nojurnal is null")
                                                .arg(ak));
    for (const QString &j : unmarked)
        result.messages << QStringLiteral("jurnal tanpa data yang diposting: %1").arg(j);
    // The auditor's check of the command line agrees: every money row is
    // posted with its journal or waits in its pending list.
    result.messages << RunJournalCheck(setup);

    // Every document has its audit trail, every posting its row there, and
    // every chain of the trail verifies.
    const QList<QPair<const char *, const char *>> audited = {{"pendaftaran", "idpendaftaran"},
                                                             {"pendaftarbayar", "idpendaftarbayar"},
                                                             {"pembatalan", "idpendaftaran"},
                                                             {"pemberianfasilitas", "idpemberianfasilitas"}};
    for (const auto &a : audited) {
        // %1 is the table, %2 the key column and %3 an extra condition; the key is compared with
        // auditlog.kunci as binary-collated text.
        const QString condition = QStringLiteral("exists (select 1 from auditlog a where a.tabel = '%1' "
                                                 "and a.kunci = convert(t.%2, char) collate utf8mb4_bin%3)");
        const QString table = QLatin1String(a.first);
        const QString key = QLatin1String(a.second);
        for (const QString &id : column(db, QStringLiteral("select t.%1 from %2 t where not %3").arg(key, table, condition.arg(table, key, QString()))))
            result.messages << QStringLiteral("%1 %2 tanpa catatan audit").arg(table, id);
        // Handovers are never posted, so only their audit entry is required.
        if (table == QLatin1String("pemberianfasilitas"))
            continue;
        for (const QString &id : column(db, QStringLiteral("select t.%1 from %2 t where t.posted = 1 and not %3")
                                                .arg(key, table, condition.arg(table, key, QStringLiteral(" and a.aksi = 'posting'")))))
            result.messages << QStringLiteral("%1 %2 diposting tanpa catatan audit posting").arg(table, id);
    }
    for (const TAuditBreak &b : VerifyAuditTrail(db).breaks)
        result.messages << QStringLiteral("catatan audit %1 %2 rusak di baris %3: %4").arg(b.table, b.key).arg(b.seq).arg(b.reason);

    // What the workstations were told: stored saves are there, failed ones
    // are not.
    static const QHash<QString, QString> markColumn = {{QStringLiteral("pendaftaran"), QStringLiteral("ketentuanlain")},
                                                       {QStringLiteral("pendaftarbayar"), QStringLiteral("noac")},
                                                       {QStringLiteral("pembatalan"), QStringLiteral("alasan")}};
    // Reads, once per table, the set of every mark stored in its mark column.
    QHash<QString, QSet<QString>> stored;
    for (auto it = markColumn.cbegin(); it != markColumn.cend(); ++it) {
        const QStringList marks = column(db, QStringLiteral("select %1 from %2 where %1 is not null").arg(it.value(), it.key()));
        stored[it.key()] = QSet<QString>(marks.begin(), marks.end());
    }
    for (const TSoakCounts &w : workers) {
        for (const QString &m : w.savedMarks) {
            const QStringList parts = m.split(QLatin1Char(' '));
            // Marks hold no space, so part 0 is the table and part 1 the mark.
            if (!stored.value(parts.value(0)).contains(parts.value(1)))
                result.messages << QStringLiteral("tersimpan menurut workstation, tidak ada di database: %1").arg(m);
        }
        // Lost and given-up saves must be absent; a mark found here means a workstation reported
        // failure for a save that was stored.
        for (const QString &m : w.lostMarks + w.gaveUpMarks) {
            const QStringList parts = m.split(QLatin1Char(' '));
            if (stored.value(parts.value(0)).contains(parts.value(1)))
                result.messages << QStringLiteral("gagal menurut workstation, ada di database: %1").arg(m);
        }
    }
    return result;
}
