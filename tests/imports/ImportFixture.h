#pragma once

// What the import tests share: the partner fixture (pilgrims, an
// employee, the USD package 1 for March 2027 with facilities for everybody,
// for men and for women, the IDR package 2, partners 30 and 31) and a way
// to write a pilgrim sheet of rows.

#include "../partners/PartnerFixture.h"
#include "SheetFiles.h"
#include "imports/PesertaImport.h"

#include <QTemporaryDir>

// The headings of the sheets the tests write, in their columns A to L.
inline std::vector<QVariant> PesertaHeadings()
{
    return {QStringLiteral("No"), QStringLiteral("Nama Lengkap"), QStringLiteral("NIK"), QStringLiteral("Tempat Lahir"),
            QStringLiteral("Tgl Lahir"), QStringLiteral("L/P"), QStringLiteral("Alamat"), QStringLiteral("No HP"),
            QStringLiteral("No Paspor"), QStringLiteral("Tgl Paspor"), QStringLiteral("Berlaku"), QStringLiteral("Kantor Imigrasi")};
}

// One pilgrim's row: number, name, NIK, birth place, birth date (text as
// typed), sex, address, phone, and optionally a passport.
inline std::vector<QVariant> PesertaRow(int no, const QString &nama, const QString &nik, const QString &tglLahir = QStringLiteral("17/08/1975"),
                                        const QString &lp = QStringLiteral("L"), const QString &alamat = QStringLiteral("Jl. Merdeka 1"),
                                        const QString &hp = QStringLiteral("+62 812 1111 2222"))
{
    return {no, nama, nik, QStringLiteral("BANDUNG"), tglLahir, lp, alamat, hp};
}

inline std::vector<QVariant> WithPaspor(std::vector<QVariant> row, const QString &nomor, const QVariant &tanggal,
                                        const QVariant &berlaku, const QString &kantor = QStringLiteral("BANDUNG"))
{
    row.resize(8);
    row.insert(row.end(), {nomor, tanggal, berlaku, kantor});
    return row;
}

// A sheet "Jamaah" with a title line, the headings in row 3 and the rows
// from row 4 (as a partner's sheet often is).
inline QString WritePesertaSheet(const QTemporaryDir &dir, const QString &name, const std::vector<std::vector<QVariant>> &rows)
{
    const QString path = dir.filePath(name);
    TestWorkbook book(path);
    book.sheet("Jamaah");
    book.row(0, {QStringLiteral("DAFTAR JAMAAH KBIH AL HIDAYAH")});
    book.row(2, PesertaHeadings());
    for (std::size_t i = 0; i < rows.size(); ++i)
        book.row(int(i) + 3, rows[i]);
    return path;
}

inline QVariant ImportScalar(const QString &sql)
{
    const auto rows = KxDB->FDBCon->select(sql);
    return rows->isEmpty() ? QVariant() : rows->valueAt(0, 0);
}

// What the register and the registrations hold, to compare before and after.
inline QString RegisterChecksum()
{
    QStringList sums;
    for (const char *table : {"peserta", "paspor", "pendaftaran"})
        sums << KxDB->FDBCon->select(QStringLiteral("checksum table %1").arg(QLatin1String(table)))->textAt(0, 1);
    return sums.join(QLatin1Char('/'));
}

inline TImportOptions ImportOptionsFor(const TImportSource &source, const QVariant &idAgen = QVariant())
{
    TImportOptions options;
    options.idAgen = idAgen;
    options.mapping = InitialMapping(*KxDB->FDBCon, source, idAgen);
    return options;
}

inline const TImportRow &RowAt(const TImportResult &result, int baris)
{
    for (const TImportRow &row : result.rows)
        if (row.baris == baris)
            return row;
    static const TImportRow none;
    return none;
}
