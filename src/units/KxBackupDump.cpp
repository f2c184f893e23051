#include "units/KxBackupDump.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Reads a dump line by line as the command-line client would split it into
// statements: quotes, back quotes and comments are respected, "DELIMITER x"
// lines change the delimiter, and the text of executable comments
// ("/*!40101 SET NAMES utf8mb4 */") counts as statement text. Of each
// statement only its head is kept, plus the number of row tuples after
// VALUES for an INSERT.
class DumpScanner
{
public:
    DumpScanner(TKxDumpOutline &outline, const QStringList &schemas)
        : m_outline(outline)
        , m_schemas(schemas)
    {
    }

    void line(const QByteArray &text);
    void finish();

private:
    enum State { Normal, SingleQuote, DoubleQuote, BackTick, BlockComment };

    void append(char c);
    void endWord();
    // A name just read (a word or a back-quoted name); a "." right after it
    // makes it a qualifier.
    void nameRead(const QByteArray &name);
    void qualifierMet();
    void clientCommand(const QString &command);
    void endStatement();
    bool delimiterAt(const QByteArray &text, qsizetype i) const;

    TKxDumpOutline &m_outline;
    QStringList m_schemas;
    State m_state = Normal;
    bool m_inExecutableComment = false;
    QByteArray m_delimiter = ";";
    QByteArray m_head;
    bool m_hasText = false;
    QByteArray m_lastHead;
    // INSERT tuples: parentheses depth outside quotes, and whether VALUES
    // was passed at depth 0 (ON ... after the tuples ends the count).
    int m_depth = 0;
    bool m_afterValues = false;
    qint64 m_tuples = 0;
    QByteArray m_word;
    QByteArray m_quotedName;      // the back-quoted name being read
    QByteArray m_lastName;        // the name before the next token, if any
};

// The client's own commands by their long names; at the start of a
// statement the client runs them instead of sending them.
bool isClientCommandWord(const QByteArray &word)
{
    static const QList<QByteArray> words{"system", "source", "connect", "tee", "notee", "pager", "nopager", "edit", "prompt",
                                         "rehash", "charset", "warnings", "nowarning", "resetconnection", "query_attributes"};
    return words.contains(word.toLower());
}

constexpr qsizetype HeadLimit = 400;

bool isWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

void DumpScanner::append(char c)
{
    if (c == '\n' || c == '\r' || c == '\t')
        c = ' ';
    if (c != ' ')
        m_hasText = true;
    if (m_head.size() >= HeadLimit || (c == ' ' && (m_head.isEmpty() || m_head.endsWith(' '))))
        return;
    m_head.append(c);
}

void DumpScanner::nameRead(const QByteArray &name)
{
    m_lastName = name;
}

void DumpScanner::qualifierMet()
{
    const QString qualifier = QString::fromUtf8(m_lastName).toLower();
    if (!qualifier.isEmpty() && m_schemas.contains(qualifier))
        m_outline.otherDatabase << QString::fromUtf8(m_head.trimmed()).left(80);
    m_lastName.clear();
}

void DumpScanner::clientCommand(const QString &command)
{
    m_outline.clientCommands << command.left(80);
}

void DumpScanner::endWord()
{
    if (m_word.isEmpty())
        return;
    // The first word of a statement that is one of the client's commands.
    if (!m_hasText || m_head.trimmed() == m_word)
        if (isClientCommandWord(m_word))
            clientCommand(QString::fromLatin1(m_word));
    nameRead(m_word);
    if (m_depth == 0) {
        const QByteArray w = m_word.toUpper();
        if (w == "VALUES" || w == "VALUE")
            m_afterValues = true;
        else if (w == "ON" || w == "SELECT")
            m_afterValues = false;
    }
    m_word.clear();
}

bool DumpScanner::delimiterAt(const QByteArray &text, qsizetype i) const
{
    return text.mid(i, m_delimiter.size()) == m_delimiter;
}

