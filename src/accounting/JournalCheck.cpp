/*
 * Compares the main database's source rows with the accounting database's journals and returns
 * three lists of findings. It first reads every journal number and description from ak_jurnal,
 * then each journal source's pending list keyed by row id and line. Next it reads each distinct
 * source table, using SQL expressions per table that choose the number column, say which rows
 * carry money and say which posted rows need no journal. Each row is checked against those maps
 * while its journal number is collected, and finally every program journal whose number no row
 * holds is reported, sorted by number.
 */
#include "accounting/JournalCheck.h"

#include "access/MenuIndex.h"
#include "accounting/JournalSourceKind.h"
#include "accounting/PendingJournals.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>

namespace {

// A source table as the check reads it: its number column, which of its
// rows are money (a processing row only once it has its result), and which
// posted rows need no journal.
struct TCheckedTable
{
    QString table;
    // The first column is the row's id; a second one, when present, is read as its line (idx).
    QStringList keyColumns;
    // An SQL expression over alias t giving the document number shown in findings.
    QString nomor;
    // SQL condition per row: only rows where it holds are expected in a pending list while
    // unposted.
    QString moneyRows = QStringLiteral("true");
    // SQL condition per row: a posted row where it holds is not reported for lacking a journal.
    QString withoutJournal = QStringLiteral("false");
};

// Matches the handover's removeOnly case: cost equal to the application's estimate and nothing
// paid or returned, nulls counted as zero; the key column joins handover and application.
QString handoverSettledExactly(const QString &application, const QString &key)
{
    return QStringLiteral("exists (select 1 from %1 a where a.%2 = t.%2 and ifnull(t.biaya, 0) = ifnull(a.perkiraanbiaya, 0) "
                          "and ifnull(t.bayar, 0) = 0 and ifnull(t.pengembalian, 0) = 0)")
        .arg(application, key);
}

std::vector<TCheckedTable> checkedTables()
{
    std::vector<TCheckedTable> tables;
    QSet<QString> seen;
    for (const TJournalSource &source : JournalSources()) {
        // Sources sharing a table are checked once, with the first such source's key columns.
        if (seen.contains(source.table))
            continue;
        seen.insert(source.table);
        TCheckedTable t{source.table, source.keyColumns, QStringLiteral("t.nomor")};
        if (source.table == QLatin1String("uruspaspor") || source.table == QLatin1String("urusvisa")
            || source.table == QLatin1String("urusasuransi")) {
            t.nomor = QStringLiteral("t.nomornota");
            t.moneyRows = QStringLiteral("t.jadi = 1");
        } else if (source.table == QLatin1String("feemarketingdtl")) {
            t.nomor = QStringLiteral("t.noref");
        } else if (source.table == QLatin1String("pendaftarbayar")) {
            // A down payment waits with its registration until that is posted.
            t.moneyRows = QStringLiteral("not (t.seq = 0 and exists (select 1 from pendaftaran p "
                                         "where p.idpendaftaran = t.idpendaftaran and ifnull(p.posted, 0) = 0))");
        } else if (source.table == QLatin1String("serahterimapaspor")) {
            t.withoutJournal = handoverSettledExactly(QStringLiteral("permohonanpaspor"), QStringLiteral("idpermohonanpaspor"));
        } else if (source.table == QLatin1String("serahterimavisa")) {
            t.withoutJournal = handoverSettledExactly(QStringLiteral("permohonanvisa"), QStringLiteral("idpermohonanvisa"));
        } else if (source.table == QLatin1String("serahterimaasuransi")) {
            t.withoutJournal = handoverSettledExactly(QStringLiteral("permohonanasuransi"), QStringLiteral("idpermohonanasuransi"));
        } else if (source.table.startsWith(QLatin1String("pembatalan")) && source.table != QLatin1String("pembatalan")) {
            // A cancelled application that booked nothing and returned nothing.
            const QString application = QStringLiteral("permohonan") + source.table.mid(10);
            // The application table comes from the cancellation table's name: mid(10) drops the
            // ten letters of "pembatalan", so pembatalanvisa reads permohonanvisa.
            t.withoutJournal = QStringLiteral("ifnull(t.pengembalian, 0) = 0 and exists (select 1 from %1 a where a.%2 = t.%2 "
                                              "and ifnull(a.perkiraanbiaya, 0) = 0 and ifnull(a.dp, 0) = 0)")
                                   .arg(application, source.keyColumns.first());
        } else if (source.table == QLatin1String("cekmedis")) {
            // Mirrors the medical check's removeOnly case: nothing cost and nothing paid.
            t.withoutJournal = QStringLiteral("ifnull(t.biaya, 0) = 0 and ifnull(t.bayar, 0) = 0");
        } else if (source.table == QLatin1String("lananandeposit")) {
            // The table has no number column here; id 42 shows as M00000042.
            t.nomor = QStringLiteral("concat('M', lpad(t.iddepositlayanan, 8, '0'))");
        }
        tables.push_back(t);
    }
    return tables;
}

// The descriptions the posting routines begin their journals with.
const QStringList &programDescriptions()
{
    // Built once on first call; programJournal matches a description against these by prefix.
    static const QStringList prefixes{
        QStringLiteral("Pendaftaran peserta atas nama "), QStringLiteral("Uang muka pendaftaran peserta "),
        QStringLiteral("Angsuran pendaftaran peserta "), QStringLiteral("Pembatalan peserta atas nama "),
        QStringLiteral("Uang muka agen "), QStringLiteral("Angsuran agen "), QStringLiteral("Pendaftaran agen "),
        QStringLiteral("Permohonan paspor "), QStringLiteral("Pengurusan paspor "), QStringLiteral("Penyerahan paspor "),
        QStringLiteral("Permohonan visa "), QStringLiteral("Pengurusan visa "), QStringLiteral("Penyerahan visa "),
        QStringLiteral("Pembayaran fee marketing nomor "),
        QStringLiteral("Permohonan asuransi "), QStringLiteral("Pengurusan asuransi "), QStringLiteral("Penyerahan asuransi "),
        QStringLiteral("Pembatalan permohonan "), QStringLiteral("Pembelian layanan "), QStringLiteral("Deposit layanan "),
        QStringLiteral("Setoran tabungan peserta "), QStringLiteral("Penarikan tabungan peserta "),
        QStringLiteral("Pemakaian tabungan peserta "), QStringLiteral("Cek medis peserta "), QStringLiteral("Deposit mitra "),
    };
    return prefixes;
}

bool programJournal(const QString &description)
{
    for (const QString &prefix : programDescriptions())
        if (description.startsWith(prefix))
            return true;
    return false;
}

using TRowKey = QPair<qint64, int>;

// idx is read only for two-column keys, so it stays 0 like the pending keys of single-column
// tables.
TJournalFinding finding(const TCheckedTable &t, const TKxRowReader &rows, int r)
{
    TJournalFinding f;
    f.table = t.table;
    f.id = rows.integer(r, "id");
    f.idx = t.keyColumns.size() > 1 ? rows.intValue(r, "idx") : 0;
    f.nomor = rows.text(r, "nomor");
    f.nojurnal = rows.text(r, "nojurnal");
    return f;
}

} // namespace

