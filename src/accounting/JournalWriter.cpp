/*
 * Writes general-journal entries into the accounting database and marks their source rows posted
 * in the main database. New journal numbers come from the sp_kode procedure into session
 * variables, read back after the statements are sent with SendAhead; WriteJournal writes one
 * journal, WriteJournals many in chunked statements, and JournalMatches compares a stored journal
 * with an entry. On the main side LockSourceRow and LockSourceRows lock source rows with select
 * ... for update to learn their posted state, TSourceMarks gathers marks per kind and writes them
 * with audit entries, and SourceRowMarked checks a mark afterwards. Every source table and key
 * column comes from JournalSources through sourceOf.
 */
#include "accounting/JournalWriter.h"

#include "accounting/JournalSourceKind.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/ReadAhead.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>

namespace {

// A kind without a source stops the operation with EValidation before any SQL is built for it.
const TJournalSource &sourceOf(int kind)
{
    const TJournalSource *source = FindJournalSource(kind);
    if (!source)
        throw EValidation(QStringLiteral("Belum tersedia"));
    return *source;
}

QString keyCondition(const TJournalSource &source, const TJournalRowKey &key)
{
    // One key column gives, for example, idpendaftaran=42; fee marketing adds its second column,
    // giving id=7 and idx=2.
    QString condition = QStringLiteral("%1=%2").arg(source.keyColumns.value(0)).arg(key.id);
    if (source.keyColumns.size() > 1)
        condition += QStringLiteral(" and %1=%2").arg(source.keyColumns.value(1)).arg(key.idx);
    return condition;
}

// The statements take the journal number as an SQL literal (or variable).
QStringList headerFields()
{
    return {QStringLiteral("nojurnal"),       QStringLiteral("jenis"),   QStringLiteral("iduser"), QStringLiteral("tanggal"),
            QStringLiteral("nama_transaksi"), QStringLiteral("notrans"), QStringLiteral("nobukti")};
}

QStringList headerValues(const TJournalEntry &entry, const QString &number)
{
    // Matches headerFields position by position. jenis is always 0 and iduser is the current user;
    // the number arrives already quoted or as a variable name, so only the text fields go through
    // QuoteStr here.
    return {number,
            QStringLiteral("0"),
            QString::number(CurrentUser.userId),
            QuoteDateTime(entry.tanggal),
            QuoteStr(entry.description),
            QuoteStr(entry.notrans),
            QuoteStr(entry.nobukti)};
}

// The headers of one journal or several; a number that has one is
// replaced.
TKxSQL headersSql()
{
    TKxSQL sql;
    sql.TableName = QStringLiteral("ak_jurnal");
    sql.InsertMode = 2;
    // The journal number is kept out of the fields rewritten when a header for that number already
    // exists.
    sql.NoUpdateFields = {QStringLiteral("nojurnal")};
    sql.SetFields(headerFields());
    return sql;
}

QString headerStatement(const TJournalEntry &entry, const QString &number)
{
    TKxSQL sql = headersSql();
    sql.AddRow(headerValues(entry, number));
    return sql.InsertText();
}

// The lines of one journal or several; those of one journal, account and
// currency add up.
TKxSQL linesSql()
{
    TKxSQL sql;
    sql.TableName = QStringLiteral("ak_jurnal_detail");
    sql.InsertMode = 3;
    sql.SetFields({QStringLiteral("nojurnal"), QStringLiteral("kodeakun"), QStringLiteral("jumlah_debit"),
                   QStringLiteral("jumlah_kredit"), QStringLiteral("nominal"), QStringLiteral("kurs"),
                   QStringLiteral("idmatauang")});
    // These four stay as stored when a line collides, so only jumlah_debit, jumlah_kredit and
    // nominal change, which is how lines of one journal, account and currency add up.
    sql.NoUpdateFields = {QStringLiteral("nojurnal"), QStringLiteral("kodeakun"), QStringLiteral("kurs"),
                          QStringLiteral("idmatauang")};
    return sql;
}

void addLineRows(TKxSQL &sql, TAccountResolver &accounts, const TJournalEntry &entry, const QString &number)
{
    // One row per line; the currency code becomes its accounting id through the resolver, so every
    // line's currency has to be known to it.
    for (const TJournalLine &line : entry.lines)
        sql.AddRow({number, QuoteStr(line.account), FloatToSQL(line.debit()), FloatToSQL(line.credit()),
                    FloatToSQL(line.value), FloatToSQL(line.rate), QString::number(accounts.currencyId(line.currency))});
}

QString linesStatement(TAccountResolver &accounts, const TJournalEntry &entry, const QString &number)
{
    TKxSQL sql = linesSql();
    addLineRows(sql, accounts, entry, number);
    return sql.InsertText();
}

QStringList deleteJournalStatements(const QString &number)
{
    // The lines go with their header in the stand-in (a cascade); deleting
    // them first keeps an accounting database without the cascade right.
    return {QStringLiteral("delete from ak_jurnal_detail where nojurnal=%1").arg(number),
            QStringLiteral("delete from ak_jurnal where nojurnal=%1").arg(number)};
}

// The numbering procedure leaving the next number in the variable.
QString numberCall(const QString &variable)
{
    return QStringLiteral("CALL sp_kode('Jurnal Umum', %1)").arg(variable);
}

// A number the procedure handed out, as read back; none is an error.
QString handedOutNumber(const QString &text)
{
    // Surrounding spaces are dropped; an empty result raises EProgramError, so a blank or unset
    // variable never becomes a journal number.
    const QString number = text.trimmed();
    if (number.isEmpty())
        throw EProgramError(QStringLiteral("Database akuntansi tidak memberi nomor jurnal"));
    return number;
}

} // namespace

