// The report engine: a one-page receipt and a 2,000-row manifest rendered
// to PDF, against a plain QPdfWriter page that draws the same texts at the
// same places (what any report costs at the least), with peak memory.

#include "BenchSupport.h"
#include "../tests/reports/ReportSampleData.h"
#include "reports/ReportExport.h"
#include "reports/ReportLayout.h"
#include "reports/ReportMemoryTable.h"
#include "reports/ReportPainter.h"
#include "reports/TKxReport.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

namespace {

// The checkout's folder, as CMake knows it (a path made from __FILE__ is
// relative when the compiler cache rewrote it, and then pointed elsewhere).
const QString SourceDir = QStringLiteral(JELAVA_SOURCE_DIR);

// Peak resident memory of the process so far, in bytes.
qint64 PeakBytes()
{
    // Reads VmHWM, the resident high-water mark, from Linux's /proc. It returns 0 when the file
    // cannot be opened or the line is missing. For "VmHWM:   123456 kB", mid(6) and trimming leave
    // "123456 kB", and the first word times 1024 gives 126,418,944 bytes.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    }
    return 0;
}

// Runs fn the given number of times and returns the upper middle time; runs must be at least 1.
double MedianMs(int runs, const std::function<void()> &fn)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The same texts at the same places, each in its own font, with nothing
// but QPainter: the floor under any report engine (which must embed every
// font the document uses, as this does).
void PlainPdf(const ReportDocument &doc, const QString &path)
{
    // Page size and orientation come only from the first page, in millimetres. For a 297×210 first
    // page, landscape is true and QPageSize receives 210×297 with Landscape orientation. The
    // document must have at least one page.
    QPdfWriter writer(path);
    writer.setResolution(600);
    const QSizeF first = doc.pages.front().size;
    const bool landscape = first.width() > first.height();
    writer.setPageLayout(QPageLayout(QPageSize(landscape ? first.transposed() : first, QPageSize::Millimeter),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    // On QPdfWriter the logical DPI follows the resolution, so at 600 dpi one millimetre is about
    // 23.62 device units.
    const double scale = writer.logicalDpiX() / 25.4;
    const ReportTextStyle *current = nullptr;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        // Only text items are drawn; every other kind is skipped.
        for (const ReportItem &item : doc.pages[p].items) {
            if (item.kind != ReportItemKind::Text)
                continue;
            // Styles are compared by address, so the font is set only when an item uses a
            // different style object than the one before.
            if (&item.style() != current) {
                current = &item.style();
                painter.setFont(current->font());
            }
            for (int i = 0; i < item.lines.size(); ++i)
                painter.drawText(QPointF(item.rect.x() * scale, (item.rect.y() + 4 + i * item.lineHeight) * scale), item.lines[i]);
        }
    }
}

// Builds an in-memory table of 14 columns with rows-many rows. Values cycle, with names every 6
// rows, cities every 5, and gender alternating from M at row 0. Row 41 is born 1961-06-14 and has
// passport C1001517.
std::shared_ptr<ReportMemoryTable> Manifest(int rows)
{
    auto t = std::make_shared<ReportMemoryTable>();
    const std::pair<const char *, ReportFieldType> columns[] = {
        {"idpendaftaran", ReportFieldType::Integer}, {"jkelamin", ReportFieldType::Text}, {"tgllahir", ReportFieldType::Date},
        {"kotalahir", ReportFieldType::Text}, {"nama", ReportFieldType::Text}, {"nopaspor", ReportFieldType::Text},
        {"tglpaspor", ReportFieldType::Date}, {"tglberlaku", ReportFieldType::Date}, {"kotapaspor", ReportFieldType::Text},
        {"hubungan", ReportFieldType::Text}, {"ket", ReportFieldType::Text}, {"umurtahun", ReportFieldType::Integer},
        {"keterangan", ReportFieldType::Text}, {"keterangan_tanggal", ReportFieldType::Text}};
    for (const auto &[name, type] : columns)
        t->addColumn(QString::fromLatin1(name), type);
    const char *names[] = {"AHMAD HIDAYAT", "SITI RAHMAWATI", "BUDI SAPUTRA", "DEWI KURNIAWATI", "NUR FAUZIAH", "HASAN MAULANA"};
    const char *cities[] = {"Bandung", "Garut", "Tasikmalaya", "Cimahi", "Sumedang"};
    for (int i = 0; i < rows; ++i) {
        t->addRow({qint64(i + 1), i % 2 ? QStringLiteral("F") : QStringLiteral("M"), QDate(1960 + i % 40, 1 + i % 12, 1 + i % 28),
                   QString::fromLatin1(cities[i % 5]), QStringLiteral("%1 %2").arg(QString::fromLatin1(names[i % 6])).arg(i + 1),
                   QStringLiteral("C%1").arg(1000000 + i * 37), QDate(2024, 3, 11), QDate(2034, 3, 11),
                   QStringLiteral("Kantor Imigrasi Kelas I Bandung"), i % 3 ? QStringLiteral("-") : QStringLiteral("Istri"), QString(),
                   qint64(20 + i % 50), QStringLiteral("Umroh Akbar - Rombongan Gabungan"), QStringLiteral("10 Februari 2027 ( 10 DAYS )")});
    }
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    // Rendering runs headless unless a platform is already chosen in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString reportDir = SourceDir + QStringLiteral("/report/");
    const QString samples = SourceDir + QStringLiteral("/tests/reports/samples/");
    const QJsonObject company = ReportSampleData::read(samples + QStringLiteral("Company.json"));
    const qint64 startRss = ResidentBytes();

    // ---- receipt: the first one after start-up, then warm.
    const QJsonObject receipt = ReportSampleData::read(samples + QStringLiteral("NotaAngsuran.json"));
    // A fresh report each call, so each warm run includes loading the template and applying the
    // data.
    const auto printReceipt = [&] {
        TKxReport report;
        report.FileName = reportDir + QStringLiteral("NotaAngsuran.fr3");
        ReportSampleData::apply(report, receipt, company);
        ReportExport::pdf(report.BuildDocument(), dir.filePath(QStringLiteral("kuitansi.pdf")));
    };
    // The first receipt after start-up, in its two passes: fonts, the
    // template and the logo are met for the first time here.
    QElapsedTimer first;
    first.start();
    {
        TKxReport report;
        report.FileName = reportDir + QStringLiteral("NotaAngsuran.fr3");
        ReportSampleData::apply(report, receipt, company);
        const ReportDocument doc = report.BuildDocument();
        // Layout time is taken before export; the first-receipt figure below is layout and PDF
        // together.
        const double layoutMs = first.nsecsElapsed() / 1e6;
        ReportExport::pdf(doc, dir.filePath(QStringLiteral("kuitansi.pdf")));
        Figure("receipt_pdf_first_ms", first.nsecsElapsed() / 1e6, "ms");
        Figure("receipt_first_layout_ms", layoutMs, "ms");
    }
    const double receiptMs = MedianMs(15, printReceipt);
    Figure("receipt_pdf_ms", receiptMs, "ms");
    TKxReport receiptReport;
    receiptReport.FileName = reportDir + QStringLiteral("NotaAngsuran.fr3");
    ReportSampleData::apply(receiptReport, receipt, company);
    // A separate build gives the plain painter the same laid-out pages. It also checks that the
    // template was found, since timing a default layout would not measure the receipt.
    const ReportDocument receiptDoc = receiptReport.BuildDocument();
    if (receiptReport.UsesDefaultLayout()) {
        std::fprintf(stderr, "The receipt's template was not found in %s\n", qPrintable(reportDir));
        return 1;
    }
    // The plain side gets an already laid-out document, so the ratio sets the engine's full layout
    // plus write against painting alone.
    const double plainReceiptMs = MedianMs(15, [&] { PlainPdf(receiptDoc, dir.filePath(QStringLiteral("polos.pdf"))); });
    Figure("receipt_plain_qpainter_pdf_ms", plainReceiptMs, "ms");
    Figure("receipt_pdf_vs_plain_ratio", receiptMs / plainReceiptMs, "x");
    // The high-water mark so far, which covers only the receipt phase at this point.
    Figure("receipt_peak_rss_mb", PeakBytes() / 1048576.0, "MB");

    // ---- manifest of 2,000 pilgrims.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    TKxReport manifest;
    manifest.FileName = reportDir + QStringLiteral("NotaManifest.fr3");
    manifest.Alias = QStringLiteral("Nota");
    manifest.SetDataSource(Manifest(rows));
    manifest.AddDataSource(ReportSampleData::table(company), QStringLiteral("Company"));
    // Engine and plain painting take turns, five times each, and the medians
    // are compared: a busy moment of the machine then weighs on both sides.
    ReportDocument manifestDoc;
    std::vector<double> layoutTimes, paintTimes, totalTimes, plainTimes;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer layout;
        layout.start();
        // The document is rebuilt in each run; the last one is kept for the page count.
        manifestDoc = manifest.BuildDocument();
        const double layoutMs = layout.nsecsElapsed() / 1e6;
        if (manifest.UsesDefaultLayout()) {
            std::fprintf(stderr, "The manifest's template was not found in %s\n", qPrintable(reportDir));
            return 1;
        }
        QElapsedTimer paint;
        paint.start();
        // Every run overwrites the same file, so the size figure below describes the last run.
        ReportExport::pdf(manifestDoc, dir.filePath(QStringLiteral("manifest.pdf")));
        const double paintMs = paint.nsecsElapsed() / 1e6;
        layoutTimes.push_back(layoutMs);
        paintTimes.push_back(paintMs);
        totalTimes.push_back(layoutMs + paintMs);
        QElapsedTimer plain;
        plain.start();
        PlainPdf(manifestDoc, dir.filePath(QStringLiteral("manifest-polos.pdf")));
        plainTimes.push_back(plain.nsecsElapsed() / 1e6);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    Figure("manifest_2000_pages", manifestDoc.pageCount(), "pages");
    Figure("manifest_2000_layout_ms", median(layoutTimes), "ms");
    Figure("manifest_2000_pdf_write_ms", median(paintTimes), "ms");
    Figure("manifest_2000_pdf_ms", median(totalTimes), "ms");
    Figure("manifest_2000_plain_qpainter_pdf_ms", median(plainTimes), "ms");
    Figure("manifest_2000_pdf_vs_plain_ratio", median(totalTimes) / median(plainTimes), "x");
    // JELAVA_BENCH_KEEP=dir keeps the documents to look at.
    if (const QString keep = qEnvironmentVariable("JELAVA_BENCH_KEEP"); !keep.isEmpty()) {
        for (const char *name : {"kuitansi.pdf", "manifest.pdf", "manifest-polos.pdf"}) {
            // QFile::copy will not replace an existing file, so the old copy is removed first. The
            // directory must already exist, and a failed copy is ignored.
            QFile::remove(keep + QLatin1Char('/') + QLatin1String(name));
            QFile::copy(dir.filePath(QLatin1String(name)), keep + QLatin1Char('/') + QLatin1String(name));
        }
    }
    Figure("manifest_2000_pdf_size_kb", QFileInfo(dir.filePath(QStringLiteral("manifest.pdf"))).size() / 1024.0, "KB");
    Figure("rss_at_start_mb", startRss / 1048576.0, "MB");
    // Taken at the end, so it covers the receipt and manifest phases together.
    Figure("peak_rss_mb", PeakBytes() / 1048576.0, "MB");
    return 0;
}
