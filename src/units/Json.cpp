/*
 * Reads JSON text into TJson trees, writes them back, and converts member values to typed results.
 * Parser walks the byte array with one position and one method per kind of value. It throws
 * EValidation with line and column at the first error. Numbers stay as their source text, checked
 * against one shared pattern that TJson::number also enforces. TJson holds its kind plus a flag, a
 * text, an item vector or an ordered member vector, and write serialises it recursively. JsonValue
 * functions turn a member into text, numbers, ids, flags or dates, treating null as empty and
 * throwing EValidation on other kinds.
 */
#include "units/Json.h"

#include "units/KxErrors.h"

#include <QRegularExpression>

namespace {

const QRegularExpression &numberPattern()
{
    // The pattern accepts JSON number grammar only: an optional '-', no leading zeros or '+', and
    // an optional fraction and exponent. "01" and "+1" fail, while "-0.5e3" passes.
    static const QRegularExpression pattern(QStringLiteral(R"(^-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?$)"));
    return pattern;
}

class Parser
{
public:
    // The Parser holds a reference, so the byte array must outlive it; TJson::parse uses it within
    // one call.
    explicit Parser(const QByteArray &text)
        : m_text(text)
    {
    }

    TJson document()
    {
        skipSpace();
        TJson value = parseValue(0);
        skipSpace();
        if (m_pos < m_text.size())
            fail(QStringLiteral("teks lebih setelah nilai"));
        return value;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // Line and column both start at 1 and are counted from the start up to m_pos; each newline
        // starts the next line at column 1.
        int line = 1, column = 1;
        for (int i = 0; i < m_pos && i < m_text.size(); ++i) {
            if (m_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw EValidation(QStringLiteral("JSON tidak sah pada baris %1 kolom %2: %3").arg(line).arg(column).arg(what));
    }

    void skipSpace()
    {
        while (m_pos < m_text.size()
               && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }

    char peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

    void expect(const char *word)
    {
        // The exact word must sit at m_pos, so "tru" or "nul" fails here.
        const int length = int(qstrlen(word));
        if (m_text.mid(m_pos, length) != word)
            fail(QStringLiteral("nilai tidak dikenal"));
        m_pos += length;
    }

    TJson parseValue(int depth)
    {
        // Nesting beyond 64 levels of objects and arrays is refused before recursing further,
        // which bounds the depth of recursion.
        if (depth > 64)
            fail(QStringLiteral("terlalu dalam"));
        switch (peek()) {
        case '{':
            return parseObject(depth);
        case '[':
            return parseArray(depth);
        case '"':
            return TJson::string(parseString());
        case 't':
            expect("true");
            return TJson::boolean(true);
        case 'f':
            expect("false");
            return TJson::boolean(false);
        case 'n':
            expect("null");
            return TJson::null();
        default:
            // Every character that starts no other kind, including the end of text, lands in
            // parseNumber, which reports it.
            return parseNumber();
        }
    }

    TJson parseObject(int depth)
    {
        ++m_pos;
        TJson object = TJson::object();
        skipSpace();
        if (peek() == '}') {
            ++m_pos;
            return object;
        }
        for (;;) {
            skipSpace();
            // This also rejects a trailing comma, since a key must follow each ','; {"a":1,} fails
            // here. A repeated key fails just below rather than replacing the earlier one.
            if (peek() != '"')
                fail(QStringLiteral("nama kunci diharapkan"));
            const QString key = parseString();
            if (object.contains(key))
                fail(QStringLiteral("kunci \"%1\" muncul dua kali").arg(key));
            skipSpace();
            if (peek() != ':')
                fail(QStringLiteral("':' diharapkan"));
            ++m_pos;
            skipSpace();
            object.insert(key, parseValue(depth + 1));
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == '}') {
                ++m_pos;
                return object;
            }
            fail(QStringLiteral("',' atau '}' diharapkan"));
        }
    }

    TJson parseArray(int depth)
    {
        ++m_pos;
        TJson array = TJson::array();
        skipSpace();
        if (peek() == ']') {
            ++m_pos;
            return array;
        }
        for (;;) {
            skipSpace();
            // A trailing comma in an array reaches parseValue with ']' and fails as an unknown
            // value.
            array.append(parseValue(depth + 1));
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == ']') {
                ++m_pos;
                return array;
            }
            fail(QStringLiteral("',' atau ']' diharapkan"));
        }
    }

    QString parseString()
    {
        ++m_pos;
        QByteArray bytes;
        QString out;
        auto flush = [&] {
            out += QString::fromUtf8(bytes);
            bytes.clear();
        };
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"') {
                flush();
                return out;
            }
            // Raw control characters below 0x20 are refused; inside a string they must appear only
            // as escapes.
            if (uchar(c) < 0x20)
                fail(QStringLiteral("karakter kendali di dalam teks"));
            if (c != '\\') {
                bytes += c;
                continue;
            }
            if (m_pos >= m_text.size())
                break;
            const char e = m_text[m_pos++];
            switch (e) {
            case '"': bytes += '"'; break;
            case '\\': bytes += '\\'; break;
            case '/': bytes += '/'; break;
            case 'b': bytes += '\b'; break;
            case 'f': bytes += '\f'; break;
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case 'u': {
                flush();
                char16_t unit = hex4();
                if (QChar::isHighSurrogate(unit) && m_text.mid(m_pos, 2) == "\\u") {
                    m_pos += 2;
                    const char16_t low = hex4();
                    out += QChar(unit);
                    unit = low;
                }
                out += QChar(unit);
                break;
            }
            default:
                fail(QStringLiteral("escape tidak dikenal"));
            }
        }
        fail(QStringLiteral("teks tidak ditutup"));
    }

