#include "reminders/Reminders.h"

#include "units/Formats.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

namespace {

QString passportDay(const QDate &date)
{
    return FormatDateID(QStringLiteral("dd MMMM yyyy"), date);
}

} // namespace

std::vector<TReminderLine> PassportReminders(TKxConnection &connection, const QDate &day, const TReminderSettings &settings)
{
    const auto rows = connection.select(
        QStringLiteral("select p.idpendaftaran, p.nomor, p.idpeserta, j.nama, t.idpakettravel, t.nama, t.blnthnberangkat, "
                       "t.jadwalpulang, s.idpaspor, s.nomor, s.tglberlaku "
                       "from pakettravel t join pendaftaran p on p.idpakettravel = t.idpakettravel "
                       "left join peserta j on j.idpeserta = p.idpeserta left join paspor s on s.idpaspor = p.idpaspor "
                       "where t.berangkat = 0 and t.blnthnberangkat between %1 and %2 and p.batal = 0 and p.statusberangkat = 0 "
                       "order by t.blnthnberangkat, j.nama, p.idpendaftaran")
            .arg(QuoteDateSQL(day), QuoteDateSQL(day.addMonths(settings.bulanKeDepan))));
    std::vector<TReminderLine> lines;
    for (int r = 0; r < rows->recordCount(); ++r) {
        const QDate berangkat = rows->valueAt(r, 6).toDate();
        const QDateTime pulangAt = rows->valueAt(r, 7).toDateTime();
        // The trip's own dates decide, never the passport's issue date.
        const QDate pulang = pulangAt.isValid() ? pulangAt.date() : berangkat;
        const QDate harusBerlaku = pulang.addMonths(settings.masaBerlakuBulan);
        const bool adaPaspor = !rows->isNullAt(r, 8);
        const QDate berlaku = rows->valueAt(r, 10).toDate();
        if (adaPaspor && berlaku.isValid() && berlaku >= harusBerlaku)
            continue;
        TReminderLine line;
        line.kind = rkPaspor;
        line.jenis = adaPaspor ? ReminderJenis::Paspor : ReminderJenis::TanpaPaspor;
        line.idPendaftaran = rows->valueAt(r, 0).toLongLong();
        line.nomor = rows->textAt(r, 1);
        line.idPeserta = rows->valueAt(r, 2).toLongLong();
        line.nama = rows->textAt(r, 3);
        line.idPaketTravel = rows->valueAt(r, 4).toLongLong();
        line.namaPaket = rows->textAt(r, 5);
        line.batas = berangkat;
        line.hari = int(day.daysTo(berangkat));
        if (!adaPaspor)
            line.keterangan = QStringLiteral("Belum ada paspor");
        else if (!berlaku.isValid())
            line.keterangan = QStringLiteral("Paspor %1 tanpa tanggal berlaku").arg(rows->textAt(r, 9));
        else
            line.keterangan = QStringLiteral("Paspor %1 berlaku s.d. %2, harus berlaku s.d. %3 (%4 bulan setelah pulang)")
                                  .arg(rows->textAt(r, 9), passportDay(berlaku), passportDay(harusBerlaku))
                                  .arg(settings.masaBerlakuBulan);
        if (!pulangAt.isValid())
            line.keterangan += QStringLiteral("; tanggal pulang paket belum diisi, dihitung dari tanggal berangkat");
        lines.push_back(line);
    }
    return lines;
}
