/*
 * Implements the master-data form's in-place editing. A fixed-width detail panel beside the list
 * holds the descendant's bound fields and a post/cancel pair. Insert and edit put the list's query
 * into insert or edit state and take a snapshot of the row's values. stateChanged then shows and
 * enables the panel and locks the grid and the search box. Post and cancel run through RunGuarded,
 * and a successful post is followed by afterPost and a refresh. Closing while a row is edited
 * compares the row with the snapshot and asks to save only when something changed.
 */
#include "forms/FormDataDtl.h"

#include "forms/DataGrid.h"
#include "forms/FieldBinder.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/SaveQuestion.h"
#include "units/KxDataset.h"
#include "units/StaleRow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataDtl::TfrmDataDtl(QWidget *parent)
    : TfrmData(parent)
    , fields(new TKxFieldBinder(qryDaftar, this))
{
    pnlDetail = new QFrame(this);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    pnlDetail->setFrameShape(QFrame::StyledPanel);
    pnlDetail->setFixedWidth(344);
    auto *detailLayout = new QVBoxLayout(pnlDetail);
    detailLayout->setContentsMargins(8, 8, 8, 8);
    auto *scroll = new QScrollArea(pnlDetail);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    pnlDtl = new QWidget(scroll);
    pnlDtl->setObjectName(QStringLiteral("pnlDtl"));
    dtlLayout = new QFormLayout(pnlDtl);
    dtlLayout->setLabelAlignment(Qt::AlignLeft);
    dtlLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    scroll->setWidget(pnlDtl);
    detailLayout->addWidget(scroll, 1);

    pnlPostCancel = new QWidget(pnlDetail);
    auto *postLayout = new QHBoxLayout(pnlPostCancel);
    postLayout->setContentsMargins(0, 0, 0, 0);
    postLayout->addStretch();
    btnPost = new QToolButton(pnlPostCancel);
    btnPost->setObjectName(QStringLiteral("btnPost"));
    btnPost->setIcon(Glyph(glOk));
    btnPost->setIconSize(QSize(22, 22));
    btnPost->setFixedSize(33, 33);
    btnPost->setToolTip(QStringLiteral("Simpan (Ctrl+S)"));
    btnCancel = new QToolButton(pnlPostCancel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setIcon(Glyph(glCancel));
    btnCancel->setIconSize(QSize(22, 22));
    btnCancel->setFixedSize(33, 33);
    btnCancel->setToolTip(QStringLiteral("Batal"));
    postLayout->addWidget(btnPost);
    postLayout->addWidget(btnCancel);
    detailLayout->addWidget(pnlPostCancel);
    // dataLayout holds [option panel] grid [detail panel], so appending puts the detail panel to
    // the right of the grid.
    dataLayout->addWidget(pnlDetail);

    _Save = new QAction(QStringLiteral("_Save"), this);
    // WidgetWithChildrenShortcut makes Ctrl+S fire only while the focus is inside this form, so
    // several open forms do not compete for it.
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, _Save, &QAction::trigger);
    // The shortcut goes through btnPost, so it does nothing while stateChanged keeps the button
    // disabled, that is, outside insert or edit state.
    connect(_Save, &QAction::triggered, this, [this] {
        if (btnPost->isEnabled())
            btnPost->click();
    });
    connect(btnPost, &QToolButton::clicked, this, [this] { postRow(); });
    connect(btnCancel, &QToolButton::clicked, this, [this] { cancelRow(); });
    fields->setEditing(false);
    // Called from the constructor, this runs this class's version, not a descendant's override,
    // and sets the browse-state layout before the query's state ever changes.
    stateChanged();
}

void TfrmDataDtl::setDetailVisibleWhileBrowsing(bool visible)
{
    // This only matters while browsing; stateChanged shows the panel during editing whatever this
    // flag says.
    m_detailDesignVisible = visible;
    stateChanged();
}

bool TfrmDataDtl::postRow()
{
    if (!qryDaftar->isEditing())
        return false;
    // posted is true only when the fill and the post completed; a refused post leaves the query in
    // edit state with its input.
    const bool posted = RunGuarded(
        this,
        [this] {
            fields->fillEmptyDates();
            qryDaftar->post();
        },
        qryDaftar);
    // The follow-up work has its own guard, so a failure in afterPost or the refresh cannot turn a
    // row that was already stored into a false result.
    if (posted) {
        RunGuarded(this, [this] {
            afterPost();
            _RefreshExecute();
        }, qryDaftar);
    }
    return posted;
}

