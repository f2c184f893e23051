/*
 * Builds the modal entry form shared by the transaction forms and runs its cycle. start clears a
 * new document or loads the stored one by its key. save validates, calls the descendant's _OnSave
 * on the main connection, prints, tells the caller, and then closes or clears. Cancel and close
 * ask first only once input has started: an application-wide event filter sets m_entryStarted on
 * the first key or click that changes a field of pnlTrans, and showing, clearing and loading reset
 * it. ShowTransaksiForm checks the menu right, starts the form, runs it modally and deletes it.
 */
#include "forms/FormTransaksi.h"

#include "forms/FormRiwayatAudit.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/SaveAnnouncer.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Hands the application's events to the form that watches them (a filter
// object of its own, so that a form's own eventFilter is left alone).
class TInputWatcher : public QObject
{
public:
    // The owner becomes the watcher's parent, so the watcher lives exactly as long as the form
    // that installed it.
    TInputWatcher(QObject *owner, std::function<void(QObject *, QEvent *)> watch)
        : QObject(owner)
        , m_watch(std::move(watch))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key and mouse presses reach the callback. The filter always returns false, so every
        // event still goes on to its target and watching never changes what a widget does.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick)
            m_watch(watched, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> m_watch;
};

} // namespace

TfrmTransaksi::TfrmTransaksi(QWidget *parent)
    : TfrmBase(parent)
{
    setModal(true);
    setMinimumSize(700, 450);
    // pnlTrans is the work area that descendants fill; watchInput and ClearControls both limit
    // themselves to it, so input placed outside it neither counts as an entry nor is cleared.
    pnlTrans = new QWidget(body());
    pnlTrans->setObjectName(QStringLiteral("pnlTrans"));
    bodyLayout()->addWidget(pnlTrans, 1);
    pnlButton = new QWidget(body());
    pnlButton->setFixedHeight(41);
    auto *buttons = new QHBoxLayout(pnlButton);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnRiwayat = new QPushButton(Glyph(glDetail), QStringLiteral("Riwayat"), pnlButton);
    btnRiwayat->setObjectName(QStringLiteral("btnRiwayat"));
    btnRiwayat->setToolTip(QStringLiteral("Riwayat perubahan dokumen ini"));
    // With autoDefault off, Enter in a field of this modal dialog does not press Simpan or Batal
    // by itself.
    btnRiwayat->setAutoDefault(false);
    // Hidden until updateRiwayat finds both an audit table and a document key.
    btnRiwayat->hide();
    buttons->addWidget(btnRiwayat);
    buttons->addStretch();
    btnSimpan = new QPushButton(Glyph(glSave), QStringLiteral("Simpan"), pnlButton);
    btnSimpan->setObjectName(QStringLiteral("btnSimpan"));
    btnBatal = new QPushButton(Glyph(glCancel), QStringLiteral("Batal"), pnlButton);
    btnBatal->setObjectName(QStringLiteral("btnBatal"));
    for (QPushButton *b : {btnSimpan, btnBatal}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    bodyLayout()->addWidget(pnlButton);
    _DoSave = new QAction(QStringLiteral("Simpan"), this);
    // Ctrl+S triggers _DoSave, which clicks Simpan only when it is enabled and visible, so a
    // view-only form (Simpan hidden) or a save in progress (Simpan disabled) ignores the key.
    auto *saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this, nullptr, nullptr,
                                  Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, _DoSave, &QAction::trigger);
    connect(_DoSave, &QAction::triggered, this, [this] {
        if (btnSimpan->isEnabled() && btnSimpan->isVisible())
            btnSimpan->click();
    });
    connect(btnSimpan, &QPushButton::clicked, this, [this] { save(); });
    connect(btnBatal, &QPushButton::clicked, this, [this] { cancel(); });
    connect(btnRiwayat, &QPushButton::clicked, this, [this] {
        // The audit lookup runs guarded so that a database failure shows its message instead of
        // escaping the click handler.
        RunGuarded(this, [this] {
            ShowRiwayatAudit(this, m_auditTable, AuditKeyText(m_key), QStringLiteral("%1 %2").arg(titleText(), AuditKeyText(m_key)));
        });
    });
    // The filter sees every event of the application, so watchInput itself has to drop those of
    // other windows and of widgets outside pnlTrans.
    qApp->installEventFilter(new TInputWatcher(this, [this](QObject *watched, QEvent *event) { watchInput(watched, event); }));
}

