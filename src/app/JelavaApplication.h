#pragma once

#include <QApplication>

// The application object: any error that no form handled on its way to
// the message loop is shown in its translated Indonesian form, and the
// program goes on.
class JelavaApplication : public QApplication
{
    Q_OBJECT
public:
    JelavaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
