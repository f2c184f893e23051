/*
 * Lays out a date box, a "Jam" label, a time box and a clock button in one row, and reads the pair
 * back as one QDateTime. serverNow gives the database server's time when a KxDB object exists and
 * the local clock otherwise. Both setServerTime and the clock button use it. The button changes
 * the date only after setClockSetsDate(true).
 */
#include "forms/DocumentDateWidget.h"

#include "forms/Glyphs.h"
#include "units/KxDB.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTimeEdit>
#include <QToolButton>

namespace {

QDateTime serverNow()
{
    return KxDB ? KxDB->ServerTime() : QDateTime::currentDateTime();
}

} // namespace

TDocumentDateWidget::TDocumentDateWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dtpTanggal = new QDateEdit(this);
    dtpTanggal->setObjectName(QStringLiteral("dtpTanggal"));
    dtpTanggal->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    // Indonesian month names, whatever the system's language.
    dtpTanggal->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    dtpTanggal->setCalendarPopup(true);
    dtpTanggal->setMinimumWidth(150);
    dtpJam = new QTimeEdit(this);
    dtpJam->setObjectName(QStringLiteral("dtpJam"));
    dtpJam->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    btnJam = new QToolButton(this);
    btnJam->setObjectName(QStringLiteral("btnJam"));
    btnJam->setIcon(ThemeIcon(QStringLiteral("chronometer")));
    btnJam->setToolTip(QStringLiteral("Jam sekarang"));
    layout->addWidget(dtpTanggal);
    layout->addWidget(new QLabel(QStringLiteral("Jam"), this));
    layout->addWidget(dtpJam);
    layout->addWidget(btnJam);
    layout->addStretch();
    connect(btnJam, &QToolButton::clicked, this, [this] {
        const QDateTime now = serverNow();
        // With the flag off only the time moves, so a date already chosen in the box stays.
        if (m_clockSetsDate)
            dtpTanggal->setDate(now.date());
        dtpJam->setTime(now.time());
    });
}

void TDocumentDateWidget::setServerTime()
{
    setDateTime(serverNow());
}

void TDocumentDateWidget::setDateTime(const QDateTime &value)
{
    dtpTanggal->setDate(value.date());
    // Milliseconds are dropped, so the box holds whole seconds.
    dtpJam->setTime(QTime(value.time().hour(), value.time().minute(), value.time().second()));
}

QDateTime TDocumentDateWidget::dateTime() const
{
    // QDateTime's constructor treats the two boxes' values as local time.
    return QDateTime(dtpTanggal->date(), dtpJam->time());
}
