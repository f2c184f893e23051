/*
 * Walks the script one character at a time, adding text to the current statement and cutting it
 * wherever the delimiter appears outside quotes and comments. Quoted runs are copied whole, so a
 * delimiter inside them never cuts. Ordinary comments are dropped. A DELIMITER line at the start
 * of a statement replaces the delimiter for the rest of the script. Each piece is trimmed, empty
 * ones are skipped, and the rest are returned in order.
 */
#include "units/SqlScript.h"

namespace {

// True when pos starts "DELIMITER" in any letter case and a space or tab follows it; "DELIMITERS",
// or the bare word at the end of the script, does not count.
bool startsDelimiterCommand(const QString &script, qsizetype pos)
{
    static const QString keyword = QStringLiteral("DELIMITER");
    // The extra 1 leaves room for the character after the keyword, so reading it below stays in
    // range.
    if (script.size() - pos < keyword.size() + 1)
        return false;
    if (QStringView(script).mid(pos, keyword.size()).compare(keyword, Qt::CaseInsensitive) != 0)
        return false;
    const QChar after = script[pos + keyword.size()];
    return after == QLatin1Char(' ') || after == QLatin1Char('\t');
}

} // namespace

QStringList SplitSqlScript(const QString &script, const QString &initialDelimiter)
{
    QStringList statements;
    // An empty starting delimiter falls back to ";".
    QString delimiter = initialDelimiter.isEmpty() ? QStringLiteral(";") : initialDelimiter;
    QString current;
    const qsizetype n = script.size();
    bool atLineStart = true;
    auto flush = [&] {
        const QString statement = current.trimmed();
        if (!statement.isEmpty())
            statements << statement;
        current.clear();
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        // A DELIMITER command is taken only at the start of a line while the statement so far is
        // blank, so the word inside a statement is left alone.
        if (atLineStart && current.trimmed().isEmpty()) {
            // Leading blanks of the line, then possibly DELIMITER.
            qsizetype j = i;
            while (j < n && (script[j] == QLatin1Char(' ') || script[j] == QLatin1Char('\t')))
                ++j;
            if (startsDelimiterCommand(script, j)) {
                qsizetype end = script.indexOf(QLatin1Char('\n'), j);
                if (end < 0)
                    end = n;
                // 9 is the length of "DELIMITER": "DELIMITER $$" gives "$$", and a blank argument
                // restores ";".
                delimiter = script.mid(j + 9, end - j - 9).trimmed();
                if (delimiter.isEmpty())
                    delimiter = QStringLiteral(";");
                // Whatever current held was only blanks, so dropping it loses nothing.
                current.clear();
                // Skips the newline; when the command ends the script, end is n and i becomes n +
                // 1, which ends the loop.
                i = end + 1;
                atLineStart = true;
                continue;
            }
        }
        atLineStart = false;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            qsizetype j = i + 1;
            while (j < n) {
                // Inside single or double quotes a backslash hides the next character; back quotes
                // have no backslash escape.
                if (script[j] == QLatin1Char('\\') && c != QLatin1Char('`')) {
                    j += 2;
                    continue;
                }
                if (script[j] == c) {
                    // A doubled quote character stands for itself and stays inside the literal.
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote, j reaches n and mid() stops at the end, so the rest of the
            // script joins the statement.
            current += script.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        // "--" counts as a comment only when a blank follows it, and "#" always does; the newline
        // is kept, so the next pass still marks the start of a line.
        if ((c == QLatin1Char('-') && i + 2 < n && script[i + 1] == QLatin1Char('-')
             && (script[i + 2] == QLatin1Char(' ') || script[i + 2] == QLatin1Char('\t')
                 || script[i + 2] == QLatin1Char('\n') || script[i + 2] == QLatin1Char('\r')))
            || c == QLatin1Char('#')) {
            qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                end = n;
            i = end;
            continue;
        }
        // An unterminated block comment runs to the end of the script.
        if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            // Executable comments (/*! ... */) are kept.
            if (i + 2 < n && script[i + 2] == QLatin1Char('!'))
                current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        // This comes after the quote and comment cases, so only a delimiter outside them cuts; a
        // delimiter of several characters must match whole.
        if (QStringView(script).mid(i, delimiter.size()) == delimiter) {
            flush();
            i += delimiter.size();
            continue;
        }
        if (c == QLatin1Char('\n'))
            atLineStart = true;
        current += c;
        ++i;
    }
    // Keeps a last statement that has no delimiter after it.
    flush();
    return statements;
}
