/*
 * Lists participants for manifests, reorders them in memory and saves one manifest per package and
 * kind. listingSql builds the single participant query behind every listing, optionally joined to
 * manifestdtl so that saved line texts and positions take the place of the registration's own.
 * readListing turns its rows into TManifestPeserta. ListManifestPaket and ListManifestHari give
 * fresh numbered listings, LoadManifestPeserta merges a saved manifest with the rest of its
 * package, and LoadManifestLines reads saved lines only. ManifestLinesOf turns ticked rows back
 * into lines, and SaveManifest validates them, locks the packages, splits the lines by package and
 * rewrites each package's manifest in one transaction.
 */
#include "departure/ManifestService.h"

#include "access/MenuIndex.h"
#include "departure/DepartureRules.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>

namespace {

// The columns of a listed participant; the line's own texts (hubungan,
// ket, waris) come from `md` when a manifest is joined, else from the
// registration and its first heir.
QString listingSql(const QString &lineJoin, const QString &condition, const QString &order)
{
    // joined decides every substituted column. With a manifest join, a line's stored text is used
    // when its md row exists (md.idx is not null), else the registration's text cut to the line
    // table's length. Without a join, md is never referenced and idx and idmanifest are null.
    const bool joined = !lineJoin.isEmpty();
    // Only live registrations (batal = 0) with statuspaspor = 1 are listed. jkelamin maps 1 to M
    // and 2 to F. umurbulan is the number of months past the last full year. vaksin comes from the
    // latest medical check by date, then by id, and the heir is the row with the lowest idx.
    // lineJoin goes before the where clause, and condition must be a complete SQL boolean.
    return QStringLiteral(
               "select pd.idpendaftaran, pd.idpakettravel, pt.nama namapaket, ps.nama, "
               "case ps.jnskelamin + 0 when 1 then 'M' when 2 then 'F' else '' end jkelamin, kl.nama kotalahir, "
               "ps.tgllahir, timestampdiff(year, ps.tgllahir, curdate()) umurtahun, "
               "mod(timestampdiff(month, ps.tgllahir, curdate()), 12) umurbulan, "
               "pp.nomor nopaspor, pp.tanggal tglpaspor, pp.tglberlaku, kp.nama kotapaspor, "
               "%1 hubungan, %2 ket, %3 namawaris, %4 hubwaris, pt.blnthnberangkat, pt.jadwalpulang, "
               "pd.idpaspor is not null punyapaspor, %5 idx, %6 idmanifest, pd.statuscekmedis, "
               "(select c.vaksin from cekmedis c where c.idpendaftaran = pd.idpendaftaran "
               "order by c.tanggal desc, c.idcekmedis desc limit 1) vaksin "
               "from pendaftaran pd join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
               "left join peserta ps on ps.idpeserta = pd.idpeserta left join kota kl on kl.idkota = ps.idkotalahir "
               "left join paspor pp on pp.idpaspor = pd.idpaspor left join kota kp on kp.idkota = pp.idkota "
               "left join pendaftarwaris w on w.idpendaftaran = pd.idpendaftaran and w.idx = "
               "(select min(x.idx) from pendaftarwaris x where x.idpendaftaran = pd.idpendaftaran) %7 "
               "where pd.batal = 0 and pd.statuspaspor = 1 and %8 order by %9")
        .arg(joined ? QStringLiteral("if(md.idx is null, left(pd.hubungan, 20), md.hubungan)")
                    : QStringLiteral("left(pd.hubungan, 20)"),
             joined ? QStringLiteral("md.ket") : QStringLiteral("''"),
             joined ? QStringLiteral("if(md.idx is null, left(w.nama, 50), md.namawaris)")
                    : QStringLiteral("left(w.nama, 50)"),
             joined ? QStringLiteral("if(md.idx is null, left(w.hubungan, 50), md.hubwaris)")
                    : QStringLiteral("left(w.hubungan, 50)"),
             joined ? QStringLiteral("md.idx") : QStringLiteral("null"),
             joined ? QStringLiteral("md.idmanifest") : QStringLiteral("null"), lineJoin, condition, order);
}

std::vector<TManifestPeserta> readListing(TKxConnection &connection, const QString &sql)
{
    const auto rows = connection.select(sql);
    std::vector<TManifestPeserta> list;
    const TKxRowReader in(*rows);
    // Reserves room for every row, since each row read becomes one participant.
    list.reserve(std::size_t(in.count()));
    for (int r = 0; r < in.count(); ++r) {
        TManifestPeserta p;
        p.idPendaftaran = in.integer(r, "idpendaftaran");
        p.idPaket = in.integer(r, "idpakettravel");
        p.namaPaket = in.text(r, "namapaket");
        p.nama = in.text(r, "nama");
        p.jkelamin = in.text(r, "jkelamin");
        p.kotaLahir = in.text(r, "kotalahir");
        p.tglLahir = in.date(r, "tgllahir");
        // umurtahun is null when there is no birth date or no participant row, and then umurTahun
        // and umur are left unset. For example, 405 full months give 33 years and 405 mod 12 = 9,
        // which shows as "33 th 9 bln".
        if (!in.isNull(r, "umurtahun")) {
            p.umurTahun = in.intValue(r, "umurtahun");
            p.umur = QStringLiteral("%1 th %2 bln").arg(p.umurTahun).arg(in.intValue(r, "umurbulan"));
        }
        p.noPaspor = in.text(r, "nopaspor");
        p.tglPaspor = in.date(r, "tglpaspor");
        p.tglBerlaku = in.date(r, "tglberlaku");
        p.kotaPaspor = in.text(r, "kotapaspor");
        p.hubungan = in.text(r, "hubungan");
        p.ket = in.text(r, "ket");
        p.namaWaris = in.text(r, "namawaris");
        p.hubWaris = in.text(r, "hubwaris");
        p.blnThnBerangkat = in.date(r, "blnthnberangkat");
        p.jadwalPulang = in.dateTime(r, "jadwalpulang");
        // saved starts as "has a passport". LoadManifestPeserta and LoadManifestLines overwrite
        // it, while the fresh listings keep it.
        p.saved = in.intValue(r, "punyapaspor") != 0;
        p.idx = in.intValue(r, "idx");
        // Only statuscekmedis 1 reads "Sudah"; any other value reads "Belum".
        p.cekMedis = in.intValue(r, "statuscekmedis") == 1 ? QStringLiteral("Sudah") : QStringLiteral("Belum");
        p.vaksin = in.text(r, "vaksin");
        // numberAndRemark and LoadManifestPeserta treat an idManifest of 0 as "no saved line".
        p.idManifest = in.integer(r, "idmanifest");
        list.push_back(p);
    }
    return list;
}

// A fresh listing: numbered in order, remarks by the rule.
void numberAndRemark(std::vector<TManifestPeserta> &rows)
{
    // Positions run 1..n over the whole listing, so in a day listing they continue across
    // packages. Only rows without a saved manifest line get their remark from RemarkFor.
    int idx = 0;
    for (TManifestPeserta &p : rows) {
        p.idx = ++idx;
        if (p.idManifest == 0)
            p.ket = RemarkFor(p.jkelamin, p.umurTahun);
    }
}

QString daySql(const QDate &day)
{
    // Compares the package's departure day with the quoted date; callers splice this into where
    // clauses that use the alias pt.
    return QStringLiteral("pt.blnthnberangkat = %1").arg(QuoteDateSQL(day));
}

// The ready live registrations of the packages, with their package: what
// a manifest line may name.
QHash<qint64, TManifestPeserta> readyRegistrations(TKxConnection &tx, const std::vector<qint64> &pakets)
{
    // Keyed by registration id, so SaveManifest can check each line and find its package with one
    // lookup. With no packages, no query runs.
    QHash<qint64, TManifestPeserta> ready;
    if (pakets.empty())
        return ready;
    for (const TManifestPeserta &p :
         readListing(tx, listingSql(QString(), QStringLiteral("pd.idpakettravel in (%1)").arg(IdList(pakets)),
                                    QStringLiteral("pd.idpendaftaran"))))
        ready.insert(p.idPendaftaran, p);
    return ready;
}

// Replaces (or makes) the manifest of one package and kind; returns its id.
qint64 writeManifest(TKxConnection &tx, const TManifestInput &in, qint64 idPaket,
                     const std::vector<TManifestLine> &lines)
{
    // for update holds the found manifest row until the transaction ends. Only the first row found
    // is used as the manifest of this package and kind.
    const auto found = tx.select(QStringLiteral("select idmanifest from manifest where idpakettravel = %1 "
                                                "and idjenismanifest = %2 for update")
                                     .arg(idPaket)
                                     .arg(in.idJenis.toLongLong()));
    TKxSQL header;
    header.TableName = QStringLiteral("manifest");
    // In a day save every package's header gets the same values, except the package id. iduser is
    // the logged-in user, not a value taken from the input.
    header.Set(QStringLiteral("tanggal"), QuoteDateTime(in.tanggal))
        .Set(QStringLiteral("idkaryawan"), QString::number(in.idKaryawan.toLongLong()))
        .Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId))
        .Set(QStringLiteral("keterangan"), QuoteStr(in.keterangan))
        .Set(QStringLiteral("idpakettravel"), QString::number(idPaket))
        .Set(QStringLiteral("idjenismanifest"), QString::number(in.idJenis.toLongLong()));
    // A second save of the same package and kind keeps the manifest's id.
    const QVariant existing = found->isEmpty() ? QVariant() : QVariant(found->valueAt(0, 0).toLongLong());
    // Passes the existing id when there is one, so a second save updates that manifest, and takes
    // the id UpsertById returns.
    const qint64 id = TKxSQL::UpsertById(tx, QStringLiteral("manifest"), QStringLiteral("idmanifest"), existing, header);
    // The lines are rewritten in full, so positions follow the order of lines as 1..n. An empty
    // list leaves a header with no lines.
    tx.exec(QStringLiteral("delete from manifestdtl where idmanifest = %1").arg(id));
    if (lines.empty())
        return id;
    TKxSQL sql;
    sql.TableName = QStringLiteral("manifestdtl");
    sql.Fields = {QStringLiteral("idmanifest"), QStringLiteral("idx"), QStringLiteral("idpendaftaran"),
                  QStringLiteral("hubungan"), QStringLiteral("ket"), QStringLiteral("namawaris"),
                  QStringLiteral("hubwaris")};
    int idx = 0;
    // idx is pre-incremented, so the first line gets 1.
    for (const TManifestLine &line : lines)
        sql.AddRow({QString::number(id), QString::number(++idx), QString::number(line.idPendaftaran.toLongLong()),
                    QuoteStr(line.hubungan), QuoteStr(line.ket), QuoteStr(line.namaWaris), QuoteStr(line.hubWaris)});
    tx.exec(sql.InsertText());
    return id;
}

