/*
 * Keeps manifest kinds, each a named kind with an ordered list of catalogue columns and the titles
 * they print under. The field sets describe a kind and its column detail for validation. The
 * loaders read the catalogue (kolommanifest) and a kind's stored columns. AddKolom, RemoveKolom
 * and JudulUntukKolom edit or query a column list in memory without touching the database.
 * SaveJenisManifest trims and validates the input, then upserts the kind and rewrites all its
 * column rows in one transaction; DeleteJenisManifest refuses a kind that a manifest still names.
 */
#include "departure/JenisManifestService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

#include <QSet>
#include <algorithm>

// Built once on first call and reused afterwards. namakolom is required and both texts are limited
// to 100; the detail entry in JenisManifestFields ties this set to TJenisManifestInput::kolom.
const TFieldSet<TJenisManifestKolom> &JenisManifestKolomFields()
{
    static const TFieldSet<TJenisManifestKolom> set{
        QStringLiteral("jenismanifestkolom"),
        {
            {QStringLiteral("namakolom"), &TJenisManifestKolom::namaKolom, QStringLiteral("Nama Kolom"), 100, ffRequired},
            {QStringLiteral("judulkolom"), &TJenisManifestKolom::judulKolom, QStringLiteral("Judul Kolom"), 100},
        },
        {}};
    return set;
}

const TFieldSet<TJenisManifestInput> &JenisManifestFields()
{
    // idjenismanifest is the key field. The detail entry attaches the column field set to
    // TJenisManifestInput::kolom, so a kind and its columns are described together.
    static const TFieldSet<TJenisManifestInput> set{
        QStringLiteral("jenismanifest"),
        {
            {QStringLiteral("idjenismanifest"), &TJenisManifestInput::id, QStringLiteral("Jenis Manifest"), 0, ffKey},
            {QStringLiteral("nama"), &TJenisManifestInput::nama, QStringLiteral("Nama Manifest"), 60, ffRequired},
        },
        {DetailOf(&TJenisManifestInput::kolom, &JenisManifestKolomFields)}};
    return set;
}

std::vector<std::pair<QString, QString>> LoadKolomManifest(TKxConnection &connection)
{
    // Sorted by title, then by name, so the pick list reads alphabetically by title. An empty
    // catalogue gives an empty list.
    const auto rows = connection.select(QStringLiteral("select nama, judul from kolommanifest order by judul, nama"));
    std::vector<std::pair<QString, QString>> list;
    for (int r = 0; r < rows->recordCount(); ++r)
        list.emplace_back(rows->textAt(r, 0), rows->textAt(r, 1));
    return list;
}

std::vector<TJenisManifestKolom> LoadJenisManifestKolom(TKxConnection &connection, qint64 idJenis)
{
    // The left join keeps a stored column even when the catalogue has no row of that name. Rows
    // come in kolomke order, which is the 1..n position SaveJenisManifest writes, with namakolom
    // breaking ties.
    const auto rows = connection.select(
        QStringLiteral("select j.namakolom, j.judulkolom, k.judul from jenismanifestkolom j "
                       "left join kolommanifest k on k.nama = j.namakolom where j.idjenismanifest = %1 "
                       "order by j.kolomke, j.namakolom")
            .arg(idJenis));
    std::vector<TJenisManifestKolom> kolom;
    for (int r = 0; r < rows->recordCount(); ++r)
        kolom.push_back({rows->textAt(r, 0), rows->textAt(r, 1), rows->textAt(r, 2)});
    return kolom;
}

TJenisManifestInput LoadJenisManifest(TKxConnection &connection, qint64 idJenis)
{
    const auto row =
        connection.select(QStringLiteral("select nama from jenismanifest where idjenismanifest = %1").arg(idJenis));
    // An unknown id is reported as a validation error on the idjenismanifest field rather than
    // returned as an empty kind.
    if (row->isEmpty())
        throw EValidation(QStringLiteral("Data tidak ditemukan"), QStringLiteral("idjenismanifest"));
    TJenisManifestInput in;
    in.id = idJenis;
    in.nama = row->textAt(0, 0);
    in.kolom = LoadJenisManifestKolom(connection, idJenis);
    return in;
}

// A linear search by namaKolom. For example, with [nama, nopaspor], adding nopaspor with a new
// title updates index 1 and returns 1, while adding tgllahir appends it and returns 2.
int AddKolom(std::vector<TJenisManifestKolom> &kolom, const QString &namaKolom, const QString &judulKolom,
             const QString &judulAsli)
{
    for (int i = 0; i < int(kolom.size()); ++i) {
        TJenisManifestKolom &k = kolom[std::size_t(i)];
        if (k.namaKolom == namaKolom) {
            k.judulKolom = judulKolom;
            // An empty judulAsli keeps the catalogue title already held, so a caller that only
            // changes the title need not pass it again.
            if (!judulAsli.isEmpty())
                k.judulAsli = judulAsli;
            return i;
        }
    }
    kolom.push_back({namaKolom, judulKolom, judulAsli});
    return int(kolom.size()) - 1;
}

