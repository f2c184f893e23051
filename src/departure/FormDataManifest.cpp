/*
 * Shows the list window of manifests. listSql builds its statement from the base query, the period
 * of the date panel and, when a single employee is chosen, that employee. _FilterExecute reapplies
 * it and refreshes totals and actions, and changes of the employee filter call it. The document
 * links open a manifest in the entry screen with a refresh of this list as callback, and send
 * reprints either to a preview or to the document printer. Deleting goes through DeleteManifest
 * and then refreshes.
 */
#include "departure/FormDataManifest.h"

#include "access/CariKaryawan.h"
#include "access/MenuIndex.h"
#include "departure/FormDepartureParts.h"
#include "departure/FormTransManifest.h"
#include "departure/ManifestService.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DateRangePanel.h"
#include "forms/FormParts.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "reports/PrintDocument.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The base ends in "where true " so that listSql can append its conditions, each beginning with
// and.
const QString DataManifestListQuery = QStringLiteral(
    "select p.*, k.nama karyawan, pt.nama namapaket, j.nama jenismanifest from manifest p "
    "left join karyawan k on k.idkaryawan = p.idkaryawan left join pakettravel pt on pt.idpakettravel = p.idpakettravel "
    "left join jenismanifest j on j.idjenismanifest = p.idjenismanifest where true ");

} // namespace

TfrmDataManifest::TfrmDataManifest(QWidget *parent)
    : TfrmDataTrans(parent)
{
    SetTitle(QStringLiteral("Data Pembuatan Manifest"), ActionIcon(QStringLiteral("_DataManifest")));
    SetSQL(DataManifestListQuery);
    SetColumns({{QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 100},
                {QStringLiteral("keterangan"), QStringLiteral("Keterangan")},
                {QStringLiteral("namapaket"), QStringLiteral("Paket perjalanan")},
                {QStringLiteral("jenismanifest"), QStringLiteral("Jenis Manifest"), 110},
                {QStringLiteral("karyawan"), QStringLiteral("Karyawan")}});
    SetMenuIndex(miManifest);
    // Printed again, a manifest shows in the report preview; its layout is
    // the document's.
    SetDocumentLinks({QStringLiteral("idmanifest"),
                      [this](const QVariant &id) { ShowTransManifest(id, [this] { trigger(_Refresh); }, this); },
                      {},
                      [](const QVariant &id, int mode) {
                          // Print mode 0 opens the manifest's own print preview; any other mode
                          // goes to PrintDocument with the manifest kind.
                          if (mode == 0)
                              PreviewManifestPrint({id.toLongLong()});
                          else
                              PrintDocument(dkManifest, id, mode);
                      }});
    ShowDatesOnly(qryDaftar, {QStringLiteral("tanggal")});
    resize(1100, 620);
    // The plain print action is hidden; printing again goes through _Reprint.
    _Cetak->setVisible(false);
    _Reprint->setVisible(true);
    AddOptionButton(this, _LayoutNota);

    auto *filter = new QGroupBox(QStringLiteral("Karyawan"), pnlOption);
    auto *filterLayout = new QVBoxLayout(filter);
    semuaKaryawan = new TAllOrOneFilter(filter, QStringLiteral("Semua Karyawan"), QStringLiteral("chkSemuaKaryawan"),
                                        QStringLiteral("edtKaryawan"), QStringLiteral("btnCariKaryawan"),
                                        TAllOrOneFilter::Lock::Button);
    semuaKaryawan->setKeepsChoice(true);
    chkSemuaKaryawan = semuaKaryawan->all;
    karyawan = semuaKaryawan->field;
    filterLayout->addWidget(chkSemuaKaryawan);
    filterLayout->addWidget(karyawan.row);
    auto *optionLayout = static_cast<QVBoxLayout *>(pnlOption->layout());
    // The employee group goes directly below the date panel.
    optionLayout->insertWidget(optionLayout->indexOf(pnlOptTanggal) + 1, filter);

    connect(semuaKaryawan, &TAllOrOneFilter::changed, this,
            [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); });
    semuaKaryawan->bindPick<TDataKaryawan>(
        [](const QString &text, TDataKaryawan &picked) { return CariKaryawan(text, picked); },
        [](const TDataKaryawan &picked) { return TAllOrOneFilter::Choice{picked.id, picked.nama}; });
    // The statement is set once here so the dataset matches the filter widgets before it is first
    // opened.
    qryDaftar->setSQL(listSql());
}

QString TfrmDataManifest::listSql() const
{
    // Both sides are cast to date, so a manifest made at any hour of the period's last day still
    // falls inside it.
    QString sql = BaseSQL() + QStringLiteral(" and cast(p.tanggal as date) between cast(%1 as date) and cast(%2 as date)")
                                  .arg(dateFromSQL(), dateToSQL());
    // The employee condition is added only when "all" is unchecked and an employee is held;
    // otherwise the manifests of every employee are listed.
    if (!chkSemuaKaryawan->isChecked() && !semuaKaryawan->id().isNull())
        sql += QStringLiteral(" and p.idkaryawan=%1").arg(semuaKaryawan->id().toLongLong());
    // Ties on date are broken by idmanifest.
    return sql + QStringLiteral(" order by p.tanggal, p.idmanifest");
}

void TfrmDataManifest::_FilterExecute()
{
    qryDaftar->setSQL(listSql());
    KxDB->RefreshDataset(qryDaftar, qryDaftar->isOpen() ? 0 : 2);
    _OnGetTotal();
    updateActions();
}

QVariant TfrmDataManifest::currentManifest() const
{
    return CurrentId(qryDaftar, QStringLiteral("idmanifest"));
}

void TfrmDataManifest::_LihatExecute()
{
    // The base handler runs first, then the manifest opens in its view screen.
    TfrmDataTrans::_LihatExecute();
    ShowManifestView(this, currentManifest(), true);
}

void TfrmDataManifest::_OnDelete()
{
    DeleteManifest(*KxDB->FDBCon, currentManifest().toLongLong());
    // The list is refreshed afterwards so the deleted manifest leaves it.
    _RefreshExecute();
}

void ShowDataManifest()
{
    ShowListForm<TfrmDataManifest>(miManifest);
}
