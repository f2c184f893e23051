#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: the frame of every child window of the program.
class TfrmMenuUtama : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMenuUtama(QWidget *parent = nullptr);
    QMdiArea *mdiArea() const { return m_mdi; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void startUp();

    QMdiArea *m_mdi;
    bool m_started = false;
};
