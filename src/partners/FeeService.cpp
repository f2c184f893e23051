/*
 * Keeps two things: the fee table, one amount and currency per pairing of package kind and partner
 * kind (settingfee), and marketing fee payouts (feemarketing with lines in feemarketingdtl) that
 * pay an employee fee and a partner fee per registration. Payout lines pass through the session's
 * temporary table feemarketingdtltemp: ProsesFee fills it from registrations not yet paid,
 * LoadFeeMarketing from a stored payout, and readWorkTable turns it into lines, so the table must
 * be created and filled on the same connection before it is read. SaveFeeMarketing and
 * DeleteFeeMarketing run in transactions that lock the rows they touch. They keep
 * pendaftaran.hitungfee as the mark that a registration belongs to a payout: set to 1 for every
 * saved line and reset to 0 when lines are replaced or deleted. Posted lines block changes to
 * themselves, to the payout's number and date, and to its deletion.
 */
#include "partners/FeeService.h"

#include "access/MenuIndex.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/DocumentVersion.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <QSet>
#include <algorithm>
#include <map>

namespace {

// Built once and shared by TakeDocumentNumber and CheckDocumentNumberFree in SaveFeeMarketing:
// numbers live in feemarketing.nomor, a clash reports "Nomor fee marketing sudah ada", and id is
// the key that lets an edit keep its own number.
const TDocumentNumberTarget &feeNumberTarget()
{
    static const TDocumentNumberTarget target{QStringLiteral("feemarketing"), QStringLiteral("nomor"),
                                              QStringLiteral("Nomor fee marketing sudah ada"), QStringLiteral("id")};
    return target;
}

// Joins ids with commas for an SQL "in (...)" list, e.g. {5, 9} gives "5,9". An empty list gives
// an empty string, so SaveFeeMarketing reaches it only after ValidateFeeMarketing has required at
// least one line.
QString idList(const QList<qint64> &ids)
{
    QStringList list;
    for (qint64 id : ids)
        list << QString::number(id);
    return list.join(QLatin1Char(','));
}

// The columns both fills of the working table write.
const char *WorkColumns = "idpendaftaran, nodaftar, idpakettravel, namapaket, biayapaket, idkaryawan, namakaryawan, idagen, "
                          "namaagen, nominalkaryawan, nominalagen, memo, diserahkan, tgldiserahkan, posted, nojurnal";

// Rows come back in idx order. A null memo or journal number becomes empty text and a null posted
// becomes false. idkaryawan, idagen, idpakettravel and the delivery columns stay in the table and
// are not read.
std::vector<TFeeLine> readWorkTable(TKxConnection &connection)
{
    const auto rows = connection.select(QStringLiteral("select idx, idpendaftaran, nodaftar, namapaket, biayapaket, namakaryawan, "
                                                       "namaagen, nominalkaryawan, nominalagen, ifnull(memo, '') memo, ifnull(posted, 0) posted, "
                                                       "ifnull(nojurnal, '') nojurnal from feemarketingdtltemp order by idx"));
    std::vector<TFeeLine> lines;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        TFeeLine l;
        l.idx = in.intValue(r, "idx");
        l.idPendaftaran = in.integer(r, "idpendaftaran");
        l.noDaftar = in.text(r, "nodaftar");
        l.namaPaket = in.text(r, "namapaket");
        l.biayaPaket = in.decimal(r, "biayapaket");
        l.namaKaryawan = in.text(r, "namakaryawan");
        l.namaAgen = in.text(r, "namaagen");
        l.nominalKaryawan = in.decimal(r, "nominalkaryawan");
        l.nominalAgen = in.decimal(r, "nominalagen");
        l.memo = in.text(r, "memo");
        l.posted = in.intValue(r, "posted") != 0;
        l.noJurnal = in.text(r, "nojurnal");
        lines.push_back(l);
    }
    return lines;
}

} // namespace

// ---------------------------------------------------------------- fee table

const TFieldSet<TSettingFee> &SettingFeeFields()
{
    // Both kind ids are required and the currency code is limited to 3 characters. The set has no
    // key field and no detail.
    static const TFieldSet<TSettingFee> set{
        QStringLiteral("settingfee"),
        {
            {QStringLiteral("idjnspaket"), &TSettingFee::idJnsPaket, QStringLiteral("Jenis paket"), 0, ffRequired},
            {QStringLiteral("idjnsagen"), &TSettingFee::idJnsAgen, QStringLiteral("Jenis mitra"), 0, ffRequired},
            {QStringLiteral("kodeuang"), &TSettingFee::kodeUang, QStringLiteral("Kode Uang"), 3},
            {QStringLiteral("nominal"), &TSettingFee::nominal, QStringLiteral("Nominal")},
        },
        {}};
    return set;
}

