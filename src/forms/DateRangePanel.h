#pragma once

#include <QDate>
#include <QWidget>
#include <utility>

class QAction;
class QDateEdit;
class QGridLayout;

// The period of the transaction lists and the report forms: "Dari" and
// "Sampai" with the period actions under them,
//   <<  Bulan ini  >>     (previous month, this month, next month)
//   <   Hari ini   >      (previous day, today, next day).
// Each action sets both dates and then emits rangeChosen.
class TDateRangePanel : public QWidget
{
    Q_OBJECT
public:
    // The actions belong to owner (the form), so that its shortcuts and
    // tests reach them.
    TDateRangePanel(QObject *owner, QWidget *parent = nullptr);

    QDateEdit *dtp1;
    QDateEdit *dtp2;
    QAction *_ThisMonth;
    QAction *_PrevMonth;
    QAction *_NextMonth;
    QAction *_Today;
    QAction *_PrevDay;
    QAction *_NextDay;

    QDate dateFrom() const;
    QDate dateTo() const;
    void setRange(const QDate &from, const QDate &to);
    // Row 4 onwards is free for the form's own buttons.
    QGridLayout *grid() const { return m_grid; }

    // What an action makes of the range, today being `today`:
    // this month; the month before or after dtp1's; today; the day before
    // or after dtp1 (a single day).
    enum Action { ThisMonth, PrevMonth, NextMonth, Today, PrevDay, NextDay };
    static std::pair<QDate, QDate> apply(Action action, const QDate &from, const QDate &to, const QDate &today);

signals:
    void rangeChosen();

private:
    void run(Action action);
    QGridLayout *m_grid;
};
