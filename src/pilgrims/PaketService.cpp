/*
 * Reads, checks, saves and deletes travel packages together with their airline lines. Two field
 * sets map the package and airline columns to struct members, with labels, limits and flags; the
 * same sets drive writing (SetColumns, AddLineRow), reading (ReadFields) and ValidateFields.
 * SavePaket checks the user's right, then trims, rounds, fills in the duration and validates
 * before it touches the database. In one transaction it then records the old row for the audit
 * trail, upserts the package, replaces its airlines under the id that came back, and records the
 * audit entry. The remaining helpers supply the airline and package-kind lists and report which
 * flight legs a package lacks.
 */
#include "pilgrims/PaketService.h"

#include "access/MenuIndex.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <algorithm>

namespace {

// harga is DECIMAL(17,2): fifteen digits before the point.
const Decimal MaxHarga = DecimalColumnLimit(17, 2);
constexpr int MaxQuota = 32767;   // SMALLINT

// Replaces the airlines of a package inside the package's transaction.
void writePaketMaskapai(TKxConnection &tx, qint64 idPaket, const std::vector<TPaketMaskapai> &lines)
{
    // Every line of the package is deleted and the given lines are inserted again in one multi-row
    // insert, each with the package id; an empty list leaves the package with no airlines.
    tx.exec(QStringLiteral("delete from pakettravelmaskapai where idpakettravel = %1").arg(idPaket));
    if (lines.empty())
        return;
    TKxSQL sql;
    for (const TPaketMaskapai &line : lines)
        AddLineRow(sql, line, PaketMaskapaiFields(), {{QStringLiteral("idpakettravel"), QString::number(idPaket)}});
    tx.exec(sql.InsertText());
}

} // namespace

const TFieldSet<TPaketMaskapai> &PaketMaskapaiFields()
{
    // Built once, on the first call; namamaskapai comes from the airline join and is never
    // written, and status takes StatusMaskapaiList as its list of values.
    static const TFieldSet<TPaketMaskapai> set{
        QStringLiteral("pakettravelmaskapai"),
        {
            {QStringLiteral("idmaskapai"), &TPaketMaskapai::idMaskapai, QStringLiteral("Nama Maskapai"), 0, ffRequired},
            {QStringLiteral("namamaskapai"), &TPaketMaskapai::namaMaskapai, QStringLiteral("Nama Maskapai"), 0, ffNoWrite},
            {QStringLiteral("status"), &TPaketMaskapai::status, QStringLiteral("Status maskapai"), 0, ffNullIfEmpty,
             &StatusMaskapaiList()},
            {QStringLiteral("transit"), &TPaketMaskapai::transit, QStringLiteral("Transit")},
        },
        {}};
    return set;
}

const TFieldSet<TPaketInput> &PaketFields()
{
    // The detail entry ties the maskapai member to the airline field set, so the package set also
    // covers its airline lines.
    static const TFieldSet<TPaketInput> set{
        QStringLiteral("pakettravel"),
        {
            {QStringLiteral("idpakettravel"), &TPaketInput::id, QStringLiteral("Paket perjalanan"), 0, ffKey},
            {QStringLiteral("nama"), &TPaketInput::nama, QStringLiteral("Nama paket perjalanan"), 100, ffRequired},
            {QStringLiteral("idjnspaket"), &TPaketInput::idJnsPaket, QStringLiteral("Jenis paket"), 0, ffRequired},
            {QStringLiteral("kodeuang"), &TPaketInput::kodeUang, QStringLiteral("Mata uang"), 3, ffRequired},
            {QStringLiteral("harga"), &TPaketInput::harga, QStringLiteral("Harga normal"), 0, ffRequired},
            {QStringLiteral("quota"), &TPaketInput::quota, QStringLiteral("Quota"), 0, ffRequired},
            {QStringLiteral("deskripsi"), &TPaketInput::deskripsi, QStringLiteral("Deskripsi"), 250},
            {QStringLiteral("lamawaktu"), &TPaketInput::lamaWaktu, QStringLiteral("Lama waktu"), 20},
            {QStringLiteral("airlines"), &TPaketInput::airlines, QStringLiteral("Airlines"), 250},
            {QStringLiteral("akomodasi"), &TPaketInput::akomodasi, QStringLiteral("Akomodasi"), 250},
            {QStringLiteral("nonaktif"), &TPaketInput::nonAktif, QStringLiteral("Non aktif")},
            {QStringLiteral("blnthnberangkat"), &TPaketInput::blnThnBerangkat, QStringLiteral("Rencana berangkat")},
            {QStringLiteral("jadwalpulang"), &TPaketInput::jadwalPulang, QStringLiteral("Rencana pulang")},
            {QStringLiteral("berangkat"), &TPaketInput::berangkat, QStringLiteral("Berangkat")},
            {QStringLiteral("idtipekamar"), &TPaketInput::idTipeKamar, QStringLiteral("Tipe kamar")},
        },
        {DetailOf(&TPaketInput::maskapai, &PaketMaskapaiFields)}};
    return set;
}

