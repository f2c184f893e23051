#include "schema/SchemaUpgrade.h"

#include "schema/Regions.h"
#include "schema/SchemaChanges.h"
#include "units/KxConnection.h"
#include "units/SqlLiterals.h"

#include <functional>

namespace Schema {

namespace {

// A multi-row VALUES list of quoted texts, with ids where given.
QString quotedRows(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &row : rows) {
        QStringList values;
        for (const QString &v : row)
            values << QuoteStr(v);
        out << QStringLiteral("(%1)").arg(values.join(QStringLiteral(", ")));
    }
    return out.join(QStringLiteral(", "));
}

bool isEmpty(SchemaChanges &c, const QString &table)
{
    return c.catalog().count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuoteIdent(table))) == 0;
}

void addInsuranceLinks(SchemaChanges &c)
{
    c.ensureColumn("pendaftaran", "idasuransi", "INT(11) NOT NULL DEFAULT 0", "hitungfee");
    c.ensureColumn("pendaftaran", "statusasuransi", "ENUM('Belum Diisi','Lengkap') NULL", "idasuransi");
    for (const char *table : {"asuransi", "permohonanasuransi", "urusasuransi", "pembatalanasuransi"})
        c.ensureTable(table);
    c.ensureColumn("visa", "provider", "VARCHAR(200) DEFAULT NULL", "idkota");
}

void followCities(SchemaChanges &c)
{
    c.ensureColumn("kota", "idpropinsi", "INT(3) NULL", "nama");
    c.ensureTable("kotakab");
    c.execData(QStringLiteral("INSERT IGNORE INTO `kotakab` (`idkota`, `nama`, `idpropinsi`) "
                              "SELECT k.`idkota`, k.`nama`, k.`idpropinsi` FROM `kota` k "
                              "WHERE NOT EXISTS (SELECT 1 FROM `kotakab` c WHERE c.`idkota` = k.`idkota`)"));
    c.execData(QStringLiteral("DELETE FROM `kotakab` WHERE NOT EXISTS "
                              "(SELECT 1 FROM `kota` k WHERE k.`idkota` = `kotakab`.`idkota`)"));
    c.ensureTable("kecamatan");
    c.ensureTable("kelurahan");
}

void addManifestColumns(SchemaChanges &c)
{
    c.ensureColumn("manifest", "idjenismanifest", "INT(3) NULL", "idpakettravel");
    c.ensureColumn("manifestdtl", "namawaris", "VARCHAR(50) NOT NULL DEFAULT ''", "ket");
    c.ensureColumn("manifestdtl", "hubwaris", "VARCHAR(50) NOT NULL DEFAULT ''", "namawaris");
}

// The medical check's columns, offered to every manifest kind; added to a
// catalogue the user may have filled already.
void addMedicalManifestColumns(SchemaChanges &c)
{
    c.execData(QStringLiteral("INSERT IGNORE INTO `kolommanifest` (`nama`, `judul`) VALUES %1")
                   .arg(quotedRows({{"cekmedis", "Cek Medis"}, {"vaksin", "Vaksin"}})));
}

void fillManifestColumns(SchemaChanges &c)
{
    c.ensureTable("kolommanifest");
    if (!isEmpty(c, "kolommanifest")) {
        addMedicalManifestColumns(c);
        return;
    }
    const QList<QStringList> rows = {
        {"nama", "Nama"},
        {"jkelamin", "Jenis Kelamin"},
        {"tgllahir", "Tgl Lahir"},
        {"kotalahir", "Kota Lahir"},
        {"umur", "Umur (th/bln)"},
        {"umurtahun", "Umur (Th)"},
        {"nopaspor", "No Paspor"},
        {"tglpaspor", "Tgl Paspor"},
        {"tglberlaku", "Tgl Berlaku"},
        {"kotapaspor", "Kota Terbit"},
        {"hubungan", "Hubungan"},
        {"blnthnberangkat", "Jadwal Berangkat"},
        {"jadwalpulang", "Jadwal Pulang"},
        {"namawaris", "Nama Waris"},
        {"hubwaris", "Hubungan Waris"},
    };
    c.execData(QStringLiteral("INSERT IGNORE INTO `kolommanifest` (`nama`, `judul`) VALUES %1").arg(quotedRows(rows)));
    addMedicalManifestColumns(c);
}

