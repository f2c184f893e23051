/*
 * Parses the XML of a report template into a ReportTemplate by recursive descent over one
 * QXmlStreamReader. read finds the root; readReport hands each top-level child to readPage,
 * readStyles, readBand or readData, and readData recurses into groups and nested data bands. Each
 * read function starts with the stream on its element's start tag and returns after the matching
 * end tag, through a readNextStartElement loop, skipCurrentElement or readElementText. Unknown
 * elements are errors rather than skipped, and every error goes through fail, which throws
 * EProgramError carrying the stream's current line number.
 */
#include "reports/ReportTemplateReader.h"

#include "reports/ReportStyleSheet.h"
#include "units/KxErrors.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

// Exact, case-sensitive tag names; an unknown name returns false and leaves kind untouched.
bool objectKind(QStringView name, ReportObjectKind *kind)
{
    static const std::pair<const char *, ReportObjectKind> kinds[] = {
        {"text", ReportObjectKind::Text},         {"picture", ReportObjectKind::Picture},
        {"line", ReportObjectKind::Line},         {"rect", ReportObjectKind::Rectangle},
        {"checkbox", ReportObjectKind::CheckBox}, {"barcode", ReportObjectKind::Barcode},
    };
    for (const auto &[n, k] : kinds) {
        if (name == QLatin1String(n)) {
            *kind = k;
            return true;
        }
    }
    return false;
}

bool isAttributeTrue(const QString &value)
{
    // Case-sensitive and without trimming: unlike ReportObject::flag, "True" or "ya" count as
    // false here.
    return value == QLatin1String("true") || value == QLatin1String("1");
}

} // namespace

ReportTemplate ReportTemplateReader::read(const QString &xml)
{
    QXmlStreamReader stream(xml);
    ReportTemplateReader reader(stream);
    while (!stream.atEnd()) {
        // The first start element must be <report>; whatever follows its end tag is never read.
        if (stream.readNext() == QXmlStreamReader::StartElement) {
            if (stream.name() != QLatin1String("report"))
                reader.fail(QStringLiteral("elemen utama harus <report>"));
            return reader.readReport();
        }
    }
    if (stream.hasError())
        reader.fail(stream.errorString());
    // fail always throws, so the function never runs off its end without a return.
    reader.fail(QStringLiteral("template kosong"));
}

ReportTemplate ReportTemplateReader::readFile(const QString &path)
{
    QFile file(path);
    // Unlike a style file, a missing template is an error.
    if (!file.open(QIODevice::ReadOnly))
        throw EProgramError(QStringLiteral("Template laporan tidak bisa dibuka: %1").arg(path));
    return read(QString::fromUtf8(file.readAll()));
}

void ReportTemplateReader::fail(const QString &message) const
{
    // The line is the stream's position when the error is raised, at or just after the element
    // being read.
    throw EProgramError(QStringLiteral("Template laporan tidak bisa dibaca (baris %1): %2")
                            .arg(m_xml.lineNumber())
                            .arg(message));
}

ReportAttributes ReportTemplateReader::attributes() const
{
    ReportAttributes out;
    // Reads the attributes of the current start element, so it must be called before the stream
    // moves into the element's children.
    for (const QXmlStreamAttribute &a : m_xml.attributes())
        out.append({a.name().toString(), a.value().toString()});
    return out;
}

double ReportTemplateReader::number(const ReportAttributes &attrs, const QString &name, double fallback) const
{
    const QString text = ReportAttribute(attrs, name);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        fail(QStringLiteral("nilai \"%1\" pada atribut %2 bukan angka").arg(text, name));
    return value;
}

ReportTemplate ReportTemplateReader::readReport()
{
    ReportTemplate t;
    const ReportAttributes attrs = attributes();
    t.name = ReportAttribute(attrs, QStringLiteral("name"));
    t.title = ReportAttribute(attrs, QStringLiteral("title"));
    // Stops at </report>. A repeated band element replaces the earlier one, while each <data> is
    // appended as another data band.
    while (m_xml.readNextStartElement()) {
        const QStringView n = m_xml.name();
        if (n == QLatin1String("page")) readPage(t.page);
        else if (n == QLatin1String("styles")) readStyles(t.styles);
        else if (n == QLatin1String("title")) t.titleBand = readBand(ReportBandKind::Title);
        else if (n == QLatin1String("pageheader")) t.pageHeader = readBand(ReportBandKind::PageHeader);
        else if (n == QLatin1String("data")) t.data.push_back(readData());
        else if (n == QLatin1String("summary")) t.summary = readBand(ReportBandKind::Summary);
        else if (n == QLatin1String("pagefooter")) t.pageFooter = readBand(ReportBandKind::PageFooter);
        else fail(QStringLiteral("elemen <%1> tidak dikenal").arg(n));
    }
    if (m_xml.hasError())
        fail(m_xml.errorString());
    return t;
}

