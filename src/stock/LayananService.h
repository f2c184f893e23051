#pragma once

#include "units/FieldDescriptor.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class TKxConnection;

// A travel service (ticketing, hotel, land arrangement, visa) as the
// service register saves it: who provides it, its unit and kind, and
// whether it works against a deposit. Its deposit balance
// (`nominaldeposit`) moves only by deposit entries and its `stok` is 0 at
// creation; neither is ever written here.
struct TLayananInput
{
    QVariant id;                 // null for a new service
    QString namaLayanan;
    QString penyedia;            // "Rekanan" or "Sendiri"
    QVariant idPerushPenyedia;   // the supplying company (perusahaan.idprsh)
    QString satuan;
    QString jenisLayanan;        // "Tiketing", "Hotel", "LA" or "Visa"
    bool deposit = false;
};

const QStringList &PenyediaList();
const QStringList &JenisLayananList();

// The columns of `layanan` (jelavactl "service save").
const TFieldSet<TLayananInput> &LayananFields();

// The register's statement (with the supplier's name); callers add
// conditions after it (" AND deposit=1 ").
QString LayananListSql();

// "Nama Layanan", "Penyedia" and "Jenis Layanan" required in that order
// (each "<caption> harus diisi"), the supplier kind and the service kind
// one of their lists, texts within their columns.
void ValidateLayanan(const TLayananInput &input);

// Saves the service and returns its id: a new one with `stok` 0, an edit
// without touching `stok` or `nominaldeposit`. Needs the insert or edit
// right of the service menu.
qint64 SaveLayanan(TKxConnection &connection, const TLayananInput &input);

// Deletes a service; one with deposits or purchases is refused by the
// server (EDatabaseError 1451). Needs the delete right.
void DeleteLayanan(TKxConnection &connection, qint64 idLayanan);

// The stored service (what jelavactl starts from).
TLayananInput LoadLayanan(TKxConnection &connection, qint64 idLayanan);
