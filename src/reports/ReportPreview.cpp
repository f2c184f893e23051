/*
 * Builds a toolbar above a ReportPageView and keeps the toolbar's controls in step with the view
 * and its document. The page spin box and zoom box follow the view's currentPageChanged and
 * zoomChanged signals. The navigation actions and the spin box call showPage with 0-based page
 * numbers, while the box shows them 1-based. setDocument and documentGrew reset the page range;
 * while a document is still growing, printing and exporting stay disabled and the count ends in
 * dots. print and exportTo both read the view's document, do nothing when it is null or empty, and
 * hand it to ReportPainter::paintDocument or ReportExport::write.
 */
#include "reports/ReportPreview.h"

#include "reports/ReportPageView.h"
#include "reports/ReportPainter.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The first six entries of the zoom box, in this order, so a box index below FitWidthChoice is
// also an index into this array; index 2 (1.0, shown as "100%") is the starting choice.
const double ZoomSteps[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
// The two fit entries are added right after the six steps, so FitWidthChoice also serves as the
// number of steps in the loops below.
constexpr int FitWidthChoice = 6;
constexpr int FitPageChoice = 7;

} // namespace

ReportPreview::ReportPreview(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The view must exist before buildToolBar, which connects to its zoomChanged signal and
    // captures m_view in lambdas.
    m_view = new ReportPageView(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view, 1);
    buildToolBar();
    connect(m_view, &ReportPageView::currentPageChanged, this, &ReportPreview::updatePageControls);
}

