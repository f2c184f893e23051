#pragma once

#include <QString>

class TKxConnection;

// Removes a journal of the accounting database by its number, with its
// lines, in a transaction of the accounting connection. Used after the
// main database committed the removal of what the journal booked (the
// latest payment of a registration or a booking): when this fails, the
// caller shows JournalRemovalFailedMessage so that the bookkeeper can
// remove the journal by hand. An empty number, or a journal that is not
// there any more, does nothing.
void DeleteJournalByNumber(TKxConnection &accounting, const QString &nojurnal);

// "Data sudah dihapus, tetapi jurnal <nomor> di database akuntansi gagal
// dihapus: <error>. Hapus jurnal itu dari aplikasi akuntansi."
QString JournalRemovalFailedMessage(const QString &nojurnal, const QString &error);