    char16_t hex4()
    {
        bool ok = false;
        const uint value = QByteArray(m_text.mid(m_pos, 4)).toUInt(&ok, 16);
        if (!ok || m_text.mid(m_pos, 4).size() != 4)
            fail(QStringLiteral("\\u tanpa empat digit heksadesimal"));
        m_pos += 4;
        return char16_t(value);
    }

    TJson parseNumber()
    {
        const int start = m_pos;
        // The longest run of number characters is taken, then validated whole. On failure m_pos
        // goes back to start, so the reported column points at the value.
        while (m_pos < m_text.size() && QByteArrayView("+-.0123456789eE").contains(m_text[m_pos]))
            ++m_pos;
        const QString text = QString::fromLatin1(m_text.mid(start, m_pos - start));
        if (text.isEmpty() || !numberPattern().match(text).hasMatch()) {
            m_pos = start;
            fail(QStringLiteral("nilai tidak dikenal"));
        }
        // The number is kept as text, so digits beyond double precision survive a parse and a
        // write.
        return TJson::number(text);
    }

    const QByteArray &m_text;
    int m_pos = 0;
};

void writeString(QByteArray &out, const QString &text)
{
    out += '"';
    // Plain characters go in runs, so that a character outside the basic
    // plane (two UTF-16 units) is encoded whole, never half by half.
    qsizetype run = 0;
    // Copies text[run, end) as UTF-8; run is the index just after the last escaped unit.
    auto flush = [&](qsizetype end) {
        if (end > run)
            out += QStringView(text).mid(run, end - run).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char *escape = nullptr;
        switch (c) {
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '\t': escape = "\\t"; break;
        default:
            // Characters from 0x20 up stay in the current run; '/' is not escaped.
            if (c >= 0x20)
                continue;
        }
        flush(i);
        run = i + 1;
        if (escape)
            out += escape;
        else
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0')).toLatin1();
    }
    flush(text.size());
    out += '"';
}

} // namespace

TJson TJson::boolean(bool value)
{
    TJson v;
    v.m_type = Bool;
    v.m_bool = value;
    return v;
}

