#include "units/AuditTrail.h"

#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/MasterKeys.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSysInfo>
#include <map>
#include <mysql.h>
#include <sodium.h>

namespace {

// The widths of the trail's columns: a value is cut to them before it is
// hashed, so that what is stored is what was hashed.
constexpr int TableWidth = 64;
constexpr int KeyWidth = 100;
constexpr int ComputerWidth = 64;
constexpr int NumberWidth = 40;
constexpr int DuplicateAttempts = 5;

// Columns whose values the trail never writes: the password hashes. A
// change of one shows as the column with these two words.
bool secretColumn(const QString &column)
{
    return column.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0
           || column.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
}
const QString SecretBefore = QStringLiteral("(disembunyikan)");
const QString SecretAfter = QStringLiteral("(diganti)");

// Columns that only count saves: the trail counts them itself.
bool countingColumn(const QString &column)
{
    return column.compare(QLatin1String("versi"), Qt::CaseInsensitive) == 0;
}

void requireTransaction(TKxConnection &tx)
{
    if (!tx.inTransaction())
        throw EProgramError(QStringLiteral("Catatan audit hanya ditulis di dalam transaksi penyimpanannya"));
}

QString computerName()
{
    static const QString name = QSysInfo::machineHostName().left(ComputerWidth);
    return name;
}

bool isPlainText(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t'))
            return false;
    return true;
}

QString sha256Hex(const QByteArray &bytes)
{
    static const int ready = sodium_init();
    Q_UNUSED(ready);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), crypto_hash_sha256_BYTES).toHex());
}

// A value of a row as the trail writes it: integers as numbers, money,
// dates and text as exact text, binary data (a picture) by its size and
// digest.
TJson fieldValue(const TKxDataset &row, int r, int column)
{
    if (row.isNullAt(r, column))
        return TJson::null();
    const std::string_view raw = row.rawAt(r, column);
    const QByteArray bytes(raw.data(), qsizetype(raw.size()));
    switch (row.field(column).type) {
    case TKxFieldType::Integer:
    case TKxFieldType::LargeInt:
    case TKxFieldType::Boolean: {
        const QString text = QString::fromLatin1(bytes);
        try {
            return TJson::number(text);
        } catch (const EProgramError &) {
            return TJson::string(text);
        }
    }
    case TKxFieldType::Blob:
        if (isPlainText(bytes))
            return TJson::string(QString::fromUtf8(bytes));
        return TJson::string(QStringLiteral("(biner %1 byte, sha256 %2)").arg(bytes.size()).arg(sha256Hex(bytes).left(16)));
    default:
        return TJson::string(QString::fromUtf8(bytes));
    }
}

// Row r of a result as an object, from column `first` up to the last
// `trailing` columns, without the columns named in `without`.
TJson rowObject(const TKxDataset &rows, int r, int first = 0, const QString &without = QString(), int trailing = 0)
{
    TJson object = TJson::object();
    for (int c = first; c < rows.fieldCount() - trailing; ++c) {
        const QString name = rows.field(c).name;
        if (countingColumn(name) || (!without.isEmpty() && name.compare(without, Qt::CaseInsensitive) == 0))
            continue;
        object.insert(name, fieldValue(rows, r, c));
    }
    return object;
}

QString keyCondition(const QString &column, const QVariant &key)
{
    return QStringLiteral("%1 = %2").arg(QuoteIdent(column), SqlLiteral(key));
}

// How the trail writes the columns of a table when the server builds the
// state (the lines of a document, a new document): each column's name and
// the expression of its value for the row alias, giving what the program
// reads itself (integers as numbers; money, dates and text as exact text;
// binary data by its size and digest). Read once per database and table.
struct TAuditShape
{
    QStringList names;
    QStringList expressions;     // "%1" stands for the qualified column
    QStringList leading;         // the first two columns: the lines' order
};

QString columnExpression(const QString &dataType)
{
    static const QSet<QString> numbers{QStringLiteral("tinyint"), QStringLiteral("smallint"), QStringLiteral("mediumint"),
                                       QStringLiteral("int"), QStringLiteral("bigint")};
    static const QSet<QString> binaries{QStringLiteral("tinyblob"), QStringLiteral("blob"), QStringLiteral("mediumblob"),
                                        QStringLiteral("longblob"), QStringLiteral("binary"), QStringLiteral("varbinary")};
    static const QSet<QString> texts{QStringLiteral("char"), QStringLiteral("varchar"), QStringLiteral("tinytext"),
                                     QStringLiteral("text"), QStringLiteral("mediumtext"), QStringLiteral("longtext"),
                                     QStringLiteral("enum"), QStringLiteral("set")};
    if (numbers.contains(dataType) || texts.contains(dataType))
        return QStringLiteral("%1");
    if (binaries.contains(dataType))
        return QStringLiteral("concat('(biner ', length(%1), ' byte, sha256 ', left(sha2(%1, 256), 16), ')')");
    return QStringLiteral("cast(%1 as char)");
}

