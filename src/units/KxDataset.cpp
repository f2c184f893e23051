/*
 * Holds a client-side result set read from a MySQL connection. Each row is copied into an arena of
 * growing chunks as one packed block: null bits, a small index, and its values as text separated
 * by '|'. Values become QVariant only when read. Three lists pick rows: m_rows holds every stored
 * block (a deleted row keeps its slot with a null block), m_order holds the live ones in sort
 * order, and m_view holds those passing the keyword and function filters, with m_current a
 * position in m_view. Editing copies a row into a buffer; post writes it through writeRow or a
 * PostHandler and stores a new block; refresh reruns the statement and returns to the same key.
 */
#include "units/KxDataset.h"

#include "units/ColumnLimits.h"
#include "units/Messages.h"
#include "units/StaleRow.h"

#include "units/Formats.h"
#include "units/KxConnection.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/ReadAhead.h"
#include "units/SqlLiterals.h"

#include <mysql.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The arena grows in chunks from 16 KB doubling up to 1 MB, so that a small
// result holds little memory and a large one few allocations.
constexpr std::size_t FirstChunkBytes = 16 << 10;
// Example: chunks of 16, 32, 64 and so on up to 1024 KB, then 1 MB each. A single block larger
// than the next size gets a chunk of its own size.
constexpr std::size_t MaxChunkBytes = 1 << 20;

// Maps the server column type to the dataset's field type. String and blob types with charsetnr 63
// become Blob, the rest Text, and any unlisted type falls back to Text.
TKxFieldType typeOf(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_BIT:
        return TKxFieldType::Integer;
    case MYSQL_TYPE_LONGLONG:
        return TKxFieldType::LargeInt;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return TKxFieldType::Decimal;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return TKxFieldType::Float;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return TKxFieldType::Date;
    case MYSQL_TYPE_TIME:
        return TKxFieldType::Time;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return TKxFieldType::DateTime;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_GEOMETRY:
        return f.charsetnr == 63 ? TKxFieldType::Blob : TKxFieldType::Text;
    default:
        return TKxFieldType::Text;
    }
}

// from_chars stops at the first non-digit and leaves value untouched when nothing parses. So empty
// or malformed text gives 0, and trailing text is ignored.
template <class T>
T parseInteger(std::string_view raw)
{
    T value{};
    std::from_chars(raw.data(), raw.data() + raw.size(), value);
    return value;
}

// Reads up to count characters from pos as decimal digits, stopping at the end of s, with no check
// that they are digits. Example: in "yyyy-MM-dd" text, pos 5 and count 2 read the month.
int digitsAt(std::string_view s, std::size_t pos, std::size_t count)
{
    int v = 0;
    for (std::size_t i = pos; i < pos + count && i < s.size(); ++i)
        v = v * 10 + (s[i] - '0');
    return v;
}

// Needs at least the ten characters of "yyyy-MM-dd". A zero date gives an invalid QDate, because
// QDate rejects month or day 0.
QDate parseDate(std::string_view s)
{
    if (s.size() < 10)
        return QDate();
    return QDate(digitsAt(s, 0, 4), digitsAt(s, 5, 2), digitsAt(s, 8, 2));
}

QTime parseTime(std::string_view s)
{
    if (s.size() < 8)
        return QTime();
    int ms = 0;
    // Fractional seconds are scaled to milliseconds: ".5" gives 5 times 10 times 10 = 500, and
    // ".123456" gives 123, dropping digits past the third.
    if (s.size() > 9 && s[8] == '.') {
        const std::size_t n = std::min<std::size_t>(3, s.size() - 9);
        ms = digitsAt(s, 9, n);
        for (std::size_t i = n; i < 3; ++i)
            ms *= 10;
    }
    return QTime(digitsAt(s, 0, 2), digitsAt(s, 3, 2), digitsAt(s, 6, 2), ms);
}

// Upper-cases ASCII letters only; bytes of multibyte UTF-8 pass through unchanged.
unsigned char foldAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

// Where the text after the first `count` separators ('|') begins: sixteen
// bytes at a time where SSE2 is there (a value deep in a row is found as
// fast as one at its start).
std::size_t afterSeparators(const char *text, std::size_t size, int count)
{
    std::size_t pos = 0;
    if (count <= 0)
        return 0;
#if defined(__SSE2__)
    const __m128i bar = _mm_set1_epi8('|');
    for (; pos + 16 <= size; pos += 16) {
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text + pos)), bar)));
        // Example: count 3, with separators at bytes 2, 7 and 11 of a block. popcount is 3, the
        // loop clears the two lowest bits, ctz finds 11, and the result is pos+12.
        const int found = __builtin_popcount(mask);
        if (found < count) {
            count -= found;
            continue;
        }
        while (--count > 0)
            mask &= mask - 1;
        return pos + unsigned(__builtin_ctz(mask)) + 1;
    }
#endif
    // Bytes after the last full 16-byte block, or every byte when SSE2 is absent, are checked one
    // at a time.
    for (; pos < size; ++pos)
        if (text[pos] == '|' && --count == 0)
            return pos + 1;
    // With fewer separators than count, the end of the text is returned.
    return size;
}

// Case-insensitive (ASCII letters) search of an upper-case pattern. Where
// SSE2 is there (every x86-64), sixteen places are tried at once by the
// pattern's first and last byte, either case (a letter's two cases differ
// only in bit 0x20), and only those places are compared in full; else
// Boyer-Moore-Horspool.
class FoldedSearcher
{
public:
    // Horspool skip table: each byte's distance from its last place in the pattern, the final byte
    // excluded, to the pattern's end. Absent bytes skip the whole length. Example: "ABA" gives A
    // 2, B 1, every other byte 3, with a and b the same as their capitals.
    explicit FoldedSearcher(const QByteArray &upperPattern)
        : m_pattern(upperPattern)
    {
        const std::size_t m = std::size_t(m_pattern.size());
        m_skip.fill(m);
        for (std::size_t i = 0; i + 1 < m; ++i) {
            const unsigned char c = static_cast<unsigned char>(m_pattern[qsizetype(i)]);
            m_skip[c] = m - 1 - i;
            if (c >= 'A' && c <= 'Z')
                m_skip[c + 32] = m - 1 - i;
        }
    }
    bool containedIn(std::string_view text) const
    {
        const std::size_t m = std::size_t(m_pattern.size());
        // An empty pattern is found in any text.
        if (m == 0)
            return true;
        const std::size_t n = text.size();
        if (n < m)
            return false;
        const auto *t = reinterpret_cast<const unsigned char *>(text.data());
        std::size_t pos = 0;
#if defined(__SSE2__)
        const auto caseBit = [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? 0x20 : 0); };
        const auto first = static_cast<unsigned char>(m_pattern[0]);
        const auto last = static_cast<unsigned char>(m_pattern[qsizetype(m - 1)]);
        const __m128i firstBit = _mm_set1_epi8(caseBit(first));
        const __m128i lastBit = _mm_set1_epi8(caseBit(last));
        // A letter's wanted byte is its lower case, and text bytes get the same 0x20 OR-ed in, so
        // either case matches; non-letters compare exactly. Each candidate is then confirmed by
        // matchesAt.
        const __m128i firstWanted = _mm_set1_epi8(char(first | caseBit(first)));
        const __m128i lastWanted = _mm_set1_epi8(char(last | caseBit(last)));
        // Each round tests the sixteen start places pos to pos+15. Bit i is set when the byte at
        // pos+i matches the first pattern byte and the byte at pos+i+m-1 matches the last; the
        // loop condition keeps that second load inside the text.
        for (; pos + m - 1 + 16 <= n; pos += 16) {
            const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(t + pos)), firstBit);
            const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(t + pos + m - 1)), lastBit);
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, firstWanted), _mm_cmpeq_epi8(b, lastWanted))));
            while (mask != 0) {
                if (matchesAt(t + pos + unsigned(__builtin_ctz(mask))))
                    return true;
                mask &= mask - 1;
            }
        }
        // Start places left after the vector rounds are tried one by one.
        for (; pos + m <= n; ++pos)
            if (matchesAt(t + pos))
                return true;
        return false;
