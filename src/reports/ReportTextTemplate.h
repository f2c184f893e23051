#pragma once

#include "reports/ReportExpression.h"

#include <QString>
#include <memory>
#include <vector>

// The content of a text object: literal text with expressions in square
// brackets, "Nomor: [Nota.nomor]". "[[" writes a literal "[".
class ReportTextTemplate
{
public:
    ReportTextTemplate() = default;
    // Errors raise EProgramError.
    static ReportTextTemplate parse(const QString &text, std::vector<ReportAggregate> *aggregates);

    // Each value as text through the format (ReportFormat::display).
    QString evaluate(const ReportExpressionContext &context, const QString &format) const;
    // The value itself when the content is exactly one expression: numbers
    // stay numbers for the spreadsheet export, bytes stay bytes for pictures.
    bool isSingleExpression() const { return m_parts.size() == 1 && m_parts.front().expression; }
    QVariant evaluateValue(const ReportExpressionContext &context) const;
    bool isConstant() const;
    bool usesTotalPages() const;
    QString source() const { return m_source; }

private:
    struct Part
    {
        QString literal;
        std::shared_ptr<const ReportExpression> expression;
    };
    std::vector<Part> m_parts;
    QString m_source;
};
