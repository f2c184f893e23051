#pragma once

#include <QProcess>
#include <QString>

// The text of a PDF page by page as pdftotext (poppler-utils) lays it out.
inline QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
