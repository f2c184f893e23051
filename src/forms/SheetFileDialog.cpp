/*
 * Cleans a suggested name into a file name, lets the user choose a save path starting in the
 * documents folder, and makes sure the returned path ends in an extension of the offered kinds.
 */
#include "forms/SheetFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

QString AskSheetFile(QWidget *parent, const QString &title, const QString &suggestedName, bool offerCsv)
{
    const QString xlsx = QStringLiteral("Buku kerja Excel (*.xlsx)");
    const QString csv = QStringLiteral("Teks CSV (*.csv)");
    QString name = suggestedName.simplified();
    name.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".xlsx");
    QString filter = xlsx;
    const QString start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name);
    QString path = QFileDialog::getSaveFileName(parent, title, start, offerCsv ? xlsx + QStringLiteral(";;") + csv : xlsx, &filter);
    if (path.isEmpty())
        return path;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A typed extension that is not one of the offered kinds gets the chosen filter's extension
    // appended: "data.txt" saved under the CSV filter becomes "data.txt.csv".
    if (suffix != QLatin1String("xlsx") && !(offerCsv && suffix == QLatin1String("csv")))
        path += filter == csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    return path;
}
