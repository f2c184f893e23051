/*
 * Implements the common list form: a search box and action buttons above a grid bound to the
 * dataset qryDaftar, a footer with the row count, and a stacked panel that swaps the grid for a
 * report preview. Descendants set it up with SetSQL, SetColumns, SetMenuIndex (which caches the
 * user's rights) and optional report, pick and audit settings, then call openList. Each action
 * runs its _…Execute handler through RunGuarded, and the handlers check the rights themselves.
 * updateActions recomputes enabling whenever the dataset's state, current row or data change.
 * Typing filters at once and rereads the rows after a 300 ms pause.
 */
#include "forms/FormData.h"

#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/FormRiwayatAudit.h"
#include "forms/Glyphs.h"
#include "forms/GridFooter.h"
#include "forms/ListReport.h"
#include "forms/SaveAnnouncer.h"
#include "forms/SheetFileDialog.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/FieldFormats.h"
#include "units/KxDB.h"
#include "units/Messages.h"
#include "units/SheetWriter.h"
#include "units/SqlLiterals.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString NoRightMessage = QStringLiteral("Anda tidak diperkenankan mengakses menu ini");

// One comparison in a filter expression; numeric is true only for an unquoted number, which is
// then compared as a Decimal.
struct FilterTerm
{
    QString field;
    QString op;
    QString value;
    bool numeric;
};

// "kolom=nilai AND kolom2<>'teks'": the small filter language of the lists.
std::vector<FilterTerm> parseFilter(const QString &expression)
{
    std::vector<FilterTerm> terms;
    static const QRegularExpression term(
        QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_.]*)\s*(<>|!=|<=|>=|=|<|>)\s*('(?:[^']|'')*'|[-+0-9.]+|null)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression andSplit(QStringLiteral(R"(\s+and\s+)"), QRegularExpression::CaseInsensitiveOption);
    // Splits on AND (in any case, with spaces around it) and matches each part whole. For example,
    // "harga>=100 and status='lunas'" gives {harga, >=, 100, numeric} and {status, =, lunas,
    // text}. A part that fails the pattern throws, so one bad term rejects the whole expression.
    for (const QString &part : expression.split(andSplit, Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = term.match(part);
        if (!m.hasMatch())
            throw EProgramError(QStringLiteral("Filter tidak dikenali: %1").arg(part));
        QString value = m.captured(3);
        const bool quoted = value.startsWith(QLatin1Char('\''));
        if (quoted)
            value = value.mid(1, value.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        // A value that reads null is marked not numeric, and for it the filter function tests
        // null-ness.
        terms.push_back({m.captured(1), m.captured(2), value, !quoted && value.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0});
    }
    return terms;
}

// Maps a three-way result (negative, zero or positive) onto the operator; anything not matched
// above is treated as >=, the last operator the pattern allows.
bool compare(int cmp, const QString &op)
{
    if (op == QLatin1String("="))
        return cmp == 0;
    if (op == QLatin1String("<>") || op == QLatin1String("!="))
        return cmp != 0;
    if (op == QLatin1String("<"))
        return cmp < 0;
    if (op == QLatin1String(">"))
        return cmp > 0;
    if (op == QLatin1String("<="))
        return cmp <= 0;
    return cmp >= 0;
}

// The filters that leave rows out of the list, as the user set them: the
// search box, the list's filter expression, and what a descendant with
// search boxes of its own says in the property "jelavaActiveFilter" (the
// name searched in the pilgrim register).
QStringList activeFilters(const TfrmData *form)
{
    QStringList filters;
    // A descendant's own description comes first, then the search box, then the filter expression.
    const QString own = form->property("jelavaActiveFilter").toString().trimmed();
    if (!own.isEmpty())
        filters << own;
    const QString keyword = form->edtKeyword->text().trimmed();
    // The keyword counts only while the dataset is actually filtered by it.
    if (!keyword.isEmpty() && form->qryDaftar->filtered())
        filters << QStringLiteral("Pencarian \"%1\"").arg(keyword);
    if (!form->filterText().trimmed().isEmpty())
        filters << form->filterText().trimmed();
    return filters;
}

// A printed list says in its title line when rows are left out.
QString reportTitle(const TfrmData *form)
{
    const QStringList filters = activeFilters(form);
    // For example, a list titled Jamaah searched for "abc" prints as Jamaah (Filter: Pencarian
    // "abc").
    return filters.isEmpty() ? form->titleText()
                             : QStringLiteral("%1 (Filter: %2)").arg(form->titleText(), filters.join(QStringLiteral("; ")));
}

} // namespace

