/*
 * Records facility handovers: goods a registration is entitled to, given out later under a
 * numbered document. SavePemberianFasilitas checks the right, trims the input, drops blank lines
 * and validates it before opening a numbered transaction. Inside it, saveInTransaction locks the
 * registration and then its facility lines, and planLines checks every quantity against what
 * remains, so every refusal comes before the first write. Only after that does it insert the
 * header and lines, raise the handed-over quantities, take the goods from stock, recompute the
 * facility status and write the audit record. readLines also serves LoadFasilitasLines without
 * locks, and HandoverListSql builds the list query.
 */
#include "followup/HandoverService.h"

#include "access/MenuIndex.h"
#include "stock/StockMovement.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

#include <QSet>
#include <algorithm>

namespace {

// Used both as the table the lines are written to and as the table named in the field of a line
// error.
const QString HandoverLinesTable = QStringLiteral("pemberianfasilitasdtl");

// The table, number column, duplicate message and key column that the late number uses to refuse a
// number another handover already has.
const TDocumentNumberTarget &handoverNumberTarget()
{
    static const TDocumentNumberTarget target{QStringLiteral("pemberianfasilitas"), QStringLiteral("nomor"),
                                              QStringLiteral("Nomor bukti pemberian fasilitas sudah ada"),
                                              QStringLiteral("idpemberianfasilitas")};
    return target;
}

// For example, ("Qty Diberikan tidak boleh kurang dari 0", 3) gives "Qty Diberikan tidak boleh
// kurang dari 0 (baris 3)".
QString lineMessage(const QString &message, int number)
{
    return QStringLiteral("%1 (baris %2)").arg(message).arg(number);
}

QString lineField(const QString &column)
{
    return FieldDetail::qualified(HandoverLinesTable, column);
}

// Null quantities read as 0. The stock comes from a subselect on stok and is 0 when the goods have
// no stock row. With lock set, " for update" is appended, so a second handover of the same
// registration waits until this transaction ends. qtyDiberikan is left unset on every line.
std::vector<TPemberianFasilitasLine> readLines(TKxConnection &connection, qint64 id, bool lock)
{
    const auto rows = connection.select(
        QStringLiteral("select f.idx, f.idbarang, b.nama, ifnull(f.qty, 0) qty, ifnull(f.qtydiberikan, 0) qtydiberikan, "
                       "ifnull((select s.qty from stok s where s.idbarang = f.idbarang), 0) stok from pendaftarfasilitas f "
                       "left join barang b on b.idbarang = f.idbarang where f.idpendaftaran = %1 order by f.idx%2")
            .arg(id)
            .arg(lock ? QStringLiteral(" for update") : QString()));
    std::vector<TPemberianFasilitasLine> lines;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        TPemberianFasilitasLine line;
        line.idx = in.intValue(r, "idx");
        line.idBarang = in.integer(r, "idbarang");
        line.nama = in.text(r, "nama");
        line.qty = in.decimal(r, "qty");
        line.sudahDiberikan = in.decimal(r, "qtydiberikan");
        line.qtyStok = in.decimal(r, "stok");
        lines.push_back(line);
    }
    return lines;
}

// One accepted input line, bound to the stored facility line (idx) it raises.
struct TPlannedLine
{
    int idx = 0;
    qint64 idBarang = 0;
    Decimal qty;
};

// Each given quantity goes to the registration's line of those goods,
// never beyond what remains of it.
std::vector<TPlannedLine> planLines(const TPemberianFasilitasInput &in, const std::vector<TPemberianFasilitasLine> &stored)
{
    // number counts every line of the normalized input, skipped ones included, so a message names
    // the line's position among the lines that reach this step. A line with no idx matches the
    // first stored line of the same goods. Example: entitled 10, handed over 6, so sisa is 4;
    // giving 4 passes and giving 5 is refused.
    std::vector<TPlannedLine> planned;
    int number = 0;
    for (const TPemberianFasilitasLine &line : in.lines) {
        ++number;
        if (line.qtyDiberikan <= Decimal())
            continue;
        const qint64 idBarang = line.idBarang.toLongLong();
        const auto own = std::find_if(stored.begin(), stored.end(), [&](const TPemberianFasilitasLine &s) {
            return s.idBarang.toLongLong() == idBarang && (line.idx == 0 || s.idx == line.idx);
        });
        Check(own != stored.end(), lineMessage(QStringLiteral("Barang ini bukan fasilitas pendaftaran tersebut"), number),
              lineField(QStringLiteral("idbarang")));
        Check(line.qtyDiberikan <= own->sisa(),
              lineMessage(QStringLiteral("Jumlah yang diberikan melebihi ketentuan: %1").arg(own->nama), number),
              lineField(QStringLiteral("qtydiberikan")));
        planned.push_back({own->idx, idBarang, line.qtyDiberikan});
    }
    return planned;
}

