#pragma once

#include <QVariant>
#include <memory>

class TKxConnection;

// What another subsystem adds to the life of a registration after it is
// saved: today the partners' bookings, whose totals follow the
// registrations they count. One extension is installed at start-up by every
// program (the main window's and jelavactl; the partners' with
// RegisterPartnerExtension()); without one, nothing is added.
//
// Each call comes inside the transaction of the change, once the
// registration row is locked and marked, with the registration's booking
// (null for one that counts towards none). A refusal (an exception) undoes
// the whole change.
//
// The partners' save and deletion of their own registrations pass their
// rules to SavePendaftaran and DeletePendaftaran with each call
// (TPendaftaranHooks), since they depend on that save's input.
class TRegistrationExtension
{
public:
    virtual ~TRegistrationExtension() = default;
    // The registration is cancelled: by a cancellation, or as the old
    // registration of a package transfer.
    virtual void afterCancel(TKxConnection &tx, qint64 idPendaftaran, const QVariant &idBooking);
    // Its cancellation is undone: it counts again.
    virtual void afterUndoCancel(TKxConnection &tx, qint64 idPendaftaran, const QVariant &idBooking);
};

// Installs the extension (replacing the one before; null removes it).
void InstallRegistrationExtension(std::shared_ptr<TRegistrationExtension> extension);
// The installed extension, or one that adds nothing.
TRegistrationExtension &InstalledRegistrationExtension();
