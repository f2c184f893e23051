/*
 * Routes a booking's payments through the shared payment-ledger screens under the booking ledger
 * kind. The picker offers only bookings not yet paid off whose partner is set.
 */
#include "partners/BookingPaymentScreens.h"

#include "payments/FormDetailAngsuran.h"
#include "payments/FormTransAngsuran.h"
#include "partners/FormCariBooking.h"

int ShowTransAngsuranBooking(const QVariant &idBookingBayar, const QVariant &idBooking, const std::function<void()> &afterSaved)
{
    // The partners' bookings not paid up yet.
    const auto picker = [](const QString &text) {
        return CariBooking(QStringLiteral(" AND b.lunas=0 AND (a.idagen IS NOT NULL) "), text).idbooking;
    };
    return ShowPembayaran(lkBooking, idBookingBayar, idBooking, false, picker, afterSaved);
}

void ShowDetailAngsuranBooking(qint64 idBooking)
{
    ShowDetailPembayaran(lkBooking, nullptr, idBooking);
}
