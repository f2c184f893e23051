#pragma once

#include "units/DocumentKind.h"
#include "units/KxConnection.h"
#include "units/KxErrors.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

// Name of a kind ("Pendaftaran" ...), empty for kinds without one.
QString DocumentKindName(int kind);
// Default prefix of a kind ("D" for 3 ...), empty when it has none.
QString DocumentKindPrefix(int kind);

// The prefix and the counter + 1 with at least eight digits: kind 3 with
// counter 41 gives D00000042. An increment above 0 first adds it to the
// counter (atomically on the server), consuming a number. Every numbering
// routine works on the connection it is given, never on another.
QString NextDocumentNumber(TKxConnection &connection, int kind, int increment);
// Resets the prefixes of the named kinds; counters stay. With
// keepPrefixes the missing kinds are added and the prefixes the user set
// stay as they are.
void InitDocumentNumbers(TKxConnection &connection, bool keepPrefixes = false);

// ---- numbers of a document saved by a service
//
// A form shows ProposeDocumentNumber for a new document; the user may keep
// it or type another. The save then calls TakeDocumentNumber inside its
// transaction:
//  - kept (or, from the command line, omitted): the counter advances with
//    the update that locks its row, and the number it gives is the one
//    stored, even when another workstation took the shown proposal
//    meanwhile; two saves never store the same number;
//  - typed by hand: nothing is consumed.
// Either way a number another document already has is refused with the
// form's message. When the counter itself gave such a number (typed by
// hand on an earlier document), the counter stays past it after the
// rollback (InNumberedTransaction), so the next proposal is free.

// Where a kind's numbers are stored: the table, its number column, the
// message of a clash ("Nomor bukti sudah ada") and the key column, so that
// a stored document re-saved under its own number is no clash.
struct TDocumentNumberTarget
{
    QString table;
    QString column;
    QString clashMessage;
    QString keyColumn;
};

// What the form shows for a new document (nothing consumed).
QString ProposeDocumentNumber(TKxConnection &connection, int kind);

// See above. `nomor` is what the input carries, `proposed` what the form
// showed; ownId the document's key when it is stored already (its own row
// is no clash). Returns the number to store.
QString TakeDocumentNumber(TKxConnection &transaction, int kind, const QString &nomor, const QString &proposed,
                           const TDocumentNumberTarget &target, const QVariant &ownId = QVariant());

// The same for a new document whose save numbers it last in its unit of
// work. Every workstation saving a document of the kind writes the kind's
// counter row; the longer a save holds that row, the more often it waits
// for another on one server, or on a cluster loses it to another office's
// save and runs again. So the document is written first under a
// placeholder of its own (toStore) and numbered by take() as the last
// statements of the unit. A number typed by hand, and a stored document,
// are numbered at once as TakeDocumentNumber does. The target's number
// column must have a unique key: take() counts on it to refuse a number
// another document holds.
class TLateDocumentNumber
{
public:
    TLateDocumentNumber(TKxConnection &transaction, int kind, const QString &nomor, const QString &proposed,
                        const TDocumentNumberTarget &target, const QVariant &ownId = QVariant());

    // What the document's row is written with now.
    const QString &toStore() const { return m_toStore; }
    // Numbers the row of key `id` (written with toStore()) and returns its
    // number; the number itself when it was known from the start. The
    // unit's `writesFirst` (updates: no insert id) go in the same
    // sending, ahead of the number.
    QString take(const QVariant &id, const QStringList &writesFirst = {});

private:
    TKxConnection &m_tx;
    int m_kind;
    TDocumentNumberTarget m_target;
    QString m_prefix;       // the kind's stored prefix, read before the row is locked
    QString m_toStore;
    bool m_late = false;
};

// The read of a kind's prefix that TLateDocumentNumber sends first; a
// unit may send it ahead with its first reads (ReadAhead.h).
QString DocumentPrefixSql(int kind);

// Refuses a number another document of the target has (for a re-saved
// document whose number was changed by hand).
void CheckDocumentNumberFree(TKxConnection &transaction, const QString &nomor, const TDocumentNumberTarget &target,
                             const QVariant &ownId = QVariant());

// The refusal of a number the counter gave that a stored document has; it
// is a validation error with the form's message.
class EDocumentNumberTaken : public EValidation
{
public:
    EDocumentNumberTaken(const QString &message, int kind, qint64 counter);
    int kind() const { return m_kind; }
    qint64 counter() const { return m_counter; }

private:
    int m_kind;
    qint64 m_counter;
};

// The counter of the kind at least at `counter` (never lowered).
void SkipDocumentNumber(TKxConnection &connection, int kind, qint64 counter);

// Runs fn in one transaction (inTransaction); when it ends with
// EDocumentNumberTaken, moves the kind's counter past the taken number on
// the same connection after the rollback, then raises it again.
template <class F>
auto InNumberedTransaction(TKxConnection &connection, F &&fn) -> decltype(fn(connection))
{
    try {
        return connection.inTransaction(std::forward<F>(fn));
    } catch (const EDocumentNumberTaken &taken) {
        SkipDocumentNumber(connection, taken.kind(), taken.counter());
        throw;
    }
}

