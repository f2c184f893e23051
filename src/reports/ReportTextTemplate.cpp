/*
 * Splits a text object's content into literal runs and bracketed expressions, and joins their
 * values back into text. parse walks the characters once. It gathers literal text until it meets a
 * single "[", then scans to the matching "]" while skipping quoted strings. The inner text goes to
 * ReportExpression::parse together with the shared aggregates list. The evaluation and query
 * methods all walk the same ordered parts list that parse builds.
 */
#include "reports/ReportTextTemplate.h"

#include "reports/ReportFormat.h"
#include "units/KxErrors.h"

ReportTextTemplate ReportTextTemplate::parse(const QString &text, std::vector<ReportAggregate> *aggregates)
{
    ReportTextTemplate t;
    t.m_source = text;
    QString literal;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        // Two brackets in a row add one "[" to the literal and skip both, so "a[[b" becomes the
        // literal "a[b".
        if (c == QLatin1Char('[') && i + 1 < n && text[i + 1] == QLatin1Char('[')) {
            literal += c;
            i += 2;
            continue;
        }
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // Find the closing bracket outside quoted strings.
        int j = i + 1;
        QChar quote;
        for (; j < n; ++j) {
            const QChar d = text[j];
            // Inside a quote only the same quote character ends it, so in "['a]b']" the first "]"
            // does not close the expression.
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == QLatin1Char('\'') || d == QLatin1Char('"')) {
                quote = d;
            } else if (d == QLatin1Char(']')) {
                break;
            }
        }
        if (j >= n)
            throw EProgramError(QStringLiteral("Tanda \"]\" tidak ditemukan pada teks \"%1\"").arg(text));
        // The pending literal is pushed before the expression so the parts keep source order.
        if (!literal.isEmpty()) {
            t.m_parts.push_back({literal, nullptr});
            literal.clear();
        }
        // The text between the brackets is trimmed first: "[ Nota.nomor ]" parses "Nota.nomor".
        t.m_parts.push_back({QString(), ReportExpression::parse(text.mid(i + 1, j - i - 1).trimmed(), aggregates)});
        i = j + 1;
    }
    if (!literal.isEmpty())
        t.m_parts.push_back({literal, nullptr});
    return t;
}

QString ReportTextTemplate::evaluate(const ReportExpressionContext &context, const QString &format) const
{
    // Pure literal content is returned as stored; empty text has no parts and yields an empty
    // string from the loop.
    if (m_parts.size() == 1 && !m_parts.front().expression)
        return m_parts.front().literal;
    QString out;
    for (const Part &p : m_parts)
        out += p.expression ? ReportFormat::display(p.expression->evaluate(context), format) : p.literal;
    return out;
}

QVariant ReportTextTemplate::evaluateValue(const ReportExpressionContext &context) const
{
    if (isSingleExpression())
        return m_parts.front().expression->evaluate(context);
    // Mixed content falls back to text, with an empty format.
    return evaluate(context, QString());
}

bool ReportTextTemplate::isConstant() const
{
    for (const Part &p : m_parts) {
        if (p.expression)
            return false;
    }
    return true;
}

bool ReportTextTemplate::usesTotalPages() const
{
    for (const Part &p : m_parts) {
        if (p.expression && p.expression->usesTotalPages())
            return true;
    }
    return false;
}
