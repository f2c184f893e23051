/*
 * Builds the customer-service report form: the shared TfrmLap form plus one single-date panel,
 * registered for the reports with the lpTanggalTunggal bit. Its three actions step the date back,
 * forward or to the server's today, and fillInput hands that date to the filters as in.tanggal.
 */
#include "agencyreports/FormLapCS.h"

#include "forms/Glyphs.h"
#include "units/KxDB.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

TfrmLapCS::TfrmLapCS(QWidget *parent)
    : TfrmLap(lfCS, parent)
{
    pnlTanggal = new QWidget(this);
    pnlTanggal->setObjectName(QStringLiteral("pnlTanggal"));
    // Row 0 holds the label and the date edit across columns 1 to 3, and row 1 holds the three
    // buttons, so the grid has four columns.
    auto *grid = new QGridLayout(pnlTanggal);
    grid->setContentsMargins(0, 8, 0, 0);
    dtpTanggal = new QDateEdit(pnlTanggal);
    dtpTanggal->setObjectName(QStringLiteral("dtpTanggal"));
    dtpTanggal->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    dtpTanggal->setCalendarPopup(true);
    // The server's date: what the counter calls today.
    dtpTanggal->setDate(KxDB ? KxDB->ServerTime().date() : QDate::currentDate());
    _TanggalHariIni = new QAction(Glyph(glToday), QStringLiteral("Hari Ini"), this);
    _TanggalSebelum = new QAction(Glyph(glPrevious), QStringLiteral("<"), this);
    _TanggalSebelum->setToolTip(QStringLiteral("Hari sebelumnya"));
    _TanggalSesudah = new QAction(Glyph(glNext), QStringLiteral(">"), this);
    _TanggalSesudah->setToolTip(QStringLiteral("Hari berikutnya"));
    // Hari Ini reloads the same date the constructor set, falling back to the local date when KxDB
    // is null. The arrows step one day from whatever is shown, so 31 December plus one day gives 1
    // January.
    connect(_TanggalHariIni, &QAction::triggered, this,
            [this] { dtpTanggal->setDate(KxDB ? KxDB->ServerTime().date() : QDate::currentDate()); });
    connect(_TanggalSebelum, &QAction::triggered, this, [this] { dtpTanggal->setDate(dtpTanggal->date().addDays(-1)); });
    connect(_TanggalSesudah, &QAction::triggered, this, [this] { dtpTanggal->setDate(dtpTanggal->date().addDays(1)); });
    grid->addWidget(new QLabel(QStringLiteral("Tanggal"), pnlTanggal), 0, 0);
    grid->addWidget(dtpTanggal, 0, 1, 1, 3);
    // Hari Ini spans two columns and shows its text beside the icon, while each arrow takes one
    // column and shows only its icon.
    const struct { QAction *action; int column; int span; } places[] = {
        {_TanggalSebelum, 0, 1}, {_TanggalHariIni, 1, 2}, {_TanggalSesudah, 3, 1}};
    for (const auto &place : places) {
        auto *b = new QToolButton(pnlTanggal);
        b->setDefaultAction(place.action);
        b->setToolButtonStyle(place.action == _TanggalHariIni ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        grid->addWidget(b, 1, place.column, 1, place.span);
    }
    addOptionPanel(pnlTanggal, lpTanggalTunggal);
}

// Sets in.tanggal on every call, even when the chosen report does not show pnlTanggal.
void TfrmLapCS::fillInput(TLapInput &in) const
{
    in.tanggal = dtpTanggal->date();
}

void ShowLapCS()
{
    OpenLapForm(lfCS, [] { return new TfrmLapCS(); });
}