TfrmData::TfrmData(QWidget *parent)
    : TfrmBase(parent)
    , qryDaftar(new TKxDataset(KxDB ? KxDB->FDBCon : nullptr, this))
{
    setMinimumSize(800, 500);
    resize(800, 560);
    // Parameters in this form's SQL are marked with a tilde.
    qryDaftar->setParamMarker(QLatin1Char('~'));
    buildTools();
    buildActions();

    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { updateActions(); });
    // A save made in another window may change what this list shows.
    connect(&TSaveAnnouncer::instance(), &TSaveAnnouncer::saved, this, [this] { refreshAfterSave(); });
    connect(qryDaftar, &TKxDataset::stateChanged, this, [this] {
        // stateChanged is a hook that is empty in this class; it runs before updateActions so that
        // a descendant's changes are in place when enabling is recomputed.
        stateChanged();
        updateActions();
    });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        // Formats are reapplied after each reread, except while a row is being edited.
        if (qryDaftar->isOpen() && !qryDaftar->isEditing())
            SetFieldFormats(*qryDaftar);
        updateActions();
    });
    // After a post the search is cleared so that the saved row shows.
    qryDaftar->AfterPost.push_back([this](TKxDataset &) {
        if (!edtKeyword->text().isEmpty()) {
            // Blocking the box's signals keeps keywordChanged from running, so clearing the box
            // starts no delayed reread; filtering is switched off directly instead.
            QSignalBlocker block(edtKeyword);
            edtKeyword->clear();
            qryDaftar->setFiltered(false);
            qryDaftar->setFilterKeyword(QString());
        }
    });
    updateActions();
}

TfrmData::~TfrmData()
{
    // Report windows are closed explicitly before the form goes away.
    if (m_report)
        m_report->closeWindows();
}

