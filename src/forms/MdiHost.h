#pragma once

#include "units/CurrentUser.h"
#include "units/Messages.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>

class TfrmBase;

// The main window's child-window area, registered by the main window so
// that the openers of the list forms can place their forms in it.
void SetMdiArea(QMdiArea *area);
QMdiArea *MdiArea();

// Puts a form into the child-window area (or shows it as a window of its
// own when there is none, as in tests) and brings it to the front.
void ShowAsChild(TfrmBase *form);

// The opener of a list form: the view right of its menu index, one
// instance per class, maximized when no other child is, opened at its
// first row, brought to the front.
TfrmBase *OpenListForm(const char *className, int menuIndex, const std::function<TfrmBase *()> &create);

template <class Form>
Form *ShowListForm(int menuIndex)
{
    return static_cast<Form *>(OpenListForm(Form::staticMetaObject.className(), menuIndex, [] { return new Form(); }));
}
