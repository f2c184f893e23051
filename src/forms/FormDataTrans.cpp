/*
 * Builds the transaction-list form. The base's button panel is hidden and replaced by a foldable
 * option panel at the grid's left. That panel holds buttons that mirror the list's actions, a
 * period picker and a filter button. The period starts as the current month by the server clock,
 * and descendants read it as dates or as SQL literals covering whole days. Filtering re-reads the
 * list and recomputes the footer. Opening, viewing and printing a document go through the m_links
 * callbacks, which receive the key of the current row, and each handler runs inside RunGuarded.
 */
#include "forms/FormDataTrans.h"

#include "forms/DateRangePanel.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/ListReport.h"
#include "units/CompanySettings.h"
#include "units/DateRoutines.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataTrans::TfrmDataTrans(QWidget *parent)
    : TfrmData(parent)
{
    // The option panel's buttons take the place of the hidden button panel.
    pnlButton->hide();
    pnlOption = new QFrame(this);
    pnlOption->setObjectName(QStringLiteral("pnlOption"));
    pnlOption->setFrameShape(QFrame::StyledPanel);
    pnlOption->setFixedWidth(265);
    auto *optionLayout = new QVBoxLayout(pnlOption);
    optionLayout->setContentsMargins(4, 4, 4, 4);
    btnFold = new QToolButton(pnlOption);
    // Two lines, so that the caption fits the panel's width whole.
    btnFold->setText(QStringLiteral("Klik untuk menyembunyikan/\nmenampilkan pilihan >>>"));
    btnFold->setToolTip(QStringLiteral("Klik untuk menyembunyikan/menampilkan pilihan"));
    btnFold->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnFold->setAutoRaise(true);
    btnFold->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(btnFold, &QToolButton::clicked, this, [this] { setOptionPanelOpen(!m_optionOpen); });
    optionLayout->addWidget(btnFold);

    pnlOptButton = new QWidget(pnlOption);
    auto *buttons = new QVBoxLayout(pnlOptButton);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Each button copies the enabled state, visibility and tooltip of its action on every changed
    // signal, so updateActions drives the panel. A click triggers the action, so the checks in the
    // action's handler still run.
    auto makeButton = [this, buttons](QAction *action) {
        auto *b = new QPushButton(action->icon(), action->text(), pnlOptButton);
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px;"));
        auto sync = [b, action] {
            b->setEnabled(action->isEnabled());
            b->setVisible(action->isVisible());
            b->setToolTip(action->toolTip());
        };
        // The first sync is needed because changed only fires on later changes.
        sync();
        connect(action, &QAction::changed, b, sync);
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(b);
        return b;
    };
    _Reprint = new QAction(Glyph(glPrint), QStringLiteral("Cetak Nota"), this);
    // Reprint stays hidden unless a descendant makes the action visible; its button follows it
    // through the sync.
    _Reprint->setVisible(false);
    _LayoutNota = new QAction(Glyph(glLayout), QStringLiteral("Layout"), this);
    _LayoutNota->setToolTip(QStringLiteral("Atur Layout Laporan (Ctrl+Shift+F11)"));
    btnOptTambah = makeButton(_Insert);
    btnOptUbah = makeButton(_Edit);
    btnOptHapus = makeButton(_Delete);
    btnOptLihat = makeButton(_Lihat);
    btnOptCetak = makeButton(_Cetak);
    btnOptReprint = makeButton(_Reprint);
    btnOptRiwayat = makeButton(_Riwayat);
    optionLayout->addWidget(pnlOptButton);

    pnlOptTanggal = new TDateRangePanel(this, pnlOption);
    dtp1 = pnlOptTanggal->dtp1;
    dtp2 = pnlOptTanggal->dtp2;
    _ThisMonth = pnlOptTanggal->_ThisMonth;
    _PrevMonth = pnlOptTanggal->_PrevMonth;
    _NextMonth = pnlOptTanggal->_NextMonth;
    _Today = pnlOptTanggal->_Today;
    _PrevDay = pnlOptTanggal->_PrevDay;
    _NextDay = pnlOptTanggal->_NextDay;
    _Filter = new QAction(Glyph(glFilter), QStringLiteral("Filter"), this);
    _Filter->setToolTip(QStringLiteral("Filter data"));
    auto *filter = new QPushButton(_Filter->icon(), _Filter->text(), pnlOptTanggal);
    filter->setAutoDefault(false);
    connect(filter, &QPushButton::clicked, _Filter, &QAction::trigger);
    // The filter button goes into row 4 of the date panel's grid and spans four columns.
    pnlOptTanggal->grid()->addWidget(filter, 4, 0, 1, 4);
    optionLayout->addWidget(pnlOptTanggal);
    optionLayout->addStretch();
    dataLayout->insertWidget(0, pnlOption);

    // A period action refilters the list at once.
    connect(pnlOptTanggal, &TDateRangePanel::rangeChosen, this, [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); });
    // The filter button, the period actions and the menu action all end in the same
    // _FilterExecute.
    connect(_Filter, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); });
    connect(_Reprint, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _ReprintExecute(); }, qryDaftar); });
    connect(_LayoutNota, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _LayoutNotaExecute(); }, qryDaftar); });
    auto *layoutKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11), this, nullptr, nullptr,
                                    Qt::WidgetWithChildrenShortcut);
    connect(layoutKey, &QShortcut::activated, _LayoutNota, &QAction::trigger);

    // The server time is used when a connection exists, so the default period follows the
    // database's clock; otherwise the local clock is used.
    const QDateTime now = KxDB ? KxDB->ServerTime() : QDateTime::currentDateTime();
    setRange(StartOfMonth(now).date(), EndOfMonth(now).date());
}

