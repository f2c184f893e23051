// Posting pending installments into the accounting database in one run
// ("Posting SEMUA data"): 1,000 and 10,000 kind-3 payments, against the
// command-line client sending the statements of a posting that goes row by
// row as a script (the planning reads, the lock, the number, header,
// old-line delete and lines of every row, the marks and a commit per 500
// rows). The bounds: 10,000 within 15 s and within 10.5 times 1,000.

#include "BenchSupport.h"
#include "../tests/accounting/AccountingFixture.h"
#include "accounting/JournalPosting.h"
#include "accounting/JournalSourceKind.h"
#include "units/SqlLiterals.h"

#include <QCoreApplication>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>

namespace {

// n installments of 100 USD with ids from base + 1, on fresh rows, so that
// every run posts rows nothing has touched before.
void insertPayments(TestDatabase &db, int base, int n)
{
    db.exec(QStringLiteral("insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, "
                           "idpakettravel, blnthnberangkat, kodeuangpaket, kurspaket, biayapaket) select %1 + seq, "
                           "'2026-03-02 09:00:00', concat('D', %1 + seq), 1, 1, 1, 1, '2026-06-01', 'USD', 15000, "
                           "2500 from seq_1_to_%2")
                .arg(base)
                .arg(n));
    db.exec(QStringLiteral("insert into pendaftarbayar (idpendaftarbayar, idpendaftaran, seq, idpeserta, nomor, "
                           "tanggal, idkaryawan, iduser, kodeuang, kurs, nominal, idpenyimpan) select %1 + seq, "
                           "%1 + seq, 1, 1, concat('A', %1 + seq), '2026-03-05 10:00:00', 1, 1, 'USD', 15000, 100, 2 "
                           "from seq_1_to_%2")
                .arg(base)
                .arg(n));
    db.exec(QStringLiteral("insert into pendaftarbayardtl (idpendaftarbayar, kodeuang, kurs, bayarkan, titipkan) "
                           "select %1 + seq, 'USD', 15000, 90, 10 from seq_1_to_%2")
                .arg(base)
                .arg(n));
    db.exec("insert into settingakun (idsetting, kodeuang, nama, kodeakun) values (5, 'USD', 'Titipan', '2101') "
            "on duplicate key update kodeakun = values(kodeakun)");
}

std::vector<TJournalSourceRow> rowsOf(int base, int n)
{
    std::vector<TJournalSourceRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({{base + i, 0}, QStringLiteral("A%1").arg(base + i)});
    return rows;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

qint64 redoWritten()
{
    return KxDB->FDBCon->select(QStringLiteral("show global status like 'Innodb_lsn_current'"))->textAt(0, 1).toLongLong();
}

// With JELAVA_BENCH_DETAIL set, a posting prints the time from the first
// row of each chunk of 500 to the next (the last: to the end) and the
// redo the server wrote for it.
class TPostingDetail
{
public:
    TPostingDetail()
        : m_on(qEnvironmentVariableIsSet("JELAVA_BENCH_DETAIL"))
        , m_redoBefore(m_on ? redoWritten() : 0)
    {
    }

    void rowDone(int done, double ms)
    {
        if (m_on && done % 500 == 1)
            m_chunkStarts.push_back(ms);
    }

    void print(int n, double ms) const
    {
        if (!m_on)
            return;
        std::fprintf(stderr, "%d rows, ms per chunk:", n);
        double last = 0;
        for (double start : m_chunkStarts) {
            std::fprintf(stderr, " %.0f", start - last);
            last = start;
        }
        std::fprintf(stderr, " | %.0f; redo %.1f MB\n", ms - last, (redoWritten() - m_redoBefore) / 1e6);
    }

private:
    bool m_on;
    qint64 m_redoBefore;
    std::vector<double> m_chunkStarts;
};

double postMs(int base, int n)
{
    WaitForIdleServer(*KxDB->FDBCon);
    TPostingDetail detail;
    QElapsedTimer timer;
    timer.start();
    const TJournalBatchResult result = PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, rowsOf(base, n),
                                                        [&](int done, int) {
                                                            detail.rowDone(done, timer.nsecsElapsed() / 1e6);
                                                            return true;
                                                        });
    const double ms = timer.nsecsElapsed() / 1e6;
    detail.print(n, ms);
    if (result.posted != n)
        std::fprintf(stderr, "posted %d of %d\n", result.posted, n);
    return ms;
}

// The statements posting sends for n rows, as one script for the client:
// per chunk of 500 the planning reads of every row, the lock of the rows,
// then per row its planning reads again, the number with the header and
// lines, the number read back; the marks of the chunk and the commits.
QString script(const QString &main, const QString &ak, int base, int n)
{
    QString sql;
    QTextStream s(&sql);
    const QString m = QuoteIdent(main) + QLatin1Char('.');
    const QString a = QuoteIdent(ak) + QLatin1Char('.');
    auto load = [&](int id) {
        return QStringLiteral("select pb.*, p.nama namapeserta, s.kodeakun kodeakunkas, a.nama namaagen from "
                              "%1pendaftarbayar pb left join %1peserta p on p.idpeserta=pb.idpeserta left join "
                              "%1penyimpan s on s.idpenyimpan=pb.idpenyimpan left join %1pendaftaran d on "
                              "d.idpendaftaran=pb.idpendaftaran left join %1agen a on a.idagen=d.idagen "
                              "where pb.idpendaftarbayar=%2 and d.idagen is null;\n"
                              "select * from %1pendaftarbayardtl where idpendaftarbayar=%2 order by kodeuang;\n")
            .arg(m)
            .arg(id);
    };
    for (int first = 1; first <= n; first += 500) {
        const int last = std::min(first + 499, n);
        QStringList ids;
        for (int i = first; i <= last; ++i) {
            s << load(base + i);
            ids << QString::number(base + i);
        }
        s << "START TRANSACTION;\n";
        s << "select idpendaftarbayar, 0, posted from " << m << "pendaftarbayar where idpendaftarbayar in ("
          << ids.join(QStringLiteral(", ")) << ") order by idpendaftarbayar for update;\n";
        QStringList cases;
        for (int i = first; i <= last; ++i) {
            const int id = base + i;
            s << load(id);
            s << "CALL " << a << "sp_kode('Jurnal Umum', @n);\n";
            s << "INSERT INTO " << a << "ak_jurnal (nojurnal, jenis, iduser, tanggal, nama_transaksi, notrans, nobukti) "
              << "VALUES (@n, 0, 1, '2026-03-05 10:00:00', 'Angsuran pendaftaran peserta AHMAD FAUZI (A" << id
              << ")', 'A" << id << "', 'A" << id << "') ON DUPLICATE KEY UPDATE jenis=VALUES(jenis), "
              << "iduser=VALUES(iduser), tanggal=VALUES(tanggal), nama_transaksi=VALUES(nama_transaksi), "
              << "notrans=VALUES(notrans), nobukti=VALUES(nobukti);\n";
            s << "DELETE FROM " << a << "ak_jurnal_detail WHERE nojurnal=@n;\n";
            s << "INSERT INTO " << a << "ak_jurnal_detail (nojurnal, kodeakun, jumlah_debit, jumlah_kredit, nominal, "
              << "kurs, idmatauang) VALUES (@n, '1102', 1500000, 0, 100, 15000, 2), (@n, '1202', 0, 1350000, -90, "
              << "15000, 2), (@n, '2101', 0, 150000, -10, 15000, 2) ON DUPLICATE KEY UPDATE "
              << "jumlah_debit=jumlah_debit+VALUES(jumlah_debit), jumlah_kredit=jumlah_kredit+VALUES(jumlah_kredit), "
              << "nominal=nominal+VALUES(nominal);\n";
            s << "SELECT @n;\n";
            cases << QStringLiteral("when %1 then concat('JS', lpad(%2, 8, '0'))").arg(id).arg(i);
        }
        s << "UPDATE " << m << "pendaftarbayar SET nojurnal = case idpendaftarbayar " << cases.join(QLatin1Char(' '))
          << " end, posted = 1 WHERE idpendaftarbayar in (" << ids.join(QStringLiteral(", ")) << ");\n";
        s << "COMMIT;\n";
    }
    return sql;
}

double scriptMs(const QString &sql)
{
    QTemporaryFile file;
    file.open();
    file.write(sql.toUtf8());
    file.flush();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), TestDatabase::password());
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardInputFile(file.fileName());
    p.setStandardOutputFile(QStringLiteral("/dev/null"));
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"),
                                        QStringLiteral("-h"), TestDatabase::host(), QStringLiteral("-P"),
                                        QString::number(TestDatabase::port()), QStringLiteral("-u"),
                                        TestDatabase::user(), QStringLiteral("--batch")});
    p.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!TestDatabase::serverConfigured()) {
        std::fprintf(stderr, "No server: run through scripts/bench.sh\n");
        return 1;
    }
    AccountingDatabases dbs(QStringLiteral("bench_journal"));
    TestDatabase &db = *dbs.main;
    ResetAccountingData(db);

    // Each run on rows of its own. The client's 10,000 first; then the
    // postings of 1,000 and 10,000 taking turns, five of each, so that a
    // busy moment of the machine weighs on both (a posting of 1,000 takes
    // a fifth of a second): the medians make the ratio.
    insertPayments(db, 200000, 10000);
    const double scriptMs10000 = scriptMs(script(db.name(), dbs.accountingName, 200000, 10000));
    std::vector<double> runs1000, runs10000;
    double ms1000After = 0;
    for (int run = 0; run < 5; ++run) {
        const int base1000 = 1000000 + run * 20000;
        const int base10000 = 2000000 + run * 20000;
        insertPayments(db, base1000, 1000);
        insertPayments(db, base10000, 10000);
        runs1000.push_back(postMs(base1000, 1000));
        runs10000.push_back(postMs(base10000, 10000));
        if (run == 0) {
            // 1,000 again on the grown tables: a cost per row that grows
            // with the journals already written shows here, a busy
            // machine does not.
            insertPayments(db, 3000000, 1000);
            ms1000After = postMs(3000000, 1000);
        }
    }
    const double ms1000 = median(runs1000);
    const double ms10000 = median(runs10000);

    Figure("journal_post_1000", ms1000, "ms");
    Figure("journal_post_10000", ms10000, "ms");
    Figure("journal_post_10000_per_1000_ratio", ms10000 / ms1000, "x");
    Figure("journal_post_1000_after_21000", ms1000After, "ms");
    Figure("journal_post_1000_after_21000_ratio", ms1000After / ms1000, "x");
    Figure("journal_script_10000", scriptMs10000, "ms");
    Figure("journal_post_10000_ratio", ms10000 / scriptMs10000, "x");
    return 0;
}
