#include "units/DocumentNumbers.h"

#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

#include <QRandomGenerator>

namespace {

struct KindInfo
{
    const char *name;
    const char *prefix;
};

// Index = kind; entry 0 unused.
const KindInfo Kinds[LastDocumentKind + 1] = {
    {"", ""},
    {"", "K"},
    {"", "M"},
    {"Pendaftaran", "D"},
    {"Pembayaran Angsuran", "A"},
    {"Pembatalan", "T"},
    {"Permohonan Paspor", "P"},
    {"Permohonan Visa", "V"},
    {"Serah Terima Paspor", "S"},
    {"Serah Terima Visa", "I"},
    {"Cek Medis", "C"},
    {"", ""},
    {"Pemberian fasilitas", "F"},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"Pembayaran Booking", "B"},
    {"Angsuran Agen", "G"},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"Layanan Beli", "BL"},
    {"Fee Marketing", "FE"},
    {"", ""},
    {"Deposit Mitra", "DM"},
    {"Surat Keterangan Umroh CS", "SUKETCS"},
    {"Surat Keterangan Umroh Agen", "SUKETAGEN"},
    {"SisKo_Patuh", "SISKOPATUH"},
    {"Permohonan Asuransi", ""},
    {"Serah Terima Asuransi", ""},
    {"", ""},
    {"Surat Rekom", "REKOM"},
    {"Detail Angsuran", "A"},
    {"Pembatalan Paspor", "BP"},
    {"Pembatalan Visa", "BV"},
    {"Pembatalan Asuransi", "BA"},
    {"Tabungan Peserta", "TB"},
};

bool validKind(int kind)
{
    return kind >= FirstDocumentKind && kind <= LastDocumentKind;
}

} // namespace

QString DocumentKindName(int kind)
{
    return validKind(kind) ? QString::fromLatin1(Kinds[kind].name) : QString();
}

QString DocumentKindPrefix(int kind)
{
    return validKind(kind) ? QString::fromLatin1(Kinds[kind].prefix) : QString();
}

namespace {

QString formatNumber(const QString &prefix, qint64 number)
{
    return prefix + QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
}

} // namespace

QString NextDocumentNumber(TKxConnection &connection, int kind, int increment)
{
    const QString prefix = DocumentKindPrefix(kind);
    if (increment > 0)
        connection.exec(QStringLiteral(" insert into nota (nomor, id, prefix)values(%1,%2,%3) on duplicate key update nomor = nomor+ %1")
                            .arg(increment)
                            .arg(kind)
                            .arg(QuoteStr(prefix)));
    auto ds = connection.select(QStringLiteral("select nomor, prefix from nota where id=%1").arg(kind));
    qint64 number = 0;
    QString storedPrefix = prefix;
    if (ds->isEmpty()) {
        connection.exec(QStringLiteral("insert ignore into nota (nomor, id, prefix)values(0,%1,%2)").arg(kind).arg(QuoteStr(prefix)));
    } else {
        number = ds->value(0).toLongLong();
        storedPrefix = ds->text(1);
    }
    return formatNumber(storedPrefix, number + 1);
}

void InitDocumentNumbers(TKxConnection &connection, bool keepPrefixes)
{
    TKxSQL sql;
    sql.TableName = QStringLiteral("nota");
    sql.InsertMode = keepPrefixes ? 1 : 2;
    sql.Fields = {QStringLiteral("id"), QStringLiteral("nomor"), QStringLiteral("prefix")};
    sql.NoUpdateFields = {QStringLiteral("id"), QStringLiteral("nomor")};
    for (int kind = FirstDocumentKind; kind <= LastDocumentKind; ++kind)
        if (!DocumentKindName(kind).isEmpty())
            sql.AddRow({QString::number(kind), QStringLiteral("0"), QuoteStr(DocumentKindPrefix(kind))});
    connection.exec(sql.InsertText());
}

QString ProposeDocumentNumber(TKxConnection &connection, int kind)
{
    return NextDocumentNumber(connection, kind, 0);
}

namespace {

bool numberTaken(TKxConnection &tx, const QString &nomor, const TDocumentNumberTarget &target, const QVariant &ownId)
{
    QString sql = QStringLiteral("select 1 from %1 where %2 = %3")
                      .arg(QuoteIdent(target.table), QuoteIdent(target.column), QuoteStr(nomor));
    if (!ownId.isNull() && !target.keyColumn.isEmpty())
        sql += QStringLiteral(" and %1 <> %2").arg(QuoteIdent(target.keyColumn), SqlLiteral(ownId));
    // Locks the index range, so a number checked free stays free until the
    // commit on this server (the unique key covers the other nodes).
    return !tx.select(sql + QStringLiteral(" limit 1 for update"))->isEmpty();
}

// The counter's number in SQL, as formatNumber writes it: the prefix and
// at least eight digits.
QString numberExpression(const QString &counter, const QString &prefix)
{
    return QStringLiteral("concat(ifnull(%2, ''), if(%1 < 10000000, lpad(%1, 8, '0'), %1))").arg(counter, prefix);
}

// The statement that advances the kind's counter (a missing row starts at
// 1) and locks its row until the commit; with `returnsValue` the new value
// comes back as the statement's insert id (LAST_INSERT_ID(expr)).
QString advanceCounter(int kind, const QString &prefix, bool returnsValue)
{
    const auto value = [returnsValue](const QString &expr) {
        return returnsValue ? QStringLiteral("last_insert_id(%1)").arg(expr) : expr;
    };
    return QStringLiteral("insert into nota (nomor, id, prefix) values (%1, %2, %3) on duplicate key update nomor = %4")
        .arg(value(QStringLiteral("1")))
        .arg(kind)
        .arg(QuoteStr(prefix), value(QStringLiteral("nomor + 1")));
}

// The user typed a number of their own instead of keeping the proposal
// (an empty number keeps it too).
bool typedByHand(const QString &nomor, const QString &proposed)
{
    const QString typed = nomor.trimmed();
    return !typed.isEmpty() && typed != proposed.trimmed();
}

// Unique to one save among all workstations and servers, within the
// narrowest number column (15), and never a number a counter or a user
// would give.
QString placeholderNumber()
{
    return QLatin1Char('~') + QString::number(QRandomGenerator::system()->generate64() >> 8, 16).rightJustified(14, QLatin1Char('0'));
}

} // namespace