#else
        const auto *p = reinterpret_cast<const unsigned char *>(m_pattern.constData());
        while (pos + m <= n) {
            std::size_t j = m;
            while (j > 0 && foldAscii(t[pos + j - 1]) == p[j - 1])
                --j;
            if (j == 0)
                return true;
            // Shifts by the skip of the text byte under the pattern's last place.
            pos += m_skip[t[pos + m - 1]];
        }
        return false;
#endif
    }

private:
    bool matchesAt(const unsigned char *at) const
    {
        const auto *p = reinterpret_cast<const unsigned char *>(m_pattern.constData());
        for (qsizetype j = 0; j < m_pattern.size(); ++j)
            if (foldAscii(at[j]) != p[j])
                return false;
        return true;
    }

    QByteArray m_pattern;
    std::array<std::size_t, 256> m_skip{};
};

// Parameter names of a statement: ":name" outside quotes and comments.
QStringList findParams(const QString &sql, QChar marker)
{
    QStringList names;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            for (++i; i < n && sql[i] != c; ++i)
                if (sql[i] == QLatin1Char('\\') && c != QLatin1Char('`'))
                    ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('#')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
        } else if (c == marker && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))
                   && (i == 0 || sql[i - 1] != marker)) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
            i = j - 1;
        }
    }
    return names;
}

} // namespace

bool TKxField::isNumeric() const
{
    return type == TKxFieldType::Integer || type == TKxFieldType::LargeInt || type == TKxFieldType::Decimal
        || type == TKxFieldType::Float;
}

bool TKxField::isDateTime() const
{
    return type == TKxFieldType::Date || type == TKxFieldType::Time || type == TKxFieldType::DateTime;
}

TKxDataset::TKxDataset(TKxConnection *connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
}

TKxDataset::~TKxDataset() = default;

// ---------------------------------------------------------------- setup

void TKxDataset::setSQL(const QString &sql)
{
    m_sql = sql;
    // The name list is rebuilt from the text every time. Values already given with setParam stay,
    // keyed by lower-case name.
    m_paramNames = findParams(sql, m_paramMarker);
}

void TKxDataset::setParamMarker(QChar marker)
{
    m_paramMarker = marker;
    m_paramNames = findParams(m_sql, marker);
}

void TKxDataset::setParam(const QString &name, const QVariant &value)
{
    // Names are stored in lower case, so :CustId and :custid share one value.
    m_params.insert(name.toLower(), value);
}

QVariant TKxDataset::param(const QString &name) const
{
    return m_params.value(name.toLower());
}

QString TKxDataset::expandedSql() const
{
    // Without parameters the text is returned as set, with no scan.
    if (m_paramNames.isEmpty())
        return m_sql;
    QString out;
    const QString &sql = m_sql;
    const qsizetype n = sql.size();
    out.reserve(n + 32);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const qsizetype start = i;
            for (++i; i < n && sql[i] != c; ++i)
                if (sql[i] == QLatin1Char('\\') && c != QLatin1Char('`'))
                    ++i;
            out += sql.mid(start, i - start + 1);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype start = i;
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            out += sql.mid(start, i - start + 1);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == m_paramMarker && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))
                   && (i == 0 || sql[i - 1] != m_paramMarker)) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            out += SqlLiteral(m_params.value(sql.mid(i + 1, j - i - 1).toLower()));
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// ---------------------------------------------------------------- reading

void TKxDataset::open()
{
    // Opening an open dataset does nothing; refresh sets the state to Inactive first so that a
    // reread happens.
    if (isOpen())
        return;
    m_writeFailed = false;
    if (!m_connection)
        throw EProgramError(QStringLiteral("Query belum terhubung ke database"));
    const QString statement = expandedSql();
    // A blank expanded statement leaves the dataset as it was, with no signal.
    if (statement.trimmed().isEmpty())
        return;
    // Sent before resetRows frees the rows, while the old rows can still be read.
    emit aboutToReset();
    resetRows();
    const QByteArray text = statement.toUtf8();
    // A unit that sent this read ahead has its answer already.
    if (auto *ahead = static_cast<MYSQL_RES *>(TakeReadAhead(m_connection, text))) {
        readResult(ahead);   // rows held in memory: nothing can fail midway
        m_state = Browse;
        rebuildView();
        setCurrent(m_view.empty() ? -1 : 0, false);
        emit dataReset();
        emit stateChanged(m_state);
        emit currentChanged(m_current);
        return;
    }
    m_connection->sendQuery(text);
    MYSQL *mysql = m_connection->handle();
    // mysql_use_result fetches rows from the server one by one as they are read. The connection
    // stays busy until every row is read and the further results are drained.
    MYSQL_RES *result = mysql_use_result(mysql);
    if (!result) {
        // No result set: either the statement returns none (a field count of 0) or it failed, and
        // raiseError reports the failure.
        if (mysql_field_count(mysql) != 0)
            m_connection->raiseError();
        drainResults();
        m_state = Inactive;
        emit dataReset();
        return;
    }
    try {
        readResult(result);
    } catch (...) {
        // A failure midway leaves partial rows, so they are dropped and the dataset closed before
        // the error is rethrown.
        resetRows();
        m_state = Inactive;
        emit dataReset();
        throw;
    }
    // Further results, such as those after a CALL's rows, must be read off before the connection
    // can take another statement.
    drainResults();
    m_state = Browse;
    rebuildView();
    setCurrent(m_view.empty() ? -1 : 0, false);
    emit dataReset();
    emit stateChanged(m_state);
    emit currentChanged(m_current);
}

void TKxDataset::drainResults()
{
    MYSQL *mysql = m_connection->handle();
    if (!mysql)
        return;
    // mysql_next_result gives -1 when no results remain, 0 when another is ready, and a positive
    // value on error. Each extra result is stored whole and freed.
    for (;;) {
        const int more = mysql_next_result(mysql);
        if (more == -1)
            return;
        if (more > 0)
            m_connection->raiseError();
        if (MYSQL_RES *extra = mysql_store_result(mysql))
            mysql_free_result(extra);
    }
}

void TKxDataset::defineFields(void *resultPtr)
{
    auto *result = static_cast<MYSQL_RES *>(resultPtr);
    const unsigned count = mysql_num_fields(result);
    const MYSQL_FIELD *fields = mysql_fetch_fields(result);
    m_fields.clear();
    m_fieldByName.clear();
    m_fields.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const MYSQL_FIELD &f = fields[i];
        TKxField field;
        field.name = QString::fromUtf8(f.name, int(f.name_length));
        field.originName = QString::fromUtf8(f.org_name, int(f.org_name_length));
        field.tableName = QString::fromUtf8(f.org_table, int(f.org_table_length));
        field.type = typeOf(f);
        field.serverType = int(f.type);
        field.length = int(f.length);
        field.decimals = int(f.decimals);
        field.primaryKey = (f.flags & PRI_KEY_FLAG) != 0;
        field.autoIncrement = (f.flags & AUTO_INCREMENT_FLAG) != 0;
        field.notNull = (f.flags & NOT_NULL_FLAG) != 0;
        field.isUnsigned = (f.flags & UNSIGNED_FLAG) != 0;
        field.displayLabel = field.name;
        const QString key = field.name.toLower();
        // Only the first column of each lower-cased name is indexed, so a duplicate name, such as
        // two joined id columns, resolves to the leftmost.
        if (!m_fieldByName.contains(key))
            m_fieldByName.insert(key, int(m_fields.size()));
        m_fields.push_back(std::move(field));
    }
}

