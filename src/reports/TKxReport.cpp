/*
 * Carries one report request from Show to a window or a printer. Show refuses while a run is in
 * progress and closes earlier windows. run then prepares through TReportBuilder, checks the main
 * source for rows and branches on ShowFor: an embedded growing preview, a modal preview dialog,
 * printing, or the designer. The open windows are held in QPointers m_preview and m_designer,
 * which CloseWindows, IsOpen, FitPreview and ScrollPreview read and which become null once their
 * widget is deleted. A scope guard puts the dataset back on its first row after every run.
 */
#include "reports/TKxReport.h"

#include "reports/ReportDesigner.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPageView.h"
#include "reports/ReportPainter.h"
#include "reports/ReportPreview.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScopeGuard>
#include <QVBoxLayout>

TKxReport::TKxReport(QObject *owner) : QObject(owner) {}

TKxReport::~TKxReport()
{
    // Any preview or designer still open is closed with the component.
    CloseWindows();
}

void TKxReport::onPrepare()
{
    // The builder's own preparation runs before the form's handler.
    TReportBuilder::onPrepare();
    if (OnPrepare)
        OnPrepare(*this);
}

void TKxReport::warnDefaultLayout() const
{
    // Warns only when the template file was not found and the built-in layout is in use.
    if (!UsesDefaultLayout())
        return;
    ShowMsg(QStringLiteral("Template laporan tidak ditemukan:\r\n%1\r\n\r\n"
                           "Laporan ditampilkan dengan tata letak bawaan. Buka Layout untuk menyimpannya sebagai template.")
                .arg(QDir::toNativeSeparators(FileName)));
}

// ---------------------------------------------------------------- showing

void TKxReport::Preview()
{
    ShowFor = srPreview;
    Show();
}

void TKxReport::Design()
{
    ShowFor = srDesign;
    Show();
}

void TKxReport::Show()
{
    // A preview still being laid out lets events through: a second Show
    // meanwhile would pull its data from under it.
    if (m_running)
        return;
    if (IsOpen())
        CloseWindows();
    // An exception from run skips OnAfterShow.
    run();
    if (OnAfterShow)
        OnAfterShow(*this);
}

void TKxReport::run()
{
    // Set before Prepare, so a Show arriving while events are processed during layout returns at
    // once.
    m_running = true;
    // Whatever happens, the dataset is left on its first row.
    auto finish = qScopeGuard([this] {
        m_running = false;
        // The guard also runs when an exception leaves run.
        if (Dataset && Dataset->isOpen() && !Dataset->isEmpty())
            Dataset->first();
    });
    Prepare();
    // With no rows, preview and print show nothing.
    const bool hasRows = mainSource()->rowCount() > 0;
    switch (ShowFor) {
    case srPreview:
        if (hasRows) {
            warnDefaultLayout();
            // PreviewIn chooses the embedded preview that grows page by page; otherwise the whole
            // document is laid out first and shown in a dialog.
            if (PreviewIn)
                showGrowingPreview();
            else
                showPreview(layOut());
        }
        break;
    case srPrint:
        if (hasRows) {
            warnDefaultLayout();
            printDocument(layOut());
        }
        break;
    case srDesign:
        // The designer opens on an empty dataset too: its columns are
        // known, and a layout can be made before the first record exists.
        openDesigner();
        break;
    }
}

ReportPreview *TKxReport::embedPreview(std::shared_ptr<const ReportDocument> doc)
{
    auto *preview = new ReportPreview(PreviewIn);
    // Qt::Widget makes it a child inside PreviewIn instead of a separate window.
    preview->setWindowFlags(Qt::Widget);
    preview->setExportName(QFileInfo(FileName).completeBaseName());
    preview->setPlainPrinting(DotMatrix);
    preview->setDocument(std::move(doc));
    // A close request goes through CloseWindows, which defers the deletion.
    connect(preview, &ReportPreview::closeRequested, this, &TKxReport::CloseWindows);
    // Set before FitPreview, which acts only on m_preview.
    m_preview = preview;
    FitPreview();
    preview->show();
    preview->setFocus();
    if (OnPreview)
        OnPreview(*this);
    return preview;
}

