#pragma once

#include "reports/ReportPageModel.h"

#include <QString>
#include <QStringList>

// Writes a laid-out report to files. Every function raises EProgramError
// with an Indonesian message when the file cannot be written.
class ReportExport
{
public:
    enum Format { Pdf, Png, Jpeg, Csv, Xlsx, Odt };

    static void pdf(const ReportDocument &doc, const QString &path);
    // One picture per page: "name.png" for one page, "name_1.png",
    // "name_2.png"... for more. Returns the files written.
    static QStringList images(const ReportDocument &doc, const QString &path, const char *format, int dpi = 150);
    // Semicolon-separated, as spreadsheets in an Indonesian locale expect,
    // UTF-8 with a byte order mark so that they read the accents right.
    static void csv(const ReportDocument &doc, const QString &path);
    static void xlsx(const ReportDocument &doc, const QString &path);
    static void odt(const ReportDocument &doc, const QString &path);

    // By the file's extension; returns the files written.
    static QStringList write(const ReportDocument &doc, const QString &path, Format format);
    static QString filter(Format format);
    static QString extension(Format format);
};
