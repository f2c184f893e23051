#pragma once

#include <QString>

class TKxConnection;

// The pilgrim list shows the register a page of 100 pilgrims at a time, in
// the order of their ids, so that opening it never reads the whole table.
constexpr int PesertaPageSize = 100;

// Number of pages for a number of pilgrims (at least 1, so that an empty
// register still has a page to show).
int PesertaPageCount(qint64 pilgrims);
// Pages of the register as it is now.
int PesertaPageCount(TKxConnection &connection);

// One page of the register: its number (clamped to the pages there are),
// the number of pages, and the condition that follows "where true" of a
// list over `peserta`: from the id of the page's first row to the id of its
// last row; page 1 has no lower bound and the last page no upper bound, so
// that pilgrims added meanwhile show there.
struct TPesertaPage
{
    int page = 1;
    int pageCount = 1;
    QString condition;
};

// The page with the count and its bounds read in one round trip.
TPesertaPage PesertaPage(TKxConnection &connection, int page, const QString &alias = QStringLiteral("p"));

// The page that holds the first pilgrim (by id) whose identity number or
// name is exactly the text; 1 when there is none.
int PesertaPageOf(TKxConnection &connection, const QString &text);
// The page that holds the pilgrim with that id.
int PesertaPageOfId(TKxConnection &connection, qint64 idPeserta);

// The condition of a name search: names containing the text anywhere (the
// text taken literally, wildcards and quotes included).
QString PesertaNameCondition(const QString &text, const QString &alias = QStringLiteral("p"));
// The largest number of pilgrims a name search lists.
constexpr int PesertaNameSearchLimit = 20;
