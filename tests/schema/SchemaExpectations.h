/*
 * Builds two comparable pictures of the database schema. The expected tables are parsed from the
 * line-based ExpectedSchemaText and then edited in code. The actual tables are read one at a time
 * from information_schema through a TKxConnection. Both sides pass column types and defaults
 * through normalType and normalDefault, so equivalent spellings become equal strings, and Column,
 * Key and ForeignKey have member-wise equality. The describe overloads turn each item into one
 * text line, and sortedDescriptions sorts those lines so two lists can be compared without regard
 * to order.
 */
#pragma once

// The expected shape of the main database (ExpectedSchema.h) with the
// deliberate differences of this program, and the description of the
// connected database read from the server, both in one comparable form.

#include "ExpectedSchema.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

namespace expect {

// One column as compared. The defaulted equality checks all five fields, so type and default must
// already be in normal form on both sides.
struct Column
{
    QString name;
    QString type;                        // lower case, as COLUMN_TYPE
    bool nullable = true;
    std::optional<QString> defaultValue; // normalised, see normalDefault
    // Set when "AUTO_INCREMENT" appears in the expected rule or "auto_increment" in the server's
    // EXTRA.
    bool autoIncrement = false;
    bool operator==(const Column &) const = default;
};

// One index. Equality includes the order of columns, so a key on (a,b) differs from one on (b,a).
struct Key
{
    QString name;
    QString kind;                        // primary, unique, index
    QStringList columns;
    bool operator==(const Key &) const = default;
};

// One referencing column per entry. A multi-column constraint read from the server yields several
// entries with the same name.
struct ForeignKey
{
    QString name;
    QString column;
    QString refTable;
    QString refColumn;
    // Rule words such as "RESTRICT" or "CASCADE" are compared as plain case-sensitive strings.
    QString onDelete;
    QString onUpdate;
    bool operator==(const ForeignKey &) const = default;
};

// Has no equality of its own; it is compared through its three lists.
struct Table
{
    QString name;
    QList<Column> columns;
    QList<Key> keys;
    QList<ForeignKey> foreignKeys;
};

// Lowercases and drops the space after a comma before a quote, e.g. "ENUM('a', 'b')" becomes
// "enum('a','b')".
inline QString normalType(QString type)
{
    type = type.trimmed().toLower();
    type.replace(QStringLiteral(", '"), QStringLiteral(",'"));
    return type;
}

inline bool isNumericType(const QString &type)
{
    // Anchored prefix match, so "int(11)", "tinyint(1)", "decimal(19,4)" and "bigint(20) unsigned"
    // all count, while "varchar(25)" does not.
    static const QRegularExpression numeric(QStringLiteral("^(tinyint|smallint|mediumint|int|bigint|decimal)"));
    return numeric.match(type).hasMatch();
}

// Defaults in one form: "NULL", quoted texts as the server writes them,
// numbers as plain numbers, the current time as "current_timestamp()".
inline std::optional<QString> normalDefault(const QString &type, std::optional<QString> value)
{
    // An absent default stays absent, which differs from a default of "NULL".
    if (!value)
        return value;
    QString v = value->trimmed();
    if (v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NULL");
    // Any spelling starting with current_timestamp, with or without parentheses, maps to one form.
    if (v.startsWith(QLatin1String("current_timestamp"), Qt::CaseInsensitive))
        return QStringLiteral("current_timestamp()");
    if (isNumericType(type)) {
        // Strips one character at each end, e.g. "'0.0000'" becomes "0.0000", then 0, then "0". A
        // quoted "'5'" becomes "5".
        if (v.startsWith(QLatin1Char('\'')))
            v = v.mid(1, v.size() - 2);
        return QString::number(v.toDouble());
    }
    // Defaults of other types keep their quotes and case, e.g. "''" stays "''".
    return v;
}

// "NOT NULL DEFAULT ''", "DEFAULT NULL", "NULL", "NOT NULL AUTO_INCREMENT" ...
inline Column parseColumn(const QString &line)
{
    // The line has the form name|type|rule. Missing parts become empty strings through value().
    const QStringList parts = line.split(QLatin1Char('|'));
    Column c;
    c.name = parts.value(0);
    c.type = normalType(parts.value(1));
    const QString rule = parts.value(2).trimmed();
    // A column is nullable unless its rule says NOT NULL.
    c.nullable = !rule.contains(QLatin1String("NOT NULL"), Qt::CaseInsensitive);
    c.autoIncrement = rule.contains(QLatin1String("AUTO_INCREMENT"), Qt::CaseInsensitive);
    // The lazy capture stops before an ON UPDATE clause, e.g. "NOT NULL DEFAULT
    // current_timestamp() ON UPDATE current_timestamp()" captures "current_timestamp()". Without
    // the clause it runs to the end.
    static const QRegularExpression def(QStringLiteral("DEFAULT\\s+(.+?)(\\s+ON\\s+UPDATE.*)?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = def.match(rule);
    if (m.hasMatch())
        c.defaultValue = m.captured(1);
    else if (c.nullable)
        c.defaultValue = QStringLiteral("NULL");
    c.defaultValue = normalDefault(c.type, c.defaultValue);
    return c;
}

inline QList<Table> parseExpected()
{
    QList<Table> tables;
    // Each non-empty line is split into its first word (the kind) and the rest. Lines of other
    // kinds are ignored.
    for (const QString &line : QString::fromUtf8(ExpectedSchemaText).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString kind = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (kind == QLatin1String("table")) {
            // Column, key and fk lines attach to the last table, so each must come after a table
            // line.
            tables.append(Table{rest, {}, {}, {}});
        } else if (kind == QLatin1String("column")) {
            tables.last().columns << parseColumn(rest);
        } else if (kind == QLatin1String("key")) {
            const QStringList p = rest.split(QLatin1Char('|'));
            // A key line is name|kind|col1,col2 and needs all three fields.
            tables.last().keys << Key{p[0], p[1], p[2].split(QLatin1Char(','))};
        } else if (kind == QLatin1String("fk")) {
            const QStringList p = rest.split(QLatin1Char('|'));
            // An fk line needs six fields: name, column, referenced table and column, delete rule,
            // update rule.
            tables.last().foreignKeys << ForeignKey{p[0], p[1], p[2], p[3], p[4], p[5]};
        }
    }
    return tables;
}

// Returns a pointer into the table's column list, or null when no column has that name. The
// pointer stays usable only until that list is changed.
inline Column *findColumn(Table &t, const QString &name)
{
    for (Column &c : t.columns)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The deliberate differences of this program's schema.
inline QList<Table> expectedTables()
{
    QList<Table> tables = parseExpected();
    // byName holds pointers into tables. Both new tables are appended only at the end, after
    // byName is last used, because appending may move the elements.
    QHash<QString, Table *> byName;
    for (Table &t : tables)
        byName.insert(t.name, &t);
    // An unknown table or column name gives a null pointer that is then dereferenced, so every
    // name used here must exist in the parsed text.
    auto column = [&](const char *table, const char *name) { return findColumn(*byName.value(table), name); };

    // Passwords are Argon2id hash strings of up to 128 characters.
    column("user", "pwd")->type = QStringLiteral("varchar(255)");
    // The date of the last applied step starts empty.
    *column("applog", "aupdate") = Column{"aupdate", "timestamp", true, QStringLiteral("NULL"), false};
    // Every table has a primary key; its columns cannot be null.
    *column("propinsi", "idpropinsi") = Column{"idpropinsi", "int(3)", false, std::nullopt, false};
    // operator[] on byName likewise needs the table to exist.
    byName["propinsi"]->keys << Key{"PRIMARY", "primary", {"idpropinsi"}};
    byName["kotakab"]->keys << Key{"PRIMARY", "primary", {"idkota"}};
    // Prepending makes this the first column, so it matches the server's ORDINAL_POSITION order.
    byName["pakettravelmaskapai"]->columns.prepend(
        Column{"idpakettravelmaskapai", "int(11)", false, std::nullopt, true});
    byName["pakettravelmaskapai"]->keys << Key{"PRIMARY", "primary", {"idpakettravelmaskapai"}};
    *column("jenismanifestkolom", "namakolom") = Column{"namakolom", "varchar(100)", false, std::nullopt, false};
    column("kolommanifest", "nama")->nullable = false;
    // One manifest per package and kind.
    byName["manifest"]->keys << Key{"paketjenis", "unique", {"idpakettravel", "idjenismanifest"}};
    // Strict mode: columns the screens leave unwritten have defaults, and
    // a cleared processing result writes its date back to null.
    column("pendaftarbayar", "kodeuangbiaya")->defaultValue = QStringLiteral("''");
    column("bookingbayar", "kodeuangbayar")->defaultValue = QStringLiteral("''");
    for (const char *table : {"uruspaspor", "urusvisa", "urusasuransi"}) {
        Column *date = column(table, "tglkeluar");
        date->nullable = true;
        date->defaultValue = QStringLiteral("NULL");
        column(table, "nomornota")->defaultValue = QStringLiteral("''");
    }
    // A registration is paid at most once per outside-expense kind.
    byName["bayarperjamaah"]->keys << Key{"idbiayaluar_idpendaftaran", "unique", {"idbiayaluar", "idpendaftaran"}};
    // Travel documents: application, handover and receipt numbers are
    // unique (a receipt number only when it is not empty, through a hidden
    // column that is null for an empty one); the lists read date ranges.
    for (const char *name : {"paspor", "visa", "asuransi"}) {
        const QString kind = QString::fromLatin1(name);
        // The name is built from the prefix and the kind, e.g. "permohonanpaspor". Each such table
        // gets a unique key and an index.
        byName[QStringLiteral("permohonan") + kind]->keys << Key{"nomor", "unique", {"nomor"}}
                                                          << Key{"tanggal", "index", {"tanggal"}};
        // The insurance handover is one of the screens' own tables.
        if (Table *handover = byName.value(QStringLiteral("serahterima") + kind))
            handover->keys << Key{"nomor", "unique", {"nomor"}};
        // Adds the hidden column that the unique key below is built on.
        byName[QStringLiteral("urus") + kind]->columns << Column{"nomornotaunik", "varchar(15)", true, QStringLiteral("NULL"), false};
        byName[QStringLiteral("urus") + kind]->keys << Key{"nomornota", "unique", {"nomornotaunik"}}
                                                    << Key{"tanggal", "index", {"tanggal"}};
    }
    // A package transfer's cancellation names the registration it made;
    // cancellation and letter numbers are unique.
    byName["pembatalan"]->columns << Column{"idpendaftaranbaru", "int(11)", true, QStringLiteral("NULL"), false};
    byName["pembatalan"]->keys << Key{"nomor", "unique", {"nomor"}} << Key{"idpendaftaranbaru", "index", {"idpendaftaranbaru"}};
    byName["pembatalan"]->foreignKeys << ForeignKey{"pembatalan_pendaftaranbaru", "idpendaftaranbaru", "pendaftaran",
                                                    "idpendaftaran", "RESTRICT", "RESTRICT"};
    byName["pendaftarrekom"]->keys << Key{"nomor_rekom", "unique", {"nomor_rekom"}};
    // Savings, medical checks, cancelled applications and deposits: what
    // their screens and their posting keep (the columns in table order).
    auto after = [&](const char *table, const char *previous, const Column &c) {
        // Inserts c just after the column named previous, or appends it when there is none. Calls
        // chain, so their order sets the final column order, e.g. cekmedis runs keterangan,
        // tempat, vaksin, hasil, idpenyimpan, posted, nojurnal.
        Table *t = byName.value(table);
        for (int i = 0; i < t->columns.size(); ++i)
            if (t->columns[i].name == QLatin1String(previous)) {
                t->columns.insert(i + 1, c);
                return;
            }
        t->columns << c;
    };
    // Columns built here skip parseColumn, so types are written lower case and defaults in the
    // form normalDefault gives, such as "0" and "NULL".
    const auto nullInt = [](const char *name) { return Column{name, "int(11)", true, QStringLiteral("NULL"), false}; };
    const auto flag = [](const char *name) { return Column{name, "tinyint(1)", false, QStringLiteral("0"), false}; };
    const auto journal = Column{"nojurnal", "varchar(20)", true, QStringLiteral("NULL"), false};
    after("tabunganpeserta", "idtabunganpeserta", Column{"nomor", "varchar(25)", false, QStringLiteral("''"), false});
    after("tabunganpeserta", "tanggal", nullInt("idkaryawan"));
    after("tabunganpeserta", "nominal", Column{"keterangan", "varchar(150)", false, QStringLiteral("''"), false});
    after("tabunganpeserta", "nojurnal", nullInt("idpendaftarbayar"));
    after("tabunganpeserta", "idpendaftarbayar", Column{"nomorunik", "varchar(25)", true, QStringLiteral("NULL"), false});
    // The unique key is on nomorunik but named "nomor". Key names and columns are compared
    // separately.
    byName["tabunganpeserta"]->keys << Key{"nomor", "unique", {"nomorunik"}} << Key{"idpendaftarbayar", "unique", {"idpendaftarbayar"}}
                                    << Key{"idkaryawan", "index", {"idkaryawan"}};
    byName["tabunganpeserta"]->foreignKeys
        << ForeignKey{"tabunganpeserta_karyawan", "idkaryawan", "karyawan", "idkaryawan", "RESTRICT", "CASCADE"}
        << ForeignKey{"tabunganpeserta_pendaftarbayar", "idpendaftarbayar", "pendaftarbayar", "idpendaftarbayar", "RESTRICT", "CASCADE"};
    after("pendaftarbayar", "statuscair", nullInt("idtabunganpeserta"));
    byName["pendaftarbayar"]->keys << Key{"idtabunganpeserta", "index", {"idtabunganpeserta"}};
    after("peserta", "versi", Column{"versitabungan", "int(11)", false, QStringLiteral("0"), false});
    after("cekmedis", "keterangan", Column{"tempat", "varchar(100)", false, QStringLiteral("''"), false});
    after("cekmedis", "tempat", Column{"vaksin", "varchar(100)", false, QStringLiteral("''"), false});
    // The type is lower case as normalType makes it. The non-numeric default keeps its quotes and
    // case.
    after("cekmedis", "vaksin", Column{"hasil", "enum('belum ada hasil','memenuhi syarat','tidak memenuhi syarat')", false,
                                      QStringLiteral("'Belum ada hasil'"), false});
    after("cekmedis", "hasil", nullInt("idpenyimpan"));
    after("cekmedis", "idpenyimpan", flag("posted"));
    after("cekmedis", "posted", journal);
    after("cekmedis", "nojurnal", Column{"versi", "int(11)", false, QStringLiteral("0"), false});
    after("cekmedis", "versi", Column{"nomorunik", "varchar(15)", true, QStringLiteral("NULL"), false});
    byName["cekmedis"]->keys << Key{"nomor", "unique", {"nomorunik"}} << Key{"idpenyimpan", "index", {"idpenyimpan"}};
    byName["cekmedis"]->foreignKeys << ForeignKey{"cekmedis_penyimpan", "idpenyimpan", "penyimpan", "idpenyimpan", "RESTRICT", "CASCADE"};
    // The same columns, keys and foreign key are added to each of the three tables.
    for (const char *table : {"pembatalanpaspor", "pembatalanvisa", "pembatalanasuransi"}) {
        after(table, "biayapembatalan", Column{"nomor", "varchar(25)", false, QStringLiteral("''"), false});
        after(table, "nomor", Column{"pengembalian", "decimal(19,4)", false, QStringLiteral("0"), false});
        after(table, "pengembalian", nullInt("idpenyimpan"));
        after(table, "idpenyimpan", flag("posted"));
        after(table, "posted", journal);
        byName[table]->keys << Key{"nomor", "unique", {"nomor"}} << Key{"idpenyimpan", "index", {"idpenyimpan"}};
        // The constraint name is built from the table, e.g. "pembatalanpaspor_penyimpan".
        byName[table]->foreignKeys << ForeignKey{QStringLiteral("%1_penyimpan").arg(QLatin1String(table)), "idpenyimpan",
                                                 "penyimpan", "idpenyimpan", "RESTRICT", "CASCADE"};
    }
    after("agendeposit", "versi", flag("posted"));
    after("agendeposit", "posted", journal);
    // The rights of the menu indexes past the 64 members of a level's sets.
    Table hak;
    // This table is not in the parsed text and is built whole here.
    hak.name = QStringLiteral("userlevelhak");
    hak.columns = {Column{"iduserlevel", "int(11)", false, std::nullopt, false},
                   Column{"idx", "smallint(6)", false, std::nullopt, false},
                   Column{"hanyabaca", "tinyint(1)", false, QStringLiteral("0"), false},
                   Column{"kewenangan", "tinyint(1)", false, QStringLiteral("0"), false}};
    // A composite primary key; its column order counts in the comparison.
    hak.keys = {Key{"PRIMARY", "primary", {"iduserlevel", "idx"}}};
    hak.foreignKeys = {ForeignKey{"userlevelhak_userlevel", "iduserlevel", "userlevel", "iduserlevel", "CASCADE", "CASCADE"}};
    tables << hak;
    // The audit trail, keyed per document by its rows' order.
    Table audit;
    audit.name = QStringLiteral("auditlog");
    // none marks NOT NULL columns with no default at all, unlike the "NULL" default of the two
    // nullable columns.
    const std::optional<QString> none = std::nullopt;
    const QString empty = QStringLiteral("''");
    audit.columns = {Column{"tabel", "varchar(64)", false, none, false},
                     Column{"kunci", "varchar(100)", false, none, false},
                     Column{"urut", "int(11)", false, none, false},
                     Column{"waktu", "datetime", false, none, false},
                     Column{"iduser", "int(11)", false, QStringLiteral("0"), false},
                     Column{"komputer", "varchar(64)", false, empty, false},
                     Column{"aksi", "varchar(20)", false, empty, false},
                     Column{"nomor", "varchar(40)", false, empty, false},
                     Column{"sebelum", "longtext", true, QStringLiteral("NULL"), false},
                     Column{"sesudah", "longtext", true, QStringLiteral("NULL"), false},
                     Column{"hash", "char(64)", false, none, false}};
    // The primary key orders rows by tabel, kunci, then urut. The iduser index covers (iduser,
    // waktu) in that order.
    audit.keys = {Key{"PRIMARY", "primary", {"tabel", "kunci", "urut"}}, Key{"waktu", "index", {"waktu"}},
                  Key{"iduser", "index", {"iduser", "waktu"}}};
    // Appended after byName's last use.
    tables << audit;
    return tables;
}

// ---------------------------------------------------------------- server

inline QList<Column> actualColumns(TKxConnection &db, const QString &table)
{
    QList<Column> columns;
    // Ordering by ORDINAL_POSITION gives the server's column order.
    auto ds = db.select(QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA "
                                       "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                       "AND TABLE_NAME = %1 ORDER BY ORDINAL_POSITION")
                            .arg(QuoteStr(table)));
    for (ds->first(); !ds->eof(); ds->next()) {
        Column c;
        c.name = ds->text(0);
        c.type = normalType(ds->text(1));
        // IS_NULLABLE is compared exactly with "YES".
        c.nullable = ds->text(2) == QLatin1String("YES");
        // An SQL NULL in COLUMN_DEFAULT leaves the default absent. Text values go through
        // normalDefault like the expected side.
        if (!ds->isNull(3))
            c.defaultValue = ds->text(3);
        c.defaultValue = normalDefault(c.type, c.defaultValue);
        c.autoIncrement = ds->text(4).contains(QLatin1String("auto_increment"), Qt::CaseInsensitive);
        columns << c;
    }
    return columns;
}

inline QList<Key> actualKeys(TKxConnection &db, const QString &table)
{
    QList<Key> keys;
    // The sort puts PRIMARY first (the comparison is 1 for it), then other keys by name.
    // SEQ_IN_INDEX keeps each key's columns in index order.
    auto ds = db.select(QStringLiteral("SELECT INDEX_NAME, NON_UNIQUE, COLUMN_NAME FROM information_schema.STATISTICS "
                                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = %1 "
                                       "ORDER BY INDEX_NAME = 'PRIMARY' DESC, INDEX_NAME, SEQ_IN_INDEX")
                            .arg(QuoteStr(table)));
    for (ds->first(); !ds->eof(); ds->next()) {
        const QString name = ds->text(0);
        // Rows of one index are adjacent because of the ordering, so a new Key starts only when
        // the name changes.
        if (keys.isEmpty() || keys.last().name != name) {
            // A NON_UNIQUE value of "0" means unique. The PRIMARY index is always reported as
            // primary.
            const QString kind = name == QLatin1String("PRIMARY") ? QStringLiteral("primary")
                               : ds->text(1) == QLatin1String("0") ? QStringLiteral("unique")
                                                                   : QStringLiteral("index");
            keys << Key{name, kind, {}};
        }
        keys.last().columns << ds->text(2);
    }
    return keys;
}

inline QList<ForeignKey> actualForeignKeys(TKxConnection &db, const QString &table)
{
    QList<ForeignKey> fks;
    // The join matches on schema, constraint name and table, so each referencing column gets its
    // delete and update rules.
    auto ds = db.select(QStringLiteral("SELECT k.CONSTRAINT_NAME, k.COLUMN_NAME, k.REFERENCED_TABLE_NAME, "
                                       "k.REFERENCED_COLUMN_NAME, r.DELETE_RULE, r.UPDATE_RULE "
                                       "FROM information_schema.KEY_COLUMN_USAGE k "
                                       "JOIN information_schema.REFERENTIAL_CONSTRAINTS r "
                                       "ON r.CONSTRAINT_SCHEMA = k.CONSTRAINT_SCHEMA AND r.CONSTRAINT_NAME = k.CONSTRAINT_NAME "
                                       "AND r.TABLE_NAME = k.TABLE_NAME "
                                       "WHERE k.TABLE_SCHEMA = DATABASE() AND k.TABLE_NAME = %1 "
                                       "ORDER BY k.CONSTRAINT_NAME")
                            .arg(QuoteStr(table)));
    // Each row becomes one ForeignKey.
    for (ds->first(); !ds->eof(); ds->next())
        fks << ForeignKey{ds->text(0), ds->text(1), ds->text(2), ds->text(3), ds->text(4), ds->text(5)};
    return fks;
}

inline QString describe(const Column &c)
{
    return QStringLiteral("%1 %2 %3 default=%4%5")
        .arg(c.name, c.type, c.nullable ? QStringLiteral("NULL") : QStringLiteral("NOT NULL"),
             c.defaultValue.value_or(QStringLiteral("<none>")),
             c.autoIncrement ? QStringLiteral(" auto_increment") : QString());
}

inline QString describe(const Key &k)
{
    // Produces e.g. "primary PRIMARY (iduserlevel,idx)".
    return QStringLiteral("%1 %2 (%3)").arg(k.kind, k.name, k.columns.join(QLatin1Char(',')));
}

inline QString describe(const ForeignKey &f)
{
    // Produces e.g. "userlevelhak_userlevel iduserlevel -> userlevel.iduserlevel delete CASCADE
    // update CASCADE".
    return QStringLiteral("%1 %2 -> %3.%4 delete %5 update %6")
        .arg(f.name, f.column, f.refTable, f.refColumn, f.onDelete, f.onUpdate);
}

template <class T>
QStringList describeAll(const QList<T> &items)
{
    // Keeps the input order, so order differences show up when two results are compared.
    QStringList out;
    for (const T &item : items)
        out << describe(item);
    return out;
}

template <class T>
QStringList sortedDescriptions(const QList<T> &items)
{
    QStringList out = describeAll(items);
    // Sorting removes order differences, so only content is compared; the sort is case-sensitive.
    out.sort();
    return out;
}

} // namespace expect
