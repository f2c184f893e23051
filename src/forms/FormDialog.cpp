/*
 * A modal OK/Cancel dialog base. The constructor fills the base's body with a framed field panel
 * and a right-aligned button row. OK runs the virtual okClicked under RunGuarded, and Cancel
 * rejects. Enter on the last field moves to OK, and each show centres the dialog on the main
 * window.
 */
#include "forms/FormDialog.h"

#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDialog::TfrmDialog(QWidget *parent)
    : TfrmBase(parent)
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    resize(411, 250);
    pnlData = new QFrame(body());
    pnlData->setObjectName(QStringLiteral("pnlData"));
    pnlData->setFrameShape(QFrame::StyledPanel);
    bodyLayout()->addWidget(pnlData, 1);

    pnlButton = new QWidget(body());
    auto *buttons = new QHBoxLayout(pnlButton);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    btnOK = new QPushButton(Glyph(glOk), QStringLiteral("OK"), pnlButton);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnBatal = new QPushButton(Glyph(glCancel), QStringLiteral("Batal"), pnlButton);
    btnBatal->setObjectName(QStringLiteral("btnBatal"));
    for (QPushButton *b : {btnOK, btnBatal}) {
        // With auto-default off, a focused button does not become the default for Enter; Enter is
        // left to handleEnter.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    bodyLayout()->addWidget(pnlButton);
    // If a descendant's check throws, RunGuarded shows the message and the dialog stays open,
    // because accept is never reached.
    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { okClicked(); }); });
    connect(btnBatal, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDialog::okClicked()
{
    accept();
}

bool TfrmDialog::handleEnter(QKeyEvent *event)
{
    // From the last field Enter reaches OK instead of wrapping around.
    QWidget *focus = QApplication::focusWidget();
    // Shift+Enter moves backward, so it is left to the base.
    if (focus && focus->nextInFocusChain() == btnOK && !(event->modifiers() & Qt::ShiftModifier)) {
        btnOK->setFocus();
        event->accept();
        return true;
    }
    return false;
}

void TfrmDialog::showEvent(QShowEvent *event)
{
    // The base's handling runs first; the dialog is then centred by its size at that moment.
    TfrmBase::showEvent(event);
    CenterOnMainWindow(this);
}