// The registration's pilgrim and its cancelled flag, read under a row lock.
struct THandoverRegistration
{
    qint64 idPeserta = 0;
    bool batal = false;
};

// The for update lock on the registration row makes concurrent saves for one registration run one
// after another. A missing row is refused before any other read.
THandoverRegistration lockHandoverRegistration(TKxConnection &tx, qint64 id)
{
    const auto row = tx.select(QStringLiteral("select idpeserta, batal from pendaftaran where idpendaftaran = %1 for update").arg(id));
    Check(!row->isEmpty(), QStringLiteral("Data tidak ditemukan"), QStringLiteral("idpendaftaran"));
    return {row->valueAt(0, 0).toLongLong(), row->valueAt(0, 1).toInt() != 0};
}

// The registration is locked before its lines, and planning happens before the first write, so a
// refusal leaves nothing written. An invalid date is stored as the server's now(). The number
// object is created before the insert and bound to the new id by take() only after the status has
// been read back.
TSavedPemberianFasilitas saveInTransaction(TKxConnection &tx, const TPemberianFasilitasInput &in)
{
    const qint64 idPendaftaran = in.idPendaftaran.toLongLong();
    const THandoverRegistration reg = lockHandoverRegistration(tx, idPendaftaran);
    Check(!reg.batal, QStringLiteral("Pendaftaran sudah dibatalkan"), QStringLiteral("idpendaftaran"));
    const std::vector<TPemberianFasilitasLine> stored = readLines(tx, idPendaftaran, true);
    const std::vector<TPlannedLine> planned = planLines(in, stored);

    TSavedPemberianFasilitas saved;
    TLateDocumentNumber number(tx, dkPemberianFasilitas, in.nomor, in.nomorUsulan, handoverNumberTarget());
    TKxSQL header;
    header.TableName = QStringLiteral("pemberianfasilitas");
    header.Set(QStringLiteral("idpendaftaran"), QString::number(idPendaftaran));
    header.Set(QStringLiteral("idpeserta"), QString::number(reg.idPeserta));
    header.Set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
    header.Set(QStringLiteral("nomor"), QuoteStr(number.toStore()));
    header.Set(QStringLiteral("idkaryawan"), SqlLiteral(in.idKaryawan));
    header.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
    tx.exec(header.InsertText());
    // The lines go under the id the insert produced: another workstation may
    // have taken the one after the highest meanwhile.
    saved.id = qint64(tx.lastInsertId());

    TKxSQL lines;
    lines.TableName = HandoverLinesTable;
    lines.Fields = {QStringLiteral("idpemberianfasilitas"), QStringLiteral("idx"), QStringLiteral("idpendaftaran"),
                    QStringLiteral("idbarang"), QStringLiteral("qtydiberikan")};
    // The line insert is prepended so that it runs before the quantity updates. The stock changes
    // are gathered per line and applied only after the batch.
    QStringList batch;
    TStockChanges stock;
    for (const TPlannedLine &line : planned) {
        lines.AddRow({QString::number(saved.id), QString::number(line.idx), QString::number(idPendaftaran),
                      QString::number(line.idBarang), FloatToSQL(line.qty)});
        batch << QStringLiteral("update pendaftarfasilitas set qtydiberikan = ifnull(qtydiberikan, 0) + %1 "
                                "where idpendaftaran = %2 and idx = %3")
                     .arg(FloatToSQL(line.qty))
                     .arg(idPendaftaran)
                     .arg(line.idx);
        stock.take(line.idBarang, line.qty);
    }
    batch.prepend(lines.InsertText());
    // versi: see the payment's save; a handover and a cancellation of one
    // registration at two offices of a cluster meet at commit.
    batch << QStringLiteral("update pendaftaran p set p.statusfasilitas = (select if(count(*) = 0, 1, 0) from pendaftarfasilitas f "
                            "where f.idpendaftaran = p.idpendaftaran and ifnull(f.qty, 0) - ifnull(f.qtydiberikan, 0) > 0), "
                            "p.versi = p.versi + 1 where p.idpendaftaran = %1")
                 .arg(idPendaftaran);
    // The status is 1 when no facility line has anything left. Example: lines with qty 2, given 2,
    // and qty 3, given 1, leave one line open, so the status is 0 and lengkap is false.
    tx.execBatch(batch);
    ApplyStockChanges(tx, stock);
    const auto status = tx.select(QStringLiteral("select statusfasilitas from pendaftaran where idpendaftaran = %1").arg(idPendaftaran));
    saved.lengkap = status->valueAt(0, 0).toInt() != 0;
    saved.nomor = number.take(saved.id);
    // The audit record covers the header row together with its lines table.
    TAuditedRow(tx, QStringLiteral("pemberianfasilitas"), QStringLiteral("idpemberianfasilitas"), {HandoverLinesTable})
        .record(aaTambah, saved.id);
    return saved;
}

