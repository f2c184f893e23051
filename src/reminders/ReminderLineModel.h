#pragma once

#include "reminders/ReminderLine.h"

#include <QAbstractTableModel>
#include <vector>

// The lines of one kind of reminder as a grid: what it names, the
// amounts, the deadline and the days to or past it, and what is wrong.
class TReminderLineModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TReminderLineModel(int kind, QObject *parent = nullptr);

    void setLines(std::vector<TReminderLine> lines);
    const std::vector<TReminderLine> &lines() const { return m_lines; }
    const TReminderLine *line(int row) const;
    int kind() const { return m_kind; }

    // The column captions of the kind, and a line's cell as text (also
    // what the print and the spreadsheet show).
    static QStringList captions(int kind);
    static QString cellText(int kind, const TReminderLine &line, int column);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int m_kind;
    std::vector<TReminderLine> m_lines;
};