void TKxDataset::readResult(void *resultPtr)
{
    auto *result = static_cast<MYSQL_RES *>(resultPtr);
    defineFields(result);
    const unsigned columns = mysql_num_fields(result);
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long *lengths = mysql_fetch_lengths(result);
        m_rows.push_back(storeRow(row, lengths));
        // m_rawBytes counts only the value bytes received, without separators, null bits or index.
        for (unsigned c = 0; c < columns; ++c)
            m_rawBytes += qint64(lengths[c]);
    }
    // mysql_fetch_row returns null both at the end and on a read error; only mysql_errno tells the
    // two apart.
    const bool failed = mysql_errno(m_connection->handle()) != 0;
    if (failed) {
        mysql_free_result(result);
        m_connection->raiseError();
    }
    mysql_free_result(result);

    // The last chunk is cut to what it holds (a page of a few dozen rows
    // would otherwise keep most of a chunk empty), and the row list to its
    // length; rows added later go to a new chunk.
    m_rows.shrink_to_fit();
    // Nothing to trim when no chunk exists or the last one is exactly full.
    if (m_chunks.empty() || m_chunkUsed == m_chunkSize)
        return;
    const char *old = m_chunks.back().get();
    std::unique_ptr<char[]> exact(new char[m_chunkUsed]);
    std::memcpy(exact.get(), old, m_chunkUsed);
    // Walks from the last row back, since only the newest rows can lie in the last chunk, and
    // stops at the first row outside it.
    for (auto row = m_rows.rbegin(); row != m_rows.rend() && row->block >= old && row->block < old + m_chunkSize; ++row)
        row->block = exact.get() + (row->block - old);
    // Example: a 32 KB chunk holding 5000 bytes is replaced by a 5000-byte copy, and m_allocated
    // falls by 32768 - 5000 = 27768.
    m_allocated -= qint64(m_chunkSize - m_chunkUsed);
    m_chunks.back() = std::move(exact);
    m_chunkSize = m_chunkUsed;
}


char *TKxDataset::allocate(std::size_t bytes)
{
    // Blocks are read byte-wise (memcpy), so they need no alignment.
    if (m_chunks.empty() || m_chunkUsed + bytes > m_chunkSize) {
        // When a request does not fit, a new chunk is started at twice the last size, capped at
        // MaxChunkBytes, or at the request's own size when larger. The old chunk's unused tail is
        // left empty; earlier chunks are kept, so pointers into them stay valid until resetRows.
        const std::size_t next = m_chunks.empty() ? FirstChunkBytes : std::min(m_chunkSize * 2, MaxChunkBytes);
        const std::size_t size = std::max(next, bytes);
        m_chunks.emplace_back(new char[size]);
        m_chunkSize = size;
        m_chunkUsed = 0;
        m_allocated += qint64(size);
    }
    char *p = m_chunks.back().get() + m_chunkUsed;
    m_chunkUsed += bytes;
    return p;
}

TKxDataset::Row TKxDataset::storeRow(const char *const *values, const unsigned long *lengths)
{
    const std::size_t columns = m_fields.size();
    std::size_t textBytes = 0;
    bool shortValues = true;
    bool separated = true;
    for (std::size_t c = 0; c < columns; ++c) {
        // Each value counts its bytes plus one separator; a NULL counts only its separator.
        textBytes += lengths[c] + 1;
        shortValues = shortValues && lengths[c] <= 0xff;
        separated = separated && (lengths[c] == 0 || !std::memchr(values[c], '|', lengths[c]));
    }
    // Most rows have no '|' in their values: the separators themselves
    // tell where each value ends, and only the row text's length is kept
    // (two bytes), so a row costs little more than its values. Other rows
    // with short values keep a byte per value giving its length; longer
    // rows an end offset of two or four bytes per value.
    const std::size_t width = textBytes > 0xffff ? 4 : (separated ? 0 : (shortValues ? 1 : 2));
    const std::size_t nulls = std::size_t(nullBytes());
    // Index sizes: width 0 stores the two-byte total; width 1 stores the total plus one length
    // byte per column; widths 2 and 4 store one end offset per column and no total.
    const std::size_t index = width == 0 ? 2 : (width == 1 ? 2 + columns : columns * width);
    char *block = allocate(1 + nulls + index + textBytes);
    block[0] = char(width);
    auto *nullBits = reinterpret_cast<quint8 *>(block + 1);
    char *ends = block + 1 + nulls;
    char *text = ends + index;
    std::memset(nullBits, 0, nulls);
    if (width <= 1) {
        const quint16 total = quint16(textBytes);
        std::memcpy(ends, &total, 2);
    }
    quint32 pos = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        if (!values[c])
            nullBits[c / 8] |= quint8(1u << (c % 8));
        else if (lengths[c] > 0)
            std::memcpy(text + pos, values[c], lengths[c]);
        // The end written for a column is the offset of its separator, and the next value starts
        // one byte later. valueIn and rowTextIn rely on this.
        pos += quint32(lengths[c]);
        if (width == 1) {
            ends[2 + c] = char(quint8(lengths[c]));
        } else if (width == 2) {
            const quint16 end = quint16(pos);
            std::memcpy(ends + c * 2, &end, 2);
        } else if (width == 4) {
            std::memcpy(ends + c * 4, &pos, 4);
        }
        text[pos++] = '|';
    }
    return Row{block};
}

quint32 TKxDataset::endOf(const char *block, int column) const
{
    const char *ends = block + 1 + nullBytes();
    // Read only for blocks of width 2 or 4.
    if (block[0] == 2) {
        quint16 end;
        std::memcpy(&end, ends + column * 2, 2);
        return end;
    }
    quint32 end;
    std::memcpy(&end, ends + column * 4, 4);
    return end;
}

const char *TKxDataset::textOf(const char *block) const
{
    const int columns = fieldCount();
    // Must match the index size that storeRow reserved for the same width.
    const int index = block[0] == 0 ? 2 : (block[0] == 1 ? 2 + columns : columns * int(block[0]));
    return block + 1 + nullBytes() + index;
}

bool TKxDataset::nullIn(const char *block, int column) const
{
    // The null bitmap follows the width byte: column c is bit c%8 of byte c/8.
    return (static_cast<quint8>(block[1 + column / 8]) >> (column % 8)) & 1;
}

std::string_view TKxDataset::valueIn(const char *block, int column) const
{
    if (block[0] == 0) {
        const char *text = textOf(block);
        quint16 total;
        std::memcpy(&total, block + 1 + nullBytes(), 2);
        // Example: 'ab||xyz|' for column 2. afterSeparators gives 4, the next '|' is at 7, and the
        // value is 'xyz'. A NULL reads as an empty view; nullIn tells the two apart.
        const char *start = text + afterSeparators(text, total, column);
        const char *stop = static_cast<const char *>(std::memchr(start, '|', std::size_t(text + total - start)));
        return std::string_view(start, std::size_t(stop - start));
    }
    if (block[0] == 1) {
        const auto *lengths = reinterpret_cast<const quint8 *>(block + 1 + nullBytes() + 2);
        // Each earlier value adds its length plus one separator, which is why start begins at
        // column rather than 0.
        quint32 start = quint32(column);
        for (int c = 0; c < column; ++c)
            start += lengths[c];
        return std::string_view(textOf(block) + start, lengths[column]);
    }
    // endOf gives the previous value's separator offset, so its value starts one byte later.
    const quint32 start = column == 0 ? 0 : endOf(block, column - 1) + 1;
    return std::string_view(textOf(block) + start, endOf(block, column) - start);
}

