/*
 * Saves, loads and deletes payments of outside expenses (`bayarbiaya`) with their split per
 * registration (`bayarperjamaah`). A save checks the right and the ticked lines, fills currency
 * and rate from the expense kind and the cash holder, and for a per-pilgrim kind sums the ticked
 * lines into the total. One transaction then locks an edited payment, refuses a posted or
 * meanwhile changed one, refuses registrations another payment of the kind holds, upserts the
 * header and rewrites the split under the returned key with an audit record. Only lines with
 * bayarkan set are checked, totalled and written.
 */
#include "accounting/BayarBiayaService.h"

#include "access/MenuIndex.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/DocumentVersion.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

#include <QSet>

namespace {

// A payment must cover at least one ticked registration, otherwise this message is raised.
const QString NoTickedRow = QStringLiteral("Maaf, cek di kolom bayarkan masih kosong, silakan cek ulang");

// Order is kept; unticked lines drop out of validation, the total and the rows written.
std::vector<TBayarPerJamaah> tickedLines(const std::vector<TBayarPerJamaah> &lines)
{
    std::vector<TBayarPerJamaah> ticked;
    for (const TBayarPerJamaah &line : lines)
        if (line.bayarkan)
            ticked.push_back(line);
    return ticked;
}

// This builds the ids for an `in (...)` list, such as "12, 15"; validation requires a ticked line
// before any caller reaches the query.
QString idList(const std::vector<TBayarPerJamaah> &lines)
{
    QStringList ids;
    for (const TBayarPerJamaah &line : lines)
        ids << QString::number(line.idPendaftaran.toLongLong());
    return ids.join(QStringLiteral(", "));
}

// Refuses a registration that another payment of the kind holds, naming
// the participant and that payment.
void refuseHeldRegistrations(TKxConnection &tx, const TBayarBiayaInput &in, const std::vector<TBayarPerJamaah> &lines)
{
    // The payment being saved is excluded by its own id, and a new one passes 0. Only the first
    // holder, by payment id, is reported.
    const auto held = tx.select(
        QStringLiteral("select ps.nama namapeserta, p.nomor nodaftar, bb.nomor nonota, bb.tanggal, bl.nama namabiaya from bayarperjamaah bpj "
                       "join bayarbiaya bb on bb.idbayarbiaya=bpj.idbayarbiaya "
                       "left join biayaluar bl on bl.idbiayaluar=bpj.idbiayaluar "
                       "left join pendaftaran p on p.idpendaftaran=bpj.idpendaftaran "
                       "left join peserta ps on ps.idpeserta=p.idpeserta "
                       "where bpj.idbiayaluar=%1 and bpj.idpendaftaran in (%2) and bpj.idbayarbiaya<>%3 "
                       "order by bpj.idbayarbiaya limit 1")
            .arg(in.idBiayaLuar.toLongLong())
            .arg(idList(lines))
            .arg(in.id.isNull() ? 0 : in.id.toLongLong()));
    if (held->isEmpty())
        return;
    const TKxRowReader heldIn(*held);
    // A holding payment without a receipt number leaves out the " nomor nota" part of the message.
    const QString receipt = heldIn.text(0, "nonota").trimmed();
    throw EValidation(QStringLiteral("Peserta %1 (%2) sudah dibayar untuk %3 pada pembayaran tanggal %4%5")
                          .arg(heldIn.text(0, "namapeserta"), heldIn.text(0, "nodaftar"), heldIn.text(0, "namabiaya"),
                               heldIn.date(0, "tanggal").toString(QStringLiteral("dd/MM/yyyy")),
                               receipt.isEmpty() ? QString() : QStringLiteral(" nomor nota %1").arg(receipt)),
                      QStringLiteral("bayarperjamaah.idpendaftaran"));
}

void writeLines(TKxConnection &tx, qint64 id, const TBayarBiayaInput &in, const std::vector<TBayarPerJamaah> &lines)
{
    // The split is written afresh, rows 1..n, so that nothing of an earlier,
    // longer split stays. A registration may hold only one row of an expense
    // kind (a unique key): renumbering a shorter split in place would meet
    // its own rows on that key, and an insert that updates on a duplicate
    // would take over another payment's row instead of being refused.
    tx.exec(QStringLiteral("delete from bayarperjamaah where idbayarbiaya=%1").arg(id));
    TKxSQL sql;
    sql.TableName = QStringLiteral("bayarperjamaah");
    sql.SetFields({QStringLiteral("idbayarbiaya"), QStringLiteral("idx"), QStringLiteral("idpendaftaran"),
                   QStringLiteral("idbiayaluar"), QStringLiteral("kodeuang"), QStringLiteral("kurs"),
                   QStringLiteral("nominal")});
    // idx restarts at 1 in the ticked order, so three lines get 1, 2 and 3 whatever their earlier
    // positions.
    int idx = 0;
    for (const TBayarPerJamaah &line : lines)
        sql.AddRow({QString::number(id), QString::number(++idx), QString::number(line.idPendaftaran.toLongLong()),
                    QString::number(in.idBiayaLuar.toLongLong()), QuoteStr(line.kodeUang), FloatToSQL(in.kurs),
                    FloatToSQL(line.nominal)});
    // All lines go in one insert, so a duplicate on the unique key throws and the caller turns it
    // into a named refusal.
    tx.exec(sql.InsertText());
}

// The registration's package currency for lines that came without one.
void fillLineCurrencies(TKxConnection &main, std::vector<TBayarPerJamaah> &lines)
{
    for (TBayarPerJamaah &line : lines) {
        // A line that already names a currency keeps it.
        if (!line.kodeUang.trimmed().isEmpty())
            continue;
        const auto row = main.select(QStringLiteral("select kodeuangpaket from pendaftaran where idpendaftaran=%1")
                                         .arg(line.idPendaftaran.toLongLong()));
        // A registration deleted since it was listed stops the save, naming its id.
        if (row->isEmpty())
            throw EValidation(QStringLiteral("Pendaftaran %1 tidak ditemukan").arg(line.idPendaftaran.toLongLong()),
                              QStringLiteral("bayarperjamaah.idpendaftaran"));
        line.kodeUang = row->text(0);
    }
}

} // namespace

