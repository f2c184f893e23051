/*
 * Lists the marketing-fee payouts of a date range and, below them, the lines of the selected
 * payout: registration, package, employee and partner, with their fee amounts. _FilterExecute
 * rebuilds the list SQL from the period and sets it only when it changed. A data reset or a row
 * change refills the lines through showLines. The document links open the payout form, the
 * read-only view and the reprint by the id key. Deleting needs MayDeleteFeeMarketing and a
 * confirmation.
 */
#include "partners/FormDataFeeMarketing.h"

#include "access/MenuIndex.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "partners/FeeService.h"
#include "partners/FormTransFeeMarketing.h"
#include "reports/PrintDocument.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/RowReader.h"

#include <QMenu>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TfrmDataFeeMarketing::TfrmDataFeeMarketing(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataFeeMarketing"));
    SetTitle(QStringLiteral("Data Fee Marketing"), ActionIcon(QStringLiteral("_FeeMarketing")));
    setMinimumSize(800, 500);
    resize(1100, 600);
    // Shows today's payouts until the first filter is applied.
    SetSQL(FeeMarketingListSql(QDate::currentDate(), QDate::currentDate()));
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("Nomor"), 120},
                {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 130},
                {QStringLiteral("total"), QStringLiteral("Total Fee (Rp)"), 130, Qt::AlignRight | Qt::AlignVCenter, true},
                {QStringLiteral("keterangan"), QStringLiteral("Keterangan"), 300}});
    SetMenuIndex(miFeeMarketing);
    // Keyed by id: edit reopens the payout form and re-runs the filter afterwards, view opens the
    // payout read-only, and reprint prints it in the given mode.
    SetDocumentLinks({QStringLiteral("id"),
                      [this](const QVariant &id) { ShowTransFeeMarketing(id, [this] { refresh(); }); },
                      [](const QVariant &id) { ViewFeeMarketing(id); },
                      [](const QVariant &id, int mode) { ReprintDocument(dkFeeMarketing, id, mode); }});
    SetAuditTable(QStringLiteral("feemarketing"), QStringLiteral("id"));
    _Insert->setText(QStringLiteral("&Fee Marketing"));
    btnOptTambah->setText(_Insert->text());
    _Lihat->setText(QStringLiteral("Lihat"));
    _Lihat->setVisible(true);
    // The payout slip again, and its layout.
    _Reprint->setVisible(true);
    pmDaftar->addSeparator();
    pmDaftar->addAction(_Reprint);
    pmDaftar->addAction(_LayoutNota);
    auto *box = new QGroupBox(QStringLiteral("Detail"), pnlGrid);
    auto *layout = new QVBoxLayout(box);
    grdDetail = new QTableView(box);
    grdDetail->setObjectName(QStringLiteral("grdDetail"));
    grdDetail->verticalHeader()->hide();
    grdDetail->horizontalHeader()->setStretchLastSection(true);
    grdDetail->setModel(new QStandardItemModel(grdDetail));
    layout->addWidget(grdDetail);
    box->setMaximumHeight(230);
    pnlGrid->layout()->addWidget(box);
    // After each reload the total column gets the money format, and the lines follow the new
    // current row.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        SetDisplayFormat(*qryDaftar, QStringLiteral("total"), MoneyFormat());
        showLines();
    });
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { RunGuarded(this, [this] { showLines(); }); });
}

void TfrmDataFeeMarketing::_FilterExecute()
{
    // Sorting by date and then by number keeps payouts of the same day in number order.
    const QString sql = FeeMarketingListSql(dateFrom(), dateTo()) + QStringLiteral(" order by fm.tanggal, fm.nomor");
    if (sql != m_sql) {
        m_sql = sql;
        qryDaftar->setSQL(sql);
    }
    TfrmDataTrans::_FilterExecute();
}

void TfrmDataFeeMarketing::showLines()
{
    auto *model = static_cast<QStandardItemModel *>(grdDetail->model());
    // clear() drops the headers too, so all nine are set again before any rows are added.
    model->clear();
    model->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("No. Pendaftaran"), QStringLiteral("Paket Perjalanan"),
                                      QStringLiteral("Karyawan"), QStringLiteral("Mitra"), QStringLiteral("Fee Karyawan"),
                                      QStringLiteral("Fee Mitra"), QStringLiteral("Subtotal"), QStringLiteral("Memo")});
    const QVariant id = currentId();
    if (id.isNull())
        return;
    // The lines query uses the same period as the list, narrowed to the selected payout and
    // ordered by line index; a payout dated outside the current period would show no lines.
    const auto rows = KxDB->OpenReadOnlyQuery(FeeMarketingLinesSql(dateFrom(), dateTo())
                                              + QStringLiteral(" and fmd.id = %1 order by fmd.idx").arg(id.toLongLong()));
    // Amount cells are right-aligned and formatted with the ",0.##" pattern.
    auto money = [](const Decimal &d) {
        auto *item = new QStandardItem(FormatWithPattern(QStringLiteral(",0.##"), d));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    const TKxRowReader in(*rows);
    // Each line becomes one row whose nine cells follow the header order; TKxRowReader reads the
    // fields by name.
    for (int r = 0; r < in.count(); ++r)
        model->appendRow({new QStandardItem(in.text(r, "idx")), new QStandardItem(in.text(r, "nodaftar")),
                          new QStandardItem(in.text(r, "namapaket")), new QStandardItem(in.text(r, "namakaryawan")),
                          new QStandardItem(in.text(r, "namaagen")), money(in.decimal(r, "nominalkaryawan")),
                          money(in.decimal(r, "nominalagen")), money(in.decimal(r, "subtotal")), new QStandardItem(in.text(r, "memo"))});
}

QVariant TfrmDataFeeMarketing::currentId() const
{
    return CurrentKey(QStringLiteral("id"));
}

void TfrmDataFeeMarketing::refresh()
{
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

void TfrmDataFeeMarketing::_DeleteExecute()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    // Unlike on the deposit screen, a refusal is shown as a plain message rather than as an error.
    if (!MayDeleteFeeMarketing()) {
        ShowMsg(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
        return;
    }
    if (!Confirm(QStringLiteral("Yakin ingin menghapus data?")))
        return;
    RunGuarded(this, [this, id] {
        // After DeleteFeeMarketing, the dataset is re-read with its current SQL.
        DeleteFeeMarketing(*KxDB->FDBCon, id.toLongLong());
        KxDB->RefreshDataset(qryDaftar, 0);
    });
}

// Opens the screen under the marketing-fee menu entry.
void ShowDataFeeMarketing()
{
    ShowListForm<TfrmDataFeeMarketing>(miFeeMarketing);
}