// Returns the whole text with separators, which the keyword filter searches. A keyword containing
// '|' can therefore match across two values.
std::string_view TKxDataset::rowTextIn(const char *block) const
{
    if (fieldCount() == 0)
        return std::string_view();
    if (block[0] <= 1) {
        quint16 total;
        std::memcpy(&total, block + 1 + nullBytes(), 2);
        return std::string_view(textOf(block), total);
    }
    return std::string_view(textOf(block), endOf(block, fieldCount() - 1) + 1);
}

// Turns posted QVariants into the text forms the server sends, so the stored block reads like a
// fetched row. texts keeps the bytes alive until storeRow copies them.
TKxDataset::Row TKxDataset::storeValues(const std::vector<QVariant> &values)
{
    const std::size_t columns = m_fields.size();
    std::vector<QByteArray> texts(columns);
    std::vector<const char *> pointers(columns);
    std::vector<unsigned long> lengths(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        const QVariant &v = values[c];
        if (!v.isValid() || v.isNull()) {
            pointers[c] = nullptr;
            lengths[c] = 0;
            continue;
        }
        QByteArray bytes;
        if (v.userType() == qMetaTypeId<Decimal>()) {
            bytes = QByteArray::fromStdString(v.value<Decimal>().toStdString());
        } else {
            switch (v.typeId()) {
            case QMetaType::QByteArray:
                bytes = v.toByteArray();
                break;
            case QMetaType::QDateTime:
                bytes = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
                break;
            case QMetaType::QDate:
                bytes = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
                break;
            case QMetaType::QTime:
                bytes = v.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
                break;
            case QMetaType::Bool:
                bytes = v.toBool() ? "1" : "0";
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                bytes = FloatToSQL(v.toDouble()).toUtf8();
                break;
            default:
                bytes = v.toString().toUtf8();
            }
        }
        // A QDateTime posted into a DATE column keeps only its date, so the block still parses as
        // a Date.
        if (m_fields[c].type == TKxFieldType::Date && v.typeId() == QMetaType::QDateTime)
            bytes = v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        texts[c] = bytes;
        pointers[c] = texts[c].constData();
        lengths[c] = static_cast<unsigned long>(texts[c].size());
    }
    return storeRow(pointers.data(), lengths.data());
}

void TKxDataset::resetRows()
{
    // Freeing the chunks makes every block pointer invalid, so the row lists and edit buffers are
    // cleared together. Sort column, filters and state are not touched.
    m_rows.clear();
    m_order.clear();
    m_view.clear();
    m_chunks.clear();
    m_chunkUsed = 0;
    m_chunkSize = 0;
    m_allocated = 0;
    m_rawBytes = 0;
    m_current = -1;
    m_eof = m_bof = true;
    m_buffer.clear();
    m_oldValues.clear();
    m_modified.clear();
}

void TKxDataset::close()
{
    // Already closed and empty: no signals are sent.
    if (m_state == Inactive && m_rows.empty())
        return;
    emit aboutToReset();
    resetRows();
    m_state = Inactive;
    emit dataReset();
    emit stateChanged(m_state);
}

void TKxDataset::refresh()
{
    m_writeFailed = false;
    if (isEditing())
        cancel();
    // Remember the row by its key (or its first column) and the position.
    const int oldPos = m_current;
    // The current row is remembered by its raw key text: the key columns, or column 0 when there
    // are none.
    QStringList keys = keyFields();
    std::vector<int> keyColumns;
    for (const QString &k : keys)
        if (int c = fieldIndex(k); c >= 0)
            keyColumns.push_back(c);
    if (keyColumns.empty() && fieldCount() > 0)
        keyColumns.push_back(0);
    std::vector<QByteArray> keyValues;
    if (m_current >= 0)
        for (int c : keyColumns)
            keyValues.emplace_back(rawAt(m_current, c).data(), qsizetype(rawAt(m_current, c).size()));

    const int sortColumn = m_sortColumn;
    const bool ascending = m_sortAscending;
    // The sort column is kept by name, since the reread may return its columns in another order.
    const QString sortName = sortColumn >= 0 ? m_fields[std::size_t(sortColumn)].name : QString();
    // Without this, open would return at once because the dataset is still open.
    m_state = Inactive;
    open();
    if (!sortName.isEmpty()) {
        const int c = fieldIndex(sortName);
        if (c >= 0)
            sortBy(c, ascending);
    }
    if (m_view.empty())
        return;
    if (!keyValues.empty()) {
        for (int r = 0; r < recordCount(); ++r) {
            bool same = true;
            for (std::size_t k = 0; k < keyColumns.size() && same; ++k)
                same = rawAt(r, keyColumns[k]) == std::string_view(keyValues[k].constData(), std::size_t(keyValues[k].size()));
            if (same) {
                setRecNo(r);
                return;
            }
        }
    }
    // Example: old position 40 with only 25 rows now gives row 24; an old position of -1 gives row
    // 0.
    setRecNo(std::clamp(oldPos, 0, recordCount() - 1));
}

void TKxDataset::execSQL()
{
    if (!m_connection)
        throw EProgramError(QStringLiteral("Query belum terhubung ke database"));
    // Runs the expanded statement without reading rows; the rows already held are not changed.
    m_connection->exec(expandedSql());
}

// ---------------------------------------------------------------- fields

int TKxDataset::fieldIndex(const QString &name) const
{
    // Case-insensitive lookup; a missing name gives -1. requireField throws instead.
    return m_fieldByName.value(name.toLower(), -1);
}

QStringList TKxDataset::fieldNames() const
{
    QStringList names;
    for (const TKxField &f : m_fields)
        names << f.name;
    return names;
}

int TKxDataset::requireField(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw EProgramError(QStringLiteral("Kolom %1 tidak ditemukan").arg(name));
    return index;
}

// ---------------------------------------------------------------- navigation

void TKxDataset::setCurrent(int row, bool notify)
{
    const int old = m_current;
    // Clamps the row into the view; an empty view gives -1. Passing notify false lets open and
    // returnTo send their own signals.
    m_current = m_view.empty() ? -1 : std::clamp(row, 0, int(m_view.size()) - 1);
    if (notify && old != m_current)
        emit currentChanged(m_current);
}

void TKxDataset::setRecNo(int row)
{
    // A pending edit is posted before moving. If the post throws, the position does not change.
    if (isEditing())
        post();
    m_bof = m_eof = m_view.empty();
    setCurrent(row);
}

void TKxDataset::first()
{
    setRecNo(0);
    // setRecNo clears bof and eof for a non-empty view, so they are set again here.
    m_bof = true;
    m_eof = m_view.empty();
}

