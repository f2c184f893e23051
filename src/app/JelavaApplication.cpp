/*
 * Provides the application object, whose notify catches exceptions escaping any event handler, so
 * a failure shows a message and the loop goes on. Also loads Qt's Indonesian texts once.
 */
#include "app/JelavaApplication.h"

#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QTranslator>

JelavaApplication::JelavaApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool JelavaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        // EAbort passes silently. With the database object present, other std::exceptions go to
        // its handler, otherwise their text is shown.
        if (KxDB)
            KxDB->HandleDataError(receiver, e);
        else
            ShowMsg(ExceptionText(e));
    } catch (...) {
        ShowMsg(QStringLiteral("Terjadi kesalahan yang tidak dikenal"));
    }
    // An event whose handler threw is reported as not handled.
    return false;
}

bool InstallIndonesianQtTexts()
{
    // The static pointer lets repeat calls return true without installing a second translator. A
    // failed load leaves it null, so a later call tries again.
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(QStringLiteral(":/i18n/qt_id.qm"))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}