QDate TfrmDataTrans::dateFrom() const
{
    return dtp1->date();
}

QDate TfrmDataTrans::dateTo() const
{
    return dtp2->date();
}

QString TfrmDataTrans::dateFromSQL() const
{
    // Midnight for the first day and 23:59:59 for the last day mean that a comparison between the
    // two literals includes rows stamped at any time on the last day. Example: a range of 1 to 31
    // March reaches 31 March 23:59:59.
    return QuoteDateTime(QDateTime(dtp1->date(), QTime(0, 0, 0)));
}

QString TfrmDataTrans::dateToSQL() const
{
    return QuoteDateTime(QDateTime(dtp2->date(), QTime(23, 59, 59)));
}

void TfrmDataTrans::setRange(const QDate &from, const QDate &to)
{
    dtp1->setDate(from);
    dtp2->setDate(to);
}

void TfrmDataTrans::setOptionPanelOpen(bool open)
{
    m_optionOpen = open;
    pnlOptButton->setVisible(open);
    pnlOptTanggal->setVisible(open);
    // Folded, the panel narrows from 265 to 22 pixels with a ">" caption. Hiding pnlOptTanggal
    // also drops the period from exportFilter.
    pnlOption->setFixedWidth(open ? 265 : 22);
    btnFold->setText(open ? QStringLiteral("Klik untuk menyembunyikan/\nmenampilkan pilihan >>>") : QStringLiteral(">"));
}

void TfrmDataTrans::_FilterExecute()
{
    // This only re-reads the query and recomputes the footer; it does not rebuild the statement
    // itself.
    KxDB->RefreshDataset(qryDaftar, 0);
    _OnGetTotal();
}

QVariant TfrmDataTrans::currentDocument() const
{
    // A row without its document (an outer join's empty key) has none to open.
    if (m_links.keyColumn.isEmpty() || CurrentKey(m_links.keyColumn).isNull() || qryDaftar->isNull(m_links.keyColumn))
        return QVariant();
    return CurrentKey(m_links.keyColumn);
}

void TfrmDataTrans::_InsertExecute()
{
    TfrmData::_InsertExecute();
    // A null key asks the opener for a new document.
    if (m_links.open)
        m_links.open(QVariant());
}

