/*
 * Gathers one printed document's data into a TReportBuilder. prepare checks that the kind has a
 * statement, then opens the main "Nota" dataset from a stored procedure or a SELECT. It also
 * points the builder at the template, sets the company variables and adds the "Company" dataset,
 * followed by every dataset registered for the kind. DocumentReport owns each dataset it opens,
 * while the builder only keeps raw pointers, so the builder must be gone before this object is.
 * RenderDocument chains prepare, the empty-data check and the layout without a display.
 */
#include "reports/DocumentReport.h"

#include "reports/DocumentKinds.h"
#include "reports/DocumentSql.h"
#include "reports/ReportBuilder.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"
#include "units/SqlLiterals.h"

#include <QDate>
#include <QDir>

QString CompanyDatasetSql()
{
    // Each company setting goes through QuoteStr, so all nine become constant columns of a
    // single-row SELECT with no FROM.
    const auto setting = [](int index) { return QuoteStr(CompanySetting[std::size_t(index)]); };
    // The logo is the only value read live, from the setting row named 'logo'; the other columns
    // are the settings already loaded in memory.
    return QStringLiteral("select %1 NamaPerusahaan, %2 AlamatPerusahaan, %3 TelpPerusahaan, %4 FaxPerusahaan, "
                          "%5 WebsitePerusahaan, %6 EmailPerusahaan, %7 KotaPerusahaan, %8 DirekturUtamaPerusahaan, %9 NoIjin, "
                          "(select s.nilai from setting s where s.nama = 'logo') Logo")
        .arg(setting(cpNama), setting(cpAlamat), setting(cpTelp), setting(cpFax), setting(cpWebsite), setting(cpEmail),
             setting(cpKota), setting(cpDirekturUtama), setting(cpNoIjin));
}

QString BuildDocumentSql(int kind, const QVariant &key)
{
    return DocumentSql::build(kind, key);
}

DocumentReport::DocumentReport() = default;

DocumentReport::~DocumentReport() = default;

void DocumentReport::openMain(int kind, const QVariant &key)
{
    switch (DocumentKinds::source(kind)) {
    case DocumentSource::ReceiptProcedure:
        // The receipt procedure takes the record id and the current user's id; a key that is not a
        // number becomes id 0.
        m_main = KxDB->ExecStoredProc(QStringLiteral("notaangsuran"), {key.toLongLong(), CurrentUser.userId});
        break;
    case DocumentSource::BookingProcedure:
        m_main = KxDB->ExecStoredProc(QStringLiteral("notabayarbooking"), {key.toLongLong()});
        break;
    case DocumentSource::Query:
        m_main = KxDB->OpenReadOnlyQuery(DocumentSql::build(kind, key));
        break;
    // No dataset is opened, and m_main stays null; prepare has already refused such a kind.
    case DocumentSource::None:
        break;
    }
}

void DocumentReport::addExtra(TReportBuilder &report, const QString &name, const QString &sql)
{
    // The dataset is stored in m_extras so it lives as long as this object; the builder only gets
    // the raw pointer.
    m_extras.push_back(KxDB->OpenReadOnlyQuery(sql));
    report.AddDataset(m_extras.back().get(), name);
}

void DocumentReport::setVariables(TReportBuilder &report)
{
    // PathApp always ends in a native separator, so a template can append a file name directly,
    // e.g. "C:\App" becomes "C:\App\".
    QString folder = QDir::toNativeSeparators(ProgramDir());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    // Both lists hold ten entries in matching order; SetVariables leaves the variables unchanged
    // if the counts ever differ.
    report.SetVariables({QStringLiteral("NamaPerusahaan"), QStringLiteral("AlamatPerusahaan"), QStringLiteral("TelpPerusahaan"),
                            QStringLiteral("FaxPerusahaan"), QStringLiteral("WebsitePerusahaan"), QStringLiteral("EmailPerusahaan"),
                            QStringLiteral("PathApp"), QStringLiteral("Kota"), QStringLiteral("DirekturUtama"), QStringLiteral("NoIjin")},
                           {CompanySetting[cpNama], CompanySetting[cpAlamat], CompanySetting[cpTelp], CompanySetting[cpFax],
                            CompanySetting[cpWebsite], CompanySetting[cpEmail], folder, CompanySetting[cpKota],
                            CompanySetting[cpDirekturUtama], CompanySetting[cpNoIjin]});
}

bool DocumentReport::prepare(TReportBuilder &report, int kind, const QVariant &key)
{
    // A statement kind waits for its subsystem to register it.
    if (!DocumentKinds::hasDataset(kind)
        || (DocumentKinds::source(kind) == DocumentSource::Query && !HasDocumentSql(kind))) {
        ShowMsg(QStringLiteral("Setting nota belum tersedia"), true);
        return false;
    }
    // The main dataset must exist before its pointer is handed to the builder on the next lines.
    openMain(kind, key);
    report.Alias = QStringLiteral("Nota");
    report.Dataset = m_main.get();
    // The template is looked up in ReportDir by the kind's file name.
    report.FileName = QDir(ReportDir()).filePath(DocumentKinds::templateName(kind));
    setVariables(report);
    addExtra(report, QStringLiteral("Company"), CompanyDatasetSql());
    for (const auto &[name, sql] : DocumentDatasets(kind, key))
        addExtra(report, name, sql);
    // The passport manifest's key is a period "yyyy-MM-dd|yyyy-MM-dd". A key that does not split
    // into two valid dates leaves both variables unset.
    if (kind == dkManifestPaspor) {
        // The period of the list, for its heading.
        QDate from, to;
        if (DocumentSql::splitPeriodKey(key, &from, &to)) {
            report.SetVariable(QStringLiteral("TanggalAwal"), from);
            report.SetVariable(QStringLiteral("TanggalAkhir"), to);
        }
    }
    return true;
}

bool DocumentReport::hasRows() const
{
    // Null after a refused prepare, so this answers false instead of dereferencing.
    return m_main && m_main->isOpen() && !m_main->isEmpty();
}

ReportDocument RenderDocument(int kind, const QVariant &key)
{
    DocumentReport doc;
    // Declared after doc, so it is destroyed first, while the datasets it points to still exist.
    TReportBuilder report;
    if (!doc.prepare(report, kind, key))
        throw EAbort();
    if (!doc.hasRows())
        throw EProgramError(QStringLiteral("Data tidak ditemukan"));
    // The builder opens the datasets, reads the template and lays out the pages; the result is
    // returned by value before either local is destroyed.
    return report.BuildDocument();
}
