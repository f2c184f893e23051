#pragma once

#include "units/FieldDescriptor.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// The requirement documents of a registration ("Input Dokumen"): which
// requirements (`syarat`) apply to it, which were handed in, each with a
// scanned picture (`pendaftardokumen`, lines numbered 1..n).

// The largest picture a document keeps (JPEG bytes).
constexpr qsizetype MaxDokumenImageBytes = 4 * 1024 * 1024;

// One requirement as the grid shows it.
struct TDokumenLine
{
    QVariant idSyarat;
    QString nama;                 // "Nama Dokumen"
    bool disyaratkan = false;     // "Syarat": the requirement applies
    bool diserahkan = false;      // "Diserahkan"
    QByteArray img;               // the picture (JPEG), empty: none
    // Whether img replaces the stored picture; otherwise the stored one
    // stays as it is and need not be sent again.
    bool gantiGambar = false;
    QString imgFile;              // jelavactl: a JPEG file to take the picture from
};

struct TInputDokumenInput
{
    QVariant idPendaftaran;
    std::vector<TDokumenLine> dokumen;   // the ticked requirements are those saved
};

// `idpendaftaran` and the lines `pendaftardokumen` (`idsyarat`,
// `diserahkan`, `img_file`); in JSON every line given applies.
const TFieldSet<TInputDokumenInput> &InputDokumenFields();
const TFieldSet<TDokumenLine> &PendaftarDokumenFields();

// Every requirement in order with the registration's rows: ticked when the
// registration has one, with its handed-in mark and picture.
std::vector<TDokumenLine> LoadDokumenLines(TKxConnection &connection, qint64 idPendaftaran);

// A picture a document takes: JPEG bytes that decode, at most
// MaxDokumenImageBytes. Raises EValidation naming the document otherwise.
void CheckDokumenImage(const QByteArray &bytes, const QString &namaDokumen);

// The checks made before anything is read: "Data pendaftaran harus diisi";
// at least one requirement ticked ("Data persyaratan dokumen belum diisi");
// each requirement once; the pictures.
void ValidateInputDokumen(const TInputDokumenInput &input);

// Replaces the registration's documents by the ticked requirements in grid
// order, numbered 1..n, in one transaction on the locked registration; a
// picture not replaced stays with its requirement. Refused: a cancelled
// registration, an unknown requirement. Needs the insert right of the
// document menu (the edit right when the registration has documents
// already). Returns the number of documents stored.
int SaveInputDokumen(TKxConnection &connection, const TInputDokumenInput &input);
