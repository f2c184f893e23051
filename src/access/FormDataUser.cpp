/*
 * Builds the user register on the shared list-and-detail base: the user list with each user's
 * employee name, a level lookup box, and an employee field filled only through the employee
 * picker. The password box is not bound: it shows only while editing, accepts typing only when
 * "Ganti Password" is ticked (always ticked on insert), and reaches the save service through the
 * input hook, which hashes it under a wait cursor. Dataset state, row and checkbox signals all end
 * in applyRowRules, which also keeps a user from changing his own level. Deleting one's own row is
 * preceded by a warning.
 */
#include "access/FormDataUser.h"

#include "access/CariKaryawan.h"
#include "access/MenuIndex.h"
#include "access/UserService.h"
#include "forms/DataGrid.h"
#include "forms/Glyphs.h"
#include "forms/SearchField.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "units/CurrentUser.h"
#include "units/KxDataset.h"
#include "units/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace {

// The stored password hash stays on the server: it has no place in the
// grid's rows or in the text the search looks through.
const char *UserListSql = "select u.iduser, u.uname, u.nama, u.iduserlevel, u.idkaryawan, k.nama namakaryawan \n"
                      "from user u \n"
                      "left join karyawan k on k.idkaryawan=u.idkaryawan";

// Lookup rows for the level box, ordered by name; reloaded each time editing starts.
const char *LevelSql = "select iduserlevel, nama from userlevel order by nama";

// True for Edit and Insert only.
bool editingState(TKxDataset::State state)
{
    return state == TKxDataset::Edit || state == TKxDataset::Insert;
}

} // namespace

TfrmDataUser::TfrmDataUser(QWidget *parent)
    : TfrmDataDtl(parent)
{
    setObjectName(QStringLiteral("frmDataUser"));
    setWindowTitle(QStringLiteral("Data User"));
    SetTitle(QStringLiteral("Data User"), ActionIcon(QStringLiteral("_User")));
    setMinimumWidth(766);
    SetSQL(QString::fromLatin1(UserListSql));
    SetColumns({{QStringLiteral("uname"), QStringLiteral("Username"), 160}, {QStringLiteral("nama"), QStringLiteral("Nama")}});
    SetMenuIndex(miUser);
    SetAuditTable(QStringLiteral("user"), QStringLiteral("iduser"));
    buildFields();

    SetRowService<UserInput>(
        UserFields(),
        [](TKxConnection &connection, const UserInput &in) {
            // Hashing a password takes a noticeable moment on purpose.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The guard restores the cursor even when SaveUser throws.
            const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            return SaveUser(connection, in, CurrentUser);
        },
        [](TKxConnection &connection, const QVariant &id) { DeleteUser(connection, id.toInt(), CurrentUser); },
        [this](UserInput &in, const QVariant &storedId) {
            // The password box is no column: a new user always takes it, a
            // stored one only with "Ganti Password".
            in.changePassword = storedId.isNull() || chkGantiPassword->isChecked();
            in.password = edtPassword->text();
        });
    // Connected after the field binder, whose enabling these rules refine.
    connect(qryDaftar, &TKxDataset::stateChanged, this, &TfrmDataUser::datasetStateChanged);
    // Row changes, refreshes and the checkbox each re-run the enabling rules.
    connect(qryDaftar, &TKxDataset::currentChanged, this, &TfrmDataUser::applyRowRules);
    connect(qryDaftar, &TKxDataset::dataReset, this, &TfrmDataUser::applyRowRules);
    connect(chkGantiPassword, &QCheckBox::toggled, this, &TfrmDataUser::applyRowRules);
    // Run once at construction so the password rows and enabling are right before the first state
    // change; m_lastState starts as Inactive.
    datasetStateChanged();
}