// Only rows with neither goods nor a quantity are dropped. A line with goods and a zero quantity
// stays: it passes validation and planLines skips it.
TPemberianFasilitasInput normalized(const TPemberianFasilitasInput &input)
{
    TPemberianFasilitasInput in = input;
    in.nomor = in.nomor.trimmed();
    in.nomorUsulan = in.nomorUsulan.trimmed();
    std::erase_if(in.lines, [](const TPemberianFasilitasLine &line) { return line.idBarang.isNull() && line.qtyDiberikan.isZero(); });
    return in;
}

} // namespace

// A line needs its goods. Its quantity has no field rule here; the sign is checked in
// ValidatePemberianFasilitas.
const TFieldSet<TPemberianFasilitasLine> &PemberianFasilitasDtlFields()
{
    static const TFieldSet<TPemberianFasilitasLine> set{
        HandoverLinesTable,
        {
            {QStringLiteral("idbarang"), &TPemberianFasilitasLine::idBarang, QStringLiteral("Nama Barang"), 0, ffRequired},
            {QStringLiteral("qtydiberikan"), &TPemberianFasilitasLine::qtyDiberikan, QStringLiteral("Qty Diberikan")},
        },
        {}};
    return set;
}

// nomor (at most 25 characters) and tanggal carry ffNoWrite; saveInTransaction writes both itself,
// together with the pilgrim and the user.
const TFieldSet<TPemberianFasilitasInput> &PemberianFasilitasFields()
{
    static const TFieldSet<TPemberianFasilitasInput> set{
        QStringLiteral("pemberianfasilitas"),
        {
            {QStringLiteral("nomor"), &TPemberianFasilitasInput::nomor, QStringLiteral("Nomor"), 25, ffNoWrite},
            {QStringLiteral("tanggal"), &TPemberianFasilitasInput::tanggal, QStringLiteral("Tanggal"), 0, ffNoWrite},
            {QStringLiteral("idkaryawan"), &TPemberianFasilitasInput::idKaryawan, QStringLiteral("Karyawan"), 0, ffRequired},
            {QStringLiteral("idpendaftaran"), &TPemberianFasilitasInput::idPendaftaran, QStringLiteral("Data pendaftaran"), 0,
             ffRequired},
        },
        {DetailOf(&TPemberianFasilitasInput::lines, &PemberianFasilitasDtlFields)}};
    return set;
}

// Reads without locks, for showing the lines before a handover is entered.
std::vector<TPemberianFasilitasLine> LoadFasilitasLines(TKxConnection &connection, qint64 idPendaftaran)
{
    return readLines(connection, idPendaftaran, false);
}

void ValidatePemberianFasilitas(const TPemberianFasilitasInput &in)
{
    if (!in.nomorUsulan.isEmpty())
        Required(in.nomor, QStringLiteral("Nomor"), QStringLiteral("nomor"));
    MaxLength(in.nomor, 25, QStringLiteral("Nomor"), QStringLiteral("nomor"));
    ValidateFields(in, PemberianFasilitasFields());
    QSet<qint64> goods;
    bool any = false;
    int number = 0;
    for (const TPemberianFasilitasLine &line : in.lines) {
        ++number;
        Check(!line.qtyDiberikan.isNegative(), lineMessage(QStringLiteral("Qty Diberikan tidak boleh kurang dari 0"), number),
              lineField(QStringLiteral("qtydiberikan")));
        const qint64 key = line.idBarang.toLongLong() * 100000 + line.idx;
        Check(!goods.contains(key), lineMessage(QStringLiteral("Barang %1 sudah ada di baris lain").arg(line.nama), number),
              lineField(QStringLiteral("idbarang")));
        goods.insert(key);
        any = any || line.qtyDiberikan > Decimal();
    }
    Check(any, QStringLiteral("Data pemberian fasilitas belum diisi"), HandoverLinesTable);
}

