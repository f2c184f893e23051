#pragma once

#include "CliCommands.h"

#include "units/FieldDescriptor.h"
#include "units/Json.h"

#include <QVariant>
#include <functional>

class TKxConnection;

// The command line as the services' second door: `jelavactl SUBJECT VERB
// --json FILE` reads one JSON object (FILE "-" reads standard input), runs
// the very service the screen runs, as the user --as NAME (default the
// administrator), and prints one JSON object. A refusal is the service's
// Indonesian message on stderr with exit status 1; nothing is written,
// since every save is one transaction.

// Connects the main connection the options name and makes the --as user
// (default the administrator) the acting user, whose rights the services
// check. Raises when the user does not exist.
TKxConnection &ServiceConnection(const CliContext &context);

// The JSON of --json FILE ("-": standard input); raises when it is missing
// or unreadable.
TJson ReadJsonInput(const CliContext &context);

// Prints a value on standard output (indented, one line per member).
void PrintJson(const TJson &value);

// The answer of a save: the document's key column and "id" (the same
// value) and "nomor" (null for a document without a number).
TJson SavedAnswer(const QString &keyColumn, const QVariant &id, const QString &nomor = QString());

// The key of a stored document named in the JSON (its key column), null
// for a new one.
template <class T>
QVariant JsonKey(const TJson &object, const TFieldSet<T> &set)
{
    const TField<T> *key = set.key() ? set.key() : set.naturalKey();
    if (!key || !object.contains(key->column))
        return QVariant();
    // A code the user types (a currency) is text; every other key an id.
    if (key->has(ffNaturalKey))
        return JsonValue::toText(object[key->column], key->column);
    return JsonValue::toId(object[key->column], key->column);
}

// A save command in a few lines: the JSON becomes the input struct (for a
// stored document starting from what `load` reads, so that omitted keys
// keep their stored values), `save` runs the service and returns the
// answer to print.
template <class T>
CliCommand JsonSaveCommand(const QString &name, const QString &usage, const TFieldSet<T> &(*fields)(),
                           std::function<TJson(TKxConnection &, T &)> save,
                           std::function<T(TKxConnection &, const QVariant &)> load = {})
{
    CliCommand command;
    command.name = name;
    command.usage = usage;
    command.valueOptions = {QStringLiteral("json"), QStringLiteral("as")};
    command.run = [fields, save, load](const CliContext &context) {
        const TJson object = ReadJsonInput(context);
        TKxConnection &connection = ServiceConnection(context);
        T input;
        const QVariant key = JsonKey(object, fields());
        if (!key.isNull() && load)
            input = load(connection, key);
        ReadJson(input, object, fields());
        PrintJson(save(connection, input));
        return ExitOk;
    };
    return command;
}
