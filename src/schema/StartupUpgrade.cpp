#include "schema/SchemaUpgrade.h"

#include "schema/ClusterTables.h"
#include "schema/Regions.h"
#include "schema/SchemaChanges.h"
#include "schema/SchemaScripts.h"
#include "schema/UpgradeLog.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <functional>

namespace Schema {

namespace {

const QString AppName = QStringLiteral("travel");
const QString AppVersion = QStringLiteral("3.1");
// The record of a database that has not seen any step yet.
const QDate FirstRecordDate(2016, 11, 1);

// Runs the changes of one step, each on its own: a failing change is
// recorded and the next one still runs.
class StepRun
{
public:
    StepRun(SchemaChanges &changes, QDate date, QList<UpgradeFailure> &failures)
        : m_changes(changes)
        , m_date(date)
        , m_failures(failures)
    {
    }

    void operator()(const std::function<void(SchemaChanges &)> &change)
    {
        try {
            change(m_changes);
        } catch (const std::exception &e) {
            m_failed = true;
            m_failures << UpgradeFailure{m_date, ExceptionText(e)};
        }
    }

    bool failed() const { return m_failed; }

private:
    SchemaChanges &m_changes;
    QDate m_date;
    QList<UpgradeFailure> &m_failures;
    bool m_failed = false;
};

struct Step
{
    QDate date;
    void (*apply)(StepRun &);
};

// ---------------------------------------------------------------- steps

void addSignature(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureColumn("karyawan", "ttd", "BLOB NULL", "img"); });
}

void widenDocumentNumbers(StepRun &run)
{
    const QString required = QStringLiteral("VARCHAR(25) NOT NULL");
    const QString withDefault = QStringLiteral("VARCHAR(25) NOT NULL DEFAULT ''");
    run([&](SchemaChanges &c) { c.widenColumn("bookingbayar", "nomor", 25, required); });
    run([](SchemaChanges &c) { c.ensureColumn("hotel", "alamat", "VARCHAR(150) NULL", "idkota"); });
    run([](SchemaChanges &c) { c.ensureColumn("hotel", "telp", "VARCHAR(15) NULL", "alamat"); });
    run([](SchemaChanges &c) { c.ensureTable("hotelruang"); });
    run([](SchemaChanges &c) { c.ensureTable("maskapai"); });
    run([](SchemaChanges &c) { c.widenColumn("nota", "prefix", 16, "VARCHAR(16) NULL DEFAULT ''"); });
    run([](SchemaChanges &c) { c.widenColumn("pakettravel", "airlines", 100, "VARCHAR(100) NULL DEFAULT ''"); });
    run([](SchemaChanges &c) { c.widenColumn("pakettravel", "akomodasi", 100, "VARCHAR(100) NULL DEFAULT ''"); });
    for (const char *table : {"pembatalan", "pendaftaran", "permohonanpaspor", "permohonanvisa",
                              "serahterimapaspor", "serahterimavisa"})
        run([&](SchemaChanges &c) { c.widenColumn(table, "nomor", 25, withDefault); });
    for (const char *table : {"pemberianfasilitas", "pendaftarbayar"})
        run([&](SchemaChanges &c) { c.widenColumn(table, "nomor", 25, required); });
}

void addPackageKindGroup(StepRun &run)
{
    run([](SchemaChanges &c) {
        c.ensureColumn("jnspaket", "jenis", "ENUM('haji','umroh') NULL DEFAULT 'haji'", "nama");
    });
}

void addScheduleAirlines(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureColumn("jadwal", "idpesawatberangkat", "INT(11) NULL", "berangkat"); });
    run([](SchemaChanges &c) { c.ensureColumn("jadwal", "idpesawatpulang", "INT(11) NULL", "idpesawatberangkat"); });
    run([](SchemaChanges &c) { c.ensureTable("pakettravelmaskapai"); });
    run([](SchemaChanges &c) { c.ensureRoutine("notaangsuran"); });
}

void addPartnerDeposits(StepRun &run)
{
    run([](SchemaChanges &c) {
        c.ensureColumn("agen", "nominaldeposit", "DECIMAL(19,4) NULL DEFAULT 0.0000", "tglgabung");
    });
    run([](SchemaChanges &c) { c.ensureTable("agendeposit"); });
    run([](SchemaChanges &c) {
        c.ensureColumn("peserta", "input_date", "TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP", "jenismember");
    });
    run([](SchemaChanges &c) { c.ensureColumn("peserta", "last_update", "DATETIME NULL", "input_date"); });
}

void addWorkplaces(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureTable("tempatkerja"); });
    run([](SchemaChanges &c) { c.widenColumn("pakettravel", "airlines", 250, "VARCHAR(250) NULL DEFAULT ''"); });
    run([](SchemaChanges &c) { c.widenColumn("pakettravel", "akomodasi", 250, "VARCHAR(250) NULL DEFAULT ''"); });
    run([](SchemaChanges &c) { c.widenColumn("pendaftaran", "nomor", 30, "VARCHAR(30) NOT NULL DEFAULT ''"); });
    run([](SchemaChanges &c) {
        c.ensureColumn("pendaftaran", "idtempatkerjapeserta", "INT(11) NULL", "idpendaftaranonline");
        c.ensureIndex("pendaftaran", "idtempatkerjapeserta", "`idtempatkerjapeserta`");
    });
    run([](SchemaChanges &c) {
        c.ensureColumn("peserta", "idtempatkerja", "INT(11) NULL", "last_update");
        c.ensureIndex("peserta", "idtempatkerja", "`idtempatkerja`");
    });
    run([](SchemaChanges &c) {
        c.ensureForeignKey("pendaftaran", "pendaftaran_ibfk_1",
                           "FOREIGN KEY (`idtempatkerjapeserta`) REFERENCES `tempatkerja` (`idtempatkerja`) "
                           "ON UPDATE CASCADE");
    });
    run([](SchemaChanges &c) {
        c.ensureForeignKey("peserta", "peserta_ibfk_1",
                           "FOREIGN KEY (`idtempatkerja`) REFERENCES `tempatkerja` (`idtempatkerja`) "
                           "ON UPDATE CASCADE");
    });
}

