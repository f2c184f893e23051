/*
 * Gathers the figures of the agency overview. LoadOverview checks the view right, then fills each
 * section of TOverview by calling one part function after another. It reads the reference currency
 * first because the payments part converts into it, and it reads the stored payment deadline
 * setting because the receivables ageing depends on it. Each part runs its own SQL over the
 * connection and folds the rows into plain vectors, so the parts share no state and can also be
 * called alone. Registrations and payments are laid into fixed slots (months, weeks), so periods
 * without rows still appear with zeros.
 */
#include "reminders/Overview.h"

#include "access/MenuIndex.h"
#include "masters/CurrencyRates.h"
#include "payments/LedgerBalance.h"
#include "payments/PaymentLedger.h"
#include "registration/AngsuranPerPeserta.h"
#include "registration/PiutangPeserta.h"
#include "registration/RegistrationList.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <QMap>
#include <algorithm>

namespace {

// The ageing bucket of a row whose package is under the alias t.
QString ageingSql(const QDate &tanggal, int batasPelunasan)
{
    // late is the number of days from the package's payment deadline (departure minus
    // batasPelunasan days) to tanggal. Example: departure 1 March, limit 30, tanggal 15 February
    // gives a deadline of 30 January and late 16, so bucket 1. A null departure gives bucket 0,
    // and the bucket numbers match the TAgeing values.
    const QString late = QStringLiteral("datediff(%1, t.blnthnberangkat - interval %2 day)").arg(QuoteDateSQL(tanggal)).arg(batasPelunasan);
    return QStringLiteral("(case when t.blnthnberangkat is null or %1 <= 0 then 0 when %1 <= 30 then 1 when %1 <= 90 then 2 else 3 end)")
        .arg(late);
}

// Linear search by currency code; a new zeroed entry is appended the first time a code is seen.
// The returned reference points into the vector, and push_back may reallocate, so it must not be
// kept past the next call.
TOverviewReceivable &receivableOf(std::vector<TOverviewReceivable> &list, const QString &kodeUang)
{
    for (TOverviewReceivable &r : list)
        if (r.kodeUang == kodeUang)
            return r;
    list.push_back(TOverviewReceivable());
    list.back().kodeUang = kodeUang;
    return list.back();
}

} // namespace

// Any bucket outside 0..3 gives an empty caption.
QString AgeingCaption(int bucket)
{
    switch (bucket) {
    case umBelumJatuhTempo:
        return QStringLiteral("Belum jatuh tempo");
    case umSampai30:
        return QStringLiteral("1-30 hari");
    case umSampai90:
        return QStringLiteral("31-90 hari");
    case umLebih90:
        return QStringLiteral("> 90 hari");
    default:
        return QString();
    }
}

// Both the cash day and the receivables day are the given day, and departures are looked for over
// the next 90 days.
TOverviewQuery DefaultOverviewQuery(const QDate &today)
{
    TOverviewQuery q;
    q.tanggal = today;
    q.tahun = today.year();
    q.sampai = today;
    // Twelve whole weeks, the first starting on a Monday.
    q.dari = today.addDays(-(today.dayOfWeek() - 1) - 7 * 11);
    q.hariKeberangkatan = 90;
    q.kasPer = today;
    return q;
}

std::vector<TOverviewMonth> OverviewRegistrations(TKxConnection &connection, int tahun)
{
    // All twelve months exist up front, so months without registrations show 0 in both years.
    std::vector<TOverviewMonth> months(12);
    for (int m = 0; m < 12; ++m)
        months[std::size_t(m)].bulan = m + 1;
    // Registrations made in the month that are not cancelled.
    const auto rows = connection.select(
        QStringLiteral("select year(p.tanggal) tahun, month(p.tanggal) bulan, count(*) jumlah from pendaftaran p "
                       "where p.tanggal >= %1 and p.tanggal < %2 and p.batal = 0 group by year(p.tanggal), month(p.tanggal)")
            .arg(QuoteDateSQL(QDate(tahun - 1, 1, 1)), QuoteDateSQL(QDate(tahun + 1, 1, 1))));
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        const int year = in.intValue(r, "tahun");
        const int month = in.intValue(r, "bulan");
        // A month outside 1..12 would index past the vector, so such rows are dropped.
        if (month < 1 || month > 12)
            continue;
        TOverviewMonth &m = months[std::size_t(month - 1)];
        (year == tahun ? m.tahunIni : m.tahunLalu) = in.intValue(r, "jumlah");
    }
    return months;
}

