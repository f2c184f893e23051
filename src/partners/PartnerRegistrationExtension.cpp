/*
 * Installs a registration extension whose cancel and undo-cancel steps move the registration's
 * amounts out of and back into its booking, inside the caller's transaction.
 */
#include "partners/PartnerRegistrationExtension.h"

#include "partners/BookingService.h"
#include "registration/RegistrationExtension.h"

namespace {

class TPartnerRegistrationExtension : public TRegistrationExtension
{
public:
    void afterCancel(TKxConnection &tx, qint64 idPendaftaran, const QVariant &idBooking) override
    {
        moveAmounts(tx, idPendaftaran, idBooking, -1);
    }
    void afterUndoCancel(TKxConnection &tx, qint64 idPendaftaran, const QVariant &idBooking) override
    {
        moveAmounts(tx, idPendaftaran, idBooking, 1);
    }

private:
    // The registration's amounts leave (sign -1) or join (sign 1) the
    // booking it counts towards, whose `lunas` follows.
    static void moveAmounts(TKxConnection &tx, qint64 idPendaftaran, const QVariant &idBooking, int sign)
    {
        // A registration with no booking leaves every booking untouched.
        if (idBooking.isNull())
            return;
        const qint64 booking = idBooking.toLongLong();
        // Lock first, so that the add and the lunas refresh see and write consistent totals; lunas
        // is refreshed only after the amounts change.
        LockBooking(tx, booking);
        AddRegistrationToBooking(tx, booking, idPendaftaran, sign);
        RefreshBookingLunas(tx, booking);
    }
};

} // namespace

void RegisterPartnerExtension()
{
    InstallRegistrationExtension(std::make_shared<TPartnerRegistrationExtension>());
}