void addFeeMarketing(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureTable("feemarketing"); });
    run([](SchemaChanges &c) { c.ensureTable("feemarketingdtl"); });
    run([](SchemaChanges &c) {
        c.ensureColumn("pendaftaran", "hitungfee", "TINYINT(1) NULL DEFAULT 0", "idtempatkerjapeserta");
    });
}

// The deposit columns in their order, with the definitions they end with.
struct ColumnShape
{
    const char *name;
    const char *definition;
    const char *defaultValue;   // as the catalogue shows it; null: not checked
};

void arrangeDepositColumns(SchemaChanges &c)
{
    static const ColumnShape shapes[] = {
        {"nomor", "VARCHAR(20) NULL", nullptr},
        {"tanggal", "DATETIME NULL", nullptr},
        {"kodeuang", "VARCHAR(3) NULL", nullptr},
        {"kurs", "DECIMAL(19,4) NULL DEFAULT 1.0000", "1.0000"},
        {"masuk", "DECIMAL(19,4) NULL DEFAULT 0.0000", "0.0000"},
        {"keluar", "DECIMAL(19,4) NULL DEFAULT 0.0000", "0.0000"},
        {"idkaryawan", "INT(11) NULL", nullptr},
        {"keterangan", "VARCHAR(200) NULL", nullptr},
    };
    QString previous = QStringLiteral("idagen");
    for (const ColumnShape &shape : shapes) {
        const auto before = c.catalog().column("agendeposit", previous);
        const auto current = c.catalog().column("agendeposit", shape.name);
        if (!before || !current)
            continue;
        const bool misplaced = current->position != before->position + 1;
        const bool otherDefault = shape.defaultValue && current->defaultValue != QString::fromLatin1(shape.defaultValue);
        if (misplaced || otherDefault)
            c.execDdl(QStringLiteral("ALTER TABLE `agendeposit` MODIFY COLUMN %1 %2 AFTER %3")
                          .arg(QuoteIdent(shape.name), QString::fromLatin1(shape.definition), QuoteIdent(previous)));
        previous = QString::fromLatin1(shape.name);
    }
}

void numberPartnerDeposits(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureColumn("agendeposit", "nomor", "VARCHAR(20) NULL", "idagen"); });
    run(arrangeDepositColumns);
    run([](SchemaChanges &c) {
        c.ensureColumn("agendeposit", "idpenyimpan", "INT(11) NULL DEFAULT 0", "keterangan");
    });
    run([](SchemaChanges &c) { c.ensureRoutine("datajurnalpending"); });
}

void freePackageKindGroup(StepRun &run)
{
    run([](SchemaChanges &c) {
        c.changeColumnWhen("jnspaket", "jenis", "VARCHAR(50) NULL", [](const ColumnInfo &col) {
            const bool text = col.dataType == QLatin1String("varchar") || col.dataType == QLatin1String("char");
            return col.dataType == QLatin1String("enum") || (text && col.length < 50);
        });
    });
}

// Passwords are stored as Argon2id hash strings.
void widenPasswords(StepRun &run)
{
    run([](SchemaChanges &c) { c.widenColumn("user", "pwd", 255, "VARCHAR(255) DEFAULT ''"); });
}

// Adds a primary key to a table that older releases made without one,
// when the rows allow it.
void keyCitiesCopy(SchemaChanges &c)
{
    if (!c.catalog().hasTable("kotakab") || c.catalog().hasPrimaryKey("kotakab"))
        return;
    // kotakab is a copy of kota by id: of rows doubled by two logins at
    // the same moment, the first is kept. The keyed table is filled
    // beside the old one and takes its place in one rename.
    QString create = createTableStatement("kotakab");
    create.replace(QStringLiteral("`kotakab`"), QStringLiteral("`kotakab_baru`"));
    c.execDdl(QStringLiteral("DROP TABLE IF EXISTS `kotakab_baru`"));
    c.execDdl(create);
    c.execData(QStringLiteral("INSERT IGNORE INTO `kotakab_baru` (`idkota`, `nama`, `idpropinsi`) "
                              "SELECT `idkota`, `nama`, `idpropinsi` FROM `kotakab`"));
    c.execDdl(QStringLiteral("RENAME TABLE `kotakab` TO `kotakab_lama`, `kotakab_baru` TO `kotakab`"));
    c.execDdl(QStringLiteral("DROP TABLE `kotakab_lama`"));
}

void keyProvinces(SchemaChanges &c)
{
    if (!c.catalog().hasTable("propinsi") || c.catalog().hasPrimaryKey("propinsi"))
        return;
    const qint64 unkeyable = c.catalog().count(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM `propinsi` WHERE `idpropinsi` IS NULL) + "
        "(SELECT COUNT(*) - COUNT(DISTINCT `idpropinsi`) FROM `propinsi` WHERE `idpropinsi` IS NOT NULL)"));
    if (unkeyable > 0)
        return;   // the user's own rows decide; the table works without a key
    c.execDdl(QStringLiteral("ALTER TABLE `propinsi` MODIFY COLUMN `idpropinsi` INT(3) NOT NULL, "
                             "ADD PRIMARY KEY (`idpropinsi`)"));
}

void keyPackageAirlines(SchemaChanges &c)
{
    if (!c.catalog().hasTable("pakettravelmaskapai") || c.catalog().hasPrimaryKey("pakettravelmaskapai"))
        return;
    c.execDdl(QStringLiteral("ALTER TABLE `pakettravelmaskapai` ADD COLUMN `idpakettravelmaskapai` INT(11) "
                             "NOT NULL INVISIBLE AUTO_INCREMENT FIRST, ADD PRIMARY KEY (`idpakettravelmaskapai`)"));
}

