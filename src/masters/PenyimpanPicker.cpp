/*
 * Builds the cash-holder row: a combo box filled with the reference-currency holders and a button
 * that opens the register for a new holder. Each item carries the holder's id. reload refills the
 * combo from the server and restores the previous choice through id and setId, which compare ids
 * as 64-bit integers.
 */
#include "masters/PenyimpanPicker.h"

#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/Picker.h"
#include "masters/FormDataPenyimpan.h"
#include "masters/PenyimpanService.h"
#include "units/KxDB.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

TPenyimpanPicker::TPenyimpanPicker(QWidget *parent)
    : QObject(parent)
{
    row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    cmbPenyimpan = new QComboBox(row);
    cmbPenyimpan->setObjectName(QStringLiteral("cmbPenyimpan"));
    cmbPenyimpan->setMinimumWidth(260);
    btnPenyimpan = new QToolButton(row);
    btnPenyimpan->setObjectName(QStringLiteral("btnPenyimpan"));
    btnPenyimpan->setIcon(Glyph(glInsert));
    btnPenyimpan->setToolTip(QStringLiteral("Tambah penyimpan uang"));
    layout->addWidget(cmbPenyimpan, 1);
    layout->addWidget(btnPenyimpan);
    SetFieldWidget(cmbPenyimpan, QStringLiteral("idpenyimpan"));
    connect(btnPenyimpan, &QToolButton::clicked, this, [this, parent] { RunGuarded(parent, [this] { addNew(); }); });
}

void TPenyimpanPicker::reload()
{
    const QVariant chosen = id();
    cmbPenyimpan->clear();
    // Without an open connection the list stays empty and no holder is chosen.
    if (!KxDB || !KxDB->FDBCon->isOpen())
        return;
    for (const TPenyimpanAcuan &holder : LoadPenyimpanAcuan(*KxDB->FDBCon))
        cmbPenyimpan->addItem(QStringLiteral("%1  (%2, %3)").arg(holder.nama, holder.kodeUang, holder.tipe),
                              QVariant(holder.id));
    setId(chosen);
}

QVariant TPenyimpanPicker::id() const
{
    const QVariant data = cmbPenyimpan->currentData();
    // Normalised to qint64 so that setId's findData matches the stored item data; no current item
    // gives a null id.
    return data.isValid() ? QVariant(data.toLongLong()) : QVariant();
}

void TPenyimpanPicker::setId(const QVariant &id)
{
    // A null id, or one no longer listed (findData gives -1), leaves nothing selected.
    cmbPenyimpan->setCurrentIndex(id.isNull() ? -1 : cmbPenyimpan->findData(QVariant(id.toLongLong())));
}

void TPenyimpanPicker::addNew()
{
    TDataPenyimpan picked;
    const bool chosen = CariPenyimpan(NewDataText, picked);
    // Reloaded even when nothing was chosen, since the register may have changed the holders.
    reload();
    if (chosen)
        setId(picked.id);
}
