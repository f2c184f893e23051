/*
 * Connects the reminders to the main window: it registers the openers "_Pengingat" and
 * "_Ringkasan", a login hook and a settings page, and sends each reminder line to the screen that
 * settles it. The panel lives in a QDockWidget that ReminderPanel creates on demand and
 * ReminderDock finds again by object name, so no pointer to it is kept. The login hook deletes the
 * dock, and with it the panel, when no user with the view right is logged in.
 */
#include "reminders/ReminderScreens.h"

#include "access/MenuIndex.h"
#include "accounting/FormDataJurnalPending.h"
#include "accounting/JournalSourceKind.h"
#include "admin/FormSettingProgram.h"
#include "admin/ProgramSettings.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "followup/FormTransUpdateDokumen.h"
#include "registration/PaymentScreens.h"
#include "reminders/FormRingkasan.h"
#include "reminders/ReminderPanelWidget.h"
#include "reminders/ReminderSettingsWidget.h"
#include "units/CurrentUser.h"
#include "units/Messages.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>

namespace {

// ReminderPanel gives this object name to the dock it creates, and ReminderDock searches for it,
// so both must use this one constant.
const char *const DockName = "dockPengingat";

// Accepts the main window, any other widget or nullptr. Anything that is not a QMainWindow falls
// back to the window holding the MDI area, and without an MDI area the result is nullptr.
QMainWindow *frameOf(QWidget *mainWindow)
{
    if (auto *frame = qobject_cast<QMainWindow *>(mainWindow))
        return frame;
    return MdiArea() ? qobject_cast<QMainWindow *>(MdiArea()->window()) : nullptr;
}

void showPanel()
{
    if (!HasRight(miPengingat, rmView))
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    QMainWindow *frame = frameOf(nullptr);
    if (!frame)
        return;
    // ReminderPanel runs first because it creates the dock when it is missing; only after that
    // does ReminderDock return a dock for show and raise.
    TReminderPanelWidget *panel = ReminderPanel(frame);
    ReminderDock(frame)->show();
    ReminderDock(frame)->raise();
    panel->refresh();
}

void loginSwitched(QWidget *mainWindow, bool loggedIn)
{
    QMainWindow *frame = frameOf(mainWindow);
    if (!frame)
        return;
    // A logout, or a user without the view right, removes and deletes the dock, so the next
    // ReminderPanel call builds a fresh panel.
    if (!loggedIn || !HasRight(miPengingat, rmView)) {
        // Another user's reminders never stay on the screen.
        if (QDockWidget *dock = ReminderDock(frame)) {
            frame->removeDockWidget(dock);
            delete dock;
        }
        return;
    }
    TReminderPanelWidget *panel = ReminderPanel(frame);
    ReminderDock(frame)->show();
    panel->refresh();
}

QWidget *createSettingsPage(QWidget *parent)
{
    return new TReminderSettingsWidget(parent);
}

void gatherSettingsPage(QWidget *page, ProgramSettingsInput &input)
{
    if (auto *settings = qobject_cast<TReminderSettingsWidget *>(page))
        settings->gather(input.rows);
}

} // namespace

QDockWidget *ReminderDock(QWidget *mainWindow)
{
    QMainWindow *frame = frameOf(mainWindow);
    return frame ? frame->findChild<QDockWidget *>(QLatin1String(DockName), Qt::FindDirectChildrenOnly) : nullptr;
}

TReminderPanelWidget *ReminderPanel(QWidget *mainWindow, bool create)
{
    QMainWindow *frame = frameOf(mainWindow);
    if (!frame)
        return nullptr;
    if (QDockWidget *dock = ReminderDock(frame))
        return qobject_cast<TReminderPanelWidget *>(dock->widget());
    if (!create)
        return nullptr;
    auto *dock = new QDockWidget(QStringLiteral("Pengingat"), frame);
    dock->setObjectName(QLatin1String(DockName));
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
    auto *panel = new TReminderPanelWidget(dock);
    dock->setWidget(panel);
    frame->addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Gives the new bottom dock an initial height of 250 pixels; the user may still move it to the
    // right area or float it.
    frame->resizeDocks({dock}, {250}, Qt::Vertical);
    return panel;
}

void OpenReminderLine(const TReminderLine &line)
{
    using namespace ReminderJenis;
    if (line.jenis == Cicilan || line.jenis == CicilanMitra) {
        ShowTransAngsuran(QVariant(), line.idPendaftaran, false, {}, nullptr, line.jenis == CicilanMitra);
        return;
    }
    if (line.jenis == Paspor || line.jenis == TanpaPaspor) {
        ShowTransUpdatePaspor(line.idPendaftaran);
        return;
    }
    if (line.jenis == Jurnal) {
        ShowDataJurnalPending();
        // The form is looked up by its class name after ShowDataJurnalPending; when it is not
        // found, the line's source and the display choice are not applied.
        if (auto *list = qobject_cast<TfrmDataJurnalPending *>(FindForm(QStringLiteral("TfrmDataJurnalPending")))) {
            if (const TJournalSource *source = FindJournalSource(line.sumber))
                list->setSource(source->kind);
            list->setDisplayChoice(2);
        }
        return;
    }
    // The medical check's own screen, once the program has one.
    if (line.jenis == CekMedis && ScreenRegistered(QStringLiteral("_CekMedis"))) {
        FindScreen(QStringLiteral("_CekMedis"))();
        return;
    }
    // Other kinds, including CekMedis without a registered "_CekMedis", use the opener named by
    // line.aksi, which aimLines in Reminders.cpp sets from the line's jenis.
    if (ScreenOpener opener = FindScreen(line.aksi)) {
        opener();
        return;
    }
    ShowMsg(QStringLiteral("Belum tersedia"));
}

void RegisterReminderScreens()
{
    RegisterScreen(QStringLiteral("_Pengingat"), showPanel);
    RegisterScreen(QStringLiteral("_Ringkasan"), [] { ShowRingkasan(); });
    LoginSwitchHooks().push_back(loginSwitched);
    SettingProgramPages().push_back({QStringLiteral("Pengingat"), createSettingsPage, gatherSettingsPage});
}
