/*
 * Lists the partner deposits of a date range, optionally for one partner, with money in and out
 * per row, and totals them in the footer. The list SQL always comes from DepositMitraListSql and
 * starts with today and no partner. _FilterExecute rebuilds it from the chosen period and partner
 * and sets it only when the text changes. The document links tie the iddeposit key to the deposit
 * form for editing and to the reprint. _OnGetTotal sums whatever rows the current query returned.
 * Deleting needs the menu's delete right and a confirmation.
 */
#include "partners/FormDataDepositMitra.h"

#include "access/MenuIndex.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "partners/DepositMitraService.h"
#include "partners/FormDataAgen.h"
#include "partners/FormTransDepositMitra.h"
#include "reports/PrintDocument.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"

#include <QMenu>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDataDepositMitra::TfrmDataDepositMitra(QWidget *parent)
    : TfrmDataTrans(parent)
{
    SetTitle(QStringLiteral("Data Deposit Mitra"), ActionIcon(QStringLiteral("_MitraDeposit")));
    resize(1100, 600);
    // Until the first filter, the list covers today only and has no partner restriction (a null
    // partner).
    SetSQL(DepositMitraListSql(QDate::currentDate(), QDate::currentDate(), QVariant()));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("Nomor"), 110},
                {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 130},
                {QStringLiteral("kodeuang"), QStringLiteral("Kode"), 50},
                {QStringLiteral("kurs"), QStringLiteral("Kurs"), 90, right, true},
                {QStringLiteral("masuk"), QStringLiteral("Nominal|Masuk (Rp)"), 120, right, true},
                {QStringLiteral("keluar"), QStringLiteral("Nominal|Keluar (Rp)"), 120, right, true},
                {QStringLiteral("namapenyimpan"), QStringLiteral("Kas / Bank"), 130},
                {QStringLiteral("namaagen"), QStringLiteral("Agen"), 160},
                {QStringLiteral("namakaryawan"), QStringLiteral("Karyawan"), 130},
                {QStringLiteral("keterangan"), QStringLiteral("Ket."), 200}});
    SetMenuIndex(miDepositMitra);
    // Documents are opened by iddeposit. The first callback reopens the deposit form and re-runs
    // the filter when it returns; there is no separate view; the last callback reprints the
    // deposit document in the requested mode.
    SetDocumentLinks({QStringLiteral("iddeposit"),
                      [this](const QVariant &id) { ShowTransDepositMitra(id, [this] { refresh(); }); },
                      {},
                      [](const QVariant &id, int mode) { ReprintDocument(dkDepositMitra, id, mode); }});
    SetAuditTable(QStringLiteral("agendeposit"), QStringLiteral("iddeposit"));
    SetReport(ReportDir() + QStringLiteral("DataDepositMitra.fr3"), QStringLiteral("DepositMitra"));
    _Insert->setText(QStringLiteral("Tambah"));
    btnOptTambah->setText(_Insert->text());
    // The partner's receipt again, and its layout.
    _Reprint->setVisible(true);
    pmDaftar->addSeparator();
    pmDaftar->addAction(_Reprint);
    pmDaftar->addAction(_LayoutNota);

    auto *filter = new QWidget(pnlOption);
    auto *filterLayout = new QVBoxLayout(filter);
    filterLayout->setContentsMargins(0, 8, 0, 0);
    semuaMitra = new TAllOrOneFilter(filter, QStringLiteral("Semua Mitra"), QStringLiteral("chkSemuaMitra"),
                                     QStringLiteral("edtAgen"), QStringLiteral("btnCariAgen"),
                                     TAllOrOneFilter::Lock::None);
    chkSemuaMitra = semuaMitra->all;
    agen = semuaMitra->field;
    filterLayout->addWidget(chkSemuaMitra);
    filterLayout->addWidget(agen.row);
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, filter);

    connect(semuaMitra, &TAllOrOneFilter::changed, this,
            [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); });
    semuaMitra->bindPick<TDataAgen>(
        [](const QString &text, TDataAgen &picked) {
            picked = CariAgen(QString(), text);
            return picked.assigned();
        },
        [](const TDataAgen &picked) { return TAllOrOneFilter::Choice{picked.idagen, picked.nama}; });
    // Each reload sets the money format on the rate column and on both amount columns.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        for (const char *column : {"kurs", "masuk", "keluar"})
            SetDisplayFormat(*qryDaftar, QLatin1String(column), MoneyFormat());
    });
}

void TfrmDataDepositMitra::_FilterExecute()
{
    // A checked "Semua Mitra" passes a null partner. When it is unchecked, the filter's id is
    // passed, and that id may itself be null if nothing was picked.
    const QString sql = DepositMitraListSql(dateFrom(), dateTo(), chkSemuaMitra->isChecked() ? QVariant() : semuaMitra->id())
                        + QStringLiteral(" order by ad.tanggal, ad.nomor");
    // The query gets new SQL only when the text differs; the base filter step runs either way.
    if (sql != m_sql) {
        m_sql = sql;
        qryDaftar->setSQL(sql);
    }
    TfrmDataTrans::_FilterExecute();
}

void TfrmDataDepositMitra::_OnGetTotal()
{
    // Nothing is shown in the footer while the query is closed.
    if (!qryDaftar->isOpen())
        return;
    // The sums of the rows read (the period and the partner).
    Decimal masuk, keluar;
    // requireField looks up the two columns once, before the loop.
    const int cMasuk = qryDaftar->requireField(QStringLiteral("masuk"));
    const int cKeluar = qryDaftar->requireField(QStringLiteral("keluar"));
    // Sums every row read, not just the current one. For two rows with masuk 100000 and 250000 and
    // keluar 0, the footer reads "2 data", 350000 and 0.
    for (int r = 0; r < qryDaftar->recordCount(); ++r) {
        masuk += qryDaftar->decimalAt(r, cMasuk);
        keluar += qryDaftar->decimalAt(r, cKeluar);
    }
    // The row count goes under the Nomor column, and the two sums go under their own columns.
    SetFooter({QStringLiteral("nomor"), QStringLiteral("masuk"), QStringLiteral("keluar")},
              {QStringLiteral("%1 data").arg(qryDaftar->recordCount()), FormatNumber(0, masuk), FormatNumber(0, keluar)},
              {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight}, false);
}

QVariant TfrmDataDepositMitra::currentId() const
{
    return CurrentKey(QStringLiteral("iddeposit"));
}

void TfrmDataDepositMitra::refresh()
{
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

void TfrmDataDepositMitra::_DeleteExecute()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    // The right is checked before the confirmation, so a user without it never sees the question.
    if (!HasRight(miDepositMitra, rmDelete)) {
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
        return;
    }
    if (!Confirm(QStringLiteral("Anda yakin akan menghapus transaksi deposit ini?")))
        return;
    // After DeleteDepositMitra, the dataset is re-read with its current SQL.
    RunGuarded(this, [this, id] {
        DeleteDepositMitra(*KxDB->FDBCon, id.toLongLong());
        KxDB->RefreshDataset(qryDaftar, 0);
    });
}

// Opens the screen under the partner-deposit menu entry.
void ShowDataDepositMitra()
{
    ShowListForm<TfrmDataDepositMitra>(miDepositMitra);
}
