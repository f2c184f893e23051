/*
 * Lists the transactions of one journal source kind with their posting state and posts them into
 * the accounting database, either the current row or all unposted listed rows at once. The source
 * menu and the three display choices feed wantedFilter. Its result, compared with the stored
 * m_filter, decides whether the pending-journal statement is rebuilt or only refreshed. While a
 * batch runs, m_running disables the posting actions and refuses closing, and the batch checks
 * m_stopRequested through its progress callback. The opener shows the form and then calls
 * connectAccounting, and closing or destroying the form closes the accounting connection.
 */
#include "accounting/FormDataJurnalPending.h"

#include "access/MenuIndex.h"
#include "accounting/AccountSettings.h"
#include "accounting/AccountingConnection.h"
#include "accounting/FormSettingDBAkuntansi.h"
#include "accounting/JournalPosting.h"
#include "accounting/JournalSourceKind.h"
#include "forms/CheckColumnDelegate.h"
#include "forms/DataGrid.h"
#include "forms/DateRangePanel.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The values follow the order of the SetColumns list below, so ColPosting is the posted column,
// which gets the check delegate.
enum GridColumn { ColTanggal, ColNomor, ColKeterangan, ColPosting, ColNoJurnal };
}

TfrmDataJurnalPending::TfrmDataJurnalPending(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataJurnalPending"));
    SetMenuIndex(miJurnalPending);
    for (QAction *action : {_Insert, _Edit, _Delete, _Lihat, _Cetak})
        action->setVisible(false);
    SetColumns({{QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 110},
                {QStringLiteral("nomor"), QStringLiteral("Nomor Nota"), 150},
                {QStringLiteral("keterangan"), QStringLiteral("Keterangan"), 560},
                {QStringLiteral("posted"), QStringLiteral("Posting"), 70, Qt::AlignCenter, true},
                {QStringLiteral("nojurnal"), QStringLiteral("No Jurnal"), 120}});
    dbgDaftar->setItemDelegateForColumn(ColPosting, new TCheckColumnDelegate(dbgDaftar));
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        if (qryDaftar->isOpen() && qryDaftar->hasField(QStringLiteral("tanggal")))
            qryDaftar->field(qryDaftar->fieldIndex(QStringLiteral("tanggal"))).displayFormat =
                QStringLiteral("dd MMM yyyy");
    });
    buildOptions();
    pbProses = new QProgressBar(pnlGrid);
    pbProses->setObjectName(QStringLiteral("pbProses"));
    pbProses->setTextVisible(true);
    pbProses->setFormat(QStringLiteral("%v / %m"));
    pbProses->hide();
    pnlGrid->layout()->addWidget(pbProses);
    // Must come after buildOptions, because setSource leads to wantedFilter, which reads the
    // choice from grpFilter. The form starts on the first entry of JournalSources.
    setSource(JournalSources().front().kind);
}

TfrmDataJurnalPending::~TfrmDataJurnalPending()
{
    // Skipped when KxDB is null.
    if (KxDB)
        CloseAccountingConnection();
}