const TFieldSet<TBayarPerJamaah> &BayarPerJamaahFields()
{
    // Only the registration is required per line; bayarkan and the display names have no
    // descriptor here.
    static const TFieldSet<TBayarPerJamaah> set{
        QStringLiteral("bayarperjamaah"),
        {
            {QStringLiteral("idpendaftaran"), &TBayarPerJamaah::idPendaftaran, QStringLiteral("Peserta"), 0,
             ffRequired},
            {QStringLiteral("kodeuang"), &TBayarPerJamaah::kodeUang, QStringLiteral("Mata Uang"), 3},
            {QStringLiteral("nominal"), &TBayarPerJamaah::nominal, QStringLiteral("Nominal")},
        },
        {}};
    return set;
}

const TFieldSet<TBayarBiayaInput> &BayarBiayaFields()
{
    // versi is read into the input but marked ffNoWrite: the save sets it itself on edits through
    // NextVersionLiteral. The detail entry ties the lines to BayarPerJamaahFields.
    static const TFieldSet<TBayarBiayaInput> set{
        QStringLiteral("bayarbiaya"),
        {
            {QStringLiteral("idbayarbiaya"), &TBayarBiayaInput::id, QStringLiteral("Pembayaran"), 0, ffKey},
            {QStringLiteral("idbiayaluar"), &TBayarBiayaInput::idBiayaLuar, QStringLiteral("Biaya luar"), 0,
             ffRequired},
            {QStringLiteral("idkaryawan"), &TBayarBiayaInput::idKaryawan, QStringLiteral("Karyawan"), 0, ffRequired},
            {QStringLiteral("keterangan"), &TBayarBiayaInput::keterangan, QStringLiteral("Keterangan"), 50,
             ffRequired},
            {QStringLiteral("idpenyimpan"), &TBayarBiayaInput::idPenyimpan, QStringLiteral("Diambilkan dari Kas"), 0,
             ffRequired},
            {QStringLiteral("nomor"), &TBayarBiayaInput::nomor, QStringLiteral("Nomor Nota"), 15, ffNullIfEmpty},
            {QStringLiteral("tanggal"), &TBayarBiayaInput::tanggal, QStringLiteral("Tanggal"), 0, ffRequired},
            {QStringLiteral("kodeuang"), &TBayarBiayaInput::kodeUang, QStringLiteral("Mata uang"), 3},
            {QStringLiteral("kurs"), &TBayarBiayaInput::kurs, QStringLiteral("Kurs")},
            {QStringLiteral("nominal"), &TBayarBiayaInput::nominal, QStringLiteral("Total Bayar")},
            {QStringLiteral("versi"), &TBayarBiayaInput::versi, QStringLiteral("Versi"), 0, ffNoWrite},
        },
        {DetailOf(&TBayarBiayaInput::lines, &BayarPerJamaahFields)}};
    return set;
}

