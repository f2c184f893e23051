#pragma once

#include "units/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class TKxConnection;

// Kind of a column, derived from the server's field type.
enum class TKxFieldType { Integer, LargeInt, Decimal, Float, Boolean, Date, Time, DateTime, Text, Blob };

struct TKxField
{
    QString name;          // column label of the result
    QString originName;    // column name in its table
    QString tableName;     // table of the column (original name)
    TKxFieldType type = TKxFieldType::Text;
    int serverType = 0;    // the protocol's field type code
    int length = 0;
    int decimals = 0;
    bool primaryKey = false;
    bool autoIncrement = false;
    bool notNull = false;
    bool isUnsigned = false;
    // Presentation, set by SetFieldFormats or the form.
    QString displayFormat;
    QString editFormat;
    QString displayLabel;
    bool visible = true;

    bool isNumeric() const;
    bool isDateTime() const;
};

// A result set held in memory: what the grids, the reports and the
// forms' data-bound fields work on.
//
// Rows are kept as the server sent them, as text, in a compact arena: per
// row the values joined and each followed by "|" (exactly the row text
// that the list search looks through), plus an offset per value. Typed
// values are made when they are asked for. Sorting and the search filter
// work on an index of the rows and never move the rows themselves.
//
// A dataset can be read-only or editable. Editing follows the familiar
// cycle: edit() or insert(), setValue(), post() or cancel(). post() runs
// the BeforePost hooks and then writes the row with the PostHandler,
// or, without one, with INSERT/UPDATE statements on UpdateTable by its
// key columns; deleteRecord() likewise.
class TKxDataset : public QObject
{
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    enum class PostKind { Insert, Update, Delete };
    using Bookmark = qint64;

    explicit TKxDataset(TKxConnection *connection = nullptr, QObject *parent = nullptr);
    ~TKxDataset() override;

    // ---- setup
    TKxConnection *connection() const { return m_connection; }
    void setConnection(TKxConnection *connection) { m_connection = connection; }
    QString sql() const { return m_sql; }
    // Sets the statement; the parameters it names (":name", outside quotes
    // and comments) become settable with setParam.
    void setSQL(const QString &sql);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Marker of named parameters: ':' by default; list queries use '~'.
    void setParamMarker(QChar marker);
    QStringList paramNames() const { return m_paramNames; }
    // Values are written into the statement as literals, quoted and escaped.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    // Statement text with the parameters substituted.
    QString expandedSql() const;

    // ---- open, close, refresh
    void open();
    void close();
    bool isOpen() const { return m_state != Inactive; }
    // Re-runs the statement; keeps sort order and filter, goes to the row
    // at the same position or the last row.
    void refresh();
    // Runs the statement (no result expected), for parameterised commands.
    void execSQL();

    // ---- fields
    int fieldCount() const { return int(m_fields.size()); }
    const TKxField &field(int index) const { return m_fields[std::size_t(index)]; }
    TKxField &field(int index) { return m_fields[std::size_t(index)]; }
    // Case-insensitive; -1 when absent.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    QStringList fieldNames() const;
    // Index of the field or an EProgramError naming it.
    int requireField(const QString &name) const;

