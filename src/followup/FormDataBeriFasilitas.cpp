#include "followup/FormDataBeriFasilitas.h"

#include "access/CariKaryawan.h"
#include "access/MenuIndex.h"
#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "followup/FormTransBeriFasilitas.h"
#include "followup/HandoverService.h"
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

namespace {

// "Semua ..." with its search field: ticking empties the field, a choice
// unticks the box.
void bindAll(TfrmDataBeriFasilitas *form, QCheckBox *all, const TSearchField &field, QVariant &id,
             const std::function<void()> &filter)
{
    field.edit->setEnabled(false);
    QObject::connect(all, &QCheckBox::toggled, form, [field, &id, filter](bool checked) {
        field.edit->setEnabled(!checked);
        if (checked) {
            id = QVariant();
            field.edit->clear();
        }
        filter();
    });
}

} // namespace

TfrmDataBeriFasilitas::TfrmDataBeriFasilitas(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataBeriFasilitas"));
    SetTitle(QStringLiteral("Data Pembuatan Manifest"), ActionIcon(QStringLiteral("_DataBeriFasilitas")));
    resize(1150, 600);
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
    SetMenuIndex(miManifest);
    SetAuditTable(QStringLiteral("pemberianfasilitas"), QStringLiteral("idpemberianfasilitas"));
    _Insert->setText(QStringLiteral("Beri Fasilitas"));
    btnOptTambah->setText(_Insert->text());
    _Edit->setVisible(false);
    _Delete->setVisible(false);
    _Lihat->setVisible(true);

    auto *filter = new QWidget(pnlOption);
    auto *layout = new QVBoxLayout(filter);
    layout->setContentsMargins(0, 8, 0, 0);
    chkSemuaPaket = new QCheckBox(QStringLiteral("Semua Paket"), filter);
    chkSemuaPaket->setObjectName(QStringLiteral("chkSemuaPaket"));
    chkSemuaPaket->setChecked(true);
    paket = MakeSearchField(filter, QStringLiteral("edtPaket"), QStringLiteral("btnPaket"));
    chkSemuaKaryawan = new QCheckBox(QStringLiteral("Semua Karyawan"), filter);
    chkSemuaKaryawan->setObjectName(QStringLiteral("chkSemuaKaryawan"));
    chkSemuaKaryawan->setChecked(true);
    karyawan = MakeSearchField(filter, QStringLiteral("edtKaryawan"), QStringLiteral("btnKaryawan"));
    layout->addWidget(chkSemuaPaket);
    layout->addWidget(paket.row);
    layout->addWidget(chkSemuaKaryawan);
    layout->addWidget(karyawan.row);
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, filter);

    const auto refilter = [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); };
    bindAll(this, chkSemuaPaket, paket, m_idPaket, refilter);
    bindAll(this, chkSemuaKaryawan, karyawan, m_idKaryawan, refilter);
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
    bindPick<TDataKaryawan>(karyawan, [](const QString &text, TDataKaryawan &picked) { return CariKaryawan(text, picked); }, [this, refilter](const TDataKaryawan &picked) {
        m_idKaryawan = picked.id;
        karyawan.edit->setText(picked.nama);
        QSignalBlocker block(chkSemuaKaryawan);
        chkSemuaKaryawan->setChecked(false);
        karyawan.edit->setEnabled(true);
        refilter();
    });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        SetDisplayFormat(*qryDaftar, QStringLiteral("tanggal"), QStringLiteral("dd MMM yyyy"));
        for (const char *column : {"qtypaket", "qtydiberikan", "qtysisa", "stokakhir"})
            SetDisplayFormat(*qryDaftar, QString::fromLatin1(column), QuantityFormat());
    });
    applyCondition();
}

void TfrmDataBeriFasilitas::applyCondition()
{
    THandoverListFilter f;
    f.dari = dateFrom();
    f.sampai = dateTo();
    if (!chkSemuaPaket->isChecked())
        f.idPaketTravel = m_idPaket;
    if (!chkSemuaKaryawan->isChecked())
        f.idKaryawan = m_idKaryawan;
    const QString wanted = HandoverListSql(f) + QStringLiteral(" order by pf.tanggal, pf.nomor");
    SetListSQL(wanted);
}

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
    if (currentHandover().isNull())
        return QVariant();
    return QVariant(qryDaftar->asInteger(QStringLiteral("idpendaftaran")));
}

void TfrmDataBeriFasilitas::refreshKeepingPlace()
{
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

void TfrmDataBeriFasilitas::_InsertExecute()
{
    TfrmDataTrans::_InsertExecute();
    ShowTransBeriFasilitas(QVariant(), [this] { refreshKeepingPlace(); });
}

void TfrmDataBeriFasilitas::_LihatExecute()
{
    TfrmDataTrans::_LihatExecute();
    const QVariant id = currentRegistration();
    if (!id.isNull())
        ViewFasilitasPendaftaran(id);
}

void TfrmDataBeriFasilitas::_ReprintExecute()
{
    TfrmDataTrans::_ReprintExecute();
    const QVariant id = currentHandover();
    if (!id.isNull())
        PrintDocument(dkPemberianFasilitas, id, 0);
}

void TfrmDataBeriFasilitas::_LayoutNotaExecute()
{
    const QVariant id = currentHandover();
    PrintDocument(dkPemberianFasilitas, id.isNull() ? QVariant(1) : id, 2);
}

void ShowDataBeriFasilitas()
{
    ShowListForm<TfrmDataBeriFasilitas>(miPemberianFasilitas);
}
