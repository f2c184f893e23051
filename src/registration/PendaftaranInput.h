#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// The input of a registration as the registration form gathers it (and
// jelavactl reads it): the `pendaftaran` columns the user chooses and the
// lines of its four grids. What the save works out itself (the number when
// the proposal is kept, the user, `lunas`, `statusfasilitas`, the amounts
// owed, the goods taken from stock, the passport id) is not in it.

// An heir (`pendaftarwaris`).
struct TPendaftarWaris
{
    QString nama;
    QDate tglLahir;
    QString hubungan;
    QString keterangan;
};

// An other cost or discount (`pendaftarbiayalain`). `jenis` and `nama` come
// from the item (`biayalain`) and are shown only; the save reads the item's
// kind itself.
struct TPendaftarBiayaLain
{
    QVariant idBiayaLain;
    QString nama;
    QString kodeUang;
    Decimal biaya;
    Decimal potongan;
    Decimal kurs;
    int jenis = 0;           // 0 cost, 1 discount, 2 free
};

// A facility due to the registration (`pendaftarfasilitas`): the goods, the
// quantity due, the package's quantity and what is handed over in all.
// What was taken from stock at registration (`qtylangsung`) follows from it.
struct TPendaftarFasilitas
{
    QVariant idBarang;
    QString nama;
    Decimal qty;
    Decimal qtyFasilitas;
    Decimal qtyDiberikan;
    Decimal qtyStok;         // shown: the goods' stock when the line was filled
    // Handed over in all when the registration was read (the form checks
    // only what a change adds against the stock).
    Decimal qtyDiberikanAwal;
};

// The latest passport of the pilgrim (`paspor`), at most one.
struct TPendaftarPaspor
{
    QVariant idPaspor;       // the stored passport the line came from, or null
    QString nomor;
    QString nama;
    QDate tanggal;
    QDate tglBerlaku;
    QVariant idKota;
    QString kota;            // shown
};

struct TPendaftaranInput
{
    QVariant id;                     // idpendaftaran; null for a new registration
    QDateTime tanggal;
    QString nomor;
    // The number the form proposed; kept, the save takes the counter's number.
    QString nomorUsulan;
    QVariant idKaryawan;
    QVariant idAgen;                 // the partner, null for a direct registration
    QVariant idPeserta;
    bool pernahHajiUmroh = false;
    int tahunHajiUmroh = 0;
    QVariant idPaketTravel;
    QDate blnThnBerangkat;           // the first day of the planned month
    QString kodeUangPaket;
    Decimal biayaPaket;
    Decimal kursPaket;
    bool buatPaspor = false;
    QString hubungan;
    QString ketentuanLain;
    bool pembimbing = false;
    QVariant idTipeKamar;
    QVariant idPendaftaranOnline;
    // The partner's booking a registration "Ditotal per paket" counts
    // towards (its receivable is the booking's); null "Dirinci per jamaah"
    // and for a direct registration. Set by the partner registration.
    QVariant idBooking;
    // The version of the stored registration the form loaded (`versi`);
    // -1 when nothing was loaded to compare.
    int versi = -1;

    std::vector<TPendaftarWaris> waris;
    std::vector<TPendaftarBiayaLain> biayaLain;
    std::vector<TPendaftarFasilitas> fasilitas;
    std::vector<TPendaftarPaspor> paspor;   // at most one
};

// The descriptions of the registration and its lines (form, statements,
// jelavactl). In JSON the passport is an object ("paspor"), not an array.
const TFieldSet<TPendaftaranInput> &PendaftaranFields();
const TFieldSet<TPendaftarWaris> &PendaftarWarisFields();
const TFieldSet<TPendaftarBiayaLain> &PendaftarBiayaLainFields();
const TFieldSet<TPendaftarFasilitas> &PendaftarFasilitasFields();
const TFieldSet<TPendaftarPaspor> &PendaftarPasporFields();

// The relationships offered by the form ("Hubungan/Relasi"); others may be typed.
const QStringList &HubunganList();

// One currency's total of a registration ("Total Biaya"): the package price
// in the package currency, plus each cost line minus its discount in the
// line's currency. Amounts are never converted between currencies.
struct TTotalBiaya
{
    QString kodeUang;
    Decimal biaya;
    Decimal kurs;
};

// The totals in the order the form shows them: the package currency first,
// then the other currencies as the lines bring them. rateOf gives a
// currency's selling rate (1 when it has none). Lines without an item do
// not count; a guide owes nothing.
std::vector<TTotalBiaya> TotalBiaya(const TPendaftaranInput &input, const std::function<Decimal(const QString &)> &rateOf);

// "Maret 2025": the month of a planned departure as messages name it.
QString BulanTahun(const QDate &date);
