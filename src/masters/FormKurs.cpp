/*
 * Provides the single exchange-rate tool window. A guarded pointer lets ShowKurs reuse the window
 * while it exists and build a new one once it is gone. Refresh loads the rates read-only into the
 * line model, and UpdateKurs switches both model and form into editing. Validation, saving and the
 * form reset come from TfrmTransaksi through the overrides, and the reset reloads the stored
 * rates. The after-save hook calls the caller's callback with its user data, a later ShowKurs
 * replaces it, and "Batal" is rewired to drop edits while editing and to close otherwise.
 */
#include "masters/FormKurs.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "masters/KursModel.h"
#include "masters/KursService.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The window's fixed width; only the height can change, from a minimum of 300.
constexpr int WindowWidth = 278;

// QPointer becomes null when the window is destroyed, so ShowKurs then builds a new one instead of
// using a dangling pointer.
QPointer<TfrmKurs> g_kurs;

bool mayChangeRates()
{
    // The view right of either of the two menus is enough.
    return HasRight(miKurs, rmView) || HasRight(miMataUang, rmView);
}

} // namespace

TfrmKurs::TfrmKurs(QWidget *parent)
    : TfrmTransaksi(parent)
    , kurs(new TKursModel(this))
{
    setModal(false);
    // A tool window kept above the others, with only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetTitle(QStringLiteral("Kurs terhadap Rupiah (IDR)"), ActionIcon(QStringLiteral("_Kurs")));
    setMinimumSize(WindowWidth, 300);
    setFixedWidth(WindowWidth);
    resize(WindowWidth, 420);
    // The window stays open after a save, and _OnClearForm then reloads the rates.
    setCloseAfterSave(false);

    // Enter walks down the rates (the currency column is read-only).
    dbgKurs = new TLineGrid(pnlTrans);
    dbgKurs->setObjectName(QStringLiteral("dbgKurs"));
    dbgKurs->setLines(kurs);
    dbgKurs->setColumnWidths({80, 0});
    // AnyKeyPressed lets typing start an edit of a rate cell without a double-click.
    dbgKurs->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dbgKurs);

    btnUpdate = new QPushButton(Glyph(glEdit), QStringLiteral("Update Kurs"), pnlButton);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnUpdate->setAutoDefault(false);
    // The cast requires the button panel's layout to be a QHBoxLayout; index 0 puts "Update Kurs"
    // before Simpan and Batal.
    static_cast<QHBoxLayout *>(pnlButton->layout())->insertWidget(0, btnUpdate);
    for (QPushButton *b : {btnUpdate, btnSimpan, btnBatal})
        b->setMinimumWidth(80);

    _Refresh = new QAction(Glyph(glRefresh), QStringLiteral("Refresh"), this);
    _UpdateKurs = new QAction(Glyph(glEdit), QStringLiteral("Update Kurs"), this);
    // Limited to this window and its children, so F5 and F2 pressed elsewhere in the main window
    // do not reach it.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, _Refresh, &QAction::trigger);
    connect(f2, &QShortcut::activated, _UpdateKurs, &QAction::trigger);
    connect(_Refresh, &QAction::triggered, this, [this] { RunGuarded(this, [this] { Refresh(); }); });
    connect(_UpdateKurs, &QAction::triggered, this, [this] { RunGuarded(this, [this] { UpdateKurs(); }); });
    connect(btnUpdate, &QPushButton::clicked, _UpdateKurs, &QAction::trigger);
    // "Batal" here drops the edits at once, and "Tutup" closes: no question.
    disconnect(btnBatal, &QPushButton::clicked, this, nullptr);
    connect(btnBatal, &QPushButton::clicked, this, [this] { batalOrTutup(); });
}

void TfrmKurs::SetCallback(const TKursCallback &callback, const QVariant &userData)
{
    // An empty callback clears the hook; otherwise userData is captured with it and passed on each
    // save.
    _OnAfterSaved = callback ? std::function<void()>([callback, userData] { callback(userData); })
                             : std::function<void()>();
}

