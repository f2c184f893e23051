#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The provinces with the ids every database gives them, and the cities of
// the master sample with the province each belongs to.
namespace Schema {

class SchemaChanges;

struct SampleCity
{
    int id = 0;
    QString name;
    int province = 0;   // idpropinsi
};

// The names of the provinces; the id of each is its position + 1, from
// 1 Nanggroe Aceh Darussalam to 38 Papua Barat Daya.
const QStringList &provinceNames();

// The cities masters.sql loads into `kota`, in the script's order, read
// from the script itself. Raises EProgramError when it holds none.
const QList<SampleCity> &sampleCities();

// The ids the province list holds.
QSet<int> provinceIds(SchemaChanges &changes);

// Fills the province list when it is empty. A list with rows is the
// agency's and stays as it is.
void fillProvinces(SchemaChanges &changes);

// Adds the provinces whose id the list lacks; the rows it has keep their
// names.
void addMissingProvinces(SchemaChanges &changes);

} // namespace Schema
