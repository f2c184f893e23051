/*
 * Collects the bookkeeping reminders (kind rkBuku): unposted journals older than the configured
 * number of days, partner receivables past the payment deadline, and goods whose stock falls short
 * of what upcoming departures still need. Each collector appends TReminderLine entries to one
 * shared list, with a deadline in batas and its distance from the given day in hari, which is
 * negative once the deadline has passed.
 */
#include "reminders/Reminders.h"

#include "accounting/JournalSourceKind.h"
#include "accounting/PendingJournals.h"
#include "payments/LedgerBalance.h"
#include "units/Formats.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

namespace {

void pendingJournals(TKxConnection &connection, const QDate &day, const TReminderSettings &settings, std::vector<TReminderLine> &lines)
{
    // Older than N days: dated N + 1 days ago or earlier.
    const QDate last = day.addDays(-(settings.jurnalHari + 1));
    const std::vector<TJournalSource> &sources = JournalSources();
    std::vector<TPendingJournalFilter> filters;
    for (const TJournalSource &source : sources) {
        TPendingJournalFilter filter;
        filter.source = source.name;
        filter.posted = false;
        filter.byDate = true;
        filter.from = QDate(1900, 1, 1);
        // Every source gets the same range, from 1900-01-01 up to last; for example jurnalHari 7
        // on 10 March gives last = 2 March, so an entry dated 3 March is not counted yet.
        filter.to = last;
        filters.push_back(filter);
    }
    const std::vector<TPendingJournalCount> counts = CountPendingJournals(connection, filters);
    // counts is read by the sources' index, so this loop relies on one count per filter, in the
    // filters' order.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const TPendingJournalCount &pending = counts[i];
        if (pending.count == 0)
            continue;
        TReminderLine line;
        line.kind = rkBuku;
        line.jenis = ReminderJenis::Jurnal;
        line.sumber = sources[i].name;
        line.nama = sources[i].caption;
        line.jumlahData = pending.count;
        line.batas = pending.oldest.date();
        // The oldest entry lies in the past, so hari is negative: an oldest entry of 1 March seen
        // on 10 March gives -9.
        line.hari = int(day.daysTo(line.batas));
        line.keterangan = QStringLiteral("%1 transaksi belum diposting lebih dari %2 hari (tertua %3)")
                              .arg(pending.count)
                              .arg(settings.jurnalHari)
                              .arg(FormatDateID(QStringLiteral("dd MMMM yyyy"), line.batas));
        lines.push_back(line);
    }
}

void partnerReceivables(TKxConnection &connection, const QDate &day, int batasPelunasan, const TCurrencyRates &rates,
                        std::vector<TReminderLine> &lines)
{
    // Past the deadline: departure - batas before the day.
    const auto rows = connection.select(
        QStringLiteral("select pa.idagen, a.nama namaagen, pa.idpakettravel, t.nama namapaket, t.blnthnberangkat, pa.kodeuang, "
                       "sum(ifnull(pa.piutang, 0)) piutang, sum(ifnull(pa.titipan, 0)) titipan from v_piutangagen pa "
                       "join pakettravel t on t.idpakettravel = pa.idpakettravel left join agen a on a.idagen = pa.idagen "
                       "where t.blnthnberangkat < %1 group by pa.idagen, pa.idpakettravel, pa.kodeuang "
                       "order by t.blnthnberangkat, a.nama, pa.idagen, pa.idpakettravel, pa.kodeuang")
            .arg(QuoteDateSQL(day.addDays(batasPelunasan))));
    TReminderLine line;
    Decimal owed;
    // A line is emitted only for a non-zero agent whose converted balance is above zero, so a pair
    // whose deposits cover the receivable gives no reminder. The first call, before any row is
    // read, pushes nothing because owed is still zero.
    auto flush = [&] {
        // Owed after the deposits at today's rates, as for a registration.
        if (line.idAgen != 0 && owed > Decimal()) {
            line.saldoAcuan = owed;
            lines.push_back(line);
        }
    };
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        const qint64 agen = in.integer(r, "idagen");
        const qint64 paket = in.integer(r, "idpakettravel");
        // A change of agent or package closes the previous pair's line and starts a new one. This
        // depends on the ordering keeping each pair's rows together.
        if (agen != line.idAgen || paket != line.idPaketTravel) {
            flush();
            line = TReminderLine();
            owed = Decimal();
            line.kind = rkBuku;
            line.jenis = ReminderJenis::PiutangMitra;
            line.idAgen = agen;
            line.nama = in.text(r, "namaagen");
            line.idPaketTravel = paket;
            line.namaPaket = in.text(r, "namapaket");
            line.kodeUangAcuan = rates.kodeUangAcuan;
            line.batas = PaymentDeadline(in.date(r, "blnthnberangkat"), batasPelunasan);
            line.hari = int(day.daysTo(line.batas));
            // Negating hari gives the days overdue: a deadline of 1 March seen on 10 March reads
            // "9 hari".
            line.keterangan = QStringLiteral("Piutang mitra lewat batas pelunasan %1 hari").arg(-line.hari);
        }
        const QString kode = in.text(r, "kodeuang");
        const Decimal piutang = in.decimal(r, "piutang");
        const Decimal titipan = in.decimal(r, "titipan");
        // Only positive receivables are listed and only non-zero deposits are listed, but both
        // always enter the converted balance.
        if (piutang > Decimal())
            line.jumlah.push_back({kode, piutang});
        if (!titipan.isZero())
            line.titipan.push_back({kode, titipan});
        // Each currency is converted into the reference currency. For example, a receivable of
        // 1000 and a deposit of 200 at a rate of 15000 add 12,000,000.
        owed += (piutang - titipan) * rates.of(kode);
    }
    // The last pair has no following row to trigger its flush, so it is flushed here.
    flush();
}

