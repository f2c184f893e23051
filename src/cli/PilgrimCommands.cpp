// jelavactl commands of the pilgrim register and the travel packages.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "pilgrims/BiayaLainService.h"
#include "pilgrims/FasilitasService.h"
#include "pilgrims/PaketService.h"
#include "pilgrims/PesertaService.h"

// Builds the table of four save commands. Each entry has a command name, a usage line, a field
// table, and a lambda that saves the input and returns the SavedAnswer JSON. Three entries also
// have a lambda that loads the stored record by an id read as a long long.
std::vector<CliCommand> PilgrimCommands()
{
    return {
        JsonSaveCommand<TPesertaInput>(
            QStringLiteral("pilgrim save"),
            QStringLiteral("pilgrim save --json FILE      simpan peserta (peserta)"), &PesertaFields,
            [](TKxConnection &connection, TPesertaInput &in) {
                // The answer reports what SavePeserta returns under the key idpeserta.
                return SavedAnswer(QStringLiteral("idpeserta"), SavePeserta(connection, in));
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadPeserta(connection, id.toLongLong()); }),
        JsonSaveCommand<TPaketInput>(
            QStringLiteral("package save"),
            QStringLiteral("package save --json FILE      simpan paket perjalanan (pakettravel, pakettravelmaskapai)"),
            &PaketFields,
            [](TKxConnection &connection, TPaketInput &in) {
                // Same shape as the peserta entry: what SavePaket returns goes into the answer
                // under idpakettravel.
                return SavedAnswer(QStringLiteral("idpakettravel"), SavePaket(connection, in));
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadPaket(connection, id.toLongLong()); }),
        // The facilities of a package are given whole: the lines listed are
        // the package's facilities, 1, 2, ... in their order.
        JsonSaveCommand<TFasilitasInput>(
            QStringLiteral("package-facilities save"),
            QStringLiteral("package-facilities save --json FILE  fasilitas paket (idpakettravel, fasilitas)"),
            &FasilitasInputFields,
            [](TKxConnection &connection, TFasilitasInput &in) {
                // Every listed line is flagged fasilitas before the save, so the JSON does not
                // have to carry the flag on each line.
                for (TFasilitasLine &line : in.lines)
                    line.fasilitas = true;
                SaveFasilitas(connection, in);
                // The id in the answer comes from the input's idPaket, not from SaveFasilitas.
                // This entry passes no loader lambda, unlike the other three.
                return SavedAnswer(QStringLiteral("idpakettravel"), in.idPaket);
            }),
        JsonSaveCommand<TBiayaLainInput>(
            QStringLiteral("other-cost save"),
            QStringLiteral("other-cost save --json FILE   simpan jenis biaya atau potongan (biayalain)"),
            &BiayaLainFields,
            [](TKxConnection &connection, TBiayaLainInput &in) {
                // What SaveBiayaLain returns becomes idbiayalain. The loader reads a stored
                // biayalain row by the same kind of id.
                return SavedAnswer(QStringLiteral("idbiayalain"), SaveBiayaLain(connection, in));
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadBiayaLain(connection, id.toLongLong()); }),
    };
}
