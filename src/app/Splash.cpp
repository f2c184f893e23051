/*
 * Shows the start-up splash as one top-level window held in g_splash and driven by free functions.
 * ShowSplash creates it on the first call and forces it onto the screen, SetSplashStatus rewrites
 * its status line, and CloseSplash closes it, which also deletes it. The window draws splash.jpg
 * from the image directory when that loads, and a gradient otherwise, under the title, an optional
 * second line, the version and the status label. Each call repaints and processes pending events
 * itself, so the window updates even while the caller keeps the event loop busy.
 */
#include "app/Splash.h"

#include "units/ProgramEnv.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace {
// QPointer becomes null once the splash is deleted, so a later ShowSplash builds a new window.
QPointer<TfrmSplash> g_splash;
}

TfrmSplash::TfrmSplash(const QString &secondLine)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // close() therefore deletes the window through a deferred delete, so g_splash becomes null
    // only after the event loop has handled it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(523, 275);
    const QString picture = ImageDir() + QStringLiteral("splash.jpg");
    // A missing or unreadable file leaves m_picture null, and paintEvent then draws the gradient
    // instead.
    if (QFileInfo::exists(picture))
        m_picture.load(picture);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 20);
    auto *icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    auto *title = new QLabel(ApplicationTitle, this);
    title->setObjectName(QStringLiteral("lblAppName"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 20pt; font-weight: bold;"));
    auto *version = new QLabel(ProgramVersionText, this);
    version->setStyleSheet(QStringLiteral("color: white; font-size: 10pt;"));
    layout->addWidget(icon);
    layout->addWidget(title);
    if (!secondLine.isEmpty()) {
        auto *second = new QLabel(secondLine, this);
        second->setStyleSheet(QStringLiteral("color: white; font-size: 10pt;"));
        layout->addWidget(second);
    }
    layout->addWidget(version);
    layout->addStretch();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setStyleSheet(QStringLiteral("color: white; font-size: 9pt;"));
    layout->addWidget(m_status);

    // The window is centred on the primary screen's available area; with no screen it keeps its
    // default position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmSplash::setStatus(const QString &text)
{
    m_status->setText(text);
    // repaint() paints at once instead of waiting for the next turn of the event loop.
    m_status->repaint();
}

void TfrmSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(153, 180, 209));
    if (!m_picture.isNull())
        painter.drawPixmap(rect(), m_picture);
    else {
        // Without the picture a gentle gradient keeps the text readable.
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(47, 136, 167));
        g.setColorAt(1, QColor(153, 180, 209));
        painter.fillRect(rect(), g);
    }
}

void ShowSplash(const QString &text)
{
    // text is used only when a new splash is created; while one exists, the text is ignored.
    if (!g_splash)
        g_splash = new TfrmSplash(text);
    g_splash->show();
    g_splash->raise();
    g_splash->repaint();
    // Processing events lets the window actually appear; the thread then sleeps for 200 ms.
    QApplication::processEvents();
    QThread::msleep(200);
}

void SetSplashStatus(const QString &text)
{
    if (g_splash) {
        g_splash->setStatus(text);
        // ExcludeUserInputEvents leaves clicks and keys queued while the status line is updated.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void CloseSplash()
{
    // Nothing happens when no splash exists.
    if (g_splash)
        g_splash->close();
}

TfrmSplash *CurrentSplash()
{
    return g_splash;
}
