/*
 * A combo box of the money holders whose currency matches the one set, each item carrying the
 * holder id as data. setKodeUang reloads the list and then reapplies the previous choice through
 * setId. setId falls back to the first holder, or to no selection when the list is empty.
 */
#include "savings/PenyimpanMataUangPicker.h"

#include "masters/PenyimpanService.h"
#include "payments/PaymentService.h"
#include "units/KxDB.h"

TPenyimpanMataUangPicker::TPenyimpanMataUangPicker(QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("cmbPenyimpan"));
    setMinimumContentsLength(24);
}

void TPenyimpanMataUangPicker::setKodeUang(const QString &kodeUang)
{
    const QVariant kept = id();
    m_kodeUang = kodeUang;
    clear();
    if (!KxDB || !KxDB->FDBCon->isOpen() || kodeUang.isEmpty())
        return;
    // The holder's currency code is trimmed before it is compared; the given code is compared as
    // passed.
    for (const TPenyimpanItem &item : LoadPenyimpanList(*KxDB->FDBCon))
        if (item.kodeUang.trimmed() == kodeUang)
            addItem(QStringLiteral("%1 (%2)").arg(item.nama, NamaJenisPenyimpan(item.jenis)), item.id);
    setId(kept);
}

QVariant TPenyimpanMataUangPicker::id() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

void TPenyimpanMataUangPicker::setId(const QVariant &id)
{
    if (id.isNull()) {
        setCurrentIndex(count() > 0 ? 0 : -1);
        return;
    }
    const int index = findData(id.toLongLong());
    setCurrentIndex(index >= 0 ? index : (count() > 0 ? 0 : -1));
}