void TfrmData::buildTools()
{
    pnlBottom = new QWidget(body());
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(45);
    auto *tools = new QHBoxLayout(pnlBottom);
    tools->setContentsMargins(2, 4, 2, 4);

    pnlCari = new QWidget(pnlBottom);
    auto *cari = new QHBoxLayout(pnlCari);
    cari->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("Pencarian"), pnlCari);
    edtKeyword = new QLineEdit(pnlCari);
    edtKeyword->setObjectName(QStringLiteral("edtKeyword"));
    edtKeyword->setClearButtonEnabled(true);
    edtKeyword->setPlaceholderText(QStringLiteral("Ketik untuk mencari..."));
    edtKeyword->setMinimumWidth(220);
    QFont keywordFont = edtKeyword->font();
    keywordFont.setPointSize(11);
    edtKeyword->setFont(keywordFont);
    edtKeyword->addAction(Glyph(glSearch), QLineEdit::LeadingPosition);
    // eventFilter handles Down, Enter and key releases in the search box.
    edtKeyword->installEventFilter(this);
    btnRefresh = new QPushButton(Glyph(glRefresh), QStringLiteral("Refresh"), pnlCari);
    btnPilih = new QPushButton(Glyph(glOk), QStringLiteral("&Pilih"), pnlCari);
    // Pilih shows only in pick mode; see SetPickMode.
    btnPilih->hide();
    btnEkspor = new QPushButton(pnlCari);
    btnEkspor->setObjectName(QStringLiteral("btnEkspor"));
    cari->addWidget(label);
    cari->addWidget(edtKeyword, 1);
    cari->addWidget(btnRefresh);
    cari->addWidget(btnPilih);
    cari->addWidget(btnEkspor);
    tools->addWidget(pnlCari, 1);

    pnlButton = new QWidget(pnlBottom);
    pnlButton->setMinimumWidth(330);
    pnlButton->setFixedHeight(37);
    auto *buttons = new QHBoxLayout(pnlButton);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnTambah = new QPushButton(pnlButton);
    btnUbah = new QPushButton(pnlButton);
    btnHapus = new QPushButton(pnlButton);
    btnCetak = new QPushButton(pnlButton);
    btnRiwayat = new QPushButton(pnlButton);
    btnRiwayat->setObjectName(QStringLiteral("btnRiwayat"));
    for (QPushButton *b : {btnTambah, btnUbah, btnHapus, btnCetak, btnRiwayat})
        buttons->addWidget(b);
    // Refresh and Pilih stay in the search panel: adding them to this
    // layout would move them into the button panel, which a pick dialog
    // hides from users without the view right.
    for (QPushButton *b : {btnTambah, btnUbah, btnHapus, btnCetak, btnRiwayat, btnRefresh, btnPilih, btnEkspor})
        b->setAutoDefault(false);
    tools->addWidget(pnlButton);
    bodyLayout()->addWidget(pnlBottom);

    pnlData = new QWidget(body());
    auto *dataOuter = new QVBoxLayout(pnlData);
    dataOuter->setContentsMargins(0, 0, 0, 0);
    stkData = new QStackedWidget(pnlData);
    dataOuter->addWidget(stkData);
    auto *listPage = new QWidget(stkData);
    dataLayout = new QHBoxLayout(listPage);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->setSpacing(6);
    pnlGrid = new QWidget(listPage);
    auto *gridLayout = new QVBoxLayout(pnlGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    dbgDaftar = new TKxGrid(pnlGrid);
    dbgDaftar->setObjectName(QStringLiteral("dbgDaftar"));
    dbgDaftar->setDataset(qryDaftar);
    ftrDaftar = new TKxFooter(dbgDaftar, pnlGrid);
    gridLayout->addWidget(dbgDaftar, 1);
    gridLayout->addWidget(ftrDaftar);
    dataLayout->addWidget(pnlGrid, 1);
    stkData->addWidget(listPage);
    // Page 1 of the stack holds the report preview, and showPreviewPage switches between it and
    // the list on page 0.
    pnlPreview = new QWidget(stkData);
    pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
    auto *previewLayout = new QVBoxLayout(pnlPreview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    stkData->addWidget(pnlPreview);
    // The preview's own close button removes it from the panel: the list
    // comes back as it was.
    pnlPreview->installEventFilter(this);
    bodyLayout()->addWidget(pnlData, 1);

    tmrCari = new QTimer(this);
    // Single-shot at 300 ms: each restart pushes the reread back, so the rows are read only once
    // typing pauses.
    tmrCari->setSingleShot(true);
    tmrCari->setInterval(300);
    connect(tmrCari, &QTimer::timeout, this, [this] { RunGuarded(this, [this] { searchTimerFired(); }, qryDaftar); });
    connect(edtKeyword, &QLineEdit::textChanged, this, &TfrmData::keywordChanged);
    connect(dbgDaftar, &TKxGrid::sortRequested, this, [this](const QString &field) {
        // Sorting goes through KxDB rather than the grid, guarded like the actions.
        RunGuarded(this, [&] { KxDB->SortDataset(qryDaftar, field); }, qryDaftar);
    });
    connect(dbgDaftar, &TKxGrid::rowActivated, this, [this](bool byMouse) {
        // Activating a row picks it in pick mode; otherwise only a mouse activation opens it for
        // editing.
        if (_Pilih->isVisible() && _Pilih->isEnabled())
            trigger(_Pilih);
        else if (byMouse && _Edit->isVisible() && _Edit->isEnabled())
            trigger(_Edit);
    });
    // Tab in the grid picks the row when picking is possible, and otherwise does nothing here.
    connect(dbgDaftar, &TKxGrid::tabPressed, this, [this] {
        if (_Pilih->isVisible() && _Pilih->isEnabled())
            trigger(_Pilih);
    });
}

void TfrmData::buildActions()
{
    // The keys reach the handlers even while an action is disabled, so
    // that a missing right is explained instead of ignored; the handlers
    // make their own checks.
    auto make = [this](const QString &text, int glyph, const QKeySequence &shortcut, const QString &hint) {
        // Each action gets its glyph, text and a tooltip naming its key; an empty hint reuses the
        // text without its & marker, so "&Tambah" becomes "Tambah" plus the key in brackets.
        auto *action = new QAction(Glyph(glyph), text, this);
        QString tip = hint.isEmpty() ? QString(text).remove(QLatin1Char('&')) : hint;
        if (!shortcut.isEmpty()) {
            tip += QStringLiteral(" (%1)").arg(shortcut.toString(QKeySequence::NativeText));
            // The shortcut works while focus is anywhere inside this form, and it calls trigger()
            // so that disabled actions still reach their handler.
            auto *key = new QShortcut(shortcut, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
            connect(key, &QShortcut::activated, this, [this, action] {
                // Picking waits for the search to settle.
                if (action->isVisible() && (action != _Pilih || action->isEnabled()))
                    trigger(action);
            });
        }
        action->setToolTip(tip);
        return action;
    };
    _Refresh = make(QStringLiteral("Refresh"), glRefresh, QKeySequence(Qt::Key_F5), QString());
    _Insert = make(QStringLiteral("&Tambah"), glInsert, QKeySequence(Qt::Key_Insert), QString());
    _Edit = make(QStringLiteral("&Ubah"), glEdit, QKeySequence(Qt::Key_F2), QStringLiteral("Ubah"));
    _Delete = make(QStringLiteral("&Hapus"), glDelete, QKeySequence(Qt::SHIFT | Qt::Key_Delete), QStringLiteral("Hapus"));
    _Cetak = make(QStringLiteral("Cetak"), glPrint, QKeySequence(Qt::CTRL | Qt::Key_P), QStringLiteral("Cetak Laporan"));
    _Lihat = make(QStringLiteral("Lihat Detail"), glDetail, QKeySequence(), QStringLiteral("Lihat Detail"));
    _Layout = make(QStringLiteral("Layout"), glLayout, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12),
                   QStringLiteral("Atur Layout Laporan"));
    // Ctrl+Return picks, because the base form's Enter handling leaves Ctrl+Enter alone.
    _Pilih = make(QStringLiteral("&Pilih"), glOk, QKeySequence(Qt::CTRL | Qt::Key_Return), QString());
    _Ekspor = make(QStringLiteral("Excel"), glSave, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                   QStringLiteral("Simpan daftar ke Excel (.xlsx)"));
    _Riwayat = make(QStringLiteral("Riwayat"), glDetail, QKeySequence(Qt::CTRL | Qt::Key_H),
                    QStringLiteral("Riwayat perubahan data ini"));
    // Print, pick and history appear through SetReport, SetPickMode and SetAuditTable.
    _Cetak->setVisible(false);
    _Lihat->setVisible(false);
    _Pilih->setVisible(false);
    _Riwayat->setVisible(false);

    connect(_Refresh, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _RefreshExecute(); }, qryDaftar); });
    connect(_Insert, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _InsertExecute(); }, qryDaftar); });
    connect(_Edit, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _EditExecute(); }, qryDaftar); });
    connect(_Delete, &QAction::triggered, this, [this] {
        RunGuarded(
            this,
            [this] {
                // A delete is a write whichever way the form does it (the
                // list's row, or a service): a lost link keeps the row and
                // says it was not deleted, never silently rereads the list.
                try {
                    _DeleteExecute();
                } catch (const EDatabaseError &e) {
                    // Only a lost connection that is not an unknown-commit case is handled here;
                    // every other database error, and a commit whose outcome is unknown, goes on
                    // to RunGuarded.
                    if (!e.isConnectionLost() || dynamic_cast<const ECommitUnknown *>(&e))
                        throw;
                    KxDB->TranslateDataError(nullptr, e);
                    Abort();
                }
            },
            qryDaftar);
    });
    connect(_Cetak, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _CetakExecute(); }, qryDaftar); });
    connect(_Lihat, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _LihatExecute(); }, qryDaftar); });
    connect(_Layout, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _LayoutExecute(); }, qryDaftar); });
    connect(_Pilih, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _PilihExecute(); }, qryDaftar); });
    connect(_Ekspor, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _EksporExecute(); }, qryDaftar); });
    connect(_Riwayat, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _RiwayatExecute(); }, qryDaftar); });

    // Buttons follow their actions (text, icon, enabled, visible).
    auto bind = [](QPushButton *button, QAction *action) {
        // Copies the action's text, icon, tooltip, enabled state and visibility to the button; it
        // runs once now and again on every change of the action.
        auto sync = [button, action] {
            button->setText(action->text());
            button->setIcon(action->icon());
            button->setToolTip(action->toolTip());
            button->setEnabled(action->isEnabled());
            button->setVisible(action->isVisible());
        };
        sync();
        QObject::connect(action, &QAction::changed, button, sync);
        QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    };
    bind(btnTambah, _Insert);
    bind(btnUbah, _Edit);
    bind(btnHapus, _Delete);
    bind(btnCetak, _Cetak);
    bind(btnEkspor, _Ekspor);
    bind(btnRiwayat, _Riwayat);
    // Refresh and Pilih keep their own text and visibility, which SetPickMode sets; Pilih's button
    // follows only the enabled state.
    connect(btnRefresh, &QPushButton::clicked, _Refresh, &QAction::trigger);
    connect(btnPilih, &QPushButton::clicked, _Pilih, &QAction::trigger);
    connect(_Pilih, &QAction::changed, btnPilih, [this] { btnPilih->setEnabled(_Pilih->isEnabled()); });

    pmDaftar = new QMenu(this);
    pmDaftar->addAction(_Refresh);
    pmDaftar->addSeparator();
    pmDaftar->addAction(_Insert);
    pmDaftar->addAction(_Edit);
    pmDaftar->addAction(_Delete);
    pmDaftar->addSeparator();
    pmDaftar->addAction(_Cetak);
    pmDaftar->addAction(_Ekspor);
    pmDaftar->addAction(_Riwayat);
    // The grid's right-click menu offers the same actions and opens at the click point.
    dbgDaftar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgDaftar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmDaftar->popup(dbgDaftar->viewport()->mapToGlobal(pos)); });
}