void TfrmTransaksi::watchInput(QObject *watched, QEvent *event)
{
    // Once an entry has started nothing more needs watching, and a view-only form never counts
    // input.
    if (m_entryStarted || m_viewOnly || !watched->isWidgetType())
        return;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != this || !pnlTrans->isAncestorOf(widget) || !widget->isEnabled())
        return;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Tab carries the text "\t", which is not printable, so moving through the fields with Tab
        // counts as no entry; "a" counts, Ctrl+C does not.
        const bool printable = !text.isEmpty() && text.front().isPrint();
        // Backspace, Delete, paste and cut change text without having printable text of their own.
        const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
            || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut);
        // Up and Down change a number, a date or a choice.
        const bool stepping = (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp
                               || key->key() == Qt::Key_PageDown)
            && (qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QComboBox *>(widget));
        // From here on, cancel and closing ask before dropping the document.
        if ((printable && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) || editing || stepping)
            m_entryStarted = true;
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // A click on a choice, a tick, a search or a spin button.
        if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget)
            || qobject_cast<QAbstractSpinBox *>(widget))
            m_entryStarted = true;
    }
}

void TfrmTransaksi::setDocumentKey(const QVariant &key)
{
    m_key = key;
    updateRiwayat();
}

void TfrmTransaksi::SetAuditTable(const QString &table)
{
    m_auditTable = table;
    updateRiwayat();
}

void TfrmTransaksi::updateRiwayat()
{
    // The audit trail is read by table and key, so a new document (null key) or a form without a
    // table has nothing to show.
    btnRiwayat->setVisible(!m_auditTable.isEmpty() && !m_key.isNull());
}

void TfrmTransaksi::showEvent(QShowEvent *event)
{
    TfrmBase::showEvent(event);
    updateRiwayat();
    CenterOnMainWindow(this);
    // Showing puts the focus in the work area; that is not an entry yet.
    m_entryStarted = false;
}

// View-only hides and disables Simpan, so neither the button nor Ctrl+S can save, and Batal
// becomes "Tutup", which closes without asking because m_viewOnly is set.
void TfrmTransaksi::SetViewOnly(bool on)
{
    m_viewOnly = on;
    btnSimpan->setEnabled(!on);
    btnSimpan->setVisible(!on);
    btnBatal->setText(on ? QStringLiteral("Tutup") : QStringLiteral("Batal"));
    if (on)
        btnBatal->setFocus();
}

void TfrmTransaksi::start()
{
    // A null key starts a new document; otherwise the descendant's _OnLoad reads the stored one.
    if (m_key.isNull())
        _OnClearForm();
    else
        _OnLoad();
    updateRiwayat();
}

void TfrmTransaksi::_OnClearForm()
{
    m_entryStarted = false;
    SetViewOnly(false);
    ClearControls(pnlTrans);
    // Forgetting the key makes the form hold a new document, so isNewDocument becomes true and
    // Riwayat hides.
    m_key = QVariant();
    updateRiwayat();
}

void TfrmTransaksi::_OnLoad()
{
    // The base only resets the entry flag, so a freshly loaded document counts as untouched.
    m_entryStarted = false;
}

// Empty by default: a form with no screen-only rules passes straight on to _OnSave.
void TfrmTransaksi::_OnValidasiInput()
{
}

void TfrmTransaksi::_OnPrint()
{
}

