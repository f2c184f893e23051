/*
 * List form of pilgrim savings transactions, built on TfrmDataTrans. The constructor sets the
 * columns, report, actions and a filter panel with an all-or-one pilgrim choice and a currency
 * combo. Every filter change calls refresh, which runs _FilterExecute under RunGuarded.
 * _FilterExecute rebuilds the SQL, replaces the query only when the text changed, and then runs
 * the base filter. Rows are never edited or deleted one by one. The option actions open a deposit,
 * spend savings on a registration, or remove the current pilgrim's latest transaction through
 * DeleteLatestTabungan. _OnGetTotal fills the footer with a row count and, for one currency, the
 * deposit and withdrawal sums.
 */
#include "savings/FormDataTabunganPeserta.h"

#include "access/MenuIndex.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPeserta.h"
#include "reports/PrintDocument.h"
#include "savings/FormPakaiTabungan.h"
#include "savings/FormTransTabunganPeserta.h"
#include "savings/TabunganService.h"
#include "stock/DepositLayananService.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDataTabunganPeserta::TfrmDataTabunganPeserta(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataTabunganPeserta"));
    SetTitle(QStringLiteral("Data Tabungan Peserta"), ActionIcon(QStringLiteral("_TabunganPeserta")));
    resize(1150, 600);
    // The first query covers today with no pilgrim or currency limit, matching what _FilterExecute
    // builds when "all" is checked and the empty currency item is chosen.
    SetSQL(TabunganListSql(QDate::currentDate(), QDate::currentDate(), QVariant(), QString()));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("Nomor"), 110},
                {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 130},
                {QStringLiteral("namapeserta"), QStringLiteral("Peserta"), 170},
                {QStringLiteral("jenis"), QStringLiteral("Jenis"), 80},
                {QStringLiteral("kodeuang"), QStringLiteral("Kode"), 45},
                {QStringLiteral("kurs"), QStringLiteral("Kurs"), 80, right, true},
                {QStringLiteral("setoran"), QStringLiteral("Nominal|Setoran"), 110, right, true},
                {QStringLiteral("penarikan"), QStringLiteral("Nominal|Penarikan"), 110, right, true},
                {QStringLiteral("namapenyimpan"), QStringLiteral("Penyimpan"), 120},
                {QStringLiteral("nopendaftaran"), QStringLiteral("Pendaftaran"), 110},
                {QStringLiteral("namakaryawan"), QStringLiteral("Karyawan"), 110},
                {QStringLiteral("keterangan"), QStringLiteral("Keterangan"), 200},
                {QStringLiteral("posted"), QStringLiteral("Posted"), 50}});
    SetMenuIndex(miTabungan);
    SetReport(ReportDir() + QStringLiteral("DataTabunganPeserta.fr3"), QStringLiteral("Tabungan"));
    _Insert->setText(QStringLiteral("Setor / Tarik"));
    // The option button copies the renamed insert caption.
    btnOptTambah->setText(_Insert->text());
    // A savings row is never changed: a mistake is undone as the latest row.
    _Edit->setVisible(false);
    // Only new deposits open the form (the list has no edit action), for
    // the pilgrim the list shows.
    SetDocumentLinks({QStringLiteral("idtabunganpeserta"),
                      [this](const QVariant &) {
                          // The deposit form opens on the pilgrim currently in the filter, with
                          // refresh as its callback.
                          ShowTransTabunganPeserta([this] { refresh(); }, semuaPeserta->id(), peserta.edit->text());
                      },
                      {},
                      [](const QVariant &id, int mode) { ReprintDocument(dkTabunganPeserta, id, mode); }});
    _Delete->setVisible(false);
    _Reprint->setVisible(true);
    PakaiTabungan = addOptionAction(QStringLiteral("Gunakan untuk Pendaftaran"), glInsert, [this] {
        // Uses the same filtered pilgrim as the deposit action.
        ShowPakaiTabungan([this] { refresh(); }, semuaPeserta->id(), peserta.edit->text());
    });
    HapusTerakhir = addOptionAction(QStringLiteral("Hapus Transaksi Terakhir"), glDelete, [this] { deleteLatest(); });

    auto *filter = new QWidget(pnlOption);
    auto *filterLayout = new QVBoxLayout(filter);
    filterLayout->setContentsMargins(0, 8, 0, 0);
    semuaPeserta = new TAllOrOneFilter(filter, QStringLiteral("Semua Peserta"), QStringLiteral("chkSemuaPeserta"),
                                       QStringLiteral("edtPeserta"), QStringLiteral("btnCariPeserta"),
                                       TAllOrOneFilter::Lock::None);
    // Aliases to the filter's checkbox and field row, used by _FilterExecute and deleteLatest's
    // callers.
    chkSemuaPeserta = semuaPeserta->all;
    peserta = semuaPeserta->field;
    cmbKodeUang = new QComboBox(filter);
    cmbKodeUang->setObjectName(QStringLiteral("cmbKodeUang"));
    // The empty data of this first item means all currencies; _FilterExecute and _OnGetTotal both
    // test for empty.
    cmbKodeUang->addItem(QStringLiteral("Semua Mata Uang"), QString());
    filterLayout->addWidget(chkSemuaPeserta);
    filterLayout->addWidget(peserta.row);
    filterLayout->addWidget(new QLabel(QStringLiteral("Mata Uang"), filter));
    filterLayout->addWidget(cmbKodeUang);
    // Placed before the last item of the option panel's layout.
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, filter);

    connect(semuaPeserta, &TAllOrOneFilter::changed, this, [this] { refresh(); });
    // Picking runs CariPeserta with the typed text, and the chosen pilgrim's id and name become
    // the filter value.
    semuaPeserta->bindPick<TDataPeserta>(
        [](const QString &text, TDataPeserta &picked) { return CariPeserta(text, picked); },
        [](const TDataPeserta &picked) { return TAllOrOneFilter::Choice{picked.id, picked.nama}; });
    connect(cmbKodeUang, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    // After every reset of the list, the three amount columns get the money format again.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        for (const char *column : {"kurs", "setoran", "penarikan"})
            SetDisplayFormat(*qryDaftar, QLatin1String(column), MoneyFormat());
    });
    // Currencies are added only when the connection is open; errors go through RunGuarded.
    RunGuarded(this, [this] {
        if (!KxDB || !KxDB->FDBCon->isOpen())
            return;
        for (const TMataUang &m : LoadMataUang(*KxDB->FDBCon))
            cmbKodeUang->addItem(m.kodeUang, m.kodeUang);
    });
}

