/*
 * Holds one process-wide package-transfer opener. It stays empty until set, and each set replaces
 * the previous one.
 */
#include "registration/PackageTransferOpener.h"

static PackageTransferOpener &packageTransferOpener()
{
    static PackageTransferOpener opener;
    return opener;
}

void SetPackageTransferOpener(PackageTransferOpener opener)
{
    packageTransferOpener() = std::move(opener);
}

const PackageTransferOpener &RegisteredPackageTransferOpener()
{
    return packageTransferOpener();
}
