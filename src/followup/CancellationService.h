#pragma once

#include "payments/LedgerBalance.h"
#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TKxConnection;

// A registration's cancellation ("Pembatalan"): the registration is marked
// cancelled, a `pembatalan` row keeps the figures of the moment in the
// reference currency, and the rate of each of its currencies is frozen in
// `pendaftarbiaya`.`kursbatal`. A cancellation is identified by its
// registration (`idpendaftaran`).

// The figures of a cancellation, all in the reference currency at the
// rates of the currency lines (today's for a new cancellation, the frozen
// ones of a stored one), rounded to cents as `pembatalan` keeps them. The
// lines of a registration kept per package on its partner's booking
// (`idbooking` set) count as paid only what the registration's own
// payments paid, not the amounts marked paid through the booking: the
// partner's money stays with the booking and is never refunded here.
struct TPembatalanFigures
{
    Decimal totalBiaya;        // "Total Biaya": sum of biaya x kurs (hargapaket)
    Decimal totalBayar;        // "Total Bayar": sum of bayar x kurs
    Decimal totalTitipan;      // "Total Titipan": sum of titipan x kurs
    Decimal biayaPembatalan;   // the fee
    Decimal kekurangan;        // the fee not covered by what was paid and held
    Decimal bayarPembatalan;   // paid at the counter: always the shortfall
    Decimal pengembalian;      // refunded: what was paid and held beyond the fee

    // Paid and held (sudahbayar).
    Decimal sudahBayar() const { return totalBayar + totalTitipan; }
};

// The figures for the currency lines and a fee: exactly one of the fee
// payment and the refund is above 0, or both are 0.
TPembatalanFigures CancellationFigures(const std::vector<TBalanceRow> &lines, const Decimal &biayaPembatalan);

// The figures the form showed when the user pressed "Simpan"; the save
// refuses them when the registration's balance moved meanwhile.
struct TPembatalanShown
{
    Decimal hargaPaket;
    Decimal sudahBayar;
};

// The cancellation as its form gathers it.
struct TPembatalanInput
{
    QVariant idPendaftaran;
    QDateTime tanggal;
    QString nomor;
    QString nomorUsulan;           // the number the form proposed
    QVariant idKaryawan;
    QVariant idPenyimpan;          // the cash holder (reference currency)
    Decimal biayaPembatalan;
    QString alasan;
    int dibatalkan = 0;            // 0 "Sendiri", 1 "Ahli waris"
    QVariant idxPendaftarWaris;    // the heir who cancels
    bool ubah = false;             // re-save the stored cancellation
    std::optional<TPembatalanShown> shown;
};

// The `pembatalan` columns the user gives (the figures are computed), and
// the option `ubah`.
const TFieldSet<TPembatalanInput> &PembatalanFields();

// "Sendiri", "Ahli waris".
const QStringList &DibatalkanList();

// What the cancellation form shows for a registration.
struct TPembatalanData
{
    TPembatalanInput input;        // the stored cancellation, or a new one of the registration
    bool stored = false;           // a cancellation of the registration is stored
    bool posted = false;
    bool pindahPaket = false;      // the cancellation of a package transfer
    bool batal = false;            // the registration is cancelled
    bool berangkat = false;
    QString nomorPendaftaran;
    QDateTime tanggalPendaftaran;
    QVariant idPeserta;
    QVariant idAgen;
    QString namaPeserta, alamatPeserta, namaPaket, namaKaryawan;
    // The currency lines: today's selling rates, or the frozen rates of a
    // stored cancellation; paid as the cancellation counts it (above).
    std::vector<TBalanceRow> biaya;
    struct Riwayat
    {
        int seq = 0;
        QString kodeUang;
        QDateTime tanggal;
        Decimal nominal;
    };
    std::vector<Riwayat> riwayat;  // the payments, in order
    std::vector<std::pair<int, QString>> waris;   // heirs (idx, name) by name
    QString kodeUangAcuan;
};

// The registration with its stored cancellation when it has one; "Data
// tidak ditemukan" when the registration is gone.
TPembatalanData LoadPembatalanData(TKxConnection &connection, qint64 idPendaftaran);

// The cash holders a cancellation takes money into or pays it out from are
// those of the reference currency (LoadPenyimpanAcuan of the cash
// holders, which the cancellation form's drop-down shows).

