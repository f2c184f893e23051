/*
 * Describes the registration and booking ledgers as one constant TLedger each, so shared payment
 * code can handle both through table names, document kinds and function pointers. LockLedgerOwner
 * reads the owner row with the ledger's locking statement. The settle functions run after payments
 * change, inside the same transaction. They re-read the balance, apply the ledger's settled rule
 * and build the update that sets lunas and moves versi. LedgerSettlement leaves that update to the
 * caller, while SettleLedgerOwner runs it at once.
 */
#include "payments/PaymentLedger.h"

#include "access/MenuIndex.h"
#include "payments/LedgerBalance.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/RowReader.h"

namespace {

// ---- registrations: the pilgrim pays per participant

int registrationMenu(const TLedgerOwner &owner, int)
{
    // A partner's registration is the partner payment menu's.
    return owner.idAgen.isNull() ? miAngsuran : miPembayaranMitra;
}

// Only a cancelled registration refuses payment changes. An empty string means the change may go
// ahead.
QString registrationRefusal(const TLedgerOwner &owner)
{
    return owner.batal ? QStringLiteral("Pendaftaran sudah dibatalkan") : QString();
}

// A guide owes nothing, and a registration counted towards its booking is
// the booking's; otherwise nothing owed at today's rates and no deposit
// held.
bool registrationSettled(const TLedgerOwner &owner, const TLedgerBalance &balance)
{
    return owner.pembimbing || owner.perPaket || balance.lunas();
}

void registrationColumns(TKxSQL &payment, const TLedgerOwner &owner)
{
    // Every registration payment carries the pilgrim's id and gets statuskas set to the literal 1.
    payment.Set(QStringLiteral("idpeserta"), QString::number(owner.idPeserta));
    payment.Set(QStringLiteral("statuskas"), QStringLiteral("1"));
}

// ---- bookings: the partner pays per package

int bookingMenu(const TLedgerOwner &, int mask)
{
    // Payments are entered under the booking menu and deleted from the
    // partner receivables list.
    return mask == rmDelete ? miPembayaranMitra : miBooking;
}

QString bookingRefusal(const TLedgerOwner &)
{
    // A booking never refuses, because its lock statement selects 0 for batal.
    return QString();
}

// Settled when something is owed and the payments, deposits counted,
// cover it at today's rates.
bool bookingSettled(const TLedgerOwner &, const TLedgerBalance &balance)
{
    // No balance rows counts as unsettled, so a booking with no currencies keeps lunas 0. An
    // overpaid balance, say -5, still counts as settled.
    return !balance.rows.empty() && balance.saldoPiutang() <= Decimal();
}

void bookingColumns(TKxSQL &payment, const TLedgerOwner &owner)
{
    // A booking without a partner writes the literal SQL null.
    payment.Set(QStringLiteral("idagen"), owner.idAgen.isNull() ? QStringLiteral("null") : QString::number(owner.idAgen.toLongLong()));
}

QString seqColumns(const QString &paymentTable, const QString &ownerKey)
{
    // Both lock statements share these subqueries. uangmuka counts payments with seq 0, and
    // seqterakhir is the highest seq, or 0 without payments, so newSeq gives a first installment
    // seq 1.
    return QStringLiteral("(select count(*) from %1 y where y.%2 = o.%2 and y.seq = 0) uangmuka, "
                          "(select ifnull(max(y.seq), 0) from %1 y where y.%2 = o.%2) seqterakhir")
        .arg(paymentTable, ownerKey);
}

} // namespace