// A manifest is one per package and kind. Two workstations saving the
// same one at once could store two; of such pairs the first (the one the
// program went on replacing) keeps its kind and the others lose it, so
// that no manifest is lost and the key can hold.
void uniqueManifestPerKind(StepRun &run)
{
    run([](SchemaChanges &c) {
        if (!c.catalog().hasTable("manifest") || c.catalog().hasIndex("manifest", "paketjenis"))
            return;
        c.ensureColumn("manifest", "idjenismanifest", "INT(3) NULL", "idpakettravel");
        c.execData(QStringLiteral(
            "UPDATE `manifest` m JOIN (SELECT `idpakettravel`, `idjenismanifest`, MIN(`idmanifest`) AS `pertama` "
            "FROM `manifest` WHERE `idpakettravel` IS NOT NULL AND `idjenismanifest` IS NOT NULL "
            "GROUP BY `idpakettravel`, `idjenismanifest` HAVING COUNT(*) > 1) d "
            "ON d.`idpakettravel` = m.`idpakettravel` AND d.`idjenismanifest` = m.`idjenismanifest` "
            "AND m.`idmanifest` <> d.`pertama` SET m.`idjenismanifest` = NULL"));
        c.execDdl(QStringLiteral("ALTER TABLE `manifest` ADD UNIQUE KEY `paketjenis` (`idpakettravel`, `idjenismanifest`)"));
    });
}

const QList<Step> &steps();

// Earlier releases wrote the date of the newest step even when some of its
// changes failed, so a database may lack what an older step brings. Every
// change of the older steps runs once more (each finds its work done or
// does it), then every table and view of the current schema is made
// sure of, among them those the screens use but older releases never
// created.
void completeTables(StepRun &run)
{
    for (const Step &step : steps()) {
        if (step.apply == completeTables)
            break;
        step.apply(run);
    }
    for (const QString &table : scriptTables())
        run([&](SchemaChanges &c) { c.ensureTable(table); });
    for (const QString &view : scriptViews())
        run([&](SchemaChanges &c) { c.ensureView(view); });
    run(keyCitiesCopy);
    run(keyProvinces);
    run(keyPackageAirlines);
}

// A currency code without a default; a wider column is left as it is.
bool codeLacksDefault(const ColumnInfo &c) { return !c.defaultValue && c.length <= 3; }

// MariaDB runs in strict mode: columns the screens leave unwritten need a
// default, and a processing result that is cleared writes its date back to
// null.
void soundDefaults(StepRun &run)
{
    run([](SchemaChanges &c) {
        c.changeColumnWhen("pendaftarbayar", "kodeuangbiaya", "CHAR(3) NOT NULL DEFAULT ''", codeLacksDefault);
    });
    run([](SchemaChanges &c) {
        c.changeColumnWhen("bookingbayar", "kodeuangbayar", "CHAR(3) NOT NULL DEFAULT ''", codeLacksDefault);
    });
    for (const char *table : {"uruspaspor", "urusvisa", "urusasuransi"}) {
        run([&](SchemaChanges &c) {
            c.changeColumnWhen(table, "tglkeluar", "DATETIME NULL DEFAULT NULL",
                               [](const ColumnInfo &col) { return !col.nullable; });
        });
        run([&](SchemaChanges &c) {
            c.changeColumnWhen(table, "nomornota", "VARCHAR(15) NOT NULL DEFAULT ''", [](const ColumnInfo &col) {
                return !col.defaultValue && col.length <= 15;
            });
        });
    }
}

// The routines in their current forms: terbilang with room for the
// longest amounts, the handover report without a length limit.
void currentRoutines(StepRun &run)
{
    for (const RoutineDefinition &routine : scriptRoutines())
        run([&](SchemaChanges &c) { c.ensureRoutine(routine.name); });
}

// Failed logins by user, in the database so that every workstation counts
// the same tries (the login's throttle).
void makeLoginThrottleTable(SchemaChanges &c)
{
    if (c.catalog().hasTable("logingagal"))
        return;
    c.execDdl(QStringLiteral("CREATE TABLE IF NOT EXISTS `logingagal` ("
                             "`iduser` INT(11) NOT NULL, `jumlah` INT(11) NOT NULL DEFAULT 0, "
                             "`terakhir` DATETIME NULL DEFAULT NULL, `tunggusampai` DATETIME NULL DEFAULT NULL, "
                             "PRIMARY KEY (`iduser`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"));
}

void addLoginThrottle(StepRun &run)
{
    run(makeLoginThrottleTable);
}

// A registration is paid at most once per outside-expense kind: the key
// holds it on every workstation and cluster node. A database where two
// payments already share a registration keeps working without the key
// (the payment form still refuses a new one) until they are put right.
void payExpenseOncePerRegistration(StepRun &run)
{
    run([](SchemaChanges &c) {
        if (!c.catalog().hasTable("bayarperjamaah")
            || c.catalog().hasIndex("bayarperjamaah", "idbiayaluar_idpendaftaran"))
            return;
        const qint64 shared = c.catalog().count(QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT 1 FROM `bayarperjamaah` GROUP BY `idbiayaluar`, `idpendaftaran` "
            "HAVING COUNT(*) > 1) d"));
        if (shared > 0)
            return;
        c.execDdl(QStringLiteral("ALTER TABLE `bayarperjamaah` ADD UNIQUE KEY `idbiayaluar_idpendaftaran` "
                                 "(`idbiayaluar`, `idpendaftaran`)"));
    });
}

// The stored values of a number column that occur more than once (the
// first ten), empty ones left out when the key ignores them.
QString duplicateNumbers(SchemaChanges &c, const QString &table, const QString &column, bool ignoreEmpty)
{
    const QString where = ignoreEmpty ? QStringLiteral(" WHERE %1 <> ''").arg(QuoteIdent(column)) : QString();
    auto ds = c.connection().select(QStringLiteral("SELECT %1 FROM %2%3 GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1 LIMIT 10")
                                        .arg(QuoteIdent(column), QuoteIdent(table), where));
    QStringList numbers;
    for (ds->first(); !ds->eof(); ds->next())
        numbers << QStringLiteral("\"%1\"").arg(ds->text(0));
    return numbers.join(QStringLiteral(", "));
}

