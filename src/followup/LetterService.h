#pragma once

#include "units/FieldDescriptor.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class TKxConnection;

// Recommendation letters ("Surat Rekom"): a numbered letter of a
// registration to an institution (`pendaftarrekom`, numbers of kind 35).
struct TSuratRekomInput
{
    QVariant id;                   // idsuratrekom; null for a new letter
    QVariant idPendaftaran;
    QVariant idInstansi;
    QVariant idKaryawan;
    QDateTime tanggal;
    QString nomor;                 // nomor_rekom
    QString nomorUsulan;           // the number the form proposed
    QString perihal;
};

const TFieldSet<TSuratRekomInput> &SuratRekomFields();

// A stored letter with the names its form shows.
struct TSuratRekomData
{
    TSuratRekomInput input;
    QString namaInstansi;
    QString namaKaryawan;
};
// "Data tidak ditemukan" when gone.
TSuratRekomData LoadSuratRekom(TKxConnection &connection, qint64 idSuratRekom);

// The checks made before anything is read, in the form's order: "Nomor"
// (a form's, and every stored letter's), "Karyawan", "Data pendaftaran",
// "Instansi" ("<caption> harus diisi"); the subject within its column.
void ValidateSuratRekom(const TSuratRekomInput &input);

struct TSavedSuratRekom
{
    qint64 id = 0;
    QString nomor;
};

// Saves a letter in one transaction. A number any other letter has, of any
// institution, is refused ("Nomor bukti Surat Rekomendasi sudah ada"); a
// kept proposal takes the counter's next number inside the transaction. A
// new letter for a cancelled registration is refused ("Pendaftaran sudah
// dibatalkan"). Needs the insert (new) or edit right of the registration
// menu.
TSavedSuratRekom SaveSuratRekom(TKxConnection &connection, const TSuratRekomInput &input);

// Deletes a letter; needs the delete right of the registration menu.
void DeleteSuratRekom(TKxConnection &connection, qint64 idSuratRekom);

// The letter list ("Data Pembuatan Surat Rekom") for its filter.
struct TSuratRekomFilter
{
    QDate dari;
    QDate sampai;
    QVariant idPaketTravel;        // null: every package
    QVariant idKaryawan;           // null: every employee
    QVariant idPeserta;            // null: every pilgrim
    QVariant idInstansi;           // null: every institution
};
QString SuratRekomListSql(const TSuratRekomFilter &filter);