void TfrmDataUser::buildFields()
{
    edtUsername = new QLineEdit(pnlDtl);
    edtUsername->setMaxLength(20);
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setMaxLength(40);
    edtPassword = new QLineEdit(pnlDtl);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    chkGantiPassword = new QCheckBox(QStringLiteral("Ganti Password"), pnlDtl);
    cboLevel = new QComboBox(pnlDtl);
    edtKaryawan = new QLineEdit(pnlDtl);
    // Tab skips the employee box, which is filled through the search only.
    edtKaryawan->setFocusPolicy(Qt::ClickFocus);
    btnCariKaryawan = new QToolButton(pnlDtl);
    btnCariKaryawan->setIcon(Glyph(glSearch));
    btnCariKaryawan->setToolTip(QStringLiteral("Cari karyawan"));
    auto *employee = new QWidget(pnlDtl);
    auto *employeeLayout = new QHBoxLayout(employee);
    employeeLayout->setContentsMargins(0, 0, 0, 0);
    employeeLayout->addWidget(edtKaryawan, 1);
    employeeLayout->addWidget(btnCariKaryawan);

    dtlLayout->addRow(QStringLiteral("Username"), edtUsername);
    dtlLayout->addRow(QStringLiteral("Nama"), edtNama);
    dtlLayout->addRow(QStringLiteral("Password"), edtPassword);
    dtlLayout->addRow(QString(), chkGantiPassword);
    dtlLayout->addRow(QStringLiteral("Level Akses"), cboLevel);
    dtlLayout->addRow(QStringLiteral("Karyawan"), employee);

    fields->bindText(edtUsername, QStringLiteral("uname"));
    fields->bindText(edtNama, QStringLiteral("nama"));
    fields->bindLookup(cboLevel, QStringLiteral("iduserlevel"), QString::fromLatin1(LevelSql), QStringLiteral("iduserlevel"),
                       QStringLiteral("nama"));
    // The employee is chosen through the search only; a refusal about him
    // focuses his box.
    SetFieldWidget(edtKaryawan, QStringLiteral("idkaryawan"));
    // Shows the joined employee name, which the list query supplies as namakaryawan.
    fields->bindDisplay(edtKaryawan, QStringLiteral("namakaryawan"));
    // The employee is searched by the name shown, or by the letter typed.
    bindPick<TDataKaryawan>(
        TSearchField{employee, edtKaryawan, btnCariKaryawan},
        [this](const QString &typed, TDataKaryawan &picked) {
            // With nothing typed, as when the search button is pressed, the name already shown
            // becomes the search text.
            return CariKaryawan(typed.isEmpty() ? edtKaryawan->text() : typed, picked);
        },
        [this](const TDataKaryawan &picked) {
            // Both the id and the shown name are set, so the box shows the new employee at once,
            // before any save.
            qryDaftar->setValue(QStringLiteral("idkaryawan"), picked.id);
            qryDaftar->setValue(QStringLiteral("namakaryawan"), picked.nama);
        });
}

// False when nobody is logged in, the list is closed, a row is being inserted or there is no
// current row; otherwise compares the row's iduser with the logged-in user's id.
bool TfrmDataUser::isOwnRow() const
{
    if (!CurrentUser.loggedIn() || !qryDaftar->isOpen() || qryDaftar->state() == TKxDataset::Insert
        || qryDaftar->recNo() < 0)
        return false;
    return qryDaftar->value(QStringLiteral("iduser")).toInt() == CurrentUser.userId;
}

void TfrmDataUser::focusFirstField()
{
    edtUsername->setFocus();
}

// Shows the password rows according to the state, resets the password when editing begins, and
// finishes with applyRowRules.
void TfrmDataUser::datasetStateChanged()
{
    const TKxDataset::State state = qryDaftar->state();
    const bool editing = editingState(state);
    // Runs only on the step from not editing to editing, so a later state change while still
    // editing keeps the typed password and the tick.
    if (editing && !editingState(m_lastState)) {
        // A level added meanwhile shows in the list.
        RunGuarded(this, [this] { fields->reloadLookups(); });
        edtPassword->clear();
        // A new user always gets the typed password, possibly empty.
        QSignalBlocker block(chkGantiPassword);
        chkGantiPassword->setChecked(state == TKxDataset::Insert);
    }
    // The password row shows in Edit and Insert, the checkbox only in Edit, since an insert always
    // takes the password.
    dtlLayout->setRowVisible(edtPassword, editing);
    dtlLayout->setRowVisible(chkGantiPassword, state == TKxDataset::Edit);
    // Remembered so the next call can tell whether editing has just begun.
    m_lastState = state;
    applyRowRules();
}

void TfrmDataUser::applyRowRules()
{
    const bool editing = qryDaftar->isEditing();
    // The password box is open only while editing with the box ticked.
    edtPassword->setEnabled(editing && chkGantiPassword->isChecked());
    QPalette palette = edtPassword->palette();
    // An open box gets the binder's editing colour, a closed one the button colour, so it matches
    // the bound fields.
    palette.setColor(QPalette::Base, edtPassword->isEnabled() ? TKxFieldBinder::EditingColor
                                                              : QApplication::palette().color(QPalette::Button));
    edtPassword->setPalette(palette);
    chkGantiPassword->setEnabled(editing);
    // Nobody changes his own level.
    cboLevel->setEnabled(editing && !isOwnRow());
}

void TfrmDataUser::_DeleteExecute()
{
    // Said before the question whether to delete, not after it.
    if (listHasRows() && canDelete() && isOwnRow())
        ShowMsg(OwnUserDeleteMessage(), true);
    // The base delete runs after the warning as usual.
    TfrmDataDtl::_DeleteExecute();
}

TfrmDataUser *ShowDataUser()
{
    // Opened through the shared list opener under the user menu index.
    return ShowListForm<TfrmDataUser>(miUser);
}
