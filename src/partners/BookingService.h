#pragma once

#include "registration/PaymentAllocation.h"
#include "registration/PaymentService.h"
#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

class TKxConnection;

// A partner's booking of a package (`booking`): the agreed price per
// participant, one booking per partner and package (a unique key). Its
// per-currency totals (`bookingbiaya`) gather the costs of the partner's
// registrations held "Ditotal per paket" and the payments made per
// package (`bookingbayar`, allocated over the currencies in
// `bookingbayardtl` by the one allocation of the registrations' payments).

struct TBookingInput
{
    QVariant id;                 // null for a new booking
    QDateTime tanggal;           // invalid: the server's clock
    QVariant idKaryawan;
    QVariant idAgen;
    QVariant idPaketTravel;
    QString kodeUang;
    Decimal biayaPaket;
};
// The columns of `booking` (jelavactl "booking save").
const TFieldSet<TBookingInput> &BookingFields();

// The answers the booking form gathers before it saves.
struct TBookingOptions
{
    // "Yes" to "Agen <mitra> sudah pernah booking paket <paket>, diubah?":
    // the stored booking of the pair is updated.
    bool ubahBooking = false;
    // "Yes" to "Apakah anda akan merubah data pada pendaftaran?": the
    // pair's registrations take the new price.
    bool ubahPendaftaran = false;
};

// What the form asks before the save: the stored booking of the pair (null
// when none) with the question naming partner and package, and the number
// of the pair's registrations the price change would touch (not posted,
// not cancelled, not departed).
struct TBookingQuestions
{
    QVariant idBooking;
    QString bookingQuestion;
    int pendaftaran = 0;
};
TBookingQuestions BookingQuestions(TKxConnection &connection, const TBookingInput &input);
QString UbahPendaftaranQuestion();

// "Karyawan", "Mitra", "Paket perjalanan", "Kode uang", "Biaya Paket"
// ("<caption> harus diisi", in this order); a price not below 0.
void ValidateBooking(const TBookingInput &input);

struct TSavedBooking
{
    qint64 id = 0;
    int pendaftaranDiubah = 0;   // registrations that took the new price
};

// Saves the booking in one transaction. The pair's stored booking is looked
// up under lock: without ubahBooking a booking of the pair refuses the save
// with the question; with it, that booking is the one updated (never a
// second row). A booking moved to another partner or package is refused
// while registrations count on it. With ubahPendaftaran the pair's
// registrations not posted, not cancelled and not departed take the new
// currency and price: their amounts owed are rebuilt (paid amounts kept)
// and the booking's totals follow those held per package. Needs the insert
// or edit right of the booking menu (43).
TSavedBooking SaveBooking(TKxConnection &connection, const TBookingInput &input, const TBookingOptions &options);

// A booking with registrations of its partner and package is refused
// ("Data tidak dapat dihapus karena sudah digunakan di pendaftaran"), as is
// one with payments. Needs the delete right.
void DeleteBooking(TKxConnection &connection, qint64 idBooking);

struct TBookingData
{
    TBookingInput input;
    QString namaKaryawan, namaAgen, alamatAgen, namaPaket;
    QDateTime tanggal;
    bool lunas = false;
    bool posted = false;
};
TBookingData LoadBooking(TKxConnection &connection, qint64 idBooking);

// ---- the booking's totals, kept by the partner registrations

// Adds (sign 1) or takes back (sign -1) the amounts a registration owes to
// or from its booking's totals (`bookingbiaya.biaya`), inside the caller's
// transaction.
void AddRegistrationToBooking(TKxConnection &tx, qint64 idBooking, qint64 idPendaftaran, int sign);
// The booking's `lunas` again from its totals at today's rates (settled:
// nothing left to pay and no deposit short), and rows that hold nothing
// any more removed.
void RefreshBookingLunas(TKxConnection &tx, qint64 idBooking);
// The booking row locked (FOR UPDATE); "Data booking tidak ditemukan".
void LockBooking(TKxConnection &tx, qint64 idBooking);

// ---- booking payments

