/*
 * Lays out a report template onto pages. run first compiles every band into parsed texts, styles,
 * pictures and expressions, numbering each running total by its position in m_definitions, and
 * only then sizes the totals' state. It then walks each data band's rows, and for each row its
 * details' matching rows, placing headers, group bands, rows and footers; place asks ensureSpace
 * for room, which ends a page and begins the next. LayoutRun is also the context that expressions
 * read, with each dataset's current row kept in m_rows by setRow.
 */
#include "reports/ReportLayout.h"

#include "reports/ReportExpression.h"
#include "units/Pictures.h"
#include "reports/ReportFormat.h"
#include "reports/ReportTextMeasure.h"
#include "reports/ReportTextTemplate.h"
#include "units/KxErrors.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

namespace {

// Tolerance in page units for comparing positions, so that rounding in sums of heights neither
// forces a break nor misses one.
constexpr double Epsilon = 0.001;
// Stands for the page count until the last page is known.
const QString TotalPagesMark = QStringLiteral("\uE000#\uE000");
// What a finished page shows for it while the layout goes on.
const QString TotalPagesPending = QStringLiteral("...");

// Ends a layout whose caller no longer wants its pages.
struct LayoutStopped
{
};

// A placed text that shows the page count: where it is and what it said.
struct TotalPagesText
{
    // Indices rather than pointers, because the page vector grows and a finished page's item
    // vector may be shrunk.
    std::size_t page;
    std::size_t item;
    // Copies that still hold the mark: pageFinished overwrites the item with "...", and
    // fillTotalPages writes the final count from these copies.
    QString text;
    QStringList lines;
};

struct CompiledObject
{
    const ReportObject *source = nullptr;
    ReportTextTemplate content;
    ReportTextStyle style;
    std::shared_ptr<const ReportTextStyle> sharedStyle; // the same, for the items
    QString format;
    bool wrap = true;
    bool stretch = false;
    bool shrink = false; // a smaller font rather than a second line
    QImage fileImage; // a picture named by a constant file name
    // The smaller styles a shrunk text took, by font size: the row numbers
    // of a long list share a few.
    mutable std::map<double, std::shared_ptr<const ReportTextStyle>> shrunkStyles;
};

struct CompiledBand
{
    const ReportBand *band = nullptr;
    std::vector<CompiledObject> objects;
    std::shared_ptr<const ReportExpression> printIf;
    // Ids of the totals parsed from this band's objects and print condition, as collected by
    // newAggregatesSince.
    std::vector<int> aggregates; // aggregates that appear in this band
};

struct CompiledGroup
{
    std::shared_ptr<const ReportExpression> expression;
    std::optional<CompiledBand> header;
    std::optional<CompiledBand> footer;
    // The group's value at its current row; hasValue is cleared whenever runData starts, so the
    // first row opens every group.
    QVariant value;
    bool hasValue = false;
    bool restartLine = false;
};

struct CompiledData
{
    const ReportDataBand *source = nullptr;
    QString name;
    const ReportDataSource *data = nullptr;
    int masterKey = -1; // column in the master's dataset
    int detailKey = -1; // column in this dataset
    QString masterName;
    std::optional<CompiledBand> header;
    std::vector<CompiledGroup> groups;
    CompiledBand row;
    std::optional<CompiledBand> footer;
    std::vector<CompiledData> details;
    // Totals fed once per row of this band: those of its header, groups, row and footer, plus, for
    // the first top-level band, those of the title and summary.
    std::vector<int> feeds;      // aggregates summing this band's rows
    // Totals zeroed each time runData starts this band, which for a detail is once per master row.
    // Group totals are not here; they are zeroed when their group opens.
    std::vector<int> resetOnStart;
    QHash<QString, std::vector<int>> index; // detail rows by key, built on first use
    bool indexed = false;
    // Points into m_rows, whose elements keep their address when others are inserted, so the
    // pointer stays valid for the whole run.
    mutable int *currentRow = nullptr;   // its entry among the current rows, found on first use
    // Row number within the band, counting from 1; a group with restartLine sets it back to 0.
    int line = 0;
};

struct AggregateState
{
    ReportAggregate definition;
    // Exact sum of non-floating values. Doubles go to doubleSum and set useDouble, after which Sum
    // and Avg answer a double that adds both parts.
    Decimal sum;
    double doubleSum = 0;
    bool useDouble = false;
    qint64 count = 0;
    // Smallest or largest value so far for Min and Max; stays invalid until the first non-null
    // value arrives.
    QVariant extreme;

    void reset()
    {
        sum = Decimal();
        doubleSum = 0;
        useDouble = false;
        count = 0;
        extreme = QVariant();
    }
};

class LayoutRun : public ReportExpressionContext
{
public:
    LayoutRun(const ReportTemplate &report, const ReportInput &input, ReportDocument &doc,
              std::function<bool(int)> pageDone = {})
        : m_report(report), m_input(input), m_doc(doc), m_pageDone(std::move(pageDone))
    {
        m_styles = input.styles;
        m_styles.add(report.styles);
    }