QString NewJournalNumber(TKxConnection &accounting)
{
    // With a count of 1 the list holds exactly one number, since each number is either handed out
    // or raises.
    return NewJournalNumbers(accounting, 1).constFirst();
}

QStringList NewJournalNumbers(TKxConnection &accounting, int count, const QStringList &before)
{
    // A count of zero or less returns an empty list without sending anything; `before` goes ahead
    // of the calls in the same batch.
    if (count <= 0)
        return {};
    // Each call leaves its number in a variable of its own.
    QStringList writes = before;
    QStringList variables;
    for (int n = 0; n < count; ++n) {
        // For a count of 3 the calls fill @jelava_nojurnal_0 to _2 and the read is SELECT
        // @jelava_nojurnal_0, @jelava_nojurnal_1, @jelava_nojurnal_2, so column n holds number n.
        const QString variable = QStringLiteral("@jelava_nojurnal_%1").arg(n);
        writes << numberCall(variable);
        variables << variable;
    }
    const QString numbersRead = QStringLiteral("SELECT ") + variables.join(QStringLiteral(", "));
    SendAhead(accounting, writes, {numbersRead});
    const auto row = accounting.select(numbersRead);
    QStringList numbers;
    for (int n = 0; n < count; ++n)
        numbers << handedOutNumber(row->isEmpty() ? QString() : row->text(n));
    return numbers;
}

