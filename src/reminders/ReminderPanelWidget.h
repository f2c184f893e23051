#pragma once

#include "reminders/ReminderLine.h"
#include "reminders/ReminderSettings.h"

#include <QDate>
#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class TReminderLineModel;
class TReminderLoader;

// The reminder panel of the main window: a page per kind of reminder the
// user may see, its lines read off the screen's thread and shown when
// ready, the selected line's message to copy, and the buttons that open
// the screen settling the line, print the page and save it as a
// spreadsheet.
class TReminderPanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TReminderPanelWidget(QWidget *parent = nullptr);
    ~TReminderPanelWidget() override;

    // Reads the reminders again for the logged-in user, as of the server's
    // day; the lines stay until the new ones are ready.
    void refresh();
    bool loading() const;
    // Shows lines read elsewhere (the loader calls it; tests too).
    void showLines(std::vector<TReminderLine> lines, const TReminderSettings &settings, const QDate &day);

    int lineCount(int kind) const;
    QTableView *grid(int kind) const { return m_grids[std::size_t(kind)]; }
    // The line selected on the current page (nullptr when none).
    const TReminderLine *currentLine() const;
    int currentKind() const;
    // The message of the selected line with the kind's template.
    QString currentMessage() const;
    void selectKind(int kind);

    void openCurrent();
    void copyMessage();
    void printCurrentKind();
    void saveCurrentKind();

    QLabel *lblJudul;
    QLabel *lblStatus;
    QToolButton *btnRefresh;
    QTabWidget *pgcPengingat;
    QPlainTextEdit *mmoPesan;
    QPushButton *btnBuka;
    QPushButton *btnSalin;
    QPushButton *btnCetak;
    QPushButton *btnLembarKerja;

signals:
    void loaded();

private:
    // One kind's list: its columns, widths, and what a chosen row does.
    QTableView *makeGrid(int kind);
    // The buttons, the page change and the loader's answers.
    void connectActions();
    void showMessage();
    void updateButtons();

    TReminderLoader *m_loader;
    std::array<TReminderLineModel *, 5> m_models{};
    std::array<QTableView *, 5> m_grids{};
    TReminderSettings m_settings;
    QDate m_day;
};