// A unique key over a document number. Numbers that older releases stored
// twice are the user's documents and stay as they are: the change then
// fails naming them (err.log), and the step is tried again at every start
// until they are renumbered. Meanwhile the saves still refuse a taken
// number inside their transaction.
void ensureUniqueNumber(SchemaChanges &c, const QString &table, const QString &column, const QString &keyColumn,
                        bool ignoreEmpty)
{
    if (!c.catalog().hasTable(table) || c.catalog().hasIndex(table, column))
        return;
    const QString duplicates = duplicateNumbers(c, table, column, ignoreEmpty);
    if (!duplicates.isEmpty())
        throw EProgramError(QStringLiteral("Kunci unik %1.%2 belum dibuat: nomor ganda %3")
                                .arg(table, column, duplicates));
    c.execDdl(QStringLiteral("ALTER TABLE %1 ADD UNIQUE KEY %2 (%3)")
                  .arg(QuoteIdent(table), QuoteIdent(column), QuoteIdent(keyColumn)));
}

// Application and handover numbers of the travel documents are unique.
void uniqueTravelDocumentNumbers(StepRun &run)
{
    for (const char *table : {"permohonanpaspor", "permohonanvisa", "permohonanasuransi", "serahterimapaspor",
                              "serahterimavisa", "serahterimaasuransi"})
        run([&](SchemaChanges &c) { ensureUniqueNumber(c, table, "nomor", "nomor", false); });
}

// The office's receipt number of a result is unique among the results;
// rows without a result keep it empty, so the key is over a hidden column
// that is null while the number is empty.
void uniqueReceiptNumbers(StepRun &run)
{
    for (const char *table : {"uruspaspor", "urusvisa", "urusasuransi"}) {
        run([&](SchemaChanges &c) {
            c.ensureColumn(table, "nomornotaunik", "VARCHAR(15) AS (NULLIF(`nomornota`, '')) VIRTUAL INVISIBLE",
                           "nojurnal");
        });
        run([&](SchemaChanges &c) { ensureUniqueNumber(c, table, "nomornota", "nomornotaunik", true); });
    }
}

// The application and processing lists read a period of their dates.
void travelDocumentDates(StepRun &run)
{
    for (const char *table : {"permohonanpaspor", "permohonanvisa", "permohonanasuransi", "uruspaspor", "urusvisa",
                              "urusasuransi"})
        run([&](SchemaChanges &c) { c.ensureIndex(table, "tanggal", "`tanggal`"); });
}

// The purchases of travel services are stored: the cash holder that paid
// ("Dibayar via"), and numbers that two purchases never share.
void addPurchaseCashHolder(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureColumn("layananbeli", "idpenyimpan", "INT(11) NULL DEFAULT NULL", "hargabeli"); });
    run([](SchemaChanges &c) { c.ensureIndex("layananbeli", "idpenyimpan", "`idpenyimpan`"); });
    run([](SchemaChanges &c) {
        c.ensureForeignKey("layananbeli", "layananbeli_penyimpan",
                           "FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE");
    });
}

void uniquePurchaseNumbers(SchemaChanges &c)
{
    if (!c.catalog().hasTable("layananbeli"))
        return;
    const qint64 unique = c.catalog().count(QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
        "AND TABLE_NAME = 'layananbeli' AND INDEX_NAME = 'nomor' AND NON_UNIQUE = 0"));
    if (unique > 0)
        return;
    // Numbers typed twice by hand before the key existed decide: the rows
    // stay as they are and the saves keep refusing a number in use.
    const qint64 doubled = c.catalog().count(
        QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT `nomor`) FROM `layananbeli`"));
    if (doubled > 0)
        return;
    const QString drop = c.catalog().hasIndex("layananbeli", "nomor") ? QStringLiteral("DROP INDEX `nomor`, ") : QString();
    c.execDdl(QStringLiteral("ALTER TABLE `layananbeli` %1ADD UNIQUE KEY `nomor` (`nomor`)").arg(drop));
}

void keyPurchaseNumbers(StepRun &run)
{
    run(uniquePurchaseNumbers);
}

// `(idkota, nama) IN (...)` for the cities: a city counts as the sample's
// only under its id and its name.
QString sampleCityCondition(const QList<SampleCity> &cities, const QString &prefix)
{
    QStringList pairs;
    for (const SampleCity &city : cities)
        pairs << QStringLiteral("(%1, %2)").arg(city.id).arg(QuoteStr(city.name));
    return QStringLiteral("(%1`idkota`, %1`nama`) IN (%2)").arg(prefix, pairs.join(QStringLiteral(", ")));
}

// The sample cities came without provinces. Only a sample city under its
// own id and name that still has none (null or 0) is linked, and only to a
// province the list has: a city the agency added, renamed or gave a
// province keeps what it has. An empty list is filled first, as the login
// pass would fill it.
void linkSampleCities(SchemaChanges &c)
{
    c.ensureColumn("kota", "idpropinsi", "INT(3) NULL", "nama");
    const QString unlinked = QStringLiteral("(`idpropinsi` IS NULL OR `idpropinsi` = 0)");
    const QList<SampleCity> &cities = sampleCities();
    if (c.catalog().count(QStringLiteral("SELECT COUNT(*) FROM `kota` WHERE %1 AND %2")
                              .arg(unlinked, sampleCityCondition(cities, QString())))
        == 0)
        return;
    fillProvinces(c);
    const QSet<int> provinces = provinceIds(c);
    QList<SampleCity> linkable;
    QStringList cases;
    for (const SampleCity &city : cities) {
        if (!provinces.contains(city.province))
            continue;
        linkable << city;
        cases << QStringLiteral("WHEN %1 THEN %2").arg(city.id).arg(city.province);
    }
    if (linkable.isEmpty())
        return;
    c.execData(QStringLiteral("UPDATE `kota` SET `idpropinsi` = CASE `idkota` %1 END WHERE %2 AND %3")
                   .arg(cases.join(QLatin1Char(' ')), unlinked, sampleCityCondition(linkable, QString())));
}