void WriteJournals(TKxConnection &accounting, TAccountResolver &accounts, const std::vector<TNumberedJournal> &journals)
{
    QSet<QString> numbers;
    for (const TNumberedJournal &journal : journals)
        numbers.insert(journal.nojurnal);
    // A repeated number makes the set smaller: numbers A, B, A give a set of 2 against 3 journals,
    // so the one-by-one path is taken.
    if (numbers.size() != qsizetype(journals.size())) {
        // A number twice (two rows keeping one journal): one after the
        // other, as they come, the later one standing.
        for (const TNumberedJournal &journal : journals) {
            TJournalEntry entry = *journal.entry;
            entry.nojurnal = journal.nojurnal;
            WriteJournal(accounting, accounts, entry);
        }
        return;
    }
    // Each number's journal is written as WriteJournal writes it; the
    // numbers differ, so the journals' statements can be taken together
    // per kind of statement. A hundred journals a statement keeps each
    // text small.
    constexpr std::size_t perStatement = 100;
    QStringList statements;
    // Chunks of at most 100: 250 journals give 0 to 99, 100 to 199 and 200 to 249.
    for (std::size_t first = 0; first < journals.size(); first += perStatement) {
        const std::size_t end = std::min(first + perStatement, journals.size());
        QStringList all;
        QStringList removed;
        TKxSQL headers = headersSql();
        TKxSQL lines = linesSql();
        for (std::size_t j = first; j < end; ++j) {
            const TJournalEntry &entry = *journals[j].entry;
            const QString number = QuoteStr(journals[j].nojurnal);
            all << number;
            // A removeOnly journal has its lines deleted with the others and its header deleted,
            // and adds no rows.
            if (entry.removeOnly) {
                removed << number;
                continue;
            }
            headers.AddRow(headerValues(entry, number));
            addLineRows(lines, accounts, entry, number);
        }
        const QString list = all.join(QStringLiteral(", "));
        // The old lines of every number in the chunk go first, so a rewritten journal keeps only
        // its new lines; kept headers are replaced by the insert, not deleted.
        statements << QStringLiteral("delete from ak_jurnal_detail where nojurnal in (%1)").arg(list);
        if (!removed.isEmpty())
            statements << QStringLiteral("delete from ak_jurnal where nojurnal in (%1)").arg(removed.join(QStringLiteral(", ")));
        statements << headers.InsertText() << lines.InsertText();
    }
    // All chunks' statements go to the accounting connection in one execBatch call, deletes of
    // each chunk ahead of its inserts.
    accounting.execBatch(statements);
}

QString WriteJournal(TKxConnection &accounting, TAccountResolver &accounts, const TJournalEntry &entry)
{
    // A new number stays in a session variable of the accounting
    // connection, read back once the journal is written.
    const bool newNumber = entry.nojurnal.isEmpty();
    // A given number is quoted as a literal; a new one is the session variable, used unquoted in
    // every statement.
    const QString number = newNumber ? QStringLiteral("@jelava_nojurnal") : QuoteStr(entry.nojurnal);
    QStringList statements;
    if (newNumber)
        statements << numberCall(number);
    if (entry.removeOnly) {
        statements << deleteJournalStatements(number);
    } else {
        // Header first, then the old lines deleted, then the new lines inserted; an entry without
        // lines leaves a header with no lines.
        statements << headerStatement(entry, number)
                   << TKxSQL::BuildDelete(QStringLiteral("ak_jurnal_detail"), {QStringLiteral("nojurnal")}, {number},
                                          false);
        if (!entry.lines.empty())
            statements << linesStatement(accounts, entry, number);
    }
    // The new number travels back with the statements' answers.
    const QString numberRead = QStringLiteral("SELECT @jelava_nojurnal");
    SendAhead(accounting, statements, newNumber ? QStringList{numberRead} : QStringList());
    if (!newNumber)
        return entry.nojurnal;
    // Reads the variable sp_kode filled; empty text raises through handedOutNumber.
    return handedOutNumber(accounting.select(numberRead)->text(0));
}

