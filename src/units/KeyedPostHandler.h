#pragma once

#include "units/KxDataset.h"

#include <QString>
#include <QStringList>
#include <functional>

// The post handler of a list whose table takes "the highest key plus one"
// for a new row: the key is taken inside the insert's own transaction
// (see MasterKeys.h) and comes back into the row; changes and deletes
// write the given columns by the key, as the dataset itself would. A
// change that finds the row no more says so (GoneMessage).
std::function<void(TKxDataset::PostContext &)> KeyedPostHandler(const QString &table, const QString &keyField,
                                                                 const QStringList &columns);