TAuditShape tableShape(TKxConnection &tx, const QString &table)
{
    static QMutex lock;
    static QHash<QString, TAuditShape> shapes;
    const QString cacheKey = tx.Database + QLatin1Char('.') + table;
    {
        QMutexLocker locked(&lock);
        const auto found = shapes.constFind(cacheKey);
        if (found != shapes.constEnd())
            return *found;
    }
    const auto rows = tx.select(QStringLiteral("select column_name, data_type from information_schema.columns "
                                               "where table_schema = database() and table_name = %1 order by ordinal_position")
                                    .arg(QuoteStr(table)));
    TAuditShape shape;
    for (int r = 0; r < rows->recordCount(); ++r) {
        const QString name = rows->textAt(r, 0);
        if (shape.leading.size() < 2)
            shape.leading << name;
        if (countingColumn(name))
            continue;
        shape.names << name;
        shape.expressions << columnExpression(rows->textAt(r, 1).toLower());
    }
    if (shape.names.isEmpty())
        throw EProgramError(QStringLiteral("Tabel %1 tidak ditemukan untuk catatan audit").arg(table));
    QMutexLocker locked(&lock);
    shapes.insert(cacheKey, shape);
    return shape;
}

// The members of a state as json_object arguments: each column of the
// shape (but `without` and the secrets) from the row alias.
QString objectArguments(const TAuditShape &shape, const QString &alias, const QString &without = QString())
{
    QStringList parts;
    for (int c = 0; c < shape.names.size(); ++c) {
        const QString &name = shape.names[c];
        if (secretColumn(name) || (!without.isEmpty() && name.compare(without, Qt::CaseInsensitive) == 0))
            continue;
        parts << QuoteStr(name) + QStringLiteral(", ")
                     + QString(shape.expressions[c]).replace(QStringLiteral("%1"), alias + QLatin1Char('.') + QuoteIdent(name));
    }
    return parts.join(QStringLiteral(", "));
}

// The lines of a document in one table as a JSON array built by the
// server, in the order of the table's leading columns (the parent's key and
// the line number, or the line's own id), so that the same lines compare
// equal; the parent's key is left out of each line.
QString linesSql(TKxConnection &tx, const QString &lineTable, const QString &keyColumn, const QString &keyExpression)
{
    const TAuditShape shape = tableShape(tx, lineTable);
    QStringList order;
    for (const QString &column : shape.leading)
        order << QStringLiteral("l.") + QuoteIdent(column);
    return QStringLiteral("(select json_compact(ifnull(json_arrayagg(json_object(%1) order by %2), '[]')) from %3 l where l.%4 = %5)")
        .arg(objectArguments(shape, QStringLiteral("l"), keyColumn), order.join(QStringLiteral(", ")), QuoteIdent(lineTable),
             QuoteIdent(keyColumn), keyExpression);
}

// The line arrays of the tables as trailing columns of a row's select.
QString linesColumns(TKxConnection &tx, const QString &keyColumn, const QString &keyExpression, const QStringList &lineTables)
{
    QString columns;
    for (int i = 0; i < lineTables.size(); ++i)
        columns += QStringLiteral(", %1 audit_lines_%2").arg(linesSql(tx, lineTables[i], keyColumn, keyExpression)).arg(i);
    return columns;
}

// The line arrays read as trailing columns, under their tables' names.
void addLines(const TKxDataset &row, TJson &state, const QStringList &lineTables)
{
    const int first = row.fieldCount() - int(lineTables.size());
    for (int i = 0; i < lineTables.size(); ++i) {
        TJson lines = TJson::array();
        if (!row.isNullAt(0, first + i))
            lines = TJson::parse(row.textAt(0, first + i).toUtf8());
        state.insert(lineTables[i], lines);
    }
}

bool hasRow(const TJson &state)
{
    return state.isObject() && !state.members().empty();
}

// The text of a member for comparing two states.
QByteArray memberText(const TJson &value)
{
    return value.toText();
}

const TJson *findMember(const TJson &state, const QString &name)
{
    if (!state.isObject())
        return nullptr;
    for (const auto &[key, value] : state.members())
        if (key == name)
            return &value;
    return nullptr;
}

