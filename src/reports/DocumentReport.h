#pragma once

#include "reports/ReportPageModel.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TKxDataset;
class TReportBuilder;

// A business document (receipt, invoice, letter, card, manifest...) by its
// DocumentKind and the key of its record, prepared without a display: the
// program's PrintDocument shows it, jelavactl and the tests export it.

// The SELECT of the kind's main dataset (empty when it has none).
QString BuildDocumentSql(int kind, const QVariant &key);

// The document laid out, without a display (jelavactl print, tests).
// Raises EProgramError "Data tidak ditemukan" for a document with no row.
ReportDocument RenderDocument(int kind, const QVariant &key);

// One row with the company settings and the logo, as the templates read
// the "Company" dataset.
QString CompanyDatasetSql();

// The datasets of one document given to a report: what PrintDocument and
// RenderDocument share. The report must not outlive this object's
// datasets (declare the report after it).
class DocumentReport
{
public:
    DocumentReport();
    ~DocumentReport();

    // Builds the datasets of the kind into the report; false (after the
    // warning "Setting nota belum tersedia") for a kind without a dataset.
    bool prepare(TReportBuilder &report, int kind, const QVariant &key);
    bool hasRows() const;

private:
    void openMain(int kind, const QVariant &key);
    void addExtra(TReportBuilder &report, const QString &name, const QString &sql);
    void setVariables(TReportBuilder &report);

    std::unique_ptr<TKxDataset> m_main;
    std::vector<std::unique_ptr<TKxDataset>> m_extras;
};
