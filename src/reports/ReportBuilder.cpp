/*
 * Implements TReportBuilder. BuildDocument runs Prepare, which calls the hook, opens the datasets,
 * loads the template and reads the styles. It then lays out: a ReportInput is built from the main
 * source, the extras, the variables and the styles, and handed to ReportLayout with the template.
 * The template comes from a layout set by SetTemplate, else the template file, else a default
 * layout built from the data. The builder never owns a TKxDataset; Extra keeps the raw pointer
 * only to open it.
 */
#include "reports/ReportBuilder.h"

#include "reports/ReportDatasetSource.h"
#include "reports/ReportDefaultLayout.h"
#include "reports/ReportLayout.h"
#include "reports/ReportMemoryTable.h"
#include "reports/ReportTemplateReader.h"
#include "reports/ReportTemplateWriter.h"
#include "units/KxDataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TReportBuilder::TReportBuilder() = default;

TReportBuilder::~TReportBuilder() = default;

// ---------------------------------------------------------------- data

bool TReportBuilder::SetVariables(const QStringList &names, const QVariantList &values)
{
    return m_variables.set(names, values);
}

QVariant TReportBuilder::GetVariable(const QString &name) const
{
    return m_variables.value(name);
}

void TReportBuilder::AddDataset(TKxDataset *dataset, const QString &name)
{
    // Keeps the raw dataset pointer beside its wrapper so Prepare can open the dataset if it is
    // closed.
    m_extras.push_back({name, std::make_shared<ReportDatasetSource>(dataset), dataset});
}

void TReportBuilder::AddDataSource(std::shared_ptr<const ReportDataSource> source, const QString &name)
{
    // No dataset pointer, so Prepare has nothing to open for this entry.
    m_extras.push_back({name, std::move(source), nullptr});
}

void TReportBuilder::ClearDatasets()
{
    // The wrappers go; the datasets belong to the caller.
    m_extras.clear();
}

void TReportBuilder::RemoveDataset(const QString &name)
{
    // Every extra with that name goes, not just the first.
    std::erase_if(m_extras, [&](const Extra &e) { return e.name.compare(name, Qt::CaseInsensitive) == 0; });
}

void TReportBuilder::SetVariable(const QString &name, const QVariant &value)
{
    m_variables.insert(name, value);
}

void TReportBuilder::SetDataSource(std::shared_ptr<const ReportDataSource> source)
{
    m_source = std::move(source);
}

std::shared_ptr<const ReportDataSource> TReportBuilder::mainSource() const
{
    // Dataset overrides a source given by SetDataSource; with neither, an empty in-memory table
    // stands in. Each call makes a new wrapper.
    if (Dataset)
        return std::make_shared<ReportDatasetSource>(Dataset);
    if (m_source)
        return m_source;
    return std::make_shared<ReportMemoryTable>();
}

QString TReportBuilder::mainAlias() const
{
    return Alias.isEmpty() ? QStringLiteral("Data") : Alias;
}

std::shared_ptr<ReportInput> TReportBuilder::makeInput() const
{
    auto input = std::make_shared<ReportInput>();
    // The main dataset comes first, then the extras in the order they were added; the folder is
    // the template's directory.
    input->addDataset(mainAlias(), mainSource());
    for (const Extra &e : m_extras)
        input->addDataset(e.name, e.source);
    input->variables = m_variables;
    input->styles = m_styles;
    input->folder = QFileInfo(FileName).absolutePath();
    return input;
}

// ---------------------------------------------------------------- preparing

void TReportBuilder::onPrepare()
{
    // Runs before the datasets are opened and the template is read, so the hook can still add
    // datasets and variables.
    if (OnPrepareReport)
        OnPrepareReport(*this);
}

void TReportBuilder::Prepare()
{
    onPrepare();
    // Already-open datasets are left as they are.
    if (Dataset && !Dataset->isOpen())
        Dataset->open();
    for (const Extra &e : m_extras) {
        if (e.dataset && !e.dataset->isOpen())
            e.dataset->open();
    }
    loadTemplate();
    // The style file beside the templates is read every time, so that
    // removing it removes its styles at the next preview.
    m_styles = ReportStyleSheet::readFile(QFileInfo(FileName).absoluteDir().filePath(QStringLiteral("style.fs3")));
}

void TReportBuilder::SetTemplate(const ReportTemplate &layout)
{
    m_generated = layout;
}

void TReportBuilder::loadTemplate()
{
    // A generated layout wins over any file; its text is written out so templateText still
    // answers.
    if (m_generated) {
        m_template = *m_generated;
        m_templateText = ReportTemplateWriter::write(m_template);
        m_defaultLayout = false;
        return;
    }
    QFile file(FileName);
    // The file is reread on every preparation, as UTF-8.
    if (!FileName.isEmpty() && file.open(QIODevice::ReadOnly)) {
        m_templateText = QString::fromUtf8(file.readAll());
        m_template = ReportTemplateReader::read(m_templateText);
        m_defaultLayout = false;
        return;
    }
    // The loop does not stop, so the last extra named "Company" is the one used by the default
    // layout.
    const ReportDataSource *company = nullptr;
    for (const Extra &e : m_extras) {
        if (e.name.compare(QLatin1String("Company"), Qt::CaseInsensitive) == 0)
            company = e.source.get();
    }
    // Without a "Judul" variable, the title is the template's base name, e.g.
    // "NotaDetailInvoice_v2.fr3" gives "NotaDetailInvoice_v2".
    QString title = m_variables.value(QStringLiteral("Judul")).toString();
    if (title.isEmpty())
        title = QFileInfo(FileName).completeBaseName();
    m_template = ReportDefaultLayout::build(title, mainAlias(), *mainSource(), company);
    m_template.name = QFileInfo(FileName).completeBaseName();
    m_templateText = ReportTemplateWriter::write(m_template);
    m_defaultLayout = true;
}

ReportDocument TReportBuilder::layOut() const
{
    // Uses the template from the last Prepare, so Prepare must run first.
    return ReportLayout::build(m_template, *makeInput());
}

ReportDocument TReportBuilder::BuildDocument()
{
    // Always a full preparation, so a template saved since the last build is used.
    Prepare();
    return layOut();
}
