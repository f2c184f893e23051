#pragma once

#include "documents/TravelDocumentInputs.h"
#include "documents/TravelDocumentKind.h"

#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// The four stages of a passport, visa or insurance application and their
// corrections, one implementation for the three kinds (the kind's
// descriptor names the tables). Each operation checks the acting user's
// right, validates its input, and runs one transaction that starts by
// locking the application row and checking, under that lock, the state
// the stage starts from; another workstation that moved the application
// on in the meantime makes it refuse with a message to reload. Nothing is
// written when an operation refuses. No operation writes `posted` or
// `nojurnal` (the journal posting does); a row that is posted is never
// changed or deleted here ("Data pembayaran sudah diposting").
//
// States: 1 "Belum diproses" (application saved) -> 2 "Sedang diproses"
// (processing saved) -> 3 "Sudah jadi" (result saved) -> 4 "Sudah diambil"
// (handover saved). Deleting a processing steps back from 2 to 1,
// clearing a result from 3 to 2.

// What a save stored: the application's id and the stage's number (the
// application's or the handover's number, the result's receipt number;
// empty for a processing); a result also gives its document row.
struct TSavedTravelDocument
{
    qint64 id = 0;
    QString nomor;
    qint64 idDokumen = 0;
};

// ---- application (right: the kind's entry menu; insert for a new one,
// edit for a stored one, which also needs access level 1)
//
// Refuses, in this order: "Nomor harus diisi" (a form's number emptied;
// jelavactl omits it to take the next), "Karyawan", "Peserta" (each
// "... harus diisi"), "Masuk rekening harus diisi" when a down payment is
// paid, negative amounts, "Uang muka melebihi perkiraan biaya"; a cash
// holder outside the reference currency; a registration of another
// participant or outside the kind's registration condition; a number
// another application has ("Nomor permohonan sudah ada"). A stored
// application is changed only while "Belum diproses", not cancelled
// ("Permohonan sudah dibatalkan") and not posted; its participant and
// registration stay. The registration's `posted` is left alone.
TSavedTravelDocument SavePermohonan(TKxConnection &connection, const TTravelDocumentKind &kind,
                                    const TPermohonanInput &input);
// Deletes an application still "Belum diproses" (delete right of the
// kind's list menu and access level 1).
void DeletePermohonan(TKxConnection &connection, const TTravelDocumentKind &kind, qint64 id);

// ---- processing (right: the kind's processing menu)
//
// A new processing needs an application "Belum diproses" and moves it to
// "Sedang diproses"; a correction (koreksi) rewrites date, employee and
// remark of a processing whose result is not recorded. Refuses
// "Karyawan", "Nomor Permohonan", "Keterangan" (each "... harus diisi").
TSavedTravelDocument SaveUrus(TKxConnection &connection, const TTravelDocumentKind &kind, const TUrusInput &input);
// Deletes a processing without result and steps its application back to
// "Belum diproses", so that it can be handed in again.
void DeleteUrus(TKxConnection &connection, const TTravelDocumentKind &kind, qint64 idPermohonan);

// ---- result (right: the kind's processing menu)
//
// A new result needs an application "Sedang diproses"; a correction
// (koreksi) a result not yet handed over. Refuses, in this order: "Nomor
// Nota", "Karyawan", "Nomor permohonan", the cost of a visa or insurance
// ("Biaya pengurusan visa"), "Dibayar via", the document's name, number,
// issue date and city, the provider of a visa or insurance (each "...
// harus diisi"); a negative cost; an expiry before the issue; a receipt
// number of another application ("Nomor nota sudah ada").
//
// The document row is this participant's row of that issue date when
// there is one, else the row the result had (when it is this
// participant's), else a new row; a row of another participant is never
// written. The processing row gets the result, the application "Sudah
// jadi" and the office's cost, the registration (when linked) the
// document and its complete status. The expiry, when not given, is
// proposed from the issue date.
TSavedTravelDocument SaveHasil(TKxConnection &connection, const TTravelDocumentKind &kind, const THasilInput &input);
// Clears a result not yet handed over: the processing row loses its
// result columns, the application steps back to "Sedang diproses" with
// cost 0. The document row and the registration link stay.
void ClearHasil(TKxConnection &connection, const TTravelDocumentKind &kind, qint64 idPermohonan);

