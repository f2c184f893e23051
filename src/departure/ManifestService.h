#pragma once

#include "units/FieldDescriptor.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TKxConnection;

// A participant as the manifest form lists it: the registration, the
// pilgrim's birth and passport data and the line's own texts. Every
// column of the catalogue (`kolommanifest`) is here under its name.
struct TManifestPeserta
{
    int idx = 0;                 // print order
    bool saved = false;          // "Simpan": part of the manifest
    qint64 idPendaftaran = 0;
    qint64 idPaket = 0;
    QString namaPaket;
    QString nama;
    QString jkelamin;            // "M" or "F"
    QString kotaLahir;
    QDate tglLahir;
    int umurTahun = 0;           // whole years today
    QString umur;                // "46 th 3 bln"
    QString noPaspor;
    QDate tglPaspor;
    QDate tglBerlaku;
    QString kotaPaspor;
    QString hubungan;
    QString ket;
    QString namaWaris;
    QString hubWaris;
    QDate blnThnBerangkat;       // the package's planned departure
    QDateTime jadwalPulang;
    qint64 idManifest = 0;       // the manifest the row is saved in, 0 when none
    QString cekMedis;            // "Sudah" once a medical check found the pilgrim fit, else "Belum"
    QString vaksin;              // the vaccination of the latest medical check
};

// One line of a manifest as it is saved, in print order.
struct TManifestLine
{
    QVariant idPendaftaran;
    QString hubungan;
    QString ket;
    QString namaWaris;
    QString hubWaris;
    // Columns the caller left out ("hubungan", "ket", "namawaris",
    // "hubwaris"): they are taken from the registration, and "ket" follows
    // the remark rule (RemarkFor).
    QStringList fromRegistration;
};

// A manifest of one package and kind ("Paket Perjalanan"), or of every
// package whose planned departure is a day ("Keberangkatan": no package,
// the day given).
struct TManifestInput
{
    QDateTime tanggal;
    QVariant idKaryawan;
    QString keterangan;
    QVariant idPaket;
    QDate tanggalBerangkat;
    QVariant idJenis;
    std::vector<TManifestLine> lines;

    bool modeHari() const { return idPaket.isNull() && tanggalBerangkat.isValid(); }
};

// A stored manifest's header.
struct TManifestHeader
{
    qint64 id = 0;
    QDateTime tanggal;
    QVariant idKaryawan;
    QString namaKaryawan;
    QString keterangan;
    QVariant idPaket;
    QString namaPaket;
    QVariant idJenis;
    QString namaJenis;
};

// The columns of a manifest for jelavactl ("jelavactl manifest save":
// tanggal, idkaryawan, keterangan, idpakettravel or the option
// tanggal_berangkat, idjenismanifest, and `manifestdtl` in print order).
const TFieldSet<TManifestInput> &ManifestFields();
const TFieldSet<TManifestLine> &ManifestLineFields();

// The remark a listed participant gets when the manifest has no line of
// its own for it: "WOG" for a woman above 45, else nothing.
QString RemarkFor(const QString &jkelamin, int umurTahun);

// The value of a catalogue column ("nama", "tglberlaku" ...) of a row, as
// the grid and the print show it; invalid for an unknown column.
QVariant ManifestColumnValue(const TManifestPeserta &row, const QString &kolom);
// Every column the rows carry, in the catalogue's order, then "ket".
const QStringList &ManifestColumnNames();

// The live registrations of the package whose passport is ready, by name,
// numbered 1..n; ticked when the registration has its passport; remarks
// by RemarkFor.
std::vector<TManifestPeserta> ListManifestPaket(TKxConnection &connection, qint64 idPaket);
// The same for every package whose planned departure is the day, by
// package then name.
std::vector<TManifestPeserta> ListManifestHari(TKxConnection &connection, const QDate &day);

bool LoadManifestHeader(TKxConnection &connection, qint64 idManifest, TManifestHeader &header);
// The package's ready registrations joined to the manifest's lines: the
// saved ones first in their order with their own texts, then the rest
// (remarks by RemarkFor), numbered 1..n.
std::vector<TManifestPeserta> LoadManifestPeserta(TKxConnection &connection, const TManifestHeader &header);

// The lines of saved manifests with their participants' data, by package
// name, manifest and print order; only live registrations whose passport
// is ready (what the prints show).
std::vector<TManifestPeserta> LoadManifestLines(TKxConnection &connection, const std::vector<qint64> &idManifest);

// Swaps the print order of a row with the one above (-1) or below (+1);
// false at the first or last row. The rows stay ordered by idx.
bool MoveManifestRow(std::vector<TManifestPeserta> &rows, int row, int direction);
// The ticked rows in print order, as the save takes them.
std::vector<TManifestLine> ManifestLinesOf(const std::vector<TManifestPeserta> &rows);

// "Karyawan harus diisi", "Keterangan harus diisi", then the package (or
// day), the kind, the date, the lines' texts and no participant twice.
void ValidateManifest(const TManifestInput &input);

// Saves in one transaction and returns the manifests written. Per package
// (the one given, or every package of the day that has ready
// participants; their rows locked first), the manifest of that package
// and kind is replaced under its own id, or made: header with date,
// employee, user and remark, and its lines 1..n in the given order (in
// day mode the lines of each package). Lines must be live registrations
// of the package with their passport ready. Needs the insert or edit
// right of the manifest menu.
std::vector<qint64> SaveManifest(TKxConnection &connection, const TManifestInput &input);

// Deletes a manifest with its lines. Needs the delete right.
void DeleteManifest(TKxConnection &connection, qint64 idManifest);