const TLedger &Ledger(TLedgerKind kind)
{
    // Both ledgers are built once, on first call. The second arg puts "%1" back in place of %2, so
    // lockSql still holds a placeholder for the owner id.
    static const TLedger pendaftaran{
        lkPendaftaran,
        QStringLiteral("pendaftaran"),
        QStringLiteral("idpendaftaran"),
        QStringLiteral("Nomor Pendaftaran"),
        QStringLiteral("pendaftarbiaya"),
        QStringLiteral("pendaftarbayar"),
        QStringLiteral("idpendaftarbayar"),
        QStringLiteral("pendaftarbayardtl"),
        QStringLiteral("idpendaftaran_seq"),
        dkPembayaranAngsuran,
        dkDetailAngsuran,
        true,
        registrationMenu,
        registrationRefusal,
        registrationSettled,
        registrationColumns,
        QStringLiteral("select o.idagen, o.idpeserta, o.batal, o.pembimbing, ifnull(o.posted, 0) posted, "
                       "o.idbooking is not null perpaket, o.versi, %1 from pendaftaran o where o.idpendaftaran = %2 for update")
            .arg(seqColumns(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftaran")), QStringLiteral("%1")),
    };
    static const TLedger booking{
        lkBooking,
        QStringLiteral("booking"),
        QStringLiteral("idbooking"),
        QStringLiteral("Nomor Booking"),
        QStringLiteral("bookingbiaya"),
        QStringLiteral("bookingbayar"),
        QStringLiteral("idbookingbayar"),
        QStringLiteral("bookingbayardtl"),
        QStringLiteral("idbooking_seq"),
        dkAngsuranAgen,
        dkAngsuranAgen,
        false,
        bookingMenu,
        bookingRefusal,
        bookingSettled,
        bookingColumns,
        QStringLiteral("select o.idagen, 0 idpeserta, 0 batal, 0 pembimbing, ifnull(o.posted, 0) posted, 0 perpaket, o.versi, "
                       "%1 from booking o where o.idbooking = %2 for update")
            .arg(seqColumns(QStringLiteral("bookingbayar"), QStringLiteral("idbooking")), QStringLiteral("%1")),
    };
    // Any kind other than lkBooking gets the registration ledger.
    return kind == lkBooking ? booking : pendaftaran;
}

TLedgerOwner LockLedgerOwner(TKxConnection &tx, const TLedger &ledger, qint64 idInduk)
{
    TLedgerOwner owner;
    owner.id = idInduk;
    // lockSql ends in "for update", so the owner row stays locked until the caller's transaction
    // ends.
    const auto row = tx.select(ledger.lockSql.arg(idInduk));
    // A missing owner comes back with found false and only id set, and callers must check found.
    if (row->isEmpty())
        return owner;
    owner.found = true;
    const TKxRowReader in(*row);
    owner.idAgen = in.idOrNull(0, "idagen");
    owner.idPeserta = in.integer(0, "idpeserta");
    owner.batal = in.intValue(0, "batal") != 0;
    owner.pembimbing = in.intValue(0, "pembimbing") != 0;
    owner.posted = in.intValue(0, "posted") != 0;
    owner.perPaket = in.intValue(0, "perpaket") != 0;
    owner.versi = in.intValue(0, "versi");
    owner.adaUangMuka = in.integer(0, "uangmuka") > 0;
    owner.seqTerakhir = in.intValue(0, "seqterakhir");
    return owner;
}

TLedgerSettlement LedgerSettlement(TKxConnection &tx, const TLedger &ledger, const TLedgerOwner &owner)
{
    // Only bookings prune their currency rows, and only rows that are empty and named by no
    // nonzero payment line.
    if (ledger.kind == lkBooking)
        // A currency that holds nothing and that no payment line names goes.
        tx.exec(QStringLiteral("delete from bookingbiaya where idbooking = %1 and ifnull(biaya, 0) = 0 and ifnull(bayar, 0) = 0 "
                               "and ifnull(titipan, 0) = 0 and not exists (select 1 from bookingbayardtl d join bookingbayar y "
                               "on y.idbookingbayar = d.idbookingbayar where y.idbooking = %1 and d.kodeuang = bookingbiaya.kodeuang "
                               "and (d.bayarkan <> 0 or d.titipkan <> 0))")
                    .arg(owner.id));
    TLedgerSettlement settlement;
    // The balance is read after the pruning, so bookingSettled's empty-rows test sees what
    // remains.
    settlement.lunas = ledger.settled(owner, LoadLedgerBalance(tx, ledger, owner.id));
    // versi moves on every settlement even when lunas does not change, so two concurrent changes
    // of one owner collide at commit.
    settlement.ownerUpdate = QStringLiteral("update %1 set lunas = %2, versi = versi + 1 where %3 = %4")
                                 .arg(ledger.ownerTable)
                                 .arg(settlement.lunas ? 1 : 0)
                                 .arg(ledger.ownerKey)
                                 .arg(owner.id);
    return settlement;
}

bool SettleLedgerOwner(TKxConnection &tx, const TLedger &ledger, const TLedgerOwner &owner)
{
    const TLedgerSettlement settlement = LedgerSettlement(tx, ledger, owner);
    tx.exec(settlement.ownerUpdate);
    return settlement.lunas;
}

bool SettleLedgerOwner(TKxConnection &tx, const TLedger &ledger, qint64 idInduk)
{
    const TLedgerOwner owner = LockLedgerOwner(tx, ledger, idInduk);
    // A vanished owner returns false and nothing is written.
    return owner.found && SettleLedgerOwner(tx, ledger, owner);
}
