#pragma once

#include "documents/TravelDocumentKind.h"
#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// What each stage of a travel document saves, as the forms gather it and
// jelavactl reads it. The columns are those of the stage's table of the
// kind (permohonanpaspor, uruspaspor, serahterimapaspor ...); the
// application is named by the kind's key column (idpermohonanpaspor ...).

// Application (permohonan<K>).
struct TPermohonanInput
{
    QVariant id;                // the application; null for a new one
    QDateTime tanggal;          // invalid: the server's clock
    QString nomor;              // empty for a new one: the next number
    QString nomorUsulan;        // what the form proposed (not a column)
    QVariant idKaryawan;
    QVariant idPeserta;         // fixed once stored
    QVariant idPendaftaran;     // optional; fixed once stored
    Decimal perkiraanBiaya;
    Decimal dp;
    QVariant idPenyimpan;       // cash holder of the down payment
};

// Processing: the application handed in (urus<K>, first columns).
struct TUrusInput
{
    QVariant idPermohonan;
    QDateTime tanggal;          // invalid: the server's clock
    QVariant idKaryawan;
    QString keteranganMasuk;
    bool koreksi = false;       // correcting a stored processing (not a column)
};

// The issued document (paspor, visa or asuransi).
struct TDokumenInput
{
    QString nomor;
    QDate tanggal;              // issue date
    QDate tglBerlaku;           // invalid: proposed from the issue date
    QString nama;               // name in the document
    QVariant idKota;            // issuing city
    QString provider;           // visa and insurance
};

// Result: the document came back (urus<K>, result columns).
struct THasilInput
{
    QVariant idPermohonan;
    QDateTime tglKeluar;        // invalid: the server's clock
    QString nomorNota;          // the office's receipt number
    QVariant idKaryawan2;
    Decimal biaya;              // the office's cost
    QString keteranganKeluar;
    QVariant idPenyimpan;       // "Dibayar via"
    TDokumenInput dokumen;
    bool koreksi = false;       // correcting a stored result (not a column)
};

// Handover to the pilgrim (serahterima<K>).
struct TSerahTerimaInput
{
    QVariant idPermohonan;
    QDateTime tanggal;          // invalid: the server's clock
    QString nomor;              // empty for a new one: the next number
    QString nomorUsulan;        // what the form proposed (not a column)
    QVariant idKaryawan;
    Decimal biaya;              // total charged
    QString diterimaOleh;
    QVariant idPenyimpan;       // cash holder of the settlement
    bool koreksi = false;       // re-saving a stored handover (not a column)
};

// The column descriptions of each stage for a kind (table and key column
// are the kind's). The result's document is a JSON object named after the
// document table ("paspor": {...}).
const TFieldSet<TPermohonanInput> &PermohonanFields(const TTravelDocumentKind &kind);
const TFieldSet<TUrusInput> &UrusFields(const TTravelDocumentKind &kind);
const TFieldSet<THasilInput> &HasilFields(const TTravelDocumentKind &kind);
const TFieldSet<TDokumenInput> &DokumenFields(const TTravelDocumentKind &kind);
const TFieldSet<TSerahTerimaInput> &SerahTerimaFields(const TTravelDocumentKind &kind);

// What a handover charges: what is still to pay and what goes back.
struct THandoverAmounts
{
    Decimal bayar;          // max(0, total - down payment)
    Decimal pengembalian;   // max(0, down payment - total)
};
THandoverAmounts HandoverAmounts(const Decimal &total, const Decimal &sudahBayar);