// A whole state for the trail: the secrets left out.
TJson wholeState(const TJson &state)
{
    TJson out = TJson::object();
    for (const auto &[name, value] : state.members())
        if (!secretColumn(name))
            out.insert(name, value);
    return out;
}

// The two objects the trail stores for a change: a new row only after, a
// deleted one only before, a changed one the differing columns in both.
std::pair<TJson, TJson> changedParts(const TJson &before, const TJson &after)
{
    const bool hadRow = hasRow(before);
    const bool hasNow = hasRow(after);
    if (!hadRow && !hasNow)
        return {TJson::null(), TJson::null()};
    if (!hadRow)
        return {TJson::null(), wholeState(after)};
    if (!hasNow)
        return {wholeState(before), TJson::null()};
    TJson was = TJson::object();
    TJson is = TJson::object();
    auto put = [&](const QString &name, const TJson *old, const TJson *now) {
        if (secretColumn(name)) {
            was.insert(name, TJson::string(SecretBefore));
            is.insert(name, TJson::string(SecretAfter));
            return;
        }
        was.insert(name, old ? *old : TJson::null());
        is.insert(name, now ? *now : TJson::null());
    };
    for (const auto &[name, value] : after.members()) {
        const TJson *old = findMember(before, name);
        if (!old || memberText(*old) != memberText(value))
            put(name, old, &value);
    }
    for (const auto &[name, value] : before.members())
        if (!findMember(after, name))
            put(name, &value, nullptr);
    return {was, is};
}

QString numberOf(const TAuditEntry &entry)
{
    if (!entry.number.isEmpty())
        return entry.number;
    for (const TJson *state : {&entry.after, &entry.before})
        if (const TJson *nomor = findMember(*state, QStringLiteral("nomor")); nomor && !nomor->isNull())
            return nomor->text();
    return QString();
}

// The last row of a document's chain.
struct THead
{
    int seq = 0;
    QString hash;
};

THead headFromText(const QString &text)
{
    // "urut hash", as the statements below read it.
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    if (space < 0)
        return {};
    return {text.left(space).toInt(), text.mid(space + 1)};
}

QString headSql(const QString &table, const QString &key)
{
    return QStringLiteral("(select concat(a.urut, ' ', a.`hash`) from auditlog a where a.tabel = %1 and a.kunci = %2 "
                          "order by a.urut desc limit 1)")
        .arg(QuoteStr(table), QuoteStr(key));
}

using TDocumentKey = std::pair<QString, QString>;

// The heads of the entries' documents and the server's time, in one round
// trip.
QString readHeads(TKxConnection &tx, const std::vector<TAuditEntry> &entries, std::map<TDocumentKey, THead> &heads)
{
    // The documents' keys per table: one read of the chains' last rows
    // however many documents (a posting's chunk marks hundreds).
    std::map<QString, QStringList> keysOfTable;
    QSet<TDocumentKey> seen;
    for (const TAuditEntry &entry : entries) {
        const TDocumentKey document{entry.table.left(TableWidth), entry.key.left(KeyWidth)};
        if (seen.contains(document))
            continue;
        seen.insert(document);
        keysOfTable[document.first] << QuoteStr(document.second);
    }
    QStringList documents;
    for (const auto &[table, keys] : keysOfTable)
        documents << QStringLiteral("(tabel = %1 and kunci in (%2))").arg(QuoteStr(table), keys.join(QStringLiteral(", ")));
    const auto rows = tx.select(
        QStringLiteral("select '' tabel, '' kunci, cast(now() as char) head union all "
                       "select a.tabel, a.kunci, concat(a.urut, ' ', a.`hash`) from auditlog a join "
                       "(select tabel, kunci, max(urut) urut from auditlog where %1 group by tabel, kunci) h "
                       "on h.tabel = a.tabel and h.kunci = a.kunci and h.urut = a.urut")
            .arg(documents.join(QStringLiteral(" or "))));
    const TKxRowReader in(*rows);
    QString now;
    for (int r = 0; r < in.count(); ++r) {
        if (r == 0) {
            now = in.text(r, "head");
            continue;
        }
        if (!in.isNull(r, "head"))
            heads[{in.text(r, "tabel"), in.text(r, "kunci")}] = headFromText(in.text(r, "head"));
    }
    return now;
}

QVariant storedText(const TJson &part)
{
    return part.isNull() ? QVariant() : QVariant(QString::fromUtf8(part.toText()));
}

