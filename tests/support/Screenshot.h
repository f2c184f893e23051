#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

// With JELAVA_SCREENSHOTS set to a folder, a form test saves the screen it
// shows there as name.png, at most 1366x720, to be looked at as a user
// would; without it nothing is saved.
inline void SaveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("JELAVA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    widget->resize(widget->size().boundedTo(QSize(1366, 720)));
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
