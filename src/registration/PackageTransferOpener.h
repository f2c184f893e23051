#pragma once

#include <QVariant>
#include <functional>

// The registration form offers a stored registration's package transfer,
// whose form belongs to the follow-up screens above this library: they
// give its opener here when they register their screens. Until then the
// form shows no "Pindah Paket" button. afterSaved runs once the transfer
// is saved.
using PackageTransferOpener = std::function<void(const QVariant &idPendaftaran, const std::function<void()> &afterSaved)>;
void SetPackageTransferOpener(PackageTransferOpener opener);
const PackageTransferOpener &RegisteredPackageTransferOpener();