// The rows of the entries chained onto their documents' heads, inserted in
// one statement.
void insertRows(TKxConnection &tx, const std::vector<TAuditEntry> &entries, const QString &now,
                std::map<TDocumentKey, THead> heads)
{
    QStringList values;
    for (const TAuditEntry &entry : entries) {
        const auto [before, after] = changedParts(entry.before, entry.after);
        if (before.isNull() && after.isNull() && entry.action == aaHapus)
            continue;
        TAuditRowContent row;
        row.table = entry.table.left(TableWidth);
        row.key = entry.key.left(KeyWidth);
        THead &head = heads[{row.table, row.key}];
        row.seq = head.seq + 1;
        row.time = now;
        row.userId = CurrentUser.userId;
        row.computer = computerName();
        row.action = AuditActionName(entry.action);
        row.number = numberOf(entry).left(NumberWidth);
        row.before = storedText(before);
        row.after = storedText(after);
        const QString hash = AuditRowDigest(row, head.hash);
        // Joined, not filled in by arg(): a value may itself hold "%1".
        const QStringList literals{QuoteStr(row.table), QuoteStr(row.key), QString::number(row.seq), QuoteStr(row.time),
                                   QString::number(row.userId), QuoteStr(row.computer), QuoteStr(row.action),
                                   QuoteStr(row.number), SqlLiteral(row.before), SqlLiteral(row.after), QuoteStr(hash)};
        values << QLatin1Char('(') + literals.join(QStringLiteral(", ")) + QLatin1Char(')');
        head = {row.seq, hash};
    }
    if (values.isEmpty())
        return;
    tx.exec(QStringLiteral("insert into auditlog (tabel, kunci, urut, waktu, iduser, komputer, aksi, nomor, sebelum, sesudah, `hash`) "
                           "values %1")
                .arg(values.join(QStringLiteral(", "))));
    if (auto hook = AuditTrailHooks().afterWrite)
        hook(tx);
}

// Two saves of one document that were not held apart by a lock on the
// document itself (a setting, the database) meet on the chain's key: the
// second reads the head again and chains onto the first.
void writeEntries(TKxConnection &tx, const std::vector<TAuditEntry> &entries, const QString *knownNow,
                  const std::map<TDocumentKey, THead> *knownHeads)
{
    for (int attempt = 1;; ++attempt) {
        std::map<TDocumentKey, THead> heads;
        QString now;
        if (attempt == 1 && knownNow) {
            now = *knownNow;
            heads = *knownHeads;
        } else {
            now = readHeads(tx, entries, heads);
        }
        try {
            insertRows(tx, entries, now, heads);
            return;
        } catch (const EDatabaseError &e) {
            if (!IsDuplicatePrimaryKey(e) || attempt >= DuplicateAttempts)
                throw;
        }
    }
}

// The digest's parts as the server writes them: each value as its length
// in bytes, a colon and the value; a null as "~" (AuditRowDigest).
QString digestPartSql(const QString &column)
{
    return QStringLiteral("length(%1), ':', %1").arg(column);
}

