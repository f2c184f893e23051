/*
 * Stores the medical checks of registrations and keeps the registration's statuscekmedis
 * consistent with them. Save trims and validates first. Inside a numbered transaction it then
 * locks the registration (and, for a stored check, the check row), verifies cancellation, posting,
 * ownership and version, takes a document number, upserts the row and recomputes the registration
 * status. Delete locks the same two rows in the same order before it removes the check and
 * recomputes. The loaders read one check or one registration with display names, and
 * CekMedisListSql builds the base query that the list form filters and sorts.
 */
#include "medical/CekMedisService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

namespace {

// One message serves two paths: numbering receives it through CekMedisNumbers, and the save maps a
// duplicate-key error to it, so a taken number reads the same either way.
const QString CheckNumberTaken = QStringLiteral("Nomor cek medis sudah ada");

// Turns an optional foreign key into an SQL literal. Null, zero and negative values become null,
// so a picker's 0 is stored as no reference. For example, 42 gives "42" and -1 gives "null".
QString cekMedisIdLiteral(const QVariant &id)
{
    return id.isNull() || id.toLongLong() <= 0 ? QStringLiteral("null") : QString::number(id.toLongLong());
}

// The registration's status follows its checks: 1 while one of them found
// the pilgrim fit. A check asked for is marked as well (`cekmedis`).
void settleRegistration(TKxConnection &tx, qint64 idPendaftaran)
{
    // cekmedis is set to 1 unconditionally, while statuscekmedis is recomputed from every
    // remaining check of the registration. Deleting the only fit check therefore drops the status
    // back to 0. The result is compared against the quoted text of HasilMemenuhiSyarat.
    tx.exec(QStringLiteral("update pendaftaran set cekmedis = 1, statuscekmedis = if(exists(select 1 from cekmedis c "
                           "where c.idpendaftaran = %1 and c.hasil = %2), 1, 0) where idpendaftaran = %1")
                .arg(idPendaftaran)
                .arg(QuoteStr(HasilMemenuhiSyarat())));
}

bool statusOf(TKxConnection &tx, qint64 idPendaftaran)
{
    // Runs in the same transaction after settleRegistration, so it reads the status just written.
    return tx.select(QStringLiteral("select statuscekmedis from pendaftaran where idpendaftaran = %1").arg(idPendaftaran))
               ->valueAt(0, 0)
               .toInt()
           == 1;
}

void checkReferenceHolder(TKxConnection &tx, const QVariant &idPenyimpan)
{
    // The left join keeps the holder even when its currency code has no matauang row. In that case
    // acuan is null, converts to 0, and the second check refuses it.
    const auto row = tx.select(QStringLiteral("select m.acuan from penyimpan p left join matauang m on m.kodeuang = p.kodeuang "
                                              "where p.idpenyimpan = %1")
                                   .arg(idPenyimpan.toLongLong()));
    Check(!row->isEmpty(), QStringLiteral("Penyimpan uang tidak ditemukan"), QStringLiteral("idpenyimpan"));
    Check(row->value(0).toLongLong() == 1, QStringLiteral("Dibayar ke harus penyimpan uang dengan mata uang acuan"),
          QStringLiteral("idpenyimpan"));
}

} // namespace

const QStringList &HasilCekMedis()
{
    // The order matters: index 1 is the fit result that HasilMemenuhiSyarat returns. The field set
    // also uses this list as the allowed values for hasil.
    static const QStringList hasil{QStringLiteral("Belum ada hasil"), QStringLiteral("Memenuhi syarat"),
                                   QStringLiteral("Tidak memenuhi syarat")};
    return hasil;
}

QString HasilMemenuhiSyarat()
{
    // Tied to position 1, so reordering the list changes which result counts as fit for
    // statuscekmedis.
    return HasilCekMedis().at(1);
}

