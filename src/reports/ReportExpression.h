#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// What an expression reads while it is evaluated: fields of datasets,
// report variables and the running totals the layout keeps.
class ReportExpressionContext
{
public:
    virtual ~ReportExpressionContext() = default;
    // A field "Dataset.column"; the dataset is empty for a bare name that
    // is no variable (a column of the band's own dataset).
    virtual QVariant fieldValue(const QString &dataset, const QString &column, bool *found) const = 0;
    // Report variables and the built-in ones (Page, TotalPages, Line, Date...).
    virtual QVariant variableValue(const QString &name, bool *found) const = 0;
    virtual QVariant aggregateValue(int id) const = 0;
};

class ReportExpression;

// A running total that an expression asks for: Sum(expr), Count(),
// Avg(expr), Min(expr), Max(expr). The layout keeps its value.
struct ReportAggregate
{
    enum Function { Sum, Count, Avg, Min, Max };
    Function function = Sum;
    std::shared_ptr<const ReportExpression> argument; // null for Count()
    int id = -1;
};

// An expression of a template: fields (Nota.nominal, Nota."nama kolom"),
// variables (matched ignoring letter case), literals ('text', 12.5,
// true), operators (+ - * / = <> < > <= >= and or not) and functions
// (FormatNumber, Rupiah, FormatDate, Terbilang, IIf, Upper...).
// Numbers are exact decimals; a double appears only when a column holds one.
class ReportExpression
{
public:
    struct Node;

    ~ReportExpression();

    // Parses; aggregates found are appended to the list and numbered by
    // their position in it. Errors raise EProgramError.
    static std::shared_ptr<const ReportExpression> parse(const QString &text,
                                                         std::vector<ReportAggregate> *aggregates = nullptr);

    QVariant evaluate(const ReportExpressionContext &context) const;
    QString text() const { return m_text; }
    // The value needs the page count, known only when the layout has ended.
    bool usesTotalPages() const { return m_usesTotalPages; }
    // Field references "Dataset.column" in the expression.
    QStringList fields() const;

    // Helpers shared with the layout: truth of a value, and comparing two
    // values (numbers as numbers, dates as dates, otherwise text).
    static bool truth(const QVariant &value);
    static int compare(const QVariant &a, const QVariant &b);

    // For the parser: an expression made of an already parsed tree.
    static std::shared_ptr<const ReportExpression> fromNode(std::unique_ptr<Node> root, const QString &text);

private:
    ReportExpression() = default;

    std::unique_ptr<Node> m_root;
    QString m_text;
    bool m_usesTotalPages = false;
};
