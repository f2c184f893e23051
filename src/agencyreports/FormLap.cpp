/*
 * Shows one family of reports (TLapForm) in a window. The left panel holds the report chooser, a
 * date range and only those filter panels that the family's entries ask for; the right panel
 * receives the preview. Choosing an entry from the popup menu shows that entry's panels and resets
 * the filters. Preview and Layout both call prepareDataset, which sets the report variables and
 * the "Company" dataset, checks the filters, picks the template and opens the entry's main dataset
 * into m_rows; the report is then shown or designed. Both actions run through runBusy, and a close
 * waits while the report is running.
 */
#include "agencyreports/FormLap.h"

#include "forms/DateRangePanel.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "reports/ReportDatasetSource.h"
#include "reports/ReportPageView.h"
#include "reports/ReportPreview.h"
#include "reports/TKxReport.h"
#include "agencyreports/LapFilterWidget.h"
#include "agencyreports/LapPickers.h"
#include "agencyreports/LapPreparation.h"
#include "units/CurrentUser.h"
#include "units/DateRoutines.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Tooltip text. The button itself shows FoldTextShown while the panel is open and ">" while it is
// folded.
const QString FoldText = QStringLiteral("Klik untuk menyembunyikan/menampilkan pilihan >>>");
// The caption on two lines, so that it fits the panel's width.
const QString FoldTextShown = QStringLiteral("Klik untuk menyembunyikan/\nmenampilkan pilihan >>>");
// Width of the option panel while open; folded, it shrinks to 22 pixels.
constexpr int OptionWidth = 265;

QString withoutAccelerator(const QString &caption)
{
    // For example, "&Peserta" becomes "Peserta", so a menu caption can be used in the window
    // title.
    return QString(caption).remove(QLatin1Char('&'));
}

QPushButton *actionButton(QAction *action, QWidget *parent)
{
    // The button mirrors the action: its enabled state follows the action's changed signal, and a
    // click triggers the action. The button and the shortcut therefore take the same path.
    auto *b = new QPushButton(action->icon(), action->text(), parent);
    b->setAutoDefault(false);
    b->setToolTip(action->toolTip());
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 5px 8px;"));
    QObject::connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    return b;
}

} // namespace

TfrmLap::TfrmLap(TLapForm family, QWidget *parent)
    : TfrmBase(parent)
    , m_family(family)
{
    const TLapFormInfo &info = LapFormInfo(family);
    setObjectName(info.className);
    SetTitle(info.caption, ActionIcon(info.actionName));
    setMinimumSize(760, 480);
    resize(1100, 640);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    bodyLayout()->addLayout(row, 1);
    pnlOption = new QFrame(body());
    pnlOption->setObjectName(QStringLiteral("pnlOption"));
    pnlOption->setFrameShape(QFrame::StyledPanel);
    pnlOption->setFixedWidth(OptionWidth);
    pnlData = new QFrame(body());
    pnlData->setObjectName(QStringLiteral("pnlData"));
    pnlData->setFrameShape(QFrame::StyledPanel);
    pnlData->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(pnlOption);
    row->addWidget(pnlData, 1);
    // Under the preview, seen while none is open.
    m_hint = new QLabel(QStringLiteral("Pilih laporan dengan \"Pilih Laporan\", isi pilihannya di kiri,\nlalu tekan \"Pratinjau\"."),
                        pnlData);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setStyleSheet(QStringLiteral("color: #6b6b6b;"));
    // Resizes of pnlData come to eventFilter, which stretches the hint over the panel and refits
    // the preview.
    pnlData->installEventFilter(this);

    m_report = new TKxReport(this);
    m_report->PreviewIn = pnlData;
    m_report->OnPreview = [](TKxReport &report) {
        // Once the first page shows, the user may read it while the rest is laid out.
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::BusyCursor);
        // A page wider than the panel (a landscape list) is shown whole across.
        if (ReportPreview *preview = report.PreviewWindow()) {
            // The layout is activated so the page view has its real size before fitWidth measures
            // it.
            preview->layout()->activate();
            ReportPageView *view = preview->pageView();
            // Fits to width but never beyond the page's natural zoom. At a natural zoom of 1.0, a
            // fit of 0.7 for a wide page is kept, while a fit of 1.4 for a narrow page goes back
            // to 1.0.
            const double natural = view->zoom();
            view->fitWidth();
            if (view->zoom() > natural)
                view->setZoom(natural);
        }
    };

    buildOptionPanel();
    buildMenu();
    // The default period is the current month by server time, or by local time when KxDB is not
    // set.
    const QDateTime now = KxDB ? KxDB->ServerTime() : QDateTime::currentDateTime();
    pnlOptTanggal->setRange(StartOfMonth(now).date(), EndOfMonth(now).date());
}