void fillManifestKinds(SchemaChanges &c)
{
    c.ensureTable("jenismanifest");
    if (isEmpty(c, "jenismanifest"))
        c.execData(QStringLiteral("INSERT IGNORE INTO `jenismanifest` (`nama`) VALUES %1")
                       .arg(quotedRows({{"Visa"}, {"Tiket"}})));
    c.ensureTable("jenismanifestkolom");
    // Every kind without columns gets the default eleven, kinds that have
    // columns keep theirs.
    const QList<QStringList> columns = {
        {"1", "nopaspor", "No Paspor"},
        {"2", "nama", "Nama"},
        {"3", "jkelamin", "Gender"},
        {"4", "namawaris", "Nama Waris"},
        {"5", "hubwaris", "Hubungan Waris"},
        {"6", "kotalahir", "Kota Lahir"},
        {"7", "tgllahir", "Tgl Lahir"},
        {"8", "umur", "Usia"},
        {"9", "kotapaspor", "ISSUING OFFICE"},
        {"10", "tglpaspor", "DATE OF ISSUE"},
        {"11", "tglberlaku", "DATE OF EXPIRY"},
    };
    QStringList selects;
    for (const QStringList &col : columns)
        selects << QStringLiteral("SELECT %1 AS kolomke, %2 AS namakolom, %3 AS judulkolom")
                       .arg(QuoteStr(col[0]), QuoteStr(col[1]), QuoteStr(col[2]));
    c.execData(QStringLiteral("INSERT IGNORE INTO `jenismanifestkolom` (`idjenismanifest`, `kolomke`, `namakolom`, "
                              "`judulkolom`) SELECT j.`idjenismanifest`, d.kolomke, d.namakolom, d.judulkolom "
                              "FROM `jenismanifest` j JOIN (%1) d WHERE NOT EXISTS (SELECT 1 FROM "
                              "`jenismanifestkolom` x WHERE x.`idjenismanifest` = j.`idjenismanifest`)")
                   .arg(selects.join(QStringLiteral(" UNION ALL "))));
}

// Adds a column whose values are copied from older data. The column comes
// nullable first, the copy fills the rows still null, and only then does
// the column get its final definition: a copy broken off (a lost
// connection, a full disk) leaves the column nullable, and the next login
// finishes it instead of finding the column and skipping the copy.
void addCopiedColumn(SchemaChanges &c, const QString &table, const QString &column, const QString &after,
                     const QString &finalDefinition, const std::function<void()> &copy)
{
    const auto existing = c.catalog().column(table, column);
    if (existing && !existing->nullable)
        return;   // copied long ago, or made by the current tables script
    c.ensureColumn(table, column, QStringLiteral("INT(11) NULL DEFAULT NULL"), after);
    copy();
    c.changeColumnWhen(table, column, finalDefinition, [](const ColumnInfo &col) { return col.nullable; });
}

// The occupation texts of the pilgrims become the occupation list, and
// each pilgrim is linked to the entry of its text (0 when none). Texts of
// fewer than four characters are left out.
void linkOccupations(SchemaChanges &c)
{
    c.ensureTable("pekerjaan");
    addCopiedColumn(c, QStringLiteral("peserta"), QStringLiteral("idpekerjaan"), QStringLiteral("idtempatkerja"),
                    QStringLiteral("INT(11) NOT NULL DEFAULT 0"), [&c] {
                        c.execData(QStringLiteral(
                            "INSERT IGNORE INTO `pekerjaan` (`nama`) SELECT TRIM(`pekerjaan`) FROM `peserta` "
                            "WHERE `idpekerjaan` IS NULL AND CHAR_LENGTH(TRIM(`pekerjaan`)) > 3 GROUP BY TRIM(`pekerjaan`) "
                            "ORDER BY TRIM(`pekerjaan`)"));
                        c.execData(QStringLiteral(
                            "UPDATE `peserta` p LEFT JOIN `pekerjaan` k ON k.`nama` = TRIM(p.`pekerjaan`) "
                            "AND CHAR_LENGTH(TRIM(p.`pekerjaan`)) > 3 "
                            "SET p.`idpekerjaan` = COALESCE(k.`idpekerjaan`, 0) WHERE p.`idpekerjaan` IS NULL"));
                    });
}