// The copy of the sample cities without a province takes the one of kota.
void followSampleCities(SchemaChanges &c)
{
    if (!c.catalog().hasTable("kotakab"))
        return;
    c.execData(QStringLiteral("UPDATE `kotakab` c JOIN `kota` k ON k.`idkota` = c.`idkota` "
                              "SET c.`idpropinsi` = k.`idpropinsi` "
                              "WHERE (c.`idpropinsi` IS NULL OR c.`idpropinsi` = 0) AND k.`idpropinsi` > 0 AND %1")
                   .arg(sampleCityCondition(sampleCities(), QStringLiteral("k."))));
}

void linkCitiesToProvinces(StepRun &run)
{
    run(linkSampleCities);
    run(followSampleCities);
}

// A package transfer's cancellation names the registration it made.
void addTransferLink(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureColumn("pembatalan", "idpendaftaranbaru", "INT(11) NULL DEFAULT NULL", "nojurnal"); });
    run([](SchemaChanges &c) { c.ensureIndex("pembatalan", "idpendaftaranbaru", "`idpendaftaranbaru`"); });
    run([](SchemaChanges &c) {
        c.ensureForeignKey("pembatalan", "pembatalan_pendaftaranbaru",
                           "FOREIGN KEY (`idpendaftaranbaru`) REFERENCES `pendaftaran` (`idpendaftaran`)");
    });
}

// A unique key over a document number column. Numbers stored twice by an
// older release are the agency's documents and stay as they are: the key
// is left out, the change fails naming them (err.log), and the step runs
// again at the next start until they are renumbered. Meanwhile every save
// still refuses a number in use inside its transaction.
void uniqueDocumentNumber(SchemaChanges &c, const QString &table, const QString &column)
{
    if (!c.catalog().hasTable(table) || c.catalog().hasIndex(table, column))
        return;
    auto doubled = c.connection().select(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL GROUP BY %1 "
                                                        "HAVING COUNT(*) > 1 ORDER BY %1 LIMIT 10")
                                             .arg(QuoteIdent(column), QuoteIdent(table)));
    QStringList numbers;
    for (int r = 0; r < doubled->recordCount(); ++r)
        numbers << QStringLiteral("\"%1\"").arg(doubled->textAt(r, 0));
    if (!numbers.isEmpty())
        throw EProgramError(QStringLiteral("Kunci unik %1.%2 belum dibuat: nomor ganda %3")
                                .arg(table, column, numbers.join(QStringLiteral(", "))));
    c.execDdl(QStringLiteral("ALTER TABLE %1 ADD UNIQUE KEY %2 (%2)").arg(QuoteIdent(table), QuoteIdent(column)));
}

void uniqueCancellationAndLetterNumbers(StepRun &run)
{
    run([](SchemaChanges &c) { uniqueDocumentNumber(c, QStringLiteral("pembatalan"), QStringLiteral("nomor")); });
    run([](SchemaChanges &c) { uniqueDocumentNumber(c, QStringLiteral("pendaftarrekom"), QStringLiteral("nomor_rekom")); });
}

// One booking per partner and package: the partner registrations and the
// booking form find it by the pair. Pairs booked twice by an older release
// stay as they are (the key is left out, err.log names them, the step runs
// again at the next start); the services still look the pair up under lock.
void uniqueBookingPerPartnerAndPackage(SchemaChanges &c)
{
    if (!c.catalog().hasTable(QStringLiteral("booking")) || c.catalog().hasIndex(QStringLiteral("booking"), QStringLiteral("agen_paket")))
        return;
    auto doubled = c.connection().select(QStringLiteral(
        "SELECT `idagen`, `idpakettravel` FROM `booking` WHERE `idpakettravel` IS NOT NULL GROUP BY `idagen`, `idpakettravel` "
        "HAVING COUNT(*) > 1 ORDER BY `idagen`, `idpakettravel` LIMIT 10"));
    QStringList pairs;
    for (int r = 0; r < doubled->recordCount(); ++r)
        pairs << QStringLiteral("mitra %1 paket %2").arg(doubled->textAt(r, 0), doubled->textAt(r, 1));
    if (!pairs.isEmpty())
        throw EProgramError(QStringLiteral("Kunci unik booking.agen_paket belum dibuat: booking ganda %1")
                                .arg(pairs.join(QStringLiteral(", "))));
    c.execDdl(QStringLiteral("ALTER TABLE `booking` ADD UNIQUE KEY `agen_paket` (`idagen`, `idpakettravel`)"));
}

void uniquePartnerDocuments(StepRun &run)
{
    run(uniqueBookingPerPartnerAndPackage);
    run([](SchemaChanges &c) { uniqueDocumentNumber(c, QStringLiteral("agendeposit"), QStringLiteral("nomor")); });
    run([](SchemaChanges &c) { uniqueDocumentNumber(c, QStringLiteral("feemarketing"), QStringLiteral("nomor")); });
}

// A partner's registrations on one package: the receivables list counts
// them for each of its rows, the bookings look them up by the pair. With
// the partner's index alone a server whose statistics lag behind took the
// package's index instead and read every registration of the package per
// row.
void indexPartnerRegistrations(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureIndex("pendaftaran", "agen_paket", "`idagen`, `idpakettravel`"); });
}

// The rights of the menu indexes past the 64 members of a level's sets.
void addLevelExtraRights(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureTable(QStringLiteral("userlevelhak")); });
}

// Rows of a table other than InnoDB never reach the other servers of a
// cluster; an older database may hold such tables (made by hand, or by a
// release whose server defaulted to MyISAM).
void everyTableInnoDb(StepRun &run)
{
    run([](SchemaChanges &c) {
        for (const QString &sql : convertTablesToInnoDb(c.connection()))
            c.recordChange(sql);
    });
}

// A table without a primary key replicates row by row with full scans on
// the other servers of a cluster and conflicts with every write to it.
void everyTableKeyed(StepRun &run)
{
    run([](SchemaChanges &c) {
        for (const QString &sql : keyTablesWithoutPrimaryKey(c.connection()))
            c.recordChange(sql);
    });
}

// Every payment, cancellation and handover changes its registration's
// row. They lock that row, so that on one server they run one after the
// other; a cluster's servers do not see each other's locks, and two units
// of work at two offices are refused at commit only when they changed a
// row in common. A payment whose registration stays unpaid changed none
// the cancellation changes, and both were stored.
void addRegistrationVersion(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureColumn("pendaftaran", "versi", "INT(11) NOT NULL DEFAULT 0", "batal"); });
}

