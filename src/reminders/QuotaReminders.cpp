/*
 * Lists packages that are active and not departed, that have a positive quota and a departure date
 * from day on (or none), and whose registrations that are not cancelled reach kuotaPersen percent
 * of the quota. Each one becomes an rkKuota line carrying the count and a sentence for over, full
 * or partly filled.
 */
#include "reminders/Reminders.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

std::vector<TReminderLine> QuotaReminders(TKxConnection &connection, const QDate &day, const TReminderSettings &settings)
{
    // Whole numbers: count * 100 >= percent * quota, so that 9 of 10 reach
    // 90 % and 40 of 45 (88.9 %) do not.
    const auto rows = connection.select(
        QStringLiteral("select t.idpakettravel, t.nama, t.blnthnberangkat, t.quota, "
                       "(select count(*) from pendaftaran p where p.idpakettravel = t.idpakettravel and p.batal = 0) terdaftar "
                       "from pakettravel t where t.berangkat = 0 and t.nonaktif = 0 and t.quota > 0 "
                       "and (t.blnthnberangkat is null or t.blnthnberangkat >= %1) "
                       "having terdaftar * 100 >= %2 * t.quota order by t.blnthnberangkat, t.nama")
            .arg(QuoteDateSQL(day))
            .arg(settings.kuotaPersen));
    std::vector<TReminderLine> lines;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        const int quota = in.intValue(r, "quota");
        const int terdaftar = in.intValue(r, "terdaftar");
        TReminderLine line;
        line.kind = rkKuota;
        line.jenis = ReminderJenis::Kuota;
        line.idPaketTravel = in.integer(r, "idpakettravel");
        line.nama = in.text(r, "nama");
        line.namaPaket = line.nama;
        line.batas = in.date(r, "blnthnberangkat");
        // A package without a departure date keeps an invalid batas and hari 0.
        line.hari = line.batas.isValid() ? int(day.daysTo(line.batas)) : 0;
        line.jumlahData = terdaftar;
        // The quota is above zero by the query's filter. The qint64 product keeps large counts
        // from overflowing int, and integer division truncates, so 40 of 45 shows 88.
        const int persen = int((qint64(terdaftar) * 100) / quota);
        if (terdaftar > quota)
            line.keterangan = QStringLiteral("%1 pendaftar melebihi kuota %2 (lebih %3)").arg(terdaftar).arg(quota).arg(terdaftar - quota);
        else if (terdaftar == quota)
            line.keterangan = QStringLiteral("Kuota penuh: %1 dari %2 kursi").arg(terdaftar).arg(quota);
        else
            line.keterangan = QStringLiteral("%1 dari %2 kursi terisi (%3%), sisa %4").arg(terdaftar).arg(quota).arg(persen).arg(quota - terdaftar);
        lines.push_back(std::move(line));
    }
    return lines;
}