    void run();

    QVariant fieldValue(const QString &dataset, const QString &column, bool *found) const override;
    QVariant variableValue(const QString &name, bool *found) const override;
    QVariant aggregateValue(int id) const override;

private:
    // ---- compiling
    void compileBand(const ReportBand &band, CompiledBand &out);
    CompiledObject compileObject(const ReportObject &object);
    void compileData(const ReportDataBand &source, CompiledData &out, CompiledData *master);
    std::vector<int> newAggregatesSince(std::size_t before) const;
    const ReportDataSource *requireDataset(const QString &name) const;

    // ---- placing
    void runData(CompiledData &d, const QVariant &masterKey, bool detail);
    void closeGroups(CompiledData &d, std::size_t from);
    void place(const CompiledBand &band, CompiledData *rowOf = nullptr);
    void placeAt(const CompiledBand &band, double top);
    bool printable(const CompiledBand &band) const;
    std::vector<ReportItem> render(const CompiledBand &band, double *height);
    void renderObject(const CompiledObject &o, std::vector<ReportItem> &items);
    void ensureSpace(double height);
    void beginPage();
    void endPage();
    double bodyBottom() const;
    void feed(const std::vector<int> &ids);
    void resetAggregates(const std::vector<int> &ids);
    void setRow(const CompiledData &d, int row);
    QImage picture(const QVariant &value);
    void fillTotalPages();
    void noteTotalPages(std::size_t firstItem);
    void pageFinished();

    const ReportTemplate &m_report;
    const ReportInput &m_input;
    ReportDocument &m_doc;
    std::function<bool(int)> m_pageDone;
    ReportStyleSheet m_styles;
    ReportTextMeasure m_measure;
    std::vector<TotalPagesText> m_totalPages;

    std::vector<ReportAggregate> m_definitions;
    std::vector<AggregateState> m_aggregates;
    std::vector<int> m_pageAggregates;
    std::optional<CompiledBand> m_title, m_pageHeader, m_pageFooter, m_summary;
    std::vector<CompiledData> m_data;

