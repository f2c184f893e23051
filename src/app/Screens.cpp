/*
 * Gathers every subsystem's screen registration into one call and supplies the program icon. The
 * icon is the image file from the image directory when that file exists; otherwise it is drawn in
 * code at several sizes. main calls RegisterAllScreens once, before it builds the main window, and
 * installs ProgramIcon as the application's window icon.
 */
#include "app/Screens.h"

#include "access/AccessScreens.h"
#include "admin/AdminScreens.h"
#include "accounting/AccountingScreens.h"
#include "departure/DepartureScreens.h"
#include "documents/DocumentScreens.h"
#include "imports/ImportScreens.h"
#include "masters/MasterScreens.h"
#include "medical/MedicalScreens.h"
#include "partners/PartnerScreens.h"
#include "pilgrims/PilgrimScreens.h"
#include "followup/FollowUpScreens.h"
#include "registration/RegistrationScreens.h"
#include "agencyreports/ReportScreens.h"
#include "reminders/ReminderScreens.h"
#include "savings/SavingsScreens.h"
#include "stock/StockScreens.h"
#include "units/ProgramEnv.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

void RegisterAllScreens()
{
    RegisterAccessScreens();
    RegisterMasterScreens();
    RegisterPilgrimScreens();
    RegisterDepartureScreens();
    RegisterDocumentScreens();
    RegisterRegistrationScreens();
    RegisterReportScreens();
    RegisterStockScreens();
    RegisterFollowUpScreens();
    RegisterAccountingScreens();
    RegisterPartnerScreens();
    RegisterImportScreens();
    RegisterReminderScreens();
    RegisterAdminScreens();
    RegisterSavingsScreens();
    RegisterMedicalScreens();
}

QIcon ProgramIcon()
{
    const QString file = ImageDir() + QStringLiteral("jelava.png");
    // When the file exists it alone makes the icon, and nothing is drawn.
    if (QFileInfo::exists(file))
        return QIcon(file);
    QIcon icon;
    // Five pixmaps from 16 to 128 pixels give the icon a ready size for small and large uses. Each
    // shape is placed in proportion to the side s.
    for (int size : {16, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        QLinearGradient g(0, 0, s, s);
        g.setColorAt(0, QColor(47, 136, 167));
        g.setColorAt(1, QColor(31, 111, 139));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        // The corner radius is a fifth of the side, which is 6.4 pixels at 32.
        p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.2, s * 0.2);
        // A crescent over a dome: the pilgrimage the agency arranges.
        p.setBrush(QColor(255, 255, 255));
        QPainterPath dome;
        dome.moveTo(s * 0.2, s * 0.8);
        dome.lineTo(s * 0.2, s * 0.62);
        // The dome's walls stand at 20% and 80% of the width, from 80% of the height up to 62%.
        // The curve between them peaks at 44% of the height (0.25 × 0.62 + 0.75 × 0.38).
        dome.cubicTo(s * 0.2, s * 0.38, s * 0.8, s * 0.38, s * 0.8, s * 0.62);
        dome.lineTo(s * 0.8, s * 0.8);
        dome.closeSubpath();
        p.drawPath(dome);
        QPainterPath moon;
        moon.addEllipse(QPointF(s * 0.5, s * 0.24), s * 0.13, s * 0.13);
        QPainterPath bite;
        bite.addEllipse(QPointF(s * 0.56, s * 0.21), s * 0.11, s * 0.11);
        p.setBrush(QColor(153, 227, 180));
        // Subtracting the smaller circle, shifted right and up, from the moon leaves the crescent.
        // At s = 64 the moon's radius is 8.32 and the bite's radius is 7.04.
        p.drawPath(moon.subtracted(bite));
        icon.addPixmap(pixmap);
    }
    return icon;
}