QString TakeDocumentNumber(TKxConnection &tx, int kind, const QString &nomor, const QString &proposed,
                           const TDocumentNumberTarget &target, const QVariant &ownId)
{
    if (typedByHand(nomor, proposed)) {
        CheckDocumentNumberFree(tx, nomor.trimmed(), target, ownId);
        return nomor.trimmed();
    }
    // Two round trips: the update that advances the counter and locks its
    // row until the commit (two saves take their numbers one after the
    // other; on a cluster the second commit fails and the save re-runs),
    // then the counter read back with the document that may hold its
    // number already, locked like numberTaken does.
    tx.exec(advanceCounter(kind, DocumentKindPrefix(kind), false));
    QString clash = QStringLiteral("d.%1 = %2").arg(QuoteIdent(target.column), numberExpression(QStringLiteral("n.nomor"),
                                                                                                  QStringLiteral("n.prefix")));
    if (!ownId.isNull() && !target.keyColumn.isEmpty())
        clash += QStringLiteral(" and d.%1 <> %2").arg(QuoteIdent(target.keyColumn), SqlLiteral(ownId));
    auto row = tx.select(QStringLiteral("select n.nomor, n.prefix, d.%1 is not null from nota n left join %2 d on %3 "
                                        "where n.id = %4 limit 1 for update")
                             .arg(QuoteIdent(target.column), QuoteIdent(target.table), clash)
                             .arg(kind));
    const qint64 counter = row->valueAt(0, 0).toLongLong();
    const QString taken = formatNumber(row->textAt(0, 1), counter);
    if (row->valueAt(0, 2).toInt() != 0)
        throw EDocumentNumberTaken(target.clashMessage, kind, counter);
    return taken;
}

TLateDocumentNumber::TLateDocumentNumber(TKxConnection &tx, int kind, const QString &nomor, const QString &proposed,
                                         const TDocumentNumberTarget &target, const QVariant &ownId)
    : m_tx(tx)
    , m_kind(kind)
    , m_target(target)
{
    if (!ownId.isNull() || typedByHand(nomor, proposed)) {
        m_toStore = TakeDocumentNumber(tx, kind, nomor, proposed, target, ownId);
        return;
    }
    m_late = true;
    m_toStore = placeholderNumber();
    // The prefix is read now, without a lock: the counter row is locked
    // only by take(), at the end.
    const auto row = tx.select(DocumentPrefixSql(kind));
    m_prefix = row->isEmpty() ? DocumentKindPrefix(kind) : row->textAt(0, 0);
}

QString TLateDocumentNumber::take(const QVariant &id, const QStringList &writesFirst)
{
    if (!m_late) {
        if (!writesFirst.isEmpty())
            m_tx.execBatch(writesFirst);
        return m_toStore;
    }
    // One round trip: the counter advances, locks its row and tells its
    // new value (LAST_INSERT_ID(expr) comes back as the insert id), and the
    // row takes the number made of that value on the server.
    const QString number = numberExpression(QStringLiteral("last_insert_id()"), QuoteStr(m_prefix));
    // The writes sent first make no insert id: the first one of the
    // sending is the counter's.
    qint64 counter = 0;
    try {
        counter = qint64(m_tx.execBatch(QStringList(writesFirst)
                                        << advanceCounter(m_kind, m_prefix, true)
                                        << QStringLiteral("update %1 set %2 = %3 where %4 = %5")
                                               .arg(QuoteIdent(m_target.table), QuoteIdent(m_target.column), number,
                                                    QuoteIdent(m_target.keyColumn), SqlLiteral(id))));
    } catch (const EDatabaseError &e) {
        // A document typed by hand holds the counter's number.
        if (e.code() == 1062) {
            const auto row = m_tx.select(QStringLiteral("select nomor from nota where id = %1").arg(m_kind));
            throw EDocumentNumberTaken(m_target.clashMessage, m_kind, row->isEmpty() ? 0 : row->valueAt(0, 0).toLongLong());
        }
        throw;
    }
    m_late = false;
    m_toStore = formatNumber(m_prefix, counter);
    return m_toStore;
}

QString DocumentPrefixSql(int kind)
{
    return QStringLiteral("select prefix from nota where id = %1").arg(kind);
}

void CheckDocumentNumberFree(TKxConnection &tx, const QString &nomor, const TDocumentNumberTarget &target,
                             const QVariant &ownId)
{
    if (numberTaken(tx, nomor.trimmed(), target, ownId))
        throw EValidation(target.clashMessage, target.column);
}

EDocumentNumberTaken::EDocumentNumberTaken(const QString &message, int kind, qint64 counter)
    : EValidation(message, QStringLiteral("nomor"))
    , m_kind(kind)
    , m_counter(counter)
{
}

void SkipDocumentNumber(TKxConnection &connection, int kind, qint64 counter)
{
    connection.exec(QStringLiteral("update nota set nomor = greatest(nomor, %1) where id = %2").arg(counter).arg(kind));
}