// An online registration becomes at most one registration: a key that
// holds on every server of a cluster, where the lock a take-over takes on
// the online row is not seen at the other offices. A database that already
// holds such doubles keeps working without the key (the saves still check
// under their locks); err.log names them and the step runs again.
void uniqueOnlineTakeOver(SchemaChanges &c)
{
    if (!c.catalog().hasTable("pendaftaran"))
        return;
    const qint64 unique = c.catalog().count(QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
        "AND TABLE_NAME = 'pendaftaran' AND INDEX_NAME = 'idpendaftaranonline' AND NON_UNIQUE = 0"));
    if (unique > 0)
        return;
    const qint64 doubled = c.catalog().count(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT 1 FROM `pendaftaran` WHERE `idpendaftaranonline` IS NOT NULL "
        "GROUP BY `idpendaftaranonline` HAVING COUNT(*) > 1) d"));
    if (doubled > 0)
        throw EProgramError(QStringLiteral("Kunci unik pendaftaran.idpendaftaranonline belum dibuat: %1 pendaftaran online "
                                           "terdaftar dua kali")
                                .arg(doubled));
    const QString drop = c.catalog().hasIndex("pendaftaran", "idpendaftaranonline") ? QStringLiteral("DROP INDEX `idpendaftaranonline`, ")
                                                                                    : QString();
    c.execDdl(QStringLiteral("ALTER TABLE `pendaftaran` %1ADD UNIQUE KEY `idpendaftaranonline` (`idpendaftaranonline`)").arg(drop));
}

// The documents two workstations may edit at once carry the version the
// form loaded: a save whose document changed meanwhile is refused instead
// of overwriting the other workstation's edit. A booking's version also
// moves with every payment of it, as a registration's does.
void addDocumentVersions(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureColumn("booking", "versi", "INT(11) NOT NULL DEFAULT 0", "lunas"); });
    run([](SchemaChanges &c) { c.ensureColumn("agendeposit", "versi", "INT(11) NOT NULL DEFAULT 0", "idpenyimpan"); });
    run([](SchemaChanges &c) { c.ensureColumn("feemarketing", "versi", "INT(11) NOT NULL DEFAULT 0", "keterangan"); });
    run([](SchemaChanges &c) { c.ensureColumn("bayarbiaya", "versi", "INT(11) NOT NULL DEFAULT 0", "nojurnal"); });
    run([](SchemaChanges &c) { c.ensureColumn("layananbeli", "versi", "INT(11) NOT NULL DEFAULT 0", "nojurnal"); });
    // A down payment whose registration was posted without it is listed
    // among the pending payments.
    run([](SchemaChanges &c) { c.ensureRoutine("datajurnalpending"); });
    // The saves that make a registration count write the pilgrim's row, so
    // that two offices registering one pilgrim for a month at once meet.
    run([](SchemaChanges &c) { c.ensureColumn("peserta", "versi", "INT(11) NOT NULL DEFAULT 0", "kewarganegaraan"); });
    run(uniqueOnlineTakeOver);
}

// A package's registrations that still count (not cancelled): the quota
// reminders, the package lists and the quota check count them per package,
// and with the package's index alone every registration row was read.
void indexPackageRegistrations(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureIndex("pendaftaran", "paket_batal", "`idpakettravel`, `batal`"); });
}

// The audit trail of every money document, right and setting (written by
// the saving transactions themselves).
void addAuditTrail(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureTable(QStringLiteral("auditlog")); });
}

// Pilgrims' savings: numbered slips with the employee who served and a
// remark, and the payment a savings row moved into a registration. The
// pilgrim's savings version is the row two withdrawals of one pilgrim both
// write, so that on a cluster they meet at commit as they wait for each
// other on one server.
void addSavingsColumns(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureColumn("tabunganpeserta", "nomor", "VARCHAR(25) NOT NULL DEFAULT ''", "idtabunganpeserta"); });
    run([](SchemaChanges &c) { c.ensureColumn("tabunganpeserta", "idkaryawan", "INT(11) DEFAULT NULL", "tanggal"); });
    run([](SchemaChanges &c) { c.ensureColumn("tabunganpeserta", "keterangan", "VARCHAR(150) NOT NULL DEFAULT ''", "nominal"); });
    run([](SchemaChanges &c) { c.ensureColumn("tabunganpeserta", "idpendaftarbayar", "INT(11) DEFAULT NULL", "nojurnal"); });
    run([](SchemaChanges &c) {
        c.ensureColumn("tabunganpeserta", "nomorunik", "VARCHAR(25) AS (NULLIF(`nomor`, '')) VIRTUAL INVISIBLE",
                       "idpendaftarbayar");
    });
    run([](SchemaChanges &c) { ensureUniqueNumber(c, "tabunganpeserta", "nomor", "nomorunik", true); });
    run([](SchemaChanges &c) {
        // New, so every row is null: no two rows can name one payment yet.
        if (!c.catalog().hasIndex("tabunganpeserta", "idpendaftarbayar"))
            c.execDdl(QStringLiteral("ALTER TABLE `tabunganpeserta` ADD UNIQUE KEY `idpendaftarbayar` (`idpendaftarbayar`)"));
    });
    run([](SchemaChanges &c) { c.ensureIndex("tabunganpeserta", "idkaryawan", "`idkaryawan`"); });
    run([](SchemaChanges &c) {
        c.ensureForeignKey("tabunganpeserta", "tabunganpeserta_karyawan",
                           "FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE");
    });
    run([](SchemaChanges &c) {
        c.ensureForeignKey("tabunganpeserta", "tabunganpeserta_pendaftarbayar",
                           "FOREIGN KEY (`idpendaftarbayar`) REFERENCES `pendaftarbayar` (`idpendaftarbayar`) ON UPDATE CASCADE");
    });
    run([](SchemaChanges &c) { c.ensureColumn("pendaftarbayar", "idtabunganpeserta", "INT(11) DEFAULT NULL", "statuscair"); });
    run([](SchemaChanges &c) { c.ensureIndex("pendaftarbayar", "idtabunganpeserta", "`idtabunganpeserta`"); });
    run([](SchemaChanges &c) { c.ensureColumn("peserta", "versitabungan", "INT(11) NOT NULL DEFAULT 0", "versi"); });
}