std::vector<TSettingFee> LoadSettingFee(TKxConnection &connection)
{
    // Before reading, every pairing of package kind and partner kind gets a row. insert ignore
    // skips pairs already stored, so their amount and currency stay. For example, 3 package kinds
    // and 4 partner kinds give 12 rows.
    connection.exec(QStringLiteral(" insert ignore into settingfee (idjnspaket, idjnsagen)  select jp.idjnspaket, ja.idjnsagen  "
                                   "from jnspaket jp, jnsagen ja "));
    // A row with no currency code shows as IDR. A code that matches no matauang row shows as null
    // through the left join. Ids follow the names in the sort, so rows with equal names keep a
    // stable order.
    const auto rows = connection.select(QStringLiteral(
        "SELECT a.idjnspaket, a.idjnsagen, b.nama AS jenis_paket, c.nama AS jenis_agen, "
        "case when a.kodeuang is null then 'IDR' else d.kodeuang end as kodeuang, nominal FROM settingfee a "
        "LEFT JOIN jnspaket b ON a.`idjnspaket` = b.`idjnspaket` LEFT JOIN jnsagen c ON a.`idjnsagen` = c.`idjnsagen` "
        "LEFT JOIN matauang d ON a.`kodeuang` = d.`kodeuang` ORDER BY b.nama, c.`nama`, a.idjnspaket, a.idjnsagen"));
    std::vector<TSettingFee> list;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        list.push_back({in.integer(r, "idjnspaket"), in.integer(r, "idjnsagen"), in.text(r, "jenis_paket"), in.text(r, "jenis_agen"),
                        in.text(r, "kodeuang"), in.decimal(r, "nominal")});
    return list;
}

TSettingFeeResult SaveSettingFee(TKxConnection &connection, const std::vector<TSettingFee> &input)
{
    // The right and every row are checked before the transaction opens, so one bad row rejects the
    // whole list and nothing is written. number counts rows from 1 for the messages.
    RequireRight(miAgen, rmEdit);
    int number = 0;
    for (const TSettingFee &row : input) {
        ++number;
        ValidateFields(row, SettingFeeFields());
        Check(!row.nominal.isNegative(), QStringLiteral("Nominal tidak boleh kurang dari 0 (baris %1)").arg(number),
              QStringLiteral("settingfee.nominal"));
        AtMost(row.nominal, DecimalColumnLimit(19, 4), QStringLiteral("Nominal"), QStringLiteral("settingfee.nominal"));
    }
    // Stored rows are read and locked with for update, together with the kind names used to report
    // rows that stay as stored.
    return connection.inTransaction([&](TKxConnection &tx) {
        TSettingFeeResult result;
        const auto stored = tx.select(QStringLiteral("select s.idjnspaket, s.idjnsagen, s.nominal, ifnull(s.kodeuang, '') kodeuang, "
                                                     "ifnull(p.nama, '') paket, ifnull(a.nama, '') agen from settingfee s "
                                                     "left join jnspaket p on p.idjnspaket = s.idjnspaket "
                                                     "left join jnsagen a on a.idjnsagen = s.idjnsagen for update"));
        struct Stored
        {
            Decimal nominal;
            QString kodeUang, paket, agen;
        };
        // Keyed by the pair (idjnspaket, idjnsagen), the same pair the input rows are looked up
        // by.
        std::map<std::pair<qint64, qint64>, Stored> byKey;
        const TKxRowReader storedIn(*stored);
        for (int r = 0; r < storedIn.count(); ++r)
            byKey[{storedIn.integer(r, "idjnspaket"), storedIn.integer(r, "idjnsagen")}] = {
                storedIn.decimal(r, "nominal"), storedIn.text(r, "kodeuang"), storedIn.text(r, "paket"), storedIn.text(r, "agen")};
        for (const TSettingFee &row : input) {
            const std::pair<qint64, qint64> key{row.idJnsPaket.toLongLong(), row.idJnsAgen.toLongLong()};
            const QString kodeUang = row.kodeUang.trimmed().toUpper();
            const auto old = byKey.find(key);
            // A row with an amount of 0 or less, or no currency code, is not written, and its
            // stored values stay. It is named in dibiarkan only when a stored row exists and its
            // amount differs from the input. For example, stored 50000 and input 0 is named;
            // stored 0 and input 0 passes silently, as does a pair with no stored row.
            if (row.nominal <= Decimal() || kodeUang.isEmpty()) {
                // Kept as stored; a row the user changed is named.
                if (old != byKey.end() && (old->second.nominal != row.nominal))
                    result.dibiarkan << QStringLiteral("%1 / %2").arg(old->second.paket, old->second.agen);
                continue;
            }
            // The trimmed, upper-cased code must exist in matauang; otherwise Check stops the save
            // with the code in the message.
            const auto known = tx.select(QStringLiteral("select count(*) from matauang where kodeuang = %1").arg(QuoteStr(kodeUang)));
            Check(known->valueAt(0, 0).toInt() > 0, QStringLiteral("Kode Uang %1 tidak dikenal").arg(kodeUang),
                  QStringLiteral("settingfee.kodeuang"));
            // Upsert on the key pair: a missing pair is inserted, an existing one gets the new
            // currency and amount. ditulis counts rows written, whether or not their values
            // changed.
            tx.exec(QStringLiteral("insert into settingfee (idjnspaket, idjnsagen, kodeuang, nominal) values (%1, %2, %3, %4) "
                                   "on duplicate key update kodeuang = values(kodeuang), nominal = values(nominal)")
                        .arg(key.first)
                        .arg(key.second)
                        .arg(QuoteStr(kodeUang), FloatToSQL(row.nominal)));
            ++result.ditulis;
        }
        return result;
    });
}

