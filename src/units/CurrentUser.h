#pragma once

#include <QString>
#include <QVariant>
#include <array>

// Rights of one menu index: bit 0 view, 1 insert, 2 edit, 3 delete, 4 print.
enum RightMask { rmView = 1, rmInsert = 2, rmEdit = 4, rmDelete = 8, rmPrint = 16 };
constexpr int MenuIndexCount = 72;

// The administrators' level (`userlevel.iduserlevel` 1, seeded): it holds
// every right, is never edited, and alone may do the few things no right
// grants (change or delete a booking, delete a fee payout, save shared
// report templates). Use this name, never a bare 1.
constexpr int AdministratorLevel = 1;
using TRights = std::array<quint8, MenuIndexCount>;

// The logged-in user. Empty (ids 0, texts empty, no rights) while nobody
// is logged in.
struct TUser
{
    int userId = 0;
    int levelId = 0;
    QString userName;
    QString password;       // as typed at login; the password dialog compares with it
    QString displayName;
    QVariant employeeId;    // null when the user has no employee
    QString employeeName;
    TRights rights{};

    bool loggedIn() const { return userId != 0; }
    bool isAdministrator() const { return levelId == AdministratorLevel; }
    void clear() { *this = TUser(); }
};

extern TUser CurrentUser;

// True when every bit of the mask (plus view, for a non-zero mask) is set
// in the user's byte of the menu index. A mask of 0 is always true.
bool HasRight(int menuIndex, int mask);
bool HasRight(const TRights &rights, int menuIndex, int mask);
// What every service runs before it writes: raises ENoRight ("Anda tidak
// diperkenankan mengakses menu ini") when the acting user (CurrentUser:
// the logged-in user, or jelavactl's --as user) lacks the right.
void RequireRight(int menuIndex, int mask);

void ClearRights(TRights &rights);
// Sets the given bit in byte i for every bit i of the number (indexes 0 to
// 63; the sets have no members for 64 and later).
void SetRightsFromNumber(TRights &rights, int bit, quint64 number);
// The members "h01".."h64" of the indexes whose byte has the bit, joined
// by "," in increasing order; indexes past 63 are never written.
QString RightsToSetText(const TRights &rights, int bit);
// Rights of a level from its two sets as numbers (view and print from
// hanyabaca, insert, edit and delete from kewenangan).
TRights RightsFromLevel(quint64 hanyabaca, quint64 kewenangan);
// The 64-bit pattern of a SET column read as number text: MariaDB gives a
// full set as -1, MySQL as 18446744073709551615.
quint64 SetNumberFromText(const QString &text);