TJournalCheck CheckJournals(TKxConnection &main, TKxConnection &accounting)
{
    // The right is checked before either database is read.
    RequireRight(miJurnalPending, rmView);
    TJournalCheck check;

    // The journals of the accounting database, by number.
    QHash<QString, QString> journals;
    // Numbers are trimmed so they compare with the trimmed numbers of source rows; a repeated
    // number keeps the last description read.
    const auto headers = accounting.select(QStringLiteral("select nojurnal, ifnull(nama_transaksi, '') from ak_jurnal"));
    for (int r = 0; r < headers->recordCount(); ++r)
        journals.insert(headers->textAt(r, 0).trimmed(), headers->textAt(r, 1));

    // What the pending lists show, by table.
    QHash<QString, QSet<TRowKey>> pending;
    for (const TJournalSource &source : JournalSources()) {
        TPendingJournalFilter filter;
        filter.source = source.name;
        // Pending rows are keyed as (id, idx) with idx 0 for single-column keys, the same shape
        // the row loop builds, so the set lookups line up.
        for (const TPendingJournal &row : LoadPendingJournals(main, filter))
            pending[source.table].insert({row.id, source.keyColumns.size() > 1 ? row.idx : 0});
    }

    QSet<QString> held;   // every number a source row holds
    for (const TCheckedTable &t : checkedTables()) {
        const QString idx = t.keyColumns.size() > 1 ? QStringLiteral("t.") + t.keyColumns[1] : QStringLiteral("0");
        // beruang and tanpajurnal are the table's two condition expressions, evaluated per row as
        // 0 or 1.
        const auto rows = main.select(QStringLiteral("select t.%1 id, %2 idx, ifnull(%3, '') nomor, ifnull(t.nojurnal, '') nojurnal, "
                                                     "ifnull(t.posted, 0) posted, (%4) beruang, (%5) tanpajurnal from %6 t order by 1, 2")
                                          .arg(t.keyColumns[0], idx, t.nomor, t.moneyRows, t.withoutJournal, t.table));
        const TKxRowReader in(*rows);
        for (int r = 0; r < in.count(); ++r) {
            const QString nojurnal = in.text(r, "nojurnal").trimmed();
            const bool posted = in.intValue(r, "posted") == 1;
            // Numbers are collected from posted and unposted rows alike, so a journal held by any
            // row is never reported as without source.
            if (!nojurnal.isEmpty())
                held.insert(nojurnal);
            if (posted) {
                // A posted row is reported when its number is not among the journal headers and
                // its no-journal condition is false.
                if (!journals.contains(nojurnal) && in.intValue(r, "tanpajurnal") == 0)
                    check.postedWithoutJournal.push_back(finding(t, in, r));
            } else if (in.intValue(r, "beruang") == 1) {
                const TRowKey key{in.integer(r, "id"), t.keyColumns.size() > 1 ? in.intValue(r, "idx") : 0};
                if (!pending.value(t.table).contains(key))
                    check.unpostedNotPending.push_back(finding(t, in, r));
            }
        }
    }

    for (auto it = journals.cbegin(); it != journals.cend(); ++it) {
        // A journal is reported only when no row holds its number and its description starts with
        // a program prefix; all other journals are left out.
        if (held.contains(it.key()) || !programJournal(it.value()))
            continue;
        TJournalFinding f;
        f.table = QStringLiteral("ak_jurnal");
        f.nojurnal = it.key();
        f.nomor = it.value();
        check.journalWithoutSource.push_back(f);
    }
    // QHash order is unspecified, so the list is sorted by journal number for a stable report.
    std::sort(check.journalWithoutSource.begin(), check.journalWithoutSource.end(),
              [](const TJournalFinding &a, const TJournalFinding &b) { return a.nojurnal < b.nojurnal; });
    return check;
}
