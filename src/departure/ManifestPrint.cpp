/*
 * Turns saved manifests into a printable report. BuildManifestPrint loads the first manifest's
 * header and its kind's columns, then fills an in-memory table with every column of
 * ManifestColumnNames for each line of the given manifests. It asks ManifestPrintLayout for a
 * landscape template whose data band shows only the kind's columns. The table and the template
 * travel together in TManifestPrint. RenderManifestPrint binds the table under the alias the
 * template reads and lays it out with the report folder's style sheet, and WriteManifestPdf chains
 * all three steps into a PDF file.
 */
#include "departure/ManifestPrint.h"

#include "departure/JenisManifestService.h"
#include "departure/ManifestService.h"
#include "reports/ReportExport.h"
#include "reports/ReportInput.h"
#include "reports/ReportLayout.h"
#include "reports/ReportStyleSheet.h"
#include "units/CompanySettings.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/ProgramEnv.h"

#include <QHash>

namespace {

// Relative widths: names get room, codes and dates little.
double weightOf(const QString &kolom)
{
    // Names that are not in this table weigh 1.2. Only the ratios between weights matter, because
    // the layout scales their sum to the printable width.
    static const QHash<QString, double> weights{
        {QStringLiteral("nama"), 3.0},      {QStringLiteral("jkelamin"), 0.8},   {QStringLiteral("tgllahir"), 1.2},
        {QStringLiteral("kotalahir"), 1.5}, {QStringLiteral("umur"), 1.3},       {QStringLiteral("umurtahun"), 0.8},
        {QStringLiteral("nopaspor"), 1.3},  {QStringLiteral("tglpaspor"), 1.2},  {QStringLiteral("tglberlaku"), 1.2},
        {QStringLiteral("kotapaspor"), 1.8}, {QStringLiteral("hubungan"), 1.2},  {QStringLiteral("blnthnberangkat"), 1.2},
        {QStringLiteral("jadwalpulang"), 1.2}, {QStringLiteral("namawaris"), 2.2}, {QStringLiteral("hubwaris"), 1.4},
        {QStringLiteral("ket"), 0.8}};
    return weights.value(kolom, 1.2);
}

ReportFieldType typeOf(const QString &kolom)
{
    // Only these columns are dates. They get the Date type in the table and, in the layout, a
    // day-month-year format and centring.
    static const QStringList dates{QStringLiteral("tgllahir"), QStringLiteral("tglpaspor"), QStringLiteral("tglberlaku"),
                                   QStringLiteral("blnthnberangkat"), QStringLiteral("jadwalpulang")};
    if (dates.contains(kolom))
        return ReportFieldType::Date;
    // umurtahun is the one numeric column; umur is carried as text.
    if (kolom == QLatin1String("umurtahun"))
        return ReportFieldType::Integer;
    return ReportFieldType::Text;
}

ReportObject textObject(double x, double y, double w, double h, const QString &content, const QString &style,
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

// A literal text in a template: "[" starts an expression there.
QString literal(const QString &text)
{
    // Each '[' is doubled so that heading or title text containing a bracket prints as written;
    // for example, "Paket [A]" becomes "Paket [[A]".
    QString out = text;
    return out.replace(QLatin1Char('['), QStringLiteral("[["));
}

} // namespace

QString ManifestPrintAlias()
{
    return QStringLiteral("Manifest");
}

ReportTemplate ManifestPrintLayout(const std::vector<TJenisManifestKolom> &kolom, const QStringList &heading)
{
    ReportTemplate t;
    t.name = QStringLiteral("Manifest");
    // The fourth heading line also serves as the template title. When there are fewer than four
    // lines, the title falls back to "Manifest".
    t.title = heading.size() > 3 ? heading[3] : QStringLiteral("Manifest");
    t.page.landscape = true;
    // Swaps the page's width and height to go with the landscape flag, so printable() below
    // measures across the long side.
    t.page.size.transpose();
    t.page.margins = QMarginsF(10, 8, 10, 8);
    const double width = t.page.printable().width();

    // The four heading lines.
    ReportBand title;
    title.kind = ReportBandKind::Title;
    // Each line starts where the previous one ends: 0+7, 7+5, 12+5 and 17+6, ending at 23 inside
    // the 25-high band.
    const struct { double y, h; const char *style; } places[] = {
        {0, 7, "Perusahaan"}, {7, 5, "Alamat"}, {12, 5, "Alamat"}, {17, 6, "IsiTebal"}};
    // heading.value(i) gives an empty string for a missing line, so fewer than four lines still
    // make four objects.
    for (int i = 0; i < 4; ++i)
        title.objects.push_back(textObject(0, places[i].y, width, places[i].h,
                                           literal(heading.value(i)), QString::fromLatin1(places[i].style),
                                           {{QStringLiteral("wrap"), QStringLiteral("false")}}));
    title.height = 25;
    t.titleBand = title;

    // Columns the table does not carry are dropped here, before the widths are summed, so they
    // leave no gap.
    std::vector<const TJenisManifestKolom *> shown;
    for (const TJenisManifestKolom &k : kolom)
        if (ManifestColumnNames().contains(k.namaKolom))
            shown.push_back(&k);
    double total = 0;
    for (const TJenisManifestKolom *k : shown)
        total += weightOf(k->namaKolom);
    // unit turns a weight into a width. For example, nama (3.0) and nopaspor (1.3) on width W give
    // unit W/4.3, so nama takes about 70% of W. With no columns the unit stays 0.
    const double unit = total > 0 ? width / total : 0;

    ReportDataBand data;
    data.dataset = ManifestPrintAlias();
    data.header.emplace();
    data.header->kind = ReportBandKind::DataHeader;
    // repeat makes the column titles print again at the top of each page.
    data.header->repeat = true;
    data.header->height = 8;
    data.row.kind = ReportBandKind::Data;
    data.row.height = 6;
    double x = 0;
    for (const TJenisManifestKolom *k : shown) {
        const double w = weightOf(k->namaKolom) * unit;
        // A column without a title of its own prints under the catalogue's title.
        const QString judul = k->judulKolom.isEmpty() ? k->judulAsli : k->judulKolom;
        data.header->objects.push_back(textObject(x, 0, w, 8, literal(judul), QStringLiteral("KepalaTabel")));
        // Every cell gets the stretch attribute; date cells also get the dd-MM-yyyy format and
        // centred alignment.
        ReportAttributes cell{{QStringLiteral("stretch"), QStringLiteral("true")}};
        if (typeOf(k->namaKolom) == ReportFieldType::Date) {
            cell.append({QStringLiteral("format"), QStringLiteral("dd-MM-yyyy")});
            cell.append({QStringLiteral("align"), QStringLiteral("center")});
        }
        // The cell holds an expression such as [Manifest.nama], which is evaluated against each
        // row of the dataset named by ManifestPrintAlias.
        data.row.objects.push_back(textObject(x, 0, w, 6, QStringLiteral("[%1.%2]").arg(ManifestPrintAlias(), k->namaKolom),
                                              QStringLiteral("SelTabel"), cell));
        // x is a running sum, so the columns abut from left to right and the last one ends at
        // width.
        x += w;
    }
    t.data.push_back(data);

    ReportBand footer;
    footer.kind = ReportBandKind::PageFooter;
    footer.height = 6;
    // Page and TotalPages are meant as report expressions, so this text is not passed through
    // literal().
    footer.objects.push_back(textObject(0, 1, width, 5, QStringLiteral("Halaman [Page] dari [TotalPages]"),
                                        QStringLiteral("KakiKanan")));
    t.pageFooter = footer;
    return t;
}

TManifestPrint BuildManifestPrint(TKxConnection &connection, const std::vector<qint64> &idManifest,
                                  const QString &fourthLine)
{
    // An empty id list and an unknown first id both end in "Data tidak ditemukan".
    if (idManifest.empty())
        throw EProgramError(QStringLiteral("Data tidak ditemukan"));
    TManifestHeader header;
    if (!LoadManifestHeader(connection, idManifest.front(), header))
        throw EProgramError(QStringLiteral("Data tidak ditemukan"));
    // Only the first manifest's kind decides the columns. A header without a kind gives an empty
    // list, so the data band has no cells.
    const std::vector<TJenisManifestKolom> kolom =
        header.idJenis.isNull() ? std::vector<TJenisManifestKolom>() : LoadJenisManifestKolom(connection, header.idJenis.toLongLong());

    TManifestPrint print;
    print.rows = std::make_shared<ReportMemoryTable>();
    // The table always carries every known column, typed by typeOf, whatever subset the kind
    // shows.
    for (const QString &name : ManifestColumnNames())
        print.rows->addColumn(name, typeOf(name));
    // The lines of all the given manifests, in the order LoadManifestLines returns them.
    for (const TManifestPeserta &p : LoadManifestLines(connection, idManifest)) {
        QVariantList values;
        for (const QString &name : ManifestColumnNames())
            values << ManifestColumnValue(p, name);
        print.rows->addRow(values);
    }
    // The third heading line is four spaces, which prints as a blank spacer line. An empty
    // fourthLine uses the package name of the first manifest.
    print.layout = ManifestPrintLayout(kolom, {CompanySetting[cpNama], CompanySetting[cpAlamat], QStringLiteral("    "),
                                               fourthLine.isEmpty() ? header.namaPaket : fourthLine});
    return print;
}

ReportDocument RenderManifestPrint(const TManifestPrint &print)
{
    ReportInput input;
    input.addDataset(ManifestPrintAlias(), print.rows);
    // The style sheet is read from the report folder again on every render.
    input.styles = ReportStyleSheet::readFile(ReportDir() + QStringLiteral("style.fs3"));
    input.folder = ReportDir();
    return ReportLayout::build(print.layout, input);
}

void WriteManifestPdf(TKxConnection &connection, const std::vector<qint64> &idManifest, const QString &fourthLine,
                      const QString &path)
{
    ReportExport::pdf(RenderManifestPrint(BuildManifestPrint(connection, idManifest, fourthLine)), path);
}