const QStringList &StatusMaskapaiList()
{
    static const QStringList list{QStringLiteral("berangkat"), QStringLiteral("pulang"), QStringLiteral("transit")};
    return list;
}

TPaketInput NewPaket(const QDate &today)
{
    TPaketInput in;
    // Only the departure date is filled in, with the given day; every other field keeps its
    // default.
    in.blnThnBerangkat = today;
    return in;
}

QString LamaWaktu(const QDate &berangkat, const QDate &pulang)
{
    // A missing date or a return before departure gives an empty text.
    if (!berangkat.isValid() || !pulang.isValid() || pulang < berangkat)
        return QString();
    // Both ends count: departing on the 1st and returning on the 9th gives daysTo 8, so the text
    // is "9 Hr".
    return QStringLiteral("%1 Hr").arg(berangkat.daysTo(pulang) + 1);
}

void ValidatePaket(const TPaketInput &in)
{
    // The field-set rules run first; the price, quota and date checks follow.
    ValidateFields(in, PaketFields());
    NotNegative(in.harga, QStringLiteral("Harga normal"), QStringLiteral("harga"));
    AtMost(in.harga, MaxHarga, QStringLiteral("Harga normal"), QStringLiteral("harga"));
    Check(in.quota > 0 && in.quota <= MaxQuota, QStringLiteral("Quota harus antara 1 dan %1").arg(MaxQuota),
          QStringLiteral("quota"));
    // The departure is taken at midnight, so a return on the departure day at any hour passes and
    // a return on the day before fails.
    Check(!(in.blnThnBerangkat.isValid() && in.jadwalPulang.isValid()
            && QDateTime(in.blnThnBerangkat, QTime(0, 0)) > in.jadwalPulang),
          QStringLiteral("Tanggal pulang tidak boleh kurang dari tanggal berangkat"), QStringLiteral("jadwalpulang"));
}

int SavePaket(TKxConnection &connection, const TPaketInput &input)
{
    // A null id needs the insert right and any other id the edit right, checked before any work is
    // done.
    RequireRight(miPaketPerjalanan, input.id.isNull() ? rmInsert : rmEdit);
    TPaketInput in = input;
    // Trimmed before validation, so the required and length checks see the text without
    // surrounding spaces.
    for (QString *text : {&in.nama, &in.deskripsi, &in.lamaWaktu, &in.airlines, &in.akomodasi, &in.kodeUang})
        *text = text->trimmed();
    in.harga = in.harga.rounded(2);
    // A duration is derived only when none was typed, e.g. "9 Hr" for departure on the 1st and
    // return on the 9th.
    if (in.lamaWaktu.isEmpty())
        in.lamaWaktu = LamaWaktu(in.blnThnBerangkat, in.jadwalPulang.date());
    ValidatePaket(in);
    TKxSQL values;
    SetColumns(values, in, PaketFields());
    // bulanke holds the departure month, e.g. 3 for a March departure, or SQL null without a
    // departure date.
    values.Set(QStringLiteral("bulanke"), in.blnThnBerangkat.isValid() ? QString::number(in.blnThnBerangkat.month())
                                                                       : QStringLiteral("null"));
    return connection.inTransaction([&](TKxConnection &tx) {
        // The package's row, its price with it, in the audit trail.
        TAuditedRow audit(tx, QStringLiteral("pakettravel"), QStringLiteral("idpakettravel"));
        // Only an existing package has an old row to capture for the audit trail.
        if (!in.id.isNull())
            audit.before(in.id);
        // The airlines go under the id the insert produced, never under one
        // guessed earlier: another workstation may have taken it.
        const qint64 id = TKxSQL::UpsertById(tx, QStringLiteral("pakettravel"), QStringLiteral("idpakettravel"),
                                             in.id, values);
        writePaketMaskapai(tx, id, in.maskapai);
        audit.record(in.id.isNull() ? aaTambah : aaUbah, id);
        return int(id);
    });
}

