/*
 * Keeps a partner's column choices as JSON in the `setting` table, one row per partner under a
 * name built from its id. Saving upserts that row, replacing the whole earlier set. Loading reads
 * it back and treats a missing, null or unreadable value as no choices. Parsing typed JSON raises
 * EValidation unless the text is an object.
 */
#include "imports/ImportMappingStore.h"

#include "units/Json.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

namespace {

QString settingName(const QVariant &idAgen)
{
    // A null partner is stored as id 0, so the agency's own sheets share "imporpeta.0".
    return QStringLiteral("imporpeta.%1").arg(idAgen.isNull() ? 0 : idAgen.toLongLong());
}

} // namespace

std::map<QString, QString> MappingChoicesFromJson(const QByteArray &json)
{
    const TJson object = TJson::parse(json);
    if (!object.isObject())
        throw EValidation(QStringLiteral("Pemetaan kolom harus berupa objek JSON: {\"judul kolom atau huruf kolom\": \"kolom tujuan\"}"));
    std::map<QString, QString> choices;
    for (const auto &[key, value] : object.members())
        choices[key] = value.isNull() ? QString() : JsonValue::toText(value, key);
    return choices;
}

QByteArray MappingChoicesToJson(const std::map<QString, QString> &choices)
{
    TJson object = TJson::object();
    for (const auto &[heading, key] : choices)
        object.insert(heading, TJson::string(key));
    return object.toText();
}

std::map<QString, QString> LoadMappingChoices(TKxConnection &connection, const QVariant &idAgen)
{
    const auto row = connection.select(
        QStringLiteral("select nilai from setting where nama = %1").arg(QuoteStr(settingName(idAgen))));
    // No row, or a null `nilai`, means no remembered choices.
    if (row->isEmpty() || row->isNullAt(0, 0))
        return {};
    row->first();
    try {
        return MappingChoicesFromJson(row->asBytes(QStringLiteral("nilai")));
    } catch (const std::exception &) {
        // A damaged row only loses the memory of the choices.
        return {};
    }
}

void SaveMappingChoices(TKxConnection &tx, const QVariant &idAgen, const std::map<QString, QString> &choices)
{
    // The upsert on the unique name overwrites the previous JSON in the same statement, inside the
    // caller's transaction.
    tx.exec(QStringLiteral("insert into setting (nama, nilai) values (%1, %2) on duplicate key update nilai = values(nilai)")
                .arg(QuoteStr(settingName(idAgen)), QuoteBlob(MappingChoicesToJson(choices))));
}
