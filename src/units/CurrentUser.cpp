/*
 * Keeps each menu index's rights as one byte of RightMask bits, tests them, and converts them to
 * and from the 64-bit patterns of a level's SET columns. RightsFromLevel and SetRightsFromNumber
 * fill the bytes, and RightsToSetText writes one bit back as set text.
 */
#include "units/CurrentUser.h"

#include "units/KxErrors.h"

#include <QStringList>

TUser CurrentUser;

bool HasRight(const TRights &rights, int menuIndex, int mask)
{
    if (mask == 0)
        return true;
    if (menuIndex < 0 || menuIndex >= MenuIndexCount)
        return false;
    // A non-zero mask always requires view as well: for rmEdit the wanted bits are 5, so a byte
    // holding only 4 fails.
    const int wanted = mask | rmView;
    return (rights[std::size_t(menuIndex)] & wanted) == wanted;
}

void RequireRight(int menuIndex, int mask)
{
    if (!HasRight(menuIndex, mask))
        throw ENoRight(menuIndex);
}

bool HasRight(int menuIndex, int mask)
{
    return HasRight(CurrentUser.rights, menuIndex, mask);
}

void ClearRights(TRights &rights)
{
    rights.fill(0);
}

void SetRightsFromNumber(TRights &rights, int bit, quint64 number)
{
    // The bits are ORed into the bytes, so call ClearRights first to drop earlier rights.
    for (int i = 0; i < 64; ++i)
        if (number & (quint64(1) << i))
            rights[std::size_t(i)] |= quint8(1u << bit);
}

QString RightsToSetText(const TRights &rights, int bit)
{
    QStringList members;
    for (int i = 0; i < 64; ++i)
        if (rights[std::size_t(i)] & (1u << bit))
            members << QStringLiteral("h%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    return members.join(QLatin1Char(','));
}

TRights RightsFromLevel(quint64 hanyabaca, quint64 kewenangan)
{
    TRights rights{};
    for (int i = 0; i < 64; ++i) {
        if (hanyabaca & (quint64(1) << i))
            rights[std::size_t(i)] |= rmView | rmPrint;
        if (kewenangan & (quint64(1) << i))
            rights[std::size_t(i)] |= rmInsert | rmEdit | rmDelete;
    }
    return rights;
}

quint64 SetNumberFromText(const QString &text)
{
    const QString t = text.trimmed();
    // A negative text is read as signed and then reinterpreted, so "-1" gives all 64 bits set.
    // Unreadable text gives 0, which means no members.
    if (t.startsWith(QLatin1Char('-'))) {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        return ok ? quint64(v) : 0;
    }
    bool ok = false;
    const quint64 v = t.toULongLong(&ok);
    return ok ? v : 0;
}