// QAction::trigger does nothing while an action is disabled, so the signal is emitted directly
// instead.
void TfrmData::trigger(QAction *action)
{
    // Runs the handler whether or not the action is enabled: the handler
    // checks the rights and says what is missing.
    emit action->triggered(false);
}

// ---------------------------------------------------------------- set-up

void TfrmData::SetSQL(const QString &sql)
{
    // The base query is kept apart from m_listSQL, which SetListSQL compares against.
    m_baseSQL = sql;
    qryDaftar->setSQL(sql);
}

void TfrmData::SetColumns(const std::vector<TKxGridColumn> &columns)
{
    dbgDaftar->setColumns(columns);
}

void TfrmData::SetMenuIndex(int menuIndex)
{
    m_menuIndex = menuIndex;
    // Rights are read once here, and updateActions and the handlers use the cached flags.
    m_canView = HasRight(menuIndex, rmView);
    m_canInsert = HasRight(menuIndex, rmInsert);
    m_canEdit = HasRight(menuIndex, rmEdit);
    m_canDelete = HasRight(menuIndex, rmDelete);
    m_canPrint = HasRight(menuIndex, rmPrint);
    updateActions();
}

void TfrmData::SetReport(const QString &templateFile, const QString &alias, TKxDataset *dataset)
{
    // An empty template leaves the form without printing, and _Cetak stays hidden.
    if (templateFile.isEmpty())
        return;
    _Cetak->setVisible(true);
    // The report object is created once; a null result leaves printing disabled, since
    // updateActions requires m_report.
    if (!m_report) {
        m_report = CreateListReport(this);
        if (m_report)
            m_report->OnPrepare = [this] { _OnPrepareReport(); };
    }
    // With no dataset given, the report prints the list itself.
    m_reportDataset = dataset ? dataset : qryDaftar;
    if (m_report) {
        m_report->setTemplate(templateFile, alias);
        m_report->setPreviewIn(pnlPreview);
        m_report->setDataset(m_reportDataset);
    }
    updateActions();
}

