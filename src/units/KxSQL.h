#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TKxConnection;

// Builds INSERT, UPDATE and DELETE statements from lists of columns and
// values. The layout (CR LF, TAB, the breaks after 50 characters) is part
// of the output: other workstations' logs and tests compare the texts.
class TKxSQL
{
public:
    QString TableName;
    QStringList Fields;
    QStringList WhereFields;
    QStringList WhereValues;
    QStringList NoUpdateFields;
    QString Tail;
    QString SelectText;
    // true: values are written as string literals (escaped), except a
    // value "null" in any letter case, which is written bare.
    bool QuoteValues = false;
    // 0 INSERT, 1 INSERT IGNORE, 2 ON DUPLICATE KEY UPDATE col=VALUES(col),
    // 3 ON DUPLICATE KEY UPDATE col=col+VALUES(col).
    int InsertMode = 0;

    void Clear();
    // One row by column and value pairs: each call adds the column and its
    // SQL literal side by side, so a value can never be matched to another
    // column by its position. Use either Set or Fields with AddRow.
    TKxSQL &Set(const QString &column, const QString &literal);
    // A condition of UpdateText and DeleteText by column and literal.
    TKxSQL &Where(const QString &column, const QString &literal);
    void SetFields(const QStringList &fields) { Fields = fields; }
    // Appends one row of values in Fields order; returns its index.
    int AddRow(const QStringList &values);
    void ClearRows() { m_rows.clear(); }
    const std::vector<QStringList> &Rows() const { return m_rows; }
    void SetNoUpdateFields(const QStringList &fields) { NoUpdateFields = fields; }
    void SetWhereFields(const QStringList &fields) { WhereFields = fields; }
    void SetWhereValues(const QStringList &values) { WhereValues = values; }

    QString InsertText() const;
    QString InsertSelectText() const;
    QString UpdateText() const;
    // Raises EProgramError when there is no condition: a DELETE without a
    // WHERE is never built.
    QString DeleteText() const;

    static QString BuildUpdate(const QString &table, const QStringList &fields, const QStringList &values,
                               const QStringList &whereFields, const QStringList &whereValues,
                               bool quoteValues, int insertMode = 0);
    static QString BuildDelete(const QString &table, const QStringList &whereFields,
                               const QStringList &whereValues, bool quoteValues,
                               const QString &tail = QString());

    // Inserts the row of the Set pairs when id is null (returning the key
    // the insert produced), or updates the row whose key column holds id.
    // An update that finds no row raises EProgramError "Data tidak ditemukan
    // lagi: mungkin sudah dihapus oleh pengguna lain". Runs on the caller's
    // connection, usually inside its transaction.
    static qint64 UpsertById(TKxConnection &connection, const QString &table, const QString &keyColumn,
                             const QVariant &id, const TKxSQL &values);

private:
    QString valueText(const QString &value) const;
    QString updatePart(bool qualified) const;

    std::vector<QStringList> m_rows;
};
