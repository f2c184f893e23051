#include "forms/SaveQuestion.h"

#include "forms/WidgetMessageHandler.h"
#include "units/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

std::function<NSaveAnswer(const QString &)> SaveQuestionHandler;

NSaveAnswer AskSaveChanges(const QString &text)
{
    if (SaveQuestionHandler)
        return SaveQuestionHandler(text);
    // Without message boxes (the command line, a test's recorder) there is
    // no one to ask: the edit ends as it always did, dropped.
    if (!dynamic_cast<WidgetMessageHandler *>(CurrentMessageHandler()))
        return saNo;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Konfirmasi"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *yes = box.addButton(QStringLiteral("Ya"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Tidak"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Batal"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    QApplication::restoreOverrideCursor();
    box.exec();
    if (box.clickedButton() == yes)
        return saYes;
    if (box.clickedButton() == no)
        return saNo;
    return saCancel;
}