void goodsShort(TKxConnection &connection, const QDate &day, const TReminderSettings &settings, std::vector<TReminderLine> &lines)
{
    // Sums, per goods item, what is still to be handed over on registrations that are neither
    // cancelled nor departed, for packages not yet departed that leave between the day and
    // bulanKeDepan months later. The having clause keeps only items where that need exceeds stock:
    // a need of 40 against a stock of 25 gives a line short by 15.
    const auto rows = connection.select(
        QStringLiteral("select f.idbarang, max(b.nama) nama, sum(ifnull(f.qty, 0) - ifnull(f.qtydiberikan, 0)) perlu, "
                       "max(ifnull(s.qty, 0)) stok, min(t.blnthnberangkat) berangkat "
                       "from pakettravel t join pendaftaran p on p.idpakettravel = t.idpakettravel "
                       "join pendaftarfasilitas f on f.idpendaftaran = p.idpendaftaran "
                       "left join barang b on b.idbarang = f.idbarang left join stok s on s.idbarang = f.idbarang "
                       "where t.berangkat = 0 and t.blnthnberangkat between %1 and %2 and p.batal = 0 and p.statusberangkat = 0 "
                       "and ifnull(f.qty, 0) - ifnull(f.qtydiberikan, 0) > 0 "
                       "group by f.idbarang having perlu > stok order by min(t.blnthnberangkat), max(b.nama)")
            .arg(QuoteDateSQL(day), QuoteDateSQL(day.addMonths(settings.bulanKeDepan))));
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        const Decimal perlu = in.decimal(r, "perlu");
        const Decimal stok = in.decimal(r, "stok");
        TReminderLine line;
        line.kind = rkBuku;
        line.jenis = ReminderJenis::Barang;
        line.idBarang = in.integer(r, "idbarang");
        line.nama = in.text(r, "nama");
        // The deadline is the earliest departure among the packages that still need the item.
        line.batas = in.date(r, "berangkat");
        line.hari = int(day.daysTo(line.batas));
        line.keterangan = QStringLiteral("Stok %1, masih harus diberikan %2 untuk keberangkatan %3 bulan ke depan (kurang %4)")
                              .arg(FormatNumber(0, stok), FormatNumber(0, perlu))
                              .arg(settings.bulanKeDepan)
                              .arg(FormatNumber(0, perlu - stok));
        lines.push_back(line);
    }
}

} // namespace

std::vector<TReminderLine> BookReminders(TKxConnection &connection, const QDate &day, const TReminderSettings &settings,
                                         int batasPelunasan, const TCurrencyRates &rates, const TRights &rights)
{
    std::vector<TReminderLine> lines;
    // Each reminder type is gated by the rights on its own, and the list keeps the call order:
    // journals first, then receivables, then goods.
    if (ReminderJenisAllowed(ReminderJenis::Jurnal, rights))
        pendingJournals(connection, day, settings, lines);
    if (ReminderJenisAllowed(ReminderJenis::PiutangMitra, rights))
        partnerReceivables(connection, day, batasPelunasan, rates, lines);
    if (ReminderJenisAllowed(ReminderJenis::Barang, rights))
        goodsShort(connection, day, settings, lines);
    return lines;
}
