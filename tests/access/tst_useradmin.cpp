// The user and level forms as a user drives them: new users and their
// passwords, one's own row (level locked, no self-delete, password kept or
// changed at once), the employee search, and the level form's pages of
// check boxes writing the two sets.

#include "AccessFixture.h"
#include "MessageRecorder.h"
#include "access/AccessScreens.h"
#include "access/FormDataKaryawan.h"
#include "access/FormDataUser.h"
#include "access/FormDataUserLevel.h"
#include "access/FormGantiPassword.h"
#include "access/LoginService.h"
#include "access/MenuCatalogue.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// setCurrentIndex does not emit activated, so the helper emits it for the form's handler. A failed
// QVERIFY here only leaves the helper; the test goes on.
void chooseLevel(TfrmDataUser &form, const QString &name)
{
    const int index = form.cboLevel->findText(name);
    QVERIFY(index >= 0);
    form.cboLevel->setCurrentIndex(index);
    emit form.cboLevel->activated(index);
}

void typeInto(QLineEdit *edit, const QString &value)
{
    // The box is cleared first, so the typed keys replace its text instead of being added to it.
    edit->clear();
    QTest::keyClicks(edit, value);
}

// Runs fn on the modal dialog once it shows, then makes sure it closes.
template <class Form>
void onModal(std::function<void(Form *)> fn)
{
    // Works like onPicker in tst_karyawan for any dialog type. The callback runs from the event
    // loop once the blocking call has shown the dialog. If the active modal widget is not a Form,
    // fn never runs.
    QTimer::singleShot(0, [fn] {
        Form *form = qobject_cast<Form *>(QApplication::activeModalWidget());
        if (!form)
            return;
        fn(form);
        if (form->isVisible())
            form->reject();
    });
}

} // namespace

// Drives the user and level forms as the administrator. Each test starts from reset fixture rows
// and a fresh login as admin with an empty password. The users are admin and kasir, and the levels
// are Administrator, Kasir and Tamu.
class UserAdminTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void newUserThroughForm_data();
    void newUserThroughForm();
    void ownRowKeepsLevelAndChangesPassword();
    void cannotDeleteSelf();
    void duplicateNameKeepsInput();
    void employeeFromSearch();

    void levelPagesFollowCatalogue();
    void levelFormWritesBothSets();
    void newLevelWithSelectAll();
    void lockedLevels_data();
    void lockedLevels();

    void screensRegistered();

private:
    AccessFixture m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
};

void UserAdminTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    m_fixture.create("useradmin");
}

void UserAdminTest::cleanupTestCase()
{
    m_fixture.drop();
}

void UserAdminTest::init()
{
    m_fixture.reset();
    m_messages = std::make_unique<MessageRecorder>();
    // Every test starts logged in as the fixture's administrator, with an empty password.
    CurrentUser = LoginAs("admin", "");
}

void UserAdminTest::cleanup()
{
    m_messages.reset();
    CurrentUser.clear();
    // A fresh throttle is put in place, so failed logins do not carry over between tests.
    DefaultLoginThrottle() = LoginThrottle();
}

// ---------------------------------------------------------------- users

void UserAdminTest::newUserThroughForm_data()
{
    QTest::addColumn<QString>("password");
    // One row has a password with a quote and a backslash; the other has an empty password.
    QTest::newRow("typed password") << "r'ahasia\\";
    QTest::newRow("empty password") << "";
}

