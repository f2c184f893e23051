// jelavactl commands of the pilgrim register and the travel packages.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "pilgrims/PaketService.h"

std::vector<CliCommand> PilgrimCommands()
{
    return {
        JsonSaveCommand<TPaketInput>(
            QStringLiteral("package save"),
            QStringLiteral("package save --json FILE      simpan paket perjalanan (pakettravel, pakettravelmaskapai)"),
            &PaketFields,
            [](TKxConnection &connection, TPaketInput &in) {
                return SavedAnswer(QStringLiteral("idpakettravel"), SavePaket(connection, in));
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadPaket(connection, id.toLongLong()); }),
    };
}
