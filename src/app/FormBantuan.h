#pragma once

#include "forms/FormBase.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QTextBrowser;

// "Panduan Aplikasi": the user guide built into the program. Its pages are
// HTML in Indonesian, one per subject, kept in the program's resources
// (doc/guide in the source tree; every subsystem adds its page there). The
// list at the left shows the pages in order, the search box keeps the pages
// that contain every word typed and marks them in the page shown.
class TfrmBantuan : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmBantuan(QWidget *parent = nullptr);

    QLineEdit *edtCari;
    QListWidget *lstHalaman;
    QTextBrowser *txtHalaman;

    // Shows the page whose resource name is given ("10-mulai.html").
    void showPage(const QString &name);
    // The resource names of the pages, in their order.
    static QStringList PageNames();
    // The title of a page (its <h1>, else its name).
    static QString PageTitle(const QString &name);

private:
    void fillList();
    void pageChosen();
    void markSearch();
};

// Opens the guide as a child window (one instance).
void ShowBantuan();