void TKxReport::showGrowingPreview()
{
    // The first page is shown as soon as it is laid out; the rest follows
    // while the user reads it (events are let through every few tenths of a
    // second). Closing the preview meanwhile stops the layout.
    constexpr int UpdateEveryMs = 150;
    auto doc = std::make_shared<ReportDocument>();
    const ReportTemplate layout = reportTemplate();
    const std::shared_ptr<ReportInput> input = makeInput();
    ReportPreview *preview = nullptr;
    QElapsedTimer sinceUpdate;
    const bool finished = ReportLayout::build(layout, *input, *doc, [&](int) {
        // The first call creates the preview over the shared document, which keeps receiving
        // pages.
        if (!preview) {
            preview = embedPreview(doc);
        } else if (sinceUpdate.elapsed() < UpdateEveryMs) {
            return true;
        } else {
            preview->documentGrew();
        }
        QCoreApplication::processEvents();
        sinceUpdate.restart();
        // If the user closed the preview, or another preview replaced it, false stops the layout.
        return m_preview == preview;
    });
    // The final update only follows a completed layout whose preview is still the current one.
    if (finished && preview && m_preview == preview)
        preview->documentGrew(true);
}

void TKxReport::showPreview(ReportDocument doc)
{
    auto shared = std::make_shared<const ReportDocument>(std::move(doc));
    const QString name = QFileInfo(FileName).completeBaseName();
    if (PreviewIn) {
        embedPreview(shared);
        return;
    }
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Pratinjau - %1").arg(shared->title.isEmpty() ? name : shared->title));
    dialog.setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *preview = new ReportPreview(&dialog);
    preview->setExportName(name);
    preview->setPlainPrinting(DotMatrix);
    layout->addWidget(preview);
    connect(preview, &ReportPreview::closeRequested, &dialog, &QDialog::accept);
    if (const QScreen *screen = QApplication::primaryScreen())
        dialog.resize(std::min(1000, screen->availableSize().width()), screen->availableSize().height() - 60);
    preview->setDocument(shared);
    m_preview = preview;
    if (OnPreview)
        OnPreview(*this);
    dialog.exec();
    // Cleared before the dialog and its child preview are destroyed at the end of this scope.
    m_preview = nullptr;
}

void TKxReport::printDocument(const ReportDocument &doc)
{
    if (Printer) {
        ReportPainter::paintDocument(*Printer, doc, 0, -1, DotMatrix);
        return;
    }
    // With no installed printer an error is raised before a QPrinter is made.
    if (QPrinterInfo::availablePrinters().isEmpty())
        RaiseError(QStringLiteral("Tidak ada printer yang terpasang"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.title);
    ReportPainter::paintDocument(printer, doc, 0, -1, DotMatrix);
}

void TKxReport::openDesigner()
{
    auto *designer = new ReportDesigner(FileName, templateText(), makeInput(), QApplication::activeWindow());
    if (UsesDefaultLayout())
        designer->setNotice(QStringLiteral("File template %1 belum ada. Ini tata letak bawaan dari data laporan; "
                                           "tekan Simpan untuk menjadikannya template.")
                                .arg(QDir::toNativeSeparators(FileName)));
    m_designer = designer;
    designer->exec();
    // data() is null if the designer was already deleted, and deleting null does nothing.
    delete m_designer.data();
    m_designer = nullptr;
}

// ---------------------------------------------------------------- windows

ReportPreview *TKxReport::PreviewWindow() const
{
    return m_preview.data();
}

ReportDesigner *TKxReport::DesignerWindow() const
{
    return m_designer.data();
}

bool TKxReport::IsOpen() const
{
    // A preview inside a modal dialog does not count here, only one embedded in PreviewIn.
    const bool embedded = m_preview && m_preview->parentWidget() && m_preview->parentWidget() == PreviewIn.data();
    return embedded || m_designer;
}

void TKxReport::CloseWindows()
{
    if (m_preview) {
        ReportPreview *preview = m_preview.data();
        // Cleared first so IsOpen and later calls no longer see the preview.
        m_preview = nullptr;
        if (PreviewIn && preview->parentWidget() == PreviewIn.data()) {
            preview->hide();
            // The preview may be the sender of the close request.
            preview->deleteLater();
        } else if (auto *dialog = qobject_cast<QDialog *>(preview->window())) {
            // Accepting ends the dialog's exec in showPreview, which then clears m_preview.
            dialog->accept();
        }
    }
    if (m_designer)
        m_designer->done(QDialog::Rejected);
}

void TKxReport::FitPreview()
{
    // Sizes the embedded preview to the panel's contents; has no effect on a dialog preview.
    if (m_preview && PreviewIn && m_preview->parentWidget() == PreviewIn.data())
        m_preview->setGeometry(PreviewIn->contentsRect());
}

void TKxReport::ScrollPreview(int wheelDelta, Qt::KeyboardModifiers shift, const QPoint &)
{
    // The mouse position is not used.
    if (m_preview)
        m_preview->pageView()->wheelBy(wheelDelta, shift);
}
