#pragma once

#include "reports/ReportTemplate.h"

class QXmlStreamWriter;

// Writes a template as the readable XML that ReportTemplateReader reads:
// how a default layout becomes a file the user can edit.
class ReportTemplateWriter
{
public:
    static QString write(const ReportTemplate &report);

private:
    explicit ReportTemplateWriter(QXmlStreamWriter &xml) : m_xml(xml) {}

    void writeReport(const ReportTemplate &report);
    void writePage(const ReportPageSetup &page);
    void writeBand(const QString &element, const ReportBand &band);
    void writeData(const ReportDataBand &data);
    void writeObject(const ReportObject &object);

    QXmlStreamWriter &m_xml;
};
