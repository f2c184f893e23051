#include "forms/WidgetMessageHandler.h"

#include "units/ProgramEnv.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString captionFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Info:
        return QStringLiteral("Informasi");
    case MessageKind::Warning:
        return QStringLiteral("Peringatan");
    case MessageKind::Error:
        return QStringLiteral("Kesalahan");
    }
    return ApplicationTitle;
}

} // namespace

void WidgetMessageHandler::show(MessageKind kind, const QString &text)
{
    QMessageBox box(kind == MessageKind::Info      ? QMessageBox::Information
                    : kind == MessageKind::Warning ? QMessageBox::Warning
                                                   : QMessageBox::Critical,
                    captionFor(kind), text, QMessageBox::Ok, QApplication::activeWindow());
    QApplication::restoreOverrideCursor();
    box.exec();
}

bool WidgetMessageHandler::confirm(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Konfirmasi"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *yes = box.addButton(QStringLiteral("Ya"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Tidak"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

int WidgetMessageHandler::choose(const QString &text, const QStringList &buttons)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Konfirmasi"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QList<QPushButton *> pushed;
    for (int i = 0; i < buttons.size(); ++i)
        pushed << box.addButton(buttons[i], i == 0                     ? QMessageBox::YesRole
                                            : i + 1 == buttons.size() ? QMessageBox::RejectRole
                                                                      : QMessageBox::NoRole);
    if (!pushed.isEmpty()) {
        box.setDefaultButton(pushed.first());
        box.setEscapeButton(pushed.last());
    }
    QApplication::restoreOverrideCursor();
    box.exec();
    const int index = int(pushed.indexOf(static_cast<QPushButton *>(box.clickedButton())));
    return index < 0 ? int(buttons.size()) - 1 : index;
}
