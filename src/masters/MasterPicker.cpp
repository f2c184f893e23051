/*
 * Opens a reference list's pick dialog. When a parent query is given and the keyword is a one- or
 * two-character id, the list is first pointed at that parent's rows.
 */
#include "masters/MasterPicker.h"

#include "forms/FormData.h"
#include "forms/Picker.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

bool IsParentKeyword(const QString &keyword)
{
    return keyword.size() == 1 || keyword.size() == 2;
}

TKxDataset *RunMasterPicker(TfrmData *form, const QString &keyword, int menuIndex, const QString &parentQuery)
{
    QString search = keyword;
    if (!parentQuery.isEmpty() && keyword != NewDataText && IsParentKeyword(keyword)) {
        form->qryDaftar->setSQL(parentQuery + QuoteStr(keyword));
        search.clear();
    }
    return RunPicker(form, search, menuIndex);
}