void DumpScanner::line(const QByteArray &raw)
{
    QByteArray text = raw;
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    if (m_state == Normal && !m_inExecutableComment && !m_hasText) {
        const QByteArray trimmed = text.trimmed();
        if (trimmed.size() > 10 && trimmed.left(10).toUpper() == "DELIMITER ") {
            m_delimiter = trimmed.mid(10).trimmed();
            if (m_delimiter.isEmpty())
                m_delimiter = ";";
            return;
        }
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (m_state) {
        case SingleQuote:
        case DoubleQuote:
        case BackTick: {
            const char quote = m_state == SingleQuote ? '\'' : (m_state == DoubleQuote ? '"' : '`');
            if (c == '\\' && m_state != BackTick) {
                append(c);
                if (i + 1 < text.size())
                    append(text[++i]);
                continue;
            }
            append(c);
            if (c == quote && m_state == BackTick && next == '`') {
                // A doubled back quote is part of the name.
                m_quotedName.append(c);
                append(text[++i]);
                continue;
            }
            if (c == quote) {
                if (m_state == BackTick)
                    nameRead(m_quotedName);
                m_state = Normal;
            } else if (m_state == BackTick) {
                m_quotedName.append(c);
            }
            continue;
        }
        case BlockComment:
            if (c == '*' && next == '/') {
                m_state = Normal;
                ++i;
            }
            continue;
        case Normal:
            break;
        }
        if (delimiterAt(text, i)) {
            endWord();
            endStatement();
            i += m_delimiter.size() - 1;
            continue;
        }
        if (m_inExecutableComment && c == '*' && next == '/') {
            endWord();
            m_inExecutableComment = false;
            append(' ');
            ++i;
            continue;
        }
        if (c == '#' || (c == '-' && next == '-' && (i + 2 >= text.size() || text[i + 2] == ' ' || text[i + 2] == '\t'))) {
            endWord();
            break;   // the rest of the line is a comment
        }
        if (c == '/' && next == '*') {
            endWord();
            // "/*!40101 ..." and "/*M!100100 ..." are run by the server
            // unless their version is out of reach (the sandbox line).
            qsizetype j = i + 2;
            if (j < text.size() && text[j] == 'M')
                ++j;
            if (j < text.size() && text[j] == '!' && !m_inExecutableComment) {
                ++j;
                qsizetype digits = j;
                while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
                    ++digits;
                if (text.mid(j, digits - j).toLongLong() < 999999) {
                    m_inExecutableComment = true;
                    i = digits - 1;
                    continue;
                }
            }
            m_state = BlockComment;
            ++i;
            continue;
        }
        if (isWordChar(c)) {
            m_word.append(c);
            append(c);
            continue;
        }
        endWord();
        // "\u db", "\! command", "\. file": the client's commands, run by
        // the client wherever they stand outside quotes.
        if (c == '\\') {
            clientCommand(QString::fromUtf8(text.mid(i, 40)));
            append(c);
            continue;
        }
        if (c == '.') {
            qualifierMet();
            append(c);
            continue;
        }
        if (c != ' ')
            m_lastName.clear();
        if (c == '\'')
            m_state = SingleQuote;
        else if (c == '"')
            m_state = DoubleQuote;
        else if (c == '`') {
            m_state = BackTick;
            m_quotedName.clear();
        } else if (c == '(') {
            if (++m_depth == 1 && m_afterValues)
                ++m_tuples;
        } else if (c == ')')
            --m_depth;
        append(c);
    }
    endWord();
    append(' ');
}

void DumpScanner::endStatement()
{
    const QByteArray head = m_head.trimmed();
    if (m_hasText && !head.isEmpty()) {
        m_lastHead = head;
        const QString text = QString::fromUtf8(head);
        const QString upper = text.toUpper();
        if (upper.contains(QLatin1String("@OLD_CHARACTER_SET_CLIENT")))
            m_outline.fromDumpTool = true;
        static const QRegularExpression createTable(
            QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?([^`\\s(]+)`?"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression insert(
            QStringLiteral("^(?:INSERT|REPLACE)\\s+(?:IGNORE\\s+)?(?:INTO\\s+)?`?([^`\\s(]+)`?"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression otherDatabase(
            QStringLiteral("^(?:USE\\b|(?:CREATE|DROP|ALTER)\\s+(?:DATABASE|SCHEMA)\\b)"),
            QRegularExpression::CaseInsensitiveOption);
        if (const auto m = createTable.match(text); m.hasMatch())
            m_outline.tables << m.captured(1);
        else if (const auto m = insert.match(text); m.hasMatch())
            m_outline.rows[m.captured(1).toLower()] += m_tuples;
        else if (otherDatabase.match(text).hasMatch())
            m_outline.otherDatabase << text.left(80);
    }
    m_head.clear();
    m_hasText = false;
    m_depth = 0;
    m_afterValues = false;
    m_tuples = 0;
    m_word.clear();
    m_lastName.clear();
}

void DumpScanner::finish()
{
    const bool cutInStatement = m_state != Normal || m_inExecutableComment || (m_hasText && !m_head.trimmed().isEmpty());
    if (m_state == Normal && !m_inExecutableComment && !cutInStatement)
        m_outline.complete = true;
    else if (!m_outline.fromDumpTool && m_state == Normal && !m_inExecutableComment) {
        // A hand-made script may end without a delimiter; the client runs it.
        endStatement();
        m_outline.complete = true;
    }
    if (m_outline.fromDumpTool && !m_lastHead.toUpper().contains("SQL_NOTES=@OLD_SQL_NOTES"))
        m_outline.complete = false;
}

} // namespace

TKxDumpOutline ScanDump(const QString &path, const QStringList &schemas)
{
    TKxDumpOutline outline;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        outline.error = QStringLiteral("File cadangan tidak bisa dibaca: %1").arg(file.errorString());
        return outline;
    }
    DumpScanner scanner(outline, schemas);
    while (!file.atEnd()) {
        const QByteArray text = file.readLine();
        if (text.isEmpty() && file.error() != QFileDevice::NoError) {
            outline.error = QStringLiteral("File cadangan tidak bisa dibaca: %1").arg(file.errorString());
            return outline;
        }
        scanner.line(text);
    }
    scanner.finish();
    outline.readable = true;
    return outline;
}