TfrmLap::~TfrmLap()
{
    // The report's wrappers point at the datasets: they go first.
    m_report->CloseWindows();
    m_report->ClearDatasets();
    m_report->Dataset = nullptr;
    m_rows.reset();
}

// ---------------------------------------------------------------- building

void TfrmLap::buildOptionPanel()
{
    auto *outer = new QVBoxLayout(pnlOption);
    outer->setContentsMargins(4, 4, 4, 4);
    btnFold = new QToolButton(pnlOption);
    btnFold->setObjectName(QStringLiteral("btnFold"));
    btnFold->setText(FoldTextShown);
    btnFold->setToolTip(FoldText);
    btnFold->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnFold->setAutoRaise(true);
    btnFold->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(btnFold, &QToolButton::clicked, this, [this] { setOptionPanelOpen(!m_optionOpen); });
    outer->addWidget(btnFold);

    m_optionArea = new QWidget(pnlOption);
    auto *area = new QVBoxLayout(m_optionArea);
    area->setContentsMargins(0, 0, 0, 0);
    btnPilihan = new QPushButton(Glyph(glDetail), QStringLiteral("Pilih Laporan"), m_optionArea);
    btnPilihan->setObjectName(QStringLiteral("btnPilihan"));
    btnPilihan->setAutoDefault(false);
    btnPilihan->setStyleSheet(QStringLiteral("text-align: left; padding: 5px 8px; font-weight: bold;"));
    area->addWidget(btnPilihan);

    // The date panel's own widgets are aliased into members of this form, so other code can reach
    // them directly.
    pnlOptTanggal = new TDateRangePanel(this, m_optionArea);
    dtp1 = pnlOptTanggal->dtp1;
    dtp2 = pnlOptTanggal->dtp2;
    _ThisMonth = pnlOptTanggal->_ThisMonth;
    _PrevMonth = pnlOptTanggal->_PrevMonth;
    _NextMonth = pnlOptTanggal->_NextMonth;
    _Today = pnlOptTanggal->_Today;
    _PrevDay = pnlOptTanggal->_PrevDay;
    _NextDay = pnlOptTanggal->_NextDay;
    _ThisMonth->setText(QStringLiteral("Bulan Ini"));
    _Today->setText(QStringLiteral("Hari Ini"));
    area->addWidget(pnlOptTanggal);
    // The date panel is registered like the filter panels, so a report without lpTanggal hides the
    // date range too.
    m_panels.push_back({pnlOptTanggal, lpTanggal});
    // The panels stay at the top (the next ones go before this stretch),
    // the buttons at the bottom.
    area->addStretch();

    // The filter panels every report of the family may ask for.
    unsigned used = 0;
    // Takes the union of the panels of all entries. For example, entries asking for
    // lpKota|lpTanggal and for lpPaket create only the city and package filters. Slots that are
    // never created are tested before use in input() and chooseReport.
    for (const TLapEntry *e : LapEntries(m_family))
        used |= e->panels;
    const struct { TLapPanel bit; const char *name; const char *semua; TLapFilterWidget::Picker picker; TLapFilterWidget **slot; }
        filters[] = {{lpKota, "Kota", "Semua Kota", PickKota, &pnlOptKota},
                     {lpPaket, "Paket", "Semua Paket", PickPaket, &pnlOptPaket},
                     {lpPeserta, "Peserta", "Semua Peserta", PickPeserta, &pnlOptPeserta},
                     {lpAgen, "Agen", "Semua Mitra", PickMitra, &pnlOptAgen}};
    for (const auto &f : filters) {
        if (used & f.bit)
            *f.slot = addFilterPanel(f.bit, QString::fromLatin1(f.name), QString::fromLatin1(f.semua), f.picker);
    }

    // This action has no button and no shortcut; it runs a guarded preparation on its own.
    _PrepareDataset = new QAction(QStringLiteral("Prepare"), this);
    _Cetak = new QAction(Glyph(glPrint), QStringLiteral("Pratinjau"), this);
    _Cetak->setToolTip(QStringLiteral("Tampilkan laporan (Ctrl+P)"));
    _Cetak->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // WidgetWithChildrenShortcut limits Ctrl+P and Ctrl+Shift+F11 to focus inside this form, so
    // report windows open at the same time do not compete for them.
    _Cetak->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    _Layout = new QAction(Glyph(glLayout), QStringLiteral("Layout"), this);
    _Layout->setToolTip(QStringLiteral("Atur Layout Laporan (Ctrl+Shift+F11)"));
    _Layout->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11));
    _Layout->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the actions to the form is what makes their shortcuts active.
    addAction(_Cetak);
    addAction(_Layout);
    connect(_PrepareDataset, &QAction::triggered, this, [this] { RunGuarded(this, [this] { prepareDataset(); }); });
    connect(_Cetak, &QAction::triggered, this, [this] { runBusy(_Cetak, [this] { preview(); }); });
    connect(_Layout, &QAction::triggered, this, [this] { runBusy(_Layout, [this] { layout(); }); });

    m_optionButtons = new QWidget(pnlOption);
    auto *buttons = new QVBoxLayout(m_optionButtons);
    buttons->setContentsMargins(0, 8, 0, 0);
    btnPratinjau = actionButton(_Cetak, m_optionButtons);
    btnPratinjau->setObjectName(QStringLiteral("btnPratinjau"));
    btnLayout = actionButton(_Layout, m_optionButtons);
    btnLayout->setObjectName(QStringLiteral("btnLayout"));
    buttons->addWidget(btnPratinjau);
    buttons->addWidget(btnLayout);

    outer->addWidget(m_optionArea, 1);
    outer->addWidget(m_optionButtons);
}

