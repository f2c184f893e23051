/*
 * Builds a complete ReportTemplate in code: the house text styles, a title band with an optional
 * company header, one data band over the main dataset, and a page footer. Positions and sizes are
 * millimetres inside the printable area. The table uses the main source's non-blob columns, and
 * weight() scales their widths to fill the width left after the 10 mm row-number column. Field
 * references use the bracket syntax the data browser inserts, and each object names one of the
 * styles from houseStyles().
 */
#include "reports/ReportDefaultLayout.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Makes one text object. extra holds per-object attributes, such as alignment, on top of the named
// style.
ReportObject text(double x, double y, double w, double h, const QString &content, const QString &style,
                  const ReportAttributes &extra = {})
{
    ReportObject o;
    o.kind = ReportObjectKind::Text;
    o.rect = QRectF(x, y, w, h);
    o.content = content;
    o.styleName = style;
    o.attributes = extra;
    return o;
}

ReportObject line(double x, double y, double w, const QString &color, double width)
{
    ReportObject o;
    o.kind = ReportObjectKind::Line;
    // A line is a rectangle of height zero; its colour and width are attributes.
    o.rect = QRectF(x, y, w, 0);
    o.attributes = {{QStringLiteral("color"), color}, {QStringLiteral("line-width"), QString::number(width)}};
    return o;
}

// Relative width of a column by its kind: names and addresses get room.
double weight(ReportFieldType type)
{
    switch (type) {
    case ReportFieldType::Integer:
    case ReportFieldType::Boolean: return 0.7;
    case ReportFieldType::Date:
    case ReportFieldType::Time: return 1.0;
    case ReportFieldType::DateTime:
    case ReportFieldType::Decimal:
    case ReportFieldType::Float: return 1.2;
    default: return 1.6;
    }
}

bool numeric(ReportFieldType type)
{
    return type == ReportFieldType::Integer || type == ReportFieldType::Decimal || type == ReportFieldType::Float;
}

// Each style is applied from its attribute list onto a fresh ReportTextStyle. The names are the
// styleName values used by the objects below, so renaming one here means renaming it there too.
std::vector<ReportTextStyle> houseStyles()
{
    const auto style = [](const QString &name, const ReportAttributes &a) {
        ReportTextStyle s;
        s.name = name;
        s.apply(a);
        return s;
    };
    return {
        style(QStringLiteral("DefPerusahaan"), {{QStringLiteral("size"), QStringLiteral("13")}, {QStringLiteral("bold"), QStringLiteral("true")}, {QStringLiteral("color"), QStringLiteral("#0f5c4d")}}),
        style(QStringLiteral("DefAlamat"), {{QStringLiteral("size"), QStringLiteral("8")}, {QStringLiteral("color"), QStringLiteral("#4a4a4a")}}),
        style(QStringLiteral("DefJudul"), {{QStringLiteral("size"), QStringLiteral("12")}, {QStringLiteral("bold"), QStringLiteral("true")}, {QStringLiteral("align"), QStringLiteral("center")}}),
        style(QStringLiteral("DefKepala"), {{QStringLiteral("font"), QStringLiteral("DejaVu Sans Condensed")}, {QStringLiteral("size"), QStringLiteral("7.5")}, {QStringLiteral("bold"), QStringLiteral("true")}, {QStringLiteral("color"), QStringLiteral("#ffffff")}, {QStringLiteral("fill"), QStringLiteral("#0f5c4d")}, {QStringLiteral("valign"), QStringLiteral("middle")}}),
        style(QStringLiteral("DefIsi"), {{QStringLiteral("font"), QStringLiteral("DejaVu Sans Condensed")}, {QStringLiteral("size"), QStringLiteral("7.5")}, {QStringLiteral("border"), QStringLiteral("b")}, {QStringLiteral("border-color"), QStringLiteral("#d0d7d4")}, {QStringLiteral("border-width"), QStringLiteral("0.15")}}),
        style(QStringLiteral("DefKaki"), {{QStringLiteral("size"), QStringLiteral("7")}, {QStringLiteral("color"), QStringLiteral("#6b6b6b")}}),
    };
}

} // namespace

