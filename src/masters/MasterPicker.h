#pragma once

#include <QString>

class TfrmData;
class TKxDataset;

// The pick dialog of a reference list (see RunPicker). With a parent
// query, a keyword of exactly one or two characters is taken as the id of
// the parent row instead of a search text (the province of the cities,
// the city of the districts): the list then shows only that parent's
// rows, read by the parent query followed by the quoted keyword, and the
// search box stays empty.
TKxDataset *RunMasterPicker(TfrmData *form, const QString &keyword, int menuIndex,
                            const QString &parentQuery = QString());

// Whether a pick keyword names a parent id (one or two characters).
bool IsParentKeyword(const QString &keyword);