const TFieldSet<TCekMedisInput> &CekMedisFields()
{
    using I = TCekMedisInput;
    // nomor carries no required flag: ValidateCekMedis demands it only in some cases, and
    // numbering fills an empty one. The sizes 15, 100, 30 and 150 are the text limits that
    // ValidateFields enforces.
    static const TFieldSet<I> set{
        QStringLiteral("cekmedis"),
        {
            {QStringLiteral("idcekmedis"), &I::id, QStringLiteral("Cek medis"), 0, ffKey},
            {QStringLiteral("nomor"), &I::nomor, QStringLiteral("Nomor"), 15},
            {QStringLiteral("tanggal"), &I::tanggal, QStringLiteral("Tanggal")},
            {QStringLiteral("idkaryawan"), &I::idKaryawan, QStringLiteral("Karyawan")},
            {QStringLiteral("idpendaftaran"), &I::idPendaftaran, QStringLiteral("Nomor Pendaftaran")},
            {QStringLiteral("tempat"), &I::tempat, QStringLiteral("Tempat cek medis"), 100},
            {QStringLiteral("vaksin"), &I::vaksin, QStringLiteral("Vaksinasi"), 100},
            {QStringLiteral("hasil"), &I::hasil, QStringLiteral("Hasil"), 30, 0, &HasilCekMedis()},
            {QStringLiteral("biaya"), &I::biaya, QStringLiteral("Biaya")},
            {QStringLiteral("bayar"), &I::bayar, QStringLiteral("Bayar")},
            {QStringLiteral("keterangan"), &I::keterangan, QStringLiteral("Keterangan"), 150},
            {QStringLiteral("idpenyimpan"), &I::idPenyimpan, QStringLiteral("Dibayar ke")},
        },
        {}};
    return set;
}

TDocumentNumberTarget CekMedisNumbers()
{
    // Names the table, number column, taken-number message and key column that document numbering
    // uses for medical checks.
    return {QStringLiteral("cekmedis"), QStringLiteral("nomor"), CheckNumberTaken, QStringLiteral("idcekmedis")};
}

void ValidateCekMedis(const TCekMedisInput &in)
{
    // A new check without a proposed number may leave nomor empty so that numbering assigns the
    // next one. Once a check is stored, or when the form proposed a number, an empty nomor is
    // refused.
    if (!in.id.isNull() || !in.nomorUsulan.trimmed().isEmpty())
        Required(in.nomor, QStringLiteral("Nomor"), QStringLiteral("nomor"));
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    Required(in.idPendaftaran, QStringLiteral("Nomor Pendaftaran"), QStringLiteral("idpendaftaran"));
    Required(in.tempat, QStringLiteral("Tempat cek medis"), QStringLiteral("tempat"));
    Required(in.hasil, QStringLiteral("Hasil"), QStringLiteral("hasil"));
    NotNegative(in.biaya, QStringLiteral("Biaya"), QStringLiteral("biaya"));
    NotNegative(in.bayar, QStringLiteral("Bayar"), QStringLiteral("bayar"));
    // Only biaya is bounded by the decimal(19,4) limit; bayar is bounded through the next check,
    // which keeps it at or below biaya.
    AtMost(in.biaya, DecimalColumnLimit(19, 4), QStringLiteral("Biaya"), QStringLiteral("biaya"));
    Check(in.bayar <= in.biaya, QStringLiteral("Bayar melebihi biaya"), QStringLiteral("bayar"));
    // A zero payment needs no holder. For example, biaya 500000 with bayar 0 passes without
    // idPenyimpan.
    if (in.bayar > Decimal(0))
        Required(in.idPenyimpan, QStringLiteral("Dibayar ke"), QStringLiteral("idpenyimpan"));
    // The field-set checks run last, so the specific messages above are reported first.
    ValidateFields(in, CekMedisFields());
}