void TfrmData::SetReportDataset(TKxDataset *dataset)
{
    m_reportDataset = dataset;
    if (m_report)
        m_report->setDataset(dataset);
}

void TfrmData::SetPickMode(bool on)
{
    m_pickMode = on;
    setProperty("jelavaPicker", on);
    _Pilih->setVisible(on);
    btnPilih->setVisible(on);
    // In pick mode the Pilih button takes focus, so that Enter in the search box can move to it.
    btnPilih->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    btnRefresh->setVisible(!on);
    updateActions();
}

void TfrmData::SetFilterText(const QString &expression)
{
    // Stored first, then compiled into the dataset's filter function; the footer count follows.
    m_filterText = expression;
    applyFilterText();
    _OnGetTotal();
}

void TfrmData::applyFilterText()
{
    if (m_filterText.trimmed().isEmpty()) {
        // An empty expression removes the function, so every row shows again.
        qryDaftar->setFilterFunction(nullptr);
        return;
    }
    const std::vector<FilterTerm> terms = parseFilter(m_filterText);
    qryDaftar->setFilterFunction([terms](const TKxDataset::Record &r) {
        for (const FilterTerm &t : terms) {
            // A qualified name such as t.kode is looked up by its last part, kode; an unknown
            // field hides every row.
            const int column = r.dataset->fieldIndex(t.field.section(QLatin1Char('.'), -1));
            if (column < 0)
                return false;
            if (t.value.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 && t.numeric == false
                && !t.value.startsWith(QLatin1Char('\''))) {
                // Null-ness becomes 0 for null and 1 otherwise, so "kolom=null" keeps null rows
                // and "kolom<>null" keeps the rest.
                if (!compare(r.isNull(column) ? 0 : 1, t.op))
                    return false;
                continue;
            }
            // For any other term a null cell never matches, whatever the operator.
            if (r.isNull(column))
                return false;
            const std::string_view raw = r.raw(column);
            const QString have = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
            int cmp;
            // Numbers compare as Decimals, so 9 < 10 holds even though "9" sorts after "10" as
            // text; text compares ignoring case.
            if (t.numeric) {
                const Decimal a = Decimal::fromText(have);
                const Decimal b = Decimal::fromText(t.value);
                cmp = a < b ? -1 : (a > b ? 1 : 0);
            } else {
                cmp = have.compare(t.value, Qt::CaseInsensitive);
            }
            if (!compare(cmp, t.op))
                return false;
        }
        return true;
    });
}

void TfrmData::SetFooter(const QStringList &columns, const QStringList &texts, const QList<Qt::Alignment> &alignments,
                         bool simple)
{
    ftrDaftar->SetFooter(columns, texts, alignments, simple);
}

void TfrmData::SetAuditTable(const QString &table, const QString &keyColumn)
{
    m_auditTable = table;
    m_auditKeyColumn = keyColumn;
    _Riwayat->setVisible(!table.isEmpty());
    updateActions();
}

void TfrmData::openList()
{
    // isHidden, not isVisible: a pick dialog opens its list before it is
    // shown, when no child counts as visible yet.
    pnlBottom->setVisible(!pnlCari->isHidden() || !pnlButton->isHidden());
    // Reads the rows for the first time, then updates the footer count and the enabling.
    KxDB->RefreshDataset(qryDaftar, 2);
    _OnGetTotal();
    updateActions();
}

bool TfrmData::listHasRows() const
{
    // True only for an open dataset with at least one row; the row-dependent actions and handlers
    // check this.
    return qryDaftar->isOpen() && !qryDaftar->isEmpty();
}

void TfrmData::SetListSQL(const QString &sql)
{
    // Repeated calls with the same text do nothing, so the dataset gets new SQL only when it
    // differs.
    if (sql == m_listSQL)
        return;
    m_listSQL = sql;
    qryDaftar->setSQL(sql);
}

QVariant TfrmData::CurrentKey(const QString &column) const
{
    // An invalid QVariant means there is no current row; otherwise the key column is read as an
    // integer.
    if (!listHasRows() || qryDaftar->recNo() < 0)
        return QVariant();
    return QVariant(qryDaftar->asInteger(column));
}

// ---------------------------------------------------------------- search

