/*
 * Builds the SQL of the registration and elimination lists from the option panel's filter, and
 * reads the elimination day threshold from the stored settings. The base statement and the
 * condition are built separately and simply concatenated; the base ends in a WHERE clause, and
 * each condition piece adds an " and ..." term. Status choices become 0/1 tests through
 * StatusChoiceCondition. How payment columns are read depends on whether the list covers a date
 * range.
 */
#include "registration/RegistrationList.h"

#include "units/CompanySettings.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

#include <QStringList>

// Indices 1 and 2 map to not yet and done; 0, negative or larger indices all mean ignore.
TStatusChoice StatusChoiceAbaikanFirst(int index)
{
    switch (index) {
    case 1:
        return scBelum;
    case 2:
        return scSudah;
    default:
        return scAbaikan;
    }
}

QString StatusChoiceCondition(const QString &column, int choice)
{
    // Any value other than 0 or 1 adds no test. For example, column lunas with 1 gives " and
    // (p.lunas=1)", and with 2 gives nothing.
    if (choice != scBelum && choice != scSudah)
        return QString();
    return QStringLiteral(" and (p.%1=%2)").arg(column).arg(choice);
}

namespace {

// How the list reads each registration's payment columns: the count of
// installments and the latest payment.
enum class PaymentColumns {
    // By the registration's index, row by row: a list of a date range
    // holds a few hundred rows.
    PerRow,
    // Every payment read once, grouped by registration and joined: for the
    // whole register, where a look-up per row costs more than reading all
    // payments. The server would otherwise group them per row again.
    Grouped,
};

// The elimination list leaves out the five schedule and participant columns. In grouped mode
// COUNT(CASE ...) counts only seq > 0 payments while MAX covers all of them, matching the per-row
// subqueries. ifnull turns a registration without payments into 0, as COUNT(*) would. The SET
// STATEMENT prefix limits the optimizer switch to this one statement.
QString listSql(bool eliminasi, PaymentColumns payments)
{
    const QString registrationOnly = eliminasi ? QString()
                                               : QStringLiteral(", t.jadwalberangkat, t.jadwalpulang, j.pekerjaan, j.nip, j.alamat");
    const bool grouped = payments == PaymentColumns::Grouped;
    const QString paymentColumns =
        grouped ? QStringLiteral("ifnull(y.sudahangsur, 0) sudahangsur, '' namaagen, y.idpendaftarbayar")
                : QStringLiteral("(SELECT COUNT(*) FROM pendaftarbayar y WHERE y.idpendaftaran = p.idpendaftaran AND y.seq > 0) "
                                 "sudahangsur, '' namaagen, (SELECT MAX(y.idpendaftarbayar) FROM pendaftarbayar y "
                                 "WHERE y.idpendaftaran = p.idpendaftaran) idpendaftarbayar");
    const QString paymentJoin =
        grouped ? QStringLiteral("LEFT JOIN (SELECT idpendaftaran, COUNT(CASE WHEN seq > 0 THEN 1 END) sudahangsur, "
                                 "MAX(idpendaftarbayar) idpendaftarbayar FROM pendaftarbayar GROUP BY idpendaftaran) y "
                                 "ON y.idpendaftaran = p.idpendaftaran ")
                : QString();
    return QStringLiteral("%1SELECT p.idpendaftaran, p.tanggal, p.nomor, p.blnthnberangkat, p.idpeserta, p.idpakettravel, "
                          "p.lunas, p.batal, p.posted, p.statusberangkat, p.statusjadwal, p.statuspaspor, p.statuscekmedis, "
                          "p.statusfasilitas, p.pembimbing, j.nama namapeserta, t.nama namapaket, %2%3 "
                          "FROM pendaftaran p LEFT JOIN peserta j ON j.idpeserta = p.idpeserta "
                          "LEFT JOIN pakettravel t ON t.idpakettravel = p.idpakettravel %4"
                          "WHERE TRUE AND (p.idagen IS NULL)")
        .arg(grouped ? QStringLiteral("SET STATEMENT optimizer_switch='split_materialized=off' FOR ") : QString(),
             paymentColumns, registrationOnly, paymentJoin);
}

} // namespace

QString PendaftaranListBaseSql(bool eliminasi)
{
    return listSql(eliminasi, PaymentColumns::PerRow);
}

