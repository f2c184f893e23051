// jelavactl commands of the schedules, departures, rooming lists and
// manifests.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "departure/JadwalService.h"
#include "departure/JenisManifestService.h"
#include "departure/ManifestPrint.h"
#include "departure/ManifestService.h"
#include "departure/PemberangkatanService.h"
#include "departure/RoomingService.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"

namespace {

// Ids keep their order. An empty vector yields an empty JSON array.
TJson idArray(const std::vector<qint64> &ids)
{
    TJson array = TJson::array();
    for (qint64 id : ids)
        array.append(TJson::number(id));
    return array;
}

// The answer of a save that may write several documents: the first one's
// id under the key column and "id", all of them under `all`.
TJson SavedMany(const QString &keyColumn, const std::vector<qint64> &ids, const QString &all)
{
    // With no ids the key is a null QVariant. For example, ids {12, 15} give 12 under the key
    // column and "id", and [12, 15] under `all`.
    TJson answer = SavedAnswer(keyColumn, ids.empty() ? QVariant() : QVariant(ids.front()));
    answer.insert(all, idArray(ids));
    return answer;
}

// Copies the package's stored quota, dates, flights, hotels and participants into a fresh
// departure input. Other fields keep their defaults.
TPemberangkatanInput departureFromSchedule(TKxConnection &connection, qint64 idPaket)
{
    const TJadwalInput jadwal = LoadJadwal(connection, idPaket);
    TPemberangkatanInput in;
    in.idPaket = idPaket;
    in.quota = jadwal.quota;
    in.jadwalBerangkat = jadwal.jadwalBerangkat;
    in.jadwalPulang = jadwal.jadwalPulang;
    in.pesawatBerangkat = jadwal.pesawatBerangkat;
    in.pesawatPulang = jadwal.pesawatPulang;
    in.hotel = jadwal.hotel;
    in.peserta = jadwal.peserta;
    return in;
}

// departure save: a package starts from its stored schedule and all its
// participants; a day without a "pendaftaran" array lists every
// participant of the day's packages, as the form does.
int departureSave(const CliContext &context)
{
    const TJson object = ReadJsonInput(context);
    TKxConnection &connection = ServiceConnection(context);
    TPemberangkatanInput in;
    // When the JSON names a package, its stored schedule is loaded first. ReadJson then lays the
    // given keys over it, so only keys present in the JSON change stored values.
    const QVariant key = JsonKey(object, PemberangkatanFields());
    if (!key.isNull())
        in = departureFromSchedule(connection, key.toLongLong());
    ReadJson(in, object, PemberangkatanFields());
    // In day mode without a "pendaftaran" key, the participant list is rebuilt from every package
    // departing on tanggalBerangkat. This replaces whatever list the schedule loaded.
    if (in.modeHari() && !object.contains(QStringLiteral("pendaftaran"))) {
        std::vector<qint64> pakets;
        for (const TPaketBerangkat &p : LoadPaketBerangkat(connection, in.tanggalBerangkat))
            pakets.push_back(p.id);
        in.peserta = LoadJadwalPeserta(connection, pakets);
    }
    PrintJson(SavedMany(QStringLiteral("idpakettravel"), SavePemberangkatan(connection, in), QStringLiteral("paket")));
    return ExitOk;
}

int roomingBuild(const CliContext &context)
{
    bool ok = false;
    // words.value(2) yields an empty string when the word is missing, which makes ok false. The
    // size check also rejects extra words, so "rooming build 7 x" prints the usage.
    const qint64 idPaket = context.words.value(2).toLongLong(&ok);
    if (context.words.size() != 3 || !ok) {
        err() << "Pemakaian: jelavactl rooming build IDPAKETTRAVEL\n";
        return ExitUsage;
    }
    TKxConnection &connection = ServiceConnection(context);
    // The command only reads and prints what RoomingOf returns. Nothing is saved.
    TRoomingInput rooming{idPaket, RoomingOf(connection, idPaket)};
    PrintJson(WriteJson(rooming, RoomingFields()));
    return ExitOk;
}

// manifest save: lines that leave out a text take it from the
// registration ("ket" by the remark rule); the date defaults to the
// server's clock and the employee to the acting user's.
int manifestSave(const CliContext &context)
{
    const TJson object = ReadJsonInput(context);
    TKxConnection &connection = ServiceConnection(context);
    TManifestInput in;
    // The defaults are set before ReadJson, so a tanggal or idkaryawan in the JSON overrides them.
    in.tanggal = KxDB->GetServerTime(&connection);
    in.idKaryawan = CurrentUser.employeeId;
    ReadJson(in, object, ManifestFields());
    const TJson &lines = object[QStringLiteral("manifestdtl")];
    // Line i of the parsed input is paired with JSON element i, and the loop stops at the shorter
    // of the two lists. A column is marked as taken from the registration only when its key is
    // absent from that JSON line; a key present with any value counts as given.
    for (std::size_t i = 0; i < in.lines.size() && i < lines.items().size(); ++i)
        for (const QString &column : {QStringLiteral("hubungan"), QStringLiteral("ket"), QStringLiteral("namawaris"),
                                      QStringLiteral("hubwaris")})
            if (!lines.items()[i].contains(column))
                in.lines[i].fromRegistration << column;
    const std::vector<qint64> ids = SaveManifest(connection, in);
    // The PDF is written only when --pdf is given, after the save and after settings are loaded.
    // In day mode the title carries the formatted departure date; otherwise it is empty.
    const QString pdf = context.option(QStringLiteral("pdf"));
    if (!pdf.isEmpty()) {
        LoadSettings(&connection);
        WriteManifestPdf(connection, ids,
                         in.modeHari() ? FormatDateID(QStringLiteral("dd MMMM yyyy"), in.tanggalBerangkat) : QString(),
                         pdf);
    }
    PrintJson(SavedMany(QStringLiteral("idmanifest"), ids, QStringLiteral("manifest")));
    return ExitOk;
}

int scheduleDelete(const CliContext &context)
{
    bool ok = false;
    // A wrong word count, a non-numeric ID or an ID of zero or below raises EValidation. rooming
    // build, by contrast, prints the usage and returns ExitUsage.
    const qint64 id = context.words.size() == 3 ? context.words[2].toLongLong(&ok) : 0;
    if (!ok || id <= 0)
        throw EValidation(QStringLiteral("Pemakaian: jelavactl schedule delete IDPAKETTRAVEL"));
    TKxConnection &connection = ServiceConnection(context);
    DeleteJadwal(connection, id);
    PrintJson(SavedAnswer(QStringLiteral("idpakettravel"), id));
    return ExitOk;
}

// Builds a command with only a name, usage, runner and value options. No switches are set.
CliCommand departureCommand(const QString &name, const QString &usage, std::function<int(const CliContext &)> run,
                   QStringList valueOptions)
{
    CliCommand c;
    c.name = name;
    c.usage = usage;
    c.run = std::move(run);
    c.valueOptions = std::move(valueOptions);
    return c;
}

} // namespace

