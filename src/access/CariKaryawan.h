#pragma once

#include <QString>
#include <QVariant>

// The employee a user picked; id is null when nothing was picked.
struct TDataKaryawan
{
    QVariant id;        // idkaryawan
    QString kode;
    QString nama;
    QString alamat;
    QString telp;
};

// The employee picker of the whole program: the employee register as a
// modal pick dialog, opened on the search text ("NewData": empty search
// and, for a user who may add employees, a new employee at once). Fills
// result and returns true when the user picked a row; otherwise the
// result's id stays null.
bool CariKaryawan(const QString &searchText, TDataKaryawan &result);