// Texts the caller left out, from the registration.
TManifestLine completed(const TManifestLine &line, const TManifestPeserta &registration)
{
    // fromRegistration names the texts to take from the registration instead of from the caller;
    // names it does not know are ignored. ket is worked out again by RemarkFor, because the
    // listing behind readyRegistrations has no manifest join and gives an empty ket.
    TManifestLine out = line;
    for (const QString &column : line.fromRegistration) {
        if (column == QLatin1String("hubungan"))
            out.hubungan = registration.hubungan;
        else if (column == QLatin1String("ket"))
            out.ket = RemarkFor(registration.jkelamin, registration.umurTahun);
        else if (column == QLatin1String("namawaris"))
            out.namaWaris = registration.namaWaris;
        else if (column == QLatin1String("hubwaris"))
            out.hubWaris = registration.hubWaris;
    }
    return out;
}

} // namespace

const TFieldSet<TManifestLine> &ManifestLineFields()
{
    // idpendaftaran is required. The lengths match the cuts in listingSql: hubungan 20 and the
    // heir texts 50, with ket at 10.
    static const TFieldSet<TManifestLine> set{
        QStringLiteral("manifestdtl"),
        {
            {QStringLiteral("idpendaftaran"), &TManifestLine::idPendaftaran, QStringLiteral("Peserta"), 0, ffRequired},
            {QStringLiteral("hubungan"), &TManifestLine::hubungan, QStringLiteral("Hubungan"), 20},
            {QStringLiteral("ket"), &TManifestLine::ket, QStringLiteral("Ket"), 10},
            {QStringLiteral("namawaris"), &TManifestLine::namaWaris, QStringLiteral("Nama Waris"), 50},
            {QStringLiteral("hubwaris"), &TManifestLine::hubWaris, QStringLiteral("Hubungan Waris"), 50},
        },
        {}};
    return set;
}