std::vector<CliCommand> DepartureCommands()
{
    // The shared option list for commands that read --json and accept --as.
    const QStringList jsonAs{QStringLiteral("json"), QStringLiteral("as")};
    return {
        JsonSaveCommand<TJadwalInput>(
            QStringLiteral("schedule save"),
            QStringLiteral("schedule save --json FILE     simpan jadwal paket (pakettravel, jadwalhotel, pendaftaran)"),
            &JadwalFields,
            [](TKxConnection &connection, TJadwalInput &in) {
                // SaveJadwal receives the input by non-const reference, and the answer reads
                // in.idPaket after the save.
                SaveJadwal(connection, in);
                return SavedAnswer(QStringLiteral("idpakettravel"), in.idPaket);
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadJadwal(connection, id.toLongLong()); }),
        departureCommand(QStringLiteral("schedule delete"),
                QStringLiteral("schedule delete IDPAKETTRAVEL  hapus jadwal paket yang belum berangkat"), scheduleDelete,
                {QStringLiteral("as")}),
        departureCommand(QStringLiteral("departure save"),
                QStringLiteral("departure save --json FILE    pemberangkatan satu paket, atau per tanggal (tanggal_berangkat)"),
                departureSave, jsonAs),
        departureCommand(QStringLiteral("rooming build"),
                QStringLiteral("rooming build IDPAKETTRAVEL   rooming list tersimpan, atau usulannya (tidak menulis)"),
                roomingBuild, {QStringLiteral("as")}),
        JsonSaveCommand<TRoomingInput>(
            QStringLiteral("rooming save"),
            QStringLiteral("rooming save --json FILE      simpan rooming list paket (roominglist)"), &RoomingFields,
            [](TKxConnection &connection, TRoomingInput &in) {
                // idPaket is required before SaveRooming runs. The nights count SaveRooming
                // returns is added to the answer as "malam".
                Required(in.idPaket, QStringLiteral("Penjadwalan"), QStringLiteral("idpakettravel"));
                const int nights = SaveRooming(connection, in.idPaket.toLongLong(), in.lines);
                TJson answer = SavedAnswer(QStringLiteral("idpakettravel"), in.idPaket);
                answer.insert(QStringLiteral("malam"), TJson::number(qint64(nights)));
                return answer;
            }),
        JsonSaveCommand<TJenisManifestInput>(
            QStringLiteral("manifest-kind save"),
            QStringLiteral("manifest-kind save --json FILE  simpan jenis manifest dan kolomnya (jenismanifestkolom)"),
            &JenisManifestFields,
            [](TKxConnection &connection, TJenisManifestInput &in) {
                // The answer carries the id returned by SaveJenisManifest.
                return SavedAnswer(QStringLiteral("idjenismanifest"), SaveJenisManifest(connection, in));
            },
            [](TKxConnection &connection, const QVariant &id) {
                // The stored manifest kind is loaded by the id as a 64-bit number. schedule save
                // has a loader too; rooming save is given none.
                return LoadJenisManifest(connection, id.toLongLong());
            }),
        departureCommand(QStringLiteral("manifest save"),
                QStringLiteral("manifest save --json FILE [--pdf FILE]  simpan manifest (manifestdtl), cetak ke PDF"),
                manifestSave, jsonAs + QStringList{QStringLiteral("pdf")}),
    };
}
