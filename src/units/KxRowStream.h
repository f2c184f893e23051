#pragma once

#include "units/RowReader.h"

#include <QList>
#include <QStringList>
#include <string_view>

class TKxConnection;
struct st_mysql_res;
typedef struct st_mysql_res MYSQL_RES;

// Reads the answers of several selects (or CALLs of procedures that answer
// rows), sent in one round trip, a row at a time as the server sends them,
// without keeping them: for a read of many
// rows that is used once (the stock card's movements), whose work on each
// row then overlaps the server's work on the next ones.
//
//   TKxRowStream stream(connection, {firstSelect, secondSelect});
//   while (stream.nextResult()) {
//       const int cNama = stream.column("nama");
//       while (stream.nextRow())
//           use(stream.raw(cNama));
//   }
//
// Each select's answer is read to its end before the next one's. Whatever
// is left unread when the stream goes (an error on the way) is read and
// dropped then, so that the connection is ready for its next statement.
// Nothing else may be sent on the connection while the stream lives.
class TKxRowStream
{
public:
    TKxRowStream(TKxConnection &connection, const QStringList &selects);
    ~TKxRowStream();
    TKxRowStream(const TKxRowStream &) = delete;
    TKxRowStream &operator=(const TKxRowStream &) = delete;

    // Moves to the next select's answer; false after the last. Its index
    // among the selects is result().
    bool nextResult();
    int result() const { return m_result; }
    // The position of the column in the current answer; raises, as
    // TKxRowReader does, when it is not there or is there twice.
    int column(TKxColumnName name) const;

    // Moves to the answer's next row; false after its last.
    bool nextRow();
    // The current row's value as the server sent it (empty for NULL).
    std::string_view raw(int column) const;
    bool isNull(int column) const;

private:
    void closeResult();
    void drain() noexcept;

    TKxConnection &m_connection;
    int m_count = 0;
    int m_result = -1;
    MYSQL_RES *m_answer = nullptr;
    char **m_row = nullptr;
    const unsigned long *m_lengths = nullptr;
};
