#include "app/JelavaApplication.h"

#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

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
        if (KxDB)
            KxDB->HandleDataError(receiver, e);
        else
            ShowMsg(ExceptionText(e));
    } catch (...) {
        ShowMsg(QStringLiteral("Terjadi kesalahan yang tidak dikenal"));
    }
    return false;
}