    // Current row per dataset (lower-case name). Its entries stay where
    // they are: a field reference and a data band keep a pointer to theirs.
    mutable std::unordered_map<QString, int> m_rows;
    // Where a field reference was last found: the compiled expressions
    // name the same few columns for every row, by the same strings.
    struct FieldLookup
    {
        QString dataset;
        QString column;
        const ReportDataSource *source = nullptr;
        int index = -1;
        const int *row = nullptr; // the dataset's entry in m_rows
    };
    mutable QHash<std::pair<const QChar *, const QChar *>, FieldLookup> m_fieldLookups;
    QString m_bandDataset;            // dataset of bare column names
    int m_line = 0;
    std::vector<const CompiledData *> m_openHeaders; // data headers printed again on new pages
    bool m_pageOpen = false;
    bool m_forceBreak = false;
    double m_y = 0;
    double m_bodyTop = 0;
    int m_bandCounter = 0;
    QHash<QByteArray, QImage> m_pictures;
};

// ---------------------------------------------------------------- compiling

std::vector<int> LayoutRun::newAggregatesSince(std::size_t before) const
{
    // parse appends each total it finds to m_definitions, so the ids from before to the end are
    // exactly those added since the count was taken.
    std::vector<int> ids;
    for (std::size_t i = before; i < m_definitions.size(); ++i)
        ids.push_back(int(i));
    return ids;
}

const ReportDataSource *LayoutRun::requireDataset(const QString &name) const
{
    const ReportDataSource *source = m_input.dataset(name);
    // A data band naming a dataset the input lacks stops the layout with EProgramError during
    // compiling, before any page exists.
    if (!source)
        throw EProgramError(QStringLiteral("Dataset \"%1\" tidak tersedia untuk laporan ini").arg(name));
    return source;
}

CompiledObject LayoutRun::compileObject(const ReportObject &object)
{
    CompiledObject o;
    o.source = &object;
    // The named style is the base and the object's own attributes are applied over it; an unknown
    // name leaves the default style.
    if (!object.styleName.isEmpty()) {
        if (const ReportTextStyle *named = m_styles.find(object.styleName))
            o.style = *named;
    }
    o.style.apply(object.attributes);
    // Built once per object, so every item placed from the object shares one style object.
    o.sharedStyle = std::make_shared<const ReportTextStyle>(o.style);
    o.format = object.attribute(QStringLiteral("format"));
    o.wrap = object.flag(QStringLiteral("wrap"), true);
    o.stretch = object.flag(QStringLiteral("stretch"), false);
    o.shrink = object.flag(QStringLiteral("shrink"), false);
    o.content = ReportTextTemplate::parse(object.content, &m_definitions);
    // A picture whose content is a constant file name is loaded once here, relative to the input
    // folder. A file that cannot be read gives a null image, and renderObject then places nothing.
    if (object.kind == ReportObjectKind::Picture && o.content.isConstant() && !object.content.isEmpty()) {
        const QString path = QDir(m_input.folder).absoluteFilePath(object.content);
        o.fileImage = QImage(path);
    }
    return o;
}

void LayoutRun::compileBand(const ReportBand &band, CompiledBand &out)
{
    // Count of definitions before this band, so the totals parsed from its objects and print
    // condition can be told apart.
    const std::size_t before = m_definitions.size();
    out.band = &band;
    out.objects.reserve(band.objects.size());
    for (const ReportObject &object : band.objects)
        out.objects.push_back(compileObject(object));
    if (!band.printIf.trimmed().isEmpty())
        out.printIf = ReportExpression::parse(band.printIf, &m_definitions);
    out.aggregates = newAggregatesSince(before);
}

void LayoutRun::compileData(const ReportDataBand &source, CompiledData &out, CompiledData *master)
{
    out.source = &source;
    out.name = source.dataset;
    out.data = requireDataset(source.dataset);
    // Only a band with a master and a master key is a linked detail, and both key columns must
    // exist or the layout fails.
    if (master && !source.masterKey.isEmpty()) {
        out.masterName = master->name;
        out.masterKey = master->data->columnIndex(source.masterKey);
        out.detailKey = out.data->columnIndex(source.detailKey);
        if (out.masterKey < 0 || out.detailKey < 0)
            throw EProgramError(QStringLiteral("Kolom penghubung %1=%2 tidak ada pada data %3 dan %4")
                                    .arg(source.masterKey, source.detailKey, master->name, out.name));
    }
    // Totals in the header, rows and footer run over this band's rows and
    // start again each time the band starts (for a detail: per master row).
    const auto scoped = [&](const CompiledBand &band) {
        out.feeds.insert(out.feeds.end(), band.aggregates.begin(), band.aggregates.end());
        out.resetOnStart.insert(out.resetOnStart.end(), band.aggregates.begin(), band.aggregates.end());
    };
    if (source.header) {
        out.header.emplace();
        compileBand(*source.header, *out.header);
        scoped(*out.header);
    }
    for (const ReportGroup &g : source.groups) {
        CompiledGroup cg;
        cg.expression = ReportExpression::parse(g.expression, nullptr);
        cg.restartLine = g.restartLine;
        if (g.header) {
            cg.header.emplace();
            compileBand(*g.header, *cg.header);
            // Group header and footer totals are fed on each row but are not reset when the band
            // starts; runData zeroes them when their group opens.
            out.feeds.insert(out.feeds.end(), cg.header->aggregates.begin(), cg.header->aggregates.end());
        }
        if (g.footer) {
            cg.footer.emplace();
            compileBand(*g.footer, *cg.footer);
            out.feeds.insert(out.feeds.end(), cg.footer->aggregates.begin(), cg.footer->aggregates.end());
        }
        out.groups.push_back(std::move(cg));
    }
    compileBand(source.row, out.row);
    scoped(out.row);
    if (source.footer) {
        out.footer.emplace();
        compileBand(*source.footer, *out.footer);
        scoped(*out.footer);
    }
    out.details.reserve(source.details.size());
    for (const ReportDataBand &detail : source.details) {
        out.details.emplace_back();
        compileData(detail, out.details.back(), &out);
    }
}

// ---------------------------------------------------------------- context

QVariant LayoutRun::fieldValue(const QString &dataset, const QString &column, bool *found) const
{
    // A reference without a dataset reads the band's own dataset; when no band dataset is set it
    // finds nothing.
    const QString &name = dataset.isEmpty() ? m_bandDataset : dataset;
    *found = false;
    if (name.isEmpty())
        return {};
    // Names built on the fly would each add an entry: the memo starts afresh
    // long before it could matter.
    if (m_fieldLookups.size() > 4096)
        m_fieldLookups.clear();
    // Keyed by the addresses of the two strings' characters, which stay the same from row to row
    // for strings held by a compiled expression. Another string may later reuse an address, so the
    // stored names are compared before an entry is trusted.
    FieldLookup &lookup = m_fieldLookups[{name.constData(), column.constData()}];
    if (lookup.dataset != name || lookup.column != column) {
        lookup.dataset = name;
        lookup.column = column;
        lookup.source = m_input.dataset(name);
        // -2 marks a dataset the input lacks; any negative index makes the reference not found.
        lookup.index = lookup.source ? lookup.source->columnIndex(column) : -2;
        lookup.row = &m_rows[name.toLower()];
    }
    const ReportDataSource *source = lookup.source;
    const int c = lookup.index;
    if (!source || c < 0)
        return {};
    *found = true;
    // The column exists, so the reference counts as found even when the row is out of range and
    // the value comes back empty.
    const int row = *lookup.row;
    if (row < 0 || row >= source->rowCount())
        return {};
    // Blob columns are read as bytes, which picture can decode.
    if (source->columnType(c) == ReportFieldType::Blob)
        return source->bytes(row, c);
    return source->value(row, c);
}

QVariant LayoutRun::variableValue(const QString &name, bool *found) const
{
    *found = true;
    // Built-in names are matched before report variables and ignore case, so a variable with one
    // of these names is never reached. Page is the count of pages so far, which is the number of
    // the page being filled.
    const QString n = name.toLower();
    if (n == QLatin1String("page")) return QVariant::fromValue(Decimal(m_doc.pageCount()));
    // TotalPages answers a mark, not a number: noteTotalPages finds placed texts holding it, and
    // fillTotalPages swaps in the count after the last page.
    if (n == QLatin1String("totalpages")) return TotalPagesMark;
    if (n == QLatin1String("line")) return QVariant::fromValue(Decimal(m_line));
    if (n == QLatin1String("date")) return m_input.now.date();
    if (n == QLatin1String("time")) return m_input.now.time();
    if (n == QLatin1String("now")) return m_input.now;
    return m_input.variables.value(name, found);
}

QVariant LayoutRun::aggregateValue(int id) const
{
    const AggregateState &a = m_aggregates[std::size_t(id)];
    // Count counts rows with a non-null argument, or every row for Count(). Avg divides by that
    // count and is a zero Decimal when nothing was counted.
    switch (a.definition.function) {
    case ReportAggregate::Count:
        return QVariant::fromValue(Decimal(a.count));
    case ReportAggregate::Sum:
        return a.useDouble ? QVariant(a.doubleSum + a.sum.toDouble()) : QVariant::fromValue(a.sum);
    case ReportAggregate::Avg:
        if (a.count == 0)
            return QVariant::fromValue(Decimal());
        return a.useDouble ? QVariant((a.doubleSum + a.sum.toDouble()) / double(a.count))
                           : QVariant::fromValue(a.sum / Decimal(a.count));
    case ReportAggregate::Min:
    case ReportAggregate::Max:
        return a.extreme;
    }
    return {};
}

void LayoutRun::feed(const std::vector<int> &ids)
{
    for (int id : ids) {
        AggregateState &a = m_aggregates[std::size_t(id)];
        if (!a.definition.argument) {
            ++a.count;
            continue;
        }
        // The argument is evaluated against the current rows, so feed must run after setRow for
        // the row it counts.
        const QVariant v = a.definition.argument->evaluate(*this);
        // Null and invalid values are neither counted nor summed: feeding 10, null and 20 gives
        // Count 2 and Avg 15.
        if (!v.isValid() || v.isNull())
            continue;
        ++a.count;
        if (a.definition.function == ReportAggregate::Min || a.definition.function == ReportAggregate::Max) {
            const int c = ReportExpression::compare(v, a.extreme);
            // The first value is taken while the extreme is still invalid; later ones replace it
            // only when strictly smaller or larger.
            if (!a.extreme.isValid() || (a.definition.function == ReportAggregate::Min ? c < 0 : c > 0))
                a.extreme = v;
        } else if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
            a.useDouble = true;
            a.doubleSum += v.toDouble();
        } else {
            a.sum += ReportFormat::toDecimal(v);
        }
    }
}

