/*
 * Builds the list window of facility handovers on top of TfrmDataTrans. The constructor sets an
 * unfiltered SQL, the columns, the menu rights, the audit table and the document links. It also
 * adds a package filter and an employee filter to the option panel. Any filter change reruns
 * _FilterExecute, which rebuilds the SQL through applyCondition before the base refresh. The view
 * action also shows the facilities of the selected row's registration.
 */
#include "followup/FormDataBeriFasilitas.h"

#include "access/CariKaryawan.h"
#include "access/MenuIndex.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DataGrid.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "followup/FormTransBeriFasilitas.h"
#include "followup/HandoverService.h"
#include "reports/PrintDocument.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataBeriFasilitas::TfrmDataBeriFasilitas(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataBeriFasilitas"));
    SetTitle(QStringLiteral("Data Pembuatan Manifest"), ActionIcon(QStringLiteral("_DataBeriFasilitas")));
    resize(1150, 600);
    // The default filter's SQL serves until applyCondition, at the end of the constructor, sets
    // the filtered list SQL.
    SetSQL(HandoverListSql(THandoverListFilter{}));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("Nomor"), 110},
                {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 100},
                {QStringLiteral("nomorpendaftaran"), QStringLiteral("No Pendaftaran"), 110},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama Peserta")},
                {QStringLiteral("pakettravel"), QStringLiteral("Paket Perjalanan")},
                {QStringLiteral("qtypaket"), QStringLiteral("Qty Paket"), 80, right, true},
                {QStringLiteral("qtydiberikan"), QStringLiteral("Diberikan"), 80, right, true},
                {QStringLiteral("qtysisa"), QStringLiteral("Sisa"), 70, right, true},
                {QStringLiteral("stokakhir"), QStringLiteral("Stok"), 70, right, true},
                {QStringLiteral("namakaryawan"), QStringLiteral("Karyawan")}});
    // The buttons follow the rights of miManifest. The window itself is opened under
    // miPemberianFasilitas.
    SetMenuIndex(miManifest);
    SetAuditTable(QStringLiteral("pemberianfasilitas"), QStringLiteral("idpemberianfasilitas"));
    // Handovers are only created and viewed here, so edit and delete are hidden. The option panel
    // button copies the new insert label.
    _Insert->setText(QStringLiteral("Beri Fasilitas"));
    btnOptTambah->setText(_Insert->text());
    _Edit->setVisible(false);
    _Delete->setVisible(false);
    _Lihat->setVisible(true);
    // The links name the key column, open the handover with a refresh on save, offer no separate
    // viewer and print as dkPemberianFasilitas.
    SetDocumentLinks({QStringLiteral("idpemberianfasilitas"),
                      [this](const QVariant &id) { ShowTransBeriFasilitas(id, [this] { refreshKeepingPlace(); }); },
                      {},
                      [](const QVariant &id, int mode) { PrintDocument(dkPemberianFasilitas, id, mode); },
                      1});

    auto *filter = new QWidget(pnlOption);
    auto *layout = new QVBoxLayout(filter);
    layout->setContentsMargins(0, 8, 0, 0);
    semuaPaket = new TAllOrOneFilter(filter, QStringLiteral("Semua Paket"), QStringLiteral("chkSemuaPaket"),
                                     QStringLiteral("edtPaket"), QStringLiteral("btnPaket"));
    // The filters' own check boxes and search fields are kept as members so the layout below can
    // place them.
    chkSemuaPaket = semuaPaket->all;
    paket = semuaPaket->field;
    semuaKaryawan = new TAllOrOneFilter(filter, QStringLiteral("Semua Karyawan"), QStringLiteral("chkSemuaKaryawan"),
                                        QStringLiteral("edtKaryawan"), QStringLiteral("btnKaryawan"));
    chkSemuaKaryawan = semuaKaryawan->all;
    karyawan = semuaKaryawan->field;
    layout->addWidget(chkSemuaPaket);
    layout->addWidget(paket.row);
    layout->addWidget(chkSemuaKaryawan);
    layout->addWidget(karyawan.row);
    // The filter block goes in before the last item of the option panel's layout.
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, filter);

    // Each refilter runs guarded against qryDaftar.
    const auto refilter = [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); };
    // Typed text is looked up with CariPaketPerjalanan, and the picked package becomes the
    // filter's id and name. The employee filter below works the same way with CariKaryawan.
    semuaPaket->bindPick<TDataPaketPerjalanan>(
        [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [](const TDataPaketPerjalanan &picked) { return TAllOrOneFilter::Choice{picked.id, picked.nama}; });
    semuaKaryawan->bindPick<TDataKaryawan>(
        [](const QString &text, TDataKaryawan &picked) { return CariKaryawan(text, picked); },
        [](const TDataKaryawan &picked) { return TAllOrOneFilter::Choice{picked.id, picked.nama}; });
    connect(semuaPaket, &TAllOrOneFilter::changed, this, refilter);
    connect(semuaKaryawan, &TAllOrOneFilter::changed, this, refilter);
    // Date and quantity formats are set again each time the dataset resets.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        SetDisplayFormat(*qryDaftar, QStringLiteral("tanggal"), QStringLiteral("dd MMM yyyy"));
        for (const char *column : {"qtypaket", "qtydiberikan", "qtysisa", "stokakhir"})
            SetDisplayFormat(*qryDaftar, QString::fromLatin1(column), QuantityFormat());
    });
    // Runs last, because it reads the filters created above.
    applyCondition();
}

void TfrmDataBeriFasilitas::applyCondition()
{
    // The period always applies. The package and employee limits apply only when their filter is
    // not set to all.
    THandoverListFilter f;
    f.dari = dateFrom();
    f.sampai = dateTo();
    if (!semuaPaket->isAll())
        f.idPaketTravel = semuaPaket->id();
    if (!semuaKaryawan->isAll())
        f.idKaryawan = semuaKaryawan->id();
    const QString wanted = HandoverListSql(f) + QStringLiteral(" order by pf.tanggal, pf.nomor");
    SetListSQL(wanted);
}

// The SQL is rebuilt first, so the base refresh runs the current filters.
void TfrmDataBeriFasilitas::_FilterExecute()
{
    applyCondition();
    TfrmDataTrans::_FilterExecute();
}

QVariant TfrmDataBeriFasilitas::currentHandover() const
{
    return CurrentKey(QStringLiteral("idpemberianfasilitas"));
}

QVariant TfrmDataBeriFasilitas::currentRegistration() const
{
    // Returns null when no handover row is selected. Otherwise it returns the idpendaftaran of the
    // current row.
    if (currentHandover().isNull())
        return QVariant();
    return QVariant(qryDaftar->asInteger(QStringLiteral("idpendaftaran")));
}

// Passed to the handover screen as its after-save callback, so the list reruns its filter after a
// save.
void TfrmDataBeriFasilitas::refreshKeepingPlace()
{
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

void TfrmDataBeriFasilitas::_LihatExecute()
{
    // After the base view, the facilities of the selected row's registration are shown, if a row
    // is selected.
    TfrmDataTrans::_LihatExecute();
    const QVariant id = currentRegistration();
    if (!id.isNull())
        ViewFasilitasPendaftaran(id);
}

void ShowDataBeriFasilitas()
{
    ShowListForm<TfrmDataBeriFasilitas>(miPemberianFasilitas);
}
