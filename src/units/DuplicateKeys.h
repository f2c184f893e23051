#pragma once

#include <QString>

// The Indonesian message of a duplicate-key error (server error 1062,
// "Duplicate entry 'USD' for key 'PRIMARY'"): the field and the value,
// "Kode Mata Uang USD sudah ada". The table comes from the statement that
// failed (the server names only the key); a key the catalogue does not
// know is named by its columns.
QString DuplicateKeyMessage(const QString &serverMessage, const QString &statement);