TSavedCekMedis SaveCekMedis(TKxConnection &connection, const TCekMedisInput &input)
{
    // This decides the right needed, whether the stored row is locked and compared, and how versi
    // is written.
    const bool stored = !input.id.isNull();
    RequireRight(miCekMedis, stored ? rmEdit : rmInsert);
    TCekMedisInput in = input;
    // Texts are trimmed before validation, so whitespace-only input counts as empty.
    for (QString *text : {&in.nomor, &in.tempat, &in.vaksin, &in.hasil, &in.keterangan})
        *text = text->trimmed();
    ValidateCekMedis(in);
    const qint64 idPendaftaran = in.idPendaftaran.toLongLong();
    return InNumberedTransaction(connection, [&](TKxConnection &tx) {
        // The registration first: its status is written last, and two
        // checks of one registration saved at once take turns here.
        const auto registration =
            tx.select(QStringLiteral("select idpeserta, batal from pendaftaran where idpendaftaran = %1 for update").arg(idPendaftaran));
        Check(!registration->isEmpty(), GoneMessage(), QStringLiteral("idpendaftaran"));
        Check(registration->valueAt(0, 1).toInt() == 0, QStringLiteral("Pendaftaran sudah dibatalkan"),
              QStringLiteral("idpendaftaran"));
        if (stored) {
            // The check row is locked after the registration row, the same order DeleteCekMedis
            // follows.
            const auto row = tx.select(QStringLiteral("select idpendaftaran, posted, versi from cekmedis where idcekmedis = %1 for update")
                                           .arg(in.id.toLongLong()));
            Check(!row->isEmpty(), GoneMessage());
            Check(row->valueAt(0, 1).toInt() == 0, QStringLiteral("Data cek medis sudah diposting, tidak dapat diubah"));
            Check(row->valueAt(0, 0).toLongLong() == idPendaftaran,
                  QStringLiteral("Pendaftaran cek medis yang sudah disimpan tidak dapat diganti"), QStringLiteral("idpendaftaran"));
            // A versi of -1 skips the comparison. Otherwise, a form that loaded version 3 while
            // the row is now at 4 gets StaleDataMessage.
            Check(in.versi < 0 || row->valueAt(0, 2).toInt() == in.versi, StaleDataMessage());
        }
        // The holder is verified only for a positive id; any other value is stored as null by
        // cekMedisIdLiteral.
        if (!in.idPenyimpan.isNull() && in.idPenyimpan.toLongLong() > 0)
            checkReferenceHolder(tx, in.idPenyimpan);
        TSavedCekMedis saved;
        // The number is taken after the locks and inside the transaction. saved.nomor is the
        // number actually written, which may differ from in.nomor when that was empty.
        saved.nomor = TakeDocumentNumber(tx, dkCekMedis, in.nomor, in.nomorUsulan, CekMedisNumbers(), in.id);
        TKxSQL values;
        values.Set(QStringLiteral("nomor"), QuoteStr(saved.nomor));
        // An invalid date falls back to the server's now().
        values.Set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
        values.Set(QStringLiteral("idkaryawan"), cekMedisIdLiteral(in.idKaryawan));
        values.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
        values.Set(QStringLiteral("idpendaftaran"), QString::number(idPendaftaran));
        // idpeserta comes from the locked registration rather than the input, so the check names
        // the registration's pilgrim.
        values.Set(QStringLiteral("idpeserta"), QString::number(TKxRowReader(*registration).integer(0, "idpeserta")));
        values.Set(QStringLiteral("tempat"), QuoteStr(in.tempat));
        values.Set(QStringLiteral("vaksin"), QuoteStr(in.vaksin));
        values.Set(QStringLiteral("hasil"), QuoteStr(in.hasil));
        values.Set(QStringLiteral("biaya"), FloatToSQL(in.biaya));
        values.Set(QStringLiteral("bayar"), FloatToSQL(in.bayar));
        // Validation already keeps bayar at or below biaya, so lunas is 1 only when they are
        // equal; a zero cost with zero payment counts as paid.
        values.Set(QStringLiteral("lunas"), in.bayar >= in.biaya ? QStringLiteral("1") : QStringLiteral("0"));
        values.Set(QStringLiteral("keterangan"), QuoteStr(in.keterangan));
        values.Set(QStringLiteral("idpenyimpan"), cekMedisIdLiteral(in.idPenyimpan));
        // An update increments the stored version; an insert starts it at 0.
        values.Set(QStringLiteral("versi"), stored ? QStringLiteral("versi + 1") : QStringLiteral("0"));
        try {
            saved.id = TKxSQL::UpsertById(tx, QStringLiteral("cekmedis"), QStringLiteral("idcekmedis"), in.id, values);
        } catch (const EDatabaseError &e) {
            // 1062 is the server's duplicate-key code. It becomes a validation error on nomor, and
            // any other database error is rethrown unchanged.
            if (e.code() == 1062)
                throw EValidation(CheckNumberTaken, QStringLiteral("nomor"));
            throw;
        }
        // The status is recomputed after the upsert so that it sees the new hasil, and the caller
        // receives it in saved.
        settleRegistration(tx, idPendaftaran);
        saved.statusPendaftaran = statusOf(tx, idPendaftaran);
        return saved;
    });
}

void DeleteCekMedis(TKxConnection &connection, qint64 idCekMedis)
{
    RequireRight(miCekMedis, rmDelete);
    connection.inTransaction([&](TKxConnection &tx) {
        // The owner is first read without a lock because the registration must be locked before
        // the check, matching the order in SaveCekMedis.
        const auto owner = tx.select(QStringLiteral("select idpendaftaran from cekmedis where idcekmedis = %1").arg(idCekMedis));
        Check(!owner->isEmpty(), GoneMessage());
        const qint64 idPendaftaran = owner->valueAt(0, 0).toLongLong();
        tx.exec(QStringLiteral("select idpendaftaran from pendaftaran where idpendaftaran = %1 for update").arg(idPendaftaran));
        // The row is read again under lock because the check may have vanished since the first
        // read, so it is tested for emptiness again.
        const auto row = tx.select(QStringLiteral("select posted from cekmedis where idcekmedis = %1 for update").arg(idCekMedis));
        Check(!row->isEmpty(), GoneMessage());
        Check(row->valueAt(0, 0).toInt() == 0, QStringLiteral("Data cek medis sudah diposting, tidak dapat dihapus"));
        tx.exec(QStringLiteral("delete from cekmedis where idcekmedis = %1").arg(idCekMedis));
        settleRegistration(tx, idPendaftaran);
    });
}

