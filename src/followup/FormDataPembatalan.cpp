/*
 * Builds the list window of cancellations with a period and package filter. condition() turns the
 * filters into a WHERE fragment, and applyCondition resets the SQL only when that fragment
 * changes. _OnGetTotal fills the footer from a separate query. The delete action undoes the
 * selected cancellation after several checks, then refreshes the list and its totals.
 */
#include "followup/FormDataPembatalan.h"

#include "access/MenuIndex.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DataGrid.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/GridFooter.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "followup/CancellationService.h"
#include "followup/FormTransPembatalan.h"
#include "reports/PrintDocument.h"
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
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataPembatalan::TfrmDataPembatalan(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataPembatalan"));
    SetTitle(QStringLiteral("Data Pembatalan"), ActionIcon(QStringLiteral("_Pembatalan")));
    resize(1100, 600);
    // The query ends in "where true " so that each filter clause can be appended as " and ...".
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
    // Cancellations are audited by their registration key, the same key the links and currentId
    // use.
    SetAuditTable(QStringLiteral("pembatalan"), QStringLiteral("idpendaftaran"));
    // Insert creates a cancellation and Delete, labelled Urungkan, undoes one. The option panel
    // buttons copy both labels.
    _Insert->setText(QStringLiteral("&Pembatalan"));
    _Delete->setText(QStringLiteral("&Urungkan"));
    btnOptTambah->setText(_Insert->text());
    btnOptHapus->setText(_Delete->text());
    _Edit->setVisible(false);
    _Lihat->setVisible(true);
    // The links give the key column, the cancellation screen with a refresh on save, a viewer and
    // the dkPembatalan print.
    SetDocumentLinks({QStringLiteral("idpendaftaran"),
                      [this](const QVariant &id) { ShowTransPembatalan(id, [this] { refreshKeepingPlace(); }); },
                      [](const QVariant &id) { ViewPembatalan(id); },
                      [](const QVariant &id, int mode) { PrintDocument(dkPembatalan, id, mode); }});

    auto *filter = new QWidget(pnlOption);
    auto *filterLayout = new QVBoxLayout(filter);
    filterLayout->setContentsMargins(0, 8, 0, 0);
    semuaPaket = new TAllOrOneFilter(filter, QStringLiteral("Semua Paket"), QStringLiteral("chkSemuaPaket"),
                                     QStringLiteral("edtPaket"), QStringLiteral("btnPaket"));
    chkSemuaPaket = semuaPaket->all;
    paket = semuaPaket->field;
    filterLayout->addWidget(chkSemuaPaket);
    filterLayout->addWidget(paket.row);
    // The filter block goes in before the last item of the option panel's layout.
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, filter);

    semuaPaket->bindPick<TDataPaketPerjalanan>(
        [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [](const TDataPaketPerjalanan &picked) { return TAllOrOneFilter::Choice{picked.id, picked.nama}; });
    connect(semuaPaket, &TAllOrOneFilter::changed, this,
            [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); });
    // Display formats are set again each time the dataset resets.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        SetDisplayFormat(*qryDaftar, QStringLiteral("tanggal"), QStringLiteral("dd MMM yyyy"));
        SetDisplayFormat(*qryDaftar, QStringLiteral("blnthnberangkat"), QStringLiteral("MMMM yyyy"));
        SetDisplayFormat(*qryDaftar, QStringLiteral("biayapembatalan"), MoneyFormat());
    });
    applyCondition();
}

QString TfrmDataPembatalan::condition() const
{
    // Only the date part of tanggal is compared, so entries timed later on the last day of the
    // period are still included.
    QString text = QStringLiteral(" and cast(p.tanggal as date) between %1 and %2").arg(QuoteDateSQL(dateFrom()), QuoteDateSQL(dateTo()));
    // If "all" is unticked but no package was picked, no package clause is added and every package
    // is listed.
    if (!semuaPaket->isAll() && !semuaPaket->id().isNull())
        text += QStringLiteral(" and (t.idpakettravel=%1)").arg(semuaPaket->id().toLongLong());
    return text;
}

void TfrmDataPembatalan::applyCondition()
{
    const QString wanted = condition();
    // An unchanged fragment leaves the dataset's SQL alone.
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
    // The nomor column shows the row count, for example "12 data". The cost column shows the
    // summed cancellation cost.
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

// Checks run in this order: a row is selected, it is not posted, and it was not moved to a new
// registration through idpendaftaranbaru. Then the delete right and the user's confirmation are
// checked, and only then the undo runs.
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
    // After the undo, the list is refreshed and the footer is recounted, because both count and
    // sum change.
    UndoPembatalan(*KxDB->FDBCon, id.toLongLong());
    ShowInfo(QStringLiteral("Pembatalan peserta berhasil di urungkan"));
    KxDB->RefreshDataset(qryDaftar, 0);
    _OnGetTotal();
}

void ShowDataPembatalan()
{
    ShowListForm<TfrmDataPembatalan>(miPembatalan);
}