bool TfrmKurs::editing() const
{
    // The model's editable flag is the only edit state: UpdateKurs sets it and Refresh clears it.
    return kurs->editable();
}

void TfrmKurs::Refresh()
{
    kurs->setEditable(false);
    // Loaded through the global connection; setRows replaces all lines.
    kurs->setRows(LoadKurs(*KxDB->FDBCon));
    SetViewOnly(true);
    // The window outlives a change of user: the right is read each time.
    _UpdateKurs->setVisible(mayChangeRates());
    _UpdateKurs->setEnabled(mayChangeRates());
    btnUpdate->setVisible(_UpdateKurs->isVisible());
    setEntryStarted(false);
    // With rows present, the selection starts on the first currency cell.
    if (kurs->rowCount() > 0)
        dbgKurs->setCurrentIndex(kurs->index(0, TKursModel::ColMataUang));
}

void TfrmKurs::UpdateKurs()
{
    if (!mayChangeRates())
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    // A second call while editing keeps the edits and the cursor.
    if (editing())
        return;
    kurs->setEditable(true);
    SetViewOnly(false);
    btnUpdate->hide();
    setEntryStarted(true);
    // Keeps the current row, or row 0 when none is selected (row -1), and moves to the
    // selling-rate column.
    const int row = std::max(0, dbgKurs->currentIndex().row());
    if (kurs->rowCount() > 0)
        dbgKurs->setCurrentIndex(kurs->index(row, TKursModel::ColKursJual));
    dbgKurs->setFocus();
}

void TfrmKurs::batalOrTutup()
{
    // While editing, cancel reloads the stored rates and discards the edits; otherwise it closes
    // the window.
    if (editing())
        RunGuarded(this, [this] { Refresh(); });
    else
        closeForm();
}

void TfrmKurs::_OnClearForm()
{
    // After a save the window shows the stored rates again.
    Refresh();
}

void TfrmKurs::_OnValidasiInput()
{
    // Validating while the rates are not being edited aborts the save.
    if (!editing())
        Abort();
    // A rate still being typed counts: leaving its editor stores it.
    dbgKurs->setFocus();
    // FirstInvalidKurs gives the first bad row or a negative value; the cursor moves there before
    // ValidateKurs reports it.
    const int bad = FirstInvalidKurs(kurs->rows());
    if (bad >= 0) {
        dbgKurs->setCurrentIndex(kurs->index(bad, TKursModel::ColKursJual));
        ValidateKurs(kurs->rows());
    }
}

void TfrmKurs::_OnSave(TKxConnection &connection)
{
    // All rows go to SaveKurs on the connection the base supplies.
    SaveKurs(connection, kurs->rows());
}

void TfrmKurs::PlaceOnScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The frame's right edge meets the screen's right edge: on a screen 1920 wide at x 0 with a
    // 290-pixel frame, x is 1630 and y is 60.
    move(area.left() + area.width() - frameGeometry().width(), area.top() + 60);
}

TfrmKurs *ShowKurs(const TKursCallback &callback, const QVariant &userData)
{
    // An existing window only gets the new callback; its rates and edit state stay as they were.
    if (g_kurs) {
        g_kurs->SetCallback(callback, userData);
        g_kurs->show();
        g_kurs->raise();
        g_kurs->activateWindow();
        return g_kurs;
    }
    // The parent is the window holding the MDI area, or none.
    QWidget *owner = MdiArea() ? MdiArea()->window() : nullptr;
    auto *form = new TfrmKurs(owner);
    g_kurs = form;
    form->SetCallback(callback, userData);
    // If the first load fails, the new window is deleted and null returned; QPointer clears g_kurs
    // with it.
    if (!RunGuarded(form, [form] { form->Refresh(); })) {
        delete form;
        return nullptr;
    }
    form->show();
    // Placed after show, so frameGeometry includes the window frame.
    form->PlaceOnScreen();
    form->raise();
    form->activateWindow();
    return form;
}
