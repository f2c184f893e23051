/*
 * Builds document reminders for registrations whose package departs between the given day and
 * settings.dokumenHari days later. One query reads each registration with its visa, insurance and
 * medical-check facts. The loop turns each row into up to three lines that share the same
 * registration fields. The furthest visa and insurance applications arrive as packed
 * "id|state|number" text, which application() unpacks and missing() turns into the remark.
 */
#include "reminders/Reminders.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

namespace {

// Indexed by the numeric application state. Index 0 is an empty caption, so a state of 0, or one
// past the list, reads as empty text through value().
const QStringList ApplicationStates{QString(), QStringLiteral("Belum diproses"), QStringLiteral("Sedang diproses"),
                                    QStringLiteral("Sudah jadi"), QStringLiteral("Sudah diambil")};
// Index of "Sudah jadi" in ApplicationStates. States 1 and 2 fall below it and still raise a line;
// states 3 and 4 do not.
constexpr int StateSudahJadi = 3;

// The registration's own application of a kind that got furthest: the one
// linked to it, or one of the pilgrim's without a registration taken since
// the registration; "id|state|number", null when none.
QString bestApplication(const QString &table, const QString &key)
{
    // The subquery refers to the outer alias p, so it only works inside the main query. The + 0
    // makes the state sort and print as a number matching ApplicationStates. The order picks the
    // highest state, then the latest date.
    return QStringLiteral("(select concat(a.%2, '|', a.statuspermohonan + 0, '|', a.nomor) from %1 a where a.batal = 0 and "
                          "(a.idpendaftaran = p.idpendaftaran or (a.idpendaftaran is null and a.idpeserta = p.idpeserta "
                          "and a.tanggal >= p.tanggal)) order by a.statuspermohonan + 0 desc, a.tanggal desc limit 1)")
        .arg(table, key);
}

// Unpacked form of the bestApplication text. An id of 0 means no application was found.
struct TApplication
{
    qint64 id = 0;
    int state = 0;
    QString nomor;
};

TApplication application(const QString &text)
{
    TApplication a;
    // An empty text leaves id 0 and state 0, which missing() reads as no application at all.
    if (text.isEmpty())
        return a;
    const QStringList parts = text.split(QLatin1Char('|'));
    a.id = parts.value(0).toLongLong();
    a.state = parts.value(1).toInt();
    // The number is rejoined from everything after the second bar, so a number holding '|'
    // survives. For example, "12|2|A|B" gives id 12, state 2 and number "A|B".
    a.nomor = parts.mid(2).join(QLatin1Char('|'));
    return a;
}

QString missing(const QString &what, const TApplication &a)
{
    if (a.id == 0)
        return QStringLiteral("Belum ada permohonan %1").arg(what);
    // For example, a visa application in state 2 numbered V-7 gives: Permohonan visa V-7 masih
    // "Sedang diproses".
    return QStringLiteral("Permohonan %1 %2 masih \"%3\"").arg(what, a.nomor, ApplicationStates.value(a.state));
}

} // namespace

std::vector<TReminderLine> DocumentReminders(TKxConnection &connection, const QDate &day, const TReminderSettings &settings)
{
    // The between filter is inclusive at both ends. Only packages not yet departed count, with
    // registrations that are neither cancelled nor departed. A visa counts as done by its status
    // flag or a linked visa, and insurance by a nonzero id. A medical check counts by its flag or
    // by an existing check row.
    const auto rows = connection.select(
        QStringLiteral("select p.idpendaftaran, p.nomor, p.idpeserta, j.nama, t.idpakettravel, t.nama namapaket, t.blnthnberangkat, "
                       "(ifnull(p.statusvisa, 0) = 1 or p.idvisa is not null) visajadi, %3 visa, "
                       "(ifnull(p.idasuransi, 0) <> 0) asuransijadi, %4 asuransi, "
                       "(p.statuscekmedis = 1 or exists (select 1 from cekmedis c where c.idpendaftaran = p.idpendaftaran)) cekmedis "
                       "from pakettravel t join pendaftaran p on p.idpakettravel = t.idpakettravel "
                       "left join peserta j on j.idpeserta = p.idpeserta "
                       "where t.berangkat = 0 and t.blnthnberangkat between %1 and %2 and p.batal = 0 and p.statusberangkat = 0 "
                       "order by t.blnthnberangkat, j.nama, p.idpendaftaran")
            .arg(QuoteDateSQL(day), QuoteDateSQL(day.addDays(settings.dokumenHari)),
                 bestApplication(QStringLiteral("permohonanvisa"), QStringLiteral("idpermohonanvisa")),
                 bestApplication(QStringLiteral("permohonanasuransi"), QStringLiteral("idpermohonanasuransi"))));
    std::vector<TReminderLine> lines;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        TReminderLine base;
        base.kind = rkDokumen;
        base.idPendaftaran = in.integer(r, "idpendaftaran");
        base.nomor = in.text(r, "nomor");
        base.idPeserta = in.integer(r, "idpeserta");
        base.nama = in.text(r, "nama");
        base.idPaketTravel = in.integer(r, "idpakettravel");
        base.namaPaket = in.text(r, "namapaket");
        base.batas = in.date(r, "blnthnberangkat");
        // The date filter keeps this between 0 and settings.dokumenHari.
        base.hari = int(day.daysTo(base.batas));

        const TApplication visa = application(in.text(r, "visa"));
        // A line appears only when the registration shows no visa and no application has reached
        // state 3. An application already at "Sudah jadi" or "Sudah diambil" suppresses the
        // reminder, even before the registration is updated.
        if (in.intValue(r, "visajadi") == 0 && visa.state < StateSudahJadi) {
            TReminderLine line = base;
            line.jenis = ReminderJenis::Visa;
            line.idPermohonan = visa.id;
            line.keterangan = missing(QStringLiteral("visa"), visa);
            lines.push_back(std::move(line));
        }
        const TApplication asuransi = application(in.text(r, "asuransi"));
        if (in.intValue(r, "asuransijadi") == 0 && asuransi.state < StateSudahJadi) {
            TReminderLine line = base;
            line.jenis = ReminderJenis::Asuransi;
            line.idPermohonan = asuransi.id;
            line.keterangan = missing(QStringLiteral("asuransi"), asuransi);
            lines.push_back(std::move(line));
        }
        // Medical-check reminders can be switched off in the settings. They carry no application
        // id.
        if (settings.cekMedis && in.intValue(r, "cekmedis") == 0) {
            TReminderLine line = base;
            line.jenis = ReminderJenis::CekMedis;
            line.keterangan = QStringLiteral("Belum cek medis");
            lines.push_back(std::move(line));
        }
    }
    return lines;
}
