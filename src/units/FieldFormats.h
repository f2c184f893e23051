#pragma once

#include <QStringList>

class TKxDataset;

// Display formats by type: dates "dd MMM yyyy", times "HH:mm", date-times
// "dd MMM yyyy HH:mm", integers ",0", amounts ",0." (grouped, no
// decimals), with "0.####" while editing; then each named column gets its
// own format (pairwise with formats) when it is a date-time or a number.
void SetFieldFormats(TKxDataset &dataset, const QStringList &columns = {}, const QStringList &formats = {});