void LayoutRun::resetAggregates(const std::vector<int> &ids)
{
    for (int id : ids)
        m_aggregates[std::size_t(id)].reset();
}

void LayoutRun::setRow(const CompiledData &d, int row)
{
    if (!d.currentRow)
        d.currentRow = &m_rows[d.name.toLower()];
    *d.currentRow = row;
}

// ---------------------------------------------------------------- rendering

QImage LayoutRun::picture(const QVariant &value)
{
    // Bytes from a blob column are decoded once per distinct content and cached in m_pictures.
    // Text is a file name resolved against the input folder and read each time.
    if (value.metaType().id() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        if (bytes.isEmpty())
            return {};
        auto it = m_pictures.constFind(bytes);
        if (it != m_pictures.constEnd())
            return it.value();
        const QImage image = DecodePicture(bytes);
        m_pictures.insert(bytes, image);
        return image;
    }
    const QString path = value.toString().trimmed();
    if (path.isEmpty())
        return {};
    return QImage(QDir(m_input.folder).absoluteFilePath(path));
}

void LayoutRun::renderObject(const CompiledObject &o, std::vector<ReportItem> &items)
{
    const ReportObject &src = *o.source;
    ReportItem item;
    ReportShape shape;
    item.rect = src.rect;
    item.sharedStyle = o.sharedStyle;
    item.sourceLine = src.line;
    switch (src.kind) {
    case ReportObjectKind::Text: {
        item.kind = ReportItemKind::Text;
        // A text that is a single expression keeps its value, so display can choose the form by
        // the value's type. Mixed text and fields are evaluated as text with the object's format.
        if (o.content.isSingleExpression()) {
            item.value = o.content.evaluateValue(*this);
            item.text = ReportFormat::display(item.value, o.format);
        } else {
            item.text = o.content.evaluate(*this, o.format);
        }
        const double pad = o.style.padding;
        const double available = src.rect.width() - 2 * pad;
        if (o.shrink && !m_measure.fits(item.text, o.style, available)) {
            // Down to half the size, in steps, until the text fits on one line.
            const double full = m_measure.width(item.text, o.style);
            if (full > available && full > 0) {
                // The font is scaled by the fraction of width that fits, rounded down to a tenth
                // and never below half. With size 10, 80 available and 100 needed, floor(80) / 10
                // gives 8. If only 30 were available, the size would stop at 5 and the text could
                // still overflow.
                const double size = std::max(o.style.fontSize / 2, std::floor(o.style.fontSize * available / full * 10) / 10);
                // Equal sizes reuse one style object.
                auto &smaller = o.shrunkStyles[size];
                if (!smaller) {
                    ReportTextStyle style = o.style;
                    style.fontSize = size;
                    smaller = std::make_shared<const ReportTextStyle>(style);
                }
                item.sharedStyle = smaller;
            }
        }
        // A shrunk text is laid out on one line even when wrap is set.
        const auto lines = m_measure.layout(item.text, item.style(), available, o.wrap && !o.shrink);
        item.lines = lines.lines;
        item.lineHeight = lines.lineHeight;
        item.ascent = lines.ascent;
        // Stretch only grows the box to fit its lines plus padding; it never makes the box shorter
        // than designed.
        if (o.stretch)
            item.rect.setHeight(std::max(src.rect.height(), item.lines.size() * item.lineHeight + 2 * pad));
        break;
    }
    case ReportObjectKind::Picture:
        item.kind = ReportItemKind::Picture;
        shape.image = o.content.isConstant() ? o.fileImage : picture(o.content.evaluateValue(*this));
        shape.keepAspect = src.attribute(QStringLiteral("fit")) != QLatin1String("stretch");
        // A picture with no image adds no item at all.
        if (shape.image.isNull())
            return;
        break;
    case ReportObjectKind::Line:
    case ReportObjectKind::Rectangle:
        item.kind = src.kind == ReportObjectKind::Line ? ReportItemKind::Line : ReportItemKind::Rectangle;
        shape.lineWidth = src.attribute(QStringLiteral("line-width"), QStringLiteral("0.3")).toDouble();
        shape.lineColor = QColor(src.attribute(QStringLiteral("color"), QStringLiteral("#000000")));
        break;
    case ReportObjectKind::CheckBox:
        item.kind = ReportItemKind::CheckBox;
        shape.checked = ReportExpression::truth(o.content.evaluateValue(*this));
        shape.cross = src.attribute(QStringLiteral("mark")) == QLatin1String("cross");
        shape.lineWidth = src.attribute(QStringLiteral("line-width"), QStringLiteral("0.3")).toDouble();
        break;
    case ReportObjectKind::Barcode:
        item.kind = ReportItemKind::Barcode;
        item.text = o.content.evaluate(*this, o.format);
        shape.barcodeType = src.attribute(QStringLiteral("type"), QStringLiteral("code128")).toLower();
        shape.barcodeText = src.flag(QStringLiteral("show-text"), true);
        break;
    }
    if (item.kind != ReportItemKind::Text)
        item.sharedShape = std::make_shared<const ReportShape>(std::move(shape));
    items.push_back(std::move(item));
}

