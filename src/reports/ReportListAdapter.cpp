/*
 * Implements the list forms' report interface by forwarding every call to one TKxReport that the
 * constructor creates with the adapter as its parent. The setters store the template file and
 * alias, the dataset, the preview panel and variables on that report. The preview, design and
 * window calls run directly on it. InstallListReport registers a factory, so the form bases build
 * this adapter wherever they ask for a list report.
 */
#include "reports/ReportListAdapter.h"

#include "reports/TKxReport.h"

ReportListAdapter::ReportListAdapter(QObject *owner) : TKxListReport(owner), m_report(new TKxReport(this))
{
    // Relays the report's prepare event to the adapter's own OnPrepare, which may be unset, so
    // forms hook a single callback without seeing TKxReport.
    m_report->OnPrepare = [this](TKxReport &) {
        if (OnPrepare)
            OnPrepare();
    };
}

void ReportListAdapter::setTemplate(const QString &fileName, const QString &alias)
{
    m_report->FileName = fileName;
    m_report->Alias = alias;
}

QString ReportListAdapter::templateFile() const
{
    return m_report->FileName;
}

void ReportListAdapter::setDataset(TKxDataset *dataset)
{
    m_report->Dataset = dataset;
}

TKxDataset *ReportListAdapter::dataset() const
{
    return m_report->Dataset;
}

void ReportListAdapter::setPreviewIn(QWidget *panel)
{
    m_report->PreviewIn = panel;
}

void ReportListAdapter::setVariable(const QString &name, const QVariant &value)
{
    m_report->SetVariable(name, value);
}

void ReportListAdapter::addDataset(const QString &name, TKxDataset *dataset)
{
    // Removing first leaves only the newest dataset under a name, even when the same name is added
    // at every preparation.
    m_report->RemoveDataset(name);
    m_report->AddDataset(dataset, name);
}

void ReportListAdapter::preview()
{
    m_report->Preview();
}

void ReportListAdapter::design()
{
    m_report->Design();
}

bool ReportListAdapter::isOpen() const
{
    return m_report->IsOpen();
}

void ReportListAdapter::closeWindows()
{
    m_report->CloseWindows();
}

void ReportListAdapter::fitPreview()
{
    m_report->FitPreview();
}

void ReportListAdapter::scrollPreview(int delta)
{
    // Scrolls as a plain step, with no keyboard modifier and an empty position.
    m_report->ScrollPreview(delta, Qt::NoModifier, QPoint());
}

void InstallListReport()
{
    SetListReportFactory([](QObject *owner) -> TKxListReport * { return new ReportListAdapter(owner); });
}
