/*
 * Sets the cancellation hooks so that a cancelled registration takes its amounts out of its
 * booking, and undoing the cancellation puts them back.
 */
#include "partners/PartnerHooks.h"

#include "partners/BookingService.h"
#include "followup/CancellationService.h"

#include <QVariant>

namespace {

// The registration's amounts leave (sign -1) or join (sign 1) the booking
// it counts towards, whose `lunas` follows.
void moveAmounts(TKxConnection &tx, qint64 idPendaftaran, const QVariant &idBooking, int sign)
{
    // A registration without a booking has nothing to move.
    if (idBooking.isNull())
        return;
    const qint64 booking = idBooking.toLongLong();
    // The booking is locked before its totals change, and lunas is recomputed only after the
    // amounts have moved.
    LockBooking(tx, booking);
    AddRegistrationToBooking(tx, booking, idPendaftaran, sign);
    RefreshBookingLunas(tx, booking);
}

} // namespace

void RegisterPartnerHooks()
{
    TPembatalanHooks cancellation;
    cancellation.afterCancel = [](TKxConnection &tx, qint64 idPendaftaran, const QVariant &idBooking) {
        moveAmounts(tx, idPendaftaran, idBooking, -1);
    };
    cancellation.afterUndo = [](TKxConnection &tx, qint64 idPendaftaran, const QVariant &idBooking) {
        moveAmounts(tx, idPendaftaran, idBooking, 1);
    };
    SetPembatalanHooks(cancellation);
}