std::vector<ReportItem> LayoutRun::render(const CompiledBand &band, double *height)
{
    std::vector<ReportItem> items;
    items.reserve(band.objects.size());
    for (const CompiledObject &o : band.objects)
        renderObject(o, items);
    // The band is as tall as its design or its lowest item, whichever is more.
    double h = band.band->height;
    for (const ReportItem &item : items)
        h = std::max(h, item.rect.bottom());
    // When a text grew, whatever reached the bottom of the band follows it,
    // so that the cells and lines of a table row stay one height.
    if (h > band.band->height + Epsilon) {
        for (ReportItem &item : items) {
            // Items whose bottom lay on the band's bottom, within 0.05, are stretched to the new
            // height; pictures are left as they are. In an 8-high band where a text grew to 12, a
            // rectangle spanning 0 to 8 becomes 0 to 12.
            if (std::abs(item.rect.bottom() - band.band->height) < 0.05 && item.kind != ReportItemKind::Picture)
                item.rect.setBottom(h);
        }
    }
    *height = h;
    return items;
}

bool LayoutRun::printable(const CompiledBand &band) const
{
    return !band.printIf || ReportExpression::truth(band.printIf->evaluate(*this));
}

// Puts a band at a given top with no break check and no print condition; the callers, beginPage
// and endPage, test printable themselves.
void LayoutRun::placeAt(const CompiledBand &band, double top)
{
    double height = 0;
    std::vector<ReportItem> items = render(band, &height);
    const double left = m_report.page.margins.left();
    // Each placed band instance gets its own index on its items, so two instances of the same band
    // can be told apart.
    const int index = m_bandCounter++;
    ReportPage &page = m_doc.pages.back();
    const std::size_t first = page.items.size();
    for (ReportItem &item : items) {
        item.rect.translate(left, top);
        item.band = band.band->kind;
        item.bandIndex = index;
        page.items.push_back(std::move(item));
    }
    noteTotalPages(first);
    m_y = top + height;
}

