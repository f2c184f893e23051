#pragma once

#include "registration/PaymentAllocation.h"
#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

class TKxConnection;

// What the payment form showed when the user pressed "Simpan": the
// currencies with today's rates and the balances without this payment, and
// the payment's currency and rate. The save allocates again from the rows
// it locks; when they differ from these the save is refused, since the
// user agreed to an allocation that no longer holds.
struct TPaymentSnapshot
{
    std::vector<TAllocationRow> rows;
    QString kodeUang;
    Decimal kurs;
};

// One payment (`pendaftarbayar`) as the payment form gathers it.
struct TPembayaranInput
{
    QVariant id;                 // idpendaftarbayar; null for a new payment
    QVariant idPendaftaran;
    QDateTime tanggal;
    QString nomor;
    QString nomorUsulan;         // the number the form proposed
    QVariant idKaryawan;
    QString jnsBayar = QStringLiteral("Tunai");   // Tunai, Transfer, Cek
    QVariant idBank;
    QString noAc;
    QVariant idPenyimpan;        // the cash holder: it gives the currency and the rate
    Decimal nominal;
    bool dianggapTitipan = false;   // a different currency is held as a deposit
    bool uangMuka = false;          // the down payment (seq 0)
    std::optional<TPaymentSnapshot> shown;
};

// The payment kinds as stored (the form shows "Cek/BG" for "Cek").
const QStringList &JenisBayarList();
const TFieldSet<TPembayaranInput> &PembayaranFields();

struct TSavedPembayaran
{
    qint64 id = 0;
    QString nomor;
    int seq = 0;
    Decimal selisihKurs;
    bool lunas = false;
    QString kodeUang;            // the payment currency
    Decimal kurs;
    std::vector<TAllocationRow> lines;   // `pendaftarbayardtl`
};

// A payment's history line ("Riwayat pembayaran").
struct TRiwayatBayar
{
    qint64 id = 0;
    QDateTime tanggal;
    QString kodeUang;
    Decimal nominal;
};

// The payments of a registration by date ("Riwayat pembayaran", "Detail
// Angsuran"), without the one given.
std::vector<TRiwayatBayar> LoadRiwayatBayar(TKxConnection &connection, qint64 idPendaftaran, const QVariant &except = QVariant());

// What the payment form shows for a registration and, when one is being
// changed, its payment.
struct TPembayaranData
{
    TPembayaranInput input;            // the stored payment (new: the registration only)
    QString nomorPendaftaran;
    QDateTime tanggalPendaftaran;
    QString namaPeserta, alamat, namaPaket, namaAgen;
    QVariant idAgen;
    bool batal = false;
    bool posted = false;               // the payment is posted: shown, never changed
    int seq = 0;
    // The currencies owed with today's rates, the balances without this
    // payment and this payment's allocation.
    std::vector<TAllocationRow> rows;
    std::vector<TRiwayatBayar> riwayat;  // the other payments
    QString kodeUangAcuan;
};

// The currencies of a registration as the allocation takes them: today's
// rates, `bayar` and `titipan` without the given payment's allocation (none
// for a new one), and that payment's `bayarkan` and `titipkan`. With lock,
// the rows are read FOR UPDATE inside the caller's transaction.
std::vector<TAllocationRow> PaymentRows(TKxConnection &connection, qint64 idPendaftaran, const QVariant &idPembayaran,
                                        bool lock = false);

// The allocation lines a stored payment wrote, per currency in ascending
// `kodeuang`: `kurs`, `bayarkan`, `titipkan` of the detail table (a
// registration's `pendaftarbayardtl` by `idpendaftarbayar`, a booking's
// `bookingbayardtl` by `idbookingbayar`).
std::vector<TAllocationRow> StoredAllocationLines(TKxConnection &connection, const QString &detailTable,
                                                  const QString &paymentKey, qint64 idPayment);

// The currency and rate of a payment into a cash holder: the holder's
// currency at today's selling rate, or, for a stored payment that stays in
// its currency, the rate it was made at. Raises when the holder is unknown.
struct TPaymentCurrency
{
    QString kodeUang;
    Decimal kurs;
    int jenis = 0;        // the holder's kind: 1 safe, 2 bank account, 3 employee
    QString nama;
};
TPaymentCurrency PaymentCurrency(TKxConnection &connection, const QVariant &idPenyimpan, const QVariant &idPembayaran);

// A cash holder a payment can go into ("Disimpan ke").
struct TPenyimpanItem
{
    qint64 id = 0;
    int jenis = 0;        // 1 safe, 2 bank account, 3 employee
    QString kodeUang;
    QString nama;
};
// The active cash holders, by kind and name.
std::vector<TPenyimpanItem> LoadPenyimpanList(TKxConnection &connection);

// The snapshot a caller that shows nothing takes (jelavactl): what the
// save will find now.
TPaymentSnapshot ReadPaymentSnapshot(TKxConnection &connection, const TPembayaranInput &input);

// The registration (and payment) for the form; "Data tidak ditemukan" when
// either is gone.
TPembayaranData LoadPembayaranData(TKxConnection &connection, const QVariant &idPendaftaran, const QVariant &idPembayaran);
// The stored payment as input (jelavactl starts from it).
TPembayaranInput LoadPembayaran(TKxConnection &connection, qint64 idPembayaran);
// The down payment of a registration, null when none.
QVariant DownPaymentOf(TKxConnection &connection, qint64 idPendaftaran);

// The rules checked before anything is read (each raises EValidation
// naming the column): "<caption> harus diisi" for Nomor Pembayaran (a form's),
// Karyawan, Nomor Pendaftaran, Jenis pembayaran, Penyimpanan uang, and for a
// transfer or a cheque Nama Bank and A/C; a known payment kind; an amount
// not below 0.
void ValidatePembayaran(const TPembayaranInput &input);

// Saves a payment in one transaction: locks the registration, refuses a
// cancelled one ("Pendaftaran sudah dibatalkan"), a posted payment ("Data
// pembayaran sudah diposting"), a cash holder that does not fit the payment
// kind, a snapshot that no longer holds ("Data sudah diubah oleh pengguna
// lain, silakan muat ulang"), an amount the allocation refuses (see
// CheckPaymentAmount) and a number another payment has ("Nomor pembayaran
// sudah ada"); reverses a stored payment's allocation, allocates again from
// the locked rows, writes the payment and its lines, adds them to
// `pendaftarbiaya` and sets `lunas`. Needs the insert or edit right of the
// payment menu (the partner payment menu for a partner's registration).
TSavedPembayaran SavePembayaran(TKxConnection &connection, const TPembayaranInput &input);

// "Hapus Detail Angsuran Terakhir": deletes the registration's latest
// payment (by date; the down payment when it is the only one), posted or
// not, reversing its allocation and setting `lunas` again, in one
// transaction; after the commit its journal, when it has one, is removed
// from the accounting database. When that fails the payment stays deleted
// and EProgramError tells the journal's number and the error, so that the
// bookkeeper can remove it. Needs the delete right. Returns the deleted
// payment's number.
QString DeleteLatestPembayaran(TKxConnection &connection, TKxConnection *accounting, qint64 idPendaftaran);