QString PendaftaranListCondition(const TPendaftaranListFilter &f)
{
    QString where;
    // The elimination list always applies the date range, whatever filterTanggal says.
    if (f.eliminasi || f.filterTanggal)
        where += QStringLiteral(" and cast(p.tanggal as date) between %1 and %2").arg(QuoteDateSQL(f.dari), QuoteDateSQL(f.sampai));
    // Keeps a registration when its package departs in fewer days than the threshold, or when any
    // of its documents is still not handed in. With threshold 1 and departure tomorrow the
    // difference is 1, so only a missing document keeps it.
    if (f.eliminasi)
        where += QStringLiteral(" AND (DATEDIFF(t.`blnthnberangkat`, %1) < %2 OR (SELECT COUNT(*) FROM pendaftardokumen "
                                "WHERE `idpendaftaran`=p.`idpendaftaran` AND diserahkan=0)>0) ")
                     .arg(QuoteDateSQL(f.hariIni))
                     .arg(f.batasPelunasan);
    if (!f.idPaketTravel.isNull())
        where += QStringLiteral(" and (p.idpakettravel=%1)").arg(f.idPaketTravel.toLongLong());
    where += StatusChoiceCondition(QStringLiteral("statuspaspor"), f.paspor);
    where += StatusChoiceCondition(QStringLiteral("statusfasilitas"), f.fasilitas);
    where += StatusChoiceCondition(QStringLiteral("lunas"), f.pembayaran);
    if (!f.eliminasi) {
        where += StatusChoiceCondition(QStringLiteral("statusjadwal"), f.penjadwalan);
        where += StatusChoiceCondition(QStringLiteral("statusberangkat"), f.keberangkatan);
        // The chosen date is moved to day 1 of its month, so picking the 17th compares with the
        // 1st.
        if (f.bulanBerangkat.isValid())
            where += QStringLiteral(" and (p.blnthnberangkat=%1)")
                         .arg(QuoteDateSQL(QDate(f.bulanBerangkat.year(), f.bulanBerangkat.month(), 1)));
    }
    where += QStringLiteral(" and (p.batal=0)");
    return where;
}

QString PendaftaranListSql(const TPendaftaranListFilter &filter)
{
    // Neither the elimination list nor a date filter is set; this is the only case that uses the
    // grouped payment columns.
    const bool wholeRegister = !filter.eliminasi && !filter.filterTanggal;
    return listSql(filter.eliminasi, wholeRegister ? PaymentColumns::Grouped : PaymentColumns::PerRow)
        + PendaftaranListCondition(filter);
}

int BatasPelunasanHari(const QString &setting)
{
    bool ok = false;
    // Surrounding spaces are ignored, e.g. " 7 " gives 7; text that is not a whole number gives 1.
    const int days = setting.trimmed().toInt(&ok);
    return ok ? days : 1;
}

namespace {

// The stored setting text, or null when the row is missing.
QVariant storedBatasPelunasan(TKxConnection &connection)
{
    const auto row = connection.select(QStringLiteral("select nilai from setting where nama = 'aplikasi'"));
    // A missing settings row gives null, which ReadBatasPelunasanHari treats as no change.
    if (row->isEmpty())
        return QVariant();
    const QStringList names{AppSettingName(apAkuntansi), AppSettingName(apBatasPelunasan)};
    QStringList values;
    // The first column's bytes are decoded as UTF-8 before the setting text is parsed for the two
    // names.
    ParseSettingText(QString::fromUtf8(row->valueAt(0, 0).toByteArray()), names, values);
    return values.value(apBatasPelunasan);
}

} // namespace

int StoredBatasPelunasanHari(TKxConnection &connection)
{
    // Leaves AppSetting untouched; a missing row reaches BatasPelunasanHari as empty text and so
    // gives 1.
    return BatasPelunasanHari(storedBatasPelunasan(connection).toString());
}

int ReadBatasPelunasanHari(TKxConnection &connection)
{
    const QVariant stored = storedBatasPelunasan(connection);
    // The program's copy is overwritten only when the row exists; otherwise the threshold comes
    // from the copy already held.
    if (!stored.isNull())
        AppSetting[apBatasPelunasan] = stored.toString();
    return BatasPelunasanHari(AppSetting[apBatasPelunasan]);
}
