#include "followup/FormDataPembatalan.h"

#include "access/MenuIndex.h"
#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/GridFooter.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "followup/CancellationService.h"
#include "followup/FormTransPembatalan.h"
#include "reports/PrintDocument.h"
#include "stock/StockDisplay.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataPembatalan::TfrmDataPembatalan(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataPembatalan"));
    SetTitle(QStringLiteral("Data Pembatalan"), ActionIcon(QStringLiteral("_Pembatalan")));
    resize(1100, 600);
    SetSQL(QStringLiteral("select p.*, f.idpeserta, f.idpakettravel, f.blnthnberangkat, f.nomor nodaftar, "
                          "j.nama namapeserta, k.nama namakaryawan, t.nama namapaket "
                          "from pembatalan p left join pendaftaran f on f.idpendaftaran = p.idpendaftaran "
                          "left join pakettravel t on t.idpakettravel = f.idpakettravel "
                          "left join peserta j on j.idpeserta = f.idpeserta "
                          "left join karyawan k on k.idkaryawan = p.idkaryawan where true "));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("Nomor"), 110},
                {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 100},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama Peserta")},
                {QStringLiteral("namapaket"), QStringLiteral("Nama Paket")},
                {QStringLiteral("dibatalkanoleh"), QStringLiteral("Dibatalkan Oleh")},
                {QStringLiteral("biayapembatalan"), QStringLiteral("Biaya Pembatalan"), 120, right, true},
                {QStringLiteral("namakaryawan"), QStringLiteral("Nama Karyawan")}});
    SetMenuIndex(miPembatalan);
    SetAuditTable(QStringLiteral("pembatalan"), QStringLiteral("idpendaftaran"));
    _Insert->setText(QStringLiteral("&Pembatalan"));
    _Delete->setText(QStringLiteral("&Urungkan"));
    btnOptTambah->setText(_Insert->text());
    btnOptHapus->setText(_Delete->text());
    _Edit->setVisible(false);
    _Lihat->setVisible(true);

    auto *filter = new QWidget(pnlOption);
    auto *filterLayout = new QVBoxLayout(filter);
    filterLayout->setContentsMargins(0, 8, 0, 0);
    chkSemuaPaket = new QCheckBox(QStringLiteral("Semua Paket"), filter);
    chkSemuaPaket->setObjectName(QStringLiteral("chkSemuaPaket"));
    chkSemuaPaket->setChecked(true);
    paket = MakeSearchField(filter, QStringLiteral("edtPaket"), QStringLiteral("btnPaket"));
    paket.edit->setEnabled(false);
    filterLayout->addWidget(chkSemuaPaket);
    filterLayout->addWidget(paket.row);
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, filter);

    connect(chkSemuaPaket, &QCheckBox::toggled, this, [this](bool all) {
        paket.edit->setEnabled(!all);
        if (all) {
            m_idPaket = QVariant();
            paket.edit->clear();
        }
        RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
    });
    bindPick<TDataPaketPerjalanan>(
        paket, [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [this](const TDataPaketPerjalanan &picked) {
            m_idPaket = picked.id;
            paket.edit->setText(picked.nama);
            {
                QSignalBlocker block(chkSemuaPaket);
                chkSemuaPaket->setChecked(false);
            }
            paket.edit->setEnabled(true);
            RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
        });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        SetDisplayFormat(*qryDaftar, QStringLiteral("tanggal"), QStringLiteral("dd MMM yyyy"));
        SetDisplayFormat(*qryDaftar, QStringLiteral("blnthnberangkat"), QStringLiteral("MMMM yyyy"));
        SetDisplayFormat(*qryDaftar, QStringLiteral("biayapembatalan"), MoneyFormat());
    });
    applyCondition();
}

QString TfrmDataPembatalan::condition() const
{
    QString text = QStringLiteral(" and cast(p.tanggal as date) between %1 and %2").arg(QuoteDateSQL(dateFrom()), QuoteDateSQL(dateTo()));
    if (!chkSemuaPaket->isChecked() && !m_idPaket.isNull())
        text += QStringLiteral(" and (t.idpakettravel=%1)").arg(m_idPaket.toLongLong());
    return text;
}

void TfrmDataPembatalan::applyCondition()
{
    const QString wanted = condition();
    if (wanted == m_condition)
        return;
    m_condition = wanted;
    qryDaftar->setSQL(BaseSQL() + m_condition + QStringLiteral(" order by p.tanggal, p.nomor"));
}

void TfrmDataPembatalan::_FilterExecute()
{
    applyCondition();
    TfrmDataTrans::_FilterExecute();
}

void TfrmDataPembatalan::_OnGetTotal()
{
    if (!qryDaftar->isOpen())
        return;
    // The package filter does not apply to the footer.
    const auto sum = KxDB->FDBCon->select(QStringLiteral("select ifnull(sum(biayapembatalan),0), count(*) from pembatalan "
                                                         "where cast(tanggal as date) between %1 and %2")
                                              .arg(QuoteDateSQL(dateFrom()), QuoteDateSQL(dateTo())));
    SetFooter({QStringLiteral("nomor"), QStringLiteral("biayapembatalan")},
              {QStringLiteral("%1 data").arg(sum->valueAt(0, 1).toLongLong()), FormatNumber(0, sum->decimalAt(0, 0))},
              {Qt::AlignLeft, Qt::AlignRight}, false);
}

QVariant TfrmDataPembatalan::currentId() const
{
    return CurrentKey(QStringLiteral("idpendaftaran"));
}

void TfrmDataPembatalan::refreshKeepingPlace()
{
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

void TfrmDataPembatalan::_InsertExecute()
{
    TfrmDataTrans::_InsertExecute();
    ShowTransPembatalan(QVariant(), [this] { refreshKeepingPlace(); });
}

void TfrmDataPembatalan::_LihatExecute()
{
    TfrmDataTrans::_LihatExecute();
    const QVariant id = currentId();
    if (!id.isNull())
        ViewPembatalan(id);
}

void TfrmDataPembatalan::_DeleteExecute()
{
    const QVariant id = currentId();
    if (id.isNull())
        Abort();
    // Every posted cancellation stays, whatever its journal number says.
    if (qryDaftar->asInteger(QStringLiteral("posted")) == 1)
        ShowMsg(PostedUndoMessage(), true);
    if (!qryDaftar->value(QStringLiteral("idpendaftaranbaru")).isNull())
        ShowMsg(TransferUndoMessage(), true);
    if (!canDelete())
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    if (!Confirm(QStringLiteral("Yakin ingin mengurungkan pembatalan peserta?")))
        Abort();
    UndoPembatalan(*KxDB->FDBCon, id.toLongLong());
    ShowInfo(QStringLiteral("Pembatalan peserta berhasil di urungkan"));
    KxDB->RefreshDataset(qryDaftar, 0);
    _OnGetTotal();
}

void TfrmDataPembatalan::_ReprintExecute()
{
    TfrmDataTrans::_ReprintExecute();
    const QVariant id = currentId();
    if (!id.isNull())
        PrintDocument(dkPembatalan, id, 0);
}

void TfrmDataPembatalan::_LayoutNotaExecute()
{
    const QVariant id = currentId();
    PrintDocument(dkPembatalan, id.isNull() ? QVariant(0) : id, 2);
}

void ShowDataPembatalan()
{
    ShowListForm<TfrmDataPembatalan>(miPembatalan);
}
