#pragma once

#include "reports/ReportTemplate.h"

class QXmlStreamReader;

// Reads a template from its XML text. Errors raise EProgramError with the
// line of the template, so that the designer can point at it.
class ReportTemplateReader
{
public:
    static ReportTemplate read(const QString &xml);
    // A missing file raises too: the caller decides what a missing
    // template means (TKxReport builds a default layout).
    static ReportTemplate readFile(const QString &path);

private:
    explicit ReportTemplateReader(QXmlStreamReader &xml) : m_xml(xml) {}

    ReportTemplate readReport();
    void readPage(ReportPageSetup &page);
    void readStyles(std::vector<ReportTextStyle> &styles);
    ReportBand readBand(ReportBandKind kind);
    ReportDataBand readData();
    ReportGroup readGroup();
    ReportObject readObject(ReportObjectKind kind);
    ReportAttributes attributes() const;
    double number(const ReportAttributes &attrs, const QString &name, double fallback) const;
    [[noreturn]] void fail(const QString &message) const;

    QXmlStreamReader &m_xml;
};