void TfrmDataTrans::_EditExecute()
{
    TfrmData::_EditExecute();
    // A hidden edit action also blocks opening the current document.
    if (!m_links.open || !_Edit->isVisible())
        return;
    if (const QVariant key = currentDocument(); !key.isNull())
        m_links.open(key);
}

void TfrmDataTrans::_LihatExecute()
{
    TfrmData::_LihatExecute();
    if (!m_links.view)
        return;
    if (const QVariant key = currentDocument(); !key.isNull())
        m_links.view(key);
}

void TfrmDataTrans::_ReprintExecute()
{
    if (!canPrint())
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    if (!m_links.print)
        return;
    if (const QVariant key = currentDocument(); !key.isNull())
        m_links.print(key, 0);
}

void TfrmDataTrans::_LayoutNotaExecute()
{
    // The designer shows the document's data: the print right opens it.
    if (!canPrint())
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    if (!m_links.print)
        return;
    const QVariant key = currentDocument();
    // With no current document the designer opens on m_links.layoutKey, so a layout can be edited
    // even when the list is empty.
    m_links.print(key.isNull() ? m_links.layoutKey : key, 2);
}

void TfrmDataTrans::updateActions()
{
    TfrmData::updateActions();
    // Reprint needs a visible action, the print right and a row.
    _Reprint->setEnabled(_Reprint->isVisible() && canPrint() && listHasRows());
}

void TfrmDataTrans::_OnPrepareReport()
{
    if (!report())
        return;
    addReportVariables();
    // Each date is set under two names, so templates that use either name get the period.
    report()->setVariable(QStringLiteral("Tgl1"), dtp1->date());
    report()->setVariable(QStringLiteral("Tanggal1"), dtp1->date());
    report()->setVariable(QStringLiteral("Tgl2"), dtp2->date());
    report()->setVariable(QStringLiteral("Tanggal2"), dtp2->date());
    report()->setVariable(QStringLiteral("DirekturUtama"), CompanySetting[cpDirekturUtama]);
    report()->addDataset(QStringLiteral("Company"), companyDataset());
}

QStringList TfrmDataTrans::exportFilter() const
{
    QStringList lines = TfrmData::exportFilter();
    // The period line is checked through the date panel's visibility and is put before the title
    // and keyword lines.
    if (!pnlOptTanggal->isHidden())
        lines.prepend(QStringLiteral("Periode: %1 s/d %2")
                          .arg(FormatDateID(QStringLiteral("dd MMMM yyyy"), dateFrom()),
                               FormatDateID(QStringLiteral("dd MMMM yyyy"), dateTo())));
    return lines;
}

// The action always goes into the pmDaftar menu. A button is made only when button is true, in the
// given panel or in pnlOptButton. Its handler runs inside RunGuarded.
QAction *TfrmDataTrans::addOptionAction(const QString &caption, int glyph, const std::function<void()> &handler,
                                        QWidget *panel, bool button)
{
    auto *action = new QAction(Glyph(glyph), caption, this);
    connect(action, &QAction::triggered, this, [this, handler] { RunGuarded(this, handler, qryDaftar); });
    pmDaftar->addAction(action);
    if (!button)
        return action;
    QWidget *parent = panel ? panel : pnlOptButton;
    auto *push = new QPushButton(action->icon(), action->text(), parent);
    push->setAutoDefault(false);
    push->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px;"));
    // Unlike makeButton, this sync also copies the action's text, so a caption set later shows on
    // the button.
    auto sync = [push, action] {
        push->setEnabled(action->isEnabled());
        push->setVisible(action->isVisible());
        push->setText(action->text());
    };
    connect(action, &QAction::changed, push, sync);
    connect(push, &QPushButton::clicked, action, &QAction::trigger);
    // The target panel must already have a layout.
    parent->layout()->addWidget(push);
    return action;
}