void TfrmLap::buildMenu()
{
    pmLaporan = new QMenu(this);
    pmLaporan->setObjectName(QStringLiteral("pmLaporan"));
    for (const TLapEntry *e : LapEntries(m_family)) {
        const int index = e->index;
        // The entry's index is captured by value, so each menu item keeps its own report.
        pmLaporan->addAction(e->caption, this, [this, index] { RunGuarded(this, [this, index] { chooseReport(index); }); });
    }
    connect(btnPilihan, &QPushButton::clicked, this, [this] { pmLaporan->popup(QCursor::pos()); });
}

// The panel is inserted at count()-1, just before the stretch, so panels stay above it in the
// order they were added. If an entry is already chosen, the panel takes its visibility at once;
// otherwise chooseReport sets it later.
void TfrmLap::addOptionPanel(QWidget *panel, unsigned bit)
{
    auto *area = static_cast<QVBoxLayout *>(m_optionArea->layout());
    panel->setParent(m_optionArea);
    // Before the closing stretch.
    area->insertWidget(area->count() - 1, panel);
    m_panels.push_back({panel, bit});
    if (const TLapEntry *entry = chosenEntry())
        panel->setVisible(entry->panels & bit);
}

TLapFilterWidget *TfrmLap::addFilterPanel(TLapPanel panel, const QString &name, const QString &semuaText,
                                          std::function<bool(QVariant &, QString &)> picker)
{
    auto *filter = new TLapFilterWidget(name, LapPanelCaption(panel), semuaText, std::move(picker), m_optionArea);
    // A required filter's message puts the focus on its box.
    SetFieldWidget(filter->edtFilter, LapPanelField(panel));
    addOptionPanel(filter, panel);
    return filter;
}

void TfrmLap::setOptionPanelOpen(bool open)
{
    m_optionOpen = open;
    m_optionArea->setVisible(open);
    m_optionButtons->setVisible(open);
    pnlOption->setFixedWidth(open ? OptionWidth : 22);
    btnFold->setText(open ? FoldTextShown : QStringLiteral(">"));
}

// ---------------------------------------------------------------- choosing

const TLapEntry *TfrmLap::chosenEntry() const
{
    // Returns null when no report is chosen (m_chosen below 0) or when the index is not in the
    // family.
    return FindLapEntry(m_family, m_chosen);
}

void TfrmLap::chooseReport(int index)
{
    // The title, the panels and the filters all follow the new entry; with no entry, every panel,
    // including the date range, is hidden. Each existing filter goes back to "all", so a value
    // chosen for the previous report does not carry over.
    m_chosen = index;
    const TLapEntry *entry = chosenEntry();
    SetReportName(entry ? entry->caption : QString());
    for (const auto &[panel, bit] : m_panels)
        panel->setVisible(entry && (entry->panels & bit));
    for (TLapFilterWidget *f : {pnlOptKota, pnlOptPaket, pnlOptPeserta, pnlOptAgen}) {
        if (f)
            f->resetToAll();
    }
}