void TfrmDataDtl::cancelRow()
{
    RunGuarded(this, [this] { qryDaftar->cancel(); }, qryDaftar);
}

void TfrmDataDtl::afterPost()
{
}

void TfrmDataDtl::_InsertExecute()
{
    TfrmData::_InsertExecute();
    if (!qryDaftar->isOpen())
        qryDaftar->open();
    // Masters added meanwhile in their own tabs show in the lookups.
    fields->reloadLookups();
    qryDaftar->insert();
    // The snapshot is taken after insert(), so the values a new row starts with count as its
    // starting state, not as user input.
    rememberEntryValues();
    focusFirstField();
}

void TfrmDataDtl::_EditExecute()
{
    TfrmData::_EditExecute();
    // Edit needs a current row; on an empty list nothing goes into edit state.
    if (!listHasRows())
        return;
    fields->reloadLookups();
    qryDaftar->edit();
    rememberEntryValues();
    focusFirstField();
}

void TfrmDataDtl::rememberEntryValues()
{
    m_entryValues.clear();
    for (int c = 0; c < qryDaftar->fieldCount(); ++c)
        m_entryValues << RowValueText(qryDaftar->value(c));
}

bool TfrmDataDtl::rowHasInput() const
{
    if (!qryDaftar->isEditing())
        return false;
    // A snapshot whose size does not match the fields counts as input, so the user is asked
    // instead of losing data silently.
    if (m_entryValues.size() != qryDaftar->fieldCount())
        return true;
    for (int c = 0; c < qryDaftar->fieldCount(); ++c)
        if (RowValueText(qryDaftar->value(c)) != m_entryValues[c])
            return true;
    return false;
}

// Returns true when no row is left in edit state afterwards. Example: the user answers Yes and the
// post is refused, so postRow returns false and the caller keeps the form open.
bool TfrmDataDtl::resolveUnsavedRow()
{
    if (!qryDaftar->isEditing())
        return true;
    if (!rowHasInput()) {
        cancelRow();
        // The isEditing check catches a cancel that failed inside RunGuarded.
        return !qryDaftar->isEditing();
    }
    switch (AskSaveChanges(QStringLiteral("Data belum disimpan. Simpan perubahan?"))) {
    case saYes:
        return postRow();
    case saNo:
        cancelRow();
        return !qryDaftar->isEditing();
    case saCancel:
        // Cancel keeps the edit, and the false result stops a close.
        break;
    }
    return false;
}

void TfrmDataDtl::closeButtonClicked()
{
    // Esc or the close button while adding or changing a row ends the
    // edit (asking when there is input) and keeps the form open.
    if (qryDaftar->isEditing()) {
        // The result is ignored on purpose: the form stays open whatever the user answers.
        resolveUnsavedRow();
        return;
    }
    TfrmData::closeButtonClicked();
}

void TfrmDataDtl::closeEvent(QCloseEvent *event)
{
    if (!resolveUnsavedRow()) {
        event->ignore();
        return;
    }
    TfrmData::closeEvent(event);
}

void TfrmDataDtl::focusFirstField()
{
    if (QWidget *first = fields->firstWidget())
        first->setFocus();
}

void TfrmDataDtl::stateChanged()
{
    const bool editing = qryDaftar->isEditing();
    // With the default true the panel always shows; when a descendant turns it off, the panel
    // appears only while a row is edited.
    pnlDetail->setVisible(editing || m_detailDesignVisible);
    fields->setEditing(editing);
    btnPost->setEnabled(editing);
    btnCancel->setEnabled(editing);
    // Buttons inside the detail panel work only while editing.
    for (QAbstractButton *button : pnlDtl->findChildren<QAbstractButton *>())
        if (!button->property("jelavaAlwaysEnabled").toBool() && !qobject_cast<QCheckBox *>(button))
            button->setEnabled(editing);
    // Locking the grid and the search box while editing keeps the current row from moving away
    // from the row being edited.
    dbgDaftar->setEnabled(!editing);
    edtKeyword->setEnabled(!editing);
}

void TfrmDataDtl::updateActions()
{
    TfrmData::updateActions();
    // Recomputed after the base: printing needs a visible action, the print right, a report and at
    // least one row.
    _Cetak->setEnabled(_Cetak->isVisible() && canPrint() && report() && listHasRows());
    // While a row is edited no other row operation can start; the user has to post or cancel
    // first.
    if (qryDaftar->isEditing()) {
        _Insert->setEnabled(false);
        _Edit->setEnabled(false);
        _Delete->setEnabled(false);
    }
}
