#pragma once

#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The named values a report is given: two parallel lists, names matched
// ignoring letter case, the first match winning.
class ReportVariables
{
public:
    // Replaces the list when both lists have the same length; otherwise
    // keeps the previous list and answers false.
    bool set(const QStringList &names, const QVariantList &values);
    void clear();
    // Adds or replaces one value (same matching rule).
    void insert(const QString &name, const QVariant &value);
    QVariant value(const QString &name, bool *found = nullptr) const;
    bool contains(const QString &name) const;

    const QStringList &names() const { return m_names; }
    const QVariantList &values() const { return m_values; }
    int count() const { return int(m_names.size()); }

private:
    int indexOf(const QString &name) const;

    QStringList m_names;
    QVariantList m_values;
};
