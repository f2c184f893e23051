/*
 * Form-level helpers: read-only edit makers, field focusing, guarded execution, required checks,
 * key storage on line edits, control clearing, and finding or closing open forms. Two dynamic
 * properties are the shared state: SetFieldWidget writes FieldProperty and FocusField reads it,
 * while SetEditKey writes EditKeyProperty and GetEditKey and ClearEditKey read or reset it.
 * RunGuarded turns exceptions into messages and uses FocusField to put the cursor on a refused
 * column. openForms gathers MDI subwindows from the top down, then other visible top-level forms;
 * FindForm, CloseForms and CloseAllForms work on that list.
 */
#include "forms/FormRoutines.h"

#include "forms/FormBase.h"
#include "forms/LineModel.h"
#include "forms/MdiHost.h"
#include "forms/MoneyEdit.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace {
// These are dynamic property names set on widgets; they must stay equal between the writers and
// readers in this file.
const char *EditKeyProperty = "jelavaEditKey";
const char *FieldProperty = "jelavaField";

// Brings every page that holds the control to the front (a tab page, a
// stacked page), so that focusing it shows it.
void showPagesOf(QWidget *control)
{
    // Each ancestor is checked in turn. When its parent is a QStackedWidget inside a QTabWidget,
    // the tab widget switches, so the tab bar follows. A plain stack switches directly. Nested
    // pages are switched at every level.
    for (QWidget *w = control; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget())) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
            else
                stack->setCurrentWidget(w);
        }
    }
}

} // namespace

QLineEdit *MakeDisplayEdit(QWidget *parent, const QString &name, Qt::FocusPolicy focus)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(focus);
    return edit;
}

QLineEdit *MakeReadOnlyEdit(QWidget *parent, const QString &name)
{
    return MakeDisplayEdit(parent, name, Qt::ClickFocus);
}

MoneyEdit *MakeFigureEdit(QWidget *parent, const QString &name, int decimals)
{
    auto *edit = new MoneyEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setDecimals(decimals);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

void SetFieldWidget(QWidget *widget, const QString &field)
{
    widget->setProperty(FieldProperty, field);
}

bool FocusField(QWidget *root, const QString &field)
{
    // A null root or an empty field name finds nothing.
    if (!root || field.isEmpty())
        return false;
    // The whole window is searched, not just root's children.
    QWidget *window = root->window();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // The first enabled tagged widget in findChildren order wins; disabled ones are skipped.
        if (w->property(FieldProperty).toString() == field && w->isEnabled()) {
            showPagesOf(w);
            w->setFocus();
            return true;
        }
    }
    // A line grid: the column of that field, in the current (or first) line.
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        auto *lines = qobject_cast<TLineModelBase *>(view->model());
        const int column = lines ? lines->columnOfField(field) : -1;
        if (column < 0)
            continue;
        showPagesOf(view);
        // With no current index (row -1), the first line is used. In an empty model, only focus is
        // set.
        const int row = std::max(0, view->currentIndex().row());
        if (row < lines->rowCount())
            view->setCurrentIndex(lines->index(row, column));
        view->setFocus();
        return true;
    }
    return false;
}

bool RunGuarded(QWidget *sender, const std::function<void()> &action, TKxDataset *dataset)
{
    // The result is true only when the action finishes without throwing. EAbort is swallowed with
    // no message, while the other kinds listed are reported.
    try {
        action();
        return true;
    } catch (const EAbort &) {
    } catch (const EDatabaseError &e) {
        // Override cursors can be stacked, so every one is popped before the message, or a busy
        // cursor would stay over it.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        // With a dataset, the error is translated against it; without one, KxDB handles it for the
        // sender. Without KxDB, the raw message is shown.
        if (dataset && KxDB)
            KxDB->TranslateDataError(dataset, e);
        else if (KxDB)
            KxDB->HandleDataError(sender, e);
        else
            ShowMsg(e.message());
    } catch (const EValidation &e) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ShowMsg(e.message());
        // The service named the column it refused: its editor gets the focus.
        FocusField(sender, e.field());
    } catch (const std::exception &e) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ShowMsg(ExceptionText(e));
    }
    // This also runs after EAbort, whose catch pops nothing.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    return false;
}

bool CheckRequired(QWidget *control, const QString &caption, bool empty)
{
    // The caller computes empty. A filled control passes with no side effects.
    if (!empty)
        return true;
    // A control on a hidden page: bring each enclosing page to the front.
    showPagesOf(control);
    if (control) {
        control->setFocus();
    }
    ShowMsg(caption + QStringLiteral(" harus diisi"), true);
    return false;
}