// ---- handover (right: the kind's entry menu; a re-save needs the edit
// right and access level 1)
//
// A new handover needs an application "Sudah jadi"; a re-save (koreksi) a
// handover whose row is not posted. Refuses, in this order: "Nomor",
// "Karyawan", "Nomor permohonan", the receiver ("Penerima paspor"), the
// total ("Biaya pengurusan paspor": not 0), "Rekening penyimpan" (each
// "... harus diisi"); a negative total; a cash holder outside the
// reference currency; a number of another handover ("Nomor permohonan
// sudah ada"). Writes the handover with the down payment already paid,
// what is still to pay and the refund; the application "Sudah diambil",
// settled, charged the total; the processing row taken.
TSavedTravelDocument SaveSerahTerima(TKxConnection &connection, const TTravelDocumentKind &kind,
                                     const TSerahTerimaInput &input);

// ---- reading (what the forms show)

// A stored application with the names the form shows; found false when
// there is none.
struct TPermohonanView
{
    bool found = false;
    TPermohonanInput input;
    QString namaKaryawan;
    QString namaPeserta;
    QString noPendaftaran;
    int status = 0;
    bool batal = false;
    bool posted = false;
};
TPermohonanView LoadPermohonan(TKxConnection &connection, const TTravelDocumentKind &kind, qint64 id);

struct TUrusView
{
    bool found = false;
    TUrusInput input;
    QString namaKaryawan;
    QString nomorPermohonan;
    QString namaPeserta;
    bool jadi = false;
};
TUrusView LoadUrus(TKxConnection &connection, const TTravelDocumentKind &kind, qint64 idPermohonan);

// Found only for a processing whose result is recorded.
struct THasilView
{
    bool found = false;
    THasilInput input;
    QVariant idDokumen;
    QString namaKaryawan;
    QString nomorPermohonan;
    QString namaPeserta;
    QVariant idPendaftaran;
    QString namaKota;
    bool diambil = false;
};
THasilView LoadHasil(TKxConnection &connection, const TTravelDocumentKind &kind, qint64 idPermohonan);

// A handover, stored or proposed for an application "Sudah jadi": the
// down payment, the processing cost as the total, the issued document.
struct TSerahTerimaView
{
    bool found = false;
    TSerahTerimaInput input;
    QString namaKaryawan;
    QString nomorPermohonan;
    QString namaPeserta;
    QVariant idPendaftaran;
    Decimal sudahBayar;
    QVariant idDokumen;
    QString namaDokumen;
    QString nomorDokumen;
    QDate tanggalDokumen;
    QDate tglBerlakuDokumen;
    QString kotaDokumen;
};
TSerahTerimaView LoadSerahTerima(TKxConnection &connection, const TTravelDocumentKind &kind, qint64 idPermohonan);
// What picking an application fills in a new handover (found false when
// the application does not exist).
TSerahTerimaView ProposeSerahTerima(TKxConnection &connection, const TTravelDocumentKind &kind, qint64 idPermohonan);

// ---- reference data of the forms

// The cash holders of the reference currency (acuan = 1), by name: what
// every cash-holder box of the travel documents offers.
struct TKasAcuan
{
    qint64 id = 0;
    QString nama;
    QString kodeUang;
    QString tipe;           // "Brankas", "Bank" or "Kas Ditangan"
};
std::vector<TKasAcuan> LoadKasAcuan(TKxConnection &connection);
// The code of the reference currency ("IDR"), empty when none is set.
QString KodeUangAcuan(TKxConnection &connection);
// The registration of the participant the application form keeps when the
// participant changes: the participant's first registration (null when
// none).
QVariant PendaftaranPeserta(TKxConnection &connection, const QVariant &idPeserta);