TLapInput TfrmLap::input() const
{
    TLapInput in;
    in.dari = dtp1->date();
    in.sampai = dtp2->date();
    if (pnlOptKota)
        in.kota = pnlOptKota->filter();
    if (pnlOptPaket)
        in.paket = pnlOptPaket->filter();
    if (pnlOptPeserta)
        in.peserta = pnlOptPeserta->filter();
    if (pnlOptAgen)
        in.agen = pnlOptAgen->filter();
    // A hook through which a derived form can add its own values; this form adds nothing.
    fillInput(in);
    return in;
}

void TfrmLap::fillInput(TLapInput &) const
{
}

// ---------------------------------------------------------------- operations

void TfrmLap::OpenReportSQL(const QString &sql)
{
    // The query object is created once and then reused. Dataset is detached before close so the
    // report never holds a closed dataset, and the table source is cleared so the query is the
    // only data source.
    if (!m_query) {
        m_query = std::make_unique<TKxDataset>(KxDB->FDBCon);
        m_query->setReadOnly(true);
    }
    m_report->Dataset = nullptr;
    m_query->close();
    m_query->setSQL(sql);
    m_query->open();
    m_report->SetDataSource(nullptr);
    m_report->Dataset = m_query.get();
}

void TfrmLap::OpenReportProc(const QString &name, const QVariantList &params)
{
    m_report->Dataset = nullptr;
    // The previous procedure result is released before the new procedure runs.
    m_proc.reset();
    m_proc = KxDB->ExecStoredProc(name, params);
    m_report->SetDataSource(nullptr);
    m_report->Dataset = m_proc.get();
}

void TfrmLap::UseReportDataset(std::shared_ptr<const ReportDataSource> table)
{
    // A table source replaces any dataset, so Dataset is detached first.
    m_report->Dataset = nullptr;
    m_report->SetDataSource(std::move(table));
}

void TfrmLap::SetReportFile(const QString &path)
{
    if (m_report->FileName != path)
        m_report->FileName = path;
}

void TfrmLap::SetReportAlias(const QString &alias)
{
    if (m_report->Alias != alias)
        m_report->Alias = alias;
}

void TfrmLap::SetReportName(const QString &caption)
{
    // For example, a form captioned "X" with report "&Y" is titled "X :: Y"; an empty report name
    // leaves only the form caption.
    m_reportName = withoutAccelerator(caption);
    const QString form = LapFormInfo(m_family).caption;
    SetTitle(m_reportName.isEmpty() ? form : form + QStringLiteral(" :: ") + m_reportName, titleIcon());
}

void TfrmLap::openMainDataset(const TLapDataset &dataset)
{
    // The setup statements run in order on KxDB before the main dataset opens.
    for (const QString &step : dataset.steps)
        KxDB->ExecSQL(step);
    std::shared_ptr<const ReportDataSource> rows;
    switch (dataset.kind) {
    case TLapDataset::Sql:
        OpenReportSQL(dataset.sql);
        rows = std::make_shared<ReportDatasetSource>(m_query.get());
        break;
    case TLapDataset::Proc:
        OpenReportProc(dataset.proc, dataset.params);
        rows = std::make_shared<ReportDatasetSource>(m_proc.get());
        break;
    case TLapDataset::Table:
        UseReportDataset(dataset.table);
        rows = dataset.table;
        break;
    }
    // derive receives the rows, and its result becomes the report's data source instead. m_rows
    // keeps whichever rows the report uses, for preview's emptiness check.
    if (dataset.derive) {
        rows = dataset.derive(rows);
        UseReportDataset(rows);
    }
    m_rows = rows;
}

// ---------------------------------------------------------------- actions

void TfrmLap::prepareDataset()
{
    _PrepareDatasetExecute();
}

void TfrmLap::_PrepareDatasetExecute()
{
    const TLapInput in = input();
    const TLapContext context{LapFormInfo(m_family).caption, m_reportName, CurrentUser.displayName};
    // The variables and the Company dataset are set before the entry is looked at, and they carry
    // this preparation's report name and period.
    m_report->SetVariables(LapVariableNames(), LapVariableValues(context, in));
    // The company rows are made again for every preparation: their report
    // name and period are this preparation's.
    m_report->ClearDatasets();
    m_company = KxDB->OpenReadOnlyQuery(LapCompanySql(context, in));
    m_report->AddDataset(m_company.get(), QStringLiteral("Company"));

    const TLapEntry *entry = chosenEntry();
    if (!entry)
        ShowMsg(QStringLiteral("Laporan belum dipilih"), true);
    // The alias, the filter check and the template path are all handled before entry->build opens
    // any main dataset.
    SetReportAlias(entry->alias());
    CheckLapFilters(*entry, in);
    SetReportFile(LapTemplatePath(*entry));
    openMainDataset(entry->build(*KxDB->FDBCon, in));
}

