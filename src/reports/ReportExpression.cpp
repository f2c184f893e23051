/*
 * Parses and evaluates the small expression language of report templates. tokenize splits the text
 * into numbers, words, quoted strings and operators. Parser builds a Node tree by recursive
 * descent, from the loosest level to the tightest: or, and, not, comparison, additive,
 * multiplicative, unary. Each aggregate call is moved into its own ReportAggregate, with its
 * argument as a separate expression, and leaves behind an Aggregate node that holds its id.
 * Evaluator walks the tree against a ReportExpressionContext that supplies fields, variables and
 * aggregate values. truth and compare give the loose boolean and ordering rules that both the
 * evaluator and callers use.
 */
#include "reports/ReportExpression.h"

#include "reports/ReportFormat.h"
#include "units/Decimal.h"
#include "units/KxErrors.h"

#include <QDateTime>
#include <stdexcept>

// Which members matter depends on kind. Literal uses literal, Field uses dataset and name,
// Aggregate uses aggregateId, and args hold operands or call arguments in order.
struct ReportExpression::Node
{
    enum Kind { Literal, Field, Name, Unary, Binary, Call, Aggregate };
    Kind kind = Literal;
    QVariant literal;
    QString dataset;   // Field
    QString name;      // Field column, Name, operator or function (lower case)
    // Position in the aggregates list filled during parsing; it stays -1 for every other kind.
    int aggregateId = -1;
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = ReportExpression::Node;

struct Token
{
    enum Type { End, Number, String, Ident, QuotedIdent, Op };
    Type type = End;
    QString text;
    // Offset of the token's first character; the End token gets the text length.
    int position = 0;
};

[[noreturn]] void fail(const QString &expression, const QString &message)
{
    throw EProgramError(QStringLiteral("Ekspresi \"%1\" salah: %2").arg(expression, message));
}

std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> tokens;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.position = i;
        // A number is any run of digits and dots, so 1.2.3 is one token and is rejected later by
        // Decimal::parse. A leading dot is read as an operator.
        if (c.isDigit()) {
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            t.type = Token::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            t.type = Token::Ident;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // 'text' is a string; "name" after a dot is a quoted column name.
            const QChar quote = c;
            QString text;
            int j = i + 1;
            for (;; ++j) {
                if (j >= n)
                    fail(s, QStringLiteral("tanda kutip tidak ditutup"));
                if (s[j] == quote) {
                    // A doubled quote inside the quotes stands for one quote character, so 'it''s'
                    // yields it's.
                    if (j + 1 < n && s[j + 1] == quote) {
                        text += quote;
                        ++j;
                        continue;
                    }
                    break;
                }
                text += s[j];
            }
            // Double quotes make a QuotedIdent, which the parser uses only as a name or a
            // dataset/column, never as text.
            t.type = quote == QLatin1Char('"') ? Token::QuotedIdent : Token::String;
            t.text = text;
            i = j + 1;
        } else {
            // A two-character operator wins over its first character: in a<=b the token is <= and
            // i moves on by two.
            static const char *const twoChar[] = {"<>", "<=", ">=", "!="};
            t.type = Token::Op;
            t.text = QString(c);
            for (const char *op : twoChar) {
                if (i + 1 < n && s[i] == QLatin1Char(op[0]) && s[i + 1] == QLatin1Char(op[1]))
                    t.text = QString::fromLatin1(op);
            }
            // Only the first character is checked, and every two-character operator starts with
            // one of the listed characters.
            if (!QStringLiteral("+-*/=<>(),.&!").contains(c))
                fail(s, QStringLiteral("karakter '%1' tidak dikenal").arg(c));
            i += int(t.text.size());
        }
        tokens.push_back(t);
    }
    // Each parse path stops at this End token, so peek never reads past the vector.
    tokens.push_back(Token{Token::End, QString(), n});
    return tokens;
}

class Parser
{
public:
    // aggregates may be null; parsing then rejects any Sum, Count, Avg, Min or Max call.
    Parser(const QString &text, std::vector<ReportAggregate> *aggregates)
        : m_text(text), m_tokens(tokenize(text)), m_aggregates(aggregates)
    {
    }

