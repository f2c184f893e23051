/*
 * A list screen shared by the travel document kinds. It filters the kind's rows by a period on a
 * given date column and, when one employee is chosen, by that employee. The list statement is
 * BaseSQL plus the period condition and an order by date, then key. Helpers give the current row's
 * id and values, column totals, check-mark columns, extra option groups and guarded printing. On
 * the first show the option panel's buttons and dates move into a scroll area sized to their
 * width. _FilterExecute rebuilds and reruns the statement each time.
 */
#include "documents/FormDataDokumen.h"

#include "access/CariKaryawan.h"
#include "documents/CheckMarkDelegate.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DataGrid.h"
#include "forms/DateRangePanel.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "reports/PrintDocument.h"
#include "units/FieldFormats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataDokumen::TfrmDataDokumen(const TTravelDocumentKind &kind, const QString &dateColumn, QWidget *parent)
    : TfrmDataTrans(parent)
    , m_kind(kind)
    , m_dateColumn(dateColumn)
{
    // The date column shows the day, as the period it is filtered by.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        // Runs on every reset of the list but only while it is open, so the day format is applied
        // to the fields of the new result.
        if (qryDaftar->isOpen())
            SetFieldFormats(*qryDaftar, {QStringLiteral("tanggal")}, {QStringLiteral("dd MMM yyyy")});
    });

    // The employee filter sits under the period.
    auto *employee = new QGroupBox(QStringLiteral("Karyawan"), pnlOptTanggal);
    employee->setLayout(new QVBoxLayout);
    employee->layout()->setContentsMargins(4, 4, 4, 4);
    // The employee box goes in row 5 of the period panel's grid and spans its four columns.
    static_cast<QGridLayout *>(pnlOptTanggal->layout())->addWidget(employee, 5, 0, 1, 4);
    semuaKaryawan = new TAllOrOneFilter(employee, QStringLiteral("Semua Karyawan"), QStringLiteral("chkSemuaKaryawan"),
                                        QStringLiteral("edtFilterKaryawan"), QStringLiteral("btnFilterKaryawan"),
                                        TAllOrOneFilter::Lock::None);
    chkSemuaKaryawan = semuaKaryawan->all;
    karyawan = semuaKaryawan->field;
    employee->layout()->addWidget(chkSemuaKaryawan);
    employee->layout()->addWidget(karyawan.row);
    connect(karyawan.button, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { cariKaryawan(); }); });
    connect(semuaKaryawan, &TAllOrOneFilter::changed, this, [this] {
        // "All employees", or a choice without an id, clears the filter text; otherwise an id of
        // 17 gives "idkaryawan=17".
        const QVariant id = semuaKaryawan->isAll() ? QVariant() : semuaKaryawan->id();
        SetFilterText(id.isNull() ? QString() : QStringLiteral("idkaryawan=%1").arg(id.toLongLong()));
        updateActions();
    });
}

QString TfrmDataDokumen::periodCondition() const
{
    // A range of the column itself, not of its date: the index serves it.
    return QStringLiteral(" and %1 >= %2 and %1 < %3")
        .arg(m_dateColumn, QuoteDateTime(QDateTime(dateFrom(), QTime(0, 0))),
             QuoteDateTime(QDateTime(dateTo().addDays(1), QTime(0, 0))));
}

QString TfrmDataDokumen::listStatement() const
{
    // The alias is the text before the first dot of the date column: "p.tanggal" gives "p", so
    // rows with equal dates are ordered by p and the kind's key column.
    const QString alias = m_dateColumn.section(QLatin1Char('.'), 0, 0);
    return BaseSQL() + periodCondition()
         + QStringLiteral(" order by %1, %2.%3").arg(m_dateColumn, alias, m_kind.keyColumn);
}

void TfrmDataDokumen::setKaryawanFilter(const QVariant &idKaryawan, const QString &nama)
{
    semuaKaryawan->choose(idKaryawan, nama);
}

void TfrmDataDokumen::cariKaryawan()
{
    TDataKaryawan picked;
    if (CariKaryawan(QString(), picked))
        setKaryawanFilter(picked.id, picked.nama);
}

QVariant TfrmDataDokumen::currentId() const
{
    // No id when the list is empty or has no current record; otherwise the key is returned as a
    // qint64 or as null.
    if (!listHasRows() || qryDaftar->recNo() < 0)
        return QVariant();
    const QVariant id = qryDaftar->value(m_kind.keyColumn);
    return id.isNull() ? QVariant() : QVariant(id.toLongLong());
}

