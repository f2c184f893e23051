/*
 * A list window of registrations with their latest medical check, built on the transaction list
 * base. _FilterExecute rebuilds its query from CekMedisListSql using the package filter and the
 * "not yet checked" box, and applies it only when the text changes. Each filter change, closing of
 * the check dialog and deletion refreshes the list through RunGuarded. Edit, delete and reprint
 * act on the row's idcekmedis, and a new check opens with the current row's registration.
 */
#include "medical/FormDataCekMedis.h"

#include "access/MenuIndex.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "medical/CekMedisService.h"
#include "medical/FormTransCekMedis.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "reports/PrintDocument.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDataCekMedis::TfrmDataCekMedis(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataCekMedis"));
    SetTitle(QStringLiteral("Data Cek Medis"), ActionIcon(QStringLiteral("_CekMedis")));
    resize(1150, 600);
    // The starting query covers every undeparted package with no ordering; _FilterExecute later
    // replaces it with an ordered one.
    SetSQL(CekMedisListSql(0, false));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("No Pendaftaran"), 110},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama Peserta"), 180},
                {QStringLiteral("namapaket"), QStringLiteral("Paket"), 160},
                {QStringLiteral("berangkat"), QStringLiteral("Berangkat"), 100},
                {QStringLiteral("statuscek"), QStringLiteral("Status"), 60},
                {QStringLiteral("tglcek"), QStringLiteral("Tgl Cek Terakhir"), 100},
                {QStringLiteral("tempat"), QStringLiteral("Tempat Cek"), 150},
                {QStringLiteral("vaksin"), QStringLiteral("Vaksinasi"), 130},
                {QStringLiteral("hasil"), QStringLiteral("Hasil Cek"), 130},
                {QStringLiteral("biaya"), QStringLiteral("Biaya"), 90, right, true},
                {QStringLiteral("bayar"), QStringLiteral("Bayar"), 90, right, true},
                {QStringLiteral("nomorcek"), QStringLiteral("Nomor Cek"), 100}});
    SetMenuIndex(miCekMedis);
    // A new check starts from the registration of the current row.
    SetDocumentLinks({QStringLiteral("idcekmedis"),
                      [this](const QVariant &id) {
                          ShowTransCekMedis(id, [this] { refresh(); },
                                            id.isNull() ? CurrentKey(QStringLiteral("idpendaftaran")) : QVariant());
                      },
                      {},
                      [](const QVariant &id, int mode) { ReprintDocument(dkCekMedis, id, mode); }});
    SetReport(ReportDir() + QStringLiteral("DataCekMedis.fr3"), QStringLiteral("CekMedis"));
    _Insert->setText(QStringLiteral("Catat Cek Medis"));
    btnOptTambah->setText(_Insert->text());
    _Reprint->setVisible(true);
    // The list is of registrations, not of a period.
    pnlOptTanggal->hide();

    // The filter panel is inserted before the last item of the option layout, keeping that item at
    // the bottom.
    auto *filter = new QWidget(pnlOption);
    auto *filterLayout = new QVBoxLayout(filter);
    filterLayout->setContentsMargins(0, 8, 0, 0);
    semuaPaket = new TAllOrOneFilter(filter, QStringLiteral("Semua Paket (belum berangkat)"),
                                     QStringLiteral("chkSemuaPaket"), QStringLiteral("edtPaket"),
                                     QStringLiteral("btnCariPaket"), TAllOrOneFilter::Lock::None);
    // These aliases to the filter's checkbox and field are used for the layout and by
    // _FilterExecute.
    chkSemuaPaket = semuaPaket->all;
    paket = semuaPaket->field;
    chkBelumSaja = new QCheckBox(QStringLiteral("Hanya yang belum cek medis"), filter);
    chkBelumSaja->setObjectName(QStringLiteral("chkBelumSaja"));
    filterLayout->addWidget(chkSemuaPaket);
    filterLayout->addWidget(paket.row);
    filterLayout->addWidget(chkBelumSaja);
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, filter);

    connect(semuaPaket, &TAllOrOneFilter::changed, this, [this] { refresh(); });
    connect(chkBelumSaja, &QCheckBox::toggled, this, [this] { refresh(); });
    semuaPaket->bindPick<TDataPaketPerjalanan>(
        [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [](const TDataPaketPerjalanan &picked) { return TAllOrOneFilter::Choice{picked.id, picked.nama}; });
    // The money format is applied after each reset of the list dataset, so biaya and bayar keep it
    // after every requery.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        for (const char *column : {"biaya", "bayar"})
            SetDisplayFormat(*qryDaftar, QLatin1String(column), MoneyFormat());
    });
}

