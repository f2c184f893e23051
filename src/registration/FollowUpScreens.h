#pragma once

#include <QVariant>
#include <functional>

// Registers the openers of the screens that follow a registration
// (cancellation, facility handover, documents, passport and visa links,
// letters, the registration and elimination lists) under the names of the
// main window's actions. Called once by the main window at start-up.
void RegisterFollowUpScreens();

// The registration and payment forms the lists open. Their own unit sets
// these when it registers its screens; until then the lists say the form
// is not available.
struct TRegistrationOpeners
{
    // A new registration (null key) or a stored one; the callback refreshes
    // the caller's list after a save.
    std::function<void(const QVariant &idPendaftaran, const std::function<void()> &afterSaved)> transPendaftaran;
    std::function<void(const QVariant &idPendaftaran)> viewPendaftaran;
    // A new installment of the registration.
    std::function<void(const QVariant &idPendaftaran, const std::function<void()> &afterSaved)> transAngsuran;
    std::function<void(const QVariant &idPendaftaran)> detailAngsuran;
};
TRegistrationOpeners &RegistrationOpeners();
