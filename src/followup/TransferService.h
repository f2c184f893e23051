#pragma once

#include "followup/CancellationService.h"
#include "payments/LedgerBalance.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// A package transfer ("Pindah Paket"): in one transaction the registration
// is cancelled and the pilgrim is registered on another package, carrying
// the heirs and other costs over. The new registration's facilities are the
// new package's for the pilgrim's sex; goods already handed out stay handed
// out (recorded on the new registration, never taken from stock again). The pilgrim's money is
// counted once: what was paid and held on the old registration, in each
// currency, becomes a deposit (`titipan`) of the new one, which owes the
// new package's price at today's rate plus the carried other costs; the
// payments stay where they were made. The old registration's cancellation
// refunds nothing: its fee is paid at the counter, and it names the new
// registration (`pembatalan`.`idpendaftaranbaru`).
struct TPindahPaketInput : TPembatalanInput
{
    QVariant idPaketTravelBaru;
    // The answer Yes to "Data booking tidak ditemukan, isikan data booking
    // dengan data pada form ini?" for a partner without a booking of the
    // new package.
    bool buatBooking = false;
};

// The cancellation columns, `idpakettravel_baru` and `buat_booking`.
const TFieldSet<TPindahPaketInput> &PindahPaketFields();

// The package a registration is moved to, as the form shows it.
struct TPaketTujuan
{
    qint64 id = 0;
    QString nama;
    QDate blnThnBerangkat;     // the first day of its departure month
    QString kodeUang;
    Decimal harga;
    Decimal kurs;              // today's selling rate of its currency
};
// "Paket perjalanan tidak ditemukan" when gone.
TPaketTujuan LoadPaketTujuan(TKxConnection &connection, qint64 idPaket);

// A partner registration moving to a package the partner has no booking
// of: the form asks before saving whether to make one.
bool TransferNeedsBooking(TKxConnection &connection, qint64 idPendaftaran, const QVariant &idPaketBaru);

// The new registration's amounts before saving: the new package's price at
// today's rate and the carried other costs per currency, and what the old
// registration's money brings as deposits.
struct TTransferPlan
{
    std::vector<TBalanceRow> biaya;   // biaya owed, titipan carried, kurs today's
    Decimal totalBiaya;               // reference currency, today's rates
    Decimal dibawa;                   // carried money in the reference currency
};
// The plan of moving a registration to a package, read without locking
// (what the form shows; the save works it out again on locked rows).
TTransferPlan PlanTransfer(TKxConnection &connection, qint64 idPendaftaran, qint64 idPaketBaru);

struct TSavedPindahPaket
{
    qint64 idPendaftaranLama = 0;
    qint64 idPendaftaranBaru = 0;
    QString nomorPendaftaran;         // the new registration's number
    QString nomorPembatalan;
    TPembatalanFigures figures;
    std::vector<TBalanceRow> biaya;   // the new registration's `pendaftarbiaya`
    QVariant idBooking;               // the partner's booking of the new package
    bool lunas = false;
};

// Saves a transfer in one transaction, all or nothing. Refused without
// writing, besides the cancellation's refusals (see SavePembatalan):
//  - no package chosen ("Paket Perjalanan harus diisi"), the same package
//    ("Paket tujuan sama dengan paket pendaftaran sekarang");
//  - a partner registration paid per package (its booking set): "Pendaftaran
//    mitra per paket tidak dapat dipindahkan ke paket lain";
//  - money paid and held worth more than the new total at today's rates:
//    "Pembayaran melebihi biaya paket baru";
//  - a partner without a booking of the new package when the question was
//    not answered Yes: "Data booking tidak ditemukan";
//  - another registration of the pilgrim for the new month ("Peserta sudah
//    mendaftar untuk keberangkatan bulan ...").
// Written: the old registration's cancellation (fee paid at the counter,
// nothing refunded, rates frozen), the partner's booking when one was made,
// the new registration (today's rate of the new currency, no schedule, no
// seats, not departed, not paid up unless a guide) with its heirs, the new
// package's facilities (see above) and the other costs, its amounts owed and the carried deposits.
// Both numbers (kinds 5 and 3) are taken inside the transaction. Needs the
// insert right of the package transfer menu.
TSavedPindahPaket SavePindahPaket(TKxConnection &connection, const TPindahPaketInput &input);

// The refusal of an amount that does not fit the new package.
QString TransferExceedsMessage();     // "Pembayaran melebihi biaya paket baru"
QString BookingMissingMessage();      // "Data booking tidak ditemukan"
