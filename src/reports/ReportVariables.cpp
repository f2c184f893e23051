/*
 * Keeps report variables in two parallel lists that share one index. indexOf does a linear,
 * case-insensitive scan that every lookup, insert and contains relies on.
 */
#include "reports/ReportVariables.h"

bool ReportVariables::set(const QStringList &names, const QVariantList &values)
{
    // With mismatched lengths both lists stay untouched.
    if (names.size() != values.size())
        return false;
    m_names = names;
    m_values = values;
    return true;
}

void ReportVariables::clear()
{
    m_names.clear();
    m_values.clear();
}

int ReportVariables::indexOf(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        // The first match wins, so "Total" and "TOTAL" are one name and a later duplicate from set
        // is never reached.
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ReportVariables::insert(const QString &name, const QVariant &value)
{
    const int i = indexOf(name);
    // Replacing in place keeps both lists the same length.
    if (i >= 0) {
        m_values[i] = value;
    } else {
        m_names << name;
        m_values << value;
    }
}

QVariant ReportVariables::value(const QString &name, bool *found) const
{
    const int i = indexOf(name);
    if (found)
        *found = i >= 0;
    return i >= 0 ? m_values[i] : QVariant();
}

bool ReportVariables::contains(const QString &name) const
{
    return indexOf(name) >= 0;
}