void LayoutRun::place(const CompiledBand &band, CompiledData *rowOf)
{
    if (!printable(band))
        return;
    double height = 0;
    std::vector<ReportItem> items = render(band, &height);
    // The band is rendered before space is sought because its height, grown by stretched texts,
    // decides the break. Page totals are fed after this, so a row pushed to a new page is counted
    // on that page, whose totals beginPage has just zeroed.
    ensureSpace(height);
    // Totals of the page footer count the rows placed on the page.
    if (rowOf && rowOf == &m_data.front())
        feed(m_pageAggregates);
    const double left = m_report.page.margins.left();
    const int index = m_bandCounter++;
    ReportPage &page = m_doc.pages.back();
    const std::size_t first = page.items.size();
    for (ReportItem &item : items) {
        item.rect.translate(left, m_y);
        item.band = band.band->kind;
        item.bandIndex = index;
        page.items.push_back(std::move(item));
    }
    noteTotalPages(first);
    m_y += height;
    // The break is only noted here; the next band placed starts the new page, so nothing placed
    // after the last band adds a blank page.
    if (band.band->newPageAfter)
        m_forceBreak = true;
}

double LayoutRun::bodyBottom() const
{
    const ReportPageSetup &p = m_report.page;
    // The body ends above the page footer's designed height, and endPage places the footer at that
    // fixed spot whatever m_y reached.
    return p.size.height() - p.margins.bottom() - (m_pageFooter ? m_pageFooter->band->height : 0);
}

void LayoutRun::ensureSpace(double height)
{
    // The first band of a layout opens the first page.
    if (!m_pageOpen) {
        beginPage();
        return;
    }
    // A page with no body band yet (m_y still at m_bodyTop) never breaks for height, so a band
    // taller than the body is placed and overflows rather than breaking again and again. Example:
    // with the body bottom at 280 and m_y at 270, a 15-high band reaches 285, which is more than
    // 280, so the page breaks.
    if (m_forceBreak || (m_y + height > bodyBottom() + Epsilon && m_y > m_bodyTop + Epsilon)) {
        endPage();
        beginPage();
    }
}

void LayoutRun::beginPage()
{
    ReportPage page;
    page.size = m_report.page.size;
    // Pages of one report hold about as many items each: room for the last
    // page's count spares the growing vector its copies and its slack.
    if (!m_doc.pages.empty())
        page.items.reserve(m_doc.pages.back().items.size());
    m_doc.pages.push_back(std::move(page));
    m_pageOpen = true;
    m_forceBreak = false;
    m_y = m_report.page.margins.top();
    // Page header and footer totals start at zero on every page.
    resetAggregates(m_pageAggregates);
    const QString saved = m_bandDataset;
    // Title and page header read fields of the main dataset at whatever row it is on; the band
    // dataset is put back afterwards.
    m_bandDataset = m_report.mainDataset();
    if (m_doc.pageCount() == 1 && m_title && printable(*m_title))
        placeAt(*m_title, m_y);
    if (m_pageHeader && printable(*m_pageHeader))
        placeAt(*m_pageHeader, m_y);
    m_bandDataset = saved;
    m_bodyTop = m_y;
    // Repeated data headers are placed outermost first, with the data band's own dataset still
    // current.
    for (const CompiledData *d : m_openHeaders) {
        if (printable(*d->header))
            placeAt(*d->header, m_y);
    }
    // The body starts below the repeated headers, so a page holding only them still counts as
    // empty for ensureSpace.
    m_bodyTop = m_y;
}

void LayoutRun::endPage()
{
    // The footer is rendered with the rows that are current at the break, which may be the row
    // about to go onto the next page; Page still gives this page's number.
    if (m_pageFooter && printable(*m_pageFooter)) {
        const QString saved = m_bandDataset;
        m_bandDataset = m_report.mainDataset();
        const ReportPageSetup &p = m_report.page;
        placeAt(*m_pageFooter, p.size.height() - p.margins.bottom() - m_pageFooter->band->height);
        m_bandDataset = saved;
    }
    m_pageOpen = false;
    // A page is kept until the document goes: no room left unused in it.
    std::vector<ReportItem> &items = m_doc.pages.back().items;
    // Trimmed only when the spare capacity exceeds an eighth of the item count.
    if (items.capacity() > items.size() + items.size() / 8)
        items.shrink_to_fit();
    pageFinished();
}

