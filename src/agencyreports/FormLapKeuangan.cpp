#include "agencyreports/FormLapKeuangan.h"

#include "agencyreports/LapFilterWidget.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// A labelled group of choices, the first ("Abaikan") ticked; each button's
// id is its position.
QButtonGroup *addChoices(QGridLayout *grid, int row, const QString &caption, const QStringList &choices, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    grid->addWidget(label, row, 0, 1, 2);
    auto *group = new QButtonGroup(parent);
    for (int i = 0; i < choices.size(); ++i) {
        auto *radio = new QRadioButton(choices[i], parent);
        group->addButton(radio, i);
        grid->addWidget(radio, row + 1 + i / 2, i % 2);
    }
    group->button(0)->setChecked(true);
    return group;
}

} // namespace

TfrmLapKeuangan::TfrmLapKeuangan(QWidget *parent)
    : TfrmLap(lfKeuangan, parent)
{
    grpStatus = new QGroupBox(QStringLiteral("Tampilkan status data "), this);
    grpStatus->setObjectName(QStringLiteral("grpStatus"));
    auto *grid = new QGridLayout(grpStatus);
    grid->setContentsMargins(6, 4, 6, 6);
    rgKeagenan = addChoices(grid, 0, QStringLiteral("Keagenan"),
                            {QStringLiteral("Abaikan"), QStringLiteral("Mitra"), QStringLiteral("Customer Service")}, grpStatus);
    rgJenisBayar = addChoices(grid, 3, QStringLiteral("Jenis pembayaran"),
                              {QStringLiteral("Abaikan"), QStringLiteral("Tunai"), QStringLiteral("Transfer"), QStringLiteral("Cek/BG")},
                              grpStatus);
    addOptionPanel(grpStatus, lpStatus);
    // "Semua Paket" of the summary also locks its search button.
    if (pnlOptPaket) {
        pnlOptPaket->lblCaption->setText(QStringLiteral("PAKET PERJALANAN"));
        pnlOptPaket->setSearchNeedsUntick(true);
    }
}

void TfrmLapKeuangan::fillInput(TLapInput &in) const
{
    // Abaikan (0), Mitra (1), Customer Service (2); Abaikan (0), Tunai,
    // Transfer, Cek/BG (1 to 3): the positions are the input's values.
    in.keagenan = rgKeagenan->checkedId();
    in.jenisBayar = rgJenisBayar->checkedId();
}

void ShowLapKeuangan()
{
    OpenLapForm(lfKeuangan, [] { return new TfrmLapKeuangan(); });
}
