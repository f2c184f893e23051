/*
 * Loads and saves the facilities of a travel package: which goods items it gives, how many and for
 * whom. LoadFasilitas returns every goods item with the package's own values merged in.
 * SaveFasilitas validates first, then in one transaction writes the ticked lines that have a
 * quantity as rows numbered 1..n and deletes any rows past n. The stored rule (ticked, with a
 * quantity above 0) is shared by counting, validation and writing, so all three agree on which
 * lines become rows.
 */
#include "pilgrims/FasilitasService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

namespace {

// The single rule for which lines become rows: an unticked line, or a ticked one with quantity 0,
// is skipped.
bool stored(const TFasilitasLine &line)
{
    return line.fasilitas && line.qty > Decimal(0);
}

int writeFasilitas(TKxConnection &tx, qint64 idPaket, const std::vector<TFasilitasLine> &lines)
{
    const auto existing =
        tx.select(QStringLiteral("select count(*) from fasilitas where idpakettravel = %1").arg(idPaket));
    // The right needed depends on whether the package already has rows: with none it is the insert
    // right, with any it is the edit right.
    RequireRight(miFasilitasPaket, existing->valueAt(0, 0).toLongLong() > 0 ? rmEdit : rmInsert);
    TKxSQL sql;
    sql.InsertMode = 2;
    // The package and line number identify a row, so they are kept out of the columns an existing
    // row gets updated with.
    sql.NoUpdateFields = QStringList{QStringLiteral("idpakettravel"), QStringLiteral("idx")};
    int idx = 0;
    for (const TFasilitasLine &line : lines) {
        if (!stored(line))
            continue;
        // idx counts only stored lines, so rows are numbered 1..n without gaps wherever the
        // skipped lines sit.
        ++idx;
        AddLineRow(sql, line, FasilitasFields(),
                   {{QStringLiteral("idpakettravel"), QString::number(idPaket)},
                    {QStringLiteral("idx"), QString::number(idx)}});
    }
    // With no stored line, no insert is issued at all.
    if (idx > 0)
        tx.exec(sql.InsertText());
    // Removes rows numbered above the last one written. For example, a package that had 5 rows and
    // now saves 3 has rows 1..3 overwritten and rows 4 and 5 deleted.
    tx.exec(QStringLiteral("delete from fasilitas where idpakettravel = %1 and idx > %2").arg(idPaket).arg(idx));
    return idx;
}

} // namespace

const TFieldSet<TFasilitasLine> &FasilitasFields()
{
    static const TFieldSet<TFasilitasLine> set{
        QStringLiteral("fasilitas"),
        {
            {QStringLiteral("idbarang"), &TFasilitasLine::idBarang, QStringLiteral("Nama Barang"), 0, ffRequired},
            {QStringLiteral("namabarang"), &TFasilitasLine::namaBarang, QStringLiteral("Nama Barang"), 0, ffNoWrite},
            {QStringLiteral("qty"), &TFasilitasLine::qty, QStringLiteral("Qty")},
            {QStringLiteral("untuk"), &TFasilitasLine::untuk, QStringLiteral("Untuk"), 0, 0, &UntukList()},
        },
        {}};
    return set;
}

const TFieldSet<TFasilitasInput> &FasilitasInputFields()
{
    static const TFieldSet<TFasilitasInput> set{
        QStringLiteral("fasilitaspaket"),
        {{QStringLiteral("idpakettravel"), &TFasilitasInput::idPaket, QStringLiteral("Paket perjalanan"), 0, ffKey}},
        {DetailOf(&TFasilitasInput::lines, &FasilitasFields)}};
    return set;
}

const QStringList &UntukList()
{
    static const QStringList list{QStringLiteral("semua"), QStringLiteral("laki-laki"), QStringLiteral("perempuan")};
    return list;
}

bool LoadPaketNama(TKxConnection &connection, qint64 idPaket, QString &nama, QString &deskripsi)
{
    const auto row =
        connection.select(QStringLiteral("select nama, deskripsi from pakettravel where idpakettravel = %1").arg(idPaket));
    // On false, nama and deskripsi are left untouched.
    if (row->isEmpty())
        return false;
    nama = row->textAt(0, 0);
    deskripsi = row->textAt(0, 1);
    return true;
}

std::vector<TFasilitasLine> LoadFasilitas(TKxConnection &connection, qint64 idPaket)
{
    // The left join from barang gives every goods item a line. Items the package lacks get qty 0,
    // fasilitas false and untuk "semua". Sorting on "f.idx is null" puts the package's items first
    // in stored order, then the rest by name and id.
    const auto rows = connection.select(
        QStringLiteral("select b.idbarang, b.nama, coalesce(f.qty, 0) as qty, f.idpakettravel is not null as fasilitas, "
                       "coalesce(f.untuk, 'semua') as untuk from barang b "
                       "left join fasilitas f on f.idbarang = b.idbarang and f.idpakettravel = %1 "
                       "order by f.idx is null, f.idx, b.nama, b.idbarang")
            .arg(idPaket));
    std::vector<TFasilitasLine> lines;
    const TKxRowReader in(*rows);
    lines.reserve(std::size_t(in.count()));
    for (int r = 0; r < in.count(); ++r) {
        TFasilitasLine line;
        line.idBarang = in.integer(r, "idbarang");
        line.namaBarang = in.text(r, "nama");
        line.qty = in.decimal(r, "qty");
        // The "is not null" expression is read as an integer and turned into the tick.
        line.fasilitas = in.intValue(r, "fasilitas") != 0;
        line.untuk = in.text(r, "untuk");
        lines.push_back(line);
    }
    return lines;
}

int FirstLineWithoutQty(const std::vector<TFasilitasLine> &lines)
{
    // Returns a position in the given vector, counting unticked lines too.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].fasilitas && lines[i].qty <= Decimal(0))
            return int(i);
    return -1;
}

int CountFasilitas(const std::vector<TFasilitasLine> &lines)
{
    return int(std::count_if(lines.begin(), lines.end(), stored));
}

void ValidateFasilitas(qint64 idPaket, const std::vector<TFasilitasLine> &lines)
{
    Check(idPaket > 0, QStringLiteral("Paket perjalanan harus diisi"), QStringLiteral("idpakettravel"));
    // A ticked line with quantity 0 fails here, before the emptiness check. So ticking one item
    // without a quantity reports the missing quantity rather than empty data.
    Check(FirstLineWithoutQty(lines) < 0, QStringLiteral("Jumlah harus diisi"), QStringLiteral("fasilitas.qty"));
    Check(CountFasilitas(lines) > 0, QStringLiteral("Data masih kosong"));
    // Only stored lines have their untuk checked; an unticked line may hold any text.
    for (const TFasilitasLine &line : lines)
        if (stored(line))
            Check(UntukList().contains(line.untuk),
                  QStringLiteral("Untuk \"%1\" tidak dikenal pada %2").arg(line.untuk, line.namaBarang),
                  QStringLiteral("fasilitas.untuk"));
}

int SaveFasilitas(TKxConnection &connection, qint64 idPaket, const std::vector<TFasilitasLine> &lines)
{
    ValidateFasilitas(idPaket, lines);
    // Validation runs before the transaction, so invalid input opens none; the rights check
    // happens inside writeFasilitas.
    return connection.inTransaction([&](TKxConnection &tx) { return writeFasilitas(tx, idPaket, lines); });
}

int SaveFasilitas(TKxConnection &connection, const TFasilitasInput &input)
{
    return SaveFasilitas(connection, input.idPaket, input.lines);
}
