#include "app/MenuUtama.h"

#include "app/Splash.h"
#include "units/CompanySettings.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>

TfrmMenuUtama::TfrmMenuUtama(QWidget *parent)
    : QMainWindow(parent)
    , m_mdi(new QMdiArea(this))
{
    setWindowTitle(ApplicationTitle);
    setCentralWidget(m_mdi);
    SetIndonesianNames();
    ShowSplash();
}

void TfrmMenuUtama::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(0, this, &TfrmMenuUtama::startUp);
    }
}

void TfrmMenuUtama::startUp()
{
    SetSplashStatus(QStringLiteral("Menghubungkan ke database..."));
    if (KxDB->LoadConnectionSettings(QStringLiteral("database"))) {
        QString error;
        if (KxDB->Connect(nullptr, &error)) {
            SetSplashStatus(QStringLiteral("Memuat pengaturan..."));
            try {
                LoadSettings();
            } catch (const std::exception &e) {
                KxDB->HandleDataError(this, e);
            }
        }
    }
    CloseSplash();
}

void TfrmMenuUtama::closeEvent(QCloseEvent *event)
{
    if (!Confirm(QStringLiteral("Anda yakin ingin menutup aplikasi?"))) {
        event->ignore();
        return;
    }
    event->accept();
}
