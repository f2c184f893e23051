/*
 * Serialises a ReportTemplate into indented XML held in a QString. write() creates the
 * QXmlStreamWriter and one ReportTemplateWriter around it. The member writers then walk down the
 * template: report, page, styles, fixed bands, then data bands recursively, each band with its
 * objects. All of them write into the one stream through m_xml, so each call closes every element
 * it opens. Most attributes are written only when they differ from a default (empty name, no
 * repeat, no border), which keeps the file short.
 */
#include "reports/ReportTemplateWriter.h"

#include <QXmlStreamWriter>

namespace {

// Six significant digits: 12.5 stays "12.5", float noise such as 0.30000000000000004 becomes
// "0.3", and trailing zeros are dropped.
QString templateMillimetres(double value)
{
    return QString::number(value, 'g', 6);
}

QString objectElement(ReportObjectKind kind)
{
    switch (kind) {
    case ReportObjectKind::Text: return QStringLiteral("text");
    case ReportObjectKind::Picture: return QStringLiteral("picture");
    case ReportObjectKind::Line: return QStringLiteral("line");
    case ReportObjectKind::Rectangle: return QStringLiteral("rect");
    case ReportObjectKind::CheckBox: return QStringLiteral("checkbox");
    case ReportObjectKind::Barcode: return QStringLiteral("barcode");
    }
    // Reached only for a value outside the listed kinds, which is then written as a text element.
    return QStringLiteral("text");
}

} // namespace

QString ReportTemplateWriter::write(const ReportTemplate &report)
{
    QString out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    ReportTemplateWriter(xml).writeReport(report);
    // Closes any elements still open, so out holds the complete document only after this call.
    xml.writeEndDocument();
    return out;
}

