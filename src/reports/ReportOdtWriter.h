#pragma once

#include "reports/ReportPageModel.h"

#include <QHash>
#include <QString>

class QXmlStreamWriter;
class ReportZipWriter;

// Writes a laid-out report as an OpenDocument text: every item becomes a
// frame, line or picture anchored to its page at its place, so that a
// word processor shows the same pages, with texts still editable.
class ReportOdtWriter
{
public:
    static void write(const ReportDocument &doc, const QString &path);

private:
    explicit ReportOdtWriter(const ReportDocument &doc) : m_doc(doc) {}

    QByteArray content(ReportZipWriter &zip);
    QByteArray styles() const;
    void writeItem(QXmlStreamWriter &xml, const ReportItem &item, int page, ReportZipWriter &zip);
    QString textStyle(const ReportItem &item);
    QString frameStyle(const ReportItem &item);
    QString embedImage(const QImage &image, ReportZipWriter &zip);

    const ReportDocument &m_doc;
    QHash<QString, QString> m_textStyles;  // properties -> style name
    QHash<QString, QString> m_frameStyles;
    QString m_automaticStyles;
    int m_images = 0;
};
