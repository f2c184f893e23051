#pragma once

#include "units/FieldDescriptor.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class TKxConnection;

// One column of a manifest kind: a column of the catalogue
// (`kolommanifest.nama`) and the title it prints under.
struct TJenisManifestKolom
{
    QString namaKolom;
    QString judulKolom;
    QString judulAsli;   // the catalogue's title (shown, not saved)
};

// A manifest kind with its columns in print order.
struct TJenisManifestInput
{
    QVariant id;          // null for a new kind
    QString nama;
    std::vector<TJenisManifestKolom> kolom;
};

// The columns of a kind for the form and jelavactl ("jelavactl
// manifest-kind save": idjenismanifest, nama, jenismanifestkolom with
// namakolom and judulkolom in order).
const TFieldSet<TJenisManifestInput> &JenisManifestFields();
const TFieldSet<TJenisManifestKolom> &JenisManifestKolomFields();

// The catalogue of columns a manifest can show, (nama, judul) by title.
std::vector<std::pair<QString, QString>> LoadKolomManifest(TKxConnection &connection);
// A kind's columns in order, with the catalogue's titles.
std::vector<TJenisManifestKolom> LoadJenisManifestKolom(TKxConnection &connection, qint64 idJenis);
TJenisManifestInput LoadJenisManifest(TKxConnection &connection, qint64 idJenis);

// The layout being edited: adding a column already listed replaces its
// title and keeps its place; a new one goes last. Returns its row.
int AddKolom(std::vector<TJenisManifestKolom> &kolom, const QString &namaKolom, const QString &judulKolom,
             const QString &judulAsli = QString());
// Removes the column; false when it is not listed.
bool RemoveKolom(std::vector<TJenisManifestKolom> &kolom, const QString &namaKolom);
// The title the field shows for a chosen column: the one set in the
// layout, else the catalogue's.
QString JudulUntukKolom(const std::vector<TJenisManifestKolom> &kolom, const QString &namaKolom,
                        const QString &judulAsli);

// Checks the name ("Nama Manifest harus diisi", at most 60), the columns
// (each of the catalogue, none twice, titles within 100).
void ValidateJenisManifest(TKxConnection &connection, const TJenisManifestInput &input);

// Saves the kind and its whole column layout (positions 1..n) in one
// transaction and returns its id (the one the insert produced for a new
// kind). When the server refuses any statement nothing is changed and the
// error reads "Data gagal disimpan" followed by the reason. Needs the
// insert (new) or edit right of the manifest kind menu.
qint64 SaveJenisManifest(TKxConnection &connection, const TJenisManifestInput &input);

// Deletes a kind with its columns; a kind that manifests use is refused.
// Needs the delete right.
void DeleteJenisManifest(TKxConnection &connection, qint64 idJenis);