// A medical check records where, the vaccination and the result, and the
// money paid for it goes into a cash holder and to the books.
void addMedicalCheckColumns(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureColumn("cekmedis", "tempat", "VARCHAR(100) NOT NULL DEFAULT ''", "keterangan"); });
    run([](SchemaChanges &c) { c.ensureColumn("cekmedis", "vaksin", "VARCHAR(100) NOT NULL DEFAULT ''", "tempat"); });
    run([](SchemaChanges &c) {
        c.ensureColumn("cekmedis", "hasil",
                       "ENUM('Belum ada hasil','Memenuhi syarat','Tidak memenuhi syarat') NOT NULL DEFAULT 'Belum ada hasil'",
                       "vaksin");
    });
    run([](SchemaChanges &c) { c.ensureColumn("cekmedis", "idpenyimpan", "INT(11) DEFAULT NULL", "hasil"); });
    run([](SchemaChanges &c) { c.ensureColumn("cekmedis", "posted", "TINYINT(1) NOT NULL DEFAULT 0", "idpenyimpan"); });
    run([](SchemaChanges &c) { c.ensureColumn("cekmedis", "nojurnal", "VARCHAR(20) DEFAULT NULL", "posted"); });
    run([](SchemaChanges &c) { c.ensureColumn("cekmedis", "versi", "INT(11) NOT NULL DEFAULT 0", "nojurnal"); });
    run([](SchemaChanges &c) {
        c.ensureColumn("cekmedis", "nomorunik", "VARCHAR(15) AS (NULLIF(`nomor`, '')) VIRTUAL INVISIBLE", "versi");
    });
    run([](SchemaChanges &c) { ensureUniqueNumber(c, "cekmedis", "nomor", "nomorunik", true); });
    run([](SchemaChanges &c) { c.ensureIndex("cekmedis", "idpenyimpan", "`idpenyimpan`"); });
    run([](SchemaChanges &c) {
        c.ensureForeignKey("cekmedis", "cekmedis_penyimpan",
                           "FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE");
    });
}

// A cancelled passport, visa or insurance application is numbered, gives
// back part of its down payment out of a cash holder and is posted.
void addApplicationCancellationColumns(StepRun &run)
{
    for (const char *table : {"pembatalanpaspor", "pembatalanvisa", "pembatalanasuransi"}) {
        run([&](SchemaChanges &c) { c.ensureColumn(table, "nomor", "VARCHAR(25) NOT NULL DEFAULT ''", "biayapembatalan"); });
        run([&](SchemaChanges &c) { c.ensureColumn(table, "pengembalian", "DECIMAL(19,4) NOT NULL DEFAULT 0.0000", "nomor"); });
        run([&](SchemaChanges &c) { c.ensureColumn(table, "idpenyimpan", "INT(11) DEFAULT NULL", "pengembalian"); });
        run([&](SchemaChanges &c) { c.ensureColumn(table, "posted", "TINYINT(1) NOT NULL DEFAULT 0", "idpenyimpan"); });
        run([&](SchemaChanges &c) { c.ensureColumn(table, "nojurnal", "VARCHAR(20) DEFAULT NULL", "posted"); });
        run([&](SchemaChanges &c) { ensureUniqueNumber(c, table, "nomor", "nomor", false); });
        run([&](SchemaChanges &c) { c.ensureIndex(table, "idpenyimpan", "`idpenyimpan`"); });
        run([&](SchemaChanges &c) {
            c.ensureForeignKey(table, QStringLiteral("%1_penyimpan").arg(QLatin1String(table)),
                               "FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE");
        });
    }
}

// Deposits of travel services and of partners move cash: they are posted.
void addDepositPosting(StepRun &run)
{
    for (const char *table : {"lananandeposit", "agendeposit"}) {
        const char *after = QLatin1String(table) == QLatin1String("agendeposit") ? "versi" : "idpenyimpan";
        run([&](SchemaChanges &c) { c.ensureColumn(table, "posted", "TINYINT(1) NOT NULL DEFAULT 0", after); });
        run([&](SchemaChanges &c) { c.ensureColumn(table, "nojurnal", "VARCHAR(20) DEFAULT NULL", "posted"); });
    }
}

// The pending list knows the sources posted from this release on.
void addSourcesToPendingList(StepRun &run)
{
    run([](SchemaChanges &c) { c.ensureRoutine("datajurnalpending"); });
}

const QList<Step> &steps()
{
    static const QList<Step> list = {
        {QDate(2016, 11, 2), addSignature},
        {QDate(2017, 1, 4), widenDocumentNumbers},
        {QDate(2017, 6, 6), addPackageKindGroup},
        {QDate(2017, 6, 7), addScheduleAirlines},
        {QDate(2018, 9, 10), addSignature},
        {QDate(2018, 9, 19), addPartnerDeposits},
        {QDate(2019, 2, 14), addWorkplaces},
        {QDate(2019, 2, 28), addFeeMarketing},
        {QDate(2019, 8, 21), numberPartnerDeposits},
        {QDate(2019, 9, 18), freePackageKindGroup},
        {QDate(2026, 12, 1), widenPasswords},
        {QDate(2026, 12, 2), completeTables},
        {QDate(2026, 12, 3), soundDefaults},
        {QDate(2026, 12, 4), currentRoutines},
        {QDate(2026, 12, 13), addLoginThrottle},
        {QDate(2026, 12, 20), payExpenseOncePerRegistration},
        {QDate(2026, 12, 23), addPurchaseCashHolder},
        {QDate(2026, 12, 24), keyPurchaseNumbers},
        {QDate(2026, 12, 26), uniqueManifestPerKind},
        {QDate(2026, 12, 29), uniqueTravelDocumentNumbers},
        {QDate(2026, 12, 30), uniqueReceiptNumbers},
        {QDate(2026, 12, 31), travelDocumentDates},
        {QDate(2027, 1, 2), linkCitiesToProvinces},
        {QDate(2027, 1, 5), addTransferLink},
        {QDate(2027, 1, 6), uniqueCancellationAndLetterNumbers},
        {QDate(2027, 1, 7), addLevelExtraRights},
        {QDate(2027, 1, 10), uniquePartnerDocuments},
        {QDate(2027, 1, 15), indexPartnerRegistrations},
        {QDate(2027, 1, 20), everyTableInnoDb},
        {QDate(2027, 1, 21), everyTableKeyed},
        {QDate(2027, 1, 22), addRegistrationVersion},
        {QDate(2027, 1, 24), currentRoutines},
        {QDate(2027, 1, 26), addDocumentVersions},
        {QDate(2027, 2, 1), addSavingsColumns},
        {QDate(2027, 2, 2), addMedicalCheckColumns},
        {QDate(2027, 2, 3), addApplicationCancellationColumns},
        {QDate(2027, 2, 4), addDepositPosting},
        {QDate(2027, 2, 5), addSourcesToPendingList},
        {QDate(2027, 2, 20), addAuditTrail},
        {QDate(2027, 2, 21), indexPackageRegistrations},
    };
    return list;
}

