/*
 * Colours each line of the template editor by running five regular expressions over it and
 * applying a fixed character format to every match. The constructor builds the formats once. Later
 * passes overwrite earlier ones where matches overlap, so comments, applied last, cover anything
 * inside them.
 */
#include "reports/ReportXmlHighlighter.h"

ReportXmlHighlighter::ReportXmlHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    m_element.setForeground(QColor(0x0f, 0x5c, 0x4d));
    m_element.setFontWeight(QFont::Bold);
    m_attribute.setForeground(QColor(0x6a, 0x3d, 0x9a));
    m_value.setForeground(QColor(0x1f, 0x4e, 0x9c));
    m_expression.setForeground(QColor(0xa3, 0x52, 0x00));
    m_expression.setBackground(QColor(0xfa, 0xf5, 0xe4));
    m_comment.setForeground(QColor(0x80, 0x80, 0x80));
    m_comment.setFontItalic(true);
}

void ReportXmlHighlighter::apply(const QString &text, const QRegularExpression &pattern, const QTextCharFormat &format,
                                 int group)
{
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // With group 1 only the captured name is coloured, not the "</" or the "=".
        setFormat(int(m.capturedStart(group)), int(m.capturedLength(group)), format);
    }
}

void ReportXmlHighlighter::highlightBlock(const QString &text)
{
    // The patterns are built once and shared by every call. Each block is one line, so a "<!--
    // -->" comment is coloured only when both ends are on the same line.
    static const QRegularExpression element(QStringLiteral("</?([A-Za-z][\\w-]*)"));
    static const QRegularExpression attribute(QStringLiteral("\\s([\\w-]+)="));
    static const QRegularExpression value(QStringLiteral("\"[^\"]*\""));
    static const QRegularExpression expression(QStringLiteral("\\[[^\\]]*\\]"));
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"));
    apply(text, element, m_element, 1);
    apply(text, attribute, m_attribute, 1);
    apply(text, value, m_value);
    // Runs after the value pass so a bracket expression inside an attribute value keeps the
    // expression colour.
    apply(text, expression, m_expression);
    apply(text, comment, m_comment);
}
