#pragma once

#include "units/DocumentKind.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

// The SELECT of the "Nota" dataset of a printed document, by kind. Keys
// are read as numbers (or dates, for the period of kind 27) before they
// enter the text, so no key can change the statement.
//
// Each subsystem owns the statements of its documents and registers them
// at start-up: the program and jelavactl call each subsystem's register
// routine (RegisterPilgrimDocuments, ...) explicitly, before anything is
// printed; no static initialiser does it behind their back. The kinds
// no subsystem owns (or whose subsystem has not landed yet) are still
// built here (build's list).
using TDocumentSqlBuilder = std::function<QString(const QVariant &key)>;

// Registers (or replaces) the statement of a document kind.
void RegisterDocumentSql(int kind, TDocumentSqlBuilder builder);
// Whether a subsystem registered the kind.
bool HasRegisteredDocumentSql(int kind);
// Whether the kind has a statement: registered, or built in (the cash
// movement of kind 1).
bool HasDocumentSql(int kind);
// Registers (or replaces) a further named dataset of a document kind,
// beside its "Nota" and "Company" (the rooming list's rooms by stay).
void RegisterDocumentDataset(int kind, const QString &name, TDocumentSqlBuilder builder);
// The further datasets of the kind for the key: name and statement each,
// in the order they were registered.
std::vector<std::pair<QString, QString>> DocumentDatasets(int kind, const QVariant &key);

class DocumentSql
{
public:
    // The registered statement of the kind, else the one built here; empty
    // for a kind without a dataset. Kind 24 first rebuilds the connection's
    // temporary table angsuran_per_peserta (needs KxDB).
    static QString build(int kind, const QVariant &key);

    // The pieces, for the tests and the report forms.
    static QString cash(qint64 id);

    // "15|3" -> participant 15, 3 years; "2026-03-01|2026-03-31" -> the period.
    static bool splitCardKey(const QVariant &key, qint64 *participant, int *years);
    static bool splitPeriodKey(const QVariant &key, QDate *from, QDate *to);
    // The participant's latest passport (or visa) id, one row at most.
    static QString latest(const QString &table, const QString &participant);
    // Ages in whole years (umurtahun) and months since the last birthday (umurbulan).
    static QString ages(const QString &birth);
    // A telephone column that reads "-" when empty.
    static QString phone(const QString &alias, const QString &column);
    // Indonesian month name of a date expression, in SQL.
    static QString monthName(const QString &dateExpression);
    // Amount without decimals, Indonesian grouping, in SQL.
    static QString amountText(const QString &expression);
    // "dd/mm/yyyy - CUR - amount" of the payments in `table` whose `owner`
    // column is ownerValue (and meets seqCondition), one per line; "-" when
    // none.
    static QString paymentList(const QString &table, const QString &owner, const QString &ownerValue,
                               const QString &seqCondition);
};