const TFieldSet<TManifestInput> &ManifestFields()
{
    // The detail entry ties lines to ManifestLineFields, so ValidateFields sees the header and its
    // lines through one set.
    static const TFieldSet<TManifestInput> set{
        QStringLiteral("manifest"),
        {
            {QStringLiteral("tanggal"), &TManifestInput::tanggal, QStringLiteral("Tanggal")},
            {QStringLiteral("idkaryawan"), &TManifestInput::idKaryawan, QStringLiteral("Karyawan")},
            {QStringLiteral("keterangan"), &TManifestInput::keterangan, QStringLiteral("Keterangan"), 150},
            {QStringLiteral("idpakettravel"), &TManifestInput::idPaket, QStringLiteral("Paket perjalanan")},
            {QStringLiteral("tanggal_berangkat"), &TManifestInput::tanggalBerangkat,
             QStringLiteral("Tanggal Keberangkatan"), 0, ffOption},
            {QStringLiteral("idjenismanifest"), &TManifestInput::idJenis, QStringLiteral("Jenis Manifest")},
        },
        {DetailOf(&TManifestInput::lines, &ManifestLineFields)}};
    return set;
}

QString RemarkFor(const QString &jkelamin, int umurTahun)
{
    // Only F with more than 45 full years gets "WOG". F at exactly 45, and every other jkelamin,
    // get an empty string.
    return jkelamin == QLatin1String("F") && umurTahun > 45 ? QStringLiteral("WOG") : QString();
}

