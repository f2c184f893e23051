#pragma once

#include <QString>
#include <QVariant>
#include <map>

class TKxConnection;

// The column choices a clerk made for a partner's sheet, remembered for
// that partner's next sheet (a null partner: the agency's own sheets).
// They live in the `setting` table, one row per partner ("imporpeta.<id>"),
// as JSON: heading -> field key ("" for a column left out).

std::map<QString, QString> LoadMappingChoices(TKxConnection &connection, const QVariant &idAgen);
// Inside the caller's transaction (the import's).
void SaveMappingChoices(TKxConnection &transaction, const QVariant &idAgen, const std::map<QString, QString> &choices);

// The JSON text of choices and back (jelavactl's --map, the stored row).
std::map<QString, QString> MappingChoicesFromJson(const QByteArray &json);
QByteArray MappingChoicesToJson(const std::map<QString, QString> &choices);
