/*
 * Maps each reminder kind to its command-line word and its screen caption through two arrays
 * indexed by kind. Kinds out of range give an empty string, and unknown words give -1.
 */
#include "reminders/ReminderKinds.h"

namespace {

// Both arrays must follow the TReminderKind values in order, since the kind is the index.
const char *const KindNames[ReminderKindCount] = {"installments", "passports", "documents", "quota", "books"};
const char *const KindCaptions[ReminderKindCount] = {"Cicilan", "Paspor", "Dokumen", "Kuota", "Pembukuan"};

} // namespace

QString ReminderKindName(int kind)
{
    return kind >= 0 && kind < ReminderKindCount ? QString::fromLatin1(KindNames[kind]) : QString();
}

QString ReminderKindCaption(int kind)
{
    return kind >= 0 && kind < ReminderKindCount ? QString::fromLatin1(KindCaptions[kind]) : QString();
}

// The match is exact and case-sensitive.
int ReminderKindFromName(const QString &name)
{
    for (int kind = 0; kind < ReminderKindCount; ++kind)
        if (name == QLatin1String(KindNames[kind]))
            return kind;
    return -1;
}

QStringList ReminderKindNames()
{
    QStringList names;
    for (int kind = 0; kind < ReminderKindCount; ++kind)
        names << QString::fromLatin1(KindNames[kind]);
    return names;
}