const QStringList &ManifestColumnNames()
{
    // This order is the column order of the print table. Each of the 18 names has an entry in
    // ManifestColumnValue.
    static const QStringList names{
        QStringLiteral("nama"), QStringLiteral("jkelamin"), QStringLiteral("tgllahir"), QStringLiteral("kotalahir"),
        QStringLiteral("umur"), QStringLiteral("umurtahun"), QStringLiteral("nopaspor"), QStringLiteral("tglpaspor"),
        QStringLiteral("tglberlaku"), QStringLiteral("kotapaspor"), QStringLiteral("hubungan"),
        QStringLiteral("blnthnberangkat"), QStringLiteral("jadwalpulang"), QStringLiteral("namawaris"),
        QStringLiteral("hubwaris"), QStringLiteral("ket"), QStringLiteral("cekmedis"), QStringLiteral("vaksin")};
    return names;
}

QVariant ManifestColumnValue(const TManifestPeserta &p, const QString &kolom)
{
    // Built once on first call. An unknown name gives a null QVariant. jadwalpulang keeps only its
    // date part, or is null when invalid, to fit the Date column type.
    static const QHash<QString, std::function<QVariant(const TManifestPeserta &)>> columns{
        {QStringLiteral("nama"), [](const TManifestPeserta &r) { return QVariant(r.nama); }},
        {QStringLiteral("jkelamin"), [](const TManifestPeserta &r) { return QVariant(r.jkelamin); }},
        {QStringLiteral("tgllahir"), [](const TManifestPeserta &r) { return QVariant(r.tglLahir); }},
        {QStringLiteral("kotalahir"), [](const TManifestPeserta &r) { return QVariant(r.kotaLahir); }},
        {QStringLiteral("umur"), [](const TManifestPeserta &r) { return QVariant(r.umur); }},
        {QStringLiteral("umurtahun"), [](const TManifestPeserta &r) { return QVariant(qint64(r.umurTahun)); }},
        {QStringLiteral("nopaspor"), [](const TManifestPeserta &r) { return QVariant(r.noPaspor); }},
        {QStringLiteral("tglpaspor"), [](const TManifestPeserta &r) { return QVariant(r.tglPaspor); }},
        {QStringLiteral("tglberlaku"), [](const TManifestPeserta &r) { return QVariant(r.tglBerlaku); }},
        {QStringLiteral("kotapaspor"), [](const TManifestPeserta &r) { return QVariant(r.kotaPaspor); }},
        {QStringLiteral("hubungan"), [](const TManifestPeserta &r) { return QVariant(r.hubungan); }},
        {QStringLiteral("blnthnberangkat"), [](const TManifestPeserta &r) { return QVariant(r.blnThnBerangkat); }},
        {QStringLiteral("jadwalpulang"),
         [](const TManifestPeserta &r) { return r.jadwalPulang.isValid() ? QVariant(r.jadwalPulang.date()) : QVariant(); }},
        {QStringLiteral("namawaris"), [](const TManifestPeserta &r) { return QVariant(r.namaWaris); }},
        {QStringLiteral("hubwaris"), [](const TManifestPeserta &r) { return QVariant(r.hubWaris); }},
        {QStringLiteral("ket"), [](const TManifestPeserta &r) { return QVariant(r.ket); }},
        {QStringLiteral("cekmedis"), [](const TManifestPeserta &r) { return QVariant(r.cekMedis); }},
        {QStringLiteral("vaksin"), [](const TManifestPeserta &r) { return QVariant(r.vaksin); }},
    };
    const auto it = columns.constFind(kolom);
    return it == columns.constEnd() ? QVariant() : (*it)(p);
}