struct TBookingBayarInput
{
    QVariant id;                 // idbookingbayar; null for a new payment
    QVariant idBooking;
    QDateTime tanggal;
    QString nomor;
    QString nomorUsulan;         // what the form proposed (kind 18)
    QVariant idKaryawan;
    QString jnsBayar = QStringLiteral("Tunai");   // Tunai, Transfer, Cek/BG
    QVariant idBank;
    QString noAc;
    QVariant idPenyimpan;
    Decimal nominal;
    bool dianggapTitipan = false;
    // What the form showed; a save whose rows changed meanwhile is refused.
    std::optional<TPaymentSnapshot> shown;
};
const TFieldSet<TBookingBayarInput> &BookingBayarFields();
const QStringList &JenisBayarBookingList();

// The booking's currencies as the allocation takes them: today's rates,
// `bayar` and `titipan` without the given payment's allocation, and that
// payment's `bayarkan` and `titipkan`.
std::vector<TAllocationRow> BookingPaymentRows(TKxConnection &connection, qint64 idBooking, const QVariant &idBookingBayar,
                                               bool lock = false);
// The cash holder's currency and rate (a stored payment that stays in its
// currency keeps its rate) and its kind; raises when unknown.
TPaymentCurrency BookingPaymentCurrency(TKxConnection &connection, const QVariant &idPenyimpan, const QVariant &idBookingBayar);
TPaymentSnapshot ReadBookingPaymentSnapshot(TKxConnection &connection, const TBookingBayarInput &input);

// "<caption> harus diisi" for Nomor Pembayaran (a form's), Karyawan, Nomor
// Booking, Jenis pembayaran, Nama Bank and A/C of a transfer or cheque,
// Penyimpanan uang; a known kind; an amount not below 0.
void ValidateBookingBayar(const TBookingBayarInput &input);

struct TSavedBookingBayar
{
    qint64 id = 0;
    QString nomor;
    int seq = 0;
    bool lunas = false;
    Decimal selisihKurs;
    std::vector<TAllocationRow> lines;
};

// Saves a booking payment in one transaction: the booking row is locked and
// its totals read again under lock (two workstations paying one booking
// wait for each other; the second, whose shown rows no longer hold, is
// refused with "Data sudah diubah oleh pengguna lain, silakan muat ulang");
// a posted payment is refused ("Data pembayaran sudah diposting"); the
// stored allocation is taken back, the payment allocated again by
// AllocatePayment and refused as CheckPaymentAmount says (with nothing to
// pay but a deposit held, 0 settles); `seq` per booking; the lines added
// to `bookingbiaya`; `lunas` of the booking; the number of kind 18 taken
// inside. Needs the insert or edit right of the booking menu.
TSavedBookingBayar SaveBookingBayar(TKxConnection &connection, const TBookingBayarInput &input);

// The booking's newest payment (by date, ties by `seq`): its id, number
// and date for the confirmation; null id when none.
struct TLatestBookingBayar
{
    QVariant id;
    QString nomor;
    QDateTime tanggal;
    QString nojurnal;
};
TLatestBookingBayar LatestBookingBayar(TKxConnection &connection, qint64 idBooking);

// "Hapus Detail Angsuran Terakhir" per package: deletes the booking's
// newest payment, posted or not: in the main transaction the booking is
// locked, the allocation taken back, the payment deleted and `lunas` set
// again; after the commit its journal, when it has one, is deleted from
// the accounting database. When that fails the payment stays deleted and
// EProgramError names the journal and the error. Needs the delete right of
// the partner receivables menu (45). Returns the deleted payment's number.
QString DeleteLatestBookingBayar(TKxConnection &connection, TKxConnection *accounting, qint64 idBooking);

struct TBookingBayarData
{
    TBookingBayarInput input;
    TBookingData booking;
    bool posted = false;
    int seq = 0;
    std::vector<TAllocationRow> rows;
    std::vector<TRiwayatBayar> riwayat;    // the booking's other payments
    QString kodeUangAcuan;
};
// The booking (and the payment, when one is given) for the payment form.
TBookingBayarData LoadBookingBayarData(TKxConnection &connection, const QVariant &idBooking, const QVariant &idBookingBayar);
// The booking's payments by date ("Detail Angsuran"), without the one given.
std::vector<TRiwayatBayar> LoadBookingRiwayat(TKxConnection &connection, qint64 idBooking, const QVariant &except = QVariant());
