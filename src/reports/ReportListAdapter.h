#pragma once

#include "forms/ListReport.h"

class TKxReport;

// The report component as the list forms see it (TKxListReport): a thin
// wrapper over a TKxReport. InstallListReport registers it with the form
// bases; the program calls it once at start-up.
class ReportListAdapter : public TKxListReport
{
    Q_OBJECT
public:
    explicit ReportListAdapter(QObject *owner = nullptr);

    TKxReport *report() const { return m_report; }

    void setTemplate(const QString &fileName, const QString &alias) override;
    QString templateFile() const override;
    void setDataset(TKxDataset *dataset) override;
    TKxDataset *dataset() const override;
    void setPreviewIn(QWidget *panel) override;
    void setVariable(const QString &name, const QVariant &value) override;
    // A dataset given again under the same name replaces the earlier one
    // (the forms add "Company" at every preparation).
    void addDataset(const QString &name, TKxDataset *dataset) override;
    void preview() override;
    void design() override;
    bool isOpen() const override;
    void closeWindows() override;
    void fitPreview() override;
    void scrollPreview(int delta) override;

private:
    TKxReport *m_report;
};

void InstallListReport();
