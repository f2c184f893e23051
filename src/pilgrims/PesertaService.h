#pragma once

#include "units/FieldDescriptor.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class TKxConnection;

// The values of one pilgrim as the register saves them. Null ids (city,
// birth city, workplace, online origin) are stored as NULL; the region ids
// and the occupation id as 0 when none was chosen. The member initialisers
// are what a new pilgrim starts with, on the screen and from jelavactl.
struct TPesertaInput
{
    QVariant id;                 // null for a new pilgrim
    QString noKtp;
    QString nama;
    QString namaAyah;
    QString namaIbu;
    QString alamat;
    QString telp;
    QString hp;
    QDate tglLahir;              // invalid: not known
    QString jnsKelamin;          // "Laki-laki" or "Perempuan"
    QString golDarah;
    QString agama = QStringLiteral("ISLAM");
    QString statusNikah = QStringLiteral("Belum Nikah");
    QString pekerjaan;
    bool nonAktif = false;
    QVariant idKota;
    QVariant idKotaLahir;
    QVariant idTempatKerja;
    QVariant idPesertaOnline;
    QString jenisMember = QStringLiteral("silver");
    qint64 idPekerjaan = 0;
    QString nip;
    QString jabatan;
    qint64 idPropinsi = 0;
    qint64 idKecamatan = 0;
    qint64 idKelurahan = 0;
    QString pendidikan;
    QString noBpjs;
    QString kewarganegaraan = QStringLiteral("WNI");
    // The photo as JPEG bytes: nullopt leaves the stored photo as it is,
    // an empty array removes it.
    std::optional<QByteArray> img;
};

// The choices of the list columns, as the screen offers them.
const QStringList &JenisKelaminList();
const QStringList &GolDarahList();
const QStringList &StatusNikahList();
const QStringList &JenisMemberList();
const QStringList &PendidikanList();
const QStringList &KewarganegaraanList();

// The columns of a pilgrim (`peserta`) for the register's row, the
// statements and jelavactl. The photo is not among them: it travels apart.
const TFieldSet<TPesertaInput> &PesertaFields();

// Raises EValidation with the message of the first rule the input breaks:
// the name and the sex are required, list columns take only their values,
// texts fit their columns, the photo fits its column.
void ValidatePeserta(const TPesertaInput &input);

// Saves the pilgrim in one transaction and returns its id (the id the
// insert produced for a new one). The identity number must not belong to
// another pilgrim (EValidation naming that pilgrim); the server's unique
// key backs this up against another workstation saving at the same time.
// `last_update` takes the server's clock. Needs the insert (new) or edit
// right of the pilgrim menu.
int SavePeserta(TKxConnection &connection, const TPesertaInput &input);

// Deletes a pilgrim; one that registrations use is refused by the server
// (EDatabaseError 1451). Needs the delete right.
void DeletePeserta(TKxConnection &connection, int idPeserta);

// The stored pilgrim (without the photo), what jelavactl starts from.
TPesertaInput LoadPeserta(TKxConnection &connection, qint64 idPeserta);

// The stored photo of a pilgrim (empty when there is none).
QByteArray LoadPesertaPhoto(TKxConnection &connection, const QVariant &idPeserta);
