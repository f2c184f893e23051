#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>
#include <QVariant>
#include <optional>

class TKxConnection;

// The partners ("mitra", table `agen`) and their kinds ("Jenis
// Kemitraan"). A partner's deposit balance (`nominaldeposit`) moves only by
// its deposits and is never written here.

// The picked partner kind; a null id when nothing was picked.
struct TDataJnsAgen
{
    QVariant idjnsagen;
    QString nama;

    bool assigned() const { return !idjnsagen.isNull(); }
};

// The picked partner; a null id when nothing was picked.
struct TDataAgen
{
    QVariant idagen;
    QString kode;
    QString nama;
    QString alamat;
    QString telp;
    Decimal nominaldeposit;

    bool assigned() const { return !idagen.isNull(); }
};

struct TJnsAgenInput
{
    QVariant id;
    QString nama;
};
const TFieldSet<TJnsAgenInput> &JnsAgenFields();

// "Jenis mitra harus diisi"; the name within its column. Needs the insert
// or edit right of the partner menu.
qint64 SaveJnsAgen(TKxConnection &connection, const TJnsAgenInput &input);
// A kind that partners use is refused. Delete right.
void DeleteJnsAgen(TKxConnection &connection, qint64 idJnsAgen);

struct TAgenInput
{
    QVariant id;                // null for a new partner
    QString kode;
    QString nama;
    QString alamat;
    QString telp;
    QVariant idJnsAgen;
    QVariant idAgenDari;        // the parent partner, null for none
    QString pinBbm;
    QString noRekening;
    QString email;
    QDate tglGabung;
    Decimal fee;
    bool nonAktif = false;
    // The photo as JPEG bytes: nullopt keeps the stored one, an empty
    // array removes it.
    std::optional<QByteArray> img;
};
// The columns of `agen` (jelavactl "partner save").
const TFieldSet<TAgenInput> &AgenFields();

// The partner register's statement: "select a.*, j.nama jnsagen from agen
// a left join jnsagen j on j.idjnsagen=a.idjnsagen"; callers append their
// extra text (a join and a condition) after it.
QString AgenListSql();

// Checks in this order: "Jenis kemitraan harus diisi", "Kode Mitra harus
// diisi", "Nama Mitra harus diisi"; texts within their columns; a fee not
// below 0.
void ValidateAgen(const TAgenInput &input);

// Saves the partner and returns its id; a code another partner has is
// refused ("Kode Mitra sudah ada"), a partner cannot be its own parent.
// Needs the insert or edit right of the partner menu (42).
qint64 SaveAgen(TKxConnection &connection, const TAgenInput &input);
// A partner with registrations, bookings or deposits is refused by the
// server (1451). Delete right.
void DeleteAgen(TKxConnection &connection, qint64 idAgen);
TAgenInput LoadAgen(TKxConnection &connection, qint64 idAgen);
TDataAgen LoadDataAgen(TKxConnection &connection, qint64 idAgen);

// The partner's photo: the picture scaled down to at most 400 pixels on
// its longer side (a smaller one keeps its size), as JPEG bytes that fit
// the column.
QByteArray AgenPhoto(const QImage &picture);
