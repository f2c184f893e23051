#pragma once

#include "payments/PaymentAllocation.h"
#include "payments/PaymentKind.h"
#include "payments/PaymentLedger.h"
#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class TKxConnection;

// The payments of the ledger (PaymentLedger.h): one save, one deletion of
// the latest payment, one reading for the payment form, the installment
// detail and the receivables lists, for a registration's payments and a
// booking's alike. Each function takes the ledger kind; what differs is in
// the ledger's description.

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

// One payment as the payment form gathers it.
struct TPembayaranInput
{
    QVariant id;                 // the payment's key; null for a new payment
    QVariant idInduk;            // the registration or booking it pays
    QDateTime tanggal;           // invalid: the server's clock
    QString nomor;
    QString nomorUsulan;         // the number the form proposed
    QVariant idKaryawan;
    QString jnsBayar = QStringLiteral("Tunai");   // a caption of JenisBayarCaptions ("Cek" is read as "Cek/BG")
    QVariant idBank;
    QString noAc;
    QVariant idPenyimpan;        // the cash holder: it gives the currency and the rate
    Decimal nominal;
    bool dianggapTitipan = false;   // a different currency is held as a deposit
    bool uangMuka = false;          // a registration's down payment (seq 0)
    std::optional<TPaymentSnapshot> shown;
};

// The columns of the ledger's payment table (the jelavactl JSON keys):
// its key, the owner's key, nomor, tanggal, idkaryawan, jnsbayar, idbank,
// noac, idpenyimpan, nominal and the options "dianggap_titipan" and, for a
// registration, "uang_muka".
const TFieldSet<TPembayaranInput> &PembayaranFields(TLedgerKind kind);

struct TSavedPembayaran
{
    qint64 id = 0;
    QString nomor;
    int seq = 0;
    Decimal selisihKurs;
    bool lunas = false;
    QString kodeUang;            // the payment currency
    Decimal kurs;
    std::vector<TAllocationRow> lines;   // the allocation lines stored
};

// A payment's history line ("Riwayat pembayaran", "Detail Angsuran").
struct TRiwayatBayar
{
    qint64 id = 0;
    qint64 idInduk = 0;          // its registration or booking
    int seq = 0;
    QDateTime tanggal;
    QString kodeUang;
    Decimal nominal;
    QString nomor;
    QString namaPeserta;         // the registration's pilgrim (partner lists)
    bool posted = false;
};

// The payments of an owner by date, without the one given.
std::vector<TRiwayatBayar> LoadRiwayatBayar(TKxConnection &connection, TLedgerKind kind, qint64 idInduk,
                                            const QVariant &except = QVariant());
// The payments of the lines a statement picks: "select <payment alias y>
// ... from <payment table> y ..." narrowed by the condition on the payment
// (alias y) and its registration or booking (alias p), by date.
std::vector<TRiwayatBayar> LoadRiwayatBayarWhere(TKxConnection &connection, TLedgerKind kind, const QString &condition);

// The registration or booking as the payment form and the installment
// detail show it.
struct TPemilikData
{
    QString nomor;               // the registration's number, the booking's key
    QDateTime tanggal;
    QString namaPeserta, alamat; // a registration's pilgrim
    QString namaPaket;
    QString namaAgen, alamatAgen;
    QVariant idAgen;
    QVariant idKaryawan;         // the employee who made it
    QString namaKaryawan;
    bool batal = false;
};
TPemilikData LoadPemilik(TKxConnection &connection, TLedgerKind kind, qint64 idInduk);

// What the payment form shows for an owner and, when one is being
// changed, its payment.
struct TPembayaranData
{
    TPembayaranInput input;            // the stored payment (new: the owner only)
    TPemilikData pemilik;
    bool posted = false;               // the payment is posted: shown, never changed
    int seq = 0;
    // The currencies owed with today's rates, the balances without this
    // payment and this payment's allocation.
    std::vector<TAllocationRow> rows;
    std::vector<TRiwayatBayar> riwayat;  // the other payments
    QString kodeUangAcuan;
};

// The currencies of an owner as the allocation takes them: today's rates,
// `bayar` and `titipan` without the given payment's allocation (none for a
// new one), and that payment's `bayarkan` and `titipkan`. With lock, the
// rows are read FOR UPDATE inside the caller's transaction.
std::vector<TAllocationRow> PaymentRows(TKxConnection &connection, TLedgerKind kind, qint64 idInduk, const QVariant &idPembayaran,
                                        bool lock = false);

