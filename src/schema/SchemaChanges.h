#pragma once

#include "schema/SchemaCatalog.h"

#include <QString>
#include <QStringList>
#include <functional>

class TKxConnection;

namespace Schema {

// The changes the upgrade passes make, each one idempotent: it looks at
// the catalogue first and does nothing when the database already has what
// it asks for. A statement that the server answers with "already exists"
// (another workstation made the same change a moment earlier) counts as
// done. Every statement that changed something is recorded in changes().
//
// Columns are never narrowed, and a routine is replaced only when its
// definition differs, so a database in its current shape is left alone.
class SchemaChanges
{
public:
    explicit SchemaChanges(TKxConnection &db);

    const SchemaCatalog &catalog() const { return m_catalog; }
    TKxConnection &connection() { return m_db; }
    const QStringList &changes() const { return m_changes; }

    // Runs a schema statement (recorded); "already exists" counts as done.
    void execDdl(const QString &sql);
    // Records a statement that a helper ran on the connection itself.
    void recordChange(const QString &sql) { m_changes << sql; }
    // Runs a data statement; recorded when it touched rows. Returns the
    // number of rows touched.
    quint64 execData(const QString &sql);

    // Creates the table as the tables script does, when it is missing.
    bool ensureTable(const QString &table);
    bool ensureView(const QString &view);
    // Adds the column after the named one (at the end when that one is
    // missing), when it is missing. A missing table is created first.
    bool ensureColumn(const QString &table, const QString &column, const QString &definition,
                      const QString &after = QString());
    // Gives a text column the definition when it is shorter than length.
    // A missing column, or one of another kind, is left alone.
    bool widenColumn(const QString &table, const QString &column, int length, const QString &definition);
    // Gives the column the definition when the test finds the current one
    // wanting. A missing column is left alone.
    bool changeColumnWhen(const QString &table, const QString &column, const QString &definition,
                          const std::function<bool(const ColumnInfo &)> &wanting);
    bool ensureIndex(const QString &table, const QString &index, const QString &columns);
    // clause: "FOREIGN KEY (...) REFERENCES ... ON ..."
    bool ensureForeignKey(const QString &table, const QString &constraint, const QString &clause);
    // Creates or replaces the routine of the routines script when the
    // database lacks it, its body or parameters differ, a function returns
    // another type, or its definer is the foreign account root@'%'. A body
    // that the server hides from this account is left alone.
    bool ensureRoutine(const QString &name);

private:
    bool routineDiffers(const QString &name) const;

    TKxConnection &m_db;
    SchemaCatalog m_catalog;
    QStringList m_changes;
};

// The table of failed logins (logingagal), made when it is missing; both
// upgrade passes run it.
void ensureLoginThrottleTable(SchemaChanges &changes);

} // namespace Schema