void addPilgrimProfile(SchemaChanges &c)
{
    linkOccupations(c);
    c.ensureColumn("peserta", "nip", "VARCHAR(50) NOT NULL DEFAULT ''", "idpekerjaan");
    c.ensureColumn("peserta", "jabatan", "VARCHAR(50) NOT NULL DEFAULT ''", "nip");
    c.ensureColumn("peserta", "idpropinsi", "INT(11) NOT NULL DEFAULT 0", "jabatan");
    c.ensureColumn("peserta", "idkecamatan", "INT(11) NOT NULL DEFAULT 0", "idpropinsi");
    c.ensureColumn("peserta", "idkelurahan", "INT(11) NOT NULL DEFAULT 0", "idkecamatan");
    c.ensureColumn("peserta", "pendidikan",
                   "ENUM('TK','SD','SMP','SMA','D1','D2','D3','D4','S1','S2','S3','Tidak Bersekolah') NULL",
                   "idkelurahan");
    c.ensureColumn("peserta", "nobpjs", "VARCHAR(100) DEFAULT NULL", "pendidikan");
    c.ensureColumn("peserta", "kewarganegaraan", "VARCHAR(3) DEFAULT 'WNI'", "nobpjs");
}

void addPartnerFee(SchemaChanges &c)
{
    c.ensureColumn("agen", "fee", "DECIMAL(19,4) NOT NULL DEFAULT 0", "nominaldeposit");
}

void allowTransitLegs(SchemaChanges &c)
{
    c.changeColumnWhen("pakettravelmaskapai", "status", "ENUM('berangkat','pulang','transit') NULL",
                       [](const ColumnInfo &col) {
                           return col.dataType == QLatin1String("enum")
                               && !col.columnType.contains(QLatin1String("'transit'"));
                       });
}

void splitFacilitiesBySex(SchemaChanges &c)
{
    addCopiedColumn(c, QStringLiteral("pendaftarfasilitas"), QStringLiteral("laki"), QStringLiteral("qtylangsung"),
                    QStringLiteral("INT(11) NOT NULL DEFAULT 0"), [&c] {
                        c.execData(QStringLiteral(
                            "UPDATE `pendaftarfasilitas` SET `laki` = COALESCE(`qty`, 0) WHERE `laki` IS NULL"));
                    });
    c.ensureColumn("pendaftarfasilitas", "perempuan", "INT(11) NOT NULL DEFAULT 0", "laki");
}

void addRecommendationLetters(SchemaChanges &c)
{
    c.ensureTable("instansi");
    c.ensureTable("pendaftarrekom");
}

// A package without a departure date takes the planned one.
void fillDepartureDates(SchemaChanges &c)
{
    c.execData(QStringLiteral("UPDATE `pakettravel` SET `jadwalberangkat` = `blnthnberangkat` "
                              "WHERE `jadwalberangkat` IS NULL AND `blnthnberangkat` IS NOT NULL"));
}

} // namespace

LoginUpgradeResult runLoginUpgrade(TKxConnection &db)
{
    SchemaChanges c(db);
    addInsuranceLinks(c);
    fillProvinces(c);
    followCities(c);
    addManifestColumns(c);
    fillManifestColumns(c);
    fillManifestKinds(c);
    addPilgrimProfile(c);
    addPartnerFee(c);
    allowTransitLegs(c);
    splitFacilitiesBySex(c);
    addRecommendationLetters(c);
    c.ensureRoutine("notaangsuran");
    fillDepartureDates(c);
    // Also made here: a database whose dated pass was already past that
    // step's date when the step came would otherwise never get it.
    ensureLoginThrottleTable(c);
    return LoginUpgradeResult{c.changes()};
}

} // namespace Schema
