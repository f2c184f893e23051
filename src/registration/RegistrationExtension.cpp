/*
 * Keeps one process-wide shared pointer to the installed extension. Installing swaps it, and the
 * accessor falls back to a static instance whose hooks do nothing.
 */
#include "registration/RegistrationExtension.h"

namespace {

std::shared_ptr<TRegistrationExtension> &installedExtension()
{
    static std::shared_ptr<TRegistrationExtension> extension;
    return extension;
}

} // namespace

void TRegistrationExtension::afterCancel(TKxConnection &, qint64, const QVariant &) {}

void TRegistrationExtension::afterUndoCancel(TKxConnection &, qint64, const QVariant &) {}

void InstallRegistrationExtension(std::shared_ptr<TRegistrationExtension> extension)
{
    installedExtension() = std::move(extension);
}

TRegistrationExtension &InstalledRegistrationExtension()
{
    static TRegistrationExtension nothingAdded;
    auto &extension = installedExtension();
    // The reference points at the held object, which lives only as long as this pointer or another
    // owner keeps it.
    return extension ? *extension : nothingAdded;
}