TPaketInput LoadPaket(TKxConnection &connection, qint64 idPaket)
{
    const auto row = connection.select(
        QStringLiteral("select * from pakettravel where idpakettravel = %1").arg(idPaket));
    // An id with no row gives the gone message as a validation error.
    if (row->isEmpty())
        throw EValidation(GoneMessage());
    TPaketInput in;
    // Each field of the set is read by column name from the single row returned.
    ReadFields(in, PaketFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->valueAt(0, row->requireField(c)); });
    in.maskapai = LoadPaketMaskapai(connection, idPaket);
    return in;
}

std::vector<TPaketMaskapai> LoadPaketMaskapai(TKxConnection &connection, const QVariant &idPaket)
{
    std::vector<TPaketMaskapai> lines;
    // A package not yet saved has no lines, and no query is run.
    if (idPaket.isNull())
        return lines;
    // The left join keeps lines whose airline row no longer exists, with an empty name; ordering
    // by line id returns them in the order they were written.
    const auto rows = connection.select(
        QStringLiteral("select pm.idmaskapai, m.namamaskapai, pm.status, pm.transit from pakettravelmaskapai pm "
                       "left join maskapai m on m.idmaskapai = pm.idmaskapai where pm.idpakettravel = %1 "
                       "order by pm.idpakettravelmaskapai")
            .arg(idPaket.toLongLong()));
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        TPaketMaskapai line;
        line.idMaskapai = in.integer(r, "idmaskapai");
        line.namaMaskapai = in.text(r, "namamaskapai");
        line.status = in.text(r, "status");
        // Any non-zero transit value counts as transit.
        line.transit = in.intValue(r, "transit") != 0;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::pair<qint64, QString>> LoadMaskapaiList(TKxConnection &connection)
{
    std::vector<std::pair<qint64, QString>> list;
    const auto rows = connection.select(
        QStringLiteral("select idmaskapai, namamaskapai from maskapai order by namamaskapai, idmaskapai"));
    for (int r = 0; r < rows->recordCount(); ++r)
        list.emplace_back(rows->valueAt(r, 0).toLongLong(), rows->textAt(r, 1));
    return list;
}

void DeletePaket(TKxConnection &connection, qint64 idPaket)
{
    RequireRight(miPaketPerjalanan, rmDelete);
    // The airline lines are removed before the package row, and both deletes and the audit entry
    // commit or fail together.
    connection.inTransaction([idPaket](TKxConnection &tx) {
        TAuditedRow audit(tx, QStringLiteral("pakettravel"), QStringLiteral("idpakettravel"));
        audit.before(idPaket);
        tx.exec(QStringLiteral("delete from pakettravelmaskapai where idpakettravel = %1").arg(idPaket));
        tx.exec(QStringLiteral("delete from pakettravel where idpakettravel = %1").arg(idPaket));
        audit.record(aaHapus, idPaket);
    });
}

QStringList LoadJenisPerjalanan(TKxConnection &connection)
{
    // "Haji", "Umroh" and "Wisata" first, then the other kinds typed so far
    // (the column is free text). Journal posting books Hajj revenue for the
    // kind "haji" in any letter case, so a Haji Plus package is of kind Haji.
    QStringList list{QStringLiteral("Haji"), QStringLiteral("Umroh"), QStringLiteral("Wisata")};
    const auto rows = connection.select(QStringLiteral(
        "select distinct trim(jenis) as jenis from jnspaket where trim(coalesce(jenis, '')) <> '' order by 1"));
    for (int r = 0; r < rows->recordCount(); ++r)
        if (!list.contains(rows->textAt(r, 0), Qt::CaseInsensitive))
            list << rows->textAt(r, 0);
    return list;
}

QStringList MissingFlightLegs(const std::vector<TPaketMaskapai> &maskapai)
{
    QStringList missing;
    // A leg counts as present only on a line with an airline that is not marked transit and whose
    // status equals the leg, ignoring case and surrounding spaces; with no lines, both legs are
    // returned, "berangkat" first.
    for (const QString &leg : {QStringLiteral("berangkat"), QStringLiteral("pulang")}) {
        const bool found = std::any_of(maskapai.begin(), maskapai.end(), [&](const TPaketMaskapai &m) {
            return m.idMaskapai > 0 && !m.transit && m.status.trimmed().compare(leg, Qt::CaseInsensitive) == 0;
        });
        if (!found)
            missing << leg;
    }
    return missing;
}

QString MissingFlightQuestion(const QStringList &legs)
{
    // The legs are joined with " dan ", so with both missing the text names "berangkat dan pulang"
    // in both places.
    return QStringLiteral("Paket belum mempunyai maskapai %1 (bukan transit). Penjadwalan keberangkatan mengambil "
                          "pesawat berangkat dan pulang dari maskapai paket.\r\nSimpan paket tanpa maskapai %1?")
        .arg(legs.join(QStringLiteral(" dan ")));
}
