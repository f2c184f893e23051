#pragma once

#include "units/Decimal.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

// The grid of a document's lines (the costs of a registration, the lines
// of a stock receipt, a rooming list): a table model over a vector of
// plain line structs, described column by column, so that a screen states
// its columns in a few lines and the service receives the very vector.
//
//   auto *model = new TLineModel<TBiayaLainLine>({
//       {"Nama Biaya", [](const TBiayaLainLine &l) { return QVariant(l.nama); }},
//       {"Nominal", [](const TBiayaLainLine &l) { return QVariant::fromValue(l.nominal); },
//        [](TBiayaLainLine &l, const QVariant &v) { l.nominal = LineDecimal(v); return true; },
//        TLineFormat::Money, "pendaftarbiayalain.nominal"},
//   }, this);

// How a column shows and edits its value.
enum class TLineFormat {
    Text,       // as it is
    Money,      // Decimal, thousands separators, no decimals shown (",0"), up to four typed
    Rate,       // Decimal with up to four decimals shown
    Quantity,   // Decimal, up to four decimals (",0.####")
    Integer,    // whole number with thousands separators
    Date,       // QDate "dd/MM/yyyy"
    DateTime,   // QDateTime "dd/MM/yyyy HH:mm"
    Check,      // bool as a check box
};

template <class T>
struct TLineColumn
{
    using Getter = std::function<QVariant(const T &)>;
    using Setter = std::function<bool(T &, const QVariant &)>;
    using Editable = std::function<bool(const T &)>;

    // Written as {caption, get, set, format, field, editable, displayPattern},
    // leaving out what a column does not need (a constructor, not an
    // aggregate: every part after the getter has its default).
    TLineColumn(QString caption_, Getter get_, Setter set_ = nullptr, TLineFormat format_ = TLineFormat::Text,
                QString field_ = QString(), Editable editable_ = nullptr, QString displayPattern_ = QString())
        : caption(std::move(caption_))
        , get(std::move(get_))
        , set(std::move(set_))
        , format(format_)
        , field(std::move(field_))
        , editable(std::move(editable_))
        , displayPattern(std::move(displayPattern_))
    {
    }

    QString caption;
    // The value of the line in this column: QString, Decimal, qint64, QDate,
    // QDateTime or bool (for Check).
    Getter get;
    // Writes an edited value; absent: the column is read-only. Returning
    // false refuses the value (the cell keeps its old one).
    Setter set;
    TLineFormat format;
    // The column name the services' messages use ("pendaftarbiayalain.nominal"),
    // so that a refusal focuses this cell.
    QString field;
    // Per-line editability (a posted line, a line without an item); absent: editable when settable.
    Editable editable;
    // A display pattern of FormatWithPattern (",0.00" for a rate shown with
    // two decimals) instead of the format's own; empty: the format's.
    QString displayPattern;
};

// The cell of a value in a format and role (display text, edit value,
// alignment, check state); shared by every line model.
QVariant LineCellData(const QVariant &value, TLineFormat format, int role,
                      const QString &displayPattern = QString());

// Reading a cell's edited value into the line's types.
Decimal LineDecimal(const QVariant &value, bool *ok = nullptr);
QDate LineDate(const QVariant &value);

// What every line grid shares, without the line type: the delegates and the
// grid widget work on this.
class TLineModelBase : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Whether the user changed anything since the lines were set.
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // A read-only grid (a viewer, a posted document) edits nothing.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // Whether the grid may append and remove lines itself.
    bool linesEditable() const { return m_linesEditable && !m_readOnly; }
    void setLinesEditable(bool editable) { m_linesEditable = editable; }

    virtual TLineFormat columnFormat(int column) const = 0;
    virtual QString columnField(int column) const = 0;
    // The column whose field name is given, -1 when none.
    int columnOfField(const QString &field) const;
    virtual void appendEmptyLine() = 0;
    virtual void removeLineAt(int row) = 0;
    // Whether the line holds nothing yet (the typed model's isEmptyLine;
    // false when the model has no such test).
    virtual bool lineIsEmpty(int row) const = 0;