std::vector<TManifestPeserta> ListManifestPaket(TKxConnection &connection, qint64 idPaket)
{
    // A package listing ordered by participant name, with the registration id breaking ties.
    auto rows = readListing(connection, listingSql(QString(), QStringLiteral("pd.idpakettravel = %1").arg(idPaket),
                                                   QStringLiteral("ps.nama, pd.idpendaftaran")));
    numberAndRemark(rows);
    return rows;
}

std::vector<TManifestPeserta> ListManifestHari(TKxConnection &connection, const QDate &day)
{
    // A day listing ordered by package name, then package, then participant name.
    auto rows = readListing(connection,
                            listingSql(QString(), daySql(day), QStringLiteral("pt.nama, pd.idpakettravel, ps.nama, pd.idpendaftaran")));
    numberAndRemark(rows);
    return rows;
}

bool LoadManifestHeader(TKxConnection &connection, qint64 idManifest, TManifestHeader &header)
{
    const auto row = connection.select(
        QStringLiteral("select p.idmanifest, p.tanggal, p.idkaryawan, k.nama namakaryawan, p.keterangan, "
                       "p.idpakettravel, t.nama namapaket, p.idjenismanifest, j.nama as namajenismanifest "
                       "from manifest p left join karyawan k on k.idkaryawan = p.idkaryawan "
                       "left join pakettravel t on t.idpakettravel = p.idpakettravel "
                       "left join jenismanifest j on j.idjenismanifest = p.idjenismanifest "
                       "where p.idmanifest = %1 limit 1")
            .arg(idManifest));
    if (row->isEmpty())
        return false;
    // Reset first, so no field from an earlier call survives into this header.
    header = TManifestHeader();
    header.id = idManifest;
    const TKxRowReader in(*row);
    header.tanggal = in.dateTime(0, "tanggal");
    header.idKaryawan = in.value(0, "idkaryawan");
    header.namaKaryawan = in.text(0, "namakaryawan");
    header.keterangan = in.text(0, "keterangan");
    // idPaket and idJenis stay null when the manifest has none; LoadManifestPeserta and
    // BuildManifestPrint test for that.
    header.idPaket = in.idOrNull(0, "idpakettravel");
    header.namaPaket = in.text(0, "namapaket");
    header.idJenis = in.idOrNull(0, "idjenismanifest");
    header.namaJenis = in.text(0, "namajenismanifest");
    return true;
}