void TKxDataset::last()
{
    setRecNo(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
}

void TKxDataset::next()
{
    if (isEditing())
        post();
    m_bof = false;
    // At the last row, next only sets eof and stays put, so a loop that runs until eof visits each
    // row once.
    if (m_current + 1 >= int(m_view.size())) {
        m_eof = true;
        return;
    }
    m_eof = false;
    setCurrent(m_current + 1);
}

void TKxDataset::prior()
{
    if (isEditing())
        post();
    m_eof = false;
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    m_bof = false;
    setCurrent(m_current - 1);
}

bool TKxDataset::locate(const QString &column, const QVariant &value)
{
    const int c = fieldIndex(column);
    if (c < 0)
        return false;
    // Text columns compare without case, Decimal columns through Decimal's comparison of the
    // parsed values, and others by exact text. The search runs from the top of the view.
    const bool text = m_fields[std::size_t(c)].type == TKxFieldType::Text;
    const QString wanted = value.userType() == qMetaTypeId<Decimal>() ? value.value<Decimal>().toString()
                                                                     : value.toString();
    for (int r = 0; r < recordCount(); ++r) {
        if (isNullAt(r, c)) {
            // A null search value finds the first NULL cell. A NULL cell never matches a non-null
            // value.
            if (value.isNull())
                return setRecNo(r), true;
            continue;
        }
        const QString have = textAt(r, c);
        const bool same = m_fields[std::size_t(c)].type == TKxFieldType::Decimal
            ? Decimal::fromText(have) == Decimal::fromText(wanted)
            : have.compare(wanted, text ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
        if (same) {
            setRecNo(r);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- values

QVariant TKxDataset::convert(int column, std::string_view raw) const
{
    const TKxField &f = m_fields[std::size_t(column)];
    switch (f.type) {
    case TKxFieldType::Integer:
        // BIT arrives as raw bytes, most significant first: bytes 0x01 0x02 give 258.
        if (f.serverType == MYSQL_TYPE_BIT) {
            qint64 v = 0;
            for (char ch : raw)
                v = (v << 8) | static_cast<unsigned char>(ch);
            return QVariant::fromValue(v);
        }
        // An unsigned INT can exceed int, so it is read as qint64; the other integer types use
        // int.
        return f.isUnsigned && f.serverType == MYSQL_TYPE_LONG ? QVariant::fromValue(parseInteger<qint64>(raw))
                                                               : QVariant::fromValue(parseInteger<int>(raw));
    case TKxFieldType::LargeInt:
        if (f.isUnsigned)
            return QVariant::fromValue(parseInteger<quint64>(raw));
        return QVariant::fromValue(parseInteger<qint64>(raw));
    case TKxFieldType::Decimal:
        return QVariant::fromValue(Decimal::fromText(raw));
    case TKxFieldType::Float: {
        double v = 0;
        std::from_chars(raw.data(), raw.data() + raw.size(), v);
        return v;
    }
    case TKxFieldType::Boolean:
        return raw == "1";
    case TKxFieldType::Date: {
        const QDate d = parseDate(raw);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case TKxFieldType::Time:
        return parseTime(raw);
    case TKxFieldType::DateTime: {
        const QDate d = parseDate(raw);
        // A zero or malformed date gives an invalid variant rather than an invalid QDateTime.
        if (!d.isValid())
            return QVariant();
        // The time part starts after "yyyy-MM-dd " at offset 11; a date-only value gets midnight.
        return QDateTime(d, raw.size() > 11 ? parseTime(raw.substr(11)) : QTime(0, 0));
    }
    case TKxFieldType::Blob:
        return QByteArray(raw.data(), qsizetype(raw.size()));
    case TKxFieldType::Text:
        break;
    }
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

std::string_view TKxDataset::rawAt(int row, int column) const
{
    // row is a view position, which physicalRow maps to its slot in m_rows.
    return valueIn(m_rows[std::size_t(physicalRow(row))].block, column);
}

std::string_view TKxDataset::rowTextAt(int row) const
{
    return rowTextIn(m_rows[std::size_t(physicalRow(row))].block);
}

bool TKxDataset::isNullAt(int row, int column) const
{
    return nullIn(m_rows[std::size_t(physicalRow(row))].block, column);
}

QVariant TKxDataset::valueAt(int row, int column) const
{
    if (isNullAt(row, column))
        return QVariant();
    return convert(column, rawAt(row, column));
}

QString TKxDataset::textAt(int row, int column) const
{
    if (isNullAt(row, column))
        return QString();
    const std::string_view raw = rawAt(row, column);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

Decimal TKxDataset::decimalAt(int row, int column) const
{
    if (isNullAt(row, column))
        return Decimal();
    return Decimal::fromText(rawAt(row, column));
}

namespace {

QString displayOf(const TKxField &f, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (f.type) {
    case TKxFieldType::Integer:
    case TKxFieldType::LargeInt:
        if (f.displayFormat.isEmpty())
            return v.toString();
        // Integers, floats and decimals go through FormatWithPattern as Decimal when a
        // displayFormat is set.
        return FormatWithPattern(f.displayFormat, Decimal(static_cast<long long>(v.toLongLong())));
    case TKxFieldType::Decimal:
        return f.displayFormat.isEmpty() ? v.value<Decimal>().toString()
                                         : FormatWithPattern(f.displayFormat, v.value<Decimal>());
    case TKxFieldType::Float:
        return f.displayFormat.isEmpty() ? FloatToSQL(v.toDouble())
                                         : FormatWithPattern(f.displayFormat, Decimal::fromDouble(v.toDouble()));
    case TKxFieldType::Date:
        // Dates and date-times use the FormatDateID helpers with a default pattern when none is
        // set.
        return FormatDateID(f.displayFormat.isEmpty() ? QStringLiteral("dd MMM yyyy") : f.displayFormat, v.toDate());
    case TKxFieldType::DateTime:
        return FormatDateTimeID(f.displayFormat.isEmpty() ? QStringLiteral("dd MMM yyyy HH:mm") : f.displayFormat,
                                v.toDateTime());
    case TKxFieldType::Time:
        return v.toTime().toString(f.displayFormat.isEmpty() ? QStringLiteral("HH:mm") : f.displayFormat);
    case TKxFieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

} // namespace

QString TKxDataset::displayTextAt(int row, int column) const
{
    const TKxField &f = m_fields[std::size_t(column)];
    // Text columns skip the QVariant round trip and decode the raw bytes directly.
    if (f.type == TKxFieldType::Text) {
        if (isNullAt(row, column))
            return QString();
        const std::string_view raw = rawAt(row, column);
        return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    }
    return displayOf(f, valueAt(row, column));
}

QVariant TKxDataset::bufferedValue(int column) const
{
    // No bounds check; value checks the column before calling this.
    return m_buffer[std::size_t(column)];
}

QVariant TKxDataset::value(int column) const
{
    if (column < 0 || column >= fieldCount())
        throw EProgramError(QStringLiteral("Kolom ke-%1 tidak ada").arg(column));
    // While editing, values come from the edit buffer, so values set with setValue show before
    // post.
    if (isEditing())
        return bufferedValue(column);
    if (m_current < 0)
        return QVariant();
    return valueAt(m_current, column);
}

QVariant TKxDataset::value(const QString &column) const
{
    return value(requireField(column));
}

bool TKxDataset::isNull(int column) const
{
    const QVariant v = value(column);
    return !v.isValid() || v.isNull();
}

bool TKxDataset::isNull(const QString &column) const
{
    return isNull(requireField(column));
}

QString TKxDataset::text(int column) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull())
        return QString();
    // These forms match what storeValues writes back into a block.
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toString();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

QString TKxDataset::text(const QString &column) const
{
    return text(requireField(column));
}

qint64 TKxDataset::asInteger(const QString &column) const
{
    const QVariant v = value(column);
    // A Decimal is truncated by toInt64; NULL gives 0.
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toInt64();
    return v.toLongLong();
}

Decimal TKxDataset::asDecimal(const QString &column) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull())
        return Decimal();
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    // A Float column's double is converted through fromDouble; any other type is parsed from its
    // text.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Decimal::fromDouble(v.toDouble());
    return Decimal::fromText(v.toString());
}

double TKxDataset::asFloat(const QString &column) const
{
    const QVariant v = value(column);
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toDouble();
    return v.toDouble();
}

bool TKxDataset::asBoolean(const QString &column) const
{
    const QVariant v = value(column);
    // Text is true for "1" or for "true" in any case.
    if (v.typeId() == QMetaType::QString)
        return v.toString() == QLatin1String("1") || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (v.userType() == qMetaTypeId<Decimal>())
        return !v.value<Decimal>().isZero();
    return v.toBool();
}

QDateTime TKxDataset::asDateTime(const QString &column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QString)
        return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toDateTime();
}

QByteArray TKxDataset::asBytes(const QString &column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

QString TKxDataset::displayText(int column) const
{
    if (isEditing())
        return displayOf(m_fields[std::size_t(column)], bufferedValue(column));
    if (m_current < 0)
        return QString();
    return displayTextAt(m_current, column);
}

QVariant TKxDataset::Record::value(int column) const
{
    // Record indexes m_rows by physical slot, not by view position, so a filter function can read
    // rows that are not yet in the view.
    if (isNull(column))
        return QVariant();
    return dataset->convert(column, raw(column));
}

QVariant TKxDataset::Record::value(const QString &column) const
{
    return value(dataset->requireField(column));
}

bool TKxDataset::Record::isNull(int column) const
{
    return dataset->nullIn(dataset->m_rows[std::size_t(row)].block, column);
}

std::string_view TKxDataset::Record::raw(int column) const
{
    return dataset->valueIn(dataset->m_rows[std::size_t(row)].block, column);
}

std::vector<QVariant> TKxDataset::rowValues(int physical) const
{
    std::vector<QVariant> values(m_fields.size());
    const Record record{this, physical};
    for (int c = 0; c < fieldCount(); ++c)
        values[std::size_t(c)] = record.value(c);
    return values;
}

// ---------------------------------------------------------------- sort and filter

void TKxDataset::sortBy(int column, bool ascending)
{
    // Ignored while editing or for a column out of range.
    if (column < 0 || column >= fieldCount() || isEditing())
        return;
    const Bookmark mark = bookmark();
    emit aboutToReset();
    m_sortColumn = column;
    m_sortAscending = ascending;
    applySort();
    rebuildView();
    emit dataReset();
    // The current row is found again by bookmark; if the view no longer holds it, the first row
    // becomes current.
    if (!gotoBookmark(mark))
        setCurrent(m_view.empty() ? -1 : 0);
}

void TKxDataset::applySort()
{
    // m_order is rebuilt from the live blocks in slot order. With no sort column that is arrival
    // order, and a row added by post moves to the end.
    m_order.resize(m_rows.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].block)
            m_order[n++] = int(i);
    m_order.resize(n);
    if (m_sortColumn < 0)
        return;
    const int column = m_sortColumn;
    const TKxField &f = m_fields[std::size_t(column)];
    const bool asc = m_sortAscending;
    auto isNullRow = [&](int r) { return nullIn(m_rows[std::size_t(r)].block, column); };
    auto rawOf = [&](int r) { return valueIn(m_rows[std::size_t(r)].block, column); };
    // Keys are extracted once; nulls sort before every value.
    if (f.isNumeric()) {
        // Numeric keys are parsed once per row: Float as double, the other numeric types as raw
        // Decimal values.
        struct Key { bool null; Decimal::Raw number; double real; };
        std::vector<Key> keys(m_rows.size());
        const bool real = f.type == TKxFieldType::Float;
        for (int r : m_order) {
            Key &k = keys[std::size_t(r)];
            k.null = isNullRow(r);
            if (!k.null) {
                const std::string_view raw = rawOf(r);
                if (real)
                    std::from_chars(raw.data(), raw.data() + raw.size(), k.real);
                else
                    k.number = Decimal::fromText(raw).raw();
            }
        }
        // stable_sort keeps rows with equal keys in slot order.
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const Key &ka = keys[std::size_t(a)];
            const Key &kb = keys[std::size_t(b)];
            if (ka.null != kb.null)
                return asc ? ka.null : kb.null;
            if (ka.null)
                return false;
            const bool less = real ? ka.real < kb.real : ka.number < kb.number;
            const bool greater = real ? ka.real > kb.real : ka.number > kb.number;
            return asc ? less : greater;
        });
        return;
    }
    // Text: each value folded to upper case once into one buffer, then
    // compared with memcmp.
    // Each value is found once (finding it walks the row's separators).
    std::vector<std::string_view> raws(m_rows.size());
    // Folding covers ASCII only, so non-ASCII text sorts by its UTF-8 bytes.
    std::size_t total = 0;
    for (int r : m_order) {
        raws[std::size_t(r)] = rawOf(r);
        total += raws[std::size_t(r)].size();
    }
    std::string folded;
    folded.resize(total);
    struct TextKey { quint32 offset; quint32 length; bool null; };
    std::vector<TextKey> keys(m_rows.size());
    std::size_t pos = 0;
    for (int r : m_order) {
        TextKey &k = keys[std::size_t(r)];
        k.null = isNullRow(r);
        const std::string_view raw = raws[std::size_t(r)];
        k.offset = quint32(pos);
        k.length = quint32(raw.size());
        for (char c : raw)
            folded[pos++] = char(foldAscii(static_cast<unsigned char>(c)));
    }
    const char *base = folded.data();
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const TextKey &ka = keys[std::size_t(a)];
        const TextKey &kb = keys[std::size_t(b)];
        if (ka.null != kb.null)
            return asc ? ka.null : kb.null;
        if (ka.null)
            return false;
        const int cmp = std::memcmp(base + ka.offset, base + kb.offset, std::min(ka.length, kb.length));
        // With an equal prefix the shorter value is smaller, so 'AB' sorts before 'ABC'.
        const int order = cmp != 0 ? cmp : (ka.length < kb.length ? -1 : (ka.length > kb.length ? 1 : 0));
        return asc ? order < 0 : order > 0;
    });
}

bool TKxDataset::rowMatches(int physical) const
{
    return !m_filterFn || m_filterFn(Record{this, physical});
}

void TKxDataset::rebuildView()
{
    // m_order is rebuilt when its length differs from the number of live blocks, as after open has
    // read new rows.
    if (m_order.size() != std::size_t(std::count_if(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.block; })))
        applySort();
    m_view.clear();
    // The keyword applies only while filtering is on; the filter function applies whenever one is
    // set.
    const bool useKeyword = m_filtered && !m_keywordUpper.isEmpty();
    if (!useKeyword && !m_filterFn) {
        m_view = m_order;
        return;
    }
    m_view.reserve(m_order.size());
    // An ASCII keyword is searched in the raw row bytes. Any other keyword is matched after
    // decoding each row to QString and upper-casing it, which also folds non-ASCII letters.
    if (useKeyword && m_keywordAscii) {
        const FoldedSearcher searcher(m_keywordUpper);
        for (int r : m_order) {
            if (searcher.containedIn(rowTextIn(m_rows[std::size_t(r)].block)) && rowMatches(r))
                m_view.push_back(r);
        }
        return;
    }
    const QString upper = QString::fromUtf8(m_keywordUpper);
    for (int r : m_order) {
        if (useKeyword) {
            const std::string_view text = rowTextIn(m_rows[std::size_t(r)].block);
            if (!QString::fromUtf8(text.data(), qsizetype(text.size())).toUpper().contains(upper))
                continue;
        }
        if (rowMatches(r))
            m_view.push_back(r);
    }
}

// After the view changed: the same row when it is still seen, otherwise the first.
void TKxDataset::returnTo(Bookmark mark)
{
    if (gotoBookmark(mark))
        return;
    // m_current is set to -1 so currentChanged is sent even when the position number stays the
    // same, since the row at it may differ.
    m_current = -1;
    setCurrent(m_view.empty() ? -1 : 0, false);
    emit currentChanged(m_current);
}

void TKxDataset::setFilterKeyword(const QString &keyword)
{
    const Bookmark mark = bookmark();
    emit aboutToReset();
    m_keyword = keyword;
    const QString trimmed = keyword.trimmed();
    // The row text is compared with the keyword as typed (only an empty
    // keyword is judged after trimming).
    m_keywordUpper = trimmed.isEmpty() ? QByteArray() : keyword.toUpper().toUtf8();
    m_keywordAscii = true;
    // Any byte of 0x80 or above marks the keyword as non-ASCII.
    for (char c : std::as_const(m_keywordUpper))
        if (static_cast<unsigned char>(c) >= 0x80)
            m_keywordAscii = false;
    rebuildView();
    emit dataReset();
    returnTo(mark);
}

void TKxDataset::setFilterFunction(std::function<bool(const Record &)> fn)
{
    emit aboutToReset();
    m_filterFn = std::move(fn);
    rebuildView();
    emit dataReset();
    // A new filter function always moves to the first row; the current row is not kept.
    setCurrent(m_view.empty() ? -1 : 0, true);
}

void TKxDataset::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    const Bookmark mark = bookmark();
    emit aboutToReset();
    m_filtered = on;
    rebuildView();
    emit dataReset();
    returnTo(mark);
}

