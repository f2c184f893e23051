#include "units/KxRowStream.h"

#include "units/KxConnection.h"
#include "units/KxErrors.h"

#include <mysql.h>

TKxRowStream::TKxRowStream(TKxConnection &connection, const QStringList &selects)
    : m_connection(connection)
{
    QList<QByteArray> texts;
    for (const QString &select : selects)
        texts << select.toUtf8();
    m_connection.sendQueries(texts);
    m_count = int(texts.size());
}

TKxRowStream::~TKxRowStream()
{
    drain();
}

bool TKxRowStream::nextResult()
{
    closeResult();
    if (m_result + 1 >= m_count)
        return false;
    ++m_result;
    MYSQL *mysql = m_connection.handle();
    if (mysql_read_query_result(mysql) != 0)
        m_connection.raiseError();
    m_answer = mysql_use_result(mysql);
    if (m_answer)
        return true;
    if (mysql_field_count(mysql) != 0)
        m_connection.raiseError();
    // A statement without rows has no place in a stream of selects.
    m_connection.dropAnswer();
    throw EProgramError(QStringLiteral("Perintah ke-%1 tidak menghasilkan baris data").arg(m_result + 1));
}

int TKxRowStream::column(TKxColumnName name) const
{
    const unsigned count = mysql_num_fields(m_answer);
    const MYSQL_FIELD *fields = mysql_fetch_fields(m_answer);
    QStringList names;
    int found = -1;
    for (unsigned c = 0; c < count; ++c) {
        names << QString::fromUtf8(fields[c].name, qsizetype(fields[c].name_length));
        if (QString::compare(names.last(), name.view(), Qt::CaseInsensitive) == 0)
            found = found == -1 ? int(c) : -2;
    }
    if (found < 0)
        RefuseColumn(name, found == -2, names);
    return found;
}

bool TKxRowStream::nextRow()
{
    m_row = mysql_fetch_row(m_answer);
    if (m_row) {
        m_lengths = mysql_fetch_lengths(m_answer);
        return true;
    }
    if (mysql_errno(m_connection.handle()) != 0) {
        // Freed before the error is raised: a lost link closes its handle,
        // which the answer refers to.
        closeResult();
        m_connection.raiseError();
    }
    return false;
}

std::string_view TKxRowStream::raw(int column) const
{
    const char *value = m_row[column];
    return value ? std::string_view(value, m_lengths[column]) : std::string_view();
}

bool TKxRowStream::isNull(int column) const
{
    return m_row[column] == nullptr;
}

void TKxRowStream::closeResult()
{
    // Freeing an answer read row by row reads its rest first.
    if (!m_answer)
        return;
    mysql_free_result(m_answer);
    m_answer = nullptr;
    m_row = nullptr;
    // A CALL answers its rows and then its own status: the statement is
    // read to its end before the next one's answer.
    MYSQL *mysql = m_connection.handle();
    while (mysql && mysql_more_results(mysql)) {
        if (mysql_next_result(mysql) > 0)
            m_connection.raiseError();
        if (MYSQL_RES *more = mysql_store_result(mysql))
            mysql_free_result(more);
    }
}

void TKxRowStream::drain() noexcept
{
    try {
        closeResult();
    } catch (...) {
        return;   // the link is gone or broken: nothing more to read
    }
    MYSQL *mysql = m_connection.handle();
    if (!mysql)
        return;
    for (; m_result + 1 < m_count; ++m_result)
        if (mysql_read_query_result(mysql) == 0)
            m_connection.dropAnswer();
}