// The trail's row of a document that had no row before, written by the
// server from the row itself: the state after (every column but the
// counting and secret ones, with the lines), the chain's next number after
// its head (a document may have rows from before, a deleted one or one
// whose code came back), the server's time and the hash, in one statement
// sent with the save's own. Nothing is written when the row is not there.
void insertNewDocument(TKxConnection &tx, const TAuditEntry &entry, const QString &keyColumn, const QVariant &key,
                       const QStringList &lineTables)
{
    const TAuditShape shape = tableShape(tx, entry.table);
    const QString table = QuoteStr(entry.table.left(TableWidth));
    const QString keyText = QuoteStr(entry.key.left(KeyWidth));
    QString number = QuoteStr(entry.number.left(NumberWidth));
    if (entry.number.isEmpty())
        number = shape.names.contains(QStringLiteral("nomor"))
                     ? QStringLiteral("left(ifnull(t.nomor, ''), %1)").arg(NumberWidth)
                     : QStringLiteral("''");
    QString state = QStringLiteral("json_object(%1").arg(objectArguments(shape, QStringLiteral("t")));
    for (const QString &lines : lineTables)
        state += QStringLiteral(", %1, %2").arg(QuoteStr(lines), linesSql(tx, lines, keyColumn, QStringLiteral("t.") + QuoteIdent(keyColumn)));
    state += QLatin1Char(')');
    const QStringList digest{digestPartSql(QStringLiteral("r.urut")),     digestPartSql(QStringLiteral("r.waktu")),
                             digestPartSql(QStringLiteral("r.iduser")),   digestPartSql(QStringLiteral("r.komputer")),
                             digestPartSql(QStringLiteral("r.aksi")),     digestPartSql(QStringLiteral("r.tabel")),
                             digestPartSql(QStringLiteral("r.kunci")),    digestPartSql(QStringLiteral("r.nomor")),
                             QStringLiteral("'~'"),                       digestPartSql(QStringLiteral("r.sesudah")),
                             digestPartSql(QStringLiteral("r.previous"))};
    // A new document almost always starts its chain: the first statement
    // takes that for granted and reads nothing of the trail (an insert that
    // selects from its own table goes through a temporary table). A chain
    // that is there (a key used again: a code, a restored database) refuses
    // it on the key, and the statement that chains onto its head follows.
    auto statement = [&](bool chained) {
        const QString head = chained ? QStringLiteral(" left join (select a.urut, a.`hash` from auditlog a where a.tabel = ") + table
                                           + QStringLiteral(" and a.kunci = ") + keyText
                                           + QStringLiteral(" order by a.urut desc limit 1) h on 1")
                                     : QString();
        // Joined, not filled in by arg(): the state's text may hold "%1".
        return QStringLiteral("insert into auditlog (tabel, kunci, urut, waktu, iduser, komputer, aksi, nomor, sebelum, sesudah, "
                              "`hash`) select r.tabel, r.kunci, r.urut, r.waktu, r.iduser, r.komputer, r.aksi, r.nomor, null, "
                              "r.sesudah, sha2(concat(")
               + digest.join(QStringLiteral(", ")) + QStringLiteral("), 256) from (select ") + table + QStringLiteral(" tabel, ")
               + keyText + QStringLiteral(" kunci, ") + (chained ? QStringLiteral("ifnull(h.urut, 0) + 1") : QStringLiteral("1"))
               + QStringLiteral(" urut, cast(now() as char) waktu, ") + QString::number(CurrentUser.userId)
               + QStringLiteral(" iduser, ") + QuoteStr(computerName()) + QStringLiteral(" komputer, ")
               + QuoteStr(AuditActionName(entry.action)) + QStringLiteral(" aksi, ") + number + QStringLiteral(" nomor, ") + state
               + QStringLiteral(" sesudah, ") + (chained ? QStringLiteral("ifnull(h.`hash`, '')") : QStringLiteral("''"))
               + QStringLiteral(" previous from ") + QuoteIdent(entry.table) + QStringLiteral(" t") + head
               + QStringLiteral(" where t.") + keyCondition(keyColumn, key) + QStringLiteral(") r");
    };
    for (int attempt = 1;; ++attempt) {
        try {
            tx.exec(statement(attempt > 1));
            break;
        } catch (const EDatabaseError &e) {
            // The chain was there, or another save of the document took
            // the number meanwhile.
            if (!IsDuplicatePrimaryKey(e) || attempt >= DuplicateAttempts)
                throw;
        }
    }
    if (auto hook = AuditTrailHooks().afterWrite)
        hook(tx);
}

} // namespace

QString AuditActionName(TAuditAction action)
{
    return AuditActionNames().value(int(action));
}

QStringList AuditActionNames()
{
    return {QStringLiteral("tambah"),   QStringLiteral("ubah"),      QStringLiteral("hapus"),
            QStringLiteral("batal"),    QStringLiteral("urungkan"),  QStringLiteral("posting"),
            QStringLiteral("cadangkan"), QStringLiteral("pulihkan"), QStringLiteral("kosongkan")};
}

QString AuditKeyText(const QVariant &key)
{
    if (key.isNull())
        return QString();
    switch (key.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(key.toLongLong());
    default:
        return key.toString();
    }
}

void WriteAudit(TKxConnection &tx, const TAuditEntry &entry)
{
    WriteAudit(tx, std::vector<TAuditEntry>{entry});
}

void WriteAudit(TKxConnection &tx, const std::vector<TAuditEntry> &entries)
{
    if (entries.empty() || AuditTrailHooks().off)
        return;
    requireTransaction(tx);
    writeEntries(tx, entries, nullptr, nullptr);
}

TJson AuditRowState(TKxConnection &tx, const QString &table, const QString &keyColumn, const QVariant &key,
                    const QStringList &lineTables)
{
    // The row and its lines in one round trip.
    const auto row = tx.select(QStringLiteral("select t.*%1 from %2 t where t.%3")
                                   .arg(linesColumns(tx, keyColumn, SqlLiteral(key), lineTables), QuoteIdent(table),
                                        keyCondition(keyColumn, key)));
    if (row->isEmpty())
        return TJson::object();
    TJson state = rowObject(*row, 0, 0, QString(), int(lineTables.size()));
    addLines(*row, state, lineTables);
    return state;
}

