#pragma once

#include <QWidget>

class QLabel;

// The splash window shown while the main window connects and loads its
// settings: borderless, on top, centred, 523 by 275.
class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSplash(const QString &secondLine = QString());
    void setStatus(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QLabel *m_status;
};

// Creates the splash when there is none, shows it, paints it at once and
// pauses 200 ms. The text, when not empty, is a second line under the title.
void ShowSplash(const QString &text = QString());
// Writes the status line of the splash, when it exists.
void SetSplashStatus(const QString &text);
// Closes and frees the splash.
void CloseSplash();
TfrmSplash *CurrentSplash();
