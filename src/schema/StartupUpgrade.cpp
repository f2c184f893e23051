#include "schema/SchemaUpgrade.h"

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
        {QDate(2026, 12, 23), addPurchaseCashHolder},
        {QDate(2026, 12, 24), keyPurchaseNumbers},
        {QDate(2027, 1, 2), linkCitiesToProvinces},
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
