#pragma once

#include "units/CurrentUser.h"

#include <QString>

class TKxConnection;

// The rights of a level for the menu indexes its two sets cannot hold.
// `hanyabaca` and `kewenangan` are SETs of 64 members (indexes 0 to 63);
// the indexes from 64 on (package transfer, fee marketing, pilgrim import)
// live in the table `userlevelhak`, one row per index with the same two
// meanings:
// hanyabaca for view and print, kewenangan for insert, edit and delete.

constexpr int FirstExtraRightIndex = 64;

// Two extra columns for a query over a level (its id given by the SQL
// expression): "bacax" and "hakx", the extra indexes as bit numbers (bit
// 0 for index 64), so that a list or the login reads them with the sets.
QString LevelExtraRightsColumns(const QString &levelIdExpression);

// Adds the extra indexes read as bacax and hakx (number texts) to the
// rights built from the sets.
void AddLevelExtraRights(TRights &rights, const QString &bacax, const QString &hakx);

// Replaces the level's rows of the extra indexes by the bundled rights,
// inside the caller's transaction.
void WriteLevelExtraRights(TKxConnection &transaction, int levelId, const TRights &bundled);
