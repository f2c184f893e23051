#pragma once

#include "reports/ReportBuilder.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QDialog;
class QPrinter;
class ReportDesigner;
class ReportPreview;

enum NShowReport { srPreview = 0, srPrint = 1, srDesign = 2 };

// The report component of the forms: what TReportBuilder prepares and lays
// out (template, datasets, variables), shown: Show previews (embedded in a
// panel of the form, or in a modal window), prints directly, or opens the
// designer. Every Show reads the template again, so a layout saved from
// the designer is used at the next preview.
class TKxReport : public QObject, public TReportBuilder
{
    Q_OBJECT
public:
    using Event = std::function<void(TKxReport &)>;

    explicit TKxReport(QObject *owner = nullptr);
    ~TKxReport() override;

    // ---- properties
    // Kept for the forms: walking rows never moves the dataset (rows are
    // read by position), so its grid stays still either way.
    bool ControlEnable = false;
    NShowReport ShowFor = srPreview;
    // Character printers: no fills or greys when printing.
    bool DotMatrix = false;
    QPointer<QWidget> PreviewIn;
    // Printer for srPrint; nullptr prints to the default printer.
    QPrinter *Printer = nullptr;

    // ---- events
    Event OnPrepare;   // before the template is loaded: register variables and datasets here
    Event OnAfterShow; // after every Show that raised no error
    Event OnPreview;   // the preview window exists

    // ---- operations
    void Show();
    void Preview();
    void Design();
    bool IsOpen() const;
    void CloseWindows();
    void FitPreview();
    void ScrollPreview(int wheelDelta, Qt::KeyboardModifiers shift, const QPoint &mousePos);

    bool IsRunning() const { return m_running; }
    ReportPreview *PreviewWindow() const;
    ReportDesigner *DesignerWindow() const;

protected:
    void onPrepare() override;

private:
    void run();
    void warnDefaultLayout() const;
    void showPreview(ReportDocument doc);
    void showGrowingPreview();
    ReportPreview *embedPreview(std::shared_ptr<const ReportDocument> doc);
    void printDocument(const ReportDocument &doc);
    void openDesigner();

    bool m_running = false;
    QPointer<ReportPreview> m_preview;
    QPointer<ReportDesigner> m_designer;
};
