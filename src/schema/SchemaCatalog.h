#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class TKxConnection;

namespace Schema {

// A column as the server describes it (information_schema.COLUMNS).
struct ColumnInfo
{
    QString name;
    QString dataType;          // "varchar", "enum", "int" ...
    QString columnType;        // "varchar(25)", "enum('a','b')" ...
    qint64 length = -1;        // character length of text columns, else -1
    bool nullable = true;
    // COLUMN_DEFAULT as the server writes it: "'abc'", "0.0000", "NULL"
    // for an explicit null default; absent when the column has none.
    std::optional<QString> defaultValue;
    int position = 0;          // 1-based
    QString extra;             // "auto_increment", "INVISIBLE" ...
};

struct RoutineInfo
{
    QString name;
    bool isFunction = false;
    // Null when the server does not show the body to this account.
    std::optional<QString> body;
    QString returnType;        // functions: "varchar(512)"
    QStringList parameters;    // names in order
    QString definer;           // "user@host"
};

// Reads the description of the connected database from the server's
// catalogue. Nothing is cached: the passes change the schema while they
// read it.
class SchemaCatalog
{
public:
    explicit SchemaCatalog(TKxConnection &db);

    QString databaseName() const;
    // The account the server knows this session as ("user@host").
    QString currentUser() const;

    // A base table or a view of that name.
    bool hasTable(const QString &table) const;
    bool hasView(const QString &view) const;
    std::optional<ColumnInfo> column(const QString &table, const QString &column) const;
    QStringList columnNames(const QString &table) const;
    bool hasIndex(const QString &table, const QString &index) const;
    bool hasPrimaryKey(const QString &table) const;
    bool hasForeignKey(const QString &table, const QString &constraint) const;
    std::optional<RoutineInfo> routine(const QString &name) const;

    // The number the statement's first column gives (0 for no row).
    qint64 count(const QString &sql) const;

private:
    TKxConnection &m_db;
};

} // namespace Schema