// ---------------------------------------------------------------- payouts

const TFieldSet<TFeeLine> &FeeLineFields()
{
    // idx is not written through this set, because SaveFeeMarketing assigns it itself. The
    // registration is required and the memo is limited to 100 characters.
    static const TFieldSet<TFeeLine> set{
        QStringLiteral("feemarketingdtl"),
        {
            {QStringLiteral("idx"), &TFeeLine::idx, QStringLiteral("No."), 0, ffNoWrite},
            {QStringLiteral("idpendaftaran"), &TFeeLine::idPendaftaran, QStringLiteral("No. Pendaftaran"), 0, ffRequired},
            {QStringLiteral("nominalkaryawan"), &TFeeLine::nominalKaryawan, QStringLiteral("Fee Karyawan")},
            {QStringLiteral("nominalagen"), &TFeeLine::nominalAgen, QStringLiteral("Fee Mitra")},
            {QStringLiteral("memo"), &TFeeLine::memo, QStringLiteral("Memo"), 100},
        },
        {}};
    return set;
}

const TFieldSet<TFeeMarketingInput> &FeeMarketingFields()
{
    // SetColumns skips nomor, tanggal and versi, which SaveFeeMarketing sets explicitly. The lines
    // are the detail, described by FeeLineFields.
    static const TFieldSet<TFeeMarketingInput> set{
        QStringLiteral("feemarketing"),
        {
            {QStringLiteral("id"), &TFeeMarketingInput::id, QStringLiteral("Fee marketing"), 0, ffKey},
            {QStringLiteral("nomor"), &TFeeMarketingInput::nomor, QStringLiteral("Nomor"), 20, ffNoWrite},
            {QStringLiteral("tanggal"), &TFeeMarketingInput::tanggal, QStringLiteral("Tanggal"), 0, ffNoWrite},
            {QStringLiteral("keterangan"), &TFeeMarketingInput::keterangan, QStringLiteral("Keterangan"), 200},
            {QStringLiteral("versi"), &TFeeMarketingInput::versi, QStringLiteral("Versi"), 0, ffNoWrite},
        },
        {DetailOf(&TFeeMarketingInput::lines, &FeeLineFields)}};
    return set;
}

