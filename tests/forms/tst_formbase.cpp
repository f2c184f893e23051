// The base form and dialog: Enter and Esc, the title, the maximized
// child rule and the About box.

#include "MessageRecorder.h"
#include "forms/FormAbout.h"
#include "forms/FormDialog.h"
#include "forms/MdiHost.h"
#include "TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

class FormBaseTest : public QObject
{
    Q_OBJECT
private slots:
    void enterMovesBetweenFields();
    void enterInGridGoesToNextColumn();
    void escClosesAndFreesTheForm();
    void titleShowsAmpersand();
    void maximizedChildRule();
    void aboutFadesOut();
};

void FormBaseTest::enterMovesBetweenFields()
{
    TfrmDialog dialog;
    // The dialog lives on the stack, so delete-on-close is turned off to keep a close from
    // deleting it.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(dialog.pnlData);
    auto *first = new QLineEdit(dialog.pnlData);
    auto *second = new QLineEdit(dialog.pnlData);
    layout->addWidget(first);
    layout->addWidget(second);
    dialog.show();
    dialog.activateWindow();
    // Focus checks need an active window, so the dialog must be active before any key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    QVERIFY(second->hasFocus());
    // Shift+Enter goes back one field, from the second edit to the first.
    QTest::keyClick(second, Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY(first->hasFocus());
    // From the last field Enter reaches OK, and Enter on OK clicks it.
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Return);
    QVERIFY(dialog.btnOK->hasFocus());
    QTest::keyClick(dialog.btnOK, Qt::Key_Return);
    // Enter on the focused OK button accepts the dialog, so result() becomes QDialog::Accepted.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void FormBaseTest::enterInGridGoesToNextColumn()
{
    TfrmBase form;
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    // A 3 by 3 table widget placed in the form's body, to check how Enter behaves inside a grid.
    auto *grid = new QTableWidget(3, 3, form.body());
    form.bodyLayout()->addWidget(grid);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    grid->setFocus();
    grid->setCurrentCell(1, 0);
    // In a grid, Enter stays in the same row and moves one column right, from cell (1, 0) to (1,
    // 1), instead of moving to the next field.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentColumn(), 1);
    QCOMPARE(grid->currentRow(), 1);
}

void FormBaseTest::escClosesAndFreesTheForm()
{
    // The form is on the heap and keeps delete-on-close. The QPointer turns null once it is
    // deleted, and QTRY_VERIFY waits because Qt deletes it later, from the event loop.
    QPointer<TfrmBase> form = new TfrmBase();
    form->show();
    QTest::keyClick(form, Qt::Key_Escape);
    QTRY_VERIFY(form.isNull());
}

void FormBaseTest::titleShowsAmpersand()
{
    TfrmBase form;
    // Both the doubled && and the single & come back unchanged, so no ampersand is dropped.
    form.SetTitle("Biaya && Diskon & Paket");
    QCOMPARE(form.titleText(), QString("Biaya && Diskon & Paket"));
    QCOMPARE(form.pnlTitle->height(), 30);
    // With an icon the title panel is expected to grow to a maximum height of 36, against 30
    // without one.
    form.SetTitle("Data", QIcon::fromTheme("go-home"));
    QCOMPARE(form.pnlTitle->maximumHeight(), 36);
}

void FormBaseTest::maximizedChildRule()
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // The shared child-window host points at this stack area and is reset to nullptr at the end,
    // so nothing keeps it after the area is destroyed.
    SetMdiArea(&area);
    auto *first = new TfrmBase();
    ShowAsChild(first);
    // With no maximized sibling, the requested state is applied, so the first child ends up
    // maximized.
    first->SetWindowStateIfNoMaximizedChild(Qt::WindowMaximized);
    QVERIFY(area.subWindowList().first()->isMaximized());
    // A maximized sibling: the new child is left alone (it opens maximized
    // by itself in the child-window area).
    auto *second = new TfrmBase();
    ShowAsChild(second);
    // A maximized sibling exists, so the request for no state is ignored and the second child
    // stays maximized.
    second->SetWindowStateIfNoMaximizedChild(Qt::WindowNoState);
    QVERIFY(area.subWindowList().last()->isMaximized());
    area.closeAllSubWindows();
    SetMdiArea(nullptr);
}

void FormBaseTest::aboutFadesOut()
{
    TfrmAbout about;
    about.setAttribute(Qt::WA_DeleteOnClose, false);
    about.show();
    // Clicking OK starts the fade. The step count is read at once, without waiting for the fade to
    // finish.
    about.btnOK->click();
    QCOMPARE(about.fadeSteps(), 51);
}

JELAVA_TEST_MAIN(FormBaseTest)
#include "tst_formbase.moc"
