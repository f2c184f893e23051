#include "masters/KursService.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

int FirstInvalidKurs(const std::vector<TKursRow> &rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].acuan && rows[i].kursJual <= Decimal(0))
            return int(i);
    return -1;
}

std::vector<TKursRow> LoadKurs(TKxConnection &connection)
{
    const auto rows = connection.select(
        QStringLiteral("select kodeuang, kursjual, acuan from matauang where acuan = 0 order by kodeuang"));
    std::vector<TKursRow> out;
    for (int r = 0; r < rows->recordCount(); ++r)
        out.push_back({rows->textAt(r, 0), rows->decimalAt(r, 1), rows->valueAt(r, 2).toInt() != 0});
    return out;
}

void ValidateKurs(const std::vector<TKursRow> &rows)
{
    // A rate of 0 would later divide by zero wherever amounts are converted.
    if (FirstInvalidKurs(rows) >= 0)
        throw EValidation(QStringLiteral("Nominal kurs harus lebih dari 0"));
}

QDateTime WriteKurs(TKxConnection &tx, const std::vector<TKursRow> &rows)
{
    const auto now = tx.select(QStringLiteral("select now()"));
    now->first();
    const QDateTime stamp = now->asDateTime(now->field(0).name);
    if (rows.empty())
        return stamp;
    TKxSQL sql;
    sql.TableName = QStringLiteral("matauang");
    sql.Fields = QStringList{QStringLiteral("kodeuang"), QStringLiteral("kursbeli"), QStringLiteral("kursjual"),
                             QStringLiteral("tglupdate")};
    sql.NoUpdateFields = QStringList{QStringLiteral("kodeuang")};
    sql.InsertMode = 2;
    for (const TKursRow &row : rows) {
        const Decimal rate = row.acuan ? Decimal(1) : row.kursJual;
        sql.AddRow({QuoteStr(row.kodeUang), FloatToSQL(rate), FloatToSQL(rate), QuoteDateTime(stamp)});
    }
    tx.exec(sql.InsertText());
    return stamp;
}

QDateTime SaveKurs(TKxConnection &connection, const std::vector<TKursRow> &rows)
{
    ValidateKurs(rows);
    return connection.inTransaction([&rows](TKxConnection &tx) { return WriteKurs(tx, rows); });
}