// The allocation lines a stored payment wrote, per currency in ascending
// `kodeuang`: `kurs`, `bayarkan`, `titipkan`.
std::vector<TAllocationRow> StoredAllocationLines(TKxConnection &connection, TLedgerKind kind, qint64 idPembayaran);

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
TPaymentCurrency PaymentCurrency(TKxConnection &connection, TLedgerKind kind, const QVariant &idPenyimpan,
                                 const QVariant &idPembayaran);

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
TPaymentSnapshot ReadPaymentSnapshot(TKxConnection &connection, TLedgerKind kind, const TPembayaranInput &input);

// The owner (and payment) for the form; "Data tidak ditemukan" when either
// is gone.
TPembayaranData LoadPembayaranData(TKxConnection &connection, TLedgerKind kind, const QVariant &idInduk,
                                   const QVariant &idPembayaran);
// The stored payment as input (jelavactl starts from it).
TPembayaranInput LoadPembayaran(TKxConnection &connection, TLedgerKind kind, qint64 idPembayaran);
// The down payment of a registration, null when none.
QVariant DownPaymentOf(TKxConnection &connection, qint64 idPendaftaran);

// The rules checked before anything is read (each raises EValidation
// naming the column): "<caption> harus diisi" for Nomor Pembayaran (a
// form's), Karyawan, the owner's number, Jenis pembayaran, Penyimpanan
// uang, and for a transfer or a cheque Nama Bank and A/C; a known payment
// kind; an amount not below 0 and within its column.
void ValidatePembayaran(TLedgerKind kind, const TPembayaranInput &input);

// Saves a payment in one transaction: locks the owner, refuses what the
// ledger refuses (a cancelled registration: "Pendaftaran sudah
// dibatalkan"), a posted payment ("Data pembayaran sudah diposting"), a
// second down payment ("Uang muka pendaftaran ini sudah dicatat"), a cash
// holder that does not fit the payment kind, a snapshot that no longer
// holds ("Data sudah diubah oleh pengguna lain, silakan muat ulang"), an
// amount the allocation refuses (see CheckPaymentAmount) and a number
// another payment has ("Nomor pembayaran sudah ada"); reverses a stored
// payment's allocation, allocates again from the locked rows, writes the
// payment and its lines, adds them to the balances and settles the owner
// (SettleLedgerOwner). The down payment of a registration whose journal is
// written already is taken as its next installment, so that it is posted
// on its own. Two payments of one owner meeting on (owner, seq) run again.
// Needs the insert or edit right of the ledger's menu for the owner.
TSavedPembayaran SavePembayaran(TKxConnection &connection, TLedgerKind kind, const TPembayaranInput &input);

// The owner's newest payment (by date, ties by seq): its id, number and
// date for the confirmation; null id when none.
struct TLatestPembayaran
{
    QVariant id;
    QString nomor;
    QDateTime tanggal;
    QString nojurnal;
};
TLatestPembayaran LatestPembayaran(TKxConnection &connection, TLedgerKind kind, qint64 idInduk);

// "Hapus Detail Angsuran Terakhir": deletes the owner's latest payment (by
// date; a registration's down payment when it is the only one), posted or
// not, reversing its allocation and settling the owner, in one
// transaction; after the commit its journal, when it has one, is removed
// from the accounting database. When the answer to the COMMIT is lost, the
// main database is read again: a payment that is gone has its journal
// removed, one that is still there keeps it and the error is raised; when
// that cannot be read, EProgramError names the payment and its journal.
// When the journal cannot be removed the payment stays deleted and
// EProgramError tells the journal's number and the error, so that the
// bookkeeper can remove it. Needs the delete right. Returns the deleted
// payment's number.
QString DeleteLatestPembayaran(TKxConnection &connection, TKxConnection *accounting, TLedgerKind kind, qint64 idInduk);

// Points where the reliability tests interfere with a payment's deletion
// (a connection killed before its COMMIT). Empty in the program.
struct TPaymentLedgerHooks
{
    std::function<void(TKxConnection &)> beforeDeleteCommit;
};
TPaymentLedgerHooks &PaymentLedgerHooks();