void SetEditKey(QLineEdit *edit, const QVariant &key, const QString &text)
{
    edit->setProperty(EditKeyProperty, key);
    edit->setText(text);
}

QVariant GetEditKey(const QLineEdit *edit)
{
    const QVariant key = edit->property(EditKeyProperty);
    // An invalid key, a null key or one with empty text all count as no key.
    if (!key.isValid() || key.isNull() || key.toString().isEmpty())
        return QVariant();
    return key;
}

QString GetEditKeySQL(const QLineEdit *edit)
{
    const QVariant key = GetEditKey(edit);
    // No key gives an unquoted SQL null; any other key goes through SqlLiteral.
    return key.isNull() ? QStringLiteral("null") : SqlLiteral(key);
}

void ClearEditKey(QLineEdit *edit)
{
    edit->setProperty(EditKeyProperty, QVariant());
    edit->clear();
}

void ClearControls(QWidget *container)
{
    QList<QButtonGroup *> groupsDone;
    for (QWidget *w : container->findChildren<QWidget *>()) {
        if (auto *money = qobject_cast<MoneyEdit *>(w)) {
            money->setValue(Decimal());
        } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
            // Line edits inside spin boxes and combo boxes are skipped; they are reset through
            // their owner further down.
            if (qobject_cast<QAbstractSpinBox *>(line->parentWidget()) || qobject_cast<QComboBox *>(line->parentWidget()))
                continue;
            ClearEditKey(line);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
            plain->clear();
        } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
            rich->clear();
        } else if (auto *date = qobject_cast<QDateTimeEdit *>(w)) {
            // Date and time boxes are reset to the current moment, not emptied.
            date->setDateTime(QDateTime::currentDateTime());
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            check->setChecked(false);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // Index -1 leaves no item selected; editable combos also lose typed text.
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->clearEditText();
        } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
            spin->setValue(0);
        } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(w)) {
            dspin->setValue(0);
        } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            // Only the first radio button of each group is checked, once per group. Radio buttons
            // without a group are left as they are.
            if (QButtonGroup *group = radio->group()) {
                if (!groupsDone.contains(group)) {
                    groupsDone << group;
                    if (!group->buttons().isEmpty())
                        group->buttons().first()->setChecked(true);
                }
            }
        }
    }
}

namespace {

QList<TfrmBase *> openForms()
{
    QList<TfrmBase *> forms;
    if (QMdiArea *area = MdiArea()) {
        // StackingOrder lists windows from back to front, so reversing it puts the topmost form
        // first.
        const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::StackingOrder);
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (auto *form = qobject_cast<TfrmBase *>((*it)->widget()))
                forms << form;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TfrmBase *>(w); form && form->isVisible() && !forms.contains(form))
            forms << form;
    return forms;
}

} // namespace

TfrmBase *FindForm(const QString &className)
{
    for (TfrmBase *form : openForms())
        if (QLatin1String(form->metaObject()->className()) == className && !form->property("jelavaPicker").toBool())
            return form;
    return nullptr;
}

bool FormExists(const QString &className)
{
    return FindForm(className) != nullptr;
}

void CloseForms(const QString &className)
{
    for (TfrmBase *form : openForms())
        if (QLatin1String(form->metaObject()->className()) == className)
            form->closeForm();
}

void CloseAllForms()
{
    bool allClosed = true;
    for (TfrmBase *form : openForms()) {
        // A visible modal form is rejected and the loop continues.
        if (form->isModal() && form->isVisible()) {
            form->reject();
            continue;
        }
        // A form with unsaved input may be kept open by its user; the
        // rest of the forms stay open with it (the logout or exit stops).
        QPointer<TfrmBase> alive(form);
        form->closeForm();
        if (alive && alive->isVisible()) {
            allClosed = false;
            break;
        }
    }
    // Subwindows are closed in bulk only when no form refused to close.
    if (allClosed) {
        if (QMdiArea *area = MdiArea())
            area->closeAllSubWindows();
    }
}

int ExecModal(TfrmBase *form)
{
    // With delete-on-close off, the form outlives exec, and the caller deletes it.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    return form->exec();
}

void CenterOnMainWindow(QWidget *window)
{
    QWidget *main = MdiArea() ? MdiArea()->window() : nullptr;
    // The area is the main window's frame when one exists, else the primary screen's available
    // area. With neither, the window stays put.
    QRect area = main ? main->frameGeometry()
                      : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect());
    if (area.isValid())
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}
