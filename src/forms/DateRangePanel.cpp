/*
 * Builds the period panel on one grid: the two date boxes fill rows 0-1, and two rows of tool
 * buttons driven by six actions follow. The actions are parented to owner, not the panel. Every
 * action goes through run, which passes the boxes' dates and the local date to the static apply,
 * writes the result into both boxes and emits rangeChosen. apply touches no widget, so its range
 * arithmetic can be checked alone.
 */
#include "forms/DateRangePanel.h"

#include "forms/Glyphs.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

TDateRangePanel::TDateRangePanel(QObject *owner, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlOptTanggal"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 8, 0, 0);
    dtp1 = new QDateEdit(this);
    dtp2 = new QDateEdit(this);
    dtp1->setObjectName(QStringLiteral("dtp1"));
    dtp2->setObjectName(QStringLiteral("dtp2"));
    for (QDateEdit *d : {dtp1, dtp2}) {
        d->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
        d->setCalendarPopup(true);
    }
    // Labels take column 0 and the boxes span columns 1-3, the same four columns the action rows
    // use.
    m_grid->addWidget(new QLabel(QStringLiteral("Dari"), this), 0, 0);
    m_grid->addWidget(dtp1, 0, 1, 1, 3);
    m_grid->addWidget(new QLabel(QStringLiteral("Sampai"), this), 1, 0);
    m_grid->addWidget(dtp2, 1, 1, 1, 3);

    auto make = [owner](const QString &text, int glyph, const QString &hint) {
        auto *a = new QAction(Glyph(glyph), text, owner);
        a->setToolTip(hint);
        return a;
    };
    _ThisMonth = make(QStringLiteral("Bulan ini"), glToday, QStringLiteral("Bulan ini"));
    _PrevMonth = make(QStringLiteral("<<"), glPrevious, QStringLiteral("Bulan sebelumnya"));
    _NextMonth = make(QStringLiteral(">>"), glNext, QStringLiteral("Bulan berikutnya"));
    _Today = make(QStringLiteral("Hari ini"), glToday, QStringLiteral("Hari ini"));
    _PrevDay = make(QStringLiteral("<"), glPrevious, QStringLiteral("Hari sebelumnya"));
    _NextDay = make(QStringLiteral(">"), glNext, QStringLiteral("Hari berikutnya"));
    // Each row: previous (column 0), the middle action (columns 1-2), next (column 3).
    auto addRow = [this](int row, QAction *previous, QAction *middle, QAction *next) {
        const struct { QAction *action; int column; int span; } places[] = {{previous, 0, 1}, {middle, 1, 2}, {next, 3, 1}};
        for (const auto &place : places) {
            auto *b = new QToolButton(this);
            b->setDefaultAction(place.action);
            // Only the middle button shows its text beside the icon. The arrow buttons show just
            // their icon.
            b->setToolButtonStyle(place.action == middle ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
            // Expanding lets the three buttons of a row share its width.
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            m_grid->addWidget(b, row, place.column, 1, place.span);
        }
    };
    addRow(2, _PrevMonth, _ThisMonth, _NextMonth);
    addRow(3, _PrevDay, _Today, _NextDay);

    const std::pair<QAction *, Action> actions[] = {{_ThisMonth, ThisMonth}, {_PrevMonth, PrevMonth}, {_NextMonth, NextMonth},
                                                    {_Today, Today},         {_PrevDay, PrevDay},     {_NextDay, NextDay}};
    // kind is copied into k because a structured binding cannot be captured by a lambda before
    // C++20.
    for (const auto &[action, kind] : actions) {
        const Action k = kind;
        connect(action, &QAction::triggered, this, [this, k] { run(k); });
    }
}

QDate TDateRangePanel::dateFrom() const
{
    return dtp1->date();
}

QDate TDateRangePanel::dateTo() const
{
    return dtp2->date();
}

void TDateRangePanel::setRange(const QDate &from, const QDate &to)
{
    dtp1->setDate(from);
    dtp2->setDate(to);
}

std::pair<QDate, QDate> TDateRangePanel::apply(Action action, const QDate &from, const QDate &to, const QDate &today)
{
    switch (action) {
    case ThisMonth:
        // Example: when today is the 14th of a 30-day month, the range becomes the 1st to the 30th
        // of that month.
        return {QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), today.daysInMonth())};
    case PrevMonth:
    case NextMonth: {
        // The move starts from dtp1's month, not today's. Starting from day 1 means the end comes
        // only from daysInMonth. Example: dtp1 on the 20th of March gives 1 to 28 or 29 February.
        const QDate first = QDate(from.year(), from.month(), 1).addMonths(action == PrevMonth ? -1 : 1);
        return {first, QDate(first.year(), first.month(), first.daysInMonth())};
    }
    case Today:
        return {today, today};
    case PrevDay:
    case NextDay: {
        // Only dtp1 moves, and to is dropped, so a range of several days collapses to the single
        // day before or after its start.
        const QDate day = from.addDays(action == PrevDay ? -1 : 1);
        return {day, day};
    }
    }
    // Each of the six Action values returns inside the switch. Any other value leaves the range
    // unchanged.
    return {from, to};
}

void TDateRangePanel::run(Action action)
{
    // The machine's local date is used here, not the server time.
    const auto [from, to] = apply(action, dtp1->date(), dtp2->date(), QDate::currentDate());
    setRange(from, to);
    // Emitted even when the new range equals the old one.
    emit rangeChosen();
}