std::vector<TOverviewReceivable> OverviewReceivables(TKxConnection &connection, const QDate &tanggal, int batasPelunasan)
{
    std::vector<TOverviewReceivable> list;
    // The same bucket expression is handed to both sources, so participant and partner amounts age
    // by the same rule.
    const QString ageing = ageingSql(tanggal, batasPelunasan);
    // The receivables list as it opens: every package, the paid-up hidden.
    for (const TReceivableTotal &t : LoadReceivableTotals(connection, Ledger(lkPendaftaran), QStringLiteral("p"),
                                                          PiutangPesertaOwnersSql(QVariant(), false), ageing)) {
        TOverviewReceivable &r = receivableOf(list, t.kodeUang);
        r.peserta += t.piutang;
        r.titipan += t.titipan;
        // The ageing expression is passed as the grouping column, so t.group carries the bucket. A
        // bucket outside 0..3 still counts in peserta and titipan but not in umur, so the umur sum
        // can fall short of total().
        const int bucket = t.group.toInt();
        if (bucket >= 0 && bucket < AgeingCount)
            r.umur[std::size_t(bucket)] += t.piutang;
    }
    // The partner receivables list's view: what is not settled, per
    // participant and per package.
    const auto rows = connection.select(QStringLiteral("select pa.kodeuang, %1 grp, sum(ifnull(pa.piutang, 0)) piutang, sum(ifnull(pa.titipan, 0)) titipan "
                                                       "from v_piutangagen pa left join pakettravel t on t.idpakettravel = pa.idpakettravel "
                                                       "group by pa.kodeuang, grp")
                                            .arg(ageing));
    const TKxRowReader in(*rows);
    for (int i = 0; i < in.count(); ++i) {
        TOverviewReceivable &r = receivableOf(list, in.text(i, "kodeuang"));
        const Decimal piutang = in.decimal(i, "piutang");
        r.mitra += piutang;
        r.titipan += in.decimal(i, "titipan");
        const int bucket = in.intValue(i, "grp");
        if (bucket >= 0 && bucket < AgeingCount)
            r.umur[std::size_t(bucket)] += piutang;
    }
    // Sorted by currency code, as TOverview documents for piutang.
    std::sort(list.begin(), list.end(), [](const TOverviewReceivable &a, const TOverviewReceivable &b) { return a.kodeUang < b.kodeUang; });
    return list;
}

std::vector<TOverviewWeek> OverviewPayments(TKxConnection &connection, const QDate &dari, const QDate &sampai, const QString &acuan)
{
    std::vector<TOverviewWeek> weeks;
    // Invalid or reversed dates give an empty list instead of a query.
    if (!dari.isValid() || !sampai.isValid() || sampai < dari)
        return weeks;
    // Weeks start at the Monday of dari's week and step by 7 days while the Monday is not after
    // sampai, so every week in the period gets a slot.
    const QDate firstMonday = dari.addDays(-(dari.dayOfWeek() - 1));
    for (QDate d = firstMonday; d <= sampai; d = d.addDays(7))
        weeks.push_back({d, Decimal(), 0});
    // Each payment in the reference currency at its own rate, as the
    // income report and the invoice convert it.
    auto part = [&](const QString &table) {
        // The bound is the day after sampai with a strict less-than, so payments at any time on
        // sampai are included.
        return QStringLiteral("select y.tanggal, %1 acuan from %2 y where y.tanggal >= %3 and y.tanggal < %4")
            .arg(AngsuranPerPeserta::converted(QStringLiteral("y.nominal"), QStringLiteral("y.kodeuang"), QStringLiteral("y.kurs"), acuan),
                 table, QuoteDateSQL(dari), QuoteDateSQL(sampai.addDays(1)));
    };
    // In SQL weekday() is 0 for Monday, so subtracting it yields the week's Monday, the same dates
    // that firstMonday steps through. union all keeps both payment tables' rows even when they are
    // equal.
    const auto rows = connection.select(
        QStringLiteral("select date(x.tanggal) - interval weekday(x.tanggal) day minggu, sum(x.acuan) acuan, count(*) transaksi "
                       "from (%1 union all %2) x "
                       "group by minggu order by minggu")
            .arg(part(QStringLiteral("pendaftarbayar")), part(QStringLiteral("bookingbayar"))));
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        const QDate monday = in.date(r, "minggu");
        // Example: firstMonday 6 January and a row for 20 January give 14 / 7 = index 2. Rows that
        // fall outside the slots are ignored.
        const qint64 index = firstMonday.daysTo(monday) / 7;
        if (index >= 0 && index < qint64(weeks.size())) {
            weeks[std::size_t(index)].jumlahAcuan += in.decimal(r, "acuan");
            weeks[std::size_t(index)].transaksi += in.intValue(r, "transaksi");
        }
    }
    return weeks;
}

std::vector<TOverviewDeparture> OverviewDepartures(TKxConnection &connection, const QDate &tanggal, int hari)
{
    // between includes both ends, so departures from tanggal through tanggal + hari are listed.
    // The correlated subquery counts only registrations that are not cancelled.
    const auto rows = connection.select(
        QStringLiteral("select t.idpakettravel, t.nama, t.blnthnberangkat, t.quota, "
                       "(select count(*) from pendaftaran p where p.idpakettravel = t.idpakettravel and p.batal = 0) terdaftar "
                       "from pakettravel t where t.nonaktif = 0 and t.blnthnberangkat between %1 and %2 "
                       "order by t.blnthnberangkat, t.nama")
            .arg(QuoteDateSQL(tanggal), QuoteDateSQL(tanggal.addDays(hari))));
    std::vector<TOverviewDeparture> list;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        list.push_back({in.integer(r, "idpakettravel"), in.text(r, "nama"), in.date(r, "blnthnberangkat"), in.intValue(r, "terdaftar"),
                        in.intValue(r, "quota")});
    return list;
}