void ReportTemplateReader::readPage(ReportPageSetup &page)
{
    const ReportAttributes attrs = attributes();
    // An unknown name fails; if the name comes out empty, paperSize finds nothing but no error is
    // raised, and page.size keeps its current value.
    const QString size = ReportAttribute(attrs, QStringLiteral("size"), QStringLiteral("A4"));
    if (!ReportPageSetup::paperSize(size, &page.size) && !size.isEmpty())
        fail(QStringLiteral("ukuran kertas \"%1\" tidak dikenal").arg(size));
    page.sizeName = size;
    // The orientation names the shape wanted: a paper that is already wide
    // (the card) stays as it is.
    const QString orientation = ReportAttribute(attrs, QStringLiteral("orientation"));
    // The paper is turned only when its shape differs from the one asked for: Kuitansi (241.3 ×
    // 139.7) stays as it is for landscape and becomes 139.7 × 241.3 for portrait.
    if ((orientation == QLatin1String("landscape") && page.size.width() < page.size.height())
        || (orientation == QLatin1String("portrait") && page.size.width() > page.size.height()))
        page.size.transpose();
    // Taken from the shape before any explicit width and height, so those do not change landscape.
    page.landscape = page.size.width() > page.size.height();
    page.size.setWidth(number(attrs, QStringLiteral("width"), page.size.width()));
    page.size.setHeight(number(attrs, QStringLiteral("height"), page.size.height()));
    // -1 marks an absent margin; margin sets all four sides, and margin-left and the others then
    // override single sides. For example, margin="10" margin-left="20" gives 20, 10, 10, 10.
    const double all = number(attrs, QStringLiteral("margin"), -1);
    if (all >= 0)
        page.margins = QMarginsF(all, all, all, all);
    page.margins.setLeft(number(attrs, QStringLiteral("margin-left"), page.margins.left()));
    page.margins.setTop(number(attrs, QStringLiteral("margin-top"), page.margins.top()));
    page.margins.setRight(number(attrs, QStringLiteral("margin-right"), page.margins.right()));
    page.margins.setBottom(number(attrs, QStringLiteral("margin-bottom"), page.margins.bottom()));
    // For example, the 85.6 mm wide Kartu with margin="45" leaves a negative width and fails.
    if (page.printable().width() <= 0 || page.printable().height() <= 0)
        fail(QStringLiteral("margin lebih besar dari kertas"));
    // A <page> has no children to read; this moves the stream past its end tag.
    m_xml.skipCurrentElement();
}

void ReportTemplateReader::readStyles(std::vector<ReportTextStyle> &styles)
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != QLatin1String("style"))
            fail(QStringLiteral("di dalam <styles> hanya boleh ada <style>"));
        styles.push_back(ReportStyleSheet::styleFrom(attributes()));
        // Anything inside a <style> is skipped; only its attributes count.
        m_xml.skipCurrentElement();
    }
}

ReportBand ReportTemplateReader::readBand(ReportBandKind kind)
{
    ReportBand band;
    band.kind = kind;
    const ReportAttributes attrs = attributes();
    band.height = number(attrs, QStringLiteral("height"), 0);
    band.printIf = ReportAttribute(attrs, QStringLiteral("print-if"));
    // Only a data header repeats unless told otherwise; other bands repeat only with repeat="true"
    // or "1".
    band.repeat = isAttributeTrue(ReportAttribute(attrs, QStringLiteral("repeat"),
                                         kind == ReportBandKind::DataHeader ? QStringLiteral("true") : QString()));
    band.newPageAfter = isAttributeTrue(ReportAttribute(attrs, QStringLiteral("new-page-after")));
    while (m_xml.readNextStartElement()) {
        ReportObjectKind objectKindValue;
        // The kind stays unset only when fail throws, so it is never used unset.
        if (!objectKind(m_xml.name(), &objectKindValue))
            fail(QStringLiteral("objek <%1> tidak dikenal").arg(m_xml.name()));
        band.objects.push_back(readObject(objectKindValue));
    }
    return band;
}

