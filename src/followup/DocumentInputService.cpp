/*
 * Checks, stores and loads the requirement documents of a registration. SaveInputDokumen checks
 * the insert right and the input, then runs saveInTransaction inside connection.inTransaction.
 * That step locks the registration and its document rows, refuses cancelled registrations and
 * unknown requirements, and deletes the rows of unticked requirements. It then renumbers the kept
 * rows through negative numbers and inserts the new ones. LoadDokumenLines left-joins every
 * requirement to the registration's rows, so the grid also lists requirements that are not ticked.
 * The two field sets describe the header and its lines for ValidateFields.
 */
#include "followup/DocumentInputService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Pictures.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

#include <QHash>
#include <QSet>

namespace {

const QString DocumentLinesTable = QStringLiteral("pendaftardokumen");

// Looks for the JPEG start-of-image marker FF D8 FF in the first three bytes. Buffers of three
// bytes or fewer are refused.
bool isJpeg(const QByteArray &bytes)
{
    return bytes.size() > 3 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8 && quint8(bytes[2]) == 0xFF;
}

int saveInTransaction(TKxConnection &tx, const TInputDokumenInput &in)
{
    const qint64 id = in.idPendaftaran.toLongLong();
    // "for update" locks the registration row until the transaction ends, so two saves of the same
    // registration run one after the other.
    const auto reg = tx.select(QStringLiteral("select batal from pendaftaran where idpendaftaran = %1 for update").arg(id));
    Check(!reg->isEmpty(), QStringLiteral("Data tidak ditemukan"), QStringLiteral("idpendaftaran"));
    // A nonzero batal marks a cancelled registration, whose documents may no longer change.
    Check(reg->valueAt(0, 0).toInt() == 0, QStringLiteral("Pendaftaran sudah dibatalkan"), QStringLiteral("idpendaftaran"));

    // The stored rows by requirement.
    const auto rows = tx.select(QStringLiteral("select idx, idsyarat from pendaftardokumen where idpendaftaran = %1 for update").arg(id));
    // Maps idsyarat to the idx its row holds now. Renumbering uses it to find each kept row at its
    // negated idx.
    QHash<qint64, int> stored;
    for (int r = 0; r < rows->recordCount(); ++r)
        stored.insert(rows->valueAt(r, 1).toLongLong(), rows->valueAt(r, 0).toInt());
    // Editing rows that already exist needs the edit right. A first save needs only the insert
    // right that SaveInputDokumen already checked.
    RequireRight(miInputDokumen, stored.isEmpty() ? rmInsert : rmEdit);

    // Ids are written back as plain numbers, so only integers reach the IN list.
    // ValidateInputDokumen has already required at least one ticked line, so the list is not empty
    // here.
    QStringList ticked;
    std::vector<const TDokumenLine *> lines;
    for (const TDokumenLine &line : in.dokumen)
        if (line.disyaratkan) {
            lines.push_back(&line);
            ticked << QString::number(line.idSyarat.toLongLong());
        }
    // Duplicates were already refused, so the count equals the number of ticked ids only if every
    // one exists. For example, ticked 3 and 7 with only 3 in syarat gives a count of 1 against 2,
    // and the save is refused.
    const auto known = tx.select(QStringLiteral("select count(*) from syarat where idsyarat in (%1)").arg(ticked.join(QLatin1Char(','))));
    Check(known->valueAt(0, 0).toInt() == ticked.size(), QStringLiteral("Persyaratan dokumen tidak ditemukan"), DocumentLinesTable);

    // Untouched pictures stay on the server: the rows of the requirements
    // still ticked are renumbered in place (by way of negative numbers, so
    // that no two rows meet on the key), the others go.
    tx.exec(QStringLiteral("delete from pendaftardokumen where idpendaftaran = %1 and idsyarat not in (%2)")
                .arg(id)
                .arg(ticked.join(QLatin1Char(','))));
    // Negating frees the positive numbers. For example, rows idx 1 (syarat 5) and 2 (syarat 9)
    // become -1 and -2. Reordered as 9, 5, syarat 9 then takes idx 1 from -2 and syarat 5 takes
    // idx 2 from -1, with no clash on the key. Without the negation, the first update would meet
    // the row still at idx 1.
    tx.exec(QStringLiteral("update pendaftardokumen set idx = -idx where idpendaftaran = %1").arg(id));
    int n = 0;
    for (const TDokumenLine *line : lines) {
        ++n;
        const qint64 idSyarat = line->idSyarat.toLongLong();
        // An empty picture is stored as null, so replacing a picture with nothing clears it.
        const QString image = line->img.isEmpty() ? QStringLiteral("null") : QuoteBlob(line->img);
        if (stored.contains(idSyarat)) {
            // The picture column is written only when gantiGambar is set. Otherwise the stored
            // picture stays with its requirement under the new number.
            tx.exec(QStringLiteral("update pendaftardokumen set idx = %1, diserahkan = %2%3 where idpendaftaran = %4 and idx = %5")
                        .arg(n)
                        .arg(line->diserahkan ? 1 : 0)
                        .arg(line->gantiGambar ? QStringLiteral(", img = ") + image : QString())
                        .arg(id)
                        .arg(-stored.value(idSyarat)));
        } else {
            // A new row gets a picture only when gantiGambar is set. Otherwise img starts as null.
            tx.exec(QStringLiteral("insert into pendaftardokumen (idpendaftaran, idx, idsyarat, img, diserahkan) "
                                   "values (%1, %2, %3, %4, %5)")
                        .arg(id)
                        .arg(n)
                        .arg(idSyarat)
                        .arg(line->gantiGambar ? image : QStringLiteral("null"))
                        .arg(line->diserahkan ? 1 : 0));
        }
    }
    // n equals the number of ticked lines, now numbered 1..n in grid order.
    return n;
}

} // namespace

