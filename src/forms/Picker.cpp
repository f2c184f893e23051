/*
 * Sets a list form up for picking, runs it modally, and returns its list dataset only when the
 * form was accepted on a current row.
 */
#include "forms/Picker.h"

#include "forms/FormData.h"
#include "forms/FormRoutines.h"
#include "units/KxDataset.h"

#include <QLineEdit>

TKxDataset *RunPicker(TfrmData *form, const QString &searchText, int menuIndex)
{
    form->pnlButton->setVisible(HasRight(menuIndex, rmView));
    form->SetPickMode(true);
    if (searchText != NewDataText) {
        form->edtKeyword->setText(searchText);
        form->openList();
        form->edtKeyword->setFocus();
    } else {
        form->openList();
        if (HasRight(menuIndex, rmInsert))
            form->trigger(form->_Insert);
    }
    form->resize(std::max(form->width(), 900), std::max(form->height(), 560));
    CenterOnMainWindow(form);
    // Cancelling, an empty list or no current row (recNo below zero) all count as nothing picked.
    if (ExecModal(form) != QDialog::Accepted || form->qryDaftar->isEmpty() || form->qryDaftar->recNo() < 0)
        return nullptr;
    return form->qryDaftar;
}