bool TfrmData::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlPreview && event->type() == QEvent::ChildRemoved) {
        // Deferred to the event loop so that the check runs after the removal has finished.
        QTimer::singleShot(0, this, [this] {
            if (stkData->currentIndex() == 1 && !(m_report && m_report->isOpen()))
                showPreviewPage(false);
        });
    }
    if (watched == edtKeyword) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Down) {
                dbgDaftar->setFocus();
                return true;
            }
            // Enter never leaves the search box except to the Pilih button, and only when picking
            // is possible; otherwise it is swallowed, so the base form's Enter walk does not run.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (_Pilih->isVisible() && _Pilih->isEnabled())
                    btnPilih->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Every other key release restarts the 300 ms wait, so a held or repeated key keeps
            // postponing the reread.
            if (key->key() != Qt::Key_Down && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter
                && key->key() != Qt::Key_Tab)
                startSearchTimer();
        }
    }
    return TfrmBase::eventFilter(watched, event);
}

void TfrmData::keywordChanged(const QString &text)
{
    // Filtering goes on with the first character and off at once when the
    // box is emptied; the rows are read again only when typing pauses.
    if (text.isEmpty()) {
        tmrCari->stop();
        qryDaftar->setFilterKeyword(QString());
        qryDaftar->setFiltered(false);
        _Pilih->setEnabled(true);
        _OnGetTotal();
        updateActions();
    } else if (!qryDaftar->filtered()) {
        // Only the first character switches filtering on; later characters just restart the timer,
        // and searchTimerFired brings the keyword up to date.
        qryDaftar->setFilterKeyword(text);
        qryDaftar->setFiltered(true);
        _OnGetTotal();
    }
    // For an empty box the timer is started and stopped at once, leaving no reread pending.
    startSearchTimer();
    if (text.isEmpty())
        tmrCari->stop();
}

void TfrmData::startSearchTimer()
{
    // Picking is blocked while a reread is pending, so a pick never takes a row from a list that
    // is about to change.
    _Pilih->setEnabled(false);
    tmrCari->start();
}

void TfrmData::searchTimerFired()
{
    tmrCari->stop();
    _Pilih->setEnabled(true);
    // The keyword is read from the box now, as it may have changed since filtering began.
    qryDaftar->setFilterKeyword(edtKeyword->text());
    qryDaftar->setFiltered(!edtKeyword->text().isEmpty());
    KxDB->RefreshDataset(qryDaftar, 0);
    _OnGetTotal();
    updateActions();
}

// ---------------------------------------------------------------- enabling

void TfrmData::updateActions()
{
    const bool rows = listHasRows();
    const bool editing = qryDaftar->isEditing();
    // Each action needs to be visible and to have its right granted; the row-dependent ones also
    // need an open, non-empty list.
    _Insert->setEnabled(_Insert->isVisible() && m_canInsert);
    _Lihat->setEnabled(_Lihat->isVisible() && m_canView && rows);
    _Edit->setEnabled(_Edit->isVisible() && m_canEdit && rows);
    _Delete->setEnabled(_Delete->isVisible() && m_canDelete && rows);
    _Cetak->setEnabled(_Cetak->isVisible() && m_canPrint && m_report && rows);
    // Export depends only on the print right and on rows, not on its own visibility.
    _Ekspor->setEnabled(m_canPrint && rows);
    _Riwayat->setEnabled(_Riwayat->isVisible() && m_canView && rows && !editing);
    // While a search is pending, Pilih stays as startSearchTimer left it: disabled.
    if (!tmrCari->isActive())
        _Pilih->setEnabled(!editing);
}

void TfrmData::stateChanged()
{
}

// ---------------------------------------------------------------- actions

void TfrmData::refreshAfterSave()
{
    // A picker is read when it opens; a row being edited keeps its input.
    if (!isVisible() || m_pickMode || !qryDaftar->isOpen() || qryDaftar->isEditing())
        return;
    // Goes through RunGuarded, like a Refresh click.
    RunGuarded(this, [this] { _RefreshExecute(); }, qryDaftar);
}

void TfrmData::_RefreshExecute()
{
    // Stopping the timer lets updateActions below enable Pilih again.
    tmrCari->stop();
    KxDB->RefreshDataset(qryDaftar, 0);
    dbgDaftar->clearSelection();
    // After the reread, the grid's selection is put back on the dataset's current row.
    dbgDaftar->selectRow(qryDaftar->recNo());
    _OnGetTotal();
    updateActions();
}

void TfrmData::_InsertExecute()
{
    // _InsertExecute, _EditExecute and _LihatExecute only check the right here; they do not change
    // the list themselves.
    if (!m_canInsert)
        ShowError(NoRightMessage, true);
}

void TfrmData::_EditExecute()
{
    // Without rows there is nothing to edit, so no message is shown.
    if (listHasRows() && !m_canEdit)
        ShowError(NoRightMessage, true);
}

void TfrmData::_DeleteExecute()
{
    // An empty list stops first, then the right is checked, then the user must confirm, and only
    // then does _OnDelete remove the row.
    if (!listHasRows())
        Abort();
    if (!m_canDelete)
        ShowError(NoRightMessage, true);
    if (!Confirm(QStringLiteral("Yakin ingin menghapus data?")))
        Abort();
    _OnDelete();
    _OnGetTotal();
    updateActions();
}

void TfrmData::_OnDelete()
{
    qryDaftar->deleteRecord();
}