// The right is checked before anything else, and validation runs before the transaction, so
// neither of them opens one.
TSavedPemberianFasilitas SavePemberianFasilitas(TKxConnection &connection, const TPemberianFasilitasInput &input)
{
    RequireRight(miPemberianFasilitas, rmInsert);
    const TPemberianFasilitasInput in = normalized(input);
    ValidatePemberianFasilitas(in);
    return InNumberedTransaction(connection, [&](TKxConnection &tx) { return saveInTransaction(tx, in); });
}

// Dates are compared on their day part, and both ends are included. The latest handover per
// registration is the one with the highest id.
QString HandoverListSql(const THandoverListFilter &f)
{
    // The handovers in the range (and of the employee), the latest one per
    // registration shown on its row.
    QString handovers = QStringLiteral("cast(h.tanggal as date) between %1 and %2")
                            .arg(QuoteDateSQL(f.dari), QuoteDateSQL(f.sampai));
    if (!f.idKaryawan.isNull())
        handovers += QStringLiteral(" and h.idkaryawan = %1").arg(f.idKaryawan.toLongLong());
    // The package and pilgrim filters apply to the registration in the outer where clause. The
    // employee filter is part of the handover condition, so it also decides which handover is the
    // latest one shown.
    QString registrations;
    if (!f.idPaketTravel.isNull())
        registrations += QStringLiteral(" and (p.idpakettravel = %1)").arg(f.idPaketTravel.toLongLong());
    if (!f.idPeserta.isNull())
        registrations += QStringLiteral(" and (p.idpeserta = %1)").arg(f.idPeserta.toLongLong());
    // The quantities are summed over the registration's facility lines
    // alone, so that several handovers never count a line twice.
    return QStringLiteral(
               "select pf.idpemberianfasilitas, pf.tanggal, pf.nomor, pf.idkaryawan, k.nama namakaryawan, p.idpendaftaran, "
               "p.nomor nomorpendaftaran, p.idpeserta, ps.nama namapeserta, p.idpakettravel, pp.nama pakettravel, "
               "(ps.jnskelamin = 'laki-laki') jlaki, (ps.jnskelamin = 'perempuan') jperempuan, "
               "ifnull(q.qtypaket, 0) qtypaket, ifnull(q.qtydiberikan, 0) qtydiberikan, ifnull(q.qtysisa, 0) qtysisa, "
               "ifnull(q.stokakhir, 0) stokakhir "
               "from (select h.idpendaftaran, max(h.idpemberianfasilitas) idpemberianfasilitas from pemberianfasilitas h "
               "where %1 group by h.idpendaftaran) t "
               "join pemberianfasilitas pf on pf.idpemberianfasilitas = t.idpemberianfasilitas "
               "join pendaftaran p on p.idpendaftaran = t.idpendaftaran "
               "left join pakettravel pp on pp.idpakettravel = p.idpakettravel "
               "left join peserta ps on ps.idpeserta = p.idpeserta "
               "left join karyawan k on k.idkaryawan = pf.idkaryawan "
               "left join (select f.idpendaftaran, sum(ifnull(f.qty, 0)) qtypaket, sum(ifnull(f.qtydiberikan, 0)) qtydiberikan, "
               "sum(ifnull(f.qty, 0) - ifnull(f.qtydiberikan, 0)) qtysisa, sum(ifnull(s.qty, 0)) stokakhir "
               "from pendaftarfasilitas f left join stok s on s.idbarang = f.idbarang "
               "where f.idpendaftaran in (select h.idpendaftaran from pemberianfasilitas h where %1) "
               "group by f.idpendaftaran) q on q.idpendaftaran = p.idpendaftaran "
               "where true%2")
        .arg(handovers, registrations);
}
