#pragma once

#include "units/CurrentUser.h"

#include <QString>

class TfrmData;
class TKxDataset;

// Shows a list form as a modal pick dialog, the way every "Cari" routine
// does: the tool buttons only for a user with the view right of the menu
// index, pick mode, the search text in the keyword box (or, with the text
// "NewData", an empty box and a new row at once when the user may insert),
// centred on the main window. Returns the picked row's dataset (valid
// until the form is deleted) or nullptr when nothing was picked.
//
// Typical use:
//   auto form = std::make_unique<TfrmDataKaryawan>();
//   if (TKxDataset *row = RunPicker(form.get(), text, 2)) result.id = row->value("idkaryawan");
TKxDataset *RunPicker(TfrmData *form, const QString &searchText, int menuIndex);

// The search text that starts a new record in the picker.
inline const QString NewDataText = QStringLiteral("NewData");
