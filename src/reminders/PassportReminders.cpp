/*
 * Lists registrations that are not cancelled and have not departed, on packages leaving between
 * day and bulanKeDepan months later, whose passport is missing, has no validity date, or expires
 * before masaBerlakuBulan months after the trip's return. One query joins packages, registrations,
 * pilgrims and passports. The loop judges each row and turns each failing one into an rkPaspor
 * line with a sentence naming the gap.
 */
#include "reminders/Reminders.h"

#include "units/Formats.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

namespace {

QString passportDay(const QDate &date)
{
    return FormatDateID(QStringLiteral("dd MMMM yyyy"), date);
}

} // namespace

std::vector<TReminderLine> PassportReminders(TKxConnection &connection, const QDate &day, const TReminderSettings &settings)
{
    // The left joins keep registrations that have no pilgrim or passport row, and idpaspor is then
    // null.
    const auto rows = connection.select(
        QStringLiteral("select p.idpendaftaran, p.nomor, p.idpeserta, j.nama, t.idpakettravel, t.nama namapaket, t.blnthnberangkat, "
                       "t.jadwalpulang, s.idpaspor, s.nomor nopaspor, s.tglberlaku "
                       "from pakettravel t join pendaftaran p on p.idpakettravel = t.idpakettravel "
                       "left join peserta j on j.idpeserta = p.idpeserta left join paspor s on s.idpaspor = p.idpaspor "
                       "where t.berangkat = 0 and t.blnthnberangkat between %1 and %2 and p.batal = 0 and p.statusberangkat = 0 "
                       "order by t.blnthnberangkat, j.nama, p.idpendaftaran")
            .arg(QuoteDateSQL(day), QuoteDateSQL(day.addMonths(settings.bulanKeDepan))));
    std::vector<TReminderLine> lines;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        const QDate berangkat = in.date(r, "blnthnberangkat");
        const QDateTime pulangAt = in.dateTime(r, "jadwalpulang");
        // The trip's own dates decide, never the passport's issue date.
        const QDate pulang = pulangAt.isValid() ? pulangAt.date() : berangkat;
        // Example: return on 10 June with masaBerlakuBulan 6 means the passport must be valid
        // through 10 December. A passport valid to 9 December is listed, and one valid to 10
        // December passes.
        const QDate harusBerlaku = pulang.addMonths(settings.masaBerlakuBulan);
        const bool adaPaspor = !in.isNull(r, "idpaspor");
        const QDate berlaku = in.date(r, "tglberlaku");
        // Only a present passport with a valid date that is late enough is skipped.
        if (adaPaspor && berlaku.isValid() && berlaku >= harusBerlaku)
            continue;
        TReminderLine line;
        line.kind = rkPaspor;
        line.jenis = adaPaspor ? ReminderJenis::Paspor : ReminderJenis::TanpaPaspor;
        line.idPendaftaran = in.integer(r, "idpendaftaran");
        line.nomor = in.text(r, "nomor");
        line.idPeserta = in.integer(r, "idpeserta");
        line.nama = in.text(r, "nama");
        line.idPaketTravel = in.integer(r, "idpakettravel");
        line.namaPaket = in.text(r, "namapaket");
        line.batas = berangkat;
        // The deadline is the departure, and hari counts the days from day to it.
        line.hari = int(day.daysTo(berangkat));
        if (!adaPaspor)
            line.keterangan = QStringLiteral("Belum ada paspor");
        else if (!berlaku.isValid())
            line.keterangan = QStringLiteral("Paspor %1 tanpa tanggal berlaku").arg(in.text(r, "nopaspor"));
        else
            line.keterangan = QStringLiteral("Paspor %1 berlaku s.d. %2, harus berlaku s.d. %3 (%4 bulan setelah pulang)")
                                  .arg(in.text(r, "nopaspor"), passportDay(berlaku), passportDay(harusBerlaku))
                                  .arg(settings.masaBerlakuBulan);
        // This note is appended after whichever of the three sentences was chosen, whenever the
        // return date was missing and departure stood in for it.
        if (!pulangAt.isValid())
            line.keterangan += QStringLiteral("; tanggal pulang paket belum diisi, dihitung dari tanggal berangkat");
        lines.push_back(std::move(line));
    }
    return lines;
}