void ReportTemplateWriter::writeReport(const ReportTemplate &report)
{
    m_xml.writeStartElement(QStringLiteral("report"));
    if (!report.name.isEmpty())
        m_xml.writeAttribute(QStringLiteral("name"), report.name);
    if (!report.title.isEmpty())
        m_xml.writeAttribute(QStringLiteral("title"), report.title);
    writePage(report.page);
    // An empty style list writes no styles element at all.
    if (!report.styles.empty()) {
        m_xml.writeStartElement(QStringLiteral("styles"));
        for (const ReportTextStyle &s : report.styles) {
            m_xml.writeStartElement(QStringLiteral("style"));
            m_xml.writeAttribute(QStringLiteral("name"), s.name);
            for (const auto &[key, value] : s.toAttributes())
                m_xml.writeAttribute(key, value);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }
    // Bands always go out in the order title, page header, data bands, summary, page footer, and
    // absent optional bands are skipped.
    if (report.titleBand) writeBand(QStringLiteral("title"), *report.titleBand);
    if (report.pageHeader) writeBand(QStringLiteral("pageheader"), *report.pageHeader);
    for (const ReportDataBand &d : report.data)
        writeData(d);
    if (report.summary) writeBand(QStringLiteral("summary"), *report.summary);
    if (report.pageFooter) writeBand(QStringLiteral("pagefooter"), *report.pageFooter);
    m_xml.writeEndElement();
}

void ReportTemplateWriter::writePage(const ReportPageSetup &page)
{
    m_xml.writeStartElement(QStringLiteral("page"));
    m_xml.writeAttribute(QStringLiteral("size"), page.sizeName);
    if (page.landscape)
        m_xml.writeAttribute(QStringLiteral("orientation"), QStringLiteral("landscape"));
    QSizeF known;
    // Width and height are written only when the name is not a known paper size, or when the
    // stored size matches it in neither orientation. For example, a known 210 x 297 and a
    // page.size of 297 x 210 match after transposing, so only the name and orientation go out.
    if (!ReportPageSetup::paperSize(page.sizeName, &known) || (known != page.size && known.transposed() != page.size)) {
        m_xml.writeAttribute(QStringLiteral("width"), templateMillimetres(page.size.width()));
        m_xml.writeAttribute(QStringLiteral("height"), templateMillimetres(page.size.height()));
    }
    m_xml.writeAttribute(QStringLiteral("margin-left"), templateMillimetres(page.margins.left()));
    m_xml.writeAttribute(QStringLiteral("margin-top"), templateMillimetres(page.margins.top()));
    m_xml.writeAttribute(QStringLiteral("margin-right"), templateMillimetres(page.margins.right()));
    m_xml.writeAttribute(QStringLiteral("margin-bottom"), templateMillimetres(page.margins.bottom()));
    m_xml.writeEndElement();
}

void ReportTemplateWriter::writeBand(const QString &element, const ReportBand &band)
{
    m_xml.writeStartElement(element);
    m_xml.writeAttribute(QStringLiteral("height"), templateMillimetres(band.height));
    if (!band.printIf.isEmpty())
        m_xml.writeAttribute(QStringLiteral("print-if"), band.printIf);
    // repeat is written only when it differs from its default in this format: a data header
    // repeats unless it says false, and any other band repeats only if it says true.
    if (band.kind == ReportBandKind::DataHeader && !band.repeat)
        m_xml.writeAttribute(QStringLiteral("repeat"), QStringLiteral("false"));
    else if (band.kind != ReportBandKind::DataHeader && band.repeat)
        m_xml.writeAttribute(QStringLiteral("repeat"), QStringLiteral("true"));
    if (band.newPageAfter)
        m_xml.writeAttribute(QStringLiteral("new-page-after"), QStringLiteral("true"));
    for (const ReportObject &o : band.objects)
        writeObject(o);
    m_xml.writeEndElement();
}

void ReportTemplateWriter::writeData(const ReportDataBand &data)
{
    m_xml.writeStartElement(QStringLiteral("data"));
    m_xml.writeAttribute(QStringLiteral("dataset"), data.dataset);
    // The link is one master=detail attribute, written only when the master key is set; keys "id"
    // and "order_id" give link="id=order_id".
    if (!data.masterKey.isEmpty())
        m_xml.writeAttribute(QStringLiteral("link"), data.masterKey + QLatin1Char('=') + data.detailKey);
    if (data.header) writeBand(QStringLiteral("header"), *data.header);
    // Inside a data element the order is header, groups, row, nested detail data, footer. The row
    // is a plain member, so it is written for every data band.
    for (const ReportGroup &g : data.groups) {
        m_xml.writeStartElement(QStringLiteral("group"));
        m_xml.writeAttribute(QStringLiteral("expression"), g.expression);
        if (g.restartLine)
            m_xml.writeAttribute(QStringLiteral("numbering"), QStringLiteral("restart"));
        if (g.header) writeBand(QStringLiteral("header"), *g.header);
        if (g.footer) writeBand(QStringLiteral("footer"), *g.footer);
        m_xml.writeEndElement();
    }
    writeBand(QStringLiteral("row"), data.row);
    // Detail bands recurse, so master-detail chains nest data elements as deep as the template
    // does.
    for (const ReportDataBand &d : data.details)
        writeData(d);
    if (data.footer) writeBand(QStringLiteral("footer"), *data.footer);
    m_xml.writeEndElement();
}

void ReportTemplateWriter::writeObject(const ReportObject &object)
{
    m_xml.writeStartElement(objectElement(object.kind));
    m_xml.writeAttribute(QStringLiteral("x"), templateMillimetres(object.rect.x()));
    m_xml.writeAttribute(QStringLiteral("y"), templateMillimetres(object.rect.y()));
    m_xml.writeAttribute(QStringLiteral("w"), templateMillimetres(object.rect.width()));
    m_xml.writeAttribute(QStringLiteral("h"), templateMillimetres(object.rect.height()));
    if (!object.styleName.isEmpty())
        m_xml.writeAttribute(QStringLiteral("style"), object.styleName);
    // The object's own attributes are copied as they are, after the geometry and style, in their
    // stored order.
    for (const auto &[key, value] : object.attributes)
        m_xml.writeAttribute(key, value);
    // A text object keeps its content as element text, which the stream escapes. Other kinds carry
    // it in a value attribute, which is left out when empty.
    if (object.kind == ReportObjectKind::Text)
        m_xml.writeCharacters(object.content);
    else if (!object.content.isEmpty())
        m_xml.writeAttribute(QStringLiteral("value"), object.content);
    m_xml.writeEndElement();
}