std::map<QString, TJson> AuditRowStates(TKxConnection &tx, const QString &table, const QString &keyColumn,
                                        const QVariantList &keys)
{
    std::map<QString, TJson> states;
    if (keys.isEmpty())
        return states;
    QStringList literals;
    for (const QVariant &key : keys)
        literals << SqlLiteral(key);
    const auto rows = tx.select(QStringLiteral("select * from %1 where %2 in (%3)")
                                    .arg(QuoteIdent(table), QuoteIdent(keyColumn), literals.join(QLatin1Char(','))));
    const int keyField = rows->requireField(keyColumn);
    for (int r = 0; r < rows->recordCount(); ++r)
        states[rows->textAt(r, keyField)] = rowObject(*rows, r);
    return states;
}

std::vector<TAuditEntry> AuditRowEntries(TAuditAction action, const QString &table, const std::map<QString, TJson> &before,
                                         const std::map<QString, TJson> &after)
{
    std::vector<TAuditEntry> entries;
    auto stateOf = [](const std::map<QString, TJson> &states, const QString &key) {
        const auto found = states.find(key);
        return found == states.end() ? TJson::object() : found->second;
    };
    for (const auto &[key, state] : after)
        entries.push_back({action, table, key, QString(), stateOf(before, key), state});
    for (const auto &[key, state] : before)
        if (!after.count(key))
            entries.push_back({action, table, key, QString(), state, TJson::object()});
    return entries;
}

TJson AuditRowsState(TKxConnection &tx, const QString &sql)
{
    const auto rows = tx.select(sql);
    TJson state = TJson::object();
    for (int r = 0; r < rows->recordCount(); ++r) {
        const QString name = rows->textAt(r, 0);
        state.insert(name, rows->fieldCount() == 2 ? fieldValue(*rows, r, 1) : rowObject(*rows, r, 1));
    }
    return state;
}

// ---------------------------------------------------------------- TAuditedRow

TAuditedRow::TAuditedRow(TKxConnection &tx, const QString &table, const QString &keyColumn, const QStringList &lineTables)
    : m_tx(tx)
    , m_table(table)
    , m_keyColumn(keyColumn)
    , m_lines(lineTables)
{
}

TAuditedRow &TAuditedRow::before(const QVariant &key)
{
    if (!AuditTrailHooks().off)
        m_before = AuditRowState(m_tx, m_table, m_keyColumn, key, m_lines);
    return *this;
}

void TAuditedRow::record(TAuditAction action, const QVariant &key, const QString &number)
{
    if (AuditTrailHooks().off)
        return;
    requireTransaction(m_tx);
    TAuditEntry entry{action, m_table, AuditKeyText(key), number, m_before, TJson::object()};
    if (action == aaHapus) {
        writeEntries(m_tx, {entry}, nullptr, nullptr);
        return;
    }
    // A document that had no row before: the server writes its state, the
    // chain's next row and its hash in the one statement.
    if (!hasRow(m_before)) {
        insertNewDocument(m_tx, entry, m_keyColumn, key, m_lines);
        return;
    }
    // The row as it is now with its lines, the chain's head and the
    // server's time in one round trip.
    const TDocumentKey document{entry.table.left(TableWidth), entry.key.left(KeyWidth)};
    const auto row = m_tx.select(QStringLiteral("select cast(now() as char) audit_now, %1 audit_head, t.*%2 from (select 1) audit_one "
                                                "left join %3 t on t.%4")
                                     .arg(headSql(document.first, document.second),
                                          linesColumns(m_tx, m_keyColumn, SqlLiteral(key), m_lines), QuoteIdent(m_table),
                                          keyCondition(m_keyColumn, key)));
    const TKxRowReader in(*row);
    const QString now = in.text(0, "audit_now");
    std::map<TDocumentKey, THead> heads;
    if (!in.isNull(0, "audit_head"))
        heads[document] = headFromText(in.text(0, "audit_head"));
    const int keyField = row->fieldIndex(m_keyColumn);
    if (keyField >= 0 && !row->isNullAt(0, keyField)) {
        entry.after = rowObject(*row, 0, 2, QString(), int(m_lines.size()));
        addLines(*row, entry.after, m_lines);
    }
    writeEntries(m_tx, {entry}, &now, &heads);
}

// ---------------------------------------------------------------- reading