// The set is built once, on the first call. idsyarat is required and img_file is optional.
const TFieldSet<TDokumenLine> &PendaftarDokumenFields()
{
    static const TFieldSet<TDokumenLine> set{
        DocumentLinesTable,
        {
            {QStringLiteral("idsyarat"), &TDokumenLine::idSyarat, QStringLiteral("Nama Dokumen"), 0, ffRequired},
            {QStringLiteral("diserahkan"), &TDokumenLine::diserahkan, QStringLiteral("Diserahkan")},
            {QStringLiteral("img_file"), &TDokumenLine::imgFile, QStringLiteral("Gambar dokumen"), 0, ffOption},
        },
        {}};
    return set;
}

// The header needs idpendaftaran, and its lines are described by PendaftarDokumenFields.
const TFieldSet<TInputDokumenInput> &InputDokumenFields()
{
    static const TFieldSet<TInputDokumenInput> set{
        QStringLiteral("pendaftaran"),
        {
            {QStringLiteral("idpendaftaran"), &TInputDokumenInput::idPendaftaran, QStringLiteral("Data pendaftaran"), 0,
             ffRequired},
        },
        {DetailOf(&TInputDokumenInput::dokumen, &PendaftarDokumenFields)}};
    return set;
}

std::vector<TDokumenLine> LoadDokumenLines(TKxConnection &connection, qint64 idPendaftaran)
{
    // Every requirement appears once. "d.idx is null" sorts linked rows first, in their stored
    // order, followed by unlinked requirements by idsyarat. ifnull gives unlinked ones diserahkan
    // 0.
    const auto rows = connection.select(
        QStringLiteral("select s.idsyarat, s.nama, d.idx, ifnull(d.diserahkan, 0) diserahkan, d.img from syarat s "
                       "left join pendaftardokumen d on d.idsyarat = s.idsyarat and d.idpendaftaran = %1 "
                       "order by d.idx is null, d.idx, s.idsyarat")
            .arg(idPendaftaran));
    std::vector<TDokumenLine> lines;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        TDokumenLine line;
        line.idSyarat = in.integer(r, "idsyarat");
        line.nama = in.text(r, "nama");
        // A requirement counts as ticked only when the registration has a row for it.
        line.disyaratkan = !in.isNull(r, "idx");
        line.diserahkan = in.intValue(r, "diserahkan") != 0;
        if (!in.isNull(r, "img"))
            line.img = in.value(r, "img").toByteArray();
        // gantiGambar stays false, so saving these lines unchanged keeps the stored pictures.
        lines.push_back(line);
    }
    return lines;
}

void CheckDokumenImage(const QByteArray &bytes, const QString &nama)
{
    // An empty buffer means no picture and is accepted.
    if (bytes.isEmpty())
        return;
    // The message states the limit in whole MB: 4 * 1024 * 1024 / (1024 * 1024) gives 4.
    Check(bytes.size() <= MaxDokumenImageBytes,
          QStringLiteral("Gambar dokumen %1 terlalu besar: paling besar %2 MB").arg(nama).arg(MaxDokumenImageBytes / (1024 * 1024)),
          FieldDetail::qualified(DocumentLinesTable, QStringLiteral("img")));
    // The header test is cheap and runs first. The full decode then rejects files that only start
    // like a JPEG.
    Check(isJpeg(bytes) && !DecodePicture(bytes).isNull(),
          QStringLiteral("Gambar dokumen %1 harus berupa gambar JPEG").arg(nama), FieldDetail::qualified(DocumentLinesTable, QStringLiteral("img")));
}

void ValidateInputDokumen(const TInputDokumenInput &in)
{
    ValidateFields(in, InputDokumenFields());
    QSet<qint64> seen;
    // number counts every line, ticked or not, so the row numbers in messages match the grid
    // position.
    int number = 0;
    for (const TDokumenLine &line : in.dokumen) {
        ++number;
        // Unticked lines are neither saved nor checked.
        if (!line.disyaratkan)
            continue;
        Check(!seen.contains(line.idSyarat.toLongLong()),
              QStringLiteral("Dokumen %1 sudah ada di baris lain (baris %2)").arg(line.nama).arg(number),
              FieldDetail::qualified(DocumentLinesTable, QStringLiteral("idsyarat")));
        seen.insert(line.idSyarat.toLongLong());
        // Pictures are checked only when they replace the stored one. A line with no name is named
        // by its row number.
        if (line.gantiGambar)
            CheckDokumenImage(line.img, line.nama.isEmpty() ? QStringLiteral("baris %1").arg(number) : line.nama);
    }
    // At least one requirement must be ticked. This also keeps the IN lists of the save from being
    // empty.
    Check(!seen.isEmpty(), QStringLiteral("Data persyaratan dokumen belum diisi"), DocumentLinesTable);
}

int SaveInputDokumen(TKxConnection &connection, const TInputDokumenInput &input)
{
    // The insert right is checked before anything is read. The edit right is checked inside the
    // transaction, once it is known that rows exist.
    RequireRight(miInputDokumen, rmInsert);
    ValidateInputDokumen(input);
    return connection.inTransaction([&](TKxConnection &tx) { return saveInTransaction(tx, input); });
}
