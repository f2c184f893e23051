#pragma once

#include "forms/SearchField.h"

#include <QObject>
#include <QVariant>

class QWidget;

// The "Karyawan" box of a numbered document: a read-only box with
// the employee's name beside a search button; the button, or a letter or
// digit typed into the box, opens the employee picker (with the typed
// text). It starts with the logged-in user's employee.
class TKaryawanPicker : public QObject
{
    Q_OBJECT
public:
    explicit TKaryawanPicker(QWidget *parent);

    TSearchField field;

    QVariant id() const;
    void set(const QVariant &id, const QString &nama);
    // The logged-in user's employee (or nothing).
    void setCurrentUser();
};