namespace {

const QString RecordColumns = QStringLiteral(
    "a.tabel, a.kunci, a.urut, cast(a.waktu as char) waktu, a.iduser, ifnull(u.uname, concat('#', a.iduser)) uname, "
    "a.komputer, a.aksi, a.nomor, a.sebelum, a.sesudah, a.`hash`");

TJson storedJson(const TKxDataset &rows, int r, int column)
{
    if (rows.isNullAt(r, column))
        return TJson::null();
    try {
        return TJson::parse(rows.textAt(r, column).toUtf8());
    } catch (const EValidation &) {
        // A row changed by hand into something else: shown as it is.
        return TJson::string(rows.textAt(r, column));
    }
}

std::vector<TAuditRecord> recordsOf(const TKxDataset &rows)
{
    std::vector<TAuditRecord> list;
    const TKxRowReader in(rows);
    const int cSebelum = in.column("sebelum"), cSesudah = in.column("sesudah");
    list.reserve(std::size_t(in.count()));
    for (int r = 0; r < in.count(); ++r) {
        TAuditRecord record;
        record.table = in.text(r, "tabel");
        record.key = in.text(r, "kunci");
        record.seq = in.intValue(r, "urut");
        record.time = QDateTime::fromString(in.text(r, "waktu"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        record.userId = in.intValue(r, "iduser");
        record.userName = in.text(r, "uname");
        record.computer = in.text(r, "komputer");
        record.action = in.text(r, "aksi");
        record.number = in.text(r, "nomor");
        record.before = storedJson(rows, r, cSebelum);
        record.after = storedJson(rows, r, cSesudah);
        record.hash = in.text(r, "hash");
        list.push_back(record);
    }
    return list;
}

QString filterCondition(const TAuditFilter &filter)
{
    QString where = QStringLiteral("true");
    if (filter.from.isValid())
        where += QStringLiteral(" and a.waktu >= %1").arg(QuoteStr(filter.from.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))));
    if (filter.to.isValid())
        where += QStringLiteral(" and a.waktu <= %1").arg(QuoteStr(filter.to.toString(QStringLiteral("yyyy-MM-dd 23:59:59"))));
    if (!filter.userId.isNull())
        where += QStringLiteral(" and a.iduser = %1").arg(filter.userId.toLongLong());
    if (!filter.table.trimmed().isEmpty())
        where += QStringLiteral(" and a.tabel = %1").arg(QuoteStr(filter.table.trimmed()));
    if (!filter.action.trimmed().isEmpty())
        where += QStringLiteral(" and a.aksi = %1").arg(QuoteStr(filter.action.trimmed()));
    return where;
}

} // namespace

std::vector<TAuditRecord> LoadAuditHistory(TKxConnection &connection, const QString &table, const QString &key)
{
    const auto rows = connection.select(QStringLiteral("select %1 from auditlog a left join user u on u.iduser = a.iduser "
                                                       "where a.tabel = %2 and a.kunci = %3 order by a.urut")
                                            .arg(RecordColumns, QuoteStr(table), QuoteStr(key)));
    return recordsOf(*rows);
}

QString AuditListSql(const TAuditFilter &filter)
{
    return QStringLiteral("select a.waktu, a.iduser, ifnull(u.uname, concat('#', a.iduser)) uname, a.komputer, a.aksi, a.tabel, "
                          "a.kunci, a.urut, a.nomor, a.sebelum, a.sesudah from auditlog a left join user u on u.iduser = a.iduser "
                          "where %1 order by a.waktu desc, a.tabel, a.kunci, a.urut desc")
        .arg(filterCondition(filter));
}

std::vector<TAuditRecord> LoadAuditList(TKxConnection &connection, const TAuditFilter &filter)
{
    const auto rows = connection.select(QStringLiteral("select %1 from auditlog a left join user u on u.iduser = a.iduser "
                                                       "where %2 order by a.waktu, a.tabel, a.kunci, a.urut")
                                            .arg(RecordColumns, filterCondition(filter)));
    return recordsOf(*rows);
}

QStringList AuditTables(TKxConnection &connection)
{
    // One step down the key per table, never a scan of the rows.
    QStringList tables;
    QString after;
    for (;;) {
        const auto row = connection.select(
            QStringLiteral("select tabel from auditlog where tabel > %1 order by tabel limit 1").arg(QuoteStr(after)));
        if (row->isEmpty())
            return tables;
        after = row->textAt(0, 0);
        tables << after;
    }
}

QString AuditValueText(const TJson &value)
{
    switch (value.type()) {
    case TJson::Null:
        return QString();
    case TJson::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case TJson::Number:
    case TJson::String:
        return value.text();
    case TJson::Array: {
        QStringList lines;
        for (const TJson &item : value.items())
            lines << AuditValueText(item);
        return lines.join(QLatin1Char('\n'));
    }
    case TJson::Object: {
        QStringList parts;
        for (const auto &[name, member] : value.members())
            parts << QStringLiteral("%1: %2").arg(name, AuditValueText(member));
        return parts.join(QStringLiteral(", "));
    }
    }
    return QString();
}