Decimal TotalBayarPerJamaah(const std::vector<TBayarPerJamaah> &lines)
{
    // Only ticked lines count; for example, ticked 100 and 250 with an unticked 80 give 350.
    Decimal total;
    for (const TBayarPerJamaah &line : lines)
        if (line.bayarkan)
            total += line.nominal;
    return total;
}

QString PostedPaymentMessage()
{
    return QStringLiteral("Data pembayaran sudah diposting");
}

void ValidateBayarBiaya(const TBayarBiayaInput &in)
{
    ValidateFields(in, BayarBiayaFields());
    const std::vector<TBayarPerJamaah> ticked = tickedLines(in.lines);
    Check(!ticked.empty(), NoTickedRow, QStringLiteral("bayarperjamaah.bayarkan"));
    QSet<qint64> seen;
    // A registration ticked twice is refused, named by its participant or by its id when the line
    // has no name.
    for (const TBayarPerJamaah &line : ticked) {
        NotNegative(line.nominal, QStringLiteral("Nominal"), QStringLiteral("bayarperjamaah.nominal"));
        const qint64 id = line.idPendaftaran.toLongLong();
        Check(!seen.contains(id), QStringLiteral("Peserta %1 tercantum dua kali").arg(line.nama.isEmpty()
                                                                                          ? QString::number(id)
                                                                                          : line.nama),
              QStringLiteral("bayarperjamaah.idpendaftaran"));
        seen.insert(id);
    }
    // A zero rate passes here, because the save then replaces it with the cash holder's selling
    // rate.
    NotNegative(in.kurs, QStringLiteral("Kurs"), QStringLiteral("kurs"));
}