void TfrmLap::preview()
{
    // The report on screen belongs to the previous filter: when this
    // preparation fails or finds nothing it goes, so that nothing of it is
    // read or exported as if it were the new filter's.
    auto clearPrevious = qScopeGuard([this] { m_report->CloseWindows(); });
    // If the preparation throws, the guard closes the previous preview on the way out; dismiss()
    // keeps the windows open only once rows were found.
    prepareDataset();
    if (!m_rows || m_rows->isEmpty()) {
        m_report->CloseWindows();
        ShowMsg(QStringLiteral("Data tidak ditemukan"), true);
    }
    clearPrevious.dismiss();
    m_report->Preview();
}

void TfrmLap::layout()
{
    prepareDataset();
    // The designer opens on an empty dataset too.
    m_report->Design();
}

// The action argument is not used. The guard restores both actions and the cursor on every exit,
// including after an exception. A close that arrived during the run is carried out by a zero-delay
// timer, after this call has returned to the event loop.
void TfrmLap::runBusy(QAction *, const std::function<void()> &work)
{
    // Both actions wait: a preview being laid out still reads the data.
    _Cetak->setEnabled(false);
    _Layout->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        _Cetak->setEnabled(true);
        _Layout->setEnabled(true);
        if (m_closeAfterRun)
            QTimer::singleShot(0, this, &TfrmLap::closeForm);
    });
    RunGuarded(this, work);
}

// ---------------------------------------------------------------- window

void TfrmLap::showEvent(QShowEvent *event)
{
    TfrmBase::showEvent(event);
    // Only the first show picks a report, and only if none was chosen before, so showing the form
    // again keeps the current choice.
    if (!m_shown) {
        m_shown = true;
        if (m_chosen < 0)
            chooseReport(LapFormInfo(m_family).defaultIndex);
    }
}

void TfrmLap::closeButtonClicked()
{
    // An open preview or designer closes first; the next press closes the form.
    if (m_report->IsOpen()) {
        m_report->CloseWindows();
        return;
    }
    TfrmBase::closeButtonClicked();
}

void TfrmLap::closeEvent(QCloseEvent *event)
{
    // The form goes once the report it is laying out has stopped.
    if (m_report->IsRunning()) {
        // While the report is running, the close is refused and the flag is set; runBusy's guard
        // then closes the form once the run ends.
        m_closeAfterRun = true;
        m_report->CloseWindows();
        event->ignore();
        return;
    }
    TfrmBase::closeEvent(event);
}

void TfrmLap::wheelEvent(QWheelEvent *event)
{
    if (m_report->IsOpen()) {
        // While a preview is open, the wheel scrolls the preview, with the modifiers and position
        // passed along; otherwise the base form handles the wheel.
        m_report->ScrollPreview(event->angleDelta().y(), event->modifiers(), event->position().toPoint());
        event->accept();
        return;
    }
    TfrmBase::wheelEvent(event);
}

bool TfrmLap::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlData && event->type() == QEvent::Resize) {
        // The hint is laid over the whole contents rect of the data panel.
        m_hint->setGeometry(pnlData->contentsRect());
        m_report->FitPreview();
    }
    return TfrmBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------- opening

TfrmLap *OpenLapForm(TLapForm family, const std::function<TfrmLap *()> &create)
{
    const TLapFormInfo &info = LapFormInfo(family);
    // Opening needs the print right of the family's menu.
    if (!HasRight(info.menuIndex, rmPrint))
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    // Each family has one window, found by its class name. An existing one is brought forward and
    // returned, and create is called only when none exists.
    if (TfrmBase *existing = FindForm(info.className)) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(existing->parentWidget()); sub && MdiArea())
            MdiArea()->setActiveSubWindow(sub);
        existing->raise();
        existing->activateWindow();
        return static_cast<TfrmLap *>(existing);
    }
    TfrmLap *form = create();
    ShowAsChild(form);
    // A new form is asked to open maximised through SetWindowStateIfNoMaximizedChild.
    form->SetWindowStateIfNoMaximizedChild(Qt::WindowMaximized);
    return form;
}
