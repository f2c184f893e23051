#include "followup/FormDataSuratRekom.h"

#include "access/MenuIndex.h"
#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataInstansi.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "followup/FormTransSuratRekom.h"
#include "followup/LetterService.h"
#include "reports/PrintDocument.h"
#include "stock/StockDisplay.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataSuratRekom::TfrmDataSuratRekom(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataSuratRekom"));
    SetTitle(QStringLiteral("Data Pembuatan Surat Rekom"), ActionIcon(QStringLiteral("_DataSuratRekom")));
    resize(1100, 600);
    SetSQL(SuratRekomListSql(TSuratRekomFilter{}));
    SetColumns({{QStringLiteral("nomor_rekom"), QStringLiteral("Nomor"), 130},
                {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 100},
                {QStringLiteral("nomor_pendaftaran"), QStringLiteral("No Pendaftaran"), 110},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama Peserta")},
                {QStringLiteral("pakettravel"), QStringLiteral("Paket Perjalanan")},
                {QStringLiteral("namainstansi"), QStringLiteral("Instansi")},
                {QStringLiteral("perihal"), QStringLiteral("Perihal")},
                {QStringLiteral("karyawan"), QStringLiteral("Karyawan")}});
    SetMenuIndex(miPendaftaran);
    _Lihat->setVisible(true);

    auto *filter = new QWidget(pnlOption);
    auto *layout = new QVBoxLayout(filter);
    layout->setContentsMargins(0, 8, 0, 0);
    chkSemuaPaket = new QCheckBox(QStringLiteral("Semua Paket"), filter);
    chkSemuaPaket->setChecked(true);
    paket = MakeSearchField(filter, QStringLiteral("edtPaket"), QStringLiteral("btnPaket"));
    paket.edit->setEnabled(false);
    chkSemuaInstansi = new QCheckBox(QStringLiteral("Semua Instansi"), filter);
    chkSemuaInstansi->setChecked(true);
    instansi = MakeSearchField(filter, QStringLiteral("edtInstansi"), QStringLiteral("btnInstansi"));
    instansi.edit->setEnabled(false);
    layout->addWidget(chkSemuaPaket);
    layout->addWidget(paket.row);
    layout->addWidget(chkSemuaInstansi);
    layout->addWidget(instansi.row);
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, filter);

    const auto refilter = [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); };
    connect(chkSemuaPaket, &QCheckBox::toggled, this, [this, refilter](bool all) {
        paket.edit->setEnabled(!all);
        if (all) {
            m_idPaket = QVariant();
            paket.edit->clear();
        }
        refilter();
    });
    connect(chkSemuaInstansi, &QCheckBox::toggled, this, [this, refilter](bool all) {
        instansi.edit->setEnabled(!all);
        if (all) {
            m_idInstansi = QVariant();
            instansi.edit->clear();
        }
        refilter();
    });
    bindPick<TDataPaketPerjalanan>(
        paket, [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [this, refilter](const TDataPaketPerjalanan &picked) {
            m_idPaket = picked.id;
            paket.edit->setText(picked.nama);
            QSignalBlocker block(chkSemuaPaket);
            chkSemuaPaket->setChecked(false);
            paket.edit->setEnabled(true);
            refilter();
        });
    bindPick<TDataInstansi>(instansi, [](const QString &text, TDataInstansi &picked) { return CariInstansi(text, picked); }, [this, refilter](const TDataInstansi &picked) {
        m_idInstansi = picked.id;
        instansi.edit->setText(picked.namaInstansi);
        QSignalBlocker block(chkSemuaInstansi);
        chkSemuaInstansi->setChecked(false);
        instansi.edit->setEnabled(true);
        refilter();
    });
    connect(qryDaftar, &TKxDataset::dataReset, this,
            [this] { SetDisplayFormat(*qryDaftar, QStringLiteral("tanggal"), QStringLiteral("dd MMM yyyy")); });
    applyCondition();
}

void TfrmDataSuratRekom::applyCondition()
{
    TSuratRekomFilter f;
    f.dari = dateFrom();
    f.sampai = dateTo();
    if (!chkSemuaPaket->isChecked())
        f.idPaketTravel = m_idPaket;
    if (!chkSemuaInstansi->isChecked())
        f.idInstansi = m_idInstansi;
    const QString wanted = SuratRekomListSql(f) + QStringLiteral(" order by f.tanggal, f.nomor_rekom");
    SetListSQL(wanted);
}

void TfrmDataSuratRekom::_FilterExecute()
{
    applyCondition();
    TfrmDataTrans::_FilterExecute();
}

QVariant TfrmDataSuratRekom::currentId() const
{
    return CurrentKey(QStringLiteral("idsuratrekom"));
}

void TfrmDataSuratRekom::refreshKeepingPlace()
{
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

void TfrmDataSuratRekom::_InsertExecute()
{
    TfrmDataTrans::_InsertExecute();
    ShowTransSuratRekom(QVariant(), [this] { refreshKeepingPlace(); });
}

void TfrmDataSuratRekom::_EditExecute()
{
    TfrmDataTrans::_EditExecute();
    const QVariant id = currentId();
    if (!id.isNull())
        ShowTransSuratRekom(id, [this] { refreshKeepingPlace(); });
}

void TfrmDataSuratRekom::_LihatExecute()
{
    TfrmDataTrans::_LihatExecute();
    const QVariant id = currentId();
    if (!id.isNull())
        ViewSuratRekom(id);
}

void TfrmDataSuratRekom::_OnDelete()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    DeleteSuratRekom(*KxDB->FDBCon, id.toLongLong());
    KxDB->RefreshDataset(qryDaftar, 0);
}

void TfrmDataSuratRekom::_ReprintExecute()
{
    TfrmDataTrans::_ReprintExecute();
    const QVariant id = currentId();
    if (!id.isNull())
        PrintDocument(dkSuratRekom, id, 0);
}

void TfrmDataSuratRekom::_LayoutNotaExecute()
{
    const QVariant id = currentId();
    PrintDocument(dkSuratRekom, id.isNull() ? QVariant(0) : id, 2);
}

void ShowDataSuratRekom()
{
    ShowListForm<TfrmDataSuratRekom>(miPendaftaran);
}
