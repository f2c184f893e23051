#pragma once

#include <Qt>
#include <QString>
#include <QVariant>
#include <functional>

class MoneyEdit;
class QLineEdit;
class QWidget;
class TKxDataset;
class TfrmBase;

// Runs a user action and shows what went wrong the way the program always
// does: a silent abort ends it quietly, database errors get their fixed
// Indonesian message (through the list's dataset when one is given, which
// may reconnect and reopen it), validation and other errors a warning.
// Returns true when the action ran to its end.
bool RunGuarded(QWidget *sender, const std::function<void()> &action, TKxDataset *dataset = nullptr);

// Names the column an input widget edits ("nama", "tgllahir"): when a
// service refuses the input with an EValidation naming that column,
// RunGuarded puts the focus there (bringing its tab page to the front).
// The field binder names its widgets itself; line grids are found by their
// columns' field names (TLineColumn::field).
void SetFieldWidget(QWidget *widget, const QString &field);

// A read-only box that shows what a lookup found (a name, an address); the
// cursor passes it by unless the focus policy lets the user copy from it.
QLineEdit *MakeDisplayEdit(QWidget *parent, const QString &name, Qt::FocusPolicy focus = Qt::NoFocus);
// The same box that a click may enter, to select and copy its text (the
// registration's name, the document's number a form shows).
QLineEdit *MakeReadOnlyEdit(QWidget *parent, const QString &name);
// A read-only amount (a price, a paid or owed total, a rate): right-aligned,
// with its decimals, entered by a click only.
MoneyEdit *MakeFigureEdit(QWidget *parent, const QString &name, int decimals = 2);
// Focuses the editor of the field within the window of root; false when the
// window has none.
bool FocusField(QWidget *root, const QString &field);

// When empty is true: brings the control's tab page to the front, focuses
// the control, warns "<caption> harus diisi" and ends the action silently.
bool CheckRequired(QWidget *control, const QString &caption, bool empty);

// A hidden key kept beside a text box that shows the key's text (the
// employee box of a transaction form keeps the employee id).
void SetEditKey(QLineEdit *edit, const QVariant &key, const QString &text);
QVariant GetEditKey(const QLineEdit *edit);
// The key for SQL text, or "null".
QString GetEditKeySQL(const QLineEdit *edit);
void ClearEditKey(QLineEdit *edit);

// Empties every input control of the container, recursively: texts empty,
// dates now, check boxes cleared, lists without selection, numbers 0,
// the first radio button of each group checked.
void ClearControls(QWidget *container);

// Open forms of exactly that class (newest first considered).
bool FormExists(const QString &className);
TfrmBase *FindForm(const QString &className);
void CloseForms(const QString &className);
// Closes every form of the program except the main window (logout).
void CloseAllForms();

// Shows a form modally and keeps it alive after it closed, so that the
// caller can read it; the caller deletes it.
int ExecModal(TfrmBase *form);

// Centres a window over the main window (or the screen).
void CenterOnMainWindow(QWidget *window);