std::vector<TOverviewCash> OverviewCash(TKxConnection &connection, const QDate &per)
{
    // Strictly before the day after per, so movements dated on per itself count.
    const QString until = QuoteDateSQL(per.addDays(1));
    // What the program records as money into (+) or out of (-) a cash
    // holder, as the posting writes each one's cash line.
    struct TMovement
    {
        const char *table;
        const char *amount;
        const char *date;
        const char *condition;
    };
    // Each entry gives a table, a signed amount expression, its date column and a row filter
    // ("true" means no filter). The three document-processing tables count only when jadi = 1 and
    // are dated by tglkeluar.
    const TMovement movements[] = {
        {"pendaftarbayar", "m.nominal", "m.tanggal", "true"},
        {"bookingbayar", "m.nominal", "m.tanggal", "true"},
        {"agendeposit", "ifnull(m.masuk, 0) - ifnull(m.keluar, 0)", "m.tanggal", "true"},
        {"pembatalan", "ifnull(m.bayarpembatalan, 0) - ifnull(m.pengembalian, 0)", "m.tanggal", "true"},
        {"permohonanpaspor", "ifnull(m.dp, 0)", "m.tanggal", "m.batal = 0"},
        {"permohonanvisa", "ifnull(m.dp, 0)", "m.tanggal", "m.batal = 0"},
        {"permohonanasuransi", "ifnull(m.dp, 0)", "m.tanggal", "m.batal = 0"},
        {"uruspaspor", "-ifnull(m.biaya, 0)", "m.tglkeluar", "m.jadi = 1"},
        {"urusvisa", "-ifnull(m.biaya, 0)", "m.tglkeluar", "m.jadi = 1"},
        {"urusasuransi", "-ifnull(m.biaya, 0)", "m.tglkeluar", "m.jadi = 1"},
        {"serahterimapaspor", "ifnull(m.bayar, 0) - ifnull(m.pengembalian, 0)", "m.tanggal", "true"},
        {"serahterimavisa", "ifnull(m.bayar, 0) - ifnull(m.pengembalian, 0)", "m.tanggal", "true"},
        {"serahterimaasuransi", "ifnull(m.bayar, 0) - ifnull(m.pengembalian, 0)", "m.tanggal", "true"},
        {"bayarbiaya", "-m.nominal", "m.tanggal", "true"},
        {"tabunganpeserta", "m.nominal", "m.tanggal", "true"},
    };
    QStringList parts;
    for (const TMovement &m : movements)
        parts << QStringLiteral("select m.idpenyimpan, %2 jumlah from %1 m where m.idpenyimpan is not null and %3 < %4 and %5")
                     .arg(QLatin1String(m.table), QLatin1String(m.amount), QLatin1String(m.date), until, QLatin1String(m.condition));
    // The left join lists every holder, with saldo 0 when it has no movements. elt maps jenis 1..3
    // to a name and any other value to null.
    const auto rows = connection.select(
        QStringLiteral("select k.idpenyimpan, k.nama, elt(k.jenis, 'Brankas', 'Bank', 'Kas Ditangan') tipe, k.kodeuang, "
                       "ifnull(x.saldo, 0) saldo from penyimpan k left join (select u.idpenyimpan, sum(u.jumlah) saldo from (%1) u "
                       "group by u.idpenyimpan) x on x.idpenyimpan = k.idpenyimpan order by k.nama, k.idpenyimpan")
            .arg(parts.join(QStringLiteral(" union all "))));
    std::vector<TOverviewCash> list;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        list.push_back({in.integer(r, "idpenyimpan"), in.text(r, "nama"), in.text(r, "tipe"),
                        in.text(r, "kodeuang"), in.decimal(r, "saldo")});
    return list;
}

TOverview LoadOverview(TKxConnection &connection, const TOverviewQuery &query)
{
    // The right is checked before any query runs.
    RequireRight(miRingkasan, rmView);
    TOverview overview;
    overview.query = query;
    overview.kodeUangAcuan = ReferenceCurrency(connection);
    overview.pendaftaran = OverviewRegistrations(connection, query.tahun);
    overview.piutang = OverviewReceivables(connection, query.tanggal, StoredBatasPelunasanHari(connection));
    overview.pembayaran = OverviewPayments(connection, query.dari, query.sampai, overview.kodeUangAcuan);
    overview.keberangkatan = OverviewDepartures(connection, query.tanggal, query.hariKeberangkatan);
    overview.kas = OverviewCash(connection, query.kasPer);
    return overview;
}