bool RemoveKolom(std::vector<TJenisManifestKolom> &kolom, const QString &namaKolom)
{
    // Only the first entry with that name is erased.
    const auto it = std::find_if(kolom.begin(), kolom.end(),
                                 [&](const TJenisManifestKolom &k) { return k.namaKolom == namaKolom; });
    if (it == kolom.end())
        return false;
    kolom.erase(it);
    return true;
}

QString JudulUntukKolom(const std::vector<TJenisManifestKolom> &kolom, const QString &namaKolom,
                        const QString &judulAsli)
{
    // The first entry with that name and a non-empty title wins. A listed column with an empty
    // title, or a column that is not listed, falls back to judulAsli.
    for (const TJenisManifestKolom &k : kolom)
        if (k.namaKolom == namaKolom && !k.judulKolom.isEmpty())
            return k.judulKolom;
    return judulAsli;
}

void ValidateJenisManifest(TKxConnection &connection, const TJenisManifestInput &in)
{
    // Field rules run first (required name, lengths). Then each column is checked against the
    // catalogue as it is in the database now.
    ValidateFields(in, JenisManifestFields());
    QSet<QString> catalogue;
    for (const auto &[nama, judul] : LoadKolomManifest(connection))
        catalogue.insert(nama);
    QSet<QString> seen;
    // Rows are counted from 1 so that the messages name the row the user sees.
    int number = 0;
    for (const TJenisManifestKolom &k : in.kolom) {
        ++number;
        Check(catalogue.contains(k.namaKolom),
              QStringLiteral("Kolom \"%1\" tidak dikenal (baris %2)").arg(k.namaKolom).arg(number),
              QStringLiteral("jenismanifestkolom.namakolom"));
        Check(!seen.contains(k.namaKolom),
              QStringLiteral("Kolom \"%1\" tercantum dua kali (baris %2)").arg(k.namaKolom).arg(number),
              QStringLiteral("jenismanifestkolom.namakolom"));
        // seen is filled only after both checks, so a name at rows 2 and 5 is reported at row 5.
        seen.insert(k.namaKolom);
    }
}

qint64 SaveJenisManifest(TKxConnection &connection, const TJenisManifestInput &input)
{
    // A null id means a new kind and asks for the insert right; any other id asks for the edit
    // right.
    RequireRight(miJenisManifest, input.id.isNull() ? rmInsert : rmEdit);
    // Trimming works on a copy, so the caller's input is unchanged. Validation sees the trimmed
    // texts, so a name of spaces only counts as empty.
    TJenisManifestInput in = input;
    in.nama = in.nama.trimmed();
    for (TJenisManifestKolom &k : in.kolom) {
        k.namaKolom = k.namaKolom.trimmed();
        k.judulKolom = k.judulKolom.trimmed();
    }
    ValidateJenisManifest(connection, in);
    TKxSQL values;
    values.Set(QStringLiteral("nama"), QuoteStr(in.nama));
    try {
        return connection.inTransaction([&](TKxConnection &tx) {
            // The layout goes with its kind: a failure leaves the kind and
            // its old columns as they were.
            const qint64 id = TKxSQL::UpsertById(tx, QStringLiteral("jenismanifest"),
                                                 QStringLiteral("idjenismanifest"), in.id, values);
            // Every column row of the kind is deleted and written again. Positions therefore stay
            // 1..n with no gaps, a removed column disappears, and an empty list leaves the kind
            // with no columns.
            tx.exec(QStringLiteral("delete from jenismanifestkolom where idjenismanifest = %1").arg(id));
            if (!in.kolom.empty()) {
                TKxSQL sql;
                sql.TableName = QStringLiteral("jenismanifestkolom");
                sql.Fields = {QStringLiteral("idjenismanifest"), QStringLiteral("kolomke"), QStringLiteral("namakolom"),
                              QStringLiteral("judulkolom")};
                // position is pre-incremented, so the first column gets kolomke 1.
                int position = 0;
                for (const TJenisManifestKolom &k : in.kolom)
                    sql.AddRow({QString::number(id), QString::number(++position), QuoteStr(k.namaKolom),
                                QuoteStr(k.judulKolom)});
                // All columns go in as the one statement built from the rows added above.
                tx.exec(sql.InsertText());
            }
            return id;
        });
    } catch (const EDatabaseError &e) {
        throw EProgramError(QStringLiteral("Data gagal disimpan\r\n") + TKxDB::DataErrorMessage(e));
    }
}

void DeleteJenisManifest(TKxConnection &connection, qint64 idJenis)
{
    RequireRight(miJenisManifest, rmDelete);
    connection.inTransaction([idJenis](TKxConnection &tx) {
        const auto used = tx.select(
            QStringLiteral("select count(*) from manifest where idjenismanifest = %1").arg(idJenis));
        // count(*) yields exactly one row, and its value is zero when no manifest names the kind.
        Check(used->valueAt(0, 0).toLongLong() == 0,
              QStringLiteral("Jenis manifest ini sudah dipakai manifest, tidak bisa dihapus"));
        // The columns are deleted before the kind itself, in the same transaction as the usage
        // count.
        tx.exec(QStringLiteral("delete from jenismanifestkolom where idjenismanifest = %1").arg(idJenis));
        tx.exec(QStringLiteral("delete from jenismanifest where idjenismanifest = %1").arg(idJenis));
    });
}
