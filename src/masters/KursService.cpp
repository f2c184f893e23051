/*
 * Reads and saves the currencies' selling rates in matauang. SaveKurs trims codes, rounds rates to
 * two places and validates, then runs writeKurs in one transaction. writeKurs takes the server's
 * time, locks the rows and checks that every code is stored, and forces the reference currency to
 * 1. It then writes all rows in a single statement and audits each row's state before and after.
 */
#include "masters/KursService.h"

#include "access/MenuIndex.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

#include <QSet>

namespace {

// The reference currencies among the stored ones; raises for a code that
// is not stored. The rows are locked until the commit.
QSet<QString> referenceCurrencies(TKxConnection &tx, const std::vector<TKursRow> &rows)
{
    // writeKurs returns before calling this when there are no rows, so the list of codes is never
    // empty.
    QStringList codes;
    for (const TKursRow &row : rows)
        codes << QuoteStr(row.kodeUang);
    const auto stored = tx.select(
        QStringLiteral("select kodeuang, acuan from matauang where kodeuang in (%1) for update").arg(codes.join(',')));
    QSet<QString> known;
    QSet<QString> reference;
    for (int r = 0; r < stored->recordCount(); ++r) {
        // Codes are compared in capitals, so a row typed as usd matches a stored USD.
        known << stored->textAt(r, 0).toUpper();
        if (stored->valueAt(r, 1).toInt() != 0)
            reference << stored->textAt(r, 0).toUpper();
    }
    // Runs before any write, so one unknown code leaves every rate as it was.
    for (const TKursRow &row : rows)
        Check(known.contains(row.kodeUang.toUpper()),
              QStringLiteral("Mata uang %1 tidak ditemukan").arg(row.kodeUang), QStringLiteral("matauang.kodeuang"));
    return reference;
}

QDateTime writeKurs(TKxConnection &tx, const std::vector<TKursRow> &rows)
{
    // The server's clock, not the workstation's, gives the one stamp all rows share.
    const auto now = tx.select(QStringLiteral("select now()"));
    now->first();
    const QDateTime stamp = now->asDateTime(now->field(0).name);
    if (rows.empty())
        return stamp;
    const QSet<QString> reference = referenceCurrencies(tx, rows);
    QVariantList codes;
    for (const TKursRow &row : rows)
        codes << row.kodeUang;
    // Taken before the write, to pair with the states read after it for the audit entries.
    const auto before = AuditRowStates(tx, QStringLiteral("matauang"), QStringLiteral("kodeuang"), codes);
    TKxSQL sql;
    sql.InsertMode = 2;
    sql.NoUpdateFields = QStringList{QStringLiteral("kodeuang")};
    // Each row is a copy, so forcing the rate below leaves the input untouched.
    for (TKursRow row : rows) {
        // Either flag makes the rate 1: a row not marked acuan whose stored currency is the
        // reference one is still written as 1.
        if (row.acuan || reference.contains(row.kodeUang.toUpper()))
            row.kursJual = Decimal(1);
        // kursbeli gets the same value as the selling rate.
        AddLineRow(sql, row, KursFields(),
                   {{QStringLiteral("kursbeli"), FloatToSQL(row.kursJual)},
                    {QStringLiteral("tglupdate"), QuoteDateTime(stamp)}});
    }
    tx.exec(sql.InsertText());
    WriteAudit(tx, AuditRowEntries(aaUbah, QStringLiteral("matauang"), before,
                                   AuditRowStates(tx, QStringLiteral("matauang"), QStringLiteral("kodeuang"), codes)));
    return stamp;
}

} // namespace

const TFieldSet<TKursRow> &KursFields()
{
    static const TFieldSet<TKursRow> set{
        QStringLiteral("matauang"),
        {
            {QStringLiteral("kodeuang"), &TKursRow::kodeUang, QStringLiteral("Mata Uang"), 3, ffRequired},
            {QStringLiteral("kursjual"), &TKursRow::kursJual, QStringLiteral("Kurs Jual")},
        },
        {}};
    return set;
}

const TFieldSet<TKursInput> &KursInputFields()
{
    static const TFieldSet<TKursInput> set{QStringLiteral("kurs"), {}, {DetailOf(&TKursInput::rows, &KursFields)}};
    return set;
}

int FirstInvalidKurs(const std::vector<TKursRow> &rows)
{
    // For rows USD 16250, SAR 0 and EUR -1 the answer is 1; reference rows are skipped whatever
    // their rate.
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
    const int bad = FirstInvalidKurs(rows);
    Check(bad < 0, QStringLiteral("Nominal kurs harus lebih dari 0"), QStringLiteral("matauang.kursjual"));
    for (const TKursRow &row : rows)
        Required(row.kodeUang, QStringLiteral("Mata Uang"), QStringLiteral("matauang.kodeuang"));
}

QDateTime SaveKurs(TKxConnection &connection, const std::vector<TKursRow> &input)
{
    if (!HasRight(miKurs, rmView) && !HasRight(miMataUang, rmView))
        throw ENoRight(miKurs);
    // Rounding happens before validation, so 0.004 becomes 0.00 and is refused.
    std::vector<TKursRow> rows = input;
    for (TKursRow &row : rows) {
        row.kodeUang = row.kodeUang.trimmed();
        row.kursJual = row.kursJual.rounded(2);
    }
    ValidateKurs(rows);
    return connection.inTransaction([&rows](TKxConnection &tx) { return writeKurs(tx, rows); });
}
