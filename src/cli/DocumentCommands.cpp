// jelavactl commands of the passport, visa and insurance applications:
// every stage and correction through the one travel-document service.
//   document apply|process|result|handover KIND --json FILE
//   document clear-result KIND ID
//   document delete KIND ID [--processing]
//   document cancel KIND --json FILE
// KIND is passport, visa or insurance.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "documents/TravelDocumentCancellation.h"
#include "documents/TravelDocumentService.h"
#include "units/CurrentUser.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

namespace {

const TTravelDocumentKind &kindArgument(const CliContext &context)
{
    // KIND is the third word, as in "document apply visa". A missing word becomes an empty string.
    // If FindTravelDocumentKind returns null, an EProgramError lists the three accepted kinds.
    const QString word = context.words.value(2);
    if (const TTravelDocumentKind *kind = FindTravelDocumentKind(word))
        return *kind;
    throw EProgramError(QStringLiteral("Jenis dokumen \"%1\" tidak dikenal; pilih passport, visa atau insurance").arg(word));
}

qint64 documentIdArgument(const CliContext &context, const TTravelDocumentKind &kind)
{
    bool ok = false;
    // ID is the fourth word. A missing, non-numeric, zero or negative value raises an error naming
    // the kind's key column.
    const qint64 id = context.words.value(3).toLongLong(&ok);
    if (!ok || id <= 0)
        throw EProgramError(QStringLiteral("%1 belum ditentukan").arg(kind.keyColumn));
    return id;
}

// The application a stage's JSON names (its kind's key column).
qint64 jsonApplication(const TJson &object, const TTravelDocumentKind &kind)
{
    // The id is read only when the kind's key column is present. An absent key or a null id raises
    // EValidation tagged with that column.
    const QVariant id = object.contains(kind.keyColumn) ? JsonValue::toId(object[kind.keyColumn], kind.keyColumn)
                                                        : QVariant();
    if (id.isNull())
        throw EValidation(QStringLiteral("Nomor permohonan harus diisi"), kind.keyColumn);
    return id.toLongLong();
}

// A save command of one stage: the JSON read over what is stored (so that
// omitted keys keep their values), the service run, the answer printed.
CliCommand stageCommand(const QString &verb, const QString &usage,
                        std::function<TJson(TKxConnection &, const TTravelDocumentKind &, const TJson &)> run)
{
    CliCommand command;
    command.name = QStringLiteral("document ") + verb;
    command.usage = usage;
    command.valueOptions = {QStringLiteral("json"), QStringLiteral("as")};
    // run is captured by value. The kind is resolved before the JSON is read and before
    // connecting, so an unknown KIND fails without any database work.
    command.run = [run](const CliContext &context) {
        const TTravelDocumentKind &kind = kindArgument(context);
        const TJson object = ReadJsonInput(context);
        TKxConnection &connection = ServiceConnection(context);
        PrintJson(run(connection, kind, object));
        return ExitOk;
    };
    return command;
}

TJson apply(TKxConnection &connection, const TTravelDocumentKind &kind, const TJson &object)
{
    TPermohonanInput in;
    // Without a key a new application is saved. With a key, the stored application must exist or
    // GoneMessage is raised, and the JSON is then read over its stored input.
    const QVariant key = JsonKey(object, PermohonanFields(kind));
    if (!key.isNull()) {
        const TPermohonanView stored = LoadPermohonan(connection, kind, key.toLongLong());
        if (!stored.found)
            throw EValidation(GoneMessage(), kind.keyColumn);
        in = stored.input;
    }
    ReadJson(in, object, PermohonanFields(kind));
    const TSavedTravelDocument saved = SavePermohonan(connection, kind, in);
    return SavedAnswer(kind.keyColumn, saved.id, saved.nomor);
}

TJson process(TKxConnection &connection, const TTravelDocumentKind &kind, const TJson &object)
{
    const qint64 id = jsonApplication(object, kind);
    const TUrusView stored = LoadUrus(connection, kind, id);
    // Unlike apply, a processing record that is not yet stored is not an error. The JSON is read
    // over a default TUrusInput.
    TUrusInput in = stored.found ? stored.input : TUrusInput();
    ReadJson(in, object, UrusFields(kind));
    const TSavedTravelDocument saved = SaveUrus(connection, kind, in);
    return SavedAnswer(kind.keyColumn, saved.id);
}

TJson result(TKxConnection &connection, const TTravelDocumentKind &kind, const TJson &object)
{
    const qint64 id = jsonApplication(object, kind);
    const THasilView stored = LoadHasil(connection, kind, id);
    THasilInput in = stored.found ? stored.input : THasilInput();
    ReadJson(in, object, HasilFields(kind));
    // The expiry follows a changed issue date unless it was given.
    const TJson &document = object[kind.documentTable];
    // The stored expiry is cleared only when the document object in the JSON has tanggal but no
    // tglberlaku. For example, {"tanggal": ...} alone clears the expiry, while giving both keeps
    // the given tglberlaku.
    if (document.isObject() && document.contains(QStringLiteral("tanggal")) && !document.contains(QStringLiteral("tglberlaku")))
        in.dokumen.tglBerlaku = QDate();
    const TSavedTravelDocument saved = SaveHasil(connection, kind, in);
    TJson answer = SavedAnswer(kind.keyColumn, saved.id, saved.nomor);
    // The answer also carries the saved document's id under the kind's documentKey.
    answer.insert(kind.documentKey, TJson::number(saved.idDokumen));
    return answer;
}

TJson handover(TKxConnection &connection, const TTravelDocumentKind &kind, const TJson &object)
{
    const qint64 id = jsonApplication(object, kind);
    const TSerahTerimaView stored = LoadSerahTerima(connection, kind, id);
    TSerahTerimaInput in = stored.found ? stored.input : TSerahTerimaInput();
    ReadJson(in, object, SerahTerimaFields(kind));
    const TSavedTravelDocument saved = SaveSerahTerima(connection, kind, in);
    return SavedAnswer(kind.keyColumn, saved.id, saved.nomor);
}

// The JSON of pembatalan<K> with the application's key; the refund is the
// down payment less biayapembatalan, never below zero.
TJson cancel(TKxConnection &connection, const TTravelDocumentKind &kind, const TJson &object)
{
    TPembatalanDokumenInput in;
    // Unlike the other stages, nothing stored is loaded, so the cancellation is built from the
    // JSON alone. A null application id is rejected before saving.
    ReadJson(in, object, PembatalanDokumenFields(kind));
    if (in.idPermohonan.isNull())
        throw EValidation(QStringLiteral("Nomor permohonan harus diisi"), kind.keyColumn);
    // The acting user's employee is used only when the key is absent. A key given as null is read
    // as given.
    if (!object.contains(QStringLiteral("idkaryawan")))
        in.idKaryawan = CurrentUser.employeeId;
    const TSavedPembatalanDokumen saved = SavePembatalanDokumen(connection, kind, in);
    TJson answer = SavedAnswer(kind.keyColumn, saved.id, saved.nomor);
    answer.insert(QStringLiteral("pengembalian"), TJson::number(saved.pengembalian));
    return answer;
}

CliCommand clearResult()
{
    CliCommand command;
    command.name = QStringLiteral("document clear-result");
    command.usage = QStringLiteral("document clear-result KIND ID    hapus hasil pengurusan (belum diserahkan)");
    command.valueOptions = {QStringLiteral("as")};
    command.run = [](const CliContext &context) {
        const TTravelDocumentKind &kind = kindArgument(context);
        const qint64 id = documentIdArgument(context, kind);
        TKxConnection &connection = ServiceConnection(context);
        ClearHasil(connection, kind, id);
        PrintJson(SavedAnswer(kind.keyColumn, id));
        return ExitOk;
    };
    return command;
}

CliCommand deleteDocument()
{
    CliCommand command;
    command.name = QStringLiteral("document delete");
    command.usage = QStringLiteral("document delete KIND ID [--processing]  hapus permohonan (atau pengurusannya)");
    command.valueOptions = {QStringLiteral("as")};
    command.switches = {QStringLiteral("processing")};
    command.run = [](const CliContext &context) {
        const TTravelDocumentKind &kind = kindArgument(context);
        const qint64 id = documentIdArgument(context, kind);
        TKxConnection &connection = ServiceConnection(context);
        // --processing deletes the processing record instead of the application. Both paths print
        // the same answer, holding the id under the kind's key column.
        if (context.has(QStringLiteral("processing")))
            DeleteUrus(connection, kind, id);
        else
            DeletePermohonan(connection, kind, id);
        PrintJson(SavedAnswer(kind.keyColumn, id));
        return ExitOk;
    };
    return command;
}

} // namespace

std::vector<CliCommand> DocumentCommands()
{
    // Five commands share stageCommand's flow of kind, JSON, connection and answer. clearResult
    // and deleteDocument instead take KIND and ID from the words.
    return {
        stageCommand(QStringLiteral("apply"),
                     QStringLiteral("document apply KIND --json FILE     simpan permohonan (permohonan<K>); KIND: "
                                    "passport, visa, insurance"),
                     apply),
        stageCommand(QStringLiteral("process"),
                     QStringLiteral("document process KIND --json FILE   simpan pengurusan (urus<K>)"), process),
        stageCommand(QStringLiteral("result"),
                     QStringLiteral("document result KIND --json FILE    simpan hasil pengurusan (urus<K> dan dokumennya)"),
                     result),
        stageCommand(QStringLiteral("handover"),
                     QStringLiteral("document handover KIND --json FILE  simpan serah terima (serahterima<K>)"), handover),
        stageCommand(QStringLiteral("cancel"),
                     QStringLiteral("document cancel KIND --json FILE    batalkan permohonan (pembatalan<K>)"), cancel),
        clearResult(),
        deleteDocument(),
    };
}
