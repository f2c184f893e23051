#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// What the schedule, departure, rooming and manifest saves share.

// The entry forms of this subsystem are opened with the insert right for a
// new document and the edit right for a stored one, but a package picked in
// a new form may already have its schedule, rooming list or manifest: the
// save therefore asks for either right of the menu. Raises ENoRight
// ("Anda tidak diperkenankan mengakses menu ini") when the acting user has
// neither.
void RequireEntryRight(int menuIndex);

// The package row as a save sees it, locked for the rest of its
// transaction (SELECT ... FOR UPDATE): two workstations saving for one
// package wait for each other instead of both reading the same old state.
struct TLockedPaket
{
    qint64 id = 0;
    QString nama;
    int quota = 0;
    bool berangkat = false;
    QDate blnThnBerangkat;
    QDateTime jadwalBerangkat;
    QDateTime jadwalPulang;
    QString pesawatBerangkat;
    QString pesawatPulang;
};

// Raises EValidation "Data tidak ditemukan" when the package is gone.
TLockedPaket LockPaket(TKxConnection &tx, qint64 idPaket);

// The registrations of the package that are not cancelled.
int CountPeserta(TKxConnection &connection, qint64 idPaket);

// Raises EValidation naming the first registration of the list that is not
// a live (not cancelled) registration of one of the packages.
void RequirePesertaOf(TKxConnection &connection, const std::vector<qint64> &idPaket,
                      const std::vector<qint64> &idPendaftaran);

// The first airline of a leg ("berangkat" or "pulang") that is not a
// transit, as a column of a query over `pakettravel j`: column is
// "pm.idmaskapai" or "m.namamaskapai".
QString PaketFlightColumn(const char *leg, const char *column, const char *alias);

// "1, 2, 3" for an IN list of ids.
QString IdList(const std::vector<qint64> &ids);

// A text cut to the width of its column: names copied from another table
// (an airline's name into a 20-character flight column) are shortened,
// never refused, since the user cannot type them.
QString FitColumn(const QString &text, int width);
