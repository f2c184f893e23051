/*
 * Shows a document through TKxReport in preview, straight to the printer, or in the designer.
 * ReprintDocument wraps it so a failure becomes a warning instead of reaching the caller.
 */
#include "reports/PrintDocument.h"

#include "reports/TKxReport.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

void PrintDocument(int kind, const QVariant &key, int mode)
{
    QVariant k = key;
    // With no key, only design mode continues, with key 0, so a layout can be edited without a
    // record.
    if (!k.isValid() || k.isNull()) {
        if (mode != 2)
            return;
        k = 0;
    }
    // The report goes before the datasets it reads.
    DocumentReport doc;
    TKxReport report;
    if (!doc.prepare(report, kind, k))
        return;
    report.ShowFor = mode == 1 ? srPrint : mode == 2 ? srDesign : srPreview;
    // The designer opens even when the data is empty.
    if (doc.hasRows() || mode == 2) {
        report.Show();
        return;
    }
    ShowMsg(QStringLiteral("Data tidak ditemukan"));
}

void ReprintDocument(int kind, const QVariant &key, int mode)
{
    try {
        PrintDocument(kind, key, mode);
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") + ExceptionText(e), true);
    }
}
