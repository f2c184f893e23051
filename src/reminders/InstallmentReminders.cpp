/*
 * Builds installment reminders. One query reads registrations whose departure lies in a window
 * derived from the payment deadline, and one call loads all their ledger balances. Each
 * registration that still owes gets a line carrying the per-currency remainders, the deposits, the
 * balance in the reference currency, and a remark counting days to or past the deadline.
 */
#include "reminders/Reminders.h"

#include "payments/LedgerBalance.h"
#include "payments/PaymentLedger.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <QHash>
#include <QStringList>

namespace {

// A query row kept aside until the balances of all candidates are loaded.
struct TInstallmentCandidate
{
    qint64 idPendaftaran;
    QString nomor;
    qint64 idPeserta;
    QString nama;
    qint64 idPaket;
    QString namaPaket;
    bool mitra;
    QDate berangkat;
};

// Joins each deposit's currency text with commas, in the order given.
QString depositText(const std::vector<TReminderAmount> &amounts)
{
    QStringList parts;
    for (const TReminderAmount &a : amounts)
        parts << CurrencyAmountText(a.kodeUang, a.jumlah);
    return parts.join(QStringLiteral(", "));
}

} // namespace

std::vector<TReminderLine> InstallmentReminders(TKxConnection &connection, const QDate &day, const TReminderSettings &settings,
                                                int batasPelunasan, const TCurrencyRates &rates)
{
    // deadline = departure - batas, from day - sesudah to day + sebelum:
    // the departures of that window, read through the package.
    const QDate from = day.addDays(batasPelunasan - settings.cicilanSesudah);
    // For example, batasPelunasan 30, cicilanSesudah 7 and cicilanSebelum 14 read departures from
    // day + 23 to day + 44, covering deadlines from seven days past to fourteen days ahead.
    const QDate to = day.addDays(batasPelunasan + settings.cicilanSebelum);
    // Agent registrations that already have a booking are left out. Mitra is true whenever an
    // agent is set.
    const auto rows = connection.select(
        QStringLiteral("select p.idpendaftaran, p.nomor, p.idpeserta, j.nama, p.idpakettravel, t.nama namapaket, p.idagen is not null mitra, "
                       "t.blnthnberangkat from pakettravel t join pendaftaran p on p.idpakettravel = t.idpakettravel "
                       "left join peserta j on j.idpeserta = p.idpeserta "
                       "where t.blnthnberangkat between %1 and %2 and p.batal = 0 and (p.idagen is null or p.idbooking is null) "
                       "order by t.blnthnberangkat, p.nomor, p.idpendaftaran")
            .arg(QuoteDateSQL(from), QuoteDateSQL(to)));
    std::vector<TInstallmentCandidate> candidates;
    std::vector<qint64> ids;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        candidates.push_back({in.integer(r, "idpendaftaran"), in.text(r, "nomor"), in.integer(r, "idpeserta"), in.text(r, "nama"),
                              in.integer(r, "idpakettravel"), in.text(r, "namapaket"), in.intValue(r, "mitra") != 0,
                              in.date(r, "blnthnberangkat")});
        ids.push_back(candidates.back().idPendaftaran);
    }
    QHash<qint64, TLedgerBalance> balances;
    // Balances for every candidate are loaded in one call and keyed by registration id. A
    // candidate without a balance is skipped below.
    for (TLedgerBalance &b : LoadLedgerBalances(connection, Ledger(lkPendaftaran), ids, rates))
        balances.insert(b.idInduk, std::move(b));

    std::vector<TReminderLine> lines;
    for (const TInstallmentCandidate &c : candidates) {
        const auto found = balances.constFind(c.idPendaftaran);
        if (found == balances.constEnd())
            continue;
        const TLedgerBalance &balance = found.value();
        // The balance decides, never the stored `lunas`: what is still
        // owed at today's rates once the deposits are counted.
        if (balance.saldoPiutang() <= Decimal())
            continue;
        TReminderLine line;
        line.kind = rkCicilan;
        line.jenis = c.mitra ? ReminderJenis::CicilanMitra : ReminderJenis::Cicilan;
        line.idPendaftaran = c.idPendaftaran;
        line.idPeserta = c.idPeserta;
        line.idPaketTravel = c.idPaket;
        line.nomor = c.nomor;
        line.nama = c.nama;
        line.namaPaket = c.namaPaket;
        // Only currencies with something left get an amount, and only nonzero deposits are listed.
        for (const TBalanceRow &row : balance.rows) {
            if (row.sisa() > Decimal())
                line.jumlah.push_back({row.kodeUang, row.sisa()});
            if (!row.titipan.isZero())
                line.titipan.push_back({row.kodeUang, row.titipan});
        }
        line.saldoAcuan = balance.saldoPiutang();
        line.kodeUangAcuan = balance.kodeUangAcuan;
        line.batas = PaymentDeadline(c.berangkat, batasPelunasan);
        line.hari = int(day.daysTo(line.batas));
        // For example, hari of -3 gives "Lewat batas pelunasan 3 hari". A hari of 0 is reworded on
        // the next line.
        line.keterangan = line.hari >= 0 ? QStringLiteral("Batas pelunasan %1 hari lagi").arg(line.hari)
                                         : QStringLiteral("Lewat batas pelunasan %1 hari").arg(-line.hari);
        if (line.hari == 0)
            line.keterangan = QStringLiteral("Batas pelunasan hari ini");
        // The deposit note is appended after the day remark and quotes the remaining balance in
        // the reference currency.
        if (!line.titipan.empty())
            line.keterangan += QStringLiteral("; titipan %1 diperhitungkan saat pelunasan (sisa setara %2)")
                                   .arg(depositText(line.titipan), CurrencyAmountText(line.kodeUangAcuan, line.saldoAcuan));
        lines.push_back(std::move(line));
    }
    return lines;
}
