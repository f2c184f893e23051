#pragma once

#include <QString>
#include <QVariant>

class TKxConnection;
class TKxSQL;
struct TLedgerBalance;

// The payment ledger: one implementation of the payments of a registration
// (`pendaftarbayar`, per participant) and of a partner's booking
// (`bookingbayar`, per package). Both owe amounts per currency, take
// payments in one currency into a cash holder, allocate each payment over
// the currencies owed (PaymentAllocation.h), keep the allocation lines and
// the paid and held amounts, and are posted to the accounting database.
// What differs between the two is described here, once: the tables and
// their keys, the row that is locked and versioned, the menu rights, the
// number and receipt kinds, the down payment, and what a change of the
// payments settles on the owner row.
enum TLedgerKind : int { lkPendaftaran = 0, lkBooking = 1 };

// The owner row (registration or booking) as a payment reads it, locked.
struct TLedgerOwner
{
    qint64 id = 0;
    bool found = false;
    QVariant idAgen;
    qint64 idPeserta = 0;
    bool batal = false;
    bool pembimbing = false;     // a guide owes nothing
    bool posted = false;         // the owner's journal is written
    bool perPaket = false;       // a registration counted towards its booking
    int versi = 0;
    bool adaUangMuka = false;    // a payment with seq 0 exists
    int seqTerakhir = 0;         // the highest seq, 0 without payments
};

struct TLedger
{
    TLedgerKind kind;
    QString ownerTable;          // pendaftaran / booking: locked and versioned by every payment
    QString ownerKey;            // idpendaftaran / idbooking
    QString ownerCaption;        // "Nomor Pendaftaran" / "Nomor Booking"
    QString balanceTable;        // pendaftarbiaya / bookingbiaya
    QString paymentTable;        // pendaftarbayar / bookingbayar
    QString paymentKey;          // idpendaftarbayar / idbookingbayar
    QString detailTable;         // pendaftarbayardtl / bookingbayardtl
    QString seqKeyName;          // the unique key of (owner, seq)
    int numberKind;              // the document numbers of its payments (4, 18)
    int receiptKind;             // the receipt printed for a payment (36, 18)
    // A registration's first payment, taken right after it, is its down
    // payment (seq 0); a booking's payments are installments from 1.
    bool downPayment;
    // The menu whose right a change asks for (mask rmInsert, rmEdit, rmDelete).
    int (*menu)(const TLedgerOwner &owner, int mask);
    // Why no payment of the owner may change (a cancelled registration), or empty.
    QString (*refusal)(const TLedgerOwner &owner);
    // The owner is paid up with this balance.
    bool (*settled)(const TLedgerOwner &owner, const TLedgerBalance &balance);
    // The payment row's own columns taken from the owner (the pilgrim, the partner).
    void (*ownerColumns)(TKxSQL &payment, const TLedgerOwner &owner);
    // The statement that reads the owner row (by %1) locked: idagen,
    // idpeserta, batal, pembimbing, posted, per package, versi, the number
    // of down payments, the highest seq.
    QString lockSql;
};

const TLedger &Ledger(TLedgerKind kind);

// Locks the owner row; found is false when it is gone.
TLedgerOwner LockLedgerOwner(TKxConnection &tx, const TLedger &ledger, qint64 idInduk);

// After the payments of an owner changed, inside their transaction: the
// balance read again, rows of a booking that hold nothing any more
// removed, `lunas` set by the ledger's rule and the owner's `versi` moved
// (on a cluster, where a lock taken at one office is not seen at another,
// two changes of one owner at two offices then meet at commit instead of
// both being stored). Returns whether the owner is paid up.
bool SettleLedgerOwner(TKxConnection &tx, const TLedger &ledger, const TLedgerOwner &owner);
// The same with the owner's update left to the caller, to send with its
// next statements (a round trip fewer for a far office).
struct TLedgerSettlement
{
    bool lunas = false;
    QString ownerUpdate;   // sets lunas and moves versi
};
TLedgerSettlement LedgerSettlement(TKxConnection &tx, const TLedger &ledger, const TLedgerOwner &owner);
// The same for an owner the caller locked itself (a partner registration
// moving a booking's totals).
bool SettleLedgerOwner(TKxConnection &tx, const TLedger &ledger, qint64 idInduk);
