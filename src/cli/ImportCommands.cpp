// jelavactl pilgrim import: the pilgrims of a spreadsheet into the register
// (and onto a package), through the very service the import wizard runs.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "imports/ImportMappingStore.h"
#include "imports/PesertaImport.h"
#include "units/KxErrors.h"

#include <QFile>

namespace {

const QString ImportUsage = QStringLiteral(
    "pilgrim import FILE [--sheet NAME] [--map JSON] [--match update|skip] [--all-or-nothing] "
    "[--package ID --employee ID [--partner ID] [--date YYYY-MM-DD] [--per-package] [--create-booking]] "
    "[--dry-run] [--as NAMA]   impor peserta dari .xlsx, .xls atau .csv");

// Turns an optional id option into a QVariant: an absent option gives a null QVariant, which
// callers test with isNull() as "not given". A given value must parse as a positive integer, so
// "--package 0" or "--package abc" throws EValidation, and a zero or negative id never reaches the
// import service.
QVariant idOption(const CliContext &c, const QString &name)
{
    if (!c.options.contains(name))
        return QVariant();
    bool ok = false;
    const qint64 id = c.option(name).toLongLong(&ok);
    if (!ok || id <= 0)
        throw EValidation(QStringLiteral("--%1 \"%2\" bukan nomor id").arg(name, c.option(name)));
    return id;
}

// --map as JSON text, or the name of a file that holds it.
std::map<QString, QString> mapOption(const CliContext &c)
{
    if (!c.options.contains(QStringLiteral("map")))
        return {};
    QByteArray json = c.option(QStringLiteral("map")).toUtf8();
    // Text whose trimmed form starts with '{' is taken as the JSON itself. Anything else is taken
    // as a file name, so "--map choices.json" reads that file, and a file that cannot be opened
    // throws EValidation.
    if (!json.trimmed().startsWith('{')) {
        QFile file(QString::fromUtf8(json));
        if (!file.open(QIODevice::ReadOnly))
            throw EValidation(QStringLiteral("--map harus berupa objek JSON atau nama berkas JSON"));
        json = file.readAll();
    }
    // Inline text and file contents both end here, so they are parsed by the same
    // MappingChoicesFromJson.
    return MappingChoicesFromJson(json);
}

TImportOptions optionsOf(const CliContext &c)
{
    TImportOptions options;
    // Defaults to update. The value is trimmed and lowercased, so " Skip " counts as skip, and any
    // other word throws. This happens before importPilgrims opens a connection.
    const QString match = c.option(QStringLiteral("match"), QStringLiteral("update")).trimmed().toLower();
    if (match != QLatin1String("update") && match != QLatin1String("skip"))
        throw EValidation(QStringLiteral("--match harus update atau skip"));
    options.match = match == QLatin1String("skip") ? TImportMatch::Skip : TImportMatch::Update;
    options.allOrNothing = c.has(QStringLiteral("all-or-nothing"));
    // The partner id is read whether or not a package is given, so it reaches the options and
    // InitialMapping in both cases.
    options.idAgen = idOption(c, QStringLiteral("partner"));
    // Enrolment onto a package is set up only when --package is present, and then --employee
    // becomes required.
    if (c.options.contains(QStringLiteral("package"))) {
        TImportDaftar daftar;
        daftar.idPaket = idOption(c, QStringLiteral("package"));
        daftar.idKaryawan = idOption(c, QStringLiteral("employee"));
        if (daftar.idKaryawan.isNull())
            throw EValidation(QStringLiteral("Mendaftarkan ke paket memerlukan --employee ID"));
        if (c.options.contains(QStringLiteral("date"))) {
            // Only the ISO yyyy-mm-dd form parses. When --date is absent, daftar.tanggal keeps its
            // default-constructed value.
            daftar.tanggal = QDate::fromString(c.option(QStringLiteral("date")), Qt::ISODate);
            if (!daftar.tanggal.isValid())
                throw EValidation(QStringLiteral("--date \"%1\" tidak dikenal; tulis yyyy-mm-dd").arg(c.option(QStringLiteral("date"))));
        }
        // The switch is stored as the integer 1 or 0, not as a bool.
        daftar.rincianPiutang = c.has(QStringLiteral("per-package")) ? 1 : 0;
        daftar.buatBooking = c.has(QStringLiteral("create-booking"));
        options.daftar = daftar;
    } else {
        // Without --package these two options would have no effect, so their presence is refused
        // rather than ignored.
        for (const char *name : {"employee", "date"})
            if (c.options.contains(QLatin1String(name)))
                throw EValidation(QStringLiteral("--%1 hanya berlaku bersama --package").arg(QLatin1String(name)));
    }
    return options;
}

// Every row object carries baris, idpeserta, noktp and nama. "diisi" appears only when the row
// filled some captions, and idpendaftaran with nomor appears only when the row got a registration.
TJson rowObject(const TImportRow &row)
{
    TJson object = TJson::object();
    object.insert(QStringLiteral("baris"), TJson::number(qint64(row.baris)));
    object.insert(QStringLiteral("idpeserta"), TJson::fromVariant(row.idPeserta));
    object.insert(QStringLiteral("noktp"), TJson::string(row.peserta.noKtp));
    object.insert(QStringLiteral("nama"), TJson::string(row.peserta.nama));
    if (!row.filled.isEmpty()) {
        TJson filled = TJson::array();
        for (const QString &caption : row.filled)
            filled.append(TJson::string(caption));
        object.insert(QStringLiteral("diisi"), filled);
    }
    if (!row.idPendaftaran.isNull()) {
        object.insert(QStringLiteral("idpendaftaran"), TJson::fromVariant(row.idPendaftaran));
        object.insert(QStringLiteral("nomor"), TJson::string(row.nomorPendaftaran));
    }
    return object;
}

// Builds the printed answer: the sheet name, the header row, the mapping actually used, and the
// dry_run and tersimpan flags. The rows are then split by status into the new, updated, skipped
// and refused arrays. Refused rows carry only their row number and reason.
TJson answerOf(const TImportSource &source, const TImportOptions &options, const TImportResult &result, bool dryRun)
{
    TJson answer = TJson::object();
    answer.insert(QStringLiteral("lembar"), TJson::string(source.sheet.name));
    answer.insert(QStringLiteral("baris_judul"), TJson::number(qint64(source.headerRow)));
    TJson mapping = TJson::object();
    for (const auto &[column, key] : options.mapping)
        mapping.insert(ColumnLetters(column), TJson::string(key));
    answer.insert(QStringLiteral("pemetaan"), mapping);
    answer.insert(QStringLiteral("dry_run"), TJson::boolean(dryRun));
    answer.insert(QStringLiteral("tersimpan"), TJson::boolean(result.committed));
    TJson fresh = TJson::array(), updated = TJson::array(), skipped = TJson::array(), refused = TJson::array();
    for (const TImportRow &row : result.rows) {
        switch (row.status) {
        case TImportStatus::Baru: fresh.append(rowObject(row)); break;
        case TImportStatus::Perbarui: updated.append(rowObject(row)); break;
        case TImportStatus::Lewati: skipped.append(rowObject(row)); break;
        case TImportStatus::Tolak: {
            TJson object = TJson::object();
            object.insert(QStringLiteral("baris"), TJson::number(qint64(row.baris)));
            object.insert(QStringLiteral("alasan"), TJson::string(row.alasan()));
            refused.append(object);
            break;
        }
        }
    }
    answer.insert(QStringLiteral("new"), fresh);
    answer.insert(QStringLiteral("updated"), updated);
    answer.insert(QStringLiteral("skipped"), skipped);
    answer.insert(QStringLiteral("refused"), refused);
    return answer;
}

int importPilgrims(const CliContext &c)
{
    // The words must be exactly the two command words plus FILE, which is read from c.words[2]. A
    // missing or extra word prints the usage and exits with ExitUsage.
    if (c.words.size() != 3) {
        err() << "Pemakaian: jelavactl " << ImportUsage << "\n";
        return ExitUsage;
    }
    // The steps run in order. Options are validated first, so bad flags fail before any
    // connection. Then the source is read from the file and the optional --sheet. Then the mapping
    // is built from the source, the partner id and the --map choices.
    TImportOptions options = optionsOf(c);
    TKxConnection &connection = ServiceConnection(c);
    const TImportSource source = ReadImportSource(c.words[2], c.option(QStringLiteral("sheet")));
    options.mapping = InitialMapping(connection, source, options.idAgen, mapOption(c));
    const bool dryRun = c.has(QStringLiteral("dry-run"));
    // A dry run goes through PreviewImport and a real run through RunImport, with the same source
    // and options.
    const TImportResult result = dryRun ? PreviewImport(connection, source, options) : RunImport(connection, source, options);
    // The JSON is printed even when the exit code that follows is ExitFailure, so a caller gets
    // the refusals either way.
    PrintJson(answerOf(source, options, result, dryRun));
    // An all-or-nothing import that met a refusal stored nothing.
    return dryRun || result.committed ? ExitOk : ExitFailure;
}

} // namespace

std::vector<CliCommand> ImportCommands()
{
    // The valued options listed here and the switches below must match those named in ImportUsage,
    // or the parser will not accept them.
    CliCommand command{QStringLiteral("pilgrim import"), ImportUsage, importPilgrims};
    command.valueOptions = {QStringLiteral("sheet"), QStringLiteral("map"), QStringLiteral("match"), QStringLiteral("package"),
                            QStringLiteral("employee"), QStringLiteral("partner"), QStringLiteral("date"), QStringLiteral("as")};
    command.switches = {QStringLiteral("all-or-nothing"), QStringLiteral("dry-run"), QStringLiteral("per-package"),
                        QStringLiteral("create-booking")};
    return {command};
}
