/*
 * Implements the program's message handler with QMessageBox. show picks the icon and caption from
 * the message kind, and confirm asks a Ya/Tidak question. Both are modal over the active window
 * and block until the box is closed.
 */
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
    // Reached only for a kind outside the three cases, which then gets the program title as its
    // caption.
    return ApplicationTitle;
}

} // namespace

void WidgetMessageHandler::show(MessageKind kind, const QString &text)
{
    QMessageBox box(kind == MessageKind::Info      ? QMessageBox::Information
                    : kind == MessageKind::Warning ? QMessageBox::Warning
                                                   : QMessageBox::Critical,
                    captionFor(kind), text, QMessageBox::Ok, QApplication::activeWindow());
    // Pops one override-cursor level, so a wait cursor set by the caller does not cover the box
    // while it waits for the user.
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
    // Enter presses Ya and Esc presses Tidak; only a click on Ya returns true.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}
