/*
 * Turns a laid-out ReportDocument into files in six formats. PDF and page images draw the document
 * page by page through ReportPainter. CSV and XLSX first flatten the document with
 * ReportTable::fromDocument and then write its rows cell by cell, while ODT is handed whole to
 * ReportOdtWriter. write picks the exporter for a Format and returns the paths it produced; filter
 * and extension give the dialog text and file suffix for the same Format. Each failure it detects
 * goes through cannotWrite, which throws EProgramError naming the path.
 */
#include "reports/ReportExport.h"

#include "reports/ReportFormat.h"
#include "reports/ReportOdtWriter.h"
#include "reports/ReportPainter.h"
#include "reports/ReportTable.h"
#include "units/KxErrors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <xlsxwriter.h>

namespace {

// Throws instead of returning, so callers need no code after it. A non-empty reason is appended
// after a colon; an empty reason leaves the message ending at the path.
[[noreturn]] void cannotWrite(const QString &path, const QString &why = QString())
{
    throw EProgramError(QStringLiteral("File %1 tidak bisa ditulis%2").arg(path, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
}

// Numbers go through Decimal and use a comma as the decimal separator, so 1234.5 is written
// 1234,5. Dates use day/month/year, and a date-time at exactly midnight is written as a date
// alone.
QString csvCell(const QVariant &value)
{
    QString text;
    if (ReportFormat::isNumber(value))
        text = ReportFormat::toDecimal(value).toString().replace(QLatin1Char('.'), QLatin1Char(','));
    else if (value.typeId() == QMetaType::QDate)
        text = value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    else if (value.typeId() == QMetaType::QDateTime)
        text = value.toDateTime().toString(value.toDateTime().time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                                                    : QStringLiteral("dd/MM/yyyy HH:mm"));
    else
        text = value.toString();
    // Quoting happens only when the text holds the separator, a quote or a newline. Inner quotes
    // are doubled, so a"b becomes "a""b".
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')))
        text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

} // namespace

void ReportExport::pdf(const ReportDocument &doc, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Jelava Profesional Plus - Tour and Travel"));
    ReportPainter::paintDocument(writer, doc);
    // Painting gives no error result here, so checking that the file exists afterwards is the only
    // failure test.
    if (!QFileInfo(path).exists())
        cannotWrite(path);
}

QStringList ReportExport::images(const ReportDocument &doc, const QString &path, const char *format, int dpi)
{
    QStringList files;
    const QFileInfo info(path);
    // Page sizes are taken as millimetres. At the default 150 dpi pxPerMm is about 5.906, so a 210
    // x 297 page becomes 1240 x 1754 pixels.
    const double pxPerMm = dpi / 25.4;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const ReportPage &page = doc.pages[std::size_t(i)];
        QImage image(qRound(page.size.width() * pxPerMm), qRound(page.size.height() * pxPerMm), QImage::Format_RGB32);
        // Stores the resolution in the image so it prints at its real size: 150 dpi gives
        // qRound(5905.5) = 5906 dots per metre.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        // The pixels of a new QImage are not initialised, so the page must be filled with white
        // before drawing.
        image.fill(Qt::white);
        {
            // The painter is destroyed at the closing brace, which ends painting before save reads
            // the image.
            QPainter painter(&image);
            ReportPainter(painter, pxPerMm).paintPage(page);
        }
        // With several pages, a number goes before the suffix: report.png becomes report_1.png,
        // report_2.png. completeBaseName keeps inner dots, so a.b.png becomes a.b_1.png.
        const QString file = doc.pageCount() == 1
                                 ? path
                                 : info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_%1.").arg(i + 1) + info.suffix();
        // 92 is the quality argument. A failed save throws in the middle of the loop, and pages
        // saved before it stay on disk.
        if (!image.save(file, format, 92))
            cannotWrite(file);
        files << file;
    }
    return files;
}

void ReportExport::csv(const ReportDocument &doc, const QString &path)
{
    const ReportTable table = ReportTable::fromDocument(doc);
    // QSaveFile replaces the target only on commit, so a failure leaves any earlier file at path
    // as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    QByteArray out("\xEF\xBB\xBF");
    for (const auto &row : table.rows) {
        QStringList cells;
        for (const QVariant &cell : row)
            cells << csvCell(cell);
        // Rows end with CRLF. The whole text is built in memory and written in one call.
        out += cells.join(QLatin1Char(';')).toUtf8() + "\r\n";
    }
    file.write(out);
    // A failed write also makes commit fail, so this is where write errors are reported.
    if (!file.commit())
        cannotWrite(path, file.errorString());
}

void ReportExport::xlsx(const ReportDocument &doc, const QString &path)
{
    const ReportTable table = ReportTable::fromDocument(doc);
    const QByteArray file = QFile::encodeName(path);
    // encodeName converts the path to the local 8-bit file name that the C library expects.
    lxw_workbook *workbook = workbook_new(file.constData());
    if (!workbook)
        cannotWrite(path);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Laporan");
    lxw_format *money = workbook_add_format(workbook);
    format_set_num_format(money, "#,##0.##");
    lxw_format *date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format *dateTime = workbook_add_format(workbook);
    format_set_num_format(dateTime, "dd/mm/yyyy hh:mm");
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto &row = table.rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            const QVariant &cell = row[c];
            // Empty cells are skipped, so they stay blank instead of becoming empty strings.
            if (!cell.isValid() || cell.isNull())
                continue;
            if (ReportFormat::isNumber(cell)) {
                // The spreadsheet holds doubles; the value is exact to four
                // decimals, far inside what a double keeps.
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), ReportFormat::toDecimal(cell).toDouble(), money);
            } else if (cell.typeId() == QMetaType::QDate || cell.typeId() == QMetaType::QDateTime) {
                // A QDate converts to midnight, and that midnight selects the date-only format
                // below.
                const QDateTime dt = cell.toDateTime();
                lxw_datetime value{dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(),
                                   double(dt.time().second())};
                worksheet_write_datetime(sheet, lxw_row_t(r), lxw_col_t(c), &value, dt.time() == QTime(0, 0) ? date : dateTime);
            } else {
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    // Width 18 is applied to every column from 0 to the last. With no columns the range is just
    // column 0.
    worksheet_set_column(sheet, 0, lxw_col_t(std::max(0, table.columnCount - 1)), 18, nullptr);
    // Errors are read only from workbook_close, which saves the file and frees the workbook and
    // its formats.
    const lxw_error rc = workbook_close(workbook);
    if (rc != LXW_NO_ERROR)
        cannotWrite(path, QString::fromLatin1(lxw_strerror(rc)));
}

void ReportExport::odt(const ReportDocument &doc, const QString &path)
{
    ReportOdtWriter::write(doc, path);
}

QStringList ReportExport::write(const ReportDocument &doc, const QString &path, Format format)
{
    // Image formats return their own list, which can hold one file per page; every other format
    // ends with the single path.
    switch (format) {
    case Pdf: pdf(doc, path); break;
    case Png: return images(doc, path, "PNG");
    case Jpeg: return images(doc, path, "JPEG");
    case Csv: csv(doc, path); break;
    case Xlsx: xlsx(doc, path); break;
    case Odt: odt(doc, path); break;
    }
    return {path};
}

QString ReportExport::filter(Format format)
{
    switch (format) {
    case Pdf: return QStringLiteral("Dokumen PDF (*.pdf)");
    case Png: return QStringLiteral("Gambar PNG (*.png)");
    case Jpeg: return QStringLiteral("Gambar JPEG (*.jpg)");
    case Csv: return QStringLiteral("Teks CSV (*.csv)");
    case Xlsx: return QStringLiteral("Buku kerja Excel (*.xlsx)");
    case Odt: return QStringLiteral("Dokumen OpenDocument (*.odt)");
    }
    return QString();
}

QString ReportExport::extension(Format format)
{
    // Indexed by the Format value, so this order must match the enum order Pdf, Png, Jpeg, Csv,
    // Xlsx, Odt.
    static const char *const ext[] = {"pdf", "png", "jpg", "csv", "xlsx", "odt"};
    return QString::fromLatin1(ext[format]);
}