    std::unique_ptr<Node> parseAll()
    {
        auto node = parseOr();
        // Leftover tokens mean the text held more than one expression, for example a b, or a
        // chained comparison.
        if (peek().type != Token::End)
            fail(m_text, QStringLiteral("\"%1\" tidak diharapkan").arg(peek().text));
        return node;
    }

    // Set when a bare name TotalPages appears, in any letter case; parse copies it into the
    // expression.
    bool usesTotalPages = false;

private:
    const Token &peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }
    bool isOp(const char *op) const { return peek().type == Token::Op && peek().text == QLatin1String(op); }
    bool isWord(const char *word) const
    {
        return peek().type == Token::Ident && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void expectOp(const char *op)
    {
        if (!isOp(op))
            fail(m_text, QStringLiteral("\"%1\" diharapkan").arg(QLatin1String(op)));
        ++m_pos;
    }

    static std::unique_ptr<Node> binary(const QString &op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Binary;
        n->name = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (isWord("or")) {
            ++m_pos;
            left = binary(QStringLiteral("or"), std::move(left), parseAnd());
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (isWord("and")) {
            ++m_pos;
            left = binary(QStringLiteral("and"), std::move(left), parseNot());
        }
        return left;
    }

    std::unique_ptr<Node> parseNot()
    {
        if (isWord("not")) {
            ++m_pos;
            auto n = std::make_unique<Node>();
            n->kind = Node::Unary;
            n->name = QStringLiteral("not");
            // not calls itself, so not not x parses. It binds looser than comparisons, so not a =
            // b means not (a = b).
            n->args.push_back(parseNot());
            return n;
        }
        return parseComparison();
    }

    std::unique_ptr<Node> parseComparison()
    {
        auto left = parseAdditive();
        static const char *const ops[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
        // Only one comparison is allowed per level: in a = b = c parsing stops after a = b, and
        // parseAll rejects the rest.
        for (const char *op : ops) {
            if (isOp(op)) {
                ++m_pos;
                // != is stored as <>, so the evaluator has a single inequality operator to handle.
                const QString name = QLatin1String(op) == QLatin1String("!=") ? QStringLiteral("<>") : QString::fromLatin1(op);
                return binary(name, std::move(left), parseAdditive());
            }
        }
        return left;
    }

    std::unique_ptr<Node> parseAdditive()
    {
        auto left = parseMultiplicative();
        // & joins text and shares the level of + and -, left to right, so a - b & c is (a - b) &
        // c.
        while (isOp("+") || isOp("-") || isOp("&")) {
            const QString op = take().text;
            left = binary(op, std::move(left), parseMultiplicative());
        }
        return left;
    }

    std::unique_ptr<Node> parseMultiplicative()
    {
        auto left = parseUnary();
        while (isOp("*") || isOp("/") || isWord("div") || isWord("mod")) {
            // div and mod are words matched in any case; lowering them lets DIV reach the
            // evaluator's lower-case names.
            const QString op = take().text.toLower();
            left = binary(op, std::move(left), parseUnary());
        }
        return left;
    }

    std::unique_ptr<Node> parseUnary()
    {
        // Unary minus binds tighter than *, so -a * b is (-a) * b. Unary plus is simply dropped.
        if (isOp("-")) {
            ++m_pos;
            auto n = std::make_unique<Node>();
            n->kind = Node::Unary;
            n->name = QStringLiteral("-");
            n->args.push_back(parseUnary());
            return n;
        }
        if (isOp("+")) {
            ++m_pos;
            return parseUnary();
        }
        return parsePrimary();
    }

    std::unique_ptr<Node> literal(const QVariant &value)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Literal;
        n->literal = value;
        return n;
    }

    std::unique_ptr<Node> parsePrimary()
    {
        const Token t = take();
        switch (t.type) {
        case Token::Number: {
            // Number literals become Decimal values; a malformed run such as 1.2.3 fails here.
            const auto d = Decimal::parse(QStringView(t.text));
            if (!d)
                fail(m_text, QStringLiteral("angka \"%1\" tidak sah").arg(t.text));
            return literal(QVariant::fromValue(*d));
        }
        case Token::String:
            return literal(t.text);
        case Token::Op:
            if (t.text == QLatin1String("(")) {
                auto inner = parseOr();
                expectOp(")");
                return inner;
            }
            // fail never returns, so no case falls through into the next.
            fail(m_text, QStringLiteral("\"%1\" tidak diharapkan").arg(t.text));
        case Token::QuotedIdent:
            return nameOrField(t.text);
        case Token::Ident:
            return identifier(t.text);
        case Token::End:
            break;
        }
        fail(m_text, QStringLiteral("ekspresi tidak lengkap"));
    }

    std::unique_ptr<Node> identifier(const QString &word)
    {
        const QString lower = word.toLower();
        if (lower == QLatin1String("true")) return literal(true);
        if (lower == QLatin1String("false")) return literal(false);
        if (lower == QLatin1String("null")) return literal(QVariant());
        // A word followed by ( is a call. Its name is lowered, so Rupiah and RUPIAH reach the same
        // function.
        if (isOp("("))
            return call(lower);
        return nameOrField(word);
    }

    std::unique_ptr<Node> nameOrField(const QString &first)
    {
        auto n = std::make_unique<Node>();
        // dataset.column becomes a Field. The column may be quoted, as in Nota."nama bank", so
        // that it can hold spaces.
        if (isOp(".")) {
            ++m_pos;
            const Token column = take();
            if (column.type != Token::Ident && column.type != Token::QuotedIdent)
                fail(m_text, QStringLiteral("nama kolom diharapkan setelah \"%1.\"").arg(first));
            n->kind = Node::Field;
            n->dataset = first;
            n->name = column.text;
            return n;
        }
        n->kind = Node::Name;
        n->name = first;
        if (first.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
            usesTotalPages = true;
        return n;
    }

    std::unique_ptr<Node> call(const QString &function)
    {
        expectOp("(");
        std::vector<std::unique_ptr<Node>> args;
        if (!isOp(")")) {
            args.push_back(parseOr());
            while (isOp(",")) {
                ++m_pos;
                args.push_back(parseOr());
            }
        }
        expectOp(")");
        // Matched against the lowered name, so SUM and Sum are both aggregates; any other name is
        // an ordinary function call.
        static const std::pair<const char *, ReportAggregate::Function> aggregates[] = {
            {"sum", ReportAggregate::Sum}, {"count", ReportAggregate::Count}, {"avg", ReportAggregate::Avg},
            {"min", ReportAggregate::Min}, {"max", ReportAggregate::Max}};
        for (const auto &[name, fn] : aggregates) {
            if (function == QLatin1String(name))
                return aggregate(fn, std::move(args));
        }
        auto n = std::make_unique<Node>();
        n->kind = Node::Call;
        n->name = function;
        n->args = std::move(args);
        return n;
    }

    std::unique_ptr<Node> aggregate(ReportAggregate::Function fn, std::vector<std::unique_ptr<Node>> args);

    QString m_text;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    std::vector<ReportAggregate> *m_aggregates;
};

} // namespace

// The argument of an aggregate is evaluated once per row by the layout,
// so it becomes an expression of its own.
std::unique_ptr<Node> Parser::aggregate(ReportAggregate::Function fn, std::vector<std::unique_ptr<Node>> args)
{
    if (!m_aggregates)
        fail(m_text, QStringLiteral("Sum, Count, Avg, Min dan Max tidak bisa dipakai di sini"));
    // Count may be written with no argument; every other aggregate needs exactly one, and no
    // aggregate accepts more than one.
    if (args.size() > 1 || (fn != ReportAggregate::Count && args.empty()))
        fail(m_text, QStringLiteral("fungsi agregat memerlukan satu argumen"));
    ReportAggregate agg;
    agg.function = fn;
    if (!args.empty())
        agg.argument = ReportExpression::fromNode(std::move(args.front()), m_text);
    // The id is the entry's position in the shared list, and evaluation later asks the context for
    // the value under that id.
    agg.id = int(m_aggregates->size());
    m_aggregates->push_back(agg);
    auto n = std::make_unique<Node>();
    n->kind = Node::Aggregate;
    n->aggregateId = agg.id;
    return n;
}

namespace {

// ---- values

bool isText(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

bool isDouble(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
}

bool isDateLike(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime;
}

QVariant number(const Decimal &d)
{
    return QVariant::fromValue(d);
}

QVariant arithmetic(const QString &op, const QVariant &a, const QVariant &b)
{
    // This check comes before the null check, so & and text + always produce text, even when one
    // side is empty.
    if (op == QLatin1String("&") || (op == QLatin1String("+") && (isText(a) || isText(b))))
        return ReportFormat::display(a) + ReportFormat::display(b);
    // Every other operation with an empty operand yields empty.
    if (a.isNull() || b.isNull() || !a.isValid() || !b.isValid())
        return QVariant();
    // Only a date on the left with a number on the right adds days; the number is taken as a whole
    // count of days.
    if (op == QLatin1String("+") && isDateLike(a) && ReportFormat::isNumber(b))
        return ReportFormat::toDateTime(a).addDays(ReportFormat::toDecimal(b).toInt64());
    // A double on either side switches to double arithmetic. div and mod are not handled in this
    // branch and fall through to the Decimal code below.
    if (isDouble(a) || isDouble(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        if (op == QLatin1String("+")) return x + y;
        if (op == QLatin1String("-")) return x - y;
        if (op == QLatin1String("*")) return x * y;
        if (y == 0) return QVariant();
        if (op == QLatin1String("/")) return x / y;
    }
    const Decimal x = ReportFormat::toDecimal(a), y = ReportFormat::toDecimal(b);
    if (op == QLatin1String("+")) return number(x + y);
    if (op == QLatin1String("-")) return number(x - y);
    if (op == QLatin1String("*")) return number(x * y);
    // A division by zero prints as empty rather than stopping the report.
    if (y.isZero()) return QVariant();
    if (op == QLatin1String("/")) return number(x / y);
    // div and mod work on the integer values of both operands.
    if (op == QLatin1String("div")) return number(Decimal(qint64(x.toInt64() / y.toInt64())));
    if (op == QLatin1String("mod")) return number(Decimal(qint64(x.toInt64() % y.toInt64())));
    return QVariant();
}

QString textOf(const QVariant &v)
{
    return ReportFormat::display(v);
}

int intArg(const std::vector<QVariant> &a, std::size_t i, int fallback)
{
    // A missing or invalid argument gives fallback; otherwise the value goes through Decimal into
    // an int.
    return i < a.size() && a[i].isValid() ? int(ReportFormat::toDecimal(a[i]).toInt64()) : fallback;
}

QVariant callFunction(const QString &fn, const std::vector<QVariant> &a, const QString &expression)
{
    // Checks only a minimum count, so extra arguments are silently ignored.
    const auto need = [&](std::size_t count) {
        if (a.size() < count)
            fail(expression, QStringLiteral("fungsi %1 memerlukan %2 argumen").arg(fn).arg(count));
    };
    if (fn == QLatin1String("formatnumber") || fn == QLatin1String("angka")) {
        need(1);
        // An empty value gives empty text instead of 0; decimals defaults to 0.
        if (!a[0].isValid() || a[0].isNull()) return QString();
        const int decimals = intArg(a, 1, 0);
        return isDouble(a[0]) ? ReportFormat::number(a[0].toDouble(), decimals)
                              : ReportFormat::number(ReportFormat::toDecimal(a[0]), decimals);
    }
    if (fn == QLatin1String("rupiah")) {
        need(1);
        return QStringLiteral("Rp ") + ReportFormat::number(ReportFormat::toDecimal(a[0]), intArg(a, 1, 0));
    }
    if (fn == QLatin1String("formatdate") || fn == QLatin1String("tanggal")) {
        need(1);
        const QString pattern = a.size() > 1 ? textOf(a[1]) : QStringLiteral("dd MMMM yyyy");
        return ReportFormat::dateTime(ReportFormat::toDateTime(a[0]), pattern);
    }
    if (fn == QLatin1String("format")) {
        need(2);
        return ReportFormat::display(a[0], textOf(a[1]));
    }
    if (fn == QLatin1String("terbilang")) {
        need(1);
        return ReportFormat::words(ReportFormat::toDecimal(a[0]));
    }
    if (fn == QLatin1String("terbilanguang")) {
        need(2);
        return ReportFormat::amountInWords(ReportFormat::toDecimal(a[0]), textOf(a[1]));
    }
    if (fn == QLatin1String("iif") || fn == QLatin1String("if")) {
        need(3);
        // Every argument has already been evaluated before the call, so both branches run even
        // though only one is returned.
        return ReportExpression::truth(a[0]) ? a[1] : a[2];
    }
    if (fn == QLatin1String("ifnull") || fn == QLatin1String("coalesce")) {
        need(2);
        // The fallback is used both for a missing value and for one whose display text is empty.
        return (a[0].isValid() && !a[0].isNull() && textOf(a[0]) != QString()) ? a[0] : a[1];
    }
    if (fn == QLatin1String("isnull") || fn == QLatin1String("isempty")) {
        need(1);
        // Returns a bool, and text made only of spaces counts as empty.
        return !a[0].isValid() || a[0].isNull() || textOf(a[0]).trimmed().isEmpty();
    }
    if (fn == QLatin1String("upper") || fn == QLatin1String("uppercase")) { need(1); return textOf(a[0]).toUpper(); }
    if (fn == QLatin1String("lower") || fn == QLatin1String("lowercase")) { need(1); return textOf(a[0]).toLower(); }
    if (fn == QLatin1String("trim")) { need(1); return textOf(a[0]).trimmed(); }
    if (fn == QLatin1String("str")) { need(1); return textOf(a[0]); }
    if (fn == QLatin1String("length") || fn == QLatin1String("len")) { need(1); return number(Decimal(int(textOf(a[0]).size()))); }
    if (fn == QLatin1String("copy") || fn == QLatin1String("mid")) {
        need(2);
        // Positions start at 1: copy('abcdef', 2, 3) gives bcd, and without a third argument the
        // rest of the text is taken.
        return textOf(a[0]).mid(intArg(a, 1, 1) - 1, a.size() > 2 ? intArg(a, 2, 0) : -1);
    }
    if (fn == QLatin1String("left")) { need(2); return textOf(a[0]).left(intArg(a, 1, 0)); }
    if (fn == QLatin1String("right")) { need(2); return textOf(a[0]).right(intArg(a, 1, 0)); }
    if (fn == QLatin1String("padleft")) {
        need(3);
        const QString fill = textOf(a[2]);
        // Pads on the left with the first character of the fill text, or a space when it is empty:
        // padleft('7', 3, '0') gives 007.
        return textOf(a[0]).rightJustified(intArg(a, 1, 0), fill.isEmpty() ? QLatin1Char(' ') : fill[0]);
    }
    if (fn == QLatin1String("round")) {
        need(1);
        return number(ReportFormat::toDecimal(a[0]).rounded(intArg(a, 1, 0)));
    }
    if (fn == QLatin1String("abs")) { need(1); return number(ReportFormat::toDecimal(a[0]).abs()); }
    if (fn == QLatin1String("year") || fn == QLatin1String("month") || fn == QLatin1String("day")) {
        need(1);
        const QDate d = ReportFormat::toDateTime(a[0]).date();
        // A value that is not a valid date yields empty instead of a number.
        if (!d.isValid()) return QVariant();
        return number(Decimal(fn == QLatin1String("year") ? d.year() : fn == QLatin1String("month") ? d.month() : d.day()));
    }
    if (fn == QLatin1String("addyears")) {
        need(2);
        return ReportFormat::toDateTime(a[0]).addYears(intArg(a, 1, 0));
    }
    // now and today ignore any arguments they are given.
    if (fn == QLatin1String("now")) return QDateTime::currentDateTime();
    if (fn == QLatin1String("today")) return QDate::currentDate();
    fail(expression, QStringLiteral("fungsi %1 tidak dikenal").arg(fn));
}

class Evaluator
{
public:
    Evaluator(const ReportExpressionContext &context, const QString &text) : m_context(context), m_text(text) {}

    QVariant eval(const Node &n) const
    {
        switch (n.kind) {
        case Node::Literal: return n.literal;
        case Node::Field: return field(n.dataset, n.name);
        case Node::Name: return name(n.name);
        case Node::Aggregate: return m_context.aggregateValue(n.aggregateId);
        case Node::Unary: {
            const QVariant v = eval(*n.args[0]);
            // not always returns a bool, and empty counts as false, so not null is true. Minus
            // applied to empty stays empty.
            if (n.name == QLatin1String("not")) return !ReportExpression::truth(v);
            if (!v.isValid() || v.isNull()) return QVariant();
            if (isDouble(v)) return -v.toDouble();
            return number(-ReportFormat::toDecimal(v));
        }
        case Node::Binary: return binary(n);
        case Node::Call: {
            std::vector<QVariant> args;
            args.reserve(n.args.size());
            for (const auto &arg : n.args)
                args.push_back(eval(*arg));
            return callFunction(n.name, args, m_text);
        }
        }
        return QVariant();
    }

private:
    QVariant field(const QString &dataset, const QString &column) const
    {
        bool found = false;
        const QVariant v = m_context.fieldValue(dataset, column, &found);
        // An unknown dataset.column stops evaluation with an error, unlike a bare name, which
        // yields empty.
        if (!found)
            throw EProgramError(QStringLiteral("Kolom %1.%2 tidak ada di data laporan").arg(dataset, column));
        return v;
    }

    // A bare name is a variable (matched ignoring case); otherwise a column
    // of the band's dataset; otherwise empty, as an unset variable is.
    QVariant name(const QString &word) const
    {
        bool found = false;
        QVariant v = m_context.variableValue(word, &found);
        if (found)
            return v;
        v = m_context.fieldValue(QString(), word, &found);
        return found ? v : QVariant();
    }

    QVariant binary(const Node &n) const
    {
        const QString &op = n.name;
        // and and or short-circuit: the right side is evaluated only when the left does not
        // decide, so an error in it is never raised in that case.
        if (op == QLatin1String("and"))
            return ReportExpression::truth(eval(*n.args[0])) && ReportExpression::truth(eval(*n.args[1]));
        if (op == QLatin1String("or"))
            return ReportExpression::truth(eval(*n.args[0])) || ReportExpression::truth(eval(*n.args[1]));
        const QVariant a = eval(*n.args[0]);
        const QVariant b = eval(*n.args[1]);
        if (op == QLatin1String("=")) return ReportExpression::compare(a, b) == 0;
        if (op == QLatin1String("<>")) return ReportExpression::compare(a, b) != 0;
        if (op == QLatin1String("<")) return ReportExpression::compare(a, b) < 0;
        if (op == QLatin1String(">")) return ReportExpression::compare(a, b) > 0;
        if (op == QLatin1String("<=")) return ReportExpression::compare(a, b) <= 0;
        if (op == QLatin1String(">=")) return ReportExpression::compare(a, b) >= 0;
        return arithmetic(op, a, b);
    }

    const ReportExpressionContext &m_context;
    // Both members are references, so an Evaluator must not outlive the call that creates it, as
    // in evaluate.
    const QString &m_text;
};

// Lists each Field as dataset.column in tree order, keeping duplicates. Aggregate nodes have no
// args, so the fields inside an aggregate argument are not listed here.
void collectFields(const Node &n, QStringList &out)
{
    if (n.kind == Node::Field)
        out << n.dataset + QLatin1Char('.') + n.name;
    for (const auto &a : n.args)
        collectFields(*a, out);
}

} // namespace

ReportExpression::~ReportExpression() = default;

// Wraps a tree that is already built, as for aggregate arguments. The total-pages flag is not set
// here.
std::shared_ptr<const ReportExpression> ReportExpression::fromNode(std::unique_ptr<Node> root, const QString &text)
{
    std::shared_ptr<ReportExpression> e(new ReportExpression);
    e->m_root = std::move(root);
    e->m_text = text;
    return e;
}

std::shared_ptr<const ReportExpression> ReportExpression::parse(const QString &text, std::vector<ReportAggregate> *aggregates)
{
    Parser parser(text, aggregates);
    auto root = parser.parseAll();
    std::shared_ptr<ReportExpression> e(new ReportExpression);
    e->m_root = std::move(root);
    e->m_text = text;
    e->m_usesTotalPages = parser.usesTotalPages;
    return e;
}

QVariant ReportExpression::evaluate(const ReportExpressionContext &context) const
{
    // A new Evaluator is made for each call; all the state it uses comes from the context.
    return Evaluator(context, m_text).eval(*m_root);
}

QStringList ReportExpression::fields() const
{
    QStringList out;
    collectFields(*m_root, out);
    return out;
}

// Empty is false, and numbers are true when nonzero. Other values go by their trimmed text, where
// only empty, 0 and false (in any case) count as false: ' False ' is false, 'no' is true.
bool ReportExpression::truth(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    if (ReportFormat::isNumber(value))
        return !ReportFormat::toDecimal(value).isZero();
    const QString t = value.toString().trimmed().toLower();
    return !t.isEmpty() && t != QLatin1String("0") && t != QLatin1String("false");
}

// The sign of the result orders a before or after b. The size of the result has no meaning,
// because the last two cases can return values other than -1, 0 and 1.
int ReportExpression::compare(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull && bNull)
        return 0;
    // An empty column reads as the empty value of what it is compared with
    // (text, zero, false), as templates expect of  [Nota.namabank] = ''.
    if (aNull || bNull) {
        // Against 5 a null becomes Decimal zero, giving -1. Against a type with no empty value,
        // such as a date, a null sorts first.
        const QVariant &other = aNull ? b : a;
        QVariant empty;
        if (ReportFormat::isNumber(other))
            empty = QVariant::fromValue(Decimal());
        else if (other.metaType().id() == QMetaType::Bool)
            empty = false;
        else if (other.metaType().id() == QMetaType::QString)
            empty = QString();
        else
            return aNull ? -1 : 1;
        return aNull ? compare(empty, b) : compare(a, empty);
    }
    if (ReportFormat::isNumber(a) && ReportFormat::isNumber(b)) {
        // With a double on either side both values compare as doubles; otherwise both compare
        // exactly as Decimal.
        if (isDouble(a) || isDouble(b))
            return a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
        const Decimal x = ReportFormat::toDecimal(a), y = ReportFormat::toDecimal(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // '10' = 10 compares 10 with 10 and gives 0. If the text is not a number, such as 'abc', the
    // checks go on and end in the text comparison.
    if (ReportFormat::isNumber(a) || ReportFormat::isNumber(b)) {
        // A number against a text: compare as numbers when the text is one.
        const auto asNumber = [](const QVariant &v) -> std::optional<Decimal> {
            if (ReportFormat::isNumber(v))
                return ReportFormat::toDecimal(v);
            return Decimal::parse(QStringView(v.toString().trimmed()));
        };
        const auto x = asNumber(a), y = asNumber(b);
        if (x && y)
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
    }
    // Dates compare as date-times only when both sides convert to valid ones; otherwise the checks
    // go on below.
    if (isDateLike(a) || isDateLike(b)) {
        const QDateTime x = ReportFormat::toDateTime(a), y = ReportFormat::toDateTime(b);
        if (x.isValid() && y.isValid())
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Booleans compare by truth, so true against 'yes' gives 1 - 1 = 0.
    if (a.metaType().id() == QMetaType::Bool || b.metaType().id() == QMetaType::Bool)
        return int(truth(a)) - int(truth(b));
    // As a last resort the values compare as text, case-sensitive.
    return QString::compare(a.toString(), b.toString());
}