// ---------------------------------------------------------------- bookmarks

// A bookmark is the row's place in the arena plus one: it stays the same
// while the rows are sorted, filtered or edited.
TKxDataset::Bookmark TKxDataset::bookmark() const
{
    // 0 means no current row; gotoBookmark refuses it.
    if (m_current < 0 || m_current >= int(m_view.size()))
        return 0;
    return physicalRow(m_current) + 1;
}

bool TKxDataset::bookmarkValid(Bookmark mark) const
{
    // The slot must hold a live block and appear in the view, which is a linear search.
    return mark > 0 && mark <= Bookmark(m_rows.size()) && m_rows[std::size_t(mark - 1)].block
        && std::find(m_view.begin(), m_view.end(), int(mark - 1)) != m_view.end();
}

bool TKxDataset::gotoBookmark(Bookmark mark)
{
    if (mark <= 0)
        return false;
    const auto it = std::find(m_view.begin(), m_view.end(), int(mark - 1));
    if (it == m_view.end())
        return false;
    // Cleared so the move is reported even when the view position is unchanged.
    m_current = -1;
    setCurrent(int(it - m_view.begin()));
    return true;
}

// ---------------------------------------------------------------- editing

void TKxDataset::checkBrowse(const char *operation) const
{
    if (m_state == Inactive)
        throw EProgramError(QStringLiteral("Data belum dibuka (%1)").arg(QLatin1String(operation)));
    if (m_readOnly)
        throw EProgramError(QStringLiteral("Data hanya bisa dibaca"));
}

void TKxDataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void TKxDataset::edit()
{
    if (isEditing())
        return;
    checkBrowse("edit");
    if (m_current < 0)
        throw EProgramError(QStringLiteral("Tidak ada data yang diubah"));
    for (auto &hook : BeforeEdit)
        hook(*this);
    // The old values are later used in writeRow's WHERE clause and stale-value check. m_modified
    // records which columns setValue touched.
    m_oldValues = rowValues(physicalRow(m_current));
    m_buffer = m_oldValues;
    m_modified.assign(m_fields.size(), false);
    setState(Edit);
}

void TKxDataset::insert()
{
    if (isEditing())
        post();
    checkBrowse("insert");
    // m_insertAt is the view position the new row takes on post.
    m_insertAt = m_current < 0 ? 0 : m_current;
    m_oldValues.assign(m_fields.size(), QVariant());
    m_buffer.assign(m_fields.size(), QVariant());
    m_modified.assign(m_fields.size(), false);
    setState(Insert);
    try {
        // OnNewRecord hooks can fill defaults. A throwing hook cancels the insert before the
        // exception goes on.
        for (auto &hook : OnNewRecord)
            hook(*this);
    } catch (...) {
        cancel();
        throw;
    }
}

void TKxDataset::append()
{
    if (isEditing())
        post();
    checkBrowse("append");
    insert();
    // insert chose the current position; append moves it to the end of the view.
    m_insertAt = int(m_view.size());
}

void TKxDataset::setValue(int column, const QVariant &value)
{
    if (!isEditing())
        throw EProgramError(QStringLiteral("Data tidak sedang diubah"));
    if (column < 0 || column >= fieldCount())
        throw EProgramError(QStringLiteral("Kolom ke-%1 tidak ada").arg(column));
    QVariant v = value;
    // Empty text in a non-text column means null.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty()
        && m_fields[std::size_t(column)].type != TKxFieldType::Text)
        v = QVariant();
    m_buffer[std::size_t(column)] = v;
    m_modified[std::size_t(column)] = true;
    emit fieldChanged(column);
    // Only Edit has a row in the view to report; an inserted row has none until post.
    if (m_state == Edit)
        emit rowChanged(m_current);
}

void TKxDataset::setValue(const QString &column, const QVariant &value)
{
    setValue(requireField(column), value);
}

QVariant TKxDataset::oldValue(const QString &column) const
{
    const int c = requireField(column);
    if (isEditing())
        return m_oldValues[std::size_t(c)];
    return value(c);
}

bool TKxDataset::fieldModified(int column) const
{
    return isEditing() && column >= 0 && column < int(m_modified.size()) && m_modified[std::size_t(column)];
}

void TKxDataset::post()
{
    if (!isEditing())
        return;
    for (auto &hook : BeforePost)
        hook(*this);
    const PostKind kind = m_state == Insert ? PostKind::Insert : PostKind::Update;
    std::vector<QVariant> newValues = m_buffer;
    // If writeRow throws, this stays true and the state, buffer and old values are left intact, so
    // the edit can be tried again.
    m_writeFailed = true;   // until the server took the row
    writeRow(kind, m_oldValues, newValues);
    m_writeFailed = false;

    // newValues may now hold a key the server generated.
    const Row stored = storeValues(newValues);
    if (kind == PostKind::Update) {
        const int physical = physicalRow(m_current);
        // The old block stays in the arena until resetRows.
        m_rows[std::size_t(physical)] = stored;
        m_buffer.clear();
        setState(Browse);
        emit rowChanged(m_current);
    } else {
        const int physical = int(m_rows.size());
        m_rows.push_back(stored);
        // The new row stays where it was inserted until the next refresh.
        const int viewPos = std::clamp(m_insertAt, 0, int(m_view.size()));
        // The new row goes into m_order just before the row it displaces in the view, or at the
        // end, so order and view agree until the next applySort.
        const int orderPos = viewPos < int(m_view.size())
            ? int(std::find(m_order.begin(), m_order.end(), m_view[std::size_t(viewPos)]) - m_order.begin())
            : int(m_order.size());
        m_order.insert(m_order.begin() + orderPos, physical);
        m_view.insert(m_view.begin() + viewPos, physical);
        m_buffer.clear();
        setState(Browse);
        emit rowInserted(viewPos);
        m_current = -1;
        setCurrent(viewPos);
    }
    for (auto &hook : AfterPost)
        hook(*this);
}

void TKxDataset::cancel()
{
    if (!isEditing())
        return;
    // Nothing was stored during an edit, so dropping the buffers is enough to undo it.
    for (auto &hook : BeforeCancel)
        hook(*this);
    m_buffer.clear();
    m_oldValues.clear();
    m_modified.clear();
    setState(Browse);
    emit rowChanged(m_current);
    emit currentChanged(m_current);
}