qint64 SaveBayarBiaya(TKxConnection &main, const TBayarBiayaInput &input)
{
    RequireRight(miBiayaLuar, input.id.isNull() ? rmInsert : rmEdit);
    TBayarBiayaInput in = input;
    // Trimming comes before validation, so a description of only spaces fails as missing and a
    // blank receipt number is written as null.
    in.keterangan = in.keterangan.trimmed();
    in.nomor = in.nomor.trimmed();
    ValidateBayarBiaya(in);

    const TBiayaLuarInfo kind = LoadBiayaLuar(main, in.idBiayaLuar.toLongLong());
    // LoadBiayaLuar returns a null id for a kind that no longer exists.
    Check(!kind.id.isNull(), QStringLiteral("Biaya luar tidak ditemukan"), QStringLiteral("idbiayaluar"));
    // An empty currency falls back to the expense kind's currency.
    if (in.kodeUang.trimmed().isEmpty())
        in.kodeUang = kind.kodeUang;
    const auto cash = main.select(QStringLiteral("select p.nama, p.kodeuang, m.kursjual from penyimpan p "
                                                 "left join matauang m on m.kodeuang=p.kodeuang where p.idpenyimpan=%1")
                                      .arg(in.idPenyimpan.toLongLong()));
    Check(!cash->isEmpty(), QStringLiteral("Kas penyimpan tidak ditemukan"), QStringLiteral("idpenyimpan"));
    const TKxRowReader cashIn(*cash);
    // The cash holder must hold the payment's currency, compared without case; for example, an IDR
    // cash box cannot pay a USD expense.
    Check(cashIn.text(0, "kodeuang").compare(in.kodeUang, Qt::CaseInsensitive) == 0,
          QStringLiteral("Mata uang kas %1 (%2) tidak sama dengan mata uang biaya (%3)")
              .arg(cashIn.text(0, "nama"), cashIn.text(0, "kodeuang"), in.kodeUang),
          QStringLiteral("idpenyimpan"));
    // Only a zero rate is replaced by the selling rate; a typed rate is kept.
    if (in.kurs.isZero())
        in.kurs = cashIn.decimal(0, "kursjual");
    // The ticked lines are copied out, so filling their currencies leaves in.lines as it was.
    std::vector<TBayarPerJamaah> lines = tickedLines(in.lines);
    fillLineCurrencies(main, lines);
    // For a per-pilgrim kind, any typed total is overwritten by the sum of the ticked lines.
    if (kind.perJamaah)
        in.nominal = TotalBayarPerJamaah(lines);
    // A kind paid once, not per pilgrim, takes the amount typed.
    NotNegative(in.nominal, QStringLiteral("Total Bayar"), QStringLiteral("nominal"));

    // Each save writes posted as 0 and records the acting user as iduser.
    TKxSQL values;
    values.Set(QStringLiteral("idbiayaluar"), QString::number(in.idBiayaLuar.toLongLong()))
        .Set(QStringLiteral("nomor"), in.nomor.isEmpty() ? QStringLiteral("null") : QuoteStr(in.nomor))
        .Set(QStringLiteral("tanggal"), QuoteDateSQL(in.tanggal))
        .Set(QStringLiteral("idkaryawan"), QString::number(in.idKaryawan.toLongLong()))
        .Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId))
        .Set(QStringLiteral("idpenyimpan"), QString::number(in.idPenyimpan.toLongLong()))
        .Set(QStringLiteral("kodeuang"), QuoteStr(in.kodeUang))
        .Set(QStringLiteral("kurs"), FloatToSQL(in.kurs))
        .Set(QStringLiteral("nominal"), FloatToSQL(in.nominal))
        .Set(QStringLiteral("keterangan"), QuoteStr(in.keterangan))
        .Set(QStringLiteral("posted"), QStringLiteral("0"));
    // Only an edit writes versi here.
    if (!in.id.isNull())
        values.Set(QStringLiteral("versi"), NextVersionLiteral());
    return main.inTransaction([&](TKxConnection &tx) {
        TAuditedRow audit(tx, QStringLiteral("bayarbiaya"), QStringLiteral("idbayarbiaya"), {QStringLiteral("bayarperjamaah")});
        if (!in.id.isNull()) {
            // The lock keeps another workstation from posting or changing this payment until the
            // commit.
            const auto stored = tx.select(QStringLiteral("select posted from bayarbiaya where idbayarbiaya=%1 for update")
                                              .arg(in.id.toLongLong()));
            if (stored->isEmpty())
                throw EValidation(GoneMessage());
            if (stored->valueAt(0, 0).toInt() == 1)
                throw EValidation(PostedPaymentMessage());
            // Another workstation's change since the form loaded it.
            CheckDocumentVersion(tx, QStringLiteral("bayarbiaya"), QStringLiteral("idbayarbiaya"), in.id.toLongLong(), in.versi);
            audit.before(in.id);
        }
        // Checked before writing, so a conflict gives a message naming the participant and the
        // holding payment rather than a bare key error.
        refuseHeldRegistrations(tx, in, lines);
        // The split goes under the key the insert produced, never one
        // guessed from the highest key: another workstation may take it.
        const qint64 id = TKxSQL::UpsertById(tx, QStringLiteral("bayarbiaya"), QStringLiteral("idbayarbiaya"), in.id,
                                             values);
        try {
            writeLines(tx, id, in, lines);
        } catch (const EDatabaseError &e) {
            // Another workstation's payment of the kind took a registration
            // between the check and the insert (the unique key refused it).
            if (e.code() == 1062)
                refuseHeldRegistrations(tx, in, lines);
            // For a duplicate caused by a holder, refuseHeldRegistrations throws the named message
            // first; any other database error is rethrown as it was.
            throw;
        }
        // The audit record is written only after the header and every line have been written.
        audit.record(in.id.isNull() ? aaTambah : aaUbah, id);
        return id;
    });
}

