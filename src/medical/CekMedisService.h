#pragma once

#include "units/Decimal.h"
#include "units/DocumentNumbers.h"
#include "units/FieldDescriptor.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

class TKxConnection;

// The medical check of a registration ("Cek Medis", `cekmedis`): where and
// when the pilgrim was examined, the vaccination he received (the
// meningitis vaccination every Umrah visa asks for), the result, and what
// it cost and what he paid into a cash holder of the reference currency.
// Each check is numbered with its receipt (document kind 10). The
// registration's `statuscekmedis` is 1 while one of its checks found the
// pilgrim fit ("Memenuhi syarat"), and every save or deletion sets it
// again; the manifest and the SISKOPATUH data read it.
struct TCekMedisInput
{
    QVariant id;                // null for a new check
    QString nomor;              // empty: the next number of kind 10
    QString nomorUsulan;        // what the form proposed (not a column)
    QDateTime tanggal;          // invalid: the server's clock
    QVariant idKaryawan;
    QVariant idPendaftaran;     // fixed once stored
    QString tempat;             // clinic or hospital
    QString vaksin;
    QString hasil = QStringLiteral("Belum ada hasil");
    Decimal biaya;
    Decimal bayar;
    QString keterangan;
    QVariant idPenyimpan;       // required when something was paid
    // The version of the stored check the form loaded; -1: nothing to compare.
    int versi = -1;
};

// The columns of `cekmedis` (jelavactl "medical save").
const TFieldSet<TCekMedisInput> &CekMedisFields();
// "Belum ada hasil", "Memenuhi syarat", "Tidak memenuhi syarat".
const QStringList &HasilCekMedis();
// The result that makes a registration's status "Sudah".
QString HasilMemenuhiSyarat();

TDocumentNumberTarget CekMedisNumbers();

struct TSavedCekMedis
{
    qint64 id = 0;
    QString nomor;
    bool statusPendaftaran = false;     // the registration's status after the save
};

// The refusals before anything is read, in this order: "Nomor" (a form's
// number emptied), "Karyawan", "Nomor Pendaftaran", "Tempat cek medis"
// (each "... harus diisi"), an unknown result, a negative cost or payment,
// "Bayar melebihi biaya", "Dibayar ke harus diisi" when something was paid,
// the texts within their columns.
void ValidateCekMedis(const TCekMedisInput &input);

// Saves in one transaction: the registration locked and not cancelled
// ("Pendaftaran sudah dibatalkan"); a stored check not posted ("Data cek
// medis sudah diposting, tidak dapat diubah"), of the same registration,
// unchanged since the form loaded it; a cash holder of the reference
// currency; the number taken inside; then the registration's status set
// again. Needs the insert (new) or edit right of the medical menu.
TSavedCekMedis SaveCekMedis(TKxConnection &connection, const TCekMedisInput &input);

// Deletes an unposted check and sets its registration's status again.
// Needs the delete right.
void DeleteCekMedis(TKxConnection &connection, qint64 idCekMedis);

// A stored check with the names its form shows.
struct TCekMedisView
{
    TCekMedisInput input;
    QString nomorPendaftaran;
    QString namaPeserta;
    QString namaPaket;
    QString namaKaryawan;
    bool posted = false;
};
TCekMedisView LoadCekMedis(TKxConnection &connection, qint64 idCekMedis);

// The registration a new check is for, with its pilgrim and package.
struct TCekMedisPendaftaran
{
    bool found = false;
    QString nomor;
    QString namaPeserta;
    QString namaPaket;
};
TCekMedisPendaftaran LoadCekMedisPendaftaran(TKxConnection &connection, qint64 idPendaftaran);

// The registrations (not cancelled) of a package (0: every package not
// departed yet) with their status and latest check, by departure and
// name; with belumSaja only those still without a check that found them fit.
QString CekMedisListSql(qint64 idPaket, bool belumSaja);
