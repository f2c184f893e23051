/*
 * Lists purchased-service documents between the form's two dates, optionally narrowed to one
 * service chosen in a filter on the options panel. The document links pass the list's key to the
 * purchase form for editing or viewing, and to the purchase slip reprint. The edit form reports
 * back through a refresh that reruns the filter. Each filter run rebuilds the date and service
 * condition, replaces the statement only when that condition changed, then lets the base class
 * refresh.
 */
#include "stock/FormDataLayananBeli.h"

#include "access/MenuIndex.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DataGrid.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "reports/PrintDocument.h"
#include "stock/FormDataLayanan.h"
#include "stock/FormTransBeli.h"
#include "stock/LayananBeliService.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

#include <QMenu>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataLayananBeli::TfrmDataLayananBeli(QWidget *parent)
    : TfrmDataTrans(parent)
{
    SetTitle(QStringLiteral("Data Layanan Beli"), ActionIcon(QStringLiteral("_Pembelian")));
    resize(1100, 600);
    QString sql = LayananBeliListSql();
    // The posted label is added only where the base statement contains exactly "SELECT lb.*, ".
    sql.replace(QStringLiteral("SELECT lb.*, "), QStringLiteral("SELECT lb.*, if(lb.posted = 1, 'Ya', '') as postedya, "));
    SetSQL(sql);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("Nomor"), 110},
                {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 130},
                {QStringLiteral("namalayanan"), QStringLiteral("Layanan")},
                {QStringLiteral("jumlah"), QStringLiteral("Jumlah"), 60, right, true},
                {QStringLiteral("kodeuang"), QStringLiteral("Kode Uang"), 80},
                {QStringLiteral("kurs"), QStringLiteral("Kurs"), 90, right, true},
                {QStringLiteral("hargabeli"), QStringLiteral("Harga"), 120, right, true},
                {QStringLiteral("postedya"), QStringLiteral("Posted"), 60, Qt::AlignCenter, true},
                {QStringLiteral("nojurnal"), QStringLiteral("No Jurnal"), 100}});
    // The list's buttons follow menu 10 (the purchases' row of the level
    // form); the list itself opens with menu 59.
    SetMenuIndex(miPermohonanPaspor);
    SetAuditTable(QStringLiteral("layananbeli"), QStringLiteral("idlayananbeli"));
    // The options button copies the insert action's caption after the action is renamed.
    _Insert->setText(QStringLiteral("Pembelian"));
    btnOptTambah->setText(_Insert->text());
    _Lihat->setVisible(true);
    SetDocumentLinks({QStringLiteral("idlayananbeli"),
                      [this](const QVariant &id) { ShowTransBeli(id, [this] { refreshKeepingPlace(); }); },
                      [](const QVariant &id) { ViewTransBeli(id); },
                      [](const QVariant &id, int mode) { ReprintDocument(dkLayananBeli, id, mode); }});
    // The purchase slip again, and its layout.
    _Reprint->setVisible(true);
    pmDaftar->addSeparator();
    pmDaftar->addAction(_Reprint);
    pmDaftar->addAction(_LayoutNota);

    auto *filter = new QWidget(pnlOption);
    auto *filterLayout = new QVBoxLayout(filter);
    filterLayout->setContentsMargins(0, 8, 0, 0);
    semuaLayanan = new TAllOrOneFilter(filter, QStringLiteral("Semua Layanan"), QStringLiteral("chkSemuaLayanan"),
                                       QStringLiteral("edtLayanan"), QStringLiteral("btnLayanan"),
                                       TAllOrOneFilter::Lock::None);
    chkSemuaLayanan = semuaLayanan->all;
    layanan = semuaLayanan->field;
    filterLayout->addWidget(chkSemuaLayanan);
    filterLayout->addWidget(layanan.row);
    // The filter goes in before the option panel layout's last item; the cast requires that layout
    // to be a QVBoxLayout.
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, filter);

    connect(semuaLayanan, &TAllOrOneFilter::changed, this,
            [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); });
    // A pick runs the service pick dialog with the typed text, and a picked service becomes the
    // filter's choice of id and name.
    semuaLayanan->bindPick<TDataLayanan>(
        [](const QString &text, TDataLayanan &picked) {
            picked = CariLayanan(text);
            return picked.assigned();
        },
        [](const TDataLayanan &picked) { return TAllOrOneFilter::Choice{picked.idlayanan, picked.namalayanan}; });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        SetDisplayFormat(*qryDaftar, QStringLiteral("kurs"), MoneyFormat());
        SetDisplayFormat(*qryDaftar, QStringLiteral("hargabeli"), MoneyFormat());
    });
    // Sets the first statement, so the form opens with the condition for the current dates.
    applyCondition();
}

QString TfrmDataLayananBeli::condition() const
{
    // Casting to date compares whole days: with both dates on the same day, a purchase at 23:59 of
    // that day is still listed.
    QString text = QStringLiteral(" and cast(lb.tanggal as date) between %1 and %2")
                       .arg(QuoteDateSQL(dateFrom()), QuoteDateSQL(dateTo()));
    // With "all" unchecked but no service chosen, the list is not narrowed by service.
    if (!chkSemuaLayanan->isChecked() && !semuaLayanan->id().isNull())
        text += QStringLiteral(" and (lb.idlayanan=%1)").arg(semuaLayanan->id().toLongLong());
    return text;
}

void TfrmDataLayananBeli::applyCondition()
{
    // The statement changes only when the condition did.
    const QString wanted = condition();
    if (wanted == m_condition)
        return;
    m_condition = wanted;
    qryDaftar->setSQL(BaseSQL() + m_condition + QStringLiteral(" order by lb.tanggal, lb.nomor"));
}

void TfrmDataLayananBeli::_FilterExecute()
{
    // The condition is rebuilt before the base refresh, so the refresh uses the current dates and
    // service.
    applyCondition();
    TfrmDataTrans::_FilterExecute();
}

QVariant TfrmDataLayananBeli::currentId() const
{
    return CurrentKey(QStringLiteral("idlayananbeli"));
}

void TfrmDataLayananBeli::refreshKeepingPlace()
{
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

void TfrmDataLayananBeli::_OnDelete()
{
    // A null id, as when the list has no current row, deletes nothing.
    const QVariant id = currentId();
    if (id.isNull())
        return;
    // The row is deleted through the shared connection, then the list is reloaded.
    DeleteLayananBeli(*KxDB->FDBCon, id.toLongLong());
    KxDB->RefreshDataset(qryDaftar, 0);
}

void ShowDataLayananBeli()
{
    ShowListForm<TfrmDataLayananBeli>(miLayananBeli);
}