bool JournalMatches(TKxConnection &accounting, const TJournalEntry &entry, const QString &nojurnal)
{
    const QString number = QuoteStr(nojurnal);
    const auto header = accounting.select(
        QStringLiteral("select nama_transaksi, notrans, nobukti, tanggal from ak_jurnal where nojurnal=%1").arg(number));
    if (entry.removeOnly)
        return header->isEmpty();
    if (header->isEmpty())
        return false;
    const TKxRowReader head(*header);
    // The description, transaction number, voucher number and date must all equal the entry's, or
    // it is no match.
    if (head.text(0, "nama_transaksi") != entry.description || head.text(0, "notrans") != entry.notrans
        || head.text(0, "nobukti") != entry.nobukti || head.dateTime(0, "tanggal") != entry.tanggal)
        return false;
    const auto lines = accounting.select(
        QStringLiteral("select d.kodeakun, m.kodeuang, sum(d.jumlah_debit) debit, sum(d.jumlah_kredit) kredit, sum(d.nominal) nominal "
                       "from ak_jurnal_detail d left join ak_matauang m on m.idmatauang=d.idmatauang "
                       "where d.nojurnal=%1 group by d.kodeakun, m.kodeuang")
            .arg(number));
    const QHash<QString, TJournalLineSum> expected = SumJournalLines(entry.lines);
    // Stored lines are summed per account and currency, so lines of 100 and 50 on one account
    // match an entry whose lines for it sum to 150; a different group count fails at once. Rates
    // are not compared.
    if (lines->recordCount() != expected.size())
        return false;
    const TKxRowReader in(*lines);
    for (int r = 0; r < in.count(); ++r) {
        const auto found = expected.constFind(JournalLineSumKey(in.text(r, "kodeakun"), in.text(r, "kodeuang")));
        if (found == expected.constEnd() || found->debit != in.decimal(r, "debit") || found->credit != in.decimal(r, "kredit")
            || found->nominal != in.decimal(r, "nominal"))
            return false;
    }
    return true;
}

TSourceState LockSourceRow(TKxConnection &main, int kind, const TJournalRowKey &key)
{
    const TJournalSource &source = sourceOf(kind);
    // for update holds the row lock in main's transaction until it ends.
    const auto row = main.select(QStringLiteral("select posted from %1 where %2 for update")
                                     .arg(source.table, keyCondition(source, key)));
    if (row->isEmpty())
        return TSourceState::Missing;
    // Only posted = 1 counts as Posted; 0 or null reads as 0 and gives Unposted.
    return row->valueAt(0, 0).toInt() == 1 ? TSourceState::Posted : TSourceState::Unposted;
}

QString LockSourceRowsSql(int kind, const std::vector<TJournalRowKey> &keys)
{
    // No keys gives an empty text, which LockSourceRows never sends.
    if (keys.empty())
        return QString();
    const TJournalSource &source = sourceOf(kind);
    const bool withIdx = source.keyColumns.size() > 1;
    QStringList list;
    for (const TJournalRowKey &key : keys)
        list << (withIdx ? QStringLiteral("(%1, %2)").arg(key.id).arg(key.idx) : QString::number(key.id));
    const QString columns = withIdx ? QStringLiteral("(%1, %2)").arg(source.keyColumns[0], source.keyColumns[1])
                                    : source.keyColumns[0];
    // In key order, as every workstation locks them.
    const QString idx = withIdx ? source.keyColumns[1] : QStringLiteral("0");
    const QString order = withIdx ? source.keyColumns[0] + QStringLiteral(", ") + idx : source.keyColumns[0];
    // Fee marketing keys (7, 1) and (7, 2) give select id, idx, posted from feemarketingdtl where
    // (id, idx) in ((7, 1), (7, 2)) order by id, idx for update; a single-key source selects a
    // constant 0 in place of idx, so both layouts read the same three columns.
    return QStringLiteral("select %1, %2, posted from %3 where %4 in (%5) order by %6 for update")
        .arg(source.keyColumns[0], idx, source.table, columns, list.join(QStringLiteral(", ")), order);
}

std::vector<TSourceState> LockSourceRows(TKxConnection &main, int kind, const std::vector<TJournalRowKey> &keys)
{
    // Every state starts as Missing and stays so when no row came back for its key; a key given
    // twice gets the same state twice.
    std::vector<TSourceState> states(keys.size(), TSourceState::Missing);
    if (keys.empty())
        return states;
    const TJournalSource &source = sourceOf(kind);
    const bool withIdx = source.keyColumns.size() > 1;
    const auto rows = main.select(LockSourceRowsSql(kind, keys));
    QHash<QPair<qint64, int>, TSourceState> found;
    for (int r = 0; r < rows->recordCount(); ++r)
        found.insert({rows->valueAt(r, 0).toLongLong(), withIdx ? rows->valueAt(r, 1).toInt() : 0},
                     rows->valueAt(r, 2).toInt() == 1 ? TSourceState::Posted : TSourceState::Unposted);
    for (std::size_t i = 0; i < keys.size(); ++i)
        states[i] = found.value({keys[i].id, withIdx ? keys[i].idx : 0}, TSourceState::Missing);
    return states;
}