// ---------------------------------------------------------------- applog

QString recordDigest()
{
    const QString text = QStringLiteral("%1|%2|%3")
                             .arg(AppName, AppVersion)
                             .arg(QTime::currentTime().msecsSinceStartOfDay() / 1000);
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

void ensureVersionRecord(TKxConnection &db, SchemaChanges &changes)
{
    // Looked up first: a current database needs no CREATE privilege.
    if (!changes.catalog().hasTable("applog"))
        changes.execDdl(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS `applog` ("
            "`aid` INT(11) NOT NULL AUTO_INCREMENT, `aname` VARCHAR(20) NOT NULL DEFAULT '', "
            "`adate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, `alog` TEXT NULL, "
            "`aupdate` TIMESTAMP NULL DEFAULT NULL, `h` CHAR(32) DEFAULT NULL, "
            "`aver` VARCHAR(10) NOT NULL DEFAULT '', PRIMARY KEY (`aid`), KEY `adate` (`adate`)) ENGINE=InnoDB"));
    // Records of the first releases have no version column.
    if (changes.ensureColumn("applog", "aver", "VARCHAR(10) NOT NULL DEFAULT ''"))
        db.exec(QStringLiteral("UPDATE `applog` SET `aver` = %1 WHERE `aid` = 1").arg(QuoteStr(AppVersion)));
    db.exec(QStringLiteral("INSERT IGNORE INTO `applog` (`aid`, `aname`, `aver`, `adate`, `aupdate`, `h`) "
                           "VALUES (1, %1, %2, CURRENT_TIMESTAMP, %3, %4)")
                .arg(QuoteStr(AppName), QuoteStr(AppVersion), QuoteDateSQL(FirstRecordDate), QuoteStr(recordDigest())));
}

QDate storedDate(TKxConnection &db)
{
    auto ds = db.select(QStringLiteral("SELECT CAST(`aupdate` AS CHAR) FROM `applog` WHERE `aid` = 1"));
    if (ds->isEmpty() || ds->isNull(0))
        return QDate();
    return QDate::fromString(ds->text(0).left(10), QStringLiteral("yyyy-MM-dd"));
}

void writeStoredDate(TKxConnection &db, QDate date)
{
    db.exec(QStringLiteral("INSERT INTO `applog` (`aid`, `aname`, `aver`, `aupdate`, `h`) "
                           "VALUES (1, %1, %2, %3, %4) ON DUPLICATE KEY UPDATE `aupdate` = VALUES(`aupdate`), "
                           "`h` = VALUES(`h`)")
                .arg(QuoteStr(AppName), QuoteStr(AppVersion),
                     QuoteStr(date.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))), QuoteStr(recordDigest())));
}

QStringList logMessages(const QList<UpgradeFailure> &failures)
{
    QStringList messages;
    for (const UpgradeFailure &f : failures)
        messages << QStringLiteral("%1: %2").arg(f.step.toString(QStringLiteral("yyyy-MM-dd")), f.message);
    return messages;
}

} // namespace

void ensureLoginThrottleTable(SchemaChanges &changes)
{
    makeLoginThrottleTable(changes);
}

void ensureLoginThrottleTable(TKxConnection &db)
{
    SchemaChanges changes(db);
    makeLoginThrottleTable(changes);
}

QList<QDate> StartupUpgradeResult::failedSteps() const
{
    QList<QDate> dates;
    for (const UpgradeFailure &f : failures)
        if (!dates.contains(f.step))
            dates << f.step;
    return dates;
}

QList<QDate> startupUpgradeSteps()
{
    QList<QDate> dates;
    for (const Step &step : steps())
        if (!dates.contains(step.date))
            dates << step.date;
    return dates;
}

StartupUpgradeResult runStartupUpgrade(TKxConnection &db, const QString &errorLogPath)
{
    StartupUpgradeResult result;
    SchemaChanges changes(db);
    ensureVersionRecord(db, changes);
    result.storedBefore = storedDate(db);

    QDate reached = result.storedBefore;
    bool allSucceeded = true;
    for (const Step &step : steps()) {
        if (result.storedBefore.isValid() && step.date <= result.storedBefore)
            continue;
        StepRun run(changes, step.date, result.failures);
        step.apply(run);
        if (!result.stepsRun.contains(step.date))
            result.stepsRun << step.date;
        allSucceeded = allSucceeded && !run.failed();
        if (allSucceeded)
            reached = step.date;
    }
    result.changes = changes.changes();

    if (reached.isValid() && reached != result.storedBefore)
        writeStoredDate(db, reached);
    result.storedAfter = reached.isValid() ? reached : result.storedBefore;
    if (!result.failures.isEmpty() && !errorLogPath.isEmpty())
        appendUpgradeLog(errorLogPath, QDateTime::currentDateTime(), logMessages(result.failures));
    return result;
}

} // namespace Schema
