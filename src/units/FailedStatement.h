#pragma once

#include <QString>

// The start of the last statement the server refused (on any connection
// of this program): the error translation names the table from it (a
// duplicate key of "matauang" is a currency code). Set when the error is
// raised, so it belongs to the error being translated.
QString LastFailedStatement();