// The checks made before anything is read (each raises EValidation naming
// the column), in the form's order: "Nomor harus diisi" (a form's),
// "Karyawan", "Data pendaftaran", "Yang membatalkan" (for "Ahli waris"),
// "Rekening penyimpan" ("<caption> harus diisi"); a fee not below 0 and
// within its column; the reason within its column.
void ValidatePembatalan(const TPembatalanInput &input);

struct TSavedPembatalan
{
    qint64 idPendaftaran = 0;
    QString nomor;
    TPembatalanFigures figures;
};

// Saves a cancellation in one transaction. The registration row is locked
// first, so two workstations cancelling it at once wait for each other and
// the second finds the first's cancellation. Refused without writing:
//  - a new cancellation of a registration already cancelled: "Sudah ada
//    pembatalan"; a departed one: "Pendaftaran sudah diberangkatkan";
//  - re-saving (ubah) one that is not stored ("Data tidak ditemukan"),
//    posted ("Pembatalan sudah diposting ke akuntansi, tidak dapat
//    diubah", whatever its journal number) or a package transfer's
//    ("Pembatalan pindah paket tidak dapat diubah");
//  - an heir who is not the registration's, a cash holder that is not of
//    the reference currency;
//  - figures that moved since the form showed them (StaleDataMessage);
//  - a number another cancellation has: "Nomor pembatalan sudah ada".
// A new cancellation is inserted with today's rates, which are frozen in
// `kursbatal`, marks the registration cancelled and takes its number (kind
// 5) inside the transaction; a re-save rewrites the stored row with its
// frozen rates. Payments and posting state are not touched. Needs the
// insert (new) or edit right of the cancellation menu.
TSavedPembatalan SavePembatalan(TKxConnection &connection, const TPembatalanInput &input);

// Undoes a cancellation ("Urungkan") in one transaction: the registration
// is no longer cancelled and the `pembatalan` row goes; the frozen rates
// stay. Refused: a posted cancellation ("Pembatalan tidak dapat diurungkan
// karena sudah diposting ke akuntansi", whatever its journal number), a
// package transfer's ("Pembatalan pindah paket tidak dapat diurungkan"), and
// a pilgrim registered again meanwhile for the same month ("Peserta sudah
// mendaftar untuk keberangkatan bulan ..."). Needs the delete right.
void UndoPembatalan(TKxConnection &connection, qint64 idPendaftaran);

// What other subsystems add when a registration is cancelled or its
// cancellation undone: registration/RegistrationExtension.h.

// The refusal texts the forms and the list share.
QString AlreadyCancelledMessage();      // "Sudah ada pembatalan"
QString TransferUndoMessage();          // "Pembatalan pindah paket tidak dapat diurungkan"
QString PostedUndoMessage();            // "Pembatalan tidak dapat diurungkan karena sudah diposting ke akuntansi"

// Shared with the package transfer: the registration row locked, the
// cash holder and heir checked, the balance read and the cancellation
// written, inside the caller's transaction.
namespace CancellationDetail {

struct TLockedRegistration
{
    qint64 id = 0;
    bool batal = false;
    bool berangkat = false;
    qint64 idPeserta = 0;
    QString namaPeserta;
    QVariant idAgen;
    QVariant idBooking;
    bool pembimbing = false;
    QDate blnThnBerangkat;
};
TLockedRegistration LockRegistration(TKxConnection &tx, qint64 idPendaftaran);

// Checks the new cancellation's registration and input; returns the name
// that cancels (the pilgrim's or the heir's).
QString CheckNewCancellation(TKxConnection &tx, const TLockedRegistration &reg, const TPembatalanInput &in);

// Writes a new cancellation row with the given figures (and the new
// registration of a transfer), freezes the rates of the lines and marks the
// registration cancelled; the number is taken here.
QString InsertCancellation(TKxConnection &tx, const TLockedRegistration &reg, const TPembatalanInput &in,
                           const QString &dibatalkanOleh, const std::vector<TBalanceRow> &lines,
                           const TPembatalanFigures &figures, const QVariant &idPendaftaranBaru);

// Refuses figures that moved since the form showed them.
void CheckShown(const TPembatalanInput &in, const TPembatalanFigures &figures);

} // namespace CancellationDetail
