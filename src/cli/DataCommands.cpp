// jelavactl get TABLE ID: one row of a document or master as JSON, for
// scripts that load or check the agency's data.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

namespace {

// The key column of a table: its one-column primary key as the server
// reports it. The table must exist, so no name reaches SQL unchecked.
QString primaryKeyColumn(TKxConnection &connection, const QString &table)
{
    auto rows = connection.select(QStringLiteral("select k.column_name from information_schema.key_column_usage k "
                                                 "where k.table_schema = database() and k.table_name = %1 "
                                                 "and k.constraint_name = 'PRIMARY' order by k.ordinal_position")
                                      .arg(QuoteStr(table)));
    if (rows->recordCount() != 1)
        throw EValidation(rows->recordCount() == 0
                              ? QStringLiteral("Tabel %1 tidak ada atau tidak berkunci").arg(table)
                              : QStringLiteral("Tabel %1 berkunci lebih dari satu kolom").arg(table));
    return rows->textAt(0, 0);
}

int get(const CliContext &c)
{
    if (c.words.size() != 3) {
        err() << "Pemakaian: jelavactl get TABEL ID\n";
        return ExitUsage;
    }
    TKxConnection &connection = ServiceConnection(c);
    const QString table = c.words[1];
    const QString key = primaryKeyColumn(connection, table);
    auto rows = connection.select(QStringLiteral("select * from %1 where %2 = %3")
                                      .arg(QuoteIdent(table), QuoteIdent(key), QuoteStr(c.words[2])));
    if (rows->isEmpty()) {
        err() << "Data tidak ditemukan\n";
        return ExitFailure;
    }
    TJson row = TJson::object();
    for (int column = 0; column < rows->fieldCount(); ++column)
        row.insert(rows->field(column).name, TJson::fromVariant(rows->valueAt(0, column)));
    PrintJson(row);
    return ExitOk;
}

} // namespace

std::vector<CliCommand> DataCommands()
{
    CliCommand getCommand{"get", "get TABEL ID                 satu baris tabel sebagai JSON", get};
    getCommand.valueOptions = {QStringLiteral("as")};
    return {getCommand};
}