ReportObject ReportTemplateReader::readObject(ReportObjectKind kind)
{
    ReportObject object;
    object.kind = kind;
    // Taken before readElementText moves the stream past the object.
    object.line = int(m_xml.lineNumber());
    const ReportAttributes attrs = attributes();
    object.rect = QRectF(number(attrs, QStringLiteral("x"), 0), number(attrs, QStringLiteral("y"), 0),
                         number(attrs, QStringLiteral("w"), 0), number(attrs, QStringLiteral("h"), 0));
    // style and value/source go to their own fields (if both value and source are written, the
    // later one wins) and x, y, w, h live in rect; every other attribute is kept as written.
    for (const auto &[key, value] : attrs) {
        if (key == QLatin1String("style"))
            object.styleName = value;
        else if (key == QLatin1String("value") || key == QLatin1String("source"))
            object.content = value;
        else if (key != QLatin1String("x") && key != QLatin1String("y") && key != QLatin1String("w") && key != QLatin1String("h"))
            object.attributes.append({key, value});
    }
    // Text keeps its content as the element's text; other objects take
    // their value from the "value" (or "source") attribute.
    const QString inner = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    // ErrorOnUnexpectedElement turns a child element inside an object into a stream error,
    // reported here.
    if (m_xml.hasError())
        fail(m_xml.errorString());
    // For a text object the element's text replaces any value or source attribute; for other kinds
    // it is dropped.
    if (kind == ReportObjectKind::Text)
        object.content = inner;
    return object;
}

ReportGroup ReportTemplateReader::readGroup()
{
    ReportGroup group;
    group.expression = ReportAttribute(attributes(), QStringLiteral("expression"));
    if (group.expression.isEmpty())
        fail(QStringLiteral("<group> memerlukan atribut expression"));
    // Only the exact, lowercase "restart" turns numbering back to 1 in each group.
    group.restartLine = ReportAttribute(attributes(), QStringLiteral("numbering")) == QLatin1String("restart");
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == QLatin1String("header")) group.header = readBand(ReportBandKind::GroupHeader);
        else if (m_xml.name() == QLatin1String("footer")) group.footer = readBand(ReportBandKind::GroupFooter);
        else fail(QStringLiteral("di dalam <group> hanya boleh ada <header> dan <footer>"));
    }
    return group;
}

ReportDataBand ReportTemplateReader::readData()
{
    ReportDataBand data;
    const ReportAttributes attrs = attributes();
    data.dataset = ReportAttribute(attrs, QStringLiteral("dataset"));
    if (data.dataset.isEmpty())
        fail(QStringLiteral("<data> memerlukan atribut dataset"));
    // link="idmaster=iddetail": the master's column, then this dataset's.
    const QString link = ReportAttribute(attrs, QStringLiteral("link"));
    if (!link.isEmpty()) {
        // Exactly one "=" is needed: "a" or "a=b=c" fails, and spaces around both names are
        // trimmed.
        const QStringList parts = link.split(QLatin1Char('='));
        if (parts.size() != 2)
            fail(QStringLiteral("atribut link harus berbentuk kolommaster=kolomdetail"));
        data.masterKey = parts[0].trimmed();
        data.detailKey = parts[1].trimmed();
    }
    // A <row> is required; a second <row> replaces the first.
    bool hasRow = false;
    while (m_xml.readNextStartElement()) {
        const QStringView n = m_xml.name();
        if (n == QLatin1String("header")) data.header = readBand(ReportBandKind::DataHeader);
        else if (n == QLatin1String("group")) data.groups.push_back(readGroup());
        else if (n == QLatin1String("row")) { data.row = readBand(ReportBandKind::Data); hasRow = true; }
        else if (n == QLatin1String("footer")) data.footer = readBand(ReportBandKind::DataFooter);
        else if (n == QLatin1String("data")) data.details.push_back(readData());
        else fail(QStringLiteral("elemen <%1> tidak dikenal di dalam <data>").arg(n));
    }
    if (!hasRow)
        fail(QStringLiteral("<data dataset=\"%1\"> tidak punya <row>").arg(data.dataset));
    return data;
}