void TKxDataset::deleteRecord()
{
    if (isEditing())
        cancel();
    checkBrowse("delete");
    if (m_current < 0)
        return;
    for (auto &hook : BeforeDelete)
        hook(*this);
    const int physical = physicalRow(m_current);
    std::vector<QVariant> oldValues = rowValues(physical);
    std::vector<QVariant> newValues = oldValues;
    m_writeFailed = true;
    writeRow(PostKind::Delete, oldValues, newValues);
    m_writeFailed = false;
    const int removed = m_current;
    // The slot stays, with a null block, so the slots and bookmarks of other rows keep their
    // meaning; applySort skips it.
    m_rows[std::size_t(physical)].block = nullptr;
    m_order.erase(std::find(m_order.begin(), m_order.end(), physical));
    m_view.erase(m_view.begin() + removed);
    emit rowRemoved(removed);
    m_current = -1;
    // The row that moved into the removed place becomes current, or the new last row.
    setCurrent(std::min(removed, int(m_view.size()) - 1));
    if (m_view.empty())
        emit currentChanged(-1);
    for (auto &hook : AfterDelete)
        hook(*this);
}

void TKxDataset::setUpdateTable(const QString &table, const QStringList &keyFields)
{
    m_updateTable = table;
    m_keyFields = keyFields;
}

QString TKxDataset::updateTable() const
{
    // Without a table set, the table is the one all columns come from. Columns with no table name
    // are ignored, and columns from two tables give an empty name, which blocks writing.
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    QString table;
    for (const TKxField &f : m_fields) {
        if (f.tableName.isEmpty())
            continue;
        if (table.isEmpty())
            table = f.tableName;
        else if (table.compare(f.tableName, Qt::CaseInsensitive) != 0)
            return QString();
    }
    return table;
}

QStringList TKxDataset::keyFields() const
{
    if (!m_keyFields.isEmpty())
        return m_keyFields;
    const QString table = updateTable();
    QStringList keys;
    // When no table can be found, primary-key columns of any table count.
    for (const TKxField &f : m_fields)
        if (f.primaryKey && (table.isEmpty() || f.tableName.compare(table, Qt::CaseInsensitive) == 0))
            keys << f.name;
    return keys;
}

void TKxDataset::setReadOnlyFields(const QStringList &fields)
{
    m_readOnlyFields = fields;
}

void TKxDataset::writeRow(PostKind kind, const std::vector<QVariant> &oldValues, std::vector<QVariant> &newValues)
{
    // A PostHandler replaces the SQL below entirely and may change newValues.
    if (PostHandler) {
        PostContext context{kind, *this, oldValues, newValues};
        PostHandler(context);
        return;
    }
    if (!m_connection)
        throw EProgramError(QStringLiteral("Query belum terhubung ke database"));
    const QString table = updateTable();
    const QStringList keys = keyFields();
    // An insert needs no key; an update or delete does.
    if (table.isEmpty() || (kind != PostKind::Insert && keys.isEmpty()))
        throw EProgramError(QStringLiteral("Data ini tidak dapat disimpan langsung dari daftar"));

    auto writable = [&](int c) {
        const TKxField &f = m_fields[std::size_t(c)];
        if (m_readOnlyFields.contains(f.name, Qt::CaseInsensitive))
            return false;
        // A column with no table name is written only when the update table was set explicitly.
        return f.tableName.isEmpty() ? !m_updateTable.isEmpty()
                                     : f.tableName.compare(table, Qt::CaseInsensitive) == 0;
    };
    auto columnName = [&](int c) {
        const TKxField &f = m_fields[std::size_t(c)];
        return QuoteIdent(f.originName.isEmpty() ? f.name : f.originName);
    };
    QStringList whereFields;
    QStringList whereValues;
    for (const QString &key : keys) {
        const int c = requireField(key);
        whereFields << columnName(c);
        // The WHERE clause uses the old key values, so a row whose key was edited is still found.
        whereValues << SqlLiteral(oldValues[std::size_t(c)]);
    }

    TKxSQL sql;
    sql.TableName = QuoteIdent(table);
    if (kind == PostKind::Delete) {
        m_connection->exec(TKxSQL::BuildDelete(sql.TableName, whereFields, whereValues, false));
        return;
    }
    QStringList fields;
    QStringList values;
    std::vector<std::pair<QString, QVariant>> written;
    for (int c = 0; c < fieldCount(); ++c) {
        if (!writable(c))
            continue;
        const QVariant &v = newValues[std::size_t(c)];
        // An insert writes every non-null value plus any column touched, even one set to NULL; an
        // update writes only the touched columns.
        const bool changed = kind == PostKind::Insert ? !v.isNull() || m_modified[std::size_t(c)]
                                                      : m_modified[std::size_t(c)];
        if (!changed)
            continue;
        fields << columnName(c);
        values << SqlLiteral(v);
        const TKxField &f = m_fields[std::size_t(c)];
        written.emplace_back(f.originName.isEmpty() ? f.name : f.originName, v);
    }
    // Text lengths are checked against the table's columns before anything is sent.
    CheckTextLengths(*m_connection, table, written);
    if (kind == PostKind::Update) {
        // An update that touched no writable column sends nothing.
        if (fields.isEmpty())
            return;
        // Only the changed columns are written, each onto the value it had
        // when it was read: a change made meanwhile elsewhere to one of
        // them is refused (StaleDataMessage), never overwritten; changes to
        // the other columns stay as they are. Compared inside the save's
        // transaction, on the row locked for it.
        QStringList where;
        for (int i = 0; i < whereFields.size(); ++i)
            where << whereFields[i] + QLatin1Char('=') + whereValues[i];
        m_connection->inTransaction([&](TKxConnection &tx) {
            auto stored = tx.select(QStringLiteral("select %1 from %2 where %3 for update")
                                        .arg(fields.join(QLatin1Char(',')), sql.TableName, where.join(QStringLiteral(" and "))));
            if (stored->recordCount() == 0)
                throw EValidation(GoneMessage());
            int i = 0;
            for (int c = 0; c < fieldCount(); ++c) {
                if (!writable(c) || !m_modified[std::size_t(c)])
                    continue;
                // The stored value of each written column is compared with its old value, as text
                // from RowValueText. The check and the UPDATE run in one transaction, on the row
                // locked by FOR UPDATE.
                if (RowValueText(stored->valueAt(0, i)) != RowValueText(oldValues[std::size_t(c)]))
                    throw EValidation(StaleDataMessage());
                ++i;
            }
            tx.exec(TKxSQL::BuildUpdate(sql.TableName, fields, values, whereFields, whereValues, false));
        });
        return;
    }
    if (fields.isEmpty()) {
        // With no column to write, an INSERT is sent with an empty column list and empty VALUES.
        m_connection->exec(QStringLiteral("INSERT INTO %1 () VALUES ()").arg(sql.TableName));
    } else {
        sql.Fields = fields;
        sql.AddRow(values);
        m_connection->exec(sql.InsertText());
    }
    // A key made by the server comes back into the row.
    const quint64 id = m_connection->lastInsertId();
    // An id of 0 means none was generated and newValues stay as posted. Otherwise only
    // auto-increment columns left NULL receive the id.
    if (id != 0) {
        for (int c = 0; c < fieldCount(); ++c) {
            const TKxField &f = m_fields[std::size_t(c)];
            if (f.autoIncrement && newValues[std::size_t(c)].isNull())
                newValues[std::size_t(c)] = QVariant::fromValue(qint64(id));
        }
    }
}

qint64 TKxDataset::memoryUsage() const
{
    // Counts the arena plus the capacity of the three index vectors; the edit buffers are not
    // included.
    return m_allocated + qint64(m_rows.capacity() * sizeof(Row)) + qint64(m_order.capacity() * sizeof(int))
        + qint64(m_view.capacity() * sizeof(int));
}
