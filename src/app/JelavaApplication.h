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

// Qt's own dialogs, menus and buttons (the file dialog, "Yes"/"No", the
// print dialog, the context menu of a text box) in Indonesian: the
// program's translation of Qt's texts, compiled into its resources.
// Returns false when the translation could not be loaded.
bool InstallIndonesianQtTexts();
