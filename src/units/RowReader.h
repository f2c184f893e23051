#pragma once

#include "units/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstddef>

class TKxDataset;

// A column name written in the code. Only a string literal (or another
// array of static storage) converts to it, so its address names the column
// for the life of the program: the reader remembers where it found each
// address and never compares the text twice.
class TKxColumnName
{
public:
    template <std::size_t N>
    consteval TKxColumnName(const char (&name)[N]) : m_name(name), m_size(0)
    {
        // Up to the first NUL: an array of names pads the shorter ones.
        while (m_size < qsizetype(N) && name[m_size] != '\0')
            ++m_size;
    }
    const char *data() const { return m_name; }
    QLatin1StringView view() const { return QLatin1StringView(m_name, m_size); }

private:
    const char *m_name;
    qsizetype m_size;
};

// Raises the error of a column name a result lacks or holds twice
// (doubled), naming the result's columns.
[[noreturn]] void RefuseColumn(TKxColumnName name, bool doubled, const QStringList &columns);

// Reads the rows of a result by column name:
//
//   const auto rows = connection.select(QStringLiteral("select idpendaftar, nama, tgldaftar from ..."));
//   const TKxRowReader in(*rows);
//   for (int r = 0; r < in.count(); ++r)
//       list.push_back({in.integer(r, "idpendaftar"), in.text(r, "nama"), in.date(r, "tgldaftar")});
//
// so that a changed column list cannot silently read another column. A
// name is looked up in the result once (case-insensitive, as the server
// labels columns) and its position remembered: reading the same names row
// after row costs a pointer comparison, not a search. A name the result
// lacks, or holds twice (give one an alias), raises an EProgramError that
// names it and the columns there are, so a query that changed fails its
// tests instead of reading wrong.
//
// Rows are the dataset's view rows (after sort and filter), as in valueAt.
// The dataset must outlive the reader and keep its columns.
class TKxRowReader
{
public:
    explicit TKxRowReader(const TKxDataset &rows);

    int count() const;
    bool isEmpty() const { return count() == 0; }
    const TKxDataset &dataset() const { return *m_rows; }

    // The position of the column in the result; raises when it is not
    // there or is there twice.
    int column(TKxColumnName name) const;
    // Whether the result holds the column (a query that builds its list
    // from choices); never raises.
    bool has(TKxColumnName name) const;

    bool isNull(int row, TKxColumnName name) const;
    // The value as the dataset converts it by the column's type.
    QVariant value(int row, TKxColumnName name) const;
    // The text as the server sent it; empty for NULL.
    QString text(int row, TKxColumnName name) const;
    // Zero for NULL or text that is not a number.
    Decimal decimal(int row, TKxColumnName name) const;
    // Whole number; 0 for NULL. A decimal column gives its rounded units.
    qint64 integer(int row, TKxColumnName name) const;
    int intValue(int row, TKxColumnName name) const { return int(integer(row, name)); }
    // NULL stays an empty QVariant, any other value a qint64: an optional
    // reference to another row.
    QVariant idOrNull(int row, TKxColumnName name) const;
    // Null or invalid dates give an invalid QDate / QDateTime.
    QDate date(int row, TKxColumnName name) const;
    QDateTime dateTime(int row, TKxColumnName name) const;
    // True for a non-zero number or "true"-like value (bit columns too).
    bool boolean(int row, TKxColumnName name) const;
    QByteArray bytes(int row, TKxColumnName name) const;

private:
    // Places remembered: the literal's address and its column.
    struct Slot
    {
        const char *name = nullptr;
        int column = -1;
    };
    static constexpr int Slots = 48;

    int resolve(TKxColumnName name) const;
    int find(TKxColumnName name) const;

    const TKxDataset *m_rows;
    mutable std::array<Slot, Slots> m_slots{};
    mutable int m_used = 0;
    // The slot found last: rows are read in the same order each time, so
    // the next name asked for is usually the next slot.
    mutable int m_last = -1;
};
