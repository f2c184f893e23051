#include "reminders/Reminders.h"

#include "accounting/JournalSourceKind.h"
#include "accounting/PendingJournals.h"
#include "payments/LedgerBalance.h"
#include "units/Formats.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

namespace {

void pendingJournals(TKxConnection &connection, const QDate &day, const TReminderSettings &settings, std::vector<TReminderLine> &lines)
{
    // Older than N days: dated N + 1 days ago or earlier.
    const QDate last = day.addDays(-(settings.jurnalHari + 1));
    for (const TJournalSource &source : JournalSources()) {
        TPendingJournalFilter filter;
        filter.source = source.name;
        filter.posted = false;
        filter.byDate = true;
        filter.from = QDate(1900, 1, 1);
        filter.to = last;
        const std::vector<TPendingJournal> rows = LoadPendingJournals(connection, filter);
        if (rows.empty())
            continue;
        TReminderLine line;
        line.kind = rkBuku;
        line.jenis = ReminderJenis::Jurnal;
        line.sumber = source.name;
        line.nama = source.caption;
        line.jumlahData = int(rows.size());
        line.batas = rows.front().tanggal.date();
        line.hari = int(day.daysTo(line.batas));
        line.keterangan = QStringLiteral("%1 transaksi belum diposting lebih dari %2 hari (tertua %3)")
                              .arg(rows.size())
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
        QStringLiteral("select pa.idagen, a.nama, pa.idpakettravel, t.nama, t.blnthnberangkat, pa.kodeuang, "
                       "sum(ifnull(pa.piutang, 0)), sum(ifnull(pa.titipan, 0)) from v_piutangagen pa "
                       "join pakettravel t on t.idpakettravel = pa.idpakettravel left join agen a on a.idagen = pa.idagen "
                       "where t.blnthnberangkat < %1 group by pa.idagen, pa.idpakettravel, pa.kodeuang "
                       "order by t.blnthnberangkat, a.nama, pa.idagen, pa.idpakettravel, pa.kodeuang")
            .arg(QuoteDateSQL(day.addDays(batasPelunasan))));
    TReminderLine line;
    Decimal owed;
    auto flush = [&] {
        // Owed after the deposits at today's rates, as for a registration.
        if (line.idAgen != 0 && owed > Decimal()) {
            line.saldoAcuan = owed;
            lines.push_back(line);
        }
    };
    for (int r = 0; r < rows->recordCount(); ++r) {
        const qint64 agen = rows->valueAt(r, 0).toLongLong();
        const qint64 paket = rows->valueAt(r, 2).toLongLong();
        if (agen != line.idAgen || paket != line.idPaketTravel) {
            flush();
            line = TReminderLine();
            owed = Decimal();
            line.kind = rkBuku;
            line.jenis = ReminderJenis::PiutangMitra;
            line.idAgen = agen;
            line.nama = rows->textAt(r, 1);
            line.idPaketTravel = paket;
            line.namaPaket = rows->textAt(r, 3);
            line.kodeUangAcuan = rates.kodeUangAcuan;
            line.batas = PaymentDeadline(rows->valueAt(r, 4).toDate(), batasPelunasan);
            line.hari = int(day.daysTo(line.batas));
            line.keterangan = QStringLiteral("Piutang mitra lewat batas pelunasan %1 hari").arg(-line.hari);
        }
        const QString kode = rows->textAt(r, 5);
        const Decimal piutang = rows->decimalAt(r, 6);
        const Decimal titipan = rows->decimalAt(r, 7);
        if (piutang > Decimal())
            line.jumlah.push_back({kode, piutang});
        if (!titipan.isZero())
            line.titipan.push_back({kode, titipan});
        owed += (piutang - titipan) * rates.of(kode);
    }
    flush();
}

void goodsShort(TKxConnection &connection, const QDate &day, const TReminderSettings &settings, std::vector<TReminderLine> &lines)
{
    const auto rows = connection.select(
        QStringLiteral("select f.idbarang, max(b.nama), sum(ifnull(f.qty, 0) - ifnull(f.qtydiberikan, 0)) perlu, "
                       "max(ifnull(s.qty, 0)) stok, min(t.blnthnberangkat) "
                       "from pakettravel t join pendaftaran p on p.idpakettravel = t.idpakettravel "
                       "join pendaftarfasilitas f on f.idpendaftaran = p.idpendaftaran "
                       "left join barang b on b.idbarang = f.idbarang left join stok s on s.idbarang = f.idbarang "
                       "where t.berangkat = 0 and t.blnthnberangkat between %1 and %2 and p.batal = 0 and p.statusberangkat = 0 "
                       "and ifnull(f.qty, 0) - ifnull(f.qtydiberikan, 0) > 0 "
                       "group by f.idbarang having perlu > stok order by min(t.blnthnberangkat), max(b.nama)")
            .arg(QuoteDateSQL(day), QuoteDateSQL(day.addMonths(settings.bulanKeDepan))));
    for (int r = 0; r < rows->recordCount(); ++r) {
        const Decimal perlu = rows->decimalAt(r, 2);
        const Decimal stok = rows->decimalAt(r, 3);
        TReminderLine line;
        line.kind = rkBuku;
        line.jenis = ReminderJenis::Barang;
        line.idBarang = rows->valueAt(r, 0).toLongLong();
        line.nama = rows->textAt(r, 1);
        line.batas = rows->valueAt(r, 4).toDate();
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
    if (ReminderJenisAllowed(ReminderJenis::Jurnal, rights))
        pendingJournals(connection, day, settings, lines);
    if (ReminderJenisAllowed(ReminderJenis::PiutangMitra, rights))
        partnerReceivables(connection, day, batasPelunasan, rates, lines);
    if (ReminderJenisAllowed(ReminderJenis::Barang, rights))
        goodsShort(connection, day, settings, lines);
    return lines;
}