TJson TJson::number(const QString &text)
{
    // This uses the parser's pattern, so every stored Number is valid JSON text. A bad text throws
    // EProgramError, not EValidation.
    if (!numberPattern().match(text).hasMatch())
        throw EProgramError(QStringLiteral("Bukan angka JSON: %1").arg(text));
    TJson v;
    v.m_type = Number;
    v.m_text = text;
    return v;
}

TJson TJson::number(qint64 value)
{
    return number(QString::number(value));
}

TJson TJson::number(const Decimal &value)
{
    return number(value.toString());
}

TJson TJson::string(const QString &value)
{
    TJson v;
    v.m_type = String;
    v.m_text = value;
    return v;
}

TJson TJson::array()
{
    TJson v;
    v.m_type = Array;
    return v;
}

TJson TJson::object()
{
    TJson v;
    v.m_type = Object;
    return v;
}

TJson TJson::fromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return null();
    // Decimal is a user type, so it is checked before the switch on built-in type ids.
    if (value.userType() == qMetaTypeId<Decimal>())
        return number(value.value<Decimal>());
    switch (value.typeId()) {
    case QMetaType::Bool:
        return boolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Integers go through their decimal string, so 64-bit values keep every digit.
        return number(value.toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return number(Decimal::fromDouble(value.toDouble()));
    // Dates and times become fixed ISO-style strings, and byte arrays become base64 text. Anything
    // else uses QVariant::toString.
    case QMetaType::QDate:
        return string(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QDateTime:
        return string(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QTime:
        return string(value.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QByteArray:
        return string(QString::fromLatin1(value.toByteArray().toBase64()));
    default:
        return string(value.toString());
    }
}

QString TJson::typeName(Type type)
{
    switch (type) {
    case Null: return QStringLiteral("null");
    case Bool: return QStringLiteral("true/false");
    case Number: return QStringLiteral("angka");
    case String: return QStringLiteral("teks");
    case Array: return QStringLiteral("larik");
    case Object: return QStringLiteral("objek");
    }
    return QString();
}

TJson &TJson::append(const TJson &value)
{
    // append turns any value into an Array and keeps its earlier items. The returned reference
    // points into m_items and becomes stale after the next append.
    m_type = Array;
    m_items.push_back(value);
    return m_items.back();
}

bool TJson::contains(const QString &key) const
{
    for (const auto &member : m_members)
        if (member.first == key)
            return true;
    return false;
}

const TJson &TJson::operator[](const QString &key) const
{
    // A missing key gives one shared default-constructed value and inserts nothing, so the
    // returned reference stays valid for the program's life.
    static const TJson absent;
    for (const auto &member : m_members)
        if (member.first == key)
            return member.second;
    return absent;
}

TJson &TJson::insert(const QString &key, const TJson &value)
{
    // insert turns the value into an Object. An existing key is overwritten in place and keeps its
    // position; a new key goes at the end.
    m_type = Object;
    for (auto &member : m_members)
        if (member.first == key) {
            member.second = value;
            return member.second;
        }
    m_members.emplace_back(key, value);
    return m_members.back().second;
}

QByteArray TJson::toText(bool indent) const
{
    QByteArray out;
    write(out, indent, 0);
    return out;
}

void TJson::write(QByteArray &out, bool indent, int depth) const
{
    // With indent, items sit two spaces deeper than their closing bracket. {"a":[1]} becomes five
    // lines: {, two spaces then "a": [, four spaces then 1, two spaces then ], and }. Without
    // indent, nothing but the tokens is written.
    const QByteArray pad = indent ? QByteArray(2 * (depth + 1), ' ') : QByteArray();
    const QByteArray closePad = indent ? QByteArray(2 * depth, ' ') : QByteArray();
    const char *newline = indent ? "\n" : "";
    switch (m_type) {
    case Null:
        out += "null";
        break;
    case Bool:
        out += m_bool ? "true" : "false";
        break;
    case Number:
        out += m_text.toLatin1();
        break;
    case String:
        writeString(out, m_text);
        break;
    case Array:
        // Empty arrays and objects are written on one line even when indenting.
        if (m_items.empty()) {
            out += "[]";
            break;
        }
        out += '[';
        out += newline;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            out += pad;
            m_items[i].write(out, indent, depth + 1);
            if (i + 1 < m_items.size())
                out += ',';
            out += newline;
        }
        out += closePad + ']';
        break;
    case Object:
        if (m_members.empty()) {
            out += "{}";
            break;
        }
        out += '{';
        out += newline;
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            out += pad;
            writeString(out, m_members[i].first);
            out += indent ? ": " : ":";
            m_members[i].second.write(out, indent, depth + 1);
            if (i + 1 < m_members.size())
                out += ',';
            out += newline;
        }
        out += closePad + '}';
        break;
    }
}

TJson TJson::parse(const QByteArray &text)
{
    return Parser(text).document();
}

namespace JsonValue {

namespace {

[[noreturn]] void wrongType(const TJson &value, const QString &key, const QString &expected)
{
    throw EValidation(QStringLiteral("Nilai \"%1\" harus %2, bukan %3").arg(key, expected, TJson::typeName(value.type())),
                      key);
}

} // namespace

QString toText(const TJson &value, const QString &key)
{
    // Null reads as an empty string, and numbers are accepted and returned as their source text.
    if (value.isNull())
        return QString();
    if (value.isString() || value.isNumber())
        return value.text();
    wrongType(value, key, QStringLiteral("teks"));
}

Decimal toDecimal(const TJson &value, const QString &key)
{
    if (value.isNull())
        return Decimal();
    if (value.isNumber() || value.isString()) {
        if (const auto d = Decimal::parse(QStringView(value.text().trimmed())))
            return *d;
        throw EValidation(QStringLiteral("Nilai \"%1\" bukan angka: %2").arg(key, value.text()), key);
    }
    wrongType(value, key, QStringLiteral("angka"));
}

qint64 toInteger(const TJson &value, const QString &key)
{
    if (value.isNull())
        return 0;
    if (value.isNumber() || value.isString()) {
        bool ok = false;
        // The check works on the text, so "1.0" or "1e3" is refused as not an integer even though
        // each is a JSON number.
        const qint64 n = value.text().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        throw EValidation(QStringLiteral("Nilai \"%1\" bukan bilangan bulat: %2").arg(key, value.text()), key);
    }
    wrongType(value, key, QStringLiteral("bilangan bulat"));
}

QVariant toId(const TJson &value, const QString &key)
{
    // Null gives an invalid QVariant, where toInteger gives 0, so a missing id stays distinct from
    // id 0.
    if (value.isNull())
        return QVariant();
    return QVariant::fromValue(toInteger(value, key));
}

bool toBool(const TJson &value, const QString &key)
{
    if (value.isBool())
        return value.toBool();
    if (value.isNull())
        return false;
    // Besides true and false, only the numbers 0 and 1 are accepted, by their exact text; "1.0" or
    // "2" is a type error.
    if (value.isNumber() && (value.text() == QLatin1String("0") || value.text() == QLatin1String("1")))
        return value.text() == QLatin1String("1");
    wrongType(value, key, QStringLiteral("true/false"));
}

QDate toDate(const TJson &value, const QString &key)
{
    // A null value gives an invalid QDateTime and so an invalid QDate.
    return toDateTime(value, key).date();
}

QDateTime toDateTime(const TJson &value, const QString &key)
{
    if (value.isNull())
        return QDateTime();
    if (!value.isString())
        wrongType(value, key, QStringLiteral("tanggal"));
    QString text = value.text().trimmed();
    // Replacing 'T' lets "YYYY-MM-DDTHH:MM:SS" through. A 10-character text is read as a date at
    // midnight; any other length must match the seconds form exactly.
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime result;
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            result = QDateTime(date, QTime(0, 0));
    } else {
        result = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (!result.isValid())
        throw EValidation(
            QStringLiteral("Nilai \"%1\" bukan tanggal YYYY-MM-DD atau YYYY-MM-DD HH:MM:SS: %2").arg(key, value.text()),
            key);
    return result;
}

} // namespace JsonValue