void TfrmDataCekMedis::setPaketFilter(const QVariant &id, const QString &nama)
{
    semuaPaket->choose(id, nama);
}

void TfrmDataCekMedis::_FilterExecute()
{
    // When "all packages" is ticked or no package is picked, the value is 0, which CekMedisListSql
    // reads as every undeparted package.
    const qint64 idPaket = chkSemuaPaket->isChecked() || semuaPaket->id().isNull() ? 0 : semuaPaket->id().toLongLong();
    const QString sql = CekMedisListSql(idPaket, chkBelumSaja->isChecked()) + QStringLiteral(" order by berangkat, ps.nama");
    // setSQL is called only when the text differs from m_sql; the base _FilterExecute then runs
    // the query.
    if (sql != m_sql) {
        m_sql = sql;
        qryDaftar->setSQL(sql);
    }
    TfrmDataTrans::_FilterExecute();
}

void TfrmDataCekMedis::_OnGetTotal()
{
    if (!qryDaftar->isOpen())
        return;
    int belum = 0;
    // The column index is looked up once outside the loop. For example, 12 rows with 3 zeros give
    // "12 peserta" and "3 belum cek medis".
    const int cStatus = qryDaftar->requireField(QStringLiteral("statuscekmedis"));
    for (int r = 0; r < qryDaftar->recordCount(); ++r)
        if (qryDaftar->valueAt(r, cStatus).toInt() == 0)
            ++belum;
    SetFooter({QStringLiteral("nomor"), QStringLiteral("namapeserta")},
              {QStringLiteral("%1 peserta").arg(qryDaftar->recordCount()), QStringLiteral("%1 belum cek medis").arg(belum)},
              {Qt::AlignLeft, Qt::AlignLeft}, false);
}

void TfrmDataCekMedis::updateActions()
{
    TfrmDataTrans::updateActions();
    // The base class enables actions according to rights; rows without a check then disable edit,
    // delete and reprint, while _LayoutNota depends only on canPrint.
    const bool check = !currentCheck().isNull();
    _Edit->setEnabled(_Edit->isEnabled() && check);
    _Delete->setEnabled(_Delete->isEnabled() && check);
    _Reprint->setEnabled(canPrint() && check);
    _LayoutNota->setEnabled(canPrint());
}

QVariant TfrmDataCekMedis::currentCheck() const
{
    return CurrentKey(QStringLiteral("idcekmedis"));
}

void TfrmDataCekMedis::refresh()
{
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

void TfrmDataCekMedis::_DeleteExecute()
{
    const QVariant id = currentCheck();
    if (id.isNull())
        return;
    // Rights are checked before the confirmation so that a user without the delete right is never
    // asked; DeleteCekMedis checks the right again.
    if (!HasRight(miCekMedis, rmDelete)) {
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
        return;
    }
    if (!Confirm(QStringLiteral("Hapus cek medis %1 dari %2?")
                     .arg(qryDaftar->text(QStringLiteral("nomorcek")), qryDaftar->text(QStringLiteral("namapeserta")))))
        return;
    RunGuarded(this, [this, id] {
        DeleteCekMedis(*KxDB->FDBCon, id.toLongLong());
        KxDB->RefreshDataset(qryDaftar, 0);
    });
}

TfrmDataCekMedis *ShowDataCekMedis()
{
    return ShowListForm<TfrmDataCekMedis>(miCekMedis);
}