signals:
    // Any change of the lines (an edit, a line added or removed, new lines):
    // the form computes its totals again.
    void linesChanged();

protected:
    void changed();

private:
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_linesEditable = true;
};

template <class T>
class TLineModel : public TLineModelBase
{
public:
    explicit TLineModel(std::vector<TLineColumn<T>> columns, QObject *parent = nullptr)
        : TLineModelBase(parent)
        , m_columns(std::move(columns))
    {
    }

    // A new line for appendEmptyLine (the grid's Insert key, the "empty rows"
    // a form starts with); default: a value-initialised line.
    std::function<T()> makeEmptyLine = [] { return T{}; };
    // Whether a line is empty (trailing empty rows are not saved).
    std::function<bool(const T &)> isEmptyLine = {};

    void setLines(std::vector<T> lines)
    {
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
        setModified(false);
        emit linesChanged();
    }
    const std::vector<T> &lines() const { return m_lines; }
    // The lines that are not empty, in order (what a save receives).
    std::vector<T> filledLines() const
    {
        std::vector<T> out;
        for (const T &line : m_lines)
            if (!isEmptyLine || !isEmptyLine(line))
                out.push_back(line);
        return out;
    }
    int lineCount() const { return int(m_lines.size()); }
    const T &line(int row) const { return m_lines[std::size_t(row)]; }

    // Changes a line from code (a picker filled it) and shows it.
    void updateLine(int row, const std::function<void(T &)> &change)
    {
        change(m_lines[std::size_t(row)]);
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        changed();
    }
    void appendLine(T line)
    {
        beginInsertRows(QModelIndex(), lineCount(), lineCount());
        m_lines.push_back(std::move(line));
        endInsertRows();
        changed();
    }
    void appendEmptyLine() override { appendLine(makeEmptyLine()); }
    void removeLineAt(int row) override
    {
        if (row < 0 || row >= lineCount())
            return;
        beginRemoveRows(QModelIndex(), row, row);
        m_lines.erase(m_lines.begin() + row);
        endRemoveRows();
        changed();
    }

    bool lineIsEmpty(int row) const override
    {
        return row >= 0 && row < lineCount() && isEmptyLine && isEmptyLine(line(row));
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : lineCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
            return m_columns[std::size_t(section)].caption;
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return section + 1;
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= lineCount() || index.column() >= columnCount())
            return QVariant();
        const TLineColumn<T> &column = m_columns[std::size_t(index.column())];
        return LineCellData(column.get(m_lines[std::size_t(index.row())]), column.format, role,
                            column.displayPattern);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        if (!index.isValid() || index.row() >= lineCount() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
            return false;
        const TLineColumn<T> &column = m_columns[std::size_t(index.column())];
        QVariant written = value;
        if (column.format == TLineFormat::Check) {
            if (role != Qt::CheckStateRole && role != Qt::EditRole)
                return false;
            written = role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked) : QVariant(value.toBool());
        } else if (role != Qt::EditRole) {
            return false;
        }
        if (!column.set(m_lines[std::size_t(index.row())], written))
            return false;
        // A set may change other columns of the line (an amount from a quantity).
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        changed();
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!index.isValid() || index.column() >= columnCount() || readOnly())
            return f;
        const TLineColumn<T> &column = m_columns[std::size_t(index.column())];
        const bool editable = column.set && (!column.editable || column.editable(m_lines[std::size_t(index.row())]));
        if (!editable)
            return f;
        return f | (column.format == TLineFormat::Check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
    }
    TLineFormat columnFormat(int column) const override { return m_columns[std::size_t(column)].format; }
    QString columnField(int column) const override { return m_columns[std::size_t(column)].field; }

private:
    std::vector<TLineColumn<T>> m_columns;
    std::vector<T> m_lines;
};