void TfrmData::_LihatExecute()
{
    if (!m_canView)
        ShowError(NoRightMessage, true);
}

void TfrmData::_CetakExecute()
{
    // The list is reread before printing so the report shows current rows; a closed or empty
    // report dataset then ends the print quietly.
    if (m_reportDataset)
        _RefreshExecute();
    if (m_reportDataset && (!m_reportDataset->isOpen() || m_reportDataset->isEmpty()))
        return;
    if (!m_canPrint)
        ShowError(NoRightMessage, true);
    if (!m_report)
        ShowMsg(QStringLiteral("Komponen laporan belum tersedia"), true);
    // The preview page is shown first, since the report draws its preview into pnlPreview; if no
    // preview window stays open, the list comes back.
    showPreviewPage(true);
    m_report->preview();
    if (!m_report->isOpen())
        showPreviewPage(false);
}

void TfrmData::_LayoutExecute()
{
    // The designer shows the data of the list: the print right opens it
    // (saving a template is for the administrator level, the designer
    // checks that itself).
    if (!m_canPrint)
        ShowError(NoRightMessage, true);
    if (!m_report)
        ShowMsg(QStringLiteral("Komponen laporan belum tersedia"), true);
    // The designer works on the same report object, so it edits the template set by SetReport.
    m_report->design();
}

void TfrmData::_PilihExecute()
{
    if (!listHasRows()) {
        edtKeyword->setFocus();
        return;
    }
    if (qryDaftar->isEditing())
        return;
    // Accepting closes the pick dialog, and the current row of qryDaftar is the one picked.
    accept();
}

void TfrmData::_EksporExecute()
{
    if (!listHasRows())
        Abort();
    if (!m_canPrint)
        ShowError(NoRightMessage, true);
    const QString path = AskSheetFile(this, QStringLiteral("Simpan ke Excel"), windowTitle());
    // An empty path ends the export without writing.
    if (path.isEmpty())
        Abort();
    exportList(path);
    ShowInfo(QStringLiteral("Daftar disimpan ke %1").arg(QDir::toNativeSeparators(path)));
}

void TfrmData::_RiwayatExecute()
{
    // Without an audit table, rows or a current record there is nothing to show.
    if (m_auditTable.isEmpty() || !listHasRows() || qryDaftar->recNo() < 0)
        Abort();
    if (!m_canView)
        ShowError(NoRightMessage, true);
    // The document is named as the list names it: its number when the
    // list shows one, else its key.
    const QString key = qryDaftar->text(m_auditKeyColumn);
    // For example, key 17 with nomor A-5 is shown as "<title> A-5"; without a nomor field it is
    // shown as "<title> 17".
    const QString nomor = qryDaftar->hasField(QStringLiteral("nomor")) ? qryDaftar->text(QStringLiteral("nomor")) : QString();
    ShowRiwayatAudit(this, m_auditTable, key, QStringLiteral("%1 %2").arg(titleText(), nomor.isEmpty() ? key : nomor));
}

QStringList TfrmData::exportFilter() const
{
    QStringList lines;
    if (!edtKeyword->text().trimmed().isEmpty())
        lines << QStringLiteral("Pencarian: %1").arg(edtKeyword->text().trimmed());
    return lines;
}

TSheetTable TfrmData::exportTable() const
{
    TSheetTable table;
    // Spreadsheet sheet names are limited to 31 characters.
    table.sheetName = windowTitle().left(31);
    table.heading << windowTitle() << exportFilter();
    const TKxDatasetModel *model = dbgDaftar->datasetModel();
    const QHeaderView *header = dbgDaftar->horizontalHeader();
    // The columns as the grid shows them: in their visual order, the
    // hidden ones left out.
    std::vector<int> fields;
    std::vector<QString> names;
    // Walks the header in visual order so that moved columns export where the user put them;
    // hidden columns and columns not tied to a dataset field are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical) || model->fieldOfColumn(logical) < 0)
            continue;
        fields.push_back(model->fieldOfColumn(logical));
        // The grid's field names, kept in the same order, are used to look up the footer panels
        // below.
        names.push_back(dbgDaftar->fieldOfColumn(logical));
        table.columns.push_back({model->headerData(logical, Qt::Horizontal).toString(), 0});
    }
    if (!qryDaftar->isOpen())
        return table;
    // Rows are read from the dataset, not the grid, in record order, and a null cell becomes an
    // invalid QVariant.
    for (int r = 0; r < qryDaftar->recordCount(); ++r) {
        std::vector<QVariant> row;
        for (int field : fields)
            row.push_back(qryDaftar->isNullAt(r, field) ? QVariant() : qryDaftar->valueAt(r, field));
        table.rows.push_back(std::move(row));
    }
    // The footer: its panels under their columns as the totals row; its one
    // text ("12 data") says what the list holds, above the table, so that a
    // list saved and read again has only its rows under the headings.
    if (ftrDaftar->simpleMode()) {
        if (!ftrDaftar->simpleText().isEmpty())
            table.heading << ftrDaftar->simpleText();
    } else {
        bool any = false;
        for (const QString &name : names) {
            const QString text = ftrDaftar->panelText(name);
            table.totals.push_back(text.isEmpty() ? QVariant() : QVariant(text));
            any = any || !text.isEmpty();
        }
        // No totals row is written when every panel is empty.
        if (!any)
            table.totals.clear();
    }
    return table;
}