std::vector<TAuditFieldChange> AuditFieldChanges(const TAuditRecord &record)
{
    std::vector<TAuditFieldChange> list;
    QSet<QString> named;
    auto add = [&](const QString &column) {
        if (named.contains(column))
            return;
        named.insert(column);
        const TJson *before = findMember(record.before, column);
        const TJson *after = findMember(record.after, column);
        list.push_back({column, before ? AuditValueText(*before) : QString(), after ? AuditValueText(*after) : QString()});
    };
    if (record.after.isObject())
        for (const auto &member : record.after.members())
            add(member.first);
    if (record.before.isObject())
        for (const auto &member : record.before.members())
            add(member.first);
    return list;
}

// ---------------------------------------------------------------- tamper evidence

QString AuditRowDigest(const TAuditRowContent &row, const QString &previousHash)
{
    auto part = [](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        return QByteArray::number(bytes.size()) + ':' + bytes;
    };
    auto nullable = [&](const QVariant &value) { return value.isNull() ? QByteArray("~") : part(value.toString()); };
    return sha256Hex(part(QString::number(row.seq)) + part(row.time) + part(QString::number(row.userId)) + part(row.computer)
                     + part(row.action) + part(row.table) + part(row.key) + part(row.number) + nullable(row.before)
                     + nullable(row.after) + part(previousHash));
}

namespace {

// The chain of the document being read.
struct TChainWalk
{
    QString table;
    QString key;
    int expected = 1;
    QString previousHash;
    bool broken = false;
};

QString columnText(MYSQL_ROW row, const unsigned long *lengths, int column)
{
    return QString::fromUtf8(row[column], qsizetype(lengths[column]));
}

QVariant nullableText(MYSQL_ROW row, const unsigned long *lengths, int column)
{
    return row[column] ? QVariant(columnText(row, lengths, column)) : QVariant();
}

} // namespace

TAuditVerifyResult VerifyAuditTrail(TKxConnection &connection)
{
    TAuditVerifyResult result;
    // In key order, which is the table's own order: the rows stream from
    // the server without being sorted or held.
    connection.sendQuery(QByteArrayLiteral("select tabel, kunci, urut, cast(waktu as char), iduser, komputer, aksi, nomor, "
                                           "sebelum, sesudah, `hash` from auditlog order by tabel, kunci, urut"));
    MYSQL *mysql = connection.handle();
    MYSQL_RES *rows = mysql_use_result(mysql);
    if (!rows)
        connection.raiseError();
    TChainWalk walk;
    auto breakAt = [&](int seq, const QString &reason) {
        result.breaks.push_back({walk.table, walk.key, seq, reason});
        walk.broken = true;
    };
    while (MYSQL_ROW row = mysql_fetch_row(rows)) {
        const unsigned long *lengths = mysql_fetch_lengths(rows);
        TAuditRowContent content;
        content.table = columnText(row, lengths, 0);
        content.key = columnText(row, lengths, 1);
        if (result.rows == 0 || content.table != walk.table || content.key != walk.key) {
            walk = TChainWalk{content.table, content.key, 1, QString(), false};
            ++result.documents;
        }
        ++result.rows;
        if (walk.broken)
            continue;
        content.seq = QByteArray(row[2], qsizetype(lengths[2])).toInt();
        if (content.seq != walk.expected) {
            breakAt(walk.expected, QStringLiteral("baris ke-%1 tidak ada (terhapus atau urutannya diubah)").arg(walk.expected));
            continue;
        }
        content.time = columnText(row, lengths, 3);
        content.userId = QByteArray(row[4], qsizetype(lengths[4])).toLongLong();
        content.computer = columnText(row, lengths, 5);
        content.action = columnText(row, lengths, 6);
        content.number = columnText(row, lengths, 7);
        content.before = nullableText(row, lengths, 8);
        content.after = nullableText(row, lengths, 9);
        const QString stored = columnText(row, lengths, 10);
        if (AuditRowDigest(content, walk.previousHash) != stored) {
            breakAt(content.seq, QStringLiteral("isi atau hash baris berubah, atau baris sebelumnya diganti"));
            continue;
        }
        walk.previousHash = stored;
        ++walk.expected;
    }
    const bool failed = mysql_errno(mysql) != 0;
    mysql_free_result(rows);
    if (failed)
        connection.raiseError("audit verify");
    return result;
}

TAuditTrailHooks &AuditTrailHooks()
{
    static TAuditTrailHooks hooks;
    return hooks;
}
