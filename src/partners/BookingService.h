#pragma once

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
    // The version of the stored booking the form loaded (`versi`); -1 when
    // nothing was loaded to compare.
    int versi = -1;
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

// Why a stored booking may not change, raised as EValidation: only a user
// of the administrators' level (1) changes or deletes a booking ("Anda
// tidak diperkenankan mengakses menu ini"), and none whose partner has
// pilgrims of the package who have departed ("Data tidak dapat diubah
// karena sudah digunakan di pendaftaran").
void CheckBookingChange(TKxConnection &connection, qint64 idBooking);

// Saves the booking in one transaction. The pair's stored booking is looked
// up under lock: without ubahBooking a booking of the pair refuses the save
// with the question; with it, that booking is the one updated (never a
// second row). A booking moved to another partner or package is refused
// while registrations count on it. With ubahPendaftaran the pair's
// registrations not posted, not cancelled and not departed take the new
// currency and price: their amounts owed are rebuilt (paid amounts kept)
// and the booking's totals follow those held per package. Needs the insert
// right of the booking menu (43) for a new booking, and its edit right for
// a stored one, for a new entry that meets the pair's booking and for
// repricing the registrations; a stored booking changes as
// CheckBookingChange allows.
TSavedBooking SaveBooking(TKxConnection &connection, const TBookingInput &input, const TBookingOptions &options);

// A booking with registrations of its partner and package is refused
// ("Data tidak dapat dihapus karena sudah digunakan di pendaftaran"), as is
// one with payments. Needs the delete right and the administrators' level.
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
// The booking's `lunas` again from its totals at today's rates, and rows
// that hold nothing any more removed (the payment ledger's settling of a
// booking).
void RefreshBookingLunas(TKxConnection &tx, qint64 idBooking);
// The booking row locked (FOR UPDATE); "Data booking tidak ditemukan".
void LockBooking(TKxConnection &tx, qint64 idBooking);
