/*
 * Writes a laid-out ReportDocument as an OpenDocument text file. Each item becomes a drawing
 * frame, rectangle, line or image anchored to its page at an absolute position. write produces
 * content.xml first, because writing the body collects the deduplicated paragraph and graphic
 * styles and embeds pictures into the zip, counting them. styles.xml then gives one page layout
 * with zero margins, sized from the first page. The manifest lists each embedded picture, and the
 * archive is saved through QSaveFile, raising EProgramError when the file cannot be written.
 */
#include "reports/ReportOdtWriter.h"

#include "reports/ReportPainter.h"
#include "reports/ReportZipWriter.h"
#include "units/KxErrors.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

// Namespace URIs shared by both XML parts; declareNamespaces binds them to their usual prefixes.
const QString Office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString Style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString Text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString Draw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString Fo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString Svg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString XLink = QStringLiteral("http://www.w3.org/1999/xlink");

QString odtMillimetres(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral("odtMillimetres");
}

// Used for values spliced by hand into attribute strings, which QXmlStreamWriter does not escape.
QString escape(const QString &text)
{
    return text.toHtmlEscaped();
}

void declareNamespaces(QXmlStreamWriter &xml)
{
    xml.writeNamespace(Office, QStringLiteral("office"));
    xml.writeNamespace(Style, QStringLiteral("style"));
    xml.writeNamespace(Text, QStringLiteral("text"));
    xml.writeNamespace(Draw, QStringLiteral("draw"));
    xml.writeNamespace(Fo, QStringLiteral("fo"));
    xml.writeNamespace(Svg, QStringLiteral("svg"));
    xml.writeNamespace(XLink, QStringLiteral("xlink"));
}

} // namespace

void ReportOdtWriter::write(const ReportDocument &doc, const QString &path)
{
    ReportOdtWriter writer(doc);
    ReportZipWriter zip;
    // The mimetype entry is added before any other, as OpenDocument requires it to lead the
    // archive.
    zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", false);
    // Must run before the manifest is built, since embedding pictures while writing the body sets
    // m_images.
    const QByteArray content = writer.content(zip);
    zip.add(QStringLiteral("content.xml"), content);
    zip.add(QStringLiteral("styles.xml"), writer.styles());
    QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n";
    // Picture names follow embedImage's numbering from 1, so three embedded pictures give
    // img1.png, img2.png and img3.png.
    for (int i = 1; i <= writer.m_images; ++i)
        manifest += QStringLiteral(" <manifest:file-entry manifest:full-path=\"Pictures/img%1.png\" manifest:media-type=\"image/png\"/>\n").arg(i).toUtf8();
    manifest += "</manifest:manifest>\n";
    zip.add(QStringLiteral("META-INF/manifest.xml"), manifest);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EProgramError(QStringLiteral("File %1 tidak bisa ditulis: %2").arg(path, file.errorString()));
    file.write(zip.finish());
    // commit replaces the target only after every byte was written, so a failure leaves any
    // existing file untouched.
    if (!file.commit())
        throw EProgramError(QStringLiteral("File %1 tidak bisa ditulis: %2").arg(path, file.errorString()));
}

