#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours of the template text in the designer: element names, attribute
// names and values, comments, and the expressions in square brackets that
// a template author looks for most.
class ReportXmlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit ReportXmlHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    void apply(const QString &text, const QRegularExpression &pattern, const QTextCharFormat &format, int group = 0);

    QTextCharFormat m_element;
    QTextCharFormat m_attribute;
    QTextCharFormat m_value;
    QTextCharFormat m_expression;
    QTextCharFormat m_comment;
};
