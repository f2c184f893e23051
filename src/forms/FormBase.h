#pragma once

#include <QDialog>
#include <QIcon>

class QFrame;
class QLabel;
class QToolButton;
class QVBoxLayout;

// Every window of the program except the main window and the splash: a
// coloured title panel with the icon of the action that opened it and a
// close button, Enter and Shift+Enter moving between fields, Esc closing,
// and freeing itself when it closes. It may live as a child window of
// the main window or be shown modally.
class TfrmBase : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBase(QWidget *parent = nullptr);

    // With an icon the panel grows to 36 pixels and shows it at the left.
    void SetTitle(const QString &text, const QIcon &icon = QIcon());
    QString titleText() const;
    QIcon titleIcon() const { return m_titleIcon; }

    // The work area under the title panel.
    QWidget *body() const { return m_body; }
    QVBoxLayout *bodyLayout() const { return m_bodyLayout; }

    // Does nothing when the window already has the state; leaves it alone
    // when a sibling child window is maximized.
    void SetWindowStateIfNoMaximizedChild(Qt::WindowStates state);

    // Closes the form, or the child window that holds it.
    void closeForm();

    QFrame *pnlTitle;
    QToolButton *btnClose;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The close button and Esc; list forms first cancel an edit.
    virtual void closeButtonClicked();
    // Enter moved focus: descendants may take Enter for themselves.
    virtual bool handleEnter(QKeyEvent *event);

private:
    QLabel *m_titleLabel;
    QLabel *m_titleImage;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QIcon m_titleIcon;
};
