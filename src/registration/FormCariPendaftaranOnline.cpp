/*
 * Shows the rows of OpenOnlineRegistrationsSql as a pick list tied to the registration menu, with
 * a right-aligned amount column. CariPendaftaranOnline runs that list and returns the id of the
 * picked row.
 */
#include "registration/FormCariPendaftaranOnline.h"

#include "access/MenuIndex.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "registration/RegistrationService.h"
#include "units/KxDataset.h"

#include <QPushButton>
#include <memory>

TfrmCariPendaftaranOnline::TfrmCariPendaftaranOnline(QWidget *parent)
    : TfrmData(parent)
{
    setObjectName(QStringLiteral("frmCariPendaftaranOnline"));
    SetTitle(QStringLiteral("Pendaftaran Online"), ActionIcon(QStringLiteral("_Pendaftaran")));
    SetSQL(OpenOnlineRegistrationsSql());
    SetColumns({{QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 130},
                {QStringLiteral("noktp"), QStringLiteral("No Identitas"), 130},
                {QStringLiteral("nama"), QStringLiteral("Nama Jamaah")},
                {QStringLiteral("namapaket"), QStringLiteral("Paket perjalanan")},
                {QStringLiteral("jenisbayar"), QStringLiteral("Pembayaran"), 90},
                {QStringLiteral("jumlah_bayar"), QStringLiteral("Jumlah"), 110, Qt::AlignRight | Qt::AlignVCenter, true}});
    SetMenuIndex(miPendaftaran);
    // Insert, edit and delete are hidden: the list is only for picking.
    for (QAction *action : {_Insert, _Edit, _Delete})
        action->setVisible(false);
}

QVariant CariPendaftaranOnline()
{
    // The form lives only for this call; the id is read from the picked row before the form is
    // destroyed on return.
    auto form = std::make_unique<TfrmCariPendaftaranOnline>();
    TKxDataset *row = RunPicker(form.get(), QString(), miPendaftaran);
    // A cancel gives a null QVariant rather than 0.
    return row ? QVariant(row->asInteger(QStringLiteral("idpendaftaran"))) : QVariant();
}
