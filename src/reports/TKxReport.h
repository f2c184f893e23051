#pragma once

#include "reports/ReportInput.h"
#include "reports/ReportPageModel.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportVariables.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QPrinter;
class TKxDataset;
class ReportDesigner;
class ReportPreview;

enum NShowReport { srPreview = 0, srPrint = 1, srDesign = 2 };

// The report component of the forms: a template file, a main dataset
// under an alias, extra named datasets and variables; Show previews
// (embedded in a panel of the form, or in a modal window), prints
// directly, or opens the designer. Every Show reads the template again,
// so a layout saved from the designer is used at the next preview.
class TKxReport : public QObject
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
    QString FileName;
    TKxDataset *Dataset = nullptr;
    QString Alias;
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
    // Replaces the variables when both lists have the same length;
    // otherwise leaves them unchanged (and answers false).
    bool SetVariables(const QStringList &names, const QVariantList &values);
    void AddDataset(TKxDataset *dataset, const QString &name);
    void ClearDatasets();
    // Drops the extra datasets of that name (ignoring case).
    void RemoveDataset(const QString &name);
    // Adds or replaces one variable.
    void SetVariable(const QString &name, const QVariant &value);
    bool IsOpen() const;
    void CloseWindows();
    void FitPreview();
    void ScrollPreview(int wheelDelta, Qt::KeyboardModifiers shift, const QPoint &mousePos);

    // The value a template receives for a variable (names ignore case);
    // invalid when there is none.
    QVariant GetVariable(const QString &name) const;
    const ReportVariables &Variables() const { return m_variables; }

    // ---- for reports built without a TKxDataset (tests, jelavactl, the
    // stock card's in-memory table)
    void SetDataSource(std::shared_ptr<const ReportDataSource> source);
    void AddDataSource(std::shared_ptr<const ReportDataSource> source, const QString &name);

    // Prepares (OnPrepare, template, styles, datasets) and lays out the
    // pages, as the preview and the printer get them. No message is shown.
    ReportDocument BuildDocument();
    // True when the last preparation found no template file and used the
    // default layout.
    bool UsesDefaultLayout() const { return m_defaultLayout; }
    bool IsRunning() const { return m_running; }
    ReportPreview *PreviewWindow() const;
    ReportDesigner *DesignerWindow() const;

private:
    void Prepare();
    void run();
    std::shared_ptr<const ReportDataSource> mainSource() const;
    QString mainAlias() const;
    std::shared_ptr<ReportInput> makeInput() const;
    void loadTemplate();
    void warnDefaultLayout() const;
    void showPreview(ReportDocument doc);
    void showGrowingPreview();
    ReportPreview *embedPreview(std::shared_ptr<const ReportDocument> doc);
    void printDocument(const ReportDocument &doc);
    void openDesigner();

    struct Extra
    {
        QString name;
        std::shared_ptr<const ReportDataSource> source;
        TKxDataset *dataset = nullptr; // opened by Prepare when closed
    };

    ReportVariables m_variables;
    std::vector<Extra> m_extras;
    std::shared_ptr<const ReportDataSource> m_source; // set by SetDataSource
    ReportTemplate m_template;
    QString m_templateText;
    ReportStyleSheet m_styles;
    bool m_defaultLayout = false;
    bool m_running = false;
    QPointer<ReportPreview> m_preview;
    QPointer<ReportDesigner> m_designer;
};
