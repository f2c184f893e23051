#pragma once

#include "units/Decimal.h"

#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// The journal of a cancellation ("Pembatalan Peserta"): what posting books
// for one `pembatalan` row, read from the main database. Each line names
// the journal setting whose account it books (or the cash holder's
// account), an amount in its currency and the rate that turns it into the
// reference currency; debit lines are positive, credit lines negative.
//
//  - setting 13 "Pembatalan peserta": the package price (hargapaket);
//  - setting 14 "Biaya pembatalan yang dibayar peserta": minus the fee;
//  - the cash holder: the fee paid at the counter minus the refund, at the
//    reference currency's rate;
//  - per currency of the registration, at its frozen rate (kursbatal):
//    setting 2 (receivable) minus what was still owed, setting 5 (deposits)
//    the deposit held.
//
// A package transfer's cancellation (`idpendaftaranbaru` set) refunds
// nothing: the money paid and held moves to the new registration as its
// deposits, so each currency's paid and held amount is credited to setting
// 5 of that currency instead of going out through the cash holder.
struct TJournalLine
{
    static constexpr int CashHolder = -1;   // the cash holder's own account

    int setting = 0;
    QString kodeUang;
    Decimal amount;       // in kodeUang; debit > 0, credit < 0
    Decimal kurs;         // to the reference currency
    QVariant idPenyimpan; // the cash holder of a CashHolder line

    // In the reference currency, to cents.
    Decimal value() const { return (amount * kurs).rounded(2); }
};

struct TCancellationJournal
{
    qint64 idPendaftaran = 0;
    QString nomor;                 // the journal's reference: the cancellation number
    QString keterangan;            // "Pembatalan peserta atas nama <peserta> paket <paket>"
    bool pindahPaket = false;
    std::vector<TJournalLine> lines;

    // Debits minus credits in the reference currency (0 when balanced).
    Decimal balance() const;
};

// The journal of the registration's cancellation; "Data tidak ditemukan"
// (EValidation) when it has none.
TCancellationJournal CancellationJournal(TKxConnection &connection, qint64 idPendaftaran);

// Journal settings the lines name.
constexpr int JsPiutangPeserta = 2;
constexpr int JsTitipanPeserta = 5;
constexpr int JsPembatalanPeserta = 13;
constexpr int JsBiayaPembatalan = 14;