TBayarBiayaInput LoadBayarBiaya(TKxConnection &main, qint64 id)
{
    // The names are joined for display; ReadFields then takes only the columns its descriptors
    // name.
    const auto row = main.select(
        QStringLiteral(" select bb.*, k.nama namakaryawan, bl.nama namabiaya, bl.perjamaah, bl.kodeuang kodeuangbiaya, "
                       "bl.nominal nominalbiaya from bayarbiaya bb left join karyawan k on k.idkaryawan=bb.idkaryawan "
                       "left join biayaluar bl on bl.idbiayaluar=bb.idbiayaluar where bb.idbayarbiaya=%1 limit 1")
            .arg(id));
    if (row->isEmpty())
        throw EValidation(QStringLiteral("Data tidak ditemukan"));
    TBayarBiayaInput in;
    ReadFields(in, BayarBiayaFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->value(c); });
    // posted has no descriptor, so it is read from the row directly.
    in.posted = row->asInteger(QStringLiteral("posted")) == 1;
    const auto lines = main.select(
        QStringLiteral(" SELECT bpj.* ,p.idpeserta, pes.nama, pt.`nama` namapaket FROM bayarperjamaah bpj "
                       " LEFT JOIN pendaftaran p ON p.idpendaftaran = bpj.idpendaftaran "
                       " LEFT JOIN `pakettravel` pt ON p.`idpakettravel`=pt.`idpakettravel` "
                       " LEFT JOIN peserta pes ON pes.idpeserta = p.idpeserta "
                       " WHERE bpj.idbayarbiaya=%1 order by bpj.idx")
            .arg(id));
    const TKxRowReader linesIn(*lines);
    for (int r = 0; r < linesIn.count(); ++r) {
        TBayarPerJamaah line;
        // idx is renumbered from the row order, which follows the stored idx.
        line.idx = r + 1;
        line.idPendaftaran = linesIn.integer(r, "idpendaftaran");
        line.nama = linesIn.text(r, "nama");
        line.namaPaket = linesIn.text(r, "namapaket");
        line.kodeUang = linesIn.text(r, "kodeuang");
        line.kurs = linesIn.decimal(r, "kurs");
        line.nominal = linesIn.decimal(r, "nominal");
        in.lines.push_back(line);
    }
    return in;
}