void ReportPreview::buildToolBar()
{
    // Kept in a member so that setDocument and documentGrew can enable and disable printing.
    m_print = m_toolBar->addAction(QStringLiteral("Cetak..."), this, &ReportPreview::print);
    m_print->setShortcut(QKeySequence::Print);
    // InstantPopup opens the format menu on any click, so the button has no default action of its
    // own.
    auto *exportButton = new QToolButton(m_toolBar);
    m_export = exportButton;
    exportButton->setText(QStringLiteral("Ekspor"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(exportButton);
    const std::pair<const char *, ReportExport::Format> formats[] = {
        {"PDF...", ReportExport::Pdf},       {"Gambar PNG...", ReportExport::Png},
        {"Gambar JPEG...", ReportExport::Jpeg}, {"CSV...", ReportExport::Csv},
        {"Excel (XLSX)...", ReportExport::Xlsx}, {"OpenDocument (ODT)...", ReportExport::Odt}};
    for (const auto &[label, format] : formats) {
        // A structured binding cannot be captured by a lambda before C++20, so the format is
        // copied into f and captured by value.
        const ReportExport::Format f = format;
        menu->addAction(QString::fromUtf8(label), this, [this, f] { exportTo(f); });
    }
    exportButton->setMenu(menu);
    m_toolBar->addWidget(exportButton);
    m_toolBar->addSeparator();

    m_toolBar->addAction(QStringLiteral("|<"), this, &ReportPreview::firstPage)->setToolTip(QStringLiteral("Halaman pertama"));
    m_toolBar->addAction(QStringLiteral("<"), this, &ReportPreview::previousPage)->setToolTip(QStringLiteral("Halaman sebelumnya"));
    m_toolBar->addWidget(new QLabel(QStringLiteral(" Halaman "), m_toolBar));
    m_page = new QSpinBox(m_toolBar);
    // Only page 1 can be chosen until a document arrives.
    m_page->setRange(1, 1);
    m_toolBar->addWidget(m_page);
    m_pageCount = new QLabel(QStringLiteral(" dari 1 "), m_toolBar);
    m_toolBar->addWidget(m_pageCount);
    // editingFinished rather than valueChanged, so typing "12" does not jump to page 1 first; the
    // typed 1-based number becomes 0-based here.
    connect(m_page, &QSpinBox::editingFinished, this, [this] { m_view->showPage(m_page->value() - 1); });
    m_toolBar->addAction(QStringLiteral(">"), this, &ReportPreview::nextPage)->setToolTip(QStringLiteral("Halaman berikutnya"));
    m_toolBar->addAction(QStringLiteral(">|"), this, &ReportPreview::lastPage)->setToolTip(QStringLiteral("Halaman terakhir"));
    m_toolBar->addSeparator();

    m_zoom = new QComboBox(m_toolBar);
    for (double z : ZoomSteps)
        m_zoom->addItem(QStringLiteral("%1%").arg(qRound(z * 100)));
    m_zoom->addItem(QStringLiteral("Lebar halaman"));
    m_zoom->addItem(QStringLiteral("Satu halaman"));
    m_zoom->setCurrentIndex(2);
    m_toolBar->addWidget(m_zoom);
    // activated fires only on a user's choice, not on the setCurrentIndex calls in the lambda
    // below, so showing the view's zoom never feeds back into it.
    connect(m_zoom, &QComboBox::activated, this, &ReportPreview::applyZoomChoice);
    // Zooming by fitting or by Ctrl+wheel shows its figure in the box.
    connect(m_view, &ReportPageView::zoomChanged, this, [this](double zoom) {
        // A zoom equal to a step selects that entry; any other shows its percentage as placeholder
        // text with no entry selected. For example, a fit giving 0.873 shows "87%", and index -1
        // then reaches applyZoomChoice as nothing to do.
        for (int i = 0; i < FitWidthChoice; ++i) {
            if (qFuzzyCompare(ZoomSteps[i], zoom)) {
                m_zoom->setCurrentIndex(i);
                return;
            }
        }
        m_zoom->setPlaceholderText(QStringLiteral("%1%").arg(qRound(zoom * 100)));
        m_zoom->setCurrentIndex(-1);
    });
    m_toolBar->addSeparator();
    m_close = m_toolBar->addAction(QStringLiteral("Tutup"), this, &ReportPreview::closeRequested);
}

void ReportPreview::setClosable(bool closable)
{
    m_close->setVisible(closable);
}

void ReportPreview::setDocument(std::shared_ptr<const ReportDocument> doc)
{
    // The page count is taken before doc is moved into the view; a null document counts as 0
    // pages, but the spin box and label never go below 1.
    const int pages = doc ? doc->pageCount() : 0;
    m_view->setDocument(std::move(doc));
    m_print->setEnabled(true);
    m_export->setEnabled(true);
    m_page->setRange(1, std::max(1, pages));
    m_pageCount->setText(QStringLiteral(" dari %1 ").arg(std::max(1, pages)));
    // Brings the spin box to whatever page the view shows after the new document.
    updatePageControls(m_view->currentPage());
}

void ReportPreview::documentGrew(bool finished)
{
    const int pages = document() ? document()->pageCount() : 0;
    m_view->documentGrew(finished);
    // Printing and exporting wait for the whole report.
    m_print->setEnabled(finished);
    m_export->setEnabled(finished);
    m_page->setRange(1, std::max(1, pages));
    // While unfinished, the raw count is shown with dots ("dari 12..."), and may read 0; once
    // finished, the floor of 1 applies as in setDocument.
    m_pageCount->setText(finished ? QStringLiteral(" dari %1 ").arg(std::max(1, pages))
                                  : QStringLiteral(" dari %1... ").arg(pages));
}

const ReportDocument *ReportPreview::document() const
{
    return m_view->document();
}

void ReportPreview::updatePageControls(int page)
{
    // Negative pages leave the box as it is, and the box is not overwritten while it has focus, so
    // a number being typed is kept.
    if (page >= 0 && !m_page->hasFocus())
        m_page->setValue(page + 1);
}

void ReportPreview::applyZoomChoice(int index)
{
    if (index == FitWidthChoice)
        m_view->fitWidth();
    else if (index == FitPageChoice)
        m_view->fitPage();
    else if (index >= 0 && index < FitWidthChoice)
        m_view->setZoom(ZoomSteps[index]);
}

void ReportPreview::firstPage() { m_view->showPage(0); }
// These pass currentPage minus or plus one without a bounds check; what happens past the first or
// last page is decided by showPage.
void ReportPreview::previousPage() { m_view->showPage(m_view->currentPage() - 1); }
void ReportPreview::nextPage() { m_view->showPage(m_view->currentPage() + 1); }

void ReportPreview::lastPage()
{
    // Without a document there is no last page, so nothing happens.
    if (document())
        m_view->showPage(document()->pageCount() - 1);
}

void ReportPreview::print()
{
    const ReportDocument *doc = document();
    if (!doc || doc->isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc->title);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Cetak"));
    // The dialog works in 1-based pages from 1 to the document's page count.
    dialog.setMinMax(1, doc->pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // All pages by default; a typed range is made 0-based (pages 3 to 5 give from 2, to 4), and
    // the current page is already 0-based from the view. Other print ranges fall back to all
    // pages.
    int from = 0, to = doc->pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage() - 1;
        to = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = m_view->currentPage();
    }
    // m_plainPrinting drops fills and greys on the printer, as set by setPlainPrinting.
    ReportPainter::paintDocument(printer, *doc, from, to, m_plainPrinting);
}

void ReportPreview::exportTo(ReportExport::Format format)
{
    const ReportDocument *doc = document();
    if (!doc || doc->isEmpty())
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The suggested path is the Documents folder plus the export name or "Laporan", plus the
    // format's extension, e.g. "Laporan.pdf".
    const QString name = (m_exportName.isEmpty() ? QStringLiteral("Laporan") : m_exportName) + QLatin1Char('.') + ReportExport::extension(format);
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Ekspor Laporan"), folder + QLatin1Char('/') + name,
                                                      ReportExport::filter(format));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    try {
        // write returns the files it made; with more than one, the message gives their count and
        // the first of them. Any std::exception from writing is shown as an error rather than
        // passed on.
        const QStringList files = ReportExport::write(*doc, path, format);
        ShowInfo(files.size() == 1 ? QStringLiteral("Laporan disimpan ke %1").arg(files.front())
                                   : QStringLiteral("Laporan disimpan ke %1 file, mulai %2").arg(files.size()).arg(files.front()));
    } catch (const std::exception &e) {
        ShowError(ExceptionText(e));
    }
}
