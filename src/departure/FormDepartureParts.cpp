/*
 * Provides pieces shared by the schedule, departure and manifest screens: a manifest print preview
 * and the line models for a schedule's hotel nights and pilgrims. The preview turns stored
 * manifests into rows and a layout and hands both to the report viewer. Each line-model column
 * defines a getter, an optional setter that may refuse a value, a format and the database field it
 * maps to.
 */
#include "departure/FormDepartureParts.h"

#include "departure/JadwalService.h"
#include "departure/ManifestPrint.h"
#include "forms/LineModel.h"
#include "reports/TKxReport.h"
#include "units/KxDB.h"
#include "units/ProgramEnv.h"

void PreviewManifestPrint(const std::vector<qint64> &idManifest, const QString &fourthLine)
{
    // The rows and the layout come from one build over the given manifest ids, so the data and the
    // template match; the fourth line goes into that build.
    const TManifestPrint print = BuildManifestPrint(*KxDB->FDBCon, idManifest, fourthLine);
    TKxReport report;
    report.FileName = ReportDir() + QStringLiteral("Manifest.fr3");
    report.Alias = ManifestPrintAlias();
    report.SetDataSource(print.rows);
    report.SetTemplate(print.layout);
    report.Preview();
}

std::function<bool(TJadwalPeserta &, const QVariant &)> SeatSetter(QString TJadwalPeserta::*member)
{
    // One setter serves both seat columns through the captured member pointer. Text is trimmed
    // before the length check: " A12 " stores "A12", while eleven characters return false and
    // leave the line unchanged. An empty value clears the seat.
    return [member](TJadwalPeserta &line, const QVariant &value) {
        const QString text = value.toString().trimmed();
        if (text.size() > 10)
            return false;
        line.*member = text;
        return true;
    };
}

TLineModel<TJadwalHotel> *MakeJadwalHotelLines(QObject *parent)
{
    // The Hotel column has no setter but carries its field name; Kota has neither and is display
    // only.
    auto *hotel = new TLineModel<TJadwalHotel>(
        {
            {QStringLiteral("Tanggal"), [](const TJadwalHotel &l) { return QVariant(l.tanggal); },
             [](TJadwalHotel &l, const QVariant &v) {
                 l.tanggal = LineDate(v);
                 return true;
             },
             TLineFormat::Date, QStringLiteral("jadwalhotel.tanggal")},
            {QStringLiteral("Hotel"), [](const TJadwalHotel &l) { return QVariant(l.hotel); }, {}, TLineFormat::Text,
             QStringLiteral("jadwalhotel.idhotel")},
            {QStringLiteral("Kota"), [](const TJadwalHotel &l) { return QVariant(l.kota); }},
            {QStringLiteral("Keterangan"), [](const TJadwalHotel &l) { return QVariant(l.keterangan); },
             [](TJadwalHotel &l, const QVariant &v) {
                 // A longer note is cut to 60 characters instead of refused, unlike a seat number.
                 l.keterangan = v.toString().left(60);
                 return true;
             },
             TLineFormat::Text, QStringLiteral("jadwalhotel.keterangan")},
        },
        parent);
    // A line counts as empty whenever it has no hotel id, whatever date or note it holds.
    hotel->isEmptyLine = [](const TJadwalHotel &l) { return l.idHotel.isNull(); };
    return hotel;
}

TLineModel<TJadwalPeserta> *MakeJadwalPesertaLines(QObject *parent, bool withAlamat)
{
    std::vector<TLineColumn<TJadwalPeserta>> columns{
        {QStringLiteral("Nama"), [](const TJadwalPeserta &l) { return QVariant(l.nama); }}};
    if (withAlamat)
        columns.push_back({QStringLiteral("Alamat"), [](const TJadwalPeserta &l) { return QVariant(l.alamat); }});
    columns.push_back({QStringLiteral("No.Kursi Berangkat"), [](const TJadwalPeserta &l) { return QVariant(l.noKursiBerangkat); },
                       SeatSetter(&TJadwalPeserta::noKursiBerangkat), TLineFormat::Text,
                       QStringLiteral("pendaftaran.nokursiberangkat")});
    columns.push_back({QStringLiteral("No.Kursi Pulang"), [](const TJadwalPeserta &l) { return QVariant(l.noKursiPulang); },
                       SeatSetter(&TJadwalPeserta::noKursiPulang), TLineFormat::Text,
                       QStringLiteral("pendaftaran.nokursipulang")});
    auto *peserta = new TLineModel<TJadwalPeserta>(std::move(columns), parent);
    peserta->setLinesEditable(false);
    return peserta;
}