void TfrmDataTabunganPeserta::setPesertaFilter(const QVariant &id, const QString &nama)
{
    semuaPeserta->choose(id, nama);
}

void TfrmDataTabunganPeserta::_FilterExecute()
{
    // A null pilgrim id when "all" is checked; rows of one day stay in the order they were
    // entered.
    const QString sql = TabunganListSql(dateFrom(), dateTo(), chkSemuaPeserta->isChecked() ? QVariant() : semuaPeserta->id(),
                                        cmbKodeUang->currentData().toString())
                        + QStringLiteral(" order by t.tanggal, t.idtabunganpeserta");
    // The query SQL is set only when it changed, but the base filter still runs each time.
    if (sql != m_sql) {
        m_sql = sql;
        qryDaftar->setSQL(sql);
    }
    TfrmDataTrans::_FilterExecute();
}

void TfrmDataTabunganPeserta::_OnGetTotal()
{
    if (!qryDaftar->isOpen())
        return;
    // Deposits and withdrawals of different currencies are not added: the
    // sums are shown when one currency is chosen.
    const bool oneCurrency = !cmbKodeUang->currentData().toString().isEmpty();
    Decimal setoran, penarikan;
    const int cSetoran = qryDaftar->requireField(QStringLiteral("setoran"));
    const int cPenarikan = qryDaftar->requireField(QStringLiteral("penarikan"));
    // Sums every loaded row whatever its currency; with 100 in one currency and 1,000,000 in
    // another the total 1,000,100 would mean nothing, so it is hidden below.
    for (int r = 0; r < qryDaftar->recordCount(); ++r) {
        setoran += qryDaftar->decimalAt(r, cSetoran);
        penarikan += qryDaftar->decimalAt(r, cPenarikan);
    }
    // The row count is always shown; the sums only for a single currency, with two decimals.
    SetFooter({QStringLiteral("nomor"), QStringLiteral("setoran"), QStringLiteral("penarikan")},
              {QStringLiteral("%1 data").arg(qryDaftar->recordCount()), oneCurrency ? FormatNumber(2, setoran) : QString(),
               oneCurrency ? FormatNumber(2, penarikan) : QString()},
              {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight}, false);
}

void TfrmDataTabunganPeserta::updateActions()
{
    TfrmDataTrans::updateActions();
    if (!HapusTerakhir)
        return;   // still being built
    // A current row exists when it has a key.
    const bool row = !currentId().isNull();
    // Spending savings needs only the insert right, not a selected row.
    PakaiTabungan->setEnabled(HasRight(miTabungan, rmInsert));
    HapusTerakhir->setEnabled(HasRight(miTabungan, rmDelete) && row);
    _Reprint->setEnabled(canPrint() && row);
    _LayoutNota->setEnabled(canPrint());
}

QVariant TfrmDataTabunganPeserta::currentId() const
{
    return CurrentKey(QStringLiteral("idtabunganpeserta"));
}

void TfrmDataTabunganPeserta::refresh()
{
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

void TfrmDataTabunganPeserta::deleteLatest()
{
    if (currentId().isNull())
        return;
    // The selected row only names the pilgrim: DeleteLatestTabungan removes that pilgrim's latest
    // transaction, which may be a different row.
    const qint64 idPeserta = qryDaftar->asInteger(QStringLiteral("idpeserta"));
    const QString nama = qryDaftar->text(QStringLiteral("namapeserta"));
    if (!Confirm(QStringLiteral("Hapus transaksi tabungan terakhir dari %1?\nBila transaksi itu membayar pendaftaran, "
                                "pembayarannya ikut terhapus.")
                     .arg(nama)))
        return;
    // Returns the number of the removed transaction for the message.
    const QString nomor = DeleteLatestTabungan(*KxDB->FDBCon, idPeserta);
    ShowInfo(QStringLiteral("Transaksi tabungan %1 sudah dihapus").arg(nomor));
    // The list is reloaded so the removed row disappears.
    KxDB->RefreshDataset(qryDaftar, 0);
}

TfrmDataTabunganPeserta *ShowDataTabunganPeserta()
{
    // Opens or brings forward the list form under the savings menu index.
    return ShowListForm<TfrmDataTabunganPeserta>(miTabungan);
}