ReportTemplate ReportDefaultLayout::build(const QString &title, const QString &alias, const ReportDataSource &main,
                                          const ReportDataSource *company)
{
    ReportTemplate t;
    t.title = title;
    t.styles = houseStyles();

    std::vector<int> columns;
    for (int c = 0; c < main.columnCount(); ++c) {
        // Blob columns hold pictures or raw bytes, not table text, so they get no column and play
        // no part in the landscape count.
        if (main.columnType(c) != ReportFieldType::Blob)
            columns.push_back(c);
    }
    // Wide tables turn the page; beyond what fits, the columns get narrow
    // and their texts wrap.
    t.page.landscape = columns.size() > 7;
    if (t.page.landscape)
        t.page.size.transpose();
    t.page.margins = QMarginsF(12, 10, 12, 10);
    // Every x position and width below is measured against this printable width.
    const double width = t.page.printable().width();

    ReportBand header;
    header.kind = ReportBandKind::Title;
    double y = 0;
    // A company column counts only when a company source was given and it has that column.
    const auto has = [company](const char *column) {
        return company && company->columnIndex(QString::fromLatin1(column)) >= 0;
    };
    // Without a company name, the logo, address and telephone are left out too, and the title
    // starts at the top of the band.
    if (has("NamaPerusahaan")) {
        double x = 0;
        if (has("Logo")) {
            ReportObject logo;
            logo.kind = ReportObjectKind::Picture;
            logo.rect = QRectF(0, 0, 18, 18);
            logo.content = QStringLiteral("[Company.Logo]");
            header.objects.push_back(logo);
            // The company texts start 21 mm in: the 18 mm logo plus a 3 mm gap.
            x = 21;
        }
        header.objects.push_back(text(x, 1, width - x, 7, QStringLiteral("[Company.NamaPerusahaan]"), QStringLiteral("DefPerusahaan")));
        QStringList address;
        if (has("AlamatPerusahaan"))
            address << QStringLiteral("[Company.AlamatPerusahaan]");
        if (has("TelpPerusahaan"))
            address << QStringLiteral("Telp. [Company.TelpPerusahaan]");
        // The address lines are joined with a newline. When neither column exists, the object is
        // still added, with empty text.
        header.objects.push_back(text(x, 8, width - x, 9, address.join(QLatin1Char('\n')), QStringLiteral("DefAlamat")));
        header.objects.push_back(line(0, 20, width, QStringLiteral("#0f5c4d"), 0.6));
        y = 23;
    }
    header.objects.push_back(text(0, y, width, 7, title.isEmpty() ? QStringLiteral("Laporan") : title, QStringLiteral("DefJudul")));
    // The band ends 11 mm below the title's top: 34 mm with the company header, 11 mm without.
    header.height = y + 11;
    t.titleBand = header;

    ReportDataBand data;
    data.dataset = alias;
    data.header.emplace();
    data.header->kind = ReportBandKind::DataHeader;
    data.header->repeat = true;
    data.header->height = 6;
    data.row.kind = ReportBandKind::Data;
    data.row.height = 5;

    // The row number takes 10 mm; the columns share the rest by their kind.
    const double numberWidth = 10;
    double total = 0;
    for (int c : columns)
        total += weight(main.columnType(c));
    // Example: with a printable width of 186 and columns of kind Integer, Decimal and Text, total
    // is 0.7 + 1.2 + 1.6 = 3.5 and unit is 176 / 3.5 ≈ 50.29. That gives widths of about 35.2,
    // 60.3 and 80.5, which sum to 176. With no columns, total is zero and unit is set to 0 instead
    // of dividing by it.
    const double unit = total > 0 ? (width - numberWidth) / total : 0;
    data.header->objects.push_back(text(0, 0, numberWidth, 6, QStringLiteral("No"), QStringLiteral("DefKepala"), {{QStringLiteral("align"), QStringLiteral("center")}}));
    // A long list's row number shrinks rather than being cut.
    data.row.objects.push_back(text(0, 0, numberWidth, 5, QStringLiteral("[Line]"), QStringLiteral("DefIsi"),
                                    {{QStringLiteral("align"), QStringLiteral("center")}, {QStringLiteral("shrink"), QStringLiteral("true")}}));
    double x = numberWidth;
    for (int c : columns) {
        const double w = weight(main.columnType(c)) * unit;
        const QString name = main.columnName(c);
        ReportAttributes align;
        // Numeric kinds are right-aligned in both the header and the cell, so the heading sits
        // over its figures.
        if (numeric(main.columnType(c)))
            align.append({QStringLiteral("align"), QStringLiteral("right")});
        data.header->objects.push_back(text(x, 0, w, 6, name, QStringLiteral("DefKepala"), align));
        ReportAttributes cell = align;
        // Only the data cells get stretch; header cells keep their 6 mm height.
        cell.append({QStringLiteral("stretch"), QStringLiteral("true")});
        // The same quoting as the data browser: [alias."Nama Kolom"] for a name with a space,
        // [alias.Kolom] otherwise.
        const QString field = name.contains(QLatin1Char(' ')) ? QStringLiteral("[%1.\"%2\"]").arg(alias, name)
                                                               : QStringLiteral("[%1.%2]").arg(alias, name);
        data.row.objects.push_back(text(x, 0, w, 5, field, QStringLiteral("DefIsi"), cell));
        // x accumulates the scaled widths, so the last column ends at the printable width.
        x += w;
    }
    t.data.push_back(data);

    ReportBand footer;
    footer.kind = ReportBandKind::PageFooter;
    footer.height = 7;
    footer.objects.push_back(line(0, 1, width, QStringLiteral("#0f5c4d"), 0.3));
    // The footer is split in two halves: the print time on the left and the page count,
    // right-aligned, on the right.
    footer.objects.push_back(text(0, 2, width / 2, 5, QStringLiteral("Dicetak [FormatDate(Now, 'dd MMMM yyyy HH:mm')]"), QStringLiteral("DefKaki")));
    footer.objects.push_back(text(width / 2, 2, width / 2, 5, QStringLiteral("Halaman [Page] dari [TotalPages]"), QStringLiteral("DefKaki"),
                                  {{QStringLiteral("align"), QStringLiteral("right")}}));
    t.pageFooter = footer;
    return t;
}
