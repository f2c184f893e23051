/*
 * Renders one kind's reminder lines as an HTML table for printing and as a TSheetTable for a
 * spreadsheet file. Both use the grid's visible columns, those with a non-empty caption, and take
 * each cell from TReminderLineModel::cellText, so they show what the grid shows. The preview
 * dialog calls PrintReminderList each time it repaints.
 */
#include "reminders/ReminderPrinting.h"

#include "reminders/ReminderKinds.h"
#include "reminders/ReminderLineModel.h"
#include "units/CompanySettings.h"
#include "units/Formats.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace {

std::vector<int> shownColumns(int kind)
{
    // Captions such as {"A", "", "C"} give columns {0, 2}.
    std::vector<int> columns;
    const QStringList captions = TReminderLineModel::captions(kind);
    for (int c = 0; c < captions.size(); ++c)
        if (!captions[c].isEmpty())
            columns.push_back(c);
    return columns;
}

QString heading(int kind, const QDate &day)
{
    return QStringLiteral("Pengingat %1 per %2").arg(ReminderKindCaption(kind), FormatDateID(QStringLiteral("dd MMMM yyyy"), day));
}

} // namespace

QString ReminderListHtml(int kind, const std::vector<TReminderLine> &lines, const QDate &day)
{
    const QStringList captions = TReminderLineModel::captions(kind);
    QString html = QStringLiteral("<html><body style=\"font-family:'DejaVu Sans'; font-size:8pt;\">"
                                  "<p style=\"font-size:11pt;\"><b>%1</b><br/>%2</p>"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>")
                       .arg(CompanySetting[cpNama].toHtmlEscaped(), heading(kind, day).toHtmlEscaped());
    const std::vector<int> columns = shownColumns(kind);
    // The numbered "No" column, counting from 1, exists only on the printed page, not in the
    // spreadsheet.
    html += QStringLiteral("<th>No</th>");
    for (int c : columns)
        html += QStringLiteral("<th bgcolor=\"#d9d9d9\">%1</th>").arg(captions[c].toHtmlEscaped());
    html += QStringLiteral("</tr>");
    int number = 0;
    for (const TReminderLine &line : lines) {
        html += QStringLiteral("<tr><td align=\"right\">%1</td>").arg(++number);
        for (int c : columns)
            html += QStringLiteral("<td>%1</td>").arg(TReminderLineModel::cellText(kind, line, c).toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    // The footer counts every line passed in.
    html += QStringLiteral("</table><p>%1 baris</p></body></html>").arg(lines.size());
    return html;
}

TSheetTable ReminderListSheet(int kind, const std::vector<TReminderLine> &lines, const QDate &day)
{
    TSheetTable sheet;
    sheet.sheetName = QStringLiteral("Pengingat %1").arg(ReminderKindCaption(kind));
    sheet.heading << CompanySetting[cpNama] << heading(kind, day);
    const QStringList captions = TReminderLineModel::captions(kind);
    const std::vector<int> columns = shownColumns(kind);
    for (int c : columns)
        sheet.columns.push_back({captions[c], 0});
    for (const TReminderLine &line : lines) {
        std::vector<QVariant> row;
        for (int c : columns)
            row.push_back(TReminderLineModel::cellText(kind, line, c));
        sheet.rows.push_back(row);
    }
    return sheet;
}

void PrintReminderList(QPrinter &printer, int kind, const std::vector<TReminderLine> &lines, const QDate &day)
{
    QTextDocument document;
    document.setHtml(ReminderListHtml(kind, lines, day));
    document.print(&printer);
}

void PreviewReminderList(QWidget *parent, int kind, const std::vector<TReminderLine> &lines, const QDate &day)
{
    QPrinter printer(QPrinter::HighResolution);
    // The page is landscape and at high resolution.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(heading(kind, day));
    // The lambda captures the arguments by reference; exec blocks until the dialog closes, so they
    // outlive every repaint.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *p) { PrintReminderList(*p, kind, lines, day); });
    preview.exec();
}