bool TfrmTransaksi::save()
{
    if (m_viewOnly)
        return false;
    bool saved = false;
    bool outcomeUnknown = false;
    // saved is set only when _OnSave returned. A refused or failed save is reported by RunGuarded
    // and leaves the input as typed, and save returns false.
    RunGuarded(this, [this, &saved, &outcomeUnknown] {
        _OnValidasiInput();
        // Disabling Simpan keeps a second click or Ctrl+S from starting another save. The scope
        // guard restores the button and the cursor whether _OnSave returns or throws.
        btnSimpan->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto restore = qScopeGuard([this] {
            btnSimpan->setEnabled(!m_viewOnly);
            QApplication::restoreOverrideCursor();
        });
        try {
            _OnSave(*KxDB->FDBCon);
        } catch (const ECommitUnknown &) {
            // Noted, then rethrown so that RunGuarded still shows the error; the block below then
            // learns the real outcome from the server.
            outcomeUnknown = true;
            throw;
        }
        saved = true;
    });
    if (outcomeUnknown) {
        // The link broke during COMMIT: what the server holds now tells
        // whether the document was stored. A stored document is read
        // again; for a new one the caller's list shows it or not.
        if (!isNewDocument())
            RunGuarded(this, [this] { _OnLoad(); });
        else if (_OnAfterSaved)
            RunGuarded(this, _OnAfterSaved);
        // In either case the save is not reported as done.
        return false;
    }
    if (!saved)
        return false;
    TSaveAnnouncer::announce();
    // Printing runs after the commit, so a failure only warns and the document stays saved; EAbort
    // is a silent cancel and shows nothing.
    try {
        _OnPrint();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Tidak bisa mencetak nota ") + ExceptionText(e));
    }
    // Runs guarded, so a failing refresh by the caller does not stop the form from closing or
    // clearing.
    if (_OnAfterSaved)
        RunGuarded(this, _OnAfterSaved);
    // A stored document, or a form set to close after saving, closes with Accepted; a new document
    // is cleared and the form stays open for the next one.
    if (m_closeAfterSave || !isNewDocument())
        accept();
    else
        RunGuarded(this, [this] { _OnClearForm(); });
    return true;
}

void TfrmTransaksi::cancel()
{
    // With nothing typed, or in view-only mode, the form closes at once without a question.
    if (m_viewOnly || !m_entryStarted) {
        reject();
        return;
    }
    if (!Confirm(QStringLiteral("Anda yakin ingin membatalkan transaksi?")))
        return;
    // After a yes, a stored document closes and a new one is cleared for another entry.
    if (!isNewDocument())
        reject();
    else
        RunGuarded(this, [this] { _OnClearForm(); });
}

bool TfrmTransaksi::mayDropInput()
{
    return m_viewOnly || !m_entryStarted || Confirm(QStringLiteral("Anda yakin ingin membatalkan transaksi?"));
}

void TfrmTransaksi::closeButtonClicked()
{
    if (mayDropInput())
        reject();
}

void TfrmTransaksi::closeEvent(QCloseEvent *event)
{
    // The window manager's close button asks as the form's own does.
    if (event->spontaneous() && !mayDropInput()) {
        // Ignoring the event keeps the window open when the user answers no.
        event->ignore();
        return;
    }
    TfrmBase::closeEvent(event);
}

int ShowTransaksiForm(TfrmTransaksi *form, int menuIndex, const QVariant &key, const std::function<void()> &afterSaved)
{
    // A null key needs the insert right, a stored key the edit right.
    const int mask = key.isNull() ? rmInsert : rmEdit;
    if (!HasRight(menuIndex, mask)) {
        delete form;
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    }
    form->setDocumentKey(key);
    form->_OnAfterSaved = afterSaved;
    // A start that throws, such as a failed load, shows its message, and the form is deleted
    // without ever being shown.
    if (!RunGuarded(form, [form] { form->start(); })) {
        delete form;
        return QDialog::Rejected;
    }
    // ExecModal leaves the form alive after it closes, so it is deleted here whatever the result.
    const int result = ExecModal(form);
    delete form;
    return result;
}