QByteArray ReportOdtWriter::styles() const
{
    // An empty document falls back to A4 portrait, 210 by 297 mm; otherwise the first page's size
    // serves for every page.
    const QSizeF size = m_doc.isEmpty() ? QSizeF(210, 297) : m_doc.pages.front().size;
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement(Office, QStringLiteral("document-styles"));
    declareNamespaces(xml);
    xml.writeAttribute(Office, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(Office, QStringLiteral("automatic-styles"));
    xml.writeStartElement(Style, QStringLiteral("page-layout"));
    xml.writeAttribute(Style, QStringLiteral("name"), QStringLiteral("PL1"));
    xml.writeStartElement(Style, QStringLiteral("page-layout-properties"));
    xml.writeAttribute(Fo, QStringLiteral("page-width"), odtMillimetres(size.width()));
    xml.writeAttribute(Fo, QStringLiteral("page-height"), odtMillimetres(size.height()));
    // Orientation follows the proportions alone: 297 by 210 is landscape, while a square or taller
    // page is portrait.
    xml.writeAttribute(Style, QStringLiteral("print-orientation"),
                       size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    // Zero margins, because the items are positioned from the page edge and not from a text area.
    for (const char *side : {"margin-left", "margin-right", "margin-top", "margin-bottom"})
        xml.writeAttribute(Fo, QString::fromLatin1(side), QStringLiteral("0mm"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(Office, QStringLiteral("master-styles"));
    xml.writeStartElement(Style, QStringLiteral("master-page"));
    xml.writeAttribute(Style, QStringLiteral("name"), QStringLiteral("Standard"));
    xml.writeAttribute(Style, QStringLiteral("page-layout-name"), QStringLiteral("PL1"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Builds the paragraph and text properties for an item's style and returns an existing name when
// an identical property string was seen before, so equal styles share one definition.
QString ReportOdtWriter::textStyle(const ReportItem &item)
{
    const ReportTextStyle &s = item.style();
    // Only the horizontal bits choose the alignment: right maps to end, centred to center, and
    // anything else, justify included, to start.
    const Qt::Alignment h = s.align & Qt::AlignHorizontal_Mask;
    const QString align = h == Qt::AlignRight ? QStringLiteral("end") : h == Qt::AlignHCenter ? QStringLiteral("center") : QStringLiteral("start");
    const QString props = QStringLiteral("<style:paragraph-properties fo:text-align=\"%1\" fo:margin-top=\"0mm\" fo:margin-bottom=\"0mm\"/>"
                                         "<style:text-properties style:font-name=\"%2\" fo:font-family=\"%2\" fo:font-size=\"%3pt\" "
                                         "fo:font-weight=\"%4\" fo:font-style=\"%5\" fo:color=\"%6\"%7/>")
                              .arg(align, escape(s.fontFamily))
                              .arg(s.fontSize)
                              .arg(s.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
                                   s.italic ? QStringLiteral("italic") : QStringLiteral("normal"), s.color.name(),
                                   s.underline ? QStringLiteral(" style:text-underline-style=\"solid\"") : QString());
    auto it = m_textStyles.constFind(props);
    if (it != m_textStyles.constEnd())
        return it.value();
    // Names count up from the map size: the first distinct style is P1, the second P2.
    const QString name = QStringLiteral("P%1").arg(m_textStyles.size() + 1);
    m_textStyles.insert(props, name);
    // Definitions gather in m_automaticStyles, which content places into the header once the body
    // is complete.
    m_automaticStyles += QStringLiteral("<style:style style:name=\"%1\" style:family=\"paragraph\">%2</style:style>").arg(name, props);
    return name;
}

// Graphic style for frames, rectangles and lines, deduplicated by its property string just as
// textStyle is and named fr1, fr2 and so on.
QString ReportOdtWriter::frameStyle(const ReportItem &item)
{
    const ReportTextStyle &s = item.style();
    // Frames run over the text and are placed from the page's top-left corner; padding applies
    // only to text items, others get zero.
    QString props = QStringLiteral("style:wrap=\"run-through\" style:run-through=\"foreground\" fo:padding=\"%1\" "
                                   "style:vertical-pos=\"from-top\" style:horizontal-pos=\"from-left\" "
                                   "style:vertical-rel=\"page\" style:horizontal-rel=\"page\"")
                        .arg(odtMillimetres(item.kind == ReportItemKind::Text ? s.padding : 0));
    props += s.fill.isValid() ? QStringLiteral(" fo:background-color=\"%1\"").arg(s.fill.name()) : QStringLiteral(" fo:background-color=\"transparent\"");
    const QString border = QStringLiteral("%1 solid %2").arg(odtMillimetres(s.borderWidth), s.borderColor.name());
    const std::pair<int, const char *> sides[] = {{ReportTextStyle::Left, "fo:border-left"}, {ReportTextStyle::Top, "fo:border-top"},
                                                  {ReportTextStyle::Right, "fo:border-right"}, {ReportTextStyle::Bottom, "fo:border-bottom"}};
    for (const auto &[flag, attr] : sides) {
        // Border sides come from the style's flags and only for text items; the other kinds draw
        // their outline through the stroke below.
        const bool on = item.kind == ReportItemKind::Text && (s.borders & flag);
        props += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(attr), on ? border : QStringLiteral("none"));
    }
    // Vertical alignment defaults to top when neither centre nor bottom is set.
    const Qt::Alignment v = s.align & Qt::AlignVertical_Mask;
    props += QStringLiteral(" draw:textarea-vertical-align=\"%1\"")
                 .arg(v == Qt::AlignVCenter ? QStringLiteral("middle") : v == Qt::AlignBottom ? QStringLiteral("bottom") : QStringLiteral("top"));
    // The stroke is solid only for non-text items with a positive line width, and the fill is
    // solid only when the style's fill colour is valid.
    props += QStringLiteral(" draw:stroke=\"%1\" svg:stroke-width=\"%2\" svg:stroke-color=\"%3\" draw:fill=\"%4\"%5")
                 .arg(item.shape().lineWidth > 0 && item.kind != ReportItemKind::Text ? QStringLiteral("solid") : QStringLiteral("none"),
                      odtMillimetres(item.shape().lineWidth), item.shape().lineColor.name(),
                      s.fill.isValid() ? QStringLiteral("solid") : QStringLiteral("none"),
                      s.fill.isValid() ? QStringLiteral(" draw:fill-color=\"%1\"").arg(s.fill.name()) : QString());
    auto it = m_frameStyles.constFind(props);
    if (it != m_frameStyles.constEnd())
        return it.value();
    const QString name = QStringLiteral("fr%1").arg(m_frameStyles.size() + 1);
    m_frameStyles.insert(props, name);
    m_automaticStyles += QStringLiteral("<style:style style:name=\"%1\" style:family=\"graphic\"><style:graphic-properties %2/></style:style>")
                             .arg(name, props);
    return name;
}

// Encodes the image as PNG in memory and stores it under the next number, so m_images counts every
// embedded picture, barcodes included.
QString ReportOdtWriter::embedImage(const QImage &image, ReportZipWriter &zip)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString name = QStringLiteral("Pictures/img%1.png").arg(++m_images);
    zip.add(name, bytes, false);
    return name;
}

// Writes one item anchored to the 1-based page number. A line uses its rectangle's corners as end
// points, while every other kind opens a rect or frame with position and size.
void ReportOdtWriter::writeItem(QXmlStreamWriter &xml, const ReportItem &item, int page, ReportZipWriter &zip)
{
    const auto anchor = [&](const QString &style) {
        xml.writeAttribute(Draw, QStringLiteral("style-name"), style);
        xml.writeAttribute(Text, QStringLiteral("anchor-type"), QStringLiteral("page"));
        xml.writeAttribute(Text, QStringLiteral("anchor-page-number"), QString::number(page));
    };
    if (item.kind == ReportItemKind::Line) {
        xml.writeStartElement(Draw, QStringLiteral("line"));
        anchor(frameStyle(item));
        xml.writeAttribute(Svg, QStringLiteral("x1"), odtMillimetres(item.rect.left()));
        xml.writeAttribute(Svg, QStringLiteral("y1"), odtMillimetres(item.rect.top()));
        xml.writeAttribute(Svg, QStringLiteral("x2"), odtMillimetres(item.rect.right()));
        xml.writeAttribute(Svg, QStringLiteral("y2"), odtMillimetres(item.rect.bottom()));
        xml.writeEndElement();
        return;
    }
    xml.writeStartElement(Draw, item.kind == ReportItemKind::Rectangle ? QStringLiteral("rect") : QStringLiteral("frame"));
    anchor(frameStyle(item));
    xml.writeAttribute(Svg, QStringLiteral("x"), odtMillimetres(item.rect.left()));
    xml.writeAttribute(Svg, QStringLiteral("y"), odtMillimetres(item.rect.top()));
    xml.writeAttribute(Svg, QStringLiteral("width"), odtMillimetres(item.rect.width()));
    xml.writeAttribute(Svg, QStringLiteral("height"), odtMillimetres(item.rect.height()));
    // A check box becomes one paragraph holding a ballot-box character, ticked or empty according
    // to its checked flag.
    if (item.kind == ReportItemKind::Text || item.kind == ReportItemKind::CheckBox) {
        xml.writeStartElement(Draw, QStringLiteral("text-box"));
        const QString style = textStyle(item);
        const QStringList lines = item.kind == ReportItemKind::CheckBox
                                      ? QStringList{item.shape().checked ? QStringLiteral("\u2611") : QStringLiteral("\u2610")}
                                      : item.lines;
        for (const QString &line : lines) {
            xml.writeStartElement(Text, QStringLiteral("p"));
            xml.writeAttribute(Text, QStringLiteral("style-name"), style);
            xml.writeCharacters(line);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    } else if (item.kind == ReportItemKind::Picture || item.kind == ReportItemKind::Barcode) {
        // Barcodes are drawn once into a picture at print resolution.
        QImage image = item.shape().image;
        if (item.kind == ReportItemKind::Barcode) {
            // At 600 dpi, 600 / 25.4 gives about 23.62 pixels per millimetre, so a 50 mm wide
            // barcode becomes an image 1181 pixels wide.
            const double pxPerMm = 600 / 25.4;
            image = QImage(qRound(item.rect.width() * pxPerMm), qRound(item.rect.height() * pxPerMm), QImage::Format_RGB32);
            // The resolution is stored as well, about 23622 dots per metre, so the PNG carries 600
            // dpi.
            image.setDotsPerMeterX(qRound(600 / 0.0254));
            image.setDotsPerMeterY(qRound(600 / 0.0254));
            image.fill(Qt::white);
            QPainter painter(&image);
            ReportPage single;
            ReportItem moved = item;
            // Moved to the origin on a page of its own, so that ReportPainter draws the barcode
            // into the image's top-left corner.
            moved.rect.moveTo(0, 0);
            single.items.push_back(moved);
            ReportPainter(painter, pxPerMm).paintPage(single);
        }
        xml.writeStartElement(Draw, QStringLiteral("image"));
        xml.writeAttribute(XLink, QStringLiteral("href"), embedImage(image, zip));
        xml.writeAttribute(XLink, QStringLiteral("type"), QStringLiteral("simple"));
        xml.writeEndElement();
    }
    // Closes the rect or frame opened above; lines have already returned.
    xml.writeEndElement();
}

QByteArray ReportOdtWriter::content(ReportZipWriter &zip)
{
    // The body first: the styles it needs are collected while writing it.
    QByteArray body;
    QXmlStreamWriter xml(&body);
    declareNamespaces(xml);
    xml.writeStartElement(Office, QStringLiteral("text"));
    // Items are written page by page, and each one is anchored to its page's number counted from
    // 1.
    for (int p = 0; p < m_doc.pageCount(); ++p) {
        for (const ReportItem &item : m_doc.pages[std::size_t(p)].items)
            writeItem(xml, item, p + 1, zip);
    }
    // One paragraph per page, so that the word processor has every page
    // the frames are anchored to.
    for (int p = 0; p < m_doc.pageCount(); ++p) {
        xml.writeStartElement(Text, QStringLiteral("p"));
        // The first paragraph uses Halaman1, which binds the Standard master page, and each later
        // one uses HalamanBaru, which breaks the page, so n pages give n paragraphs.
        xml.writeAttribute(Text, QStringLiteral("style-name"), p == 0 ? QStringLiteral("Halaman1") : QStringLiteral("HalamanBaru"));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    QString text = QString::fromUtf8(body);
    // The stream writer declared the namespaces on <office:text>; they are
    // declared on the document element instead.
    const qsizetype start = text.indexOf(QStringLiteral("<office:text"));
    const qsizetype close = text.indexOf(QLatin1Char('>'), start);
    // The whole opening tag, up to its first '>', is replaced by a bare <office:text>.
    text.replace(start, close - start + 1, QStringLiteral("<office:text>"));

    // The header declares the namespaces and the two paragraph styles used for the page
    // paragraphs; the collected automatic styles follow it.
    const QString header = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"%1\" xmlns:style=\"%2\" xmlns:text=\"%3\" xmlns:draw=\"%4\" "
        "xmlns:fo=\"%5\" xmlns:svg=\"%6\" xmlns:xlink=\"%7\" office:version=\"1.2\">"
        "<office:automatic-styles>"
        "<style:style style:name=\"Halaman1\" style:family=\"paragraph\" style:master-page-name=\"Standard\"/>"
        "<style:style style:name=\"HalamanBaru\" style:family=\"paragraph\"><style:paragraph-properties fo:break-before=\"page\"/></style:style>")
                               .arg(Office, Style, Text, Draw, Fo, Svg, XLink);
    // The header's automatic-styles element is closed only here, after the collected styles, and
    // then the body follows.
    return (header + m_automaticStyles + QStringLiteral("</office:automatic-styles><office:body>") + text
            + QStringLiteral("</office:body></office:document-content>\n"))
        .toUtf8();
}
