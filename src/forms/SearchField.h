#pragma once

#include <QString>

class QLineEdit;
class QToolButton;
class QWidget;

// A read-only text box with a search button at its right: the way the
// detail panels show a value picked from another list (the province of a
// city, the city of a hotel). The button works only while the row is
// being added or changed (the detail form enables it).
struct TSearchField
{
    QWidget *row = nullptr;
    QLineEdit *edit = nullptr;
    QToolButton *button = nullptr;
};

TSearchField MakeSearchField(QWidget *parent, const QString &editName, const QString &buttonName);
