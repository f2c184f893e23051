// jelavactl commands of the goods and stock and of the travel services:
// the same services the receipt, stock-take, service, deposit and purchase
// screens call.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "stock/DepositLayananService.h"
#include "stock/InputStokService.h"
#include "stock/LayananBeliService.h"
#include "stock/LayananService.h"
#include "stock/StockCard.h"
#include "stock/StockMovement.h"
#include "stock/StockOpnameService.h"
#include "units/KxErrors.h"

namespace {

// --from / --to as dates (the JSON date rules: "YYYY-MM-DD").
QDate stockDateOption(const CliContext &context, const QString &name)
{
    const QString text = context.option(name);
    // An absent or empty option throws, naming the option. The text then goes through the JSON
    // date parser, so the same format and errors as in JSON input apply.
    if (text.isEmpty())
        throw EValidation(QStringLiteral("--%1 harus diisi (YYYY-MM-DD)").arg(name), name);
    return JsonValue::toDate(TJson::string(text), name);
}

// The stock take's lines without "qty_stok" take the stock recorded now:
// the caller saw no grid, so there is nothing older to compare with.
TJson withRecordedStock(TKxConnection &connection, const TJson &object)
{
    // The lines are looked up under the line field set's table name. An input that is not an
    // object, or has no array under that name, is returned unchanged.
    const QString table = StockAdjustLineFields().table;
    if (!object.isObject() || !object[table].isArray())
        return object;
    TJson lines = TJson::array();
    for (const TJson &item : object[table].items()) {
        TJson line = item;
        // Only object lines that have idbarang and lack qty_stok are filled, and a line with an
        // explicit qty_stok keeps it. For example a line {idbarang 5, qty_real 8} gains qty_stok
        // equal to StockOf for item 5 at this moment.
        if (item.isObject() && !item.contains(QStringLiteral("qty_stok")) && item.contains(QStringLiteral("idbarang"))) {
            const qint64 id = JsonValue::toInteger(item[QStringLiteral("idbarang")], QStringLiteral("idbarang"));
            line.insert(QStringLiteral("qty_stok"), TJson::number(StockOf(connection, id)));
        }
        lines.append(line);
    }
    // The input object is copied and only its lines array is replaced, so the header fields pass
    // through untouched.
    TJson result = object;
    result.insert(table, lines);
    return result;
}

CliCommand adjustCommand()
{
    CliCommand command;
    command.name = QStringLiteral("stock adjust");
    command.usage = QStringLiteral("stock adjust --json FILE      simpan penyesuaian stok (stockopn, stockopndtl: "
                                   "idbarang, qty_real, keterangan, qty_stok)");
    command.valueOptions = {QStringLiteral("json"), QStringLiteral("as")};
    command.run = [](const CliContext &context) {
        const TJson object = ReadJsonInput(context);
        TKxConnection &connection = ServiceConnection(context);
        TStockOpnInput in;
        // The lines are filled after connecting because StockOf needs the connection.
        ReadJson(in, withRecordedStock(connection, object), StockAdjustFields());
        // Forced to false after ReadJson, so the JSON cannot turn an adjustment into an opening
        // balance. stock opening forces true in the same way.
        in.saldoAwal = false;
        // Only the id is passed, so nomor is null in the answer.
        PrintJson(SavedAnswer(QStringLiteral("idstockopn"), SaveStockOpname(connection, in)));
        return ExitOk;
    };
    return command;
}

CliCommand cardCommand()
{
    CliCommand command;
    command.name = QStringLiteral("stock card");
    command.usage = QStringLiteral("stock card --from D --to D [--item ID]   kartu stok (JSON)");
    command.valueOptions = {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("item"),
                            QStringLiteral("as")};
    command.run = [](const CliContext &context) {
        // Both dates are required and parsed before connecting. --item stays 0 when absent and is
        // passed to BuildStockCard as it is.
        const QDate from = stockDateOption(context, QStringLiteral("from"));
        const QDate to = stockDateOption(context, QStringLiteral("to"));
        qint64 item = 0;
        if (context.has(QStringLiteral("item")))
            item = JsonValue::toInteger(TJson::string(context.option(QStringLiteral("item"))), QStringLiteral("item"));
        TKxConnection &connection = ServiceConnection(context);
        TJson rows = TJson::array();
        // Each card row becomes one object, and the output is a JSON array even when it is empty.
        for (const TStockCardRow &row : BuildStockCard(connection, from, to, item)) {
            TJson line = TJson::object();
            line.insert(QStringLiteral("tanggal"), TJson::fromVariant(row.tanggal));
            line.insert(QStringLiteral("idbarang"), TJson::number(row.idBarang));
            line.insert(QStringLiteral("namabarang"), TJson::string(row.namaBarang));
            line.insert(QStringLiteral("saldoawal"), TJson::number(row.saldoAwal));
            line.insert(QStringLiteral("qtymasuk"), TJson::number(row.qtyMasuk));
            line.insert(QStringLiteral("qtykeluar"), TJson::number(row.qtyKeluar));
            line.insert(QStringLiteral("saldoakhir"), TJson::number(row.saldoAkhir));
            line.insert(QStringLiteral("transaksi"), TJson::string(row.transaksi));
            rows.append(line);
        }
        PrintJson(rows);
        return ExitOk;
    };
    return command;
}

CliCommand purchaseDeleteCommand()
{
    CliCommand command;
    command.name = QStringLiteral("service-purchase delete");
    command.usage = QStringLiteral("service-purchase delete ID    hapus pembelian layanan yang belum diposting");
    command.valueOptions = {QStringLiteral("as")};
    command.run = [](const CliContext &context) {
        // Only the exact form "service-purchase delete ID" is accepted, and the id is parsed
        // before connecting.
        if (context.words.size() != 3)
            throw EValidation(QStringLiteral("Pemakaian: jelavactl service-purchase delete ID"));
        const qint64 id = JsonValue::toInteger(TJson::string(context.words[2]), QStringLiteral("id"));
        TKxConnection &connection = ServiceConnection(context);
        // The number is read before deleting so that the answer can still show it afterwards.
        const QString nomor = LoadLayananBeli(connection, id).nomor;
        DeleteLayananBeli(connection, id);
        PrintJson(SavedAnswer(QStringLiteral("idlayananbeli"), QVariant(id), nomor));
        return ExitOk;
    };
    return command;
}

} // namespace