qint64 TfrmDataDokumen::currentInteger(const QString &column) const
{
    // Both helpers give zero when there is no current id, so callers need no row check.
    return currentId().isNull() ? 0 : qryDaftar->asInteger(column);
}

Decimal TfrmDataDokumen::currentDecimal(const QString &column) const
{
    return currentId().isNull() ? Decimal(0) : qryDaftar->asDecimal(column);
}

QGroupBox *TfrmDataDokumen::addOptionGroup(const QString &title)
{
    auto *group = new QGroupBox(title, pnlOptButton);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    static_cast<QVBoxLayout *>(pnlOptButton->layout())->addWidget(group);
    return group;
}

void TfrmDataDokumen::checkColumns(const QStringList &columns)
{
    // One delegate, owned by the grid, serves every listed column; names that the model lacks are
    // skipped.
    auto *delegate = new TCheckMarkDelegate(dbgDaftar);
    for (const QString &column : columns) {
        const int index = dbgDaftar->datasetModel()->columnOfField(column);
        if (index >= 0)
            dbgDaftar->setItemDelegateForColumn(index, delegate);
    }
}

void TfrmDataDokumen::printDocument(int kind, const QVariant &key, int mode)
{
    // EAbort is rethrown so that an abort still passes up; any other error is shown as a message
    // and printing stops there.
    try {
        PrintDocument(kind, key, mode);
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") + ExceptionText(e), true);
    }
}

Decimal TfrmDataDokumen::sumOf(const QString &column) const
{
    Decimal sum;
    // Zero when the list is closed or lacks the column; otherwise it sums the column over each
    // record the dataset holds.
    if (!qryDaftar->isOpen())
        return sum;
    const int field = qryDaftar->fieldIndex(column);
    if (field < 0)
        return sum;
    for (int row = 0; row < qryDaftar->recordCount(); ++row)
        sum += qryDaftar->decimalAt(row, field);
    return sum;
}

void TfrmDataDokumen::showEvent(QShowEvent *event)
{
    // Only on the first show, and before the base class shows the form, so the panel is already
    // scrolled when it appears.
    if (!m_optionScroll)
        scrollOptions();
    TfrmDataTrans::showEvent(event);
}

void TfrmDataDokumen::scrollOptions()
{
    // A second call returns at once, because the panels have already moved.
    if (m_optionScroll)
        return;
    // The kind's own actions make the panel taller than a small screen:
    // its buttons and dates scroll instead of being squeezed. Done once
    // every button exists, so that the scrolled part knows its height.
    m_optionScroll = new QScrollArea(pnlOption);
    m_optionScroll->setObjectName(QStringLiteral("scrOption"));
    m_optionScroll->setFrameShape(QFrame::NoFrame);
    m_optionScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto *optionLayout = static_cast<QVBoxLayout *>(pnlOption->layout());
    optionLayout->removeWidget(pnlOptButton);
    optionLayout->removeWidget(pnlOptTanggal);
    contentLayout->addWidget(pnlOptButton);
    contentLayout->addWidget(pnlOptTanggal);
    contentLayout->addStretch();
    // Moved to another parent they are hidden until shown again.
    pnlOptButton->setVisible(optionPanelOpen());
    pnlOptTanggal->setVisible(optionPanelOpen());
    m_optionScroll->setWidget(content);
    m_optionScroll->setWidgetResizable(true);
    optionLayout->insertWidget(1, m_optionScroll, 1);
    // The panel takes the width of what it scrolls and of the scroll bar.
    // The fold button's long caption must not widen the panel past its
    // width (which would push the buttons under its right edge).
    btnFold->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The width is at least 265. For example, content 240 wide plus a 17-wide scroll bar plus 16
    // gives 273.
    const int width = std::max(265, content->minimumSizeHint().width()
                                        + m_optionScroll->verticalScrollBar()->sizeHint().width() + 16);
    // The scroll area is shown only while the panel is open, and the width is fixed only then; the
    // same check runs again on each fold click.
    auto follow = [this, width] {
        m_optionScroll->setVisible(optionPanelOpen());
        if (optionPanelOpen())
            pnlOption->setFixedWidth(width);
    };
    follow();
    connect(btnFold, &QToolButton::clicked, this, follow);
}

void TfrmDataDokumen::_FilterExecute()
{
    // The statement is rebuilt each time, so the current period applies; the total and the actions
    // are then updated from the refreshed rows.
    qryDaftar->setSQL(listStatement());
    KxDB->RefreshDataset(qryDaftar, 0);
    _OnGetTotal();
    updateActions();
}