std::vector<TManifestPeserta> LoadManifestPeserta(TKxConnection &connection, const TManifestHeader &header)
{
    // A manifest without a package has no participants to list.
    if (header.idPaket.isNull())
        return {};
    // Joins this manifest's lines onto every ready registration of the package. Saved lines come
    // first in their stored idx order, because md.idx is null is false for them; unsaved rows
    // follow by name.
    auto rows = readListing(
        connection,
        listingSql(QStringLiteral("left join manifestdtl md on md.idmanifest = %1 and md.idpendaftaran = pd.idpendaftaran")
                       .arg(header.id),
                   QStringLiteral("pd.idpakettravel = %1").arg(header.idPaket.toLongLong()),
                   QStringLiteral("md.idx is null, md.idx, ps.nama, pd.idpendaftaran")));
    // Positions are renumbered 1..n over the merged list. Unsaved rows get the remark rule, while
    // saved ones keep their stored ket.
    int idx = 0;
    for (TManifestPeserta &p : rows) {
        // saved means the row is a line of this manifest and starts out ticked.
        p.saved = p.idManifest != 0;
        p.idx = ++idx;
        if (!p.saved)
            p.ket = RemarkFor(p.jkelamin, p.umurTahun);
    }
    return rows;
}

std::vector<TManifestPeserta> LoadManifestLines(TKxConnection &connection, const std::vector<qint64> &idManifest)
{
    if (idManifest.empty())
        return {};
    // The inner join keeps only lines of the given manifests, so the condition is just true. Rows
    // are ordered by package name, manifest and stored idx.
    auto rows = readListing(
        connection,
        listingSql(QStringLiteral("join manifestdtl md on md.idpendaftaran = pd.idpendaftaran and md.idmanifest in (%1)")
                       .arg(IdList(idManifest)),
                   QStringLiteral("true"), QStringLiteral("pt.nama, md.idmanifest, md.idx")));
    for (TManifestPeserta &p : rows)
        p.saved = true;
    return rows;
}

bool MoveManifestRow(std::vector<TManifestPeserta> &rows, int row, int direction)
{
    // direction is an offset, for example -1 to move up. Either index out of range returns false
    // and leaves the list unchanged.
    const int other = row + direction;
    if (row < 0 || row >= int(rows.size()) || other < 0 || other >= int(rows.size()))
        return false;
    // The idx values are swapped first and then the rows, so positions stay in place while the
    // participants trade them. Moving index 2 (B, idx 3) up gives index 1 = B with idx 2 and index
    // 2 = A with idx 3.
    std::swap(rows[std::size_t(row)].idx, rows[std::size_t(other)].idx);
    std::swap(rows[std::size_t(row)], rows[std::size_t(other)]);
    return true;
}

std::vector<TManifestLine> ManifestLinesOf(const std::vector<TManifestPeserta> &rows)
{
    // Only ticked rows become lines, sorted by idx; the stable sort keeps the list order for equal
    // idx.
    std::vector<const TManifestPeserta *> ticked;
    for (const TManifestPeserta &p : rows)
        if (p.saved)
            ticked.push_back(&p);
    std::stable_sort(ticked.begin(), ticked.end(),
                     [](const TManifestPeserta *a, const TManifestPeserta *b) { return a->idx < b->idx; });
    std::vector<TManifestLine> lines;
    for (const TManifestPeserta *p : ticked)
        lines.push_back({p->idPendaftaran, p->hubungan, p->ket, p->namaWaris, p->hubWaris, {}});
    return lines;
}

void ValidateManifest(const TManifestInput &in)
{
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    Required(in.keterangan, QStringLiteral("Keterangan"), QStringLiteral("keterangan"));
    // In day mode the packages come from the departure date, so a package id is not asked for.
    if (!in.modeHari())
        Required(in.idPaket, QStringLiteral("Paket perjalanan"), QStringLiteral("idpakettravel"));
    Required(in.idJenis, QStringLiteral("Jenis Manifest"), QStringLiteral("idjenismanifest"));
    RequiredIf(in.tanggal.isValid(), QStringLiteral("Tanggal"), QStringLiteral("tanggal"));
    ValidateFields(in, ManifestFields());
    // Duplicates are checked over all lines, across packages too in day mode; the row number
    // counts from 1.
    QSet<qint64> seen;
    int number = 0;
    for (const TManifestLine &line : in.lines) {
        ++number;
        const qint64 id = line.idPendaftaran.toLongLong();
        Check(!seen.contains(id),
              QStringLiteral("Pendaftaran %1 tercantum dua kali (baris %2)").arg(id).arg(number),
              QStringLiteral("manifestdtl.idpendaftaran"));
        seen.insert(id);
    }
}

