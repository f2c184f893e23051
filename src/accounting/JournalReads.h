#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TKxConnection;
class TKxDataset;

// A read of a posting routine that the rows of a chunk can share. One row's
// statement names its key as "keyColumn=id", a chunk's as "keyColumn in
// (...)"; the rest of the text is the same, so the chunk's answer holds
// every row's answer, in the same order.
struct TSourceRead
{
    QString sql;         // the statement, with {key} where the key condition goes
    QString keyColumn;   // the key as the condition names it (pb.idpendaftarbayar)
    QString keyField;    // the key as the answer names it (idpendaftarbayar)

    QString forRow(qint64 id) const;
    QString forRows(const std::vector<qint64> &ids) const;
};

// The answers of a chunk's reads, each read once for all rows, kept for the
// routines planning the rows one by one: a routine asking for one row's
// statement is answered with that row's part of the chunk's answer. A
// statement the chunk did not read, or whose answer is still held by the
// routine asking, goes to the server as before.
class TPlanReads
{
public:
    // The statements fetch() sends: to be sent ahead with others.
    static QStringList statements(const std::vector<TSourceRead> &reads, const std::vector<qint64> &ids);
    // Reads the chunk's rows on the connection, in place of what was kept.
    void fetch(TKxConnection &main, const std::vector<TSourceRead> &reads, const std::vector<qint64> &ids);
    void clear();
    // One row's answer (possibly empty), or null when the chunk did not
    // read the statement.
    std::shared_ptr<TKxDataset> take(const QString &sql);

private:
    struct TAnswer
    {
        std::shared_ptr<TKxDataset> rows;
        std::shared_ptr<const std::vector<qint64>> keyOfRow;   // by the answer's own row number
    };
    struct TRowAnswer
    {
        int answer;
        qint64 id;
    };
    std::vector<TAnswer> m_answers;
    QHash<QString, TRowAnswer> m_rows;
};
