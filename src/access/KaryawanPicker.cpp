/*
 * Employee picker built on a search field. The box holds the chosen employee's key alongside the
 * shown name, and a pick from CariKaryawan stores both. setCurrentUser fills the box from the
 * logged-in user's employee or clears it.
 */
#include "access/KaryawanPicker.h"

#include "access/CariKaryawan.h"
#include "forms/FormRoutines.h"
#include "units/CurrentUser.h"

#include <QLineEdit>

TKaryawanPicker::TKaryawanPicker(QWidget *parent)
    : QObject(parent)
    , field(MakeSearchField(parent, QStringLiteral("edtKaryawan"), QStringLiteral("btnKaryawan")))
{
    field.edit->setFocusPolicy(Qt::StrongFocus);
    SetFieldWidget(field.edit, QStringLiteral("idkaryawan"));
    bindPick(field, CariKaryawan, [this](const TDataKaryawan &picked) { set(picked.id, picked.nama); });
}

QVariant TKaryawanPicker::id() const
{
    return GetEditKey(field.edit);
}

void TKaryawanPicker::set(const QVariant &id, const QString &nama)
{
    SetEditKey(field.edit, id, nama);
}

void TKaryawanPicker::setCurrentUser()
{
    // A user with no employee leaves the box cleared rather than keeping an earlier pick.
    if (CurrentUser.employeeId.isNull())
        ClearEditKey(field.edit);
    else
        set(CurrentUser.employeeId, CurrentUser.employeeName);
}