void LayoutRun::noteTotalPages(std::size_t firstItem)
{
    const std::size_t page = m_doc.pages.size() - 1;
    const std::vector<ReportItem> &items = m_doc.pages.back().items;
    // Only items added since firstItem are scanned; their index on the page is what fillTotalPages
    // later uses.
    for (std::size_t i = firstItem; i < items.size(); ++i) {
        if (items[i].kind == ReportItemKind::Text && items[i].text.contains(TotalPagesMark))
            m_totalPages.push_back({page, i, items[i].text, items[i].lines});
    }
}

void LayoutRun::pageFinished()
{
    if (!m_pageDone)
        return;
    // The finished page shows "..." for the page count until it is known.
    const std::size_t page = m_doc.pages.size() - 1;
    // Entries are appended in page order, so those of the page just finished are the last ones,
    // and the walk stops at the first entry from an earlier page.
    for (auto it = m_totalPages.rbegin(); it != m_totalPages.rend() && it->page == page; ++it) {
        ReportItem &item = m_doc.pages[page].items[it->item];
        // Writing from the saved copy leaves that copy holding the mark for fillTotalPages.
        item.text = QString(it->text).replace(TotalPagesMark, TotalPagesPending);
        for (QString &line : item.lines)
            line.replace(TotalPagesMark, TotalPagesPending);
    }
    // A false answer from the caller stops the layout, and build turns the exception into a false
    // result.
    if (!m_pageDone(m_doc.pageCount()))
        throw LayoutStopped();
}

// ---------------------------------------------------------------- data walk

void LayoutRun::closeGroups(CompiledData &d, std::size_t from)
{
    // Footers close from the innermost group out to group from.
    for (std::size_t g = d.groups.size(); g-- > from;) {
        if (d.groups[g].footer)
            place(*d.groups[g].footer);
    }
}

void LayoutRun::runData(CompiledData &d, const QVariant &masterKey, bool detail)
{
    std::vector<int> rows;
    // A linked detail takes only rows whose key text matches the master's key, through an index
    // built on its first run and kept for every later master row. Every other band takes all rows
    // in order.
    if (detail && d.detailKey >= 0) {
        if (!d.indexed) {
            for (int r = 0; r < d.data->rowCount(); ++r)
                d.index[ReportKeyText(d.data->value(r, d.detailKey))].push_back(r);
            d.indexed = true;
        }
        rows = d.index.value(ReportKeyText(masterKey));
    } else {
        rows.resize(std::size_t(d.data->rowCount()));
        for (std::size_t r = 0; r < rows.size(); ++r)
            rows[r] = int(r);
    }
    // A band with no rows places nothing, not even its header or footer.
    if (rows.empty())
        return;

    const QString savedDataset = m_bandDataset;
    const int savedLine = m_line;
    m_bandDataset = d.name;
    // Totals scoped to this band start at zero before its header, which sees the first row.
    resetAggregates(d.resetOnStart);
    setRow(d, rows.front());
    d.line = 0;
    m_line = 0;
    if (d.header) {
        place(*d.header);
        // m_openHeaders works as a stack: nested details push and pop in order, so beginPage
        // repeats the headers of every band still open.
        if (d.header->band->repeat)
            m_openHeaders.push_back(&d);
    }
    for (CompiledGroup &g : d.groups)
        g.hasValue = false;

    for (std::size_t i = 0; i < rows.size(); ++i) {
        setRow(d, rows[i]);
        std::size_t changed = d.groups.size();
        // The first group whose value differs from the stored one, or that has none yet, is the
        // one that changes; it and every group inside it close and open again. With groups Year
        // then Month, going from (2024, 1) to (2024, 2) gives changed = 1, so only the Month
        // footer and header are placed.
        for (std::size_t g = 0; g < d.groups.size(); ++g) {
            const QVariant v = d.groups[g].expression->evaluate(*this);
            if (!d.groups[g].hasValue || ReportExpression::compare(v, d.groups[g].value) != 0) {
                changed = g;
                break;
            }
        }
        if (changed < d.groups.size()) {
            if (i > 0) {
                // Footers show the last row of the group that ends.
                setRow(d, rows[i - 1]);
                closeGroups(d, changed);
                setRow(d, rows[i]);
            }
            for (std::size_t g = changed; g < d.groups.size(); ++g) {
                CompiledGroup &group = d.groups[g];
                group.value = group.expression->evaluate(*this);
                group.hasValue = true;
                if (group.restartLine)
                    d.line = 0;
                // A group's totals are zeroed as it opens, before its header is placed and before
                // this row is fed.
                if (group.header)
                    resetAggregates(group.header->aggregates);
                if (group.footer)
                    resetAggregates(group.footer->aggregates);
                if (group.header)
                    place(*group.header);
            }
        }
        // Line counts from 1 and is set before the row's totals are fed and the row is placed.
        m_line = ++d.line;
        feed(d.feeds);
        place(d.row, &d);
        for (CompiledData &detail : d.details) {
            // The detail's key is read from this master row, in the column named by the detail's
            // master key.
            const QVariant key = d.data->value(rows[i], detail.masterKey);
            runData(detail, key, true);
            m_bandDataset = d.name;
            m_line = d.line;
        }
    }
    // Group footers and the band footer after the loop see the last row.
    setRow(d, rows.back());
    closeGroups(d, 0);
    if (d.header && d.header->band->repeat)
        m_openHeaders.pop_back();
    if (d.footer)
        place(*d.footer);
    m_bandDataset = savedDataset;
    m_line = savedLine;
}

