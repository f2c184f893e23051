/*
 * Backs the jelavactl print command. It connects when needed, loads the company settings and
 * renders the document without a display. Then it writes a PDF file, PNG images, or both.
 * RunPrintCommand checks the words and returns the tool's exit status with the message to print.
 */
#include "reports/PrintCommand.h"

#include "reports/DocumentReport.h"
#include "reports/ReportExport.h"
#include "units/CompanySettings.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"

#include <QDir>
#include <QFileInfo>

QStringList PrintDocumentToFiles(int kind, const QVariant &key, const QString &pdfFile, const QString &pngFolder)
{
    if (!KxDB->IsConnected()) {
        QString error;
        if (!KxDB->Connect(nullptr, &error))
            throw EProgramError(error);
    }
    // The settings are read from the database, so this must follow the connection.
    LoadSettings();
    const ReportDocument doc = RenderDocument(kind, key);
    QStringList files;
    if (!pdfFile.isEmpty()) {
        ReportExport::pdf(doc, pdfFile);
        files << pdfFile;
    }
    if (!pngFolder.isEmpty()) {
        QDir().mkpath(pngFolder);
        // fileName drops any folder part of the title, and spaces become underscores, e.g. "Nota
        // Angsuran" gives "Nota_Angsuran.png"; an empty title gives "dokumen".
        const QString name = QFileInfo(doc.title.isEmpty() ? QStringLiteral("dokumen") : doc.title).fileName().replace(QLatin1Char(' '), QLatin1Char('_'));
        files << ReportExport::images(doc, QDir(pngFolder).filePath(name + QStringLiteral(".png")), "PNG", 150);
    }
    return files;
}

QString PrintCommandUsage()
{
    return QStringLiteral("print JENIS KUNCI --pdf FILE | --png FOLDER   (cetak dokumen ke PDF atau PNG tanpa layar)");
}

int RunPrintCommand(const QStringList &words, const QString &pdfFile, const QString &pngFolder, QString *message)
{
    bool ok = false;
    const int kind = words.value(1).toInt(&ok);
    // Exactly "print", KIND and KEY, with KIND an integer and at least one output given; otherwise
    // the usage line and status 2.
    if (words.size() != 3 || !ok || (pdfFile.isEmpty() && pngFolder.isEmpty())) {
        *message = QStringLiteral("Pemakaian: jelavactl ") + PrintCommandUsage();
        return 2;
    }
    const QStringList files = PrintDocumentToFiles(kind, words.value(2), pdfFile, pngFolder);
    *message = files.join(QLatin1Char('\n'));
    return 0;
}