std::vector<qint64> SaveManifest(TKxConnection &connection, const TManifestInput &input)
{
    // One entry right covers both a new manifest and a changed one.
    RequireEntryRight(miManifest);
    // Trimming works on a copy, so the caller's input is unchanged and validation sees the trimmed
    // texts.
    TManifestInput in = input;
    in.keterangan = in.keterangan.trimmed();
    for (TManifestLine &line : in.lines)
        for (QString *text : {&line.hubungan, &line.ket, &line.namaWaris, &line.hubWaris})
            *text = text->trimmed();
    ValidateManifest(in);
    return connection.inTransaction([&](TKxConnection &tx) {
        std::vector<qint64> pakets;
        // A day save takes every package departing that day that has at least one ready live
        // registration. If there is none, the error is reported on tanggal_berangkat.
        if (in.modeHari()) {
            const auto rows = tx.select(
                QStringLiteral("select distinct pd.idpakettravel from pendaftaran pd join pakettravel pt "
                               "on pt.idpakettravel = pd.idpakettravel where pd.batal = 0 and pd.statuspaspor = 1 "
                               "and %1 order by pd.idpakettravel")
                    .arg(daySql(in.tanggalBerangkat)));
            for (int r = 0; r < rows->recordCount(); ++r)
                pakets.push_back(rows->valueAt(r, 0).toLongLong());
            if (pakets.empty())
                throw EValidation(QStringLiteral("Data tidak ditemukan"), QStringLiteral("tanggal_berangkat"));
        } else {
            pakets.push_back(in.idPaket.toLongLong());
        }
        // Two workstations saving the same package's manifest wait for
        // each other here; the second then finds and replaces the first's.
        for (qint64 id : pakets)
            LockPaket(tx, id);
        // Read after locking, inside the same transaction as the writes.
        const QHash<qint64, TManifestPeserta> ready = readyRegistrations(tx, pakets);
        std::map<qint64, std::vector<TManifestLine>> linesOf;
        // Every package gets an entry even with no lines, so each package of a day save still gets
        // a manifest written, possibly with no lines.
        for (qint64 id : pakets)
            linesOf[id];
        for (const TManifestLine &line : in.lines) {
            const auto found = ready.constFind(line.idPendaftaran.toLongLong());
            // A line naming a registration outside these packages, or one that is not ready,
            // rejects the whole save.
            Check(found != ready.constEnd(),
                  QStringLiteral("Pendaftaran %1 bukan peserta paket ini yang paspornya sudah siap")
                      .arg(line.idPendaftaran.toLongLong()),
                  QStringLiteral("manifestdtl.idpendaftaran"));
            // Each line goes to its registration's own package, with the texts named in
            // fromRegistration filled in.
            linesOf[found->idPaket].push_back(completed(line, *found));
        }
        std::vector<qint64> saved;
        // std::map iterates by ascending package id, so the returned ids follow package order.
        for (const auto &[idPaket, lines] : linesOf)
            saved.push_back(writeManifest(tx, in, idPaket, lines));
        return saved;
    });
}

void DeleteManifest(TKxConnection &connection, qint64 idManifest)
{
    RequireRight(miManifest, rmDelete);
    connection.inTransaction([idManifest](TKxConnection &tx) {
        // The lines go with their header (on delete cascade), named here
        // too so that a database without the cascade keeps no orphans.
        tx.exec(QStringLiteral("delete from manifestdtl where idmanifest = %1").arg(idManifest));
        tx.exec(QStringLiteral("delete from manifest where idmanifest = %1").arg(idManifest));
    });
}