void LayoutRun::fillTotalPages()
{
    // Each recorded text gets the final count, and its text and laid-out lines are restored from
    // the saved copies; the lines are not laid out again for the width of the count.
    const QString total = QString::number(m_doc.pageCount());
    for (const TotalPagesText &t : m_totalPages) {
        ReportItem &item = m_doc.pages[t.page].items[t.item];
        item.text = QString(t.text).replace(TotalPagesMark, total);
        item.lines = t.lines;
        for (QString &line : item.lines)
            line.replace(TotalPagesMark, total);
    }
}

void LayoutRun::run()
{
    // The document is cleared, so a reused document holds only this layout.
    m_doc = ReportDocument();
    m_doc.title = m_report.title.isEmpty() ? m_report.name : m_report.title;
    // Bands outside the data bands total the rows of the first data band.
    const auto compileOuter = [&](const std::optional<ReportBand> &band, std::optional<CompiledBand> &out) {
        if (!band)
            return std::vector<int>{};
        out.emplace();
        compileBand(*band, *out);
        return out->aggregates;
    };
    // Data bands are compiled first, then the title, summary, page header and page footer, and
    // total ids follow that order.
    m_data.reserve(m_report.data.size());
    for (const ReportDataBand &d : m_report.data) {
        m_data.emplace_back();
        compileData(d, m_data.back(), nullptr);
    }
    std::vector<int> outer = compileOuter(m_report.titleBand, m_title);
    const std::vector<int> summary = compileOuter(m_report.summary, m_summary);
    outer.insert(outer.end(), summary.begin(), summary.end());
    m_pageAggregates = compileOuter(m_report.pageHeader, m_pageHeader);
    const std::vector<int> footer = compileOuter(m_report.pageFooter, m_pageFooter);
    m_pageAggregates.insert(m_pageAggregates.end(), footer.begin(), footer.end());
    // Title and summary totals are fed by each row of the first data band. Page header and footer
    // totals are fed in place for that band's rows and reset on each page.
    if (!m_data.empty())
        m_data.front().feeds.insert(m_data.front().feeds.end(), outer.begin(), outer.end());

    // The state can be sized only now, after every band has added its definitions.
    m_aggregates.resize(m_definitions.size());
    for (std::size_t i = 0; i < m_definitions.size(); ++i)
        m_aggregates[i].definition = m_definitions[i];

    // Every dataset starts at row 0, so the title and page header read first rows.
    for (const ReportInput::Dataset &d : m_input.datasets)
        m_rows[d.name.toLower()] = 0;

    // Opens the first page, with its title and header, before any data is walked.
    ensureSpace(0);
    for (CompiledData &d : m_data)
        runData(d, QVariant(), false);
    if (m_summary) {
        // The summary reads the main dataset at the row where the data walk left it.
        m_bandDataset = m_report.mainDataset();
        place(*m_summary);
    }
    if (!m_pageOpen)
        beginPage();
    // The last page waits for its page count before it is handed out.
    std::function<bool(int)> pageDone = std::move(m_pageDone);
    // With the callback removed, endPage's pageFinished neither writes "..." nor reports; the
    // callback is called once the count has been filled in.
    m_pageDone = nullptr;
    endPage();
    fillTotalPages();
    if (pageDone && !pageDone(m_doc.pageCount()))
        throw LayoutStopped();
}

} // namespace

// Lays out without a callback; errors such as EProgramError reach the caller.
ReportDocument ReportLayout::build(const ReportTemplate &report, const ReportInput &input)
{
    ReportDocument doc;
    LayoutRun(report, input, doc).run();
    return doc;
}

// Returns false when pageDone stopped the layout. doc then holds the pages finished so far, with
// "..." in place of the page count.
bool ReportLayout::build(const ReportTemplate &report, const ReportInput &input, ReportDocument &doc,
                         const std::function<bool(int)> &pageDone)
{
    try {
        LayoutRun(report, input, doc, pageDone).run();
        return true;
    } catch (const LayoutStopped &) {
        return false;
    }
}
