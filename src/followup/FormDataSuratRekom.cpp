/*
 * Lists recommendation letters for the chosen period, with an optional single package and single
 * institution filter. The constructor sets the columns and the option panel's two all-or-one
 * filters. Any change to either filter re-runs applyCondition() and the list. SetDocumentLinks
 * ties the edit, view and print actions to the row's idsuratrekom. _OnDelete removes the current
 * letter through the letter service and reloads the list.
 */
#include "followup/FormDataSuratRekom.h"

#include "access/MenuIndex.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DataGrid.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataInstansi.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "followup/FormTransSuratRekom.h"
#include "followup/LetterService.h"
#include "reports/PrintDocument.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataSuratRekom::TfrmDataSuratRekom(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataSuratRekom"));
    SetTitle(QStringLiteral("Data Pembuatan Surat Rekom"), ActionIcon(QStringLiteral("_DataSuratRekom")));
    resize(1100, 600);
    // The starting statement uses an empty filter. applyCondition() at the end of the constructor
    // replaces it with the period and package choices.
    SetSQL(SuratRekomListSql(TSuratRekomFilter{}));
    SetColumns({{QStringLiteral("nomor_rekom"), QStringLiteral("Nomor"), 130},
                {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 100},
                {QStringLiteral("nomor_pendaftaran"), QStringLiteral("No Pendaftaran"), 110},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama Peserta")},
                {QStringLiteral("pakettravel"), QStringLiteral("Paket Perjalanan")},
                {QStringLiteral("namainstansi"), QStringLiteral("Instansi")},
                {QStringLiteral("perihal"), QStringLiteral("Perihal")},
                {QStringLiteral("karyawan"), QStringLiteral("Karyawan")}});
    // The letter list uses the registration menu index for its rights, as ShowDataSuratRekom does.
    SetMenuIndex(miPendaftaran);
    _Lihat->setVisible(true);
    // Edit opens the letter form and re-filters when it finishes; view and print go by the same
    // id. The print callback passes its mode straight to PrintDocument.
    SetDocumentLinks({QStringLiteral("idsuratrekom"),
                      [this](const QVariant &id) { ShowTransSuratRekom(id, [this] { refreshKeepingPlace(); }); },
                      [](const QVariant &id) { ViewSuratRekom(id); },
                      [](const QVariant &id, int mode) { PrintDocument(dkSuratRekom, id, mode); }});

    auto *filter = new QWidget(pnlOption);
    auto *layout = new QVBoxLayout(filter);
    layout->setContentsMargins(0, 8, 0, 0);
    semuaPaket = new TAllOrOneFilter(filter, QStringLiteral("Semua Paket"), QString(), QStringLiteral("edtPaket"),
                                     QStringLiteral("btnPaket"));
    chkSemuaPaket = semuaPaket->all;
    paket = semuaPaket->field;
    semuaInstansi = new TAllOrOneFilter(filter, QStringLiteral("Semua Instansi"), QString(),
                                        QStringLiteral("edtInstansi"), QStringLiteral("btnInstansi"));
    chkSemuaInstansi = semuaInstansi->all;
    instansi = semuaInstansi->field;
    layout->addWidget(chkSemuaPaket);
    layout->addWidget(paket.row);
    layout->addWidget(chkSemuaInstansi);
    layout->addWidget(instansi.row);
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, filter);

    // One handler for both filters: any change re-runs the filter inside RunGuarded on qryDaftar.
    const auto refilter = [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); };
    semuaPaket->bindPick<TDataPaketPerjalanan>(
        [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [](const TDataPaketPerjalanan &picked) { return TAllOrOneFilter::Choice{picked.id, picked.nama}; });
    semuaInstansi->bindPick<TDataInstansi>(
        [](const QString &text, TDataInstansi &picked) { return CariInstansi(text, picked); },
        [](const TDataInstansi &picked) { return TAllOrOneFilter::Choice{picked.id, picked.namaInstansi}; });
    connect(semuaPaket, &TAllOrOneFilter::changed, this, refilter);
    connect(semuaInstansi, &TAllOrOneFilter::changed, this, refilter);
    connect(qryDaftar, &TKxDataset::dataReset, this,
            [this] { SetDisplayFormat(*qryDaftar, QStringLiteral("tanggal"), QStringLiteral("dd MMM yyyy")); });
    applyCondition();
}

void TfrmDataSuratRekom::applyCondition()
{
    TSuratRekomFilter f;
    f.dari = dateFrom();
    f.sampai = dateTo();
    // A package or institution id is added only while its filter is not set to "all".
    if (!semuaPaket->isAll())
        f.idPaketTravel = semuaPaket->id();
    if (!semuaInstansi->isAll())
        f.idInstansi = semuaInstansi->id();
    // The ordering is appended after the filter's statement, so rows come by date and then by
    // letter number.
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

void TfrmDataSuratRekom::_OnDelete()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    // No confirmation is asked here. The letter is deleted by id and the list reloaded from the
    // start.
    DeleteSuratRekom(*KxDB->FDBCon, id.toLongLong());
    KxDB->RefreshDataset(qryDaftar, 0);
}

void ShowDataSuratRekom()
{
    // Opens the list as a window of the main window under the registration menu index.
    ShowListForm<TfrmDataSuratRekom>(miPendaftaran);
}