void DeleteBayarBiaya(TKxConnection &main, qint64 id)
{
    RequireRight(miBayarPengeluaran, rmDelete);
    main.inTransaction([id](TKxConnection &tx) {
        // Under the same row lock as the save, a posted payment cannot be deleted either.
        const auto stored =
            tx.select(QStringLiteral("select posted from bayarbiaya where idbayarbiaya=%1 for update").arg(id));
        if (stored->isEmpty())
            throw EValidation(GoneMessage());
        if (stored->valueAt(0, 0).toInt() == 1)
            throw EValidation(PostedPaymentMessage());
        TAuditedRow audit(tx, QStringLiteral("bayarbiaya"), QStringLiteral("idbayarbiaya"), {QStringLiteral("bayarperjamaah")});
        audit.before(id);
        tx.exec(QStringLiteral("delete from bayarbiaya where idbayarbiaya=%1").arg(id));
        audit.record(aaHapus, id);
    });
}

std::vector<TBayarPerJamaah> FindUnpaidRegistrations(TKxConnection &main, qint64 idBiayaLuar, qint64 idPaket,
                                                     const Decimal &nominal)
{
    // Lists the package's registrations that no payment of this expense kind has a line for yet.
    const auto rows = main.select(
        QStringLiteral(" SELECT p.idpendaftaran, pes.nama, p.kodeuangpaket as kodeuang, pt.nama namapaket "
                       " FROM pendaftaran p  LEFT JOIN peserta pes ON pes.idpeserta=p.idpeserta "
                       " LEFT JOIN `pakettravel` pt ON p.`idpakettravel`=pt.`idpakettravel` "
                       " WHERE p.idpendaftaran NOT IN  (SELECT bpj.idpendaftaran FROM bayarperjamaah bpj "
                       "WHERE bpj.`idbiayaluar` = %1 ) AND  p.idpakettravel=%2 order by p.idpendaftaran")
            .arg(QuoteStr(QString::number(idBiayaLuar)))
            .arg(idPaket));
    std::vector<TBayarPerJamaah> lines;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        TBayarPerJamaah line;
        line.idx = r + 1;
        line.idPendaftaran = in.integer(r, "idpendaftaran");
        line.nama = in.text(r, "nama");
        line.kodeUang = in.text(r, "kodeuang");
        line.namaPaket = in.text(r, "namapaket");
        // Each unpaid registration is offered ticked, with the given amount as its nominal.
        line.nominal = nominal;
        line.bayarkan = true;
        lines.push_back(line);
    }
    return lines;
}

TBiayaLuarInfo LoadBiayaLuar(TKxConnection &main, qint64 idBiayaLuar)
{
    TBiayaLuarInfo info;
    const auto row = main.select(
        QStringLiteral("select idbiayaluar, nama, kodeuang, nominal, perjamaah from biayaluar where idbiayaluar=%1")
            .arg(idBiayaLuar));
    // A missing kind returns the default info, whose null id callers check.
    if (row->isEmpty())
        return info;
    const TKxRowReader in(*row);
    info.id = in.integer(0, "idbiayaluar");
    info.nama = in.text(0, "nama");
    info.kodeUang = in.text(0, "kodeuang");
    info.nominal = in.decimal(0, "nominal");
    // Only the value 1 marks a kind paid per pilgrim; any other value means paid once.
    info.perJamaah = in.intValue(0, "perjamaah") == 1;
    return info;
}

std::vector<TKasPenyimpan> LoadKasPenyimpan(TKxConnection &main)
{
    // elt turns the jenis enum position into a type label, and ordering by jenis and then name
    // keeps holders of one type together.
    const auto rows = main.select(QStringLiteral(
        "select p.idpenyimpan, p.kodeuang, p.nama, p.jenis , (p.jenis+0)ijenis , "
        "elt(p.jenis,'Brankas','Bank','Kas Ditangan')tipe , m.kursjual kurs from penyimpan p "
        "left join matauang m on m.kodeuang=p.kodeuang where true order by p.jenis, p.nama"));
    std::vector<TKasPenyimpan> list;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        list.push_back(TKasPenyimpan{in.integer(r, "idpenyimpan"), in.text(r, "kodeuang"), in.text(r, "nama"), in.text(r, "tipe"),
                                     in.decimal(r, "kurs")});
    return list;
}