void TfrmDataJurnalPending::buildOptions()
{
    // Above the list: the source and the display choice; in the option
    // panel: the posting buttons.
    auto *top = new QWidget(pnlGrid);
    top->setObjectName(QStringLiteral("pnlSumber"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 4);
    btnSumber = new QToolButton(top);
    btnSumber->setObjectName(QStringLiteral("btnSumber"));
    btnSumber->setText(QStringLiteral("Pilih sumber transaksi"));
    btnSumber->setIcon(ThemeIcon(QStringLiteral("view-list-tree")));
    btnSumber->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnSumber->setPopupMode(QToolButton::InstantPopup);
    btnSumber->setMinimumHeight(40);
    pmSumber = new QMenu(btnSumber);
    int entry = 0;
    for (const TJournalSource &source : JournalSources()) {
        // The passports, visas and fee marketing form the menu's second part,
        // the kinds posted since its third.
        if (entry == JournalSourceFirstColumn || entry == JournalSourceThirdPart)
            pmSumber->addSeparator();
        ++entry;
        const int kind = source.kind;
        // kind is captured by value, so each menu entry keeps its own source after the loop moves
        // on.
        pmSumber->addAction(source.caption, this, [this, kind] { RunGuarded(this, [&] { setSource(kind); }, qryDaftar); });
    }
    btnSumber->setMenu(pmSumber);
    topLayout->addWidget(btnSumber);

    rgOptFilter = new QGroupBox(QStringLiteral("Tampilkan data "), top);
    rgOptFilter->setObjectName(QStringLiteral("rgOptFilter"));
    auto *choices = new QHBoxLayout(rgOptFilter);
    rbBelumPerTanggal = new QRadioButton(QStringLiteral("Belum diposting ke akuntansi per tanggal"), rgOptFilter);
    rbSudahPerTanggal = new QRadioButton(QStringLiteral("Sudah diposting ke akuntansi per tanggal"), rgOptFilter);
    rbSemuaBelum = new QRadioButton(QStringLiteral("Semua data yang BELUM diposting"), rgOptFilter);
    grpFilter = new QButtonGroup(this);
    int id = 0;
    for (QRadioButton *choice : {rbBelumPerTanggal, rbSudahPerTanggal, rbSemuaBelum}) {
        // Button ids 0, 1 and 2 follow this order; they are the choice numbers that wantedFilter
        // and setDisplayChoice use.
        grpFilter->addButton(choice, id++);
        choices->addWidget(choice);
    }
    choices->addStretch();
    rbBelumPerTanggal->setChecked(true);
    topLayout->addWidget(rgOptFilter, 1);
    static_cast<QVBoxLayout *>(pnlGrid->layout())->insertWidget(0, top);
    connect(grpFilter, &QButtonGroup::idToggled, this, [this](int choice, bool checked) {
        // idToggled also fires for the button being unchecked. Only the newly checked one acts, so
        // each switch reloads once.
        if (!checked)
            return;
        // Choice 2 lists every unposted row with byDate false, so the date panel is hidden then.
        // For choices 0 and 1 it shows only while the option panel is open.
        pnlOptTanggal->setVisible(choice != 2 && optionPanelOpen());
        RunGuarded(this, [this] { parametersChanged(); }, qryDaftar);
    });

    auto *options = static_cast<QVBoxLayout *>(pnlOptButton->layout());
    _Posting = new QAction(Glyph(glOk), QStringLiteral("Posting"), this);
    _PostingSemua = new QAction(Glyph(glProcess), QStringLiteral("Posting SEMUA data"), this);
    btnPosting = new QPushButton(_Posting->icon(), _Posting->text(), pnlOptButton);
    btnPosting->setObjectName(QStringLiteral("btnPosting"));
    btnPostingSemua = new QPushButton(_PostingSemua->icon(), _PostingSemua->text(), pnlOptButton);
    btnPostingSemua->setObjectName(QStringLiteral("btnPostingSemua"));
    btnBerhenti = new QPushButton(Glyph(glCancel), QStringLiteral("Berhenti"), pnlOptButton);
    btnBerhenti->setObjectName(QStringLiteral("btnBerhenti"));
    btnBerhenti->setToolTip(QStringLiteral("Hentikan posting setelah data yang sedang diposting"));
    btnBerhenti->hide();
    for (QPushButton *b : {btnPosting, btnPostingSemua, btnBerhenti}) {
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px;"));
        options->addWidget(b);
    }
    // Each button mirrors its action's enabled state, which updateActions sets, and a click
    // triggers the action.
    connect(_Posting, &QAction::changed, btnPosting, [this] { btnPosting->setEnabled(_Posting->isEnabled()); });
    connect(_PostingSemua, &QAction::changed, btnPostingSemua,
            [this] { btnPostingSemua->setEnabled(_PostingSemua->isEnabled()); });
    connect(btnPosting, &QPushButton::clicked, _Posting, &QAction::trigger);
    connect(btnPostingSemua, &QPushButton::clicked, _PostingSemua, &QAction::trigger);
    connect(_Posting, &QAction::triggered, this, [this] { RunGuarded(this, [this] { postCurrent(); }, qryDaftar); });
    connect(_PostingSemua, &QAction::triggered, this,
            [this] { RunGuarded(this, [this] { postAll(); }, qryDaftar); });
    connect(btnBerhenti, &QPushButton::clicked, this, [this] {
        // Only sets the flag that the batch's progress callback reads. The button is disabled so
        // the request is not repeated, and postAll re-enables it for the next batch.
        requestStop();
        btnBerhenti->setEnabled(false);
    });
}

void TfrmDataJurnalPending::setSource(int kind)
{
    const TJournalSource *source = FindJournalSource(kind);
    // An unknown kind leaves the current source and list unchanged.
    if (!source)
        return;
    m_kind = kind;
    SetTitle(QStringLiteral("          Data jurnal :: %1").arg(source->caption), ActionIcon(QStringLiteral("_JurnalPending")));
    setWindowTitle(QStringLiteral("Data jurnal :: %1").arg(source->caption));
    parametersChanged();
}

void TfrmDataJurnalPending::parametersChanged()
{
    // An open list shows the new parameters at once; a closed one opens
    // with them.
    if (qryDaftar->isOpen()) {
        _FilterExecute();
    } else {
        // m_filter is stored together with the SQL, so it always describes the statement that is
        // set.
        m_filter = wantedFilter();
        SetSQL(PendingJournalStatement(m_filter));
    }
}

void TfrmDataJurnalPending::setDisplayChoice(int choice)
{
    if (QAbstractButton *button = grpFilter->button(choice))
        button->setChecked(true);
}

TPendingJournalFilter TfrmDataJurnalPending::wantedFilter() const
{
    const int choice = grpFilter->checkedId();
    const TJournalSource *source = FindJournalSource(m_kind);
    TPendingJournalFilter wanted;
    wanted.source = source ? source->name : QString();
    // Choice 0 gives unposted by date, 1 gives posted by date, and 2 gives unposted with byDate
    // false.
    wanted.posted = choice == 1;
    wanted.byDate = choice != 2;
    wanted.from = dateFrom();
    wanted.to = dateTo();
    return wanted;
}

void TfrmDataJurnalPending::_FilterExecute()
{
    const TPendingJournalFilter wanted = wantedFilter();
    // The procedure runs again only when a parameter changed; the list
    // then comes back to the row it was on.
    if (!(wanted == m_filter) || !qryDaftar->isOpen()) {
        // The current id is read before close, and locate returns to that row when it is still
        // listed.
        const QVariant id = qryDaftar->isOpen() && !qryDaftar->isEmpty() ? qryDaftar->value(QStringLiteral("id"))
                                                                          : QVariant();
        qryDaftar->close();
        m_filter = wanted;
        SetSQL(PendingJournalStatement(m_filter));
        KxDB->RefreshDataset(qryDaftar, 2);
        if (!id.isNull())
            qryDaftar->locate(QStringLiteral("id"), id);
    } else {
        KxDB->RefreshDataset(qryDaftar, 0);
    }
    _OnGetTotal();
    updateActions();
    dbgDaftar->setFocus();
}

void TfrmDataJurnalPending::updateActions()
{
    TfrmDataTrans::updateActions();
    // _Posting is null until buildOptions creates it, so an earlier call only updates the base
    // actions.
    if (!_Posting)
        return;
    const bool rows = listHasRows() && qryDaftar->recNo() >= 0;
    // Posting one row needs no batch running, a current row and posted 0. Posting all needs only
    // no batch and some rows.
    _Posting->setEnabled(!m_running && rows && qryDaftar->asInteger(QStringLiteral("posted")) == 0);
    _PostingSemua->setEnabled(!m_running && listHasRows());
}

bool TfrmDataJurnalPending::postCurrent()
{
    // A missing row or a null id gives false without any message.
    if (!listHasRows() || qryDaftar->recNo() < 0 || qryDaftar->isNull(QStringLiteral("id")))
        return false;
    if (qryDaftar->asInteger(QStringLiteral("posted")) == 1)
        ShowMsg(QStringLiteral("Data sudah diposting ke jurnal"), true);
    // A row is keyed by its id together with idx, and this key goes to PostJournal along with the
    // source kind.
    const TJournalRowKey key{qryDaftar->asInteger(QStringLiteral("id")), int(qryDaftar->asInteger(QStringLiteral("idx")))};
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor even when PostJournal throws, and the success message is
        // reached only when it returns.
        auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        PostJournal(*KxDB->FDBCon, *KxDB->FAkCon, m_kind, key);
        KxDB->RefreshDataset(qryDaftar, 0);
        _OnGetTotal();
        updateActions();
    }
    ShowInfo(QStringLiteral("Data berhasil diposting"));
    return true;
}

