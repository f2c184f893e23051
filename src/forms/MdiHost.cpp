/*
 * Places forms in the main window's child-window area, or shows them as plain windows when no area
 * is set. The area is held as a guarded pointer, which becomes null once the area is destroyed.
 * OpenListForm checks the view right first. It then either brings forward the open form of the
 * same class or creates, shows and opens a new one.
 */
#include "forms/MdiHost.h"

#include "forms/FormBase.h"
#include "forms/FormData.h"
#include "forms/FormRoutines.h"

#include <QPointer>

namespace {
// QPointer clears itself when the area is deleted, so the `if (g_area)` checks never reach a dead
// area.
QPointer<QMdiArea> g_area;
}

void SetMdiArea(QMdiArea *area)
{
    g_area = area;
}

QMdiArea *MdiArea()
{
    return g_area;
}

void ShowAsChild(TfrmBase *form)
{
    if (g_area) {
        // Among maximized child windows a new one opens maximized too.
        bool maximized = false;
        // Scanned before addSubWindow, so the new window does not count itself.
        for (QMdiSubWindow *other : g_area->subWindowList())
            maximized = maximized || other->isMaximized();
        QMdiSubWindow *sub = g_area->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(form->windowIcon());
        sub->setMinimumSize(form->minimumSize());
        // The form's own closing closes the child window with it.
        QObject::connect(form, &QObject::destroyed, sub, [sub] { sub->close(); });
        QObject::connect(form, &QDialog::finished, sub, [sub] { sub->close(); });
        if (maximized)
            sub->showMaximized();
        else
            sub->show();
        g_area->setActiveSubWindow(sub);
    } else {
        form->show();
    }
    form->raise();
    form->activateWindow();
}

TfrmBase *OpenListForm(const char *className, int menuIndex, const std::function<TfrmBase *()> &create)
{
    if (!HasRight(menuIndex, rmView))
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    if (TfrmBase *existing = FindForm(QString::fromLatin1(className))) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(existing->parentWidget()); sub && g_area)
            g_area->setActiveSubWindow(sub);
        existing->raise();
        return existing;
    }
    TfrmBase *form = create();
    ShowAsChild(form);
    form->SetWindowStateIfNoMaximizedChild(Qt::WindowMaximized);
    if (auto *list = qobject_cast<TfrmData *>(form))
        list->openList();
    return form;
}