// Dropping first makes every fill start from an empty table. Being temporary, the table is seen
// only by this connection's session. Its key (id, idx) allows each idx once per id.
void CreateFeeWorkTable(TKxConnection &connection)
{
    connection.exec(QStringLiteral(" DROP TEMPORARY TABLE IF EXISTS feemarketingdtltemp"));
    connection.exec(QStringLiteral(
        " CREATE TEMPORARY TABLE IF NOT EXISTS feemarketingdtltemp ("
        "`id` INT(11) NOT NULL DEFAULT 0, `idx` SMALLINT(3) NOT NULL AUTO_INCREMENT, `idpendaftaran` INT(11) DEFAULT NULL, "
        "`nodaftar` VARCHAR(20) DEFAULT NULL COMMENT 'no pendaftaran jamaah / peserta', `idpakettravel` INT(11) DEFAULT NULL, "
        "`namapaket` VARCHAR(100) DEFAULT NULL, `biayapaket` DECIMAL(19,4) DEFAULT '0.0000', `idkaryawan` INT(11) DEFAULT NULL, "
        "`namakaryawan` VARCHAR(60) DEFAULT NULL, `idagen` INT(11) DEFAULT NULL, `namaagen` VARCHAR(60) DEFAULT NULL, "
        "`nominalkaryawan` DECIMAL(19,4) DEFAULT '0.0000', `nominalagen` DECIMAL(19,4) DEFAULT '0.0000', "
        "`memo` VARCHAR(100) DEFAULT NULL, `diserahkan` TINYINT(1) DEFAULT '0', `tgldiserahkan` DATETIME DEFAULT NULL, "
        "`posted` TINYINT(1) DEFAULT '0', `nojurnal` VARCHAR(20) DEFAULT NULL, PRIMARY KEY (`id`, `idx`), KEY `idx` (`idx`)"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8"));
}

std::vector<TFeeLine> ProsesFee(TKxConnection &connection, bool byPaket, const QVariant &idPaket, const QDate &dari,
                                const QDate &sampai)
{
    // Only the by-package mode needs an id. The by-period mode uses dari and sampai as given.
    if (byPaket)
        Required(idPaket, QStringLiteral("Paket perjalanan"), QStringLiteral("idpakettravel"));
    CreateFeeWorkTable(connection);
    // Only registrations with hitungfee=0 are gathered, which means registrations in no payout.
    // The by-package mode takes all of that package's registrations. The by-period mode takes
    // those whose date falls from dari to sampai, both days included.
    const QString condition = byPaket ? QStringLiteral(" WHERE hitungfee=0 AND pd.idpakettravel=%1").arg(idPaket.toLongLong())
                                      : QStringLiteral(" WHERE hitungfee=0 AND DATE(pd.`tanggal`) BETWEEN %1 AND %2")
                                            .arg(QuoteDateSQL(dari), QuoteDateSQL(sampai));
    // The lines are numbered here, not by the work table's counter: a
    // cluster node steps its counters by the cluster's size (1, 4, 7...).
    connection.exec(QStringLiteral("insert into feemarketingdtltemp (idx, %1) select "
                                   "row_number() over (order by pd.tanggal, pd.idpendaftaran), "
                                   "pd.idpendaftaran, pd.nomor, pd.idpakettravel, pt.nama, "
                                   "pd.biayapaket*pd.kurspaket, pd.idkaryawan, k.nama, pd.idagen, a.nama, 0, 0, '', 0, NULL, 0, NULL "
                                   "from pendaftaran pd left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
                                   "left join karyawan k on k.idkaryawan = pd.idkaryawan left join agen a on a.idagen = pd.idagen")
                        .arg(QLatin1String(WorkColumns))
                    + condition + QStringLiteral(" order by pd.tanggal, pd.idpendaftaran"));
    // The lines are numbered 1, 2, 3... in registration date order, with both fees 0, an empty
    // memo and not posted. The package cost is biayapaket times kurspaket, taken from the
    // registration.
    return readWorkTable(connection);
}

void ValidateFeeMarketing(const TFeeMarketingInput &in)
{
    // An empty detail is reported first, then the fields of the header and lines by their sets,
    // then each line's own rules with "(baris n)" counted from 1.
    Check(!in.lines.empty(), QStringLiteral("Detail fee harus diisi"), QStringLiteral("feemarketingdtl"));
    ValidateFields(in, FeeMarketingFields());
    QSet<qint64> seen;
    QSet<int> numbers;
    int number = 0;
    for (const TFeeLine &line : in.lines) {
        ++number;
        const QString where = QStringLiteral(" (baris %1)").arg(number);
        Check(!line.nominalKaryawan.isNegative(), QStringLiteral("Fee karyawan tidak boleh kurang dari 0") + where,
              QStringLiteral("feemarketingdtl.nominalkaryawan"));
        Check(!line.nominalAgen.isNegative(), QStringLiteral("Fee mitra tidak boleh kurang dari 0") + where,
              QStringLiteral("feemarketingdtl.nominalagen"));
        // The subtotal, employee fee plus partner fee, must fit decimal(19,4) even when each fee
        // fits alone. The message points at nominalagen.
        AtMost(line.nominalKaryawan + line.nominalAgen, DecimalColumnLimit(19, 4), QStringLiteral("Subtotal"),
               QStringLiteral("feemarketingdtl.nominalagen"));
        // A registration may appear on one line only. SaveFeeMarketing's count check against found
        // registrations relies on this.
        Check(!seen.contains(line.idPendaftaran.toLongLong()), QStringLiteral("Pendaftaran ada di dua baris") + where,
              QStringLiteral("feemarketingdtl.idpendaftaran"));
        seen.insert(line.idPendaftaran.toLongLong());
        // idx is 0 for a line not yet numbered, or a number in 1..32767, the range of the work
        // table's SMALLINT. Any number of zeros may appear, but a nonzero number only once. For
        // example, 3, 0, 0 passes, while 3, 3 fails on the second line.
        Check(line.idx >= 0 && line.idx <= 32767 && (line.idx == 0 || !numbers.contains(line.idx)),
              QStringLiteral("Nomor baris tidak sah") + where, QStringLiteral("feemarketingdtl.idx"));
        numbers.insert(line.idx);
    }
}

TSavedFeeMarketing SaveFeeMarketing(TKxConnection &connection, const TFeeMarketingInput &input)
{
    // A null id needs the insert right, any other id the edit right. Text is trimmed before
    // validation, so length checks see trimmed text and a remark of only spaces counts as empty.
    RequireRight(miFeeMarketing, input.id.isNull() ? rmInsert : rmEdit);
    TFeeMarketingInput in = input;
    in.keterangan = in.keterangan.trimmed();
    in.nomor = in.nomor.trimmed();
    for (TFeeLine &line : in.lines)
        line.memo = line.memo.trimmed();
    ValidateFeeMarketing(in);
    // Everything below, including taking a new number, runs in the one transaction
    // InNumberedTransaction provides.
    return InNumberedTransaction(connection, [&](TKxConnection &tx) {
        TSavedFeeMarketing saved;
        QString nomorLama;
        QDateTime tanggalLama;
        struct StoredLine
        {
            qint64 idPendaftaran;
            Decimal karyawan, agen;
            bool posted;
            QString nojurnal;
            int diserahkan;
            QVariant tglDiserahkan;
        };
        // The stored lines, keyed by idx, are used three ways: to check posted lines, to tell
        // which registrations are already this payout's own, and to carry delivery and posting
        // state into the rewritten lines.
        std::map<int, StoredLine> stored;
        TAuditedRow audit(tx, QStringLiteral("feemarketing"), QStringLiteral("id"), {QStringLiteral("feemarketingdtl")});
        if (!in.id.isNull()) {
            // An edit first passes the form's versi to CheckDocumentVersion. It then records the
            // before state for the audit and reads the old number, date and locked lines.
            CheckDocumentVersion(tx, QStringLiteral("feemarketing"), QStringLiteral("id"), in.id.toLongLong(), in.versi);
            audit.before(in.id);
            const auto head = tx.select(QStringLiteral("select nomor, tanggal from feemarketing where id = %1").arg(in.id.toLongLong()));
            nomorLama = head->textAt(0, 0);
            tanggalLama = head->valueAt(0, 1).toDateTime();
            const auto rows = tx.select(QStringLiteral("select idx, idpendaftaran, nominalkaryawan, nominalagen, ifnull(posted, 0) posted, "
                                                       "ifnull(nojurnal, '') nojurnal, ifnull(diserahkan, 0) diserahkan, tgldiserahkan "
                                                       "from feemarketingdtl where id = %1 for update")
                                            .arg(in.id.toLongLong()));
            const TKxRowReader lines(*rows);
            for (int r = 0; r < lines.count(); ++r)
                stored[lines.intValue(r, "idx")] = {lines.integer(r, "idpendaftaran"), lines.decimal(r, "nominalkaryawan"),
                                                    lines.decimal(r, "nominalagen"), lines.intValue(r, "posted") != 0,
                                                    lines.text(r, "nojurnal"), lines.intValue(r, "diserahkan"),
                                                    lines.value(r, "tgldiserahkan")};
        }
        // Posted lines are the accounting's: each must come back unchanged.
        for (const auto &[idx, old] : stored) {
            if (!old.posted)
                continue;
            const auto same = std::find_if(in.lines.begin(), in.lines.end(), [&](const TFeeLine &l) {
                return l.idx == idx && l.idPendaftaran.toLongLong() == old.idPendaftaran && l.nominalKaryawan == old.karyawan
                       && l.nominalAgen == old.agen;
            });
            Check(same != in.lines.end(), QStringLiteral("Baris fee yang sudah diposting tidak dapat diubah atau dihapus (baris %1)").arg(idx),
                  QStringLiteral("feemarketingdtl"));
        }
        // A posted line's journal carries the payout's number and date.
        const bool anyPosted = std::any_of(stored.begin(), stored.end(), [](const auto &entry) { return entry.second.posted; });
        // With any posted line, the number must be blank or the old one, and the date must be
        // invalid or the old one. The field named is tanggal when the number passes, nomor
        // otherwise.
        if (anyPosted)
            Check((in.nomor.isEmpty() || in.nomor == nomorLama) && (!in.tanggal.isValid() || in.tanggal == tanggalLama),
                  QStringLiteral("Nomor dan tanggal fee marketing tidak dapat diubah karena ada baris yang sudah diposting"),
                  in.nomor.isEmpty() || in.nomor == nomorLama ? QStringLiteral("tanggal") : QStringLiteral("nomor"));
        // The registrations, locked: another payout holding one is named.
        QList<qint64> ids;
        // ids follows the form's line order. Validation has already excluded duplicates.
        for (const TFeeLine &line : in.lines)
            ids << line.idPendaftaran.toLongLong();
        QSet<qint64> own;
        for (const auto &[idx, old] : stored)
            own.insert(old.idPendaftaran);
        // Registrations are locked in id order. A registration missing from pendaftaran makes the
        // found count fall short of ids.
        const auto regs = tx.select(QStringLiteral("select idpendaftaran, nomor, hitungfee, idkaryawan, idagen from pendaftaran "
                                                   "where idpendaftaran in (%1) order by idpendaftaran for update")
                                        .arg(idList(ids)));
        Check(regs->recordCount() == int(ids.size()), QStringLiteral("Pendaftaran tidak ditemukan"), QStringLiteral("feemarketingdtl"));
        QStringList held;
        std::map<qint64, std::pair<QString, std::pair<QVariant, QVariant>>> info;
        const TKxRowReader regsIn(*regs);
        for (int r = 0; r < regsIn.count(); ++r) {
            const qint64 id = regsIn.integer(r, "idpendaftaran");
            info[id] = {regsIn.text(r, "nomor"), {regsIn.value(r, "idkaryawan"), regsIn.value(r, "idagen")}};
            // A set hitungfee is refused only for a registration that is not among this payout's
            // stored lines. Every such number is collected so the message names them all at once,
            // e.g. "Pendaftaran A, B sudah masuk fee marketing lain". info keeps each
            // registration's number, employee and partner, which the lines store instead of the
            // form's values.
            if (regsIn.intValue(r, "hitungfee") != 0 && !own.contains(id))
                held << regsIn.text(r, "nomor");
        }
        Check(held.isEmpty(), QStringLiteral("Pendaftaran %1 sudah masuk fee marketing lain").arg(held.join(QStringLiteral(", "))),
              QStringLiteral("feemarketingdtl"));

        // A new payout takes its number through TakeDocumentNumber (kind dkFeeMarketing) from the
        // form's number and proposal. An edit keeps the old number when the form's is blank, and a
        // changed number must be free of other payouts, with this id excepted.
        saved.nomor = in.id.isNull() ? TakeDocumentNumber(tx, dkFeeMarketing, in.nomor, in.nomorUsulan, feeNumberTarget())
                                     : (in.nomor.isEmpty() ? nomorLama : in.nomor);
        if (!in.id.isNull() && saved.nomor != nomorLama)
            CheckDocumentNumberFree(tx, saved.nomor, feeNumberTarget(), in.id);
        // The header total is the sum of every line's subtotal().
        for (const TFeeLine &line : in.lines)
            saved.total += line.subtotal();
        TKxSQL head;
        head.TableName = QStringLiteral("feemarketing");
        SetColumns(head, in, FeeMarketingFields());
        head.Set(QStringLiteral("nomor"), QuoteStr(saved.nomor));
        // An invalid date stores the server's now(), otherwise the form's date and time.
        head.Set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
        head.Set(QStringLiteral("total"), FloatToSQL(saved.total));
        // An insert takes its id from lastInsertId. An edit bumps versi and updates the header,
        // then releases the old lines' registrations and deletes those lines. The release must
        // come first because its subquery finds registrations through the lines being deleted. All
        // lines are then written anew below.
        if (in.id.isNull()) {
            tx.exec(head.InsertText());
            saved.id = qint64(tx.lastInsertId());
        } else {
            saved.id = in.id.toLongLong();
            head.Set(QStringLiteral("versi"), NextVersionLiteral());
            head.Where(QStringLiteral("id"), QString::number(saved.id));
            tx.exec(head.UpdateText());
            tx.exec(QStringLiteral(" UPDATE `pendaftaran` SET `hitungfee`=0 WHERE `idpendaftaran` IN (SELECT `idpendaftaran` "
                                   "FROM feemarketingdtl WHERE id=%1) ")
                        .arg(saved.id));
            tx.exec(QStringLiteral(" DELETE FROM feemarketingdtl WHERE id= %1").arg(saved.id));
        }
        // Lines keep their numbers, gaps and all; a new line takes the next.
        int next = 0;
        for (const TFeeLine &line : in.lines)
            next = std::max(next, line.idx);
        TKxSQL lines;
        lines.TableName = QStringLiteral("feemarketingdtl");
        lines.Fields = {QStringLiteral("id"), QStringLiteral("idx"), QStringLiteral("idpendaftaran"), QStringLiteral("noref"),
                        QStringLiteral("idkaryawan"), QStringLiteral("idagen"), QStringLiteral("nominalkaryawan"),
                        QStringLiteral("nominalagen"), QStringLiteral("memo"), QStringLiteral("diserahkan"),
                        QStringLiteral("tgldiserahkan"), QStringLiteral("posted"), QStringLiteral("nojurnal")};
        for (const TFeeLine &line : in.lines) {
            const int idx = line.idx > 0 ? line.idx : ++next;
            const auto old = stored.find(idx);
            const bool keep = old != stored.end() && old->second.idPendaftaran == line.idPendaftaran.toLongLong();
            // Every line's registration was found above, so this lookup reads the number, employee
            // and partner from the locked registration.
            const auto &reg = info[line.idPendaftaran.toLongLong()];
            lines.AddRow({QString::number(saved.id), QString::number(idx), QString::number(line.idPendaftaran.toLongLong()),
                          QuoteStr(reg.first), SqlLiteral(reg.second.first), SqlLiteral(reg.second.second),
                          FloatToSQL(line.nominalKaryawan), FloatToSQL(line.nominalAgen), QuoteStr(line.memo),
                          keep ? QString::number(old->second.diserahkan) : QStringLiteral("0"),
                          keep ? SqlLiteral(old->second.tglDiserahkan) : QStringLiteral("null"),
                          keep && old->second.posted ? QStringLiteral("1") : QStringLiteral("0"),
                          keep && old->second.posted ? QuoteStr(old->second.nojurnal) : QStringLiteral("null")});
        }
        // One insert writes all lines. Then every registration in the form is marked with
        // hitungfee = 1, and the audit records an add for a new id or a change otherwise.
        tx.exec(lines.InsertText());
        tx.exec(QStringLiteral("update pendaftaran set hitungfee = 1 where idpendaftaran in (%1)").arg(idList(ids)));
        audit.record(in.id.isNull() ? aaTambah : aaUbah, saved.id);
        return saved;
    });
}

// Needs both administrator status and the delete right, the same two conditions DeleteFeeMarketing
// enforces.
bool MayDeleteFeeMarketing()
{
    return CurrentUser.isAdministrator() && HasRight(miFeeMarketing, rmDelete);
}

void DeleteFeeMarketing(TKxConnection &connection, qint64 id)
{
    // Administrator status is checked before the right, each failing with its own message.
    if (!CurrentUser.isAdministrator())
        throw EValidation(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    RequireRight(miFeeMarketing, rmDelete);
    connection.inTransaction([id](TKxConnection &tx) {
        // One select locks the header and counts its posted lines. No row means the payout is
        // gone. A nonzero count refuses the deletion.
        const auto head = tx.select(QStringLiteral("select (select count(*) from feemarketingdtl where id = f.id and posted = 1) "
                                                   "from feemarketing f where f.id = %1 for update")
                                        .arg(id));
        Check(!head->isEmpty(), GoneMessage());
        Check(head->valueAt(0, 0).toInt() == 0, QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses"));
        TAuditedRow audit(tx, QStringLiteral("feemarketing"), QStringLiteral("id"), {QStringLiteral("feemarketingdtl")});
        audit.before(id);
        // The before state is recorded first. Then the registrations are released while the lines
        // still exist for the subquery, then the lines are deleted, then the header.
        tx.exec(QStringLiteral(" UPDATE `pendaftaran` SET `hitungfee`=0  WHERE `idpendaftaran` IN  (SELECT `idpendaftaran` FROM "
                               "feemarketingdtl WHERE id=%1) ")
                    .arg(id));
        tx.exec(QStringLiteral(" DELETE FROM feemarketingdtl WHERE id= %1").arg(id));
        tx.exec(QStringLiteral(" DELETE FROM feemarketing WHERE id= %1").arg(id));
        audit.record(aaHapus, id);
    });
}

TFeeMarketingInput LoadFeeMarketing(TKxConnection &connection, qint64 id)
{
    // Reads without a lock or transaction. versi is loaded so a later save can compare it.
    const auto head = connection.select(QStringLiteral("select nomor, tanggal, keterangan, versi from feemarketing where id = %1").arg(id));
    Check(!head->isEmpty(), QStringLiteral("Data tidak ditemukan"));
    TFeeMarketingInput in;
    in.id = id;
    in.nomor = head->textAt(0, 0);
    in.tanggal = head->valueAt(0, 1).toDateTime();
    in.keterangan = head->textAt(0, 2);
    in.versi = head->valueAt(0, 3).toInt();
    CreateFeeWorkTable(connection);
    // The stored lines keep their id and idx. Registration number, package, cost and names come
    // from the current pendaftaran and its joins, not from the noref stored at save. A line whose
    // registration is gone gets nulls through the left joins.
    connection.exec(QStringLiteral("insert into feemarketingdtltemp (id, idx, %1) select fmd.id, fmd.idx, pd.idpendaftaran, pd.nomor, "
                                   "pd.idpakettravel, pt.nama, pd.biayapaket*pd.kurspaket, pd.idkaryawan, k.nama, pd.idagen, a.nama, "
                                   "fmd.nominalkaryawan, fmd.nominalagen, fmd.memo, fmd.diserahkan, fmd.tgldiserahkan, fmd.posted, "
                                   "fmd.nojurnal from feemarketingdtl fmd join feemarketing fm on fm.id = fmd.id "
                                   "left join pendaftaran pd on pd.idpendaftaran = fmd.idpendaftaran "
                                   "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
                                   "left join karyawan k on k.idkaryawan = pd.idkaryawan left join agen a on a.idagen = pd.idagen "
                                   "WHERE fm.id=%2")
                        .arg(QLatin1String(WorkColumns))
                        .arg(id));
    in.lines = readWorkTable(connection);
    return in;
}

// Selects whole headers whose date, ignoring the time, falls from dari to sampai, both included.
QString FeeMarketingListSql(const QDate &dari, const QDate &sampai)
{
    return QStringLiteral("SELECT fm.* FROM `feemarketing` fm WHERE TRUE and cast(fm.tanggal as date) between %1 and %2")
        .arg(QuoteDateSQL(dari), QuoteDateSQL(sampai));
}

// Selects the lines of payouts dated in the period. nodaftar is the noref stored with the line,
// while names and package cost are current. subtotal is the two fees added. A line without a
// header has a null date, so the date filter drops it despite the left join.
QString FeeMarketingLinesSql(const QDate &dari, const QDate &sampai)
{
    return QStringLiteral("SELECT fmd.id, fmd.idx, fmd.`idpendaftaran`, fmd.noref nodaftar, pd.`idpakettravel`, pt.`nama` namapaket, "
                          "pd.`biayapaket`*pd.`kurspaket` biayapaket, pd.idkaryawan, k.`nama` namakaryawan, pd.`idagen`, a.`nama` namaagen, "
                          "fmd.nominalkaryawan, fmd.nominalagen, fmd.memo, fmd.diserahkan, fmd.tgldiserahkan, fmd.posted, fmd.nojurnal, "
                          "fmd.nominalkaryawan+fmd.nominalagen subtotal FROM `feemarketingdtl` fmd "
                          "LEFT JOIN `feemarketing` fm ON fm.id=fmd.id LEFT JOIN `pendaftaran` pd ON pd.`idpendaftaran`=fmd.`idpendaftaran` "
                          "LEFT JOIN `pakettravel` pt ON pt.`idpakettravel`=pd.`idpakettravel` LEFT JOIN `karyawan` k ON "
                          "k.`idkaryawan`=pd.`idkaryawan` LEFT JOIN `agen` a ON a.`idagen`=pd.`idagen` WHERE TRUE "
                          "and cast(fm.tanggal as date) between %1 and %2")
        .arg(QuoteDateSQL(dari), QuoteDateSQL(sampai));
}
