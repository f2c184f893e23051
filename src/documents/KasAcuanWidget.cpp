/*
 * Shows the cash holders in a combo box next to an add button. reload fills the box from
 * LoadKasAcuan and stores each holder's id as item data. id and setId read and set the choice by
 * that id. addNew opens the cash-holder search, reloads the list and selects the holder that was
 * added.
 */
#include "documents/KasAcuanWidget.h"

#include "documents/TravelDocumentService.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/Picker.h"
#include "masters/FormDataPenyimpan.h"
#include "units/KxDB.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

TKasAcuanWidget::TKasAcuanWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    cmbPenyimpan = new QComboBox(this);
    cmbPenyimpan->setObjectName(QStringLiteral("cmbPenyimpan"));
    btnRekeningBaru = new QToolButton(this);
    btnRekeningBaru->setObjectName(QStringLiteral("btnRekeningBaru"));
    btnRekeningBaru->setIcon(Glyph(glInsert));
    btnRekeningBaru->setToolTip(QStringLiteral("Rekening baru"));
    layout->addWidget(cmbPenyimpan, 1);
    layout->addWidget(btnRekeningBaru);
    SetFieldWidget(cmbPenyimpan, QStringLiteral("idpenyimpan"));
    connect(btnRekeningBaru, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { addNew(); }); });
}

void TKasAcuanWidget::reload()
{
    // The id is read before clear() because clear drops the current item. An id that is no longer
    // listed ends with no choice, because findData returns -1.
    const QVariant kept = id();
    cmbPenyimpan->clear();
    for (const TKasAcuan &kas : LoadKasAcuan(*KxDB->FDBCon))
        cmbPenyimpan->addItem(QStringLiteral("%1 - %2 (%3)").arg(kas.nama, kas.kodeUang, kas.tipe), kas.id);
    setId(kept);
}

QVariant TKasAcuanWidget::id() const
{
    const QVariant data = cmbPenyimpan->currentData();
    // The id is converted to qint64 so callers always get one type; with no item selected the
    // result is a null QVariant.
    return data.isValid() ? QVariant(data.toLongLong()) : QVariant();
}

void TKasAcuanWidget::setId(const QVariant &id)
{
    cmbPenyimpan->setCurrentIndex(id.isNull() ? -1 : cmbPenyimpan->findData(id.toLongLong()));
}

void TKasAcuanWidget::clear()
{
    cmbPenyimpan->setCurrentIndex(-1);
}

void TKasAcuanWidget::setEditable(bool editable)
{
    cmbPenyimpan->setEnabled(editable);
    btnRekeningBaru->setEnabled(editable);
}

void TKasAcuanWidget::addNew()
{
    TDataPenyimpan added;
    const bool picked = CariPenyimpan(NewDataText, added);
    // The list is read again whether or not a holder was picked; only a pick changes the choice.
    reload();
    if (picked)
        setId(added.id);
}
