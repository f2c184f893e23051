/*
 * Connects the registration payment screens to the shared payment-ledger screens, passing the
 * registration kind (lkPendaftaran) and a registration picker.
 */
#include "registration/PaymentScreens.h"

#include "payments/FormDetailAngsuran.h"
#include "payments/FormTransAngsuran.h"
#include "payments/PayableRegistration.h"
#include "registration/CariPendaftaran.h"

std::function<QVariant(const QString &)> PaymentRegistrationPicker(bool mitra)
{
    return [mitra](const QString &text) {
        // The payable condition is narrowed by partner. A partner payment only finds registrations
        // with an agent, and a direct payment only those without one.
        const QString condition = PayableRegistrationCondition()
                                  + (mitra ? QStringLiteral(" and (p.idagen is not null) ") : QStringLiteral(" and (p.idagen is null) "));
        return CariPendaftaran(condition, text).id;
    };
}

int ShowTransAngsuran(const QVariant &idPembayaran, const QVariant &idPendaftaran, bool uangMuka, const std::function<void()> &afterSaved,
                      QWidget *caller, bool mitra)
{
    return ShowPembayaran(lkPendaftaran, idPembayaran, idPendaftaran, uangMuka, PaymentRegistrationPicker(mitra), afterSaved, caller,
                          mitra);
}

void ShowDetailAngsuran(QWidget *owner, qint64 idPendaftaran, bool create)
{
    // The detail passes its own condition and an empty search text, so the picker lists whatever
    // the detail's drop-downs allow.
    ShowDetailPembayaran(lkPendaftaran, owner, idPendaftaran,
                         [](const QString &condition) { return CariPendaftaran(condition, QString()).id; }, create);
}