void TSourceMarks::add(int kind, const TJournalRowKey &key, const QString &nojurnal, const QString &nomor)
{
    // Marks are grouped by kind so that write sends one update per source table.
    m_marks[kind].push_back(Mark{key, nojurnal, nomor});
}

void TSourceMarks::write(TKxConnection &main)
{
    for (const auto &[kind, marks] : m_marks) {
        const TJournalSource &source = sourceOf(kind);
        const bool withIdx = source.keyColumns.size() > 1;
        QStringList cases;
        QStringList keys;
        for (const Mark &mark : marks) {
            const QString key = withIdx ? QStringLiteral("(%1, %2)").arg(mark.key.id).arg(mark.key.idx)
                                        : QString::number(mark.key.id);
            cases << QStringLiteral("when %1 then %2")
                         .arg(withIdx ? QStringLiteral("(%1, %2) = %3")
                                            .arg(source.keyColumns[0], source.keyColumns[1], key)
                                      : key,
                              QuoteStr(mark.nojurnal));
            keys << key;
        }
        const QString columns = withIdx ? QStringLiteral("(%1, %2)").arg(source.keyColumns[0], source.keyColumns[1])
                                        : source.keyColumns[0];
        // For keys 3 and 5 this is update pendaftaran set nojurnal = case idpendaftaran when 3
        // then 'A' when 5 then 'B' end, posted = 1 where idpendaftaran in (3, 5); with two key
        // columns the case has no subject and each branch tests (id, idx) = (7, 1).
        main.exec(QStringLiteral("update %1 set nojurnal = case %2 %3 end, posted = 1 where %4 in (%5)")
                      .arg(source.table, withIdx ? QString() : source.keyColumns[0],
                           cases.join(QLatin1Char(' ')), columns, keys.join(QStringLiteral(", "))));
    }
    // Every row locked and found unposted before it was planned: the mark
    // moves it from unposted to posted under its journal.
    std::vector<TAuditEntry> audit;
    for (const auto &[kind, marks] : m_marks) {
        const TJournalSource &source = sourceOf(kind);
        const bool withIdx = source.keyColumns.size() > 1;
        for (const Mark &mark : marks) {
            TJson before = TJson::object();
            before.insert(QStringLiteral("posted"), TJson::number(qint64(0)));
            TJson after = TJson::object();
            after.insert(QStringLiteral("posted"), TJson::number(qint64(1)));
            after.insert(QStringLiteral("nojurnal"), TJson::string(mark.nojurnal));
            // The audit key of a two-column row is id/idx, such as 7/2.
            const QString key = withIdx ? QStringLiteral("%1/%2").arg(mark.key.id).arg(mark.key.idx) : QString::number(mark.key.id);
            audit.push_back({aaPosting, source.table, key, mark.nomor, before, after});
        }
    }
    WriteAudit(main, audit);
    // Cleared after the audit is written, so calling write again does not repeat the updates or
    // the audit entries.
    m_marks.clear();
}

bool SourceRowMarked(TKxConnection &main, int kind, const TJournalRowKey &key, const QString &nojurnal, bool lock)
{
    const TJournalSource &source = sourceOf(kind);
    const auto row = main.select(QStringLiteral("select posted, nojurnal from %1 where %2%3")
                                     .arg(source.table, keyCondition(source, key), lock ? QStringLiteral(" for update") : QString()));
    // True only when the row exists, posted is 1 and its nojurnal equals the given number; lock
    // adds for update to keep the row as read.
    return !row->isEmpty() && row->valueAt(0, 0).toInt() == 1 && row->textAt(0, 1) == nojurnal;
}