void TfrmData::exportList(const QString &path) const
{
    WriteSheetXlsx(exportTable(), path);
}

void TfrmData::_OnGetTotal()
{
    if (!qryDaftar->isOpen())
        return;
    const QString first = dbgDaftar->fieldOfColumn(0);
    // The simple footer puts the count under the first grid column; for example, 12 records give
    // "12 data".
    SetFooter({first}, {QStringLiteral("%1 data").arg(qryDaftar->recordCount())}, {Qt::AlignLeft}, true);
}

// ---------------------------------------------------------------- printing

TKxDataset *TfrmData::companyDataset()
{
    // NamaUser is added as a column only when companyHasUserName() holds; every text goes in as a
    // quoted literal through QuoteStr.
    const QString user = companyHasUserName() ? QStringLiteral(", %1 as NamaUser").arg(QuoteStr(CurrentUser.displayName))
                                              : QString();
    const QString sql = QStringLiteral("select %1 as NamaPerusahaan, %2 as AlamatPerusahaan, %3 as TelpPerusahaan, "
                                       "%4 as KotaPerusahaan, %5 as Judul%6, %7 as DirekturUtamaPerusahaan, %8 as NoIjin, "
                                       "s.nilai as Logo from (select 1) one left join setting s on s.nama='logo'")
                            .arg(QuoteStr(CompanySetting[cpNama]), QuoteStr(CompanySetting[cpAlamat]),
                                 QuoteStr(CompanySetting[cpTelp]), QuoteStr(CompanySetting[cpKota]),
                                 QuoteStr(reportTitle(this)), user, QuoteStr(CompanySetting[cpDirekturUtama]),
                                 QuoteStr(CompanySetting[cpNoIjin]));
    if (!m_company) {
        // Built once per form: settings changed later show when the form
        // is opened again. Always one row, with or without a logo, so that
        // the company header prints before a logo was ever stored.
        m_company = KxDB->OpenReadOnlyQuery(sql);
    } else {
        // The title line follows the filters of this printing.
        m_company->setSQL(sql);
        KxDB->RefreshDataset(m_company.get(), 0);
    }
    return m_company.get();
}

void TfrmData::addReportVariables()
{
    // The same company values are also given as report variables, for templates that use them
    // instead of the Company dataset.
    m_report->setVariable(QStringLiteral("NamaPerusahaan"), CompanySetting[cpNama]);
    m_report->setVariable(QStringLiteral("AlamatPerusahaan"), CompanySetting[cpAlamat]);
    m_report->setVariable(QStringLiteral("TelpPerusahaan"), CompanySetting[cpTelp]);
    m_report->setVariable(QStringLiteral("Judul"), reportTitle(this));
    m_report->setVariable(QStringLiteral("NamaUser"), CurrentUser.displayName);
    m_report->setVariable(QStringLiteral("KotaPerusahaan"), CompanySetting[cpKota]);
    m_report->setVariable(QStringLiteral("DirekturUTama"), CompanySetting[cpDirekturUtama]);
    m_report->setVariable(QStringLiteral("NoIjin"), CompanySetting[cpNoIjin]);
}

void TfrmData::_OnPrepareReport()
{
    if (!m_report)
        return;
    addReportVariables();
    // Runs as the report's OnPrepare, set in SetReport; the title in both the variables and
    // Company follows the filters now in force.
    m_report->addDataset(QStringLiteral("Company"), companyDataset());
}

void TfrmData::showPreviewPage(bool preview)
{
    stkData->setCurrentIndex(preview ? 1 : 0);
}

// ---------------------------------------------------------------- closing

void TfrmData::closeButtonClicked()
{
    // Esc and the close button undo one level at a time: an edit is cancelled, then an open report
    // is closed, then the preview page is left, then a modal picker is rejected, and only then
    // does the form close.
    if (qryDaftar->isEditing()) {
        qryDaftar->cancel();
        return;
    }
    if (m_report && m_report->isOpen()) {
        m_report->closeWindows();
        showPreviewPage(false);
        return;
    }
    if (stkData->currentIndex() == 1) {
        showPreviewPage(false);
        return;
    }
    if (m_pickMode && isModal()) {
        reject();
        return;
    }
    closeForm();
}

void TfrmData::resizeEvent(QResizeEvent *event)
{
    TfrmBase::resizeEvent(event);
    // The open preview is refitted to the new size.
    if (m_report && m_report->isOpen())
        m_report->fitPreview();
}

void TfrmData::wheelEvent(QWheelEvent *event)
{
    if (m_report && m_report->isOpen()) {
        // While the report is open, the wheel scrolls its preview instead of reaching the form.
        m_report->scrollPreview(event->angleDelta().y());
        event->accept();
        return;
    }
    TfrmBase::wheelEvent(event);
}
