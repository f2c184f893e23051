#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QMdiArea;
class QTimer;
class QToolButton;
class TRibbon;
class TStatusPanel;

// The main window: a maximized frame for the child windows, with the
// ribbon of actions at the top and the status bar at the bottom. Once
// shown it connects to the database (offering the database dialog), brings
// the schema up to date, loads the settings and asks for a login; the
// actions follow the logged-in user's rights.
class TfrmMenuUtama : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMenuUtama(QWidget *parent = nullptr);
    ~TfrmMenuUtama() override;

    QMdiArea *mdiArea() const { return m_mdi; }
    TRibbon *ribbon() const { return m_ribbon; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    TStatusPanel *statusPanel(int index) const;

    // The logged-in switch: enables every action by the rules and rights.
    void SetLoggedIn(bool loggedIn);
    // The start-up of the first showing (public for tests).
    void startUp();
    // Leaves the start-up out of the first showing (tests drive it).
    void setAutoStart(bool on) { m_autoStart = on; }
    // Refreshes the clock and connection panels (the one-second timer).
    void refreshStatus();

    // The dialogs and the end of the program during start-up; tests
    // replace them.
    std::function<bool()> DatabaseDialog;
    std::function<bool()> LoginDialog;
    std::function<void()> Quit;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void buildRibbon();
    void buildStatusBar();
    void runAction(const QString &name);
    bool builtIn(const QString &name) const;
    bool runBuiltIn(const QString &name);
    bool connectLoop();
    void traceLoginShown();

    QMdiArea *m_mdi;
    TRibbon *m_ribbon;
    QTimer *m_timer;
    QHash<QString, QAction *> m_actions;
    QList<TStatusPanel *> m_panels;
    bool m_started = false;
    bool m_autoStart = true;
    bool m_loggedIn = false;
    bool m_closeConfirmed = false;
    bool m_loginTraced = false;
};

// The main window of the running program (nullptr in tests without one).
TfrmMenuUtama *MainWindow();
