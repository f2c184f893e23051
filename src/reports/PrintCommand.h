#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// "jelavactl print KIND KEY --pdf FILE | --png DIR": a document rendered to
// files without a display. The connection must be configured; it is opened
// here when it is not, and the company settings are read from it.
// Returns the files written; errors raise (EDatabaseError, EProgramError,
// EAbort after "Setting nota belum tersedia").
QStringList PrintDocumentToFiles(int kind, const QVariant &key, const QString &pdfFile, const QString &pngFolder);

// The command's usage line and its run over plain arguments
// (words = {"print", KIND, KEY}); the exit status of the tool.
QString PrintCommandUsage();
int RunPrintCommand(const QStringList &words, const QString &pdfFile, const QString &pngFolder, QString *message);
