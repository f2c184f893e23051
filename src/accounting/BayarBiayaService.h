#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// Outside expenses paid to third parties on behalf of participants: one
// payment of an expense kind out of a cash holder, spread over chosen
// registrations (`bayarbiaya` with its split `bayarperjamaah`).

// One registration of the split.
struct TBayarPerJamaah
{
    int idx = 0;            // "No": the row's place, shown only (a save numbers 1..n)
    QVariant idPendaftaran;
    QString nama;           // participant, shown only
    QString namaPaket;      // shown only
    QString kodeUang;       // the registration's package currency
    Decimal kurs;           // the payment's rate, written on save
    Decimal nominal;
    bool bayarkan = true;   // unticked rows are left out of the payment
};

// A payment as the payment form saves it.
struct TBayarBiayaInput
{
    QVariant id;            // idbayarbiaya; null for a new payment
    QVariant idBiayaLuar;
    QString nomor;          // the supplier's receipt number, as typed
    QDate tanggal;          // stored as the date alone
    QVariant idKaryawan;
    QVariant idPenyimpan;
    QString kodeUang;       // the expense kind's currency (taken from it when empty)
    Decimal kurs;           // the selling rate of the currency (taken from it when zero)
    Decimal nominal;        // the total; for a per-participant kind the sum of the ticked rows
    QString keterangan;
    bool posted = false;    // read only: a posted payment is not changed
    std::vector<TBayarPerJamaah> lines;
    // The version of the stored payment the form loaded (`versi`); -1 when
    // nothing was loaded to compare.
    int versi = -1;
};

// The columns of `bayarbiaya` and of its lines `bayarperjamaah` for the
// command line (keys as the columns; lines with idpendaftaran and nominal).
const TFieldSet<TBayarBiayaInput> &BayarBiayaFields();
const TFieldSet<TBayarPerJamaah> &BayarPerJamaahFields();

// The sum of the ticked rows' amounts.
Decimal TotalBayarPerJamaah(const std::vector<TBayarPerJamaah> &lines);

// The refusal of a change to a posted payment.
QString PostedPaymentMessage();   // "Data pembayaran sudah diposting"

// Raises EValidation for the first rule the payment breaks, in the form's
// order: the expense kind ("Biaya luar harus diisi"), "Karyawan",
// "Keterangan", "Diambilkan dari Kas" (each "<caption> harus diisi"),
// then without a ticked row "Maaf, cek di kolom bayarkan masih kosong,
// silakan cek ulang"; a registration ticked twice, texts within their
// columns and no negative amount.
void ValidateBayarBiaya(const TBayarBiayaInput &input);

// Saves the payment in one transaction and returns its key (a new payment
// takes the key its insert produced): the payment with the date alone,
// the logged-in user and posted 0; the ticked rows renumbered 1..n; rows
// of an earlier, longer split removed. Refuses a posted payment, a cash
// holder of another currency, and a registration that another payment of
// the same expense kind holds already (naming the participant and that
// payment). Needs the insert (new) or edit right of the payment menu.
qint64 SaveBayarBiaya(TKxConnection &main, const TBayarBiayaInput &input);

// The stored payment with its split (all rows ticked). Raises EValidation
// "Data tidak ditemukan" when there is none.
TBayarBiayaInput LoadBayarBiaya(TKxConnection &main, qint64 id);

// Deletes an unposted payment with its split. Needs the delete right of
// the payment list.
void DeleteBayarBiaya(TKxConnection &main, qint64 id);

// "Cari peserta dari paket perjalanan": every registration of the package
// for which the expense kind has not been paid yet (cancelled or not),
// numbered in the order found, at the given amount, ticked.
std::vector<TBayarPerJamaah> FindUnpaidRegistrations(TKxConnection &main, qint64 idBiayaLuar, qint64 idPaket,
                                                     const Decimal &nominal);

// An expense kind as the payment form needs it; a null id when missing.
struct TBiayaLuarInfo
{
    QVariant id;
    QString nama;
    QString kodeUang;
    Decimal nominal;
    bool perJamaah = true;
};
TBiayaLuarInfo LoadBiayaLuar(TKxConnection &main, qint64 idBiayaLuar);

// The cash holders a payment is taken from, with their currency's selling
// rate, by kind and name.
struct TKasPenyimpan
{
    qint64 id = 0;
    QString kodeUang;
    QString nama;
    QString tipe;           // "Brankas", "Bank", "Kas Ditangan"
    Decimal kurs;
};
std::vector<TKasPenyimpan> LoadKasPenyimpan(TKxConnection &main);
