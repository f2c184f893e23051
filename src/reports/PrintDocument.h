#pragma once

#include "reports/ReportPageModel.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TKxDataset;
class TKxReport;

// Prints a business document (receipt, invoice, letter, card, manifest...)
// by its DocumentKind and the key of its record. mode: 0 preview, 1 print
// directly to the printer, 2 design.
//
// A kind without a dataset warns "Setting nota belum tersedia" and ends the
// action; a document without a row warns "Data tidak ditemukan"; a null key
// prints nothing (design mode uses key 0). Database and report errors reach
// the caller, which shows "Tidak bisa mencetak nota" with the error text.
void PrintDocument(int kind, const QVariant &key, int mode);

// The SELECT of the kind's main dataset (empty when it has none).
QString BuildDocumentSql(int kind, const QVariant &key);

// The document laid out, without a display (jelavactl print, tests).
// Raises EProgramError "Data tidak ditemukan" for a document with no row.
ReportDocument RenderDocument(int kind, const QVariant &key);

// One row with the company settings and the logo, as the templates read
// the "Company" dataset.
QString CompanyDatasetSql();

// The report of one document with the datasets it owns: what PrintDocument
// and RenderDocument share.
class DocumentReport
{
public:
    DocumentReport();
    ~DocumentReport();

    // Builds the datasets of the kind; false (after the warning) for a
    // kind without a dataset.
    bool prepare(int kind, const QVariant &key);
    TKxReport &report() { return *m_report; }
    bool hasRows() const;

private:
    void openMain(int kind, const QVariant &key);
    void addExtra(const QString &name, const QString &sql);
    void setVariables();

    std::unique_ptr<TKxReport> m_report;
    std::unique_ptr<TKxDataset> m_main;
    std::vector<std::unique_ptr<TKxDataset>> m_extras;
};