int TfrmDataJurnalPending::postAll()
{
    if (!listHasRows() || m_running)
        return 0;
    std::vector<TJournalSourceRow> rows;
    const int cId = qryDaftar->requireField(QStringLiteral("id"));
    const int cIdx = qryDaftar->requireField(QStringLiteral("idx"));
    const int cNomor = qryDaftar->requireField(QStringLiteral("nomor"));
    const int cPosted = qryDaftar->requireField(QStringLiteral("posted"));
    // Walks every loaded row by column index, not just the current one, and keeps those with
    // posted 0. For example, 5 rows with 2 posted give 3 rows and the question "3 data akan
    // diposting ke jurnal. Lanjutkan?".
    for (int r = 0; r < qryDaftar->recordCount(); ++r)
        if (qryDaftar->valueAt(r, cPosted).toInt() == 0)
            rows.push_back({{qryDaftar->valueAt(r, cId).toLongLong(), qryDaftar->valueAt(r, cIdx).toInt()},
                            qryDaftar->textAt(r, cNomor)});
    if (rows.empty())
        return 0;
    // Every row of the list is posted at once: the user agrees to the count
    // first.
    if (!Confirm(QStringLiteral("%1 data akan diposting ke jurnal. Lanjutkan?").arg(int(rows.size()))))
        return 0;
    // Remembered so the list can return to this row after the reload in the finish guard.
    const QVariant currentId = qryDaftar->recNo() >= 0 ? qryDaftar->value(QStringLiteral("id")) : QVariant();
    m_running = true;
    m_stopRequested = false;
    pbProses->setRange(0, int(rows.size()));
    pbProses->setValue(0);
    pbProses->show();
    btnBerhenti->setEnabled(true);
    btnBerhenti->show();
    // Grid repainting pauses while rows are posted, and the finish guard turns it back on.
    dbgDaftar->setUpdatesEnabled(false);
    updateActions();
    TJournalBatchResult result;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Runs both on a normal end and when PostJournalBatch throws, so the cursor, progress bar,
        // Berhenti, m_running and grid updates are restored either way.
        auto finish = qScopeGuard([&] {
            QApplication::restoreOverrideCursor();
            pbProses->hide();
            btnBerhenti->hide();
            m_running = false;
            // Earlier chunks stay posted even when a later one failed.
            KxDB->RefreshDataset(qryDaftar, 0);
            if (!currentId.isNull())
                qryDaftar->locate(QStringLiteral("id"), currentId);
            dbgDaftar->setUpdatesEnabled(true);
            _OnGetTotal();
            updateActions();
        });
        result = PostJournalBatch(*KxDB->FDBCon, *KxDB->FAkCon, m_kind, rows, [this](int done, int) {
            pbProses->setValue(done);
            // Processing events here lets a Berhenti click reach requestStop during the batch.
            // Returning false hands the stop request back to PostJournalBatch.
            QApplication::processEvents();
            return !m_stopRequested;
        });
    }
    // result.stopped chooses the message, and both messages report result.posted.
    ShowInfo(result.stopped ? QStringLiteral("Posting dihentikan: %1 data sudah diposting").arg(result.posted)
                            : QStringLiteral("%1 data berhasil diposting").arg(result.posted));
    return result.posted;
}

void TfrmDataJurnalPending::connectAccounting()
{
    // Account settings are seeded only when the accounting database connected.
    if (ConnectAccountingDatabase(this))
        SeedAccountSettings(*KxDB->FDBCon);
}

void TfrmDataJurnalPending::closeEvent(QCloseEvent *event)
{
    // A batch in progress ends with "Berhenti" first.
    if (m_running) {
        // The close is refused while m_running is set, so the batch must end first, for example
        // through Berhenti.
        event->ignore();
        return;
    }
    CloseAccountingConnection();
    TfrmDataTrans::closeEvent(event);
}

void ShowDataJurnalPending()
{
    auto *form = ShowListForm<TfrmDataJurnalPending>(miJurnalPending);
    // connectAccounting runs only after the form is shown, wrapped in RunGuarded with the form.
    RunGuarded(form, [form] { form->connectAccounting(); });
}
