/*
 * Opens the employee register as a modal picker on the given search text and copies the picked
 * row's id, code, name, address and phone into the caller's record.
 */
#include "access/CariKaryawan.h"

#include "access/FormDataKaryawan.h"
#include "access/MenuIndex.h"
#include "forms/Picker.h"
#include "units/KxDataset.h"

#include <memory>

bool CariKaryawan(const QString &searchText, TDataKaryawan &result)
{
    // Cleared first, so a cancelled pick leaves the caller a null id rather than an earlier pick's
    // values.
    result = TDataKaryawan();
    // A register of its own, without owner, freed when the pick is over.
    auto form = std::make_unique<TfrmDataKaryawan>();
    TKxDataset *row = RunPicker(form.get(), searchText, miKaryawan);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idkaryawan"));
    result.kode = row->text(QStringLiteral("kode"));
    result.nama = row->text(QStringLiteral("nama"));
    result.alamat = row->text(QStringLiteral("alamat"));
    result.telp = row->text(QStringLiteral("telp"));
    // A row whose idkaryawan is null counts as no pick, even though the other fields were copied.
    return !result.id.isNull();
}
