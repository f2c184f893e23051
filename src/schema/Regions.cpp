/*
 * Supplies the fixed province list and the cities parsed from the master-sample script, and fills
 * `propinsi` through SchemaChanges. fillProvinces makes sure the table exists and hands over to
 * addMissingProvinces only when the table has no rows. addMissingProvinces reads the stored ids
 * with provinceIds and inserts each position of provinceNames that has no row. sampleCities is
 * built once per process and checked on every call.
 */
#include "schema/Regions.h"

#include "schema/SchemaChanges.h"
#include "schema/SchemaScripts.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

#include <QRegularExpression>

namespace Schema {

const QStringList &provinceNames()
{
    // Order matters: addMissingProvinces gives the entry at index i the id i + 1, so inserting or
    // reordering names changes the id each name gets.
    static const QStringList names = {
        QStringLiteral("Nanggroe Aceh Darussalam (Ibu Kota Banda Aceh)"),
        QStringLiteral("Sumatera Utara (Ibu Kota Medan)"),
        QStringLiteral("Sumatera Selatan (Ibu Kota Palembang)"),
        QStringLiteral("Sumatera Barat (Ibu Kota Padang)"),
        QStringLiteral("Bengkulu (Ibu Kota Bengkulu)"),
        QStringLiteral("Riau (Ibu Kota Pekanbaru)"),
        QStringLiteral("Kepulauan Riau (Ibu Kota Tanjung Pinang)"),
        QStringLiteral("Jambi (Ibu Kota Jambi)"),
        QStringLiteral("Lampung (Ibu Kota Bandar Lampung)"),
        QStringLiteral("Bangka Belitung (Ibu Kota Pangkal Pinang)"),
        QStringLiteral("Kalimantan Barat (Ibu Kota Pontianak)"),
        QStringLiteral("Kalimantan Timur (Ibu Kota Samarinda)"),
        QStringLiteral("Kalimantan Selatan (Ibu Kota Banjarbaru)"),
        QStringLiteral("Kalimantan Tengah (Ibu Kota Palangkaraya)"),
        QStringLiteral("Kalimantan Utara (Ibu Kota Tanjung Selor)"),
        QStringLiteral("Banten (Ibu Kota Serang)"),
        QStringLiteral("DKI Jakarta (Ibu Kota Jakarta)"),
        QStringLiteral("Jawa Barat (Ibu Kota Bandung)"),
        QStringLiteral("Jawa Tengah (Ibu Kota Semarang)"),
        QStringLiteral("Daerah Istimewa Yogyakarta (Ibu Kota Yogyakarta)"),
        QStringLiteral("Jawa Timur (Ibu Kota Surabaya)"),
        QStringLiteral("Bali (Ibu Kota Denpasar)"),
        QStringLiteral("Nusa Tenggara Timur (Ibu Kota Kupang)"),
        QStringLiteral("Nusa Tenggara Barat (Ibu Kota Mataram)"),
        QStringLiteral("Gorontalo (Ibu Kota Gorontalo)"),
        QStringLiteral("Sulawesi Barat (Ibu Kota Mamuju)"),
        QStringLiteral("Sulawesi Tengah (Ibu Kota Palu)"),
        QStringLiteral("Sulawesi Utara (Ibu Kota Manado)"),
        QStringLiteral("Sulawesi Tenggara (Ibu Kota Kendari)"),
        QStringLiteral("Sulawesi Selatan (Ibu Kota Makassar)"),
        QStringLiteral("Maluku Utara (Ibu Kota Sofifi)"),
        QStringLiteral("Maluku (Ibu Kota Ambon)"),
        QStringLiteral("Papua Barat (Ibu Kota Manokwari)"),
        QStringLiteral("Papua (Ibu Kota Jayapura)"),
        QStringLiteral("Papua Tengah (Ibu Kota Nabire)"),
        QStringLiteral("Papua Pegunungan (Ibu Kota Jayawijaya)"),
        QStringLiteral("Papua Selatan (Ibu Kota Merauke)"),
        QStringLiteral("Papua Barat Daya (Ibu Kota Sorong)"),
    };
    return names;
}

const QList<SampleCity> &sampleCities()
{
    // Built once, by the lambda on the first call; later calls reuse the list, and the emptiness
    // check below throws on every call if the script gave no rows.
    static const QList<SampleCity> cities = [] {
        // The rows of the script's INSERT: (id, 'NAME', province).
        static const QRegularExpression row(
            QStringLiteral("\\(\\s*(\\d+)\\s*,\\s*'((?:[^']|'')*)'\\s*,\\s*(\\d+)\\s*\\)"));
        QList<SampleCity> list;
        auto it = row.globalMatch(scriptText(Script::MasterSample));
        while (it.hasNext()) {
            // Example: a row (12, 'A''B', 3) gives id 12, the name A'B with the doubled quote
            // undone, and province 3. A row of another shape, such as one with NULL or a fourth
            // value, does not match and is skipped.
            const auto m = it.next();
            list << SampleCity{m.captured(1).toInt(), m.captured(2).replace(QStringLiteral("''"), QStringLiteral("'")),
                               m.captured(3).toInt()};
        }
        return list;
    }();
    if (cities.isEmpty())
        throw EProgramError(QStringLiteral("Skrip contoh data master tidak memuat kota"));
    return cities;
}

void fillProvinces(SchemaChanges &changes)
{
    changes.ensureTable(QStringLiteral("propinsi"));
    // Any existing row means the list is left as it stands, even when some provinces are missing.
    if (changes.catalog().count(QStringLiteral("SELECT COUNT(*) FROM `propinsi`")) == 0)
        addMissingProvinces(changes);
}

QSet<int> provinceIds(SchemaChanges &changes)
{
    QSet<int> ids;
    // DISTINCT and the NULL filter leave each stored id once, and the set serves the membership
    // tests in addMissingProvinces.
    auto ds = changes.connection().select(QStringLiteral("SELECT DISTINCT `idpropinsi` FROM `propinsi` "
                                                         "WHERE `idpropinsi` IS NOT NULL"));
    for (int row = 0; row < ds->recordCount(); ++row)
        ids.insert(ds->textAt(row, 0).toInt());
    return ids;
}

void addMissingProvinces(SchemaChanges &changes)
{
    const QSet<int> present = provinceIds(changes);
    QStringList rows;
    const QStringList &names = provinceNames();
    // Example: with ids 1 to 36 present, only (37, 'Papua Selatan ...') and (38, 'Papua Barat Daya
    // ...') are built. Ids above 38 in the table are never touched.
    for (int i = 0; i < names.size(); ++i)
        if (!present.contains(i + 1))
            rows << QStringLiteral("(%1, %2)").arg(i + 1).arg(QuoteStr(names[i]));
    // With nothing missing no statement runs, so no change is recorded.
    if (rows.isEmpty())
        return;
    // IGNORE: another workstation may add the same provinces at the same
    // moment.
    changes.execData(QStringLiteral("INSERT IGNORE INTO `propinsi` (`idpropinsi`, `nama`) VALUES %1")
                         .arg(rows.join(QStringLiteral(", "))));
}

} // namespace Schema