    // ---- rows as seen (filtered and sorted)
    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }
    // Row count before the filter.
    int totalRecordCount() const { return int(m_rows.size()); }
    // Position of the current row in the view, -1 when there is none.
    int recNo() const { return m_current; }
    void setRecNo(int row);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Moves to the first row whose column equals the value (compared as
    // text, case-insensitive for text columns); false leaves the place.
    bool locate(const QString &column, const QVariant &value);

    // ---- values of the current row (the edit buffer while editing)
    QVariant value(int column) const;
    QVariant value(const QString &column) const;
    bool isNull(int column) const;
    bool isNull(const QString &column) const;
    QString text(int column) const;
    QString text(const QString &column) const;
    qint64 asInteger(const QString &column) const;
    Decimal asDecimal(const QString &column) const;
    double asFloat(const QString &column) const;
    bool asBoolean(const QString &column) const;
    QDateTime asDateTime(const QString &column) const;
    QByteArray asBytes(const QString &column) const;
    QString displayText(int column) const;

    // ---- values by view row, for models and reports
    QVariant valueAt(int row, int column) const;
    bool isNullAt(int row, int column) const;
    QString textAt(int row, int column) const;
    QString displayTextAt(int row, int column) const;
    Decimal decimalAt(int row, int column) const;
    // The value's bytes as the server sent them (valid until the next change).
    std::string_view rawAt(int row, int column) const;
    // The row text of the search: every value followed by "|".
    std::string_view rowTextAt(int row) const;

    // ---- sorting and the search filter
    // Sorts the view by one column in the client; ties keep server order.
    void sortBy(int column, bool ascending);
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }
    // Keeps the rows whose row text, in upper case, contains the keyword in
    // upper case; an empty (trimmed) keyword keeps every row.
    void setFilterKeyword(const QString &keyword);
    QString filterKeyword() const { return m_keyword; }
    // An extra row test of the form, applied whether or not the keyword
    // filter is on; it reads the row through the record.
    struct Record
    {
        const TKxDataset *dataset;
        int row; // internal row number
        QVariant value(int column) const;
        QVariant value(const QString &column) const;
        bool isNull(int column) const;
        std::string_view raw(int column) const;
    };
    void setFilterFunction(std::function<bool(const Record &)> fn);
    // Switches filtering on or off without forgetting the keyword.
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // ---- bookmarks (stable across sort and filter, not across refresh)
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark mark) const;
    bool gotoBookmark(Bookmark mark);

    // ---- editing
    State state() const { return m_state; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }
    void edit();
    // New row after the current one; the NewRecord hooks fill defaults.
    void insert();
    void append();
    void setValue(int column, const QVariant &value);
    void setValue(const QString &column, const QVariant &value);
    void setNull(const QString &column) { setValue(column, QVariant()); }
    void post();
    void cancel();
    void deleteRecord();
    // The last post or delete failed at the server (cleared by the next
    // open or refresh): the error translation then keeps the user's work.
    bool lastWriteFailed() const { return m_writeFailed; }
    // The value of a column before the edit began (null while inserting).
    QVariant oldValue(const QString &column) const;
    bool fieldModified(int column) const;

    // Table written by post and delete; empty takes the table of the
    // columns when they all come from one. Key columns empty take the
    // primary key columns of the result.
    void setUpdateTable(const QString &table, const QStringList &keyFields = {});
    QString updateTable() const;
    QStringList keyFields() const;
    // Columns of the result that are not written back (joined lookups).
    void setReadOnlyFields(const QStringList &fields);

    struct PostContext
    {
        PostKind kind;
        TKxDataset &dataset;
        // Values of every column, by index; old values empty for inserts.
        const std::vector<QVariant> &oldValues;
        std::vector<QVariant> &newValues;
    };
    // Replaces the statements of post and delete (the form's own SQL or a
    // service call). It may change newValues (a key made by the server).
    std::function<void(PostContext &)> PostHandler;

    // Hooks that may raise to stop the operation (EAbort ends it silently).
    std::vector<std::function<void(TKxDataset &)>> BeforePost;
    std::vector<std::function<void(TKxDataset &)>> AfterPost;
    std::vector<std::function<void(TKxDataset &)>> BeforeDelete;
    std::vector<std::function<void(TKxDataset &)>> AfterDelete;
    std::vector<std::function<void(TKxDataset &)>> OnNewRecord;
    std::vector<std::function<void(TKxDataset &)>> BeforeEdit;
    std::vector<std::function<void(TKxDataset &)>> BeforeCancel;

    // Bytes held for rows (measured by the benchmarks).
    qint64 memoryUsage() const;
    // Sum of the value lengths as received (the raw data size).
    qint64 rawDataSize() const { return m_rawBytes; }

signals:
    // The rows are about to be replaced, and were replaced (open,
    // refresh, close, sort, filter).
    void aboutToReset();
    void dataReset();
    // The current row moved to another row.
    void currentChanged(int row);
    // Values of a view row changed (post, setValue in the buffer).
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void stateChanged(TKxDataset::State state);
    void fieldChanged(int column);

private:
    // One row in the arena: the index's kind (0: the row text's length in 2 bytes, values found by their
    // separators; 1: that and each value's length in a byte; 2 or 4: each value's end offset), the null
    // bitmap, the index, then the values each followed by '|'. A deleted row has no block.
    struct Row
    {
        const char *block = nullptr;
    };
    int nullBytes() const { return (fieldCount() + 7) / 8; }
    quint32 endOf(const char *block, int column) const;
    const char *textOf(const char *block) const;
    bool nullIn(const char *block, int column) const;
    std::string_view valueIn(const char *block, int column) const;
    std::string_view rowTextIn(const char *block) const;

    void readResult(void *result);
    void defineFields(void *result);
    void drainResults();
    void resetRows();
    Row storeRow(const char *const *values, const unsigned long *lengths);
    Row storeValues(const std::vector<QVariant> &values);
    char *allocate(std::size_t bytes);
    void rebuildView();
    void returnTo(Bookmark mark);
    void applySort();
    bool rowMatches(int physical) const;
    void setCurrent(int row, bool notify = true);
    void setState(State state);
    QVariant convert(int column, std::string_view raw) const;
    QVariant bufferedValue(int column) const;
    std::vector<QVariant> rowValues(int physical) const;
    int physicalRow(int viewRow) const { return m_view[std::size_t(viewRow)]; }
    void writeRow(PostKind kind, const std::vector<QVariant> &oldValues, std::vector<QVariant> &newValues);
    void checkBrowse(const char *operation) const;

    TKxConnection *m_connection = nullptr;
    QString m_sql;
    QChar m_paramMarker = QLatin1Char(':');
    QStringList m_paramNames;
    QHash<QString, QVariant> m_params;
    bool m_readOnly = false;

    std::vector<TKxField> m_fields;
    QHash<QString, int> m_fieldByName;

    std::vector<Row> m_rows;               // physical rows
    std::vector<int> m_order;              // physical rows in sort order
    std::vector<int> m_view;               // the order after the filter
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_chunkUsed = 0;
    std::size_t m_chunkSize = 0;
    qint64 m_allocated = 0;
    qint64 m_rawBytes = 0;

    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = Inactive;

    int m_sortColumn = -1;
    bool m_sortAscending = true;
    QString m_keyword;
    QByteArray m_keywordUpper;
    bool m_keywordAscii = true;
    bool m_filtered = false;
    std::function<bool(const Record &)> m_filterFn;

    QString m_updateTable;
    QStringList m_keyFields;
    QStringList m_readOnlyFields;

    // Edit buffer.
    std::vector<QVariant> m_buffer;
    std::vector<QVariant> m_oldValues;
    std::vector<bool> m_modified;
    int m_insertAt = -1;
    bool m_writeFailed = false;
};