// Only service save and service-purchase save pass a loader, so only they start an edit from the
// stored document. The others read the JSON into a fresh input.
std::vector<CliCommand> StockCommands()
{
    return {
        JsonSaveCommand<TInputStokInput>(
            QStringLiteral("stock receive"),
            QStringLiteral("stock receive --json FILE     simpan input stok (inputstok, inputstokdtl: idbarang, qty)"),
            &InputStokFields,
            [](TKxConnection &connection, TInputStokInput &in) {
                return SavedAnswer(QStringLiteral("idinputstok"), SaveInputStok(connection, in));
            }),
        JsonSaveCommand<TStockOpnInput>(
            QStringLiteral("stock opening"),
            QStringLiteral("stock opening --json FILE     simpan saldo awal (stockopn, stockopndtl: idbarang, qty)"),
            &StockOpeningFields,
            [](TKxConnection &connection, TStockOpnInput &in) {
                // Forced to true after ReadJson, so this command always saves an opening balance,
                // whatever the JSON says.
                in.saldoAwal = true;
                return SavedAnswer(QStringLiteral("idstockopn"), SaveStockOpname(connection, in));
            }),
        adjustCommand(),
        cardCommand(),
        JsonSaveCommand<TLayananInput>(
            QStringLiteral("service save"),
            QStringLiteral("service save --json FILE      simpan layanan (layanan)"), &LayananFields,
            [](TKxConnection &connection, TLayananInput &in) {
                return SavedAnswer(QStringLiteral("idlayanan"), SaveLayanan(connection, in));
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadLayanan(connection, id.toLongLong()); }),
        JsonSaveCommand<TDepositLayananInput>(
            QStringLiteral("service-deposit save"),
            QStringLiteral("service-deposit save --json FILE   simpan deposit layanan (lananandeposit, nominal "
                           "bertanda)"),
            &DepositLayananFields,
            [](TKxConnection &connection, TDepositLayananInput &in) {
                return SavedAnswer(QStringLiteral("iddepositlayanan"), SaveDepositLayanan(connection, in));
            }),
        JsonSaveCommand<TLayananBeliInput>(
            QStringLiteral("service-purchase save"),
            QStringLiteral("service-purchase save --json FILE  simpan pembelian layanan (layananbeli)"),
            &LayananBeliFields,
            [](TKxConnection &connection, TLayananBeliInput &in) {
                const TSavedLayananBeli saved = SaveLayananBeli(connection, in);
                // The purchase answer carries the service's number. receive, opening, service and
                // deposit saves here print a null nomor.
                return SavedAnswer(QStringLiteral("idlayananbeli"), QVariant(saved.id), saved.nomor);
            },
            [](TKxConnection &connection, const QVariant &id) {
                return LoadLayananBeli(connection, id.toLongLong());
            }),
        purchaseDeleteCommand(),
    };
}
