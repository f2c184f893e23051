#pragma once

#include "reports/ReportInput.h"
#include "reports/ReportPageModel.h"
#include "reports/ReportStyleSheet.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportVariables.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TKxDataset;

// A report prepared and laid out without a display: a template file, a
// main dataset under an alias, extra named datasets and variables. The
// program's TKxReport shows what this builds (preview, printer, designer);
// jelavactl and the tests export it. Every preparation reads the template
// again, so a layout saved from the designer is used at the next one.
class TReportBuilder
{
public:
    TReportBuilder();
    virtual ~TReportBuilder();
    TReportBuilder(const TReportBuilder &) = delete;
    TReportBuilder &operator=(const TReportBuilder &) = delete;

    // ---- properties
    QString FileName;
    TKxDataset *Dataset = nullptr;
    QString Alias;

    // Runs before the template is loaded: register variables and datasets
    // there (TKxReport's OnPrepare is called from here too).
    std::function<void(TReportBuilder &)> OnPrepareReport;

    // ---- data
    // Replaces the variables when both lists have the same length;
    // otherwise leaves them unchanged (and answers false).
    bool SetVariables(const QStringList &names, const QVariantList &values);
    void AddDataset(TKxDataset *dataset, const QString &name);
    void ClearDatasets();
    // Drops the extra datasets of that name (ignoring case).
    void RemoveDataset(const QString &name);
    // Adds or replaces one variable.
    void SetVariable(const QString &name, const QVariant &value);
    // The value a template receives for a variable (names ignore case);
    // invalid when there is none.
    QVariant GetVariable(const QString &name) const;
    const ReportVariables &Variables() const { return m_variables; }
    // For reports built without a TKxDataset (tests, jelavactl, the stock
    // card's in-memory table).
    void SetDataSource(std::shared_ptr<const ReportDataSource> source);
    void AddDataSource(std::shared_ptr<const ReportDataSource> source, const QString &name);
    // A layout the program generated (the manifest print) instead of the
    // template file: it is laid out as it is; FileName still names the
    // export and the folder of the style file.
    void SetTemplate(const ReportTemplate &layout);

    // ---- building
    // Prepares (the prepare hooks, the datasets opened, the template and
    // the styles read) and lays out the pages. No message is shown.
    ReportDocument BuildDocument();
    // True when the last preparation found no template file and used the
    // default layout.
    bool UsesDefaultLayout() const { return m_defaultLayout; }

protected:
    // The preparation without the layout; then the pieces the screens use.
    void Prepare();
    virtual void onPrepare();
    ReportDocument layOut() const;
    std::shared_ptr<const ReportDataSource> mainSource() const;
    std::shared_ptr<ReportInput> makeInput() const;
    const QString &templateText() const { return m_templateText; }
    const ReportTemplate &reportTemplate() const { return m_template; }

private:
    QString mainAlias() const;
    void loadTemplate();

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
    std::optional<ReportTemplate> m_generated;
    QString m_templateText;
    ReportStyleSheet m_styles;
    bool m_defaultLayout = false;
};