void UserAdminTest::newUserThroughForm()
{
    QFETCH(QString, password);
    TfrmDataUser form;
    form.show();
    form.openList();
    // The password box is hidden while browsing.
    QVERIFY(!form.edtPassword->isVisible());
    form.trigger(form._Insert);
    QVERIFY(form.qryDaftar->state() == TKxDataset::Insert);
    // A new user always gets the typed password.
    QVERIFY(form.edtPassword->isVisible());
    QVERIFY(form.edtPassword->isEnabled());
    // On a new row the "Ganti Password" box is hidden but ticked, so the typed password is always
    // written.
    QVERIFY(!form.chkGantiPassword->isVisible());
    QVERIFY(form.chkGantiPassword->isChecked());
    QCOMPARE(form.edtPassword->echoMode(), QLineEdit::Password);
    QTest::keyClicks(form.edtUsername, "operator'1");
    QTest::keyClicks(form.edtNama, "Operator Satu");
    QTest::keyClicks(form.edtPassword, password);
    chooseLevel(form, "Tamu");
    form.btnPost->click();
    QVERIFY2(!form.qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    QVERIFY(!form.edtPassword->isVisible());

    const LoginOutcome outcome = Login(*KxDB->FDBCon, "operator'1", password);
    QVERIFY(outcome.ok);
    // The new user lands on level 3, the Tamu level chosen above.
    QCOMPARE(outcome.user.levelId, 3);
    QCOMPARE(outcome.user.displayName, QString("Operator Satu"));
    // The stored password is an argon2id hash. In the SQL, the quote in the name is doubled.
    QVERIFY(QueryText("select pwd from `user` where uname='operator''1'").startsWith("$argon2id$"));
    // The list shows the new row and never holds a password hash.
    QVERIFY(form.qryDaftar->locate("uname", "operator'1"));
    QVERIFY(!form.qryDaftar->hasField("pwd"));
}

void UserAdminTest::ownRowKeepsLevelAndChangesPassword()
{
    TfrmDataUser form;
    form.show();
    form.openList();
    QVERIFY(form.qryDaftar->locate("uname", "admin"));
    // admin is the logged-in user, so this row counts as one's own.
    QVERIFY(form.isOwnRow());
    form.trigger(form._Edit);
    QVERIFY(form.qryDaftar->state() == TKxDataset::Edit);
    // Nobody changes his own level; the password stays unless asked.
    QVERIFY(!form.cboLevel->isEnabled());
    QVERIFY(form.chkGantiPassword->isVisible());
    QVERIFY(!form.chkGantiPassword->isChecked());
    QVERIFY(!form.edtPassword->isEnabled());
    typeInto(form.edtNama, "Admin Kantor");
    form.btnPost->click();
    QVERIFY(!form.qryDaftar->isEditing());
    QCOMPARE(CurrentUser.displayName, QString("Admin Kantor"));
    // Editing the name updated CurrentUser at once and left its password, the empty login
    // password, as it was.
    QCOMPARE(CurrentUser.password, QString());
    QVERIFY(Login(*KxDB->FDBCon, "admin", "").ok);

    // Ticking "Ganti Password" changes the login password and what the
    // password dialog expects, at once.
    QVERIFY(form.qryDaftar->locate("uname", "admin"));
    form.trigger(form._Edit);
    form.chkGantiPassword->setChecked(true);
    QVERIFY(form.edtPassword->isEnabled());
    QTest::keyClicks(form.edtPassword, "baru'1");
    form.btnPost->click();
    QVERIFY(!form.qryDaftar->isEditing());
    QCOMPARE(CurrentUser.password, QString("baru'1"));
    QVERIFY(Login(*KxDB->FDBCon, "admin", "baru'1").ok);
    QVERIFY(!Login(*KxDB->FDBCon, "admin", "").ok);
    // The level id stored for admin is still 1.
    QCOMPARE(QueryCount("select iduserlevel from `user` where iduser=1"), 1);

    // The dialog now expects the password just set on the form as the old password.
    TfrmGantiPassword dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.edtLama->setText("baru'1");
    dialog.edtBaru->setText("lagi");
    dialog.edtUlangi->setText("lain");
    dialog.btnOK->click();
    QCOMPARE(m_messages->lastText(), QString("Password baru tidak sama"));
    // A mismatched repeat leaves the password as it was.
    QVERIFY(Login(*KxDB->FDBCon, "admin", "baru'1").ok);
    dialog.edtUlangi->setText("lagi");
    dialog.btnOK->click();
    QCOMPARE(m_messages->lastText(), QString("Password berhasil diganti"));
    QVERIFY(Login(*KxDB->FDBCon, "admin", "lagi").ok);
}

void UserAdminTest::cannotDeleteSelf()
{
    TfrmDataUser form;
    form.show();
    form.openList();
    QVERIFY(form.qryDaftar->locate("uname", "admin"));
    form.trigger(form._Delete);
    QCOMPARE(m_messages->lastText(), QString("User sedang aktif jadi tidak bisa dihapus"));
    QCOMPARE(m_messages->messages.last().first, MessageKind::Warning);
    // Refusing one's own row asks nothing, and the warning is the last message.
    QVERIFY(m_messages->confirmations.isEmpty());   // refused before asking
    QCOMPARE(QueryCount("select count(*) from `user`"), 2);
    QVERIFY(form.qryDaftar->locate("uname", "kasir"));
    QVERIFY(!form.isOwnRow());
    QVERIFY(form.cboLevel->findText("Kasir") >= 0);
    form.trigger(form._Delete);
    // Deleting another user asks first. The recorded answer lets the delete go on, and the list
    // drops to 1 row.
    QCOMPARE(m_messages->confirmations.last(), QString("Yakin ingin menghapus data?"));
    QCOMPARE(QueryCount("select count(*) from `user`"), 1);
    QCOMPARE(form.qryDaftar->recordCount(), 1);
}

void UserAdminTest::duplicateNameKeepsInput()
{
    TfrmDataUser form;
    form.show();
    form.openList();
    form.trigger(form._Insert);
    // The checks run in this order: user name first, then level, then duplicate name.
    form.btnPost->click();
    QCOMPARE(m_messages->lastText(), QString("Username harus diisi"));
    QTest::keyClicks(form.edtUsername, "KASIR");   // names compare without letter case
    form.btnPost->click();
    QCOMPARE(m_messages->lastText(), QString("Level Akses harus diisi"));
    // A password is typed so the test can show that it survives the refused post.
    QTest::keyClicks(form.edtPassword, "x");
    chooseLevel(form, "Tamu");
    form.btnPost->click();
    // The message repeats the name in the case it was typed.
    QCOMPARE(m_messages->lastText(), QString("Username KASIR sudah ada"));
    QVERIFY(form.qryDaftar->state() == TKxDataset::Insert);
    QCOMPARE(form.edtUsername->text(), QString("KASIR"));
    QCOMPARE(form.edtPassword->text(), QString("x"));
    QCOMPARE(QueryCount("select count(*) from `user`"), 2);
}

void UserAdminTest::employeeFromSearch()
{
    TfrmDataUser form;
    form.show();
    form.openList();
    QVERIFY(form.qryDaftar->locate("uname", "kasir"));
    // The box shows the name of the employee linked to the row, and it can be changed only through
    // the picker.
    QCOMPARE(form.edtKaryawan->text(), QString("Siti Kasir"));
    QVERIFY(!form.btnCariKaryawan->isEnabled());
    form.trigger(form._Edit);
    QVERIFY(form.btnCariKaryawan->isEnabled());
    QVERIFY(form.edtKaryawan->isReadOnly());
    QString keyword;
    // The callback clears the keyword so every row is listed, then picks K02. If K02 is not found,
    // onModal rejects the picker and nothing changes.
    onModal<TfrmDataKaryawan>([&](TfrmDataKaryawan *picker) {
        keyword = picker->edtKeyword->text();
        picker->edtKeyword->clear();
        if (picker->qryDaftar->locate("kode", "K02"))
            picker->trigger(picker->_Pilih);
    });
    form.btnCariKaryawan->click();
    QCOMPARE(keyword, QString("Siti Kasir"));   // the picker opens on the box's text
    QCOMPARE(form.edtKaryawan->text(), QString("Budi"));
    form.btnPost->click();
    QVERIFY(!form.qryDaftar->isEditing());
    // The user row now links employee 2, K02.
    QCOMPARE(QueryCount("select idkaryawan from `user` where iduser=2"), 2);
    // The password was not touched.
    QVERIFY(Login(*KxDB->FDBCon, "kasir", AccessFixture::KasirPassword).ok);
}

// ---------------------------------------------------------------- levels

void UserAdminTest::levelPagesFollowCatalogue()
{
    TfrmDataUserLevel form;
    QStringList pages;
    // The page buttons follow MenuPages, in the same order.
    for (QToolButton *button : form.pageButtons())
        pages << button->text();
    QCOMPARE(pages, MenuPages());
    // An entry without a page gets no boxes. A singleBox entry gets only a full box, labelled
    // "Simpan Pengaturan". Any other entry gets a view box, plus a full box unless it is viewOnly.
    for (const MenuEntry &entry : MenuCatalogue()) {
        if (entry.page.isEmpty()) {
            QVERIFY2(!form.viewBox(entry.index) && !form.fullBox(entry.index), qPrintable(entry.usedBy));
            continue;
        }
        if (entry.singleBox) {
            QVERIFY(!form.viewBox(entry.index));
            QCOMPARE(form.fullBox(entry.index)->text(), QString("Simpan Pengaturan"));
        } else {
            QCOMPARE(form.viewBox(entry.index)->text(), QString("Lihat + Cetak"));
            QCOMPARE(form.fullBox(entry.index) == nullptr, entry.viewOnly);
            if (!entry.viewOnly)
                QCOMPARE(form.fullBox(entry.index)->text(), QString("Tambah, Edit, Hapus"));
        }
    }
    // Package transfer and fee marketing are stored like the others.
    QCOMPARE(form.viewBox(64)->text(), QString("Lihat + Cetak"));
    // The tooltip for index 65 carries no Administrator note.
    QVERIFY(!form.viewBox(65)->toolTip().contains("Administrator"));
    // Every right the program checks has a row: the visa update, the
    // regions, the insurance and travel services, savings and medical
    // checks among them.
    for (int index : {6, 52, 53, 54, 55, 56, 57, 58, 59, 61, 70, 71})
        QVERIFY2(form.viewBox(index) && form.fullBox(index), qPrintable(QString::number(index)));
    // Every catalogue entry has a page, so the branch for an empty page finds nothing in the
    // current catalogue.
    for (const MenuEntry &entry : MenuCatalogue())
        QVERIFY2(!entry.page.isEmpty(), qPrintable(entry.usedBy));
}

void UserAdminTest::levelFormWritesBothSets()
{
    TfrmDataUserLevel form;
    form.show();
    form.openList();
    // Tamu starts with view at indexes 0 and 3 and no full right at 3.
    QVERIFY(form.qryDaftar->locate("nama", "Tamu"));
    QVERIFY(form.viewBox(0)->isChecked());
    QVERIFY(form.viewBox(3)->isChecked());
    QVERIFY(!form.fullBox(3)->isChecked());
    QVERIFY(!form.viewBox(3)->isEnabled());           // browsing
    form.trigger(form._Edit);
    QVERIFY(form.viewBox(3)->isEnabled());
    // Package transfer and fee marketing are rights of a level as well.
    QVERIFY(form.viewBox(64)->isEnabled());
    QVERIFY(form.viewBox(65)->isEnabled());
    form.fullBox(64)->setChecked(true);
    form.viewBox(65)->setChecked(true);
    form.viewBox(3)->setChecked(false);
    form.fullBox(3)->setChecked(true);                // only add/edit/delete ticked
    form.viewBox(0)->setChecked(false);
    form.viewBox(14)->setChecked(true);
    form.fullBox(39)->setChecked(true);
    form.btnPost->click();
    QVERIFY(!form.qryDaftar->isEditing());
    // Ticking the full box also stores the view member. Indexes 3, 14 and 39 give h04, h15 and h40
    // in hanyabaca, while kewenangan gets only h04 and h40. Index 0 was unticked, so h01 goes.
    QCOMPARE(QueryText("select hanyabaca from userlevel where iduserlevel=3"), QString("h04,h15,h40"));
    QCOMPARE(QueryText("select kewenangan from userlevel where iduserlevel=3"), QString("h04,h40"));
    // The row shows the bundles as saved.
    QVERIFY(form.qryDaftar->locate("nama", "Tamu"));
    // Index 3 was saved in both sets, so its view box shows ticked again.
    QVERIFY(form.viewBox(3)->isChecked());
    QVERIFY(form.fullBox(3)->isChecked());
    QVERIFY(!form.viewBox(0)->isChecked());
    // A member of the level now logs in with these rights.
    m_fixture.db().exec("update `user` set iduserlevel=3 where iduser=2");
    const TUser kasir = LoginAs("kasir", AccessFixture::KasirPassword);
    QVERIFY(HasRight(kasir.rights, 3, rmDelete));
    QVERIFY(HasRight(kasir.rights, 14, rmPrint));
    QVERIFY(!HasRight(kasir.rights, 14, rmInsert));
    QVERIFY(HasRight(kasir.rights, 39, rmEdit));
    QVERIFY(!HasRight(kasir.rights, 0, rmView));
    // The indexes past the sets are kept in their own table and read at login.
    QCOMPARE(QueryText("select group_concat(concat(idx, ':', hanyabaca, kewenangan) order by idx) from userlevelhak "
                  "where iduserlevel=3"),
             QString("64:11,65:10"));
    QVERIFY(HasRight(kasir.rights, 64, rmInsert));
    QVERIFY(HasRight(kasir.rights, 65, rmPrint));
    QVERIFY(!HasRight(kasir.rights, 65, rmEdit));
    // Shown again on the level's row; unticked, they go.
    QVERIFY(form.qryDaftar->locate("nama", "Tamu"));
    QVERIFY(form.fullBox(64)->isChecked());
    QVERIFY(form.viewBox(65)->isChecked());
    QVERIFY(!form.fullBox(65)->isChecked());
    form.trigger(form._Edit);
    form.fullBox(64)->setChecked(false);
    form.viewBox(64)->setChecked(false);
    form.btnPost->click();
    // Unticking both boxes at 64 removes its row, and the row for 65 stays.
    QCOMPARE(QueryText("select group_concat(idx) from userlevelhak where iduserlevel=3"), QString("65"));
}

void UserAdminTest::newLevelWithSelectAll()
{
    TfrmDataUserLevel form;
    form.show();
    form.openList();
    form.trigger(form._Insert);
    // On a new level every box is unticked and open.
    for (int index : form.rowIndexes()) {
        for (QCheckBox *box : {form.viewBox(index), form.fullBox(index)}) {
            if (!box)
                continue;
            QVERIFY(!box->isChecked());
            QVERIFY(box->isEnabled());
        }
    }
    QTest::keyClicks(form.edtNama, "Keuangan 'A'");
    form.showPage(int(MenuPages().indexOf("Keuangan")));
    // The group select-all ticks the whole group, indexes beyond the sets included.
    form.selectAllButton(13)->click();
    QVERIFY(form.fullBox(47)->isChecked());
    QVERIFY(form.viewBox(34)->isChecked());
    QVERIFY(form.viewBox(65)->isChecked());             // fee marketing with the rest of its group
    QVERIFY(form.viewBox(68)->isChecked());             // the overview too (view only)
    form.showPage(int(MenuPages().indexOf("Setup")));
    // Only this group's boxes are ticked; index 22 belongs to another group.
    form.selectAllButton(12)->click();                    // the "Lain-lain" group alone: cities and regions
    QVERIFY(form.fullBox(12)->isChecked());
    QVERIFY(!form.fullBox(22)->isChecked());
    form.selectAllButton(22)->click();
    // Selecting all and then none leaves the group at 22 unticked, so no h23 is stored.
    form.selectNoneButton(22)->click();
    QVERIFY(!form.viewBox(23)->isChecked());
    form.btnPost->click();
    QVERIFY2(!form.qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    // The stored sets show index 34 as view only: h35 appears in hanyabaca but not in kewenangan.
    // Index 12 from Setup is h13. Indexes 65 and 68 go to userlevelhak as 65:11 and 68:10, since
    // 68 is view only.
    QCOMPARE(QueryText("select hanyabaca from userlevel where nama='Keuangan ''A'''"),
             QString("h13,h14,h29,h30,h31,h32,h34,h35,h48,h49,h54,h55,h56"));
    QCOMPARE(QueryText("select kewenangan from userlevel where nama='Keuangan ''A'''"),
             QString("h13,h14,h29,h30,h31,h32,h34,h48,h49,h54,h55,h56"));
    QCOMPARE(QueryText("select group_concat(concat(h.idx, ':', h.hanyabaca, h.kewenangan)) from userlevelhak h join userlevel l "
                  "using (iduserlevel) where l.nama='Keuangan ''A'''"),
             QString("65:11,68:10"));
}

void UserAdminTest::lockedLevels_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("level");
    // The Administrator level is locked for everyone, and a user's own level is locked for that
    // user.
    QTest::newRow("administrator level") << "admin" << "Administrator";
    QTest::newRow("own level") << "kasir" << "Kasir";
}

void UserAdminTest::lockedLevels()
{
    QFETCH(QString, user);
    QFETCH(QString, level);
    CurrentUser = LoginAs(user, user == "admin" ? QString() : AccessFixture::KasirPassword);
    CurrentUser.rights[1] = 31;   // may edit and delete levels
    TfrmDataUserLevel form;
    form.show();
    form.openList();
    QVERIFY(form.qryDaftar->locate("nama", level));
    QVERIFY(form.rowLocked());
    QVERIFY(!form._Edit->isEnabled());
    QVERIFY(!form._Delete->isEnabled());
    // By shortcut the actions just stop.
    form.trigger(form._Edit);
    form.trigger(form._Delete);
    QVERIFY(!form.qryDaftar->isEditing());
    // The locked row refuses silently, with no message and no question.
    QVERIFY(m_messages->messages.isEmpty());
    QVERIFY(m_messages->confirmations.isEmpty());
    QCOMPARE(QueryCount("select count(*) from userlevel"), 3);
    // Another level is open to the same user.
    QVERIFY(form.qryDaftar->locate("nama", "Tamu"));
    QVERIFY(form._Edit->isEnabled());
    form.trigger(form._Edit);
    QVERIFY(form.qryDaftar->isEditing());
}

// ---------------------------------------------------------------- openers

void UserAdminTest::screensRegistered()
{
    RegisterAccessScreens();
    // Gives the _Karyawan action an icon; the opened form's title icon is checked further down.
    RegisterActionIcon("_Karyawan", Glyph(glSearch));
    for (const char *name : {"_User", "_UserLevel", "_Karyawan", "_GantiPassword"})
        QVERIFY2(ScreenRegistered(name), name);
    // FindScreen returns the opener, which is called at once.
    FindScreen("_Karyawan")();
    auto *form = qobject_cast<TfrmDataKaryawan *>(FindForm("TfrmDataKaryawan"));
    QVERIFY(form);
    QCOMPARE(form->titleText().trimmed(), QString("Data Karyawan"));
    QVERIFY(!form->titleIcon().isNull());
    QVERIFY(form->qryDaftar->isOpen());
    // Opening again returns the same form instead of a second one.
    FindScreen("_Karyawan")();                       // one instance
    QCOMPARE(FindForm("TfrmDataKaryawan"), form);
    QPointer<TfrmBase> closing(form);
    form->closeForm();
    // Processing the deferred deletes frees the closed form, so the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!closing);                               // the form frees itself

    // Without the view right the opener says so and opens nothing.
    CurrentUser.rights[0] = 0;
    FindScreen("_User")();
    QCOMPARE(m_messages->lastText(), QString("Anda tidak diperkenankan mengakses menu ini"));
    QVERIFY(!FindForm("TfrmDataUser"));
    FindScreen("_UserLevel")();
    QPointer<TfrmBase> levels = FindForm("TfrmDataUserLevel");
    QVERIFY(levels);
    QCOMPARE(levels->titleText().trimmed(), QString("Data Level Akses"));
    levels->closeForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!levels);
}

JELAVA_TEST_MAIN(UserAdminTest)
#include "tst_useradmin.moc"
