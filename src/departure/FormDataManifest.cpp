#include "departure/FormDataManifest.h"

#include "access/CariKaryawan.h"
#include "access/MenuIndex.h"
#include "departure/FormDepartureParts.h"
#include "departure/FormTransManifest.h"
#include "departure/ManifestService.h"
#include "forms/DateRangePanel.h"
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
    ShowDatesOnly(qryDaftar, {QStringLiteral("tanggal")});
    resize(1100, 620);
    _Cetak->setVisible(false);
    _Reprint->setVisible(true);
    AddOptionButton(this, _LayoutNota);

    auto *filter = new QGroupBox(QStringLiteral("Karyawan"), pnlOption);
    auto *filterLayout = new QVBoxLayout(filter);
    chkSemuaKaryawan = new QCheckBox(QStringLiteral("Semua Karyawan"), filter);
    chkSemuaKaryawan->setObjectName(QStringLiteral("chkSemuaKaryawan"));
    chkSemuaKaryawan->setChecked(true);
    karyawan = MakeSearchField(filter, QStringLiteral("edtKaryawan"), QStringLiteral("btnCariKaryawan"));
    karyawan.button->setEnabled(false);
    filterLayout->addWidget(chkSemuaKaryawan);
    filterLayout->addWidget(karyawan.row);
    auto *optionLayout = static_cast<QVBoxLayout *>(pnlOption->layout());
    optionLayout->insertWidget(optionLayout->indexOf(pnlOptTanggal) + 1, filter);

    connect(chkSemuaKaryawan, &QCheckBox::toggled, this, [this](bool all) {
        karyawan.button->setEnabled(!all);
        if (all || !m_idKaryawan.isNull())
            RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
    });
    bindPick(karyawan, CariKaryawan, [this](const TDataKaryawan &picked) {
        m_idKaryawan = picked.id;
        karyawan.edit->setText(picked.nama);
        _FilterExecute();
    });
    qryDaftar->setSQL(listSql());
}

QString TfrmDataManifest::listSql() const
{
    QString sql = BaseSQL() + QStringLiteral(" and cast(p.tanggal as date) between cast(%1 as date) and cast(%2 as date)")
                                  .arg(dateFromSQL(), dateToSQL());
    if (!chkSemuaKaryawan->isChecked() && !m_idKaryawan.isNull())
        sql += QStringLiteral(" and p.idkaryawan=%1").arg(m_idKaryawan.toLongLong());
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

void TfrmDataManifest::_InsertExecute()
{
    TfrmDataTrans::_InsertExecute();
    ShowTransManifest(QVariant(), [this] { trigger(_Refresh); }, this);
}

void TfrmDataManifest::_EditExecute()
{
    TfrmDataTrans::_EditExecute();
    if (!currentManifest().isNull())
        ShowTransManifest(currentManifest(), [this] { trigger(_Refresh); }, this);
}

void TfrmDataManifest::_LihatExecute()
{
    TfrmDataTrans::_LihatExecute();
    ShowManifestView(this, currentManifest(), true);
}

void TfrmDataManifest::_OnDelete()
{
    DeleteManifest(*KxDB->FDBCon, currentManifest().toLongLong());
    _RefreshExecute();
}

void TfrmDataManifest::_ReprintExecute()
{
    TfrmDataTrans::_ReprintExecute();
    if (!currentManifest().isNull())
        PreviewManifestPrint({currentManifest().toLongLong()});
}

void TfrmDataManifest::_LayoutNotaExecute()
{
    PrintDocument(dkManifest, currentManifest().isNull() ? QVariant(0) : currentManifest(), 2);
}

void ShowDataManifest()
{
    ShowListForm<TfrmDataManifest>(miManifest);
}
