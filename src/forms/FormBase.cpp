/*
 * Gives each form a title panel with an optional icon and a close button, a body area under it,
 * and shared keyboard handling. Esc goes through the overridable closeButtonClicked(), and Enter
 * goes through handleEnter() before a default move. When the form sits in an MDI sub-window,
 * closing and window-state changes act on that sub-window rather than on the form. Showing the
 * form shrinks the title type to fit and makes text memos give up Tab, and closing pops every
 * override cursor.
 */
#include "forms/FormBase.h"

#include "forms/Glyphs.h"
#include "forms/InputGuard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor TitleColor(153, 227, 180);
const QColor TitleTextColor(47, 136, 167);

QMdiSubWindow *subWindowOf(const QWidget *w)
{
    // Null when the form is not hosted in an MDI sub-window, which is how the other methods tell
    // the two cases apart.
    return qobject_cast<QMdiSubWindow *>(w->parentWidget());
}

} // namespace

TfrmBase::TfrmBase(QWidget *parent)
    : QDialog(parent)
{
    // Forms free themselves when closed, so callers must not keep pointers to them past closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(false);
    TInputGuard::install();
    resize(700, 503);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pnlTitle = new QFrame(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setFixedHeight(30);
    pnlTitle->setAutoFillBackground(true);
    // The id selector keeps the gradient on the panel alone instead of cascading to its labels and
    // button.
    pnlTitle->setStyleSheet(QStringLiteral(
        "#pnlTitle { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 #e3f7ea);"
        " border-bottom: 1px solid #7cc99a; }")
                                .arg(TitleColor.name()));
    auto *titleLayout = new QHBoxLayout(pnlTitle);
    titleLayout->setContentsMargins(6, 2, 4, 2);
    titleLayout->setSpacing(8);
    m_titleImage = new QLabel(pnlTitle);
    m_titleImage->setFixedSize(32, 32);
    m_titleImage->hide();
    m_titleLabel = new QLabel(pnlTitle);
    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSize(11);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(TitleTextColor.name()));
    m_titleLabel->setTextFormat(Qt::PlainText);
    btnClose = new QToolButton(pnlTitle);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setIcon(Glyph(glClose));
    btnClose->setAutoRaise(true);
    btnClose->setToolTip(QStringLiteral("Tutup"));
    // Taking no focus keeps the close button out of the Tab and Enter walk between fields.
    btnClose->setFocusPolicy(Qt::NoFocus);
    titleLayout->addWidget(m_titleImage);
    titleLayout->addWidget(m_titleLabel, 1);
    titleLayout->addWidget(btnClose);
    connect(btnClose, &QToolButton::clicked, this, [this] { closeButtonClicked(); });
    outer->addWidget(pnlTitle);

    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(6, 6, 6, 6);
    m_bodyLayout->setSpacing(6);
    outer->addWidget(m_body, 1);
}

void TfrmBase::SetTitle(const QString &text, const QIcon &icon)
{
    // Plain text: an "&" shows as itself.
    m_titleLabel->setText(text);
    setWindowTitle(text);
    m_titleIcon = icon;
    if (!icon.isNull()) {
        m_titleImage->setPixmap(icon.pixmap(28, 28));
        m_titleImage->setAlignment(Qt::AlignCenter);
        m_titleImage->show();
        pnlTitle->setFixedHeight(36);
        setWindowIcon(icon);
    } else {
        m_titleImage->hide();
        pnlTitle->setFixedHeight(30);
    }
}

QString TfrmBase::titleText() const
{
    return m_titleLabel->text();
}

void TfrmBase::SetWindowStateIfNoMaximizedChild(Qt::WindowStates state)
{
    // In an MDI area the window state belongs to the sub-window frame, not to the dialog inside
    // it.
    QWidget *window = subWindowOf(this) ? static_cast<QWidget *>(subWindowOf(this)) : this;
    if (window->windowState() == state)
        return;
    // Any maximized child (this one included: a new child among maximized
    // ones opens maximized) keeps the state as it is.
    if (QMdiSubWindow *sub = subWindowOf(this)) {
        if (QMdiArea *area = sub->mdiArea()) {
            for (QMdiSubWindow *other : area->subWindowList())
                if (other->isMaximized())
                    return;
        }
    }
    window->setWindowState(state);
}

void TfrmBase::closeForm()
{
    if (QMdiSubWindow *sub = subWindowOf(this))
        sub->close();
    else
        close();
}

void TfrmBase::closeButtonClicked()
{
    closeForm();
}

bool TfrmBase::handleEnter(QKeyEvent *)
{
    return false;
}

void TfrmBase::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        closeButtonClicked();
        event->accept();
        return;
    }
    // Ctrl+Enter is passed on, so shortcuts bound to it, such as picking in the list forms, still
    // fire.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(event->modifiers() & Qt::ControlModifier)) {
        if (handleEnter(event))
            return;
        QWidget *focus = QApplication::focusWidget();
        if (auto *button = qobject_cast<QAbstractButton *>(focus)) {
            button->click();
        } else if (auto *view = qobject_cast<QAbstractItemView *>(focus)) {
            // In a grid Enter goes to the next column.
            const QModelIndex current = view->currentIndex();
            // At the last column Enter does nothing, so focus stays on the same cell.
            if (current.isValid() && current.column() + 1 < view->model()->columnCount())
                view->setCurrentIndex(current.sibling(current.row(), current.column() + 1));
        } else {
            // Shift+Enter moves back one field and plain Enter moves forward.
            focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The title of a narrow window (the rates, 278 pixels) shows whole in a
    // smaller type instead of being cut off.
    QFont titleFont = m_titleLabel->font();
    // Room is the panel width less the icon, the close button and 24 pixels of margin; for
    // example, a 278-pixel panel with a 24-pixel button and no icon leaves 230 pixels.
    const int room = pnlTitle->width() - (m_titleImage->isVisible() ? m_titleImage->width() : 0) - btnClose->width() - 24;
    // The type drops one point at a time from its set size of 11 and stops at 8, even if the text
    // still overflows.
    while (titleFont.pointSize() > 8 && QFontMetrics(titleFont).horizontalAdvance(m_titleLabel->text()) > room)
        titleFont.setPointSize(titleFont.pointSize() - 1);
    m_titleLabel->setFont(titleFont);
    // Tab leaves a memo like any other field.
    for (QPlainTextEdit *memo : findChildren<QPlainTextEdit *>())
        memo->setTabChangesFocus(true);
    for (QTextEdit *memo : findChildren<QTextEdit *>())
        memo->setTabChangesFocus(true);
}

void TfrmBase::closeEvent(QCloseEvent *event)
{
    // Pops every pushed level of the override cursor, so no busy cursor outlives the form.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QDialog::closeEvent(event);
}