TCekMedisView LoadCekMedis(TKxConnection &connection, qint64 idCekMedis)
{
    // Left joins mean a missing package, pilgrim or employee yields an empty name instead of no
    // row.
    const auto row = connection.select(
        QStringLiteral("select c.*, pd.nomor nomorpendaftaran, ps.nama namapeserta, pt.nama namapaket, k.nama namakaryawan "
                       "from cekmedis c left join pendaftaran pd on pd.idpendaftaran = c.idpendaftaran "
                       "left join peserta ps on ps.idpeserta = c.idpeserta left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
                       "left join karyawan k on k.idkaryawan = c.idkaryawan where c.idcekmedis = %1")
            .arg(idCekMedis));
    Check(!row->isEmpty(), NotFoundMessage());
    TCekMedisView view;
    ReadFields(view.input, CekMedisFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->value(c); });
    // id comes from the argument, and versi is read separately because the field set does not
    // include it.
    view.input.id = idCekMedis;
    view.input.versi = int(row->asInteger(QStringLiteral("versi")));
    view.nomorPendaftaran = row->text(QStringLiteral("nomorpendaftaran"));
    view.namaPeserta = row->text(QStringLiteral("namapeserta"));
    view.namaPaket = row->text(QStringLiteral("namapaket"));
    view.namaKaryawan = row->text(QStringLiteral("namakaryawan"));
    view.posted = row->asInteger(QStringLiteral("posted")) != 0;
    return view;
}

TCekMedisPendaftaran LoadCekMedisPendaftaran(TKxConnection &connection, qint64 idPendaftaran)
{
    const auto row = connection.select(QStringLiteral("select pd.nomor, ps.nama namapeserta, pt.nama namapaket from pendaftaran pd "
                                                      "left join peserta ps on ps.idpeserta = pd.idpeserta "
                                                      "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
                                                      "where pd.idpendaftaran = %1")
                                           .arg(idPendaftaran));
    TCekMedisPendaftaran p;
    // A missing registration returns found = false with empty texts instead of throwing.
    if (row->isEmpty())
        return p;
    p.found = true;
    const TKxRowReader in(*row);
    p.nomor = in.text(0, "nomor");
    p.namaPeserta = in.text(0, "namapeserta");
    p.namaPaket = in.text(0, "namapaket");
    return p;
}

QString CekMedisListSql(qint64 idPaket, bool belumSaja)
{
    // Inner joins to peserta and pakettravel leave out registrations without them. When two checks
    // share a tanggal, the one with the higher idcekmedis is taken as the latest. No order by is
    // added here; the caller appends one.
    QString sql = QStringLiteral(
        "select pd.idpendaftaran, pd.nomor, pd.idpakettravel, pd.statuscekmedis, "
        "if(pd.statuscekmedis = 1, 'Sudah', 'Belum') statuscek, ps.nama namapeserta, ps.jnskelamin, ps.tgllahir, "
        "pt.nama namapaket, ifnull(pt.jadwalberangkat, pt.blnthnberangkat) berangkat, "
        "c.idcekmedis, c.nomor nomorcek, c.tanggal tglcek, c.tempat, c.vaksin, c.hasil, c.biaya, c.bayar, c.lunas, c.posted "
        "from pendaftaran pd join peserta ps on ps.idpeserta = pd.idpeserta "
        "join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
        // The latest check of the registration.
        "left join cekmedis c on c.idcekmedis = (select x.idcekmedis from cekmedis x where x.idpendaftaran = pd.idpendaftaran "
        "order by x.tanggal desc, x.idcekmedis desc limit 1) "
        "where pd.batal = 0");
    // An idPaket of 0 or below lists every package whose berangkat is null or 0.
    if (idPaket > 0)
        sql += QStringLiteral(" and pd.idpakettravel = %1").arg(idPaket);
    else
        sql += QStringLiteral(" and ifnull(pt.berangkat, 0) = 0");
    // Status 0 covers registrations with no check as well as those whose checks all found them
    // unfit.
    if (belumSaja)
        sql += QStringLiteral(" and pd.statuscekmedis = 0");
    return sql;
}
