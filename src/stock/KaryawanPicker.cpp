/*
 * Lets a form choose an employee through a search field made of an edit box and a button. The
 * chosen id and name are stored on the edit box by SetEditKey, and id() reads them back. Both a
 * button click and a typed letter or digit open the employee search through pick, guarded by
 * RunGuarded on the owning widget.
 */
#include "stock/KaryawanPicker.h"

#include "access/CariKaryawan.h"
#include "forms/FormRoutines.h"
#include "units/CurrentUser.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TKaryawanPicker::TKaryawanPicker(QWidget *parent)
    : QObject(parent)
    , field(MakeSearchField(parent, QStringLiteral("edtKaryawan"), QStringLiteral("btnKaryawan")))
{
    field.edit->setFocusPolicy(Qt::StrongFocus);
    // Without this filter eventFilter never sees the edit box's key presses.
    field.edit->installEventFilter(this);
    SetFieldWidget(field.edit, QStringLiteral("idkaryawan"));
    connect(field.button, &QToolButton::clicked, this, [this, parent] {
        RunGuarded(parent, [this] { pick(QString()); });
    });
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
    // A user with no employee record leaves the field cleared rather than holding a stale choice.
    if (CurrentUser.employeeId.isNull())
        ClearEditKey(field.edit);
    else
        set(CurrentUser.employeeId, CurrentUser.employeeName);
}

void TKaryawanPicker::pick(const QString &text)
{
    TDataKaryawan picked;
    // A cancelled or empty search leaves the current choice unchanged.
    if (CariKaryawan(text, picked))
        set(picked.id, picked.nama);
}

bool TKaryawanPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field.edit && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Only a single letter or digit, and only while the button is enabled; returning true
        // consumes the key, so the character seeds the search instead of being typed into the edit
        // box.
        if (text.size() == 1 && text[0].isLetterOrNumber() && field.button->isEnabled()) {
            auto *owner = qobject_cast<QWidget *>(parent());
            RunGuarded(owner, [this, text] { pick(text); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
