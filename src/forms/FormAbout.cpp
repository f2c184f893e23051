/*
 * Builds the About dialog from the program's title, version text and description. Closing it fades
 * the window from opaque to invisible before the dialog finishes. done() starts fadeOut() once,
 * guarded by a flag, then hands the result to the base dialog.
 */
#include "forms/FormAbout.h"

#include "units/ProgramEnv.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget *parent, const QIcon &icon)
    : TfrmDialog(parent)
{
    setWindowTitle(QStringLiteral("Tentang Program"));
    SetTitle(QStringLiteral("Tentang Program"), icon);
    btnBatal->hide();
    auto *layout = new QVBoxLayout(pnlData);
    auto *image = new QLabel(pnlData);
    image->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    auto *title = new QLabel(ApplicationTitle, pnlData);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(12);
    title->setFont(f);
    title->setWordWrap(true);
    auto *version = new QLabel(ProgramVersionText, pnlData);
    auto *memo = new QPlainTextEdit(ProgramDescription, pnlData);
    memo->setReadOnly(true);
    memo->setMaximumHeight(70);
    layout->addWidget(image);
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addWidget(memo);
}

void TfrmAbout::done(int result)
{
    // The flag stops a done() that is reached again, while the fade pumps events, from starting a
    // second fade.
    if (!m_fading) {
        m_fading = true;
        fadeOut();
    }
    TfrmDialog::done(result);
}

void TfrmAbout::fadeOut()
{
    // 255 down to 0 in steps of 5: 51 steps of 15 ms.
    // Windowing systems without translucency (the headless ones) still
    // take the same time.
    const bool translucent = QGuiApplication::platformName() != QLatin1String("offscreen")
        && QGuiApplication::platformName() != QLatin1String("minimal");
    // Starts one step below full opacity and counts 250, 245 … 0, which is 51 passes.
    for (int opacity = 255 - FadeStep; opacity >= 0; opacity -= FadeStep) {
        if (translucent)
            setWindowOpacity(opacity / 255.0);
        ++m_fadeSteps;
        // User input is held back so clicks during the fade are not handled, while painting still
        // happens.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(FadePauseMs);
    }
}

void ShowAbout(QWidget *parent, const QIcon &icon)
{
    auto *about = new TfrmAbout(parent, icon);
    about->exec();
}
