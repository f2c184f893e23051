/*
 * Lists registrations with their receivable and deposit, filtered by one package or all and by
 * whether paid-off ones show. Beside the list sit the current registration's payments and balance.
 * A filter change rebuilds the statement through ListSql and reopens the list. A row move
 * refreshes the payment list and balance fields, and a reset also recomputes the totals label. A
 * payment change in the payment widget refreshes the list and the detail.
 */
#include "registration/FormDataPiutang.h"

#include "access/MenuIndex.h"
#include "forms/AllOrOneFilter.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "payments/LedgerBalance.h"
#include "payments/PaymentListWidget.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "registration/PaymentScreens.h"
#include "registration/PiutangPeserta.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataPiutang::TfrmDataPiutang(QWidget *parent)
    : TfrmData(parent)
{
    setObjectName(QStringLiteral("frmDataPiutang"));
    SetTitle(QStringLiteral("Data Piutang Peserta"), ActionIcon(QStringLiteral("_PiutangPeserta")));
    // The first statement covers all packages and hides paid-off registrations; chkTampilkanLunas
    // starts unchecked to match.
    SetSQL(ListSql(true, QVariant(), false));
    SetColumns({{QStringLiteral("tanggal"), QStringLiteral("Tgl Daftar"), 110},
                {QStringLiteral("nomor"), QStringLiteral("Nomor"), 100},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama Peserta"), 180},
                {QStringLiteral("namapaket"), QStringLiteral("Nama Paket"), 160},
                {QStringLiteral("kodeuangpaket"), QStringLiteral("Uang"), 52},
                {QStringLiteral("biayapaket"), QStringLiteral("Biaya Paket"), 110, Qt::AlignRight | Qt::AlignVCenter, true},
                {QStringLiteral("piutang"), QStringLiteral("Piutang"), 200},
                {QStringLiteral("titipan"), QStringLiteral("Titipan"), 150},
                {QStringLiteral("titipandijumlah"), QStringLiteral("Titipan Dijumlah"), 100}});
    SetMenuIndex(miAngsuran);
    // Payments are made in their own form; the list only changes them.
    for (QAction *action : {_Insert, _Edit, _Delete})
        action->setVisible(false);

    auto *filters = new QGroupBox(QStringLiteral("Filter "), pnlGrid);
    auto *filterLayout = new QHBoxLayout(filters);
    semuaPaket = new TAllOrOneFilter(filters, QStringLiteral("Semua Paket"), QStringLiteral("chkSemuaPaket"),
                                     QStringLiteral("edtPaket"), QStringLiteral("btnCariPaket"),
                                     TAllOrOneFilter::Lock::Row);
    // The filter's own checkbox and field are kept as this form's members, so filter() and
    // showTotals() can read them.
    chkSemuaPaket = semuaPaket->all;
    paket = semuaPaket->field;
    chkTampilkanLunas = new QCheckBox(QStringLiteral("Tampilkan Sudah Lunas"), filters);
    chkTampilkanLunas->setObjectName(QStringLiteral("chkTampilkanLunas"));
    filterLayout->addWidget(chkSemuaPaket);
    filterLayout->addWidget(paket.row, 1);
    filterLayout->addWidget(chkTampilkanLunas);
    // Index 0 puts the filter box above the grid; the cast relies on pnlGrid having a QVBoxLayout.
    static_cast<QVBoxLayout *>(pnlGrid->layout())->insertWidget(0, filters);
    lblTotal = new QLabel(pnlGrid);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pnlGrid->layout()->addWidget(lblTotal);

    auto *detail = new QWidget(pnlGrid);
    auto *detailLayout = new QHBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    angsuran = new TPaymentListWidget(lkPendaftaran, QStringLiteral("Detail Angsuran"), QStringLiteral("Ubah Angsuran Peserta"),
                                      false, detail);
    angsuran->cariInduk = PaymentRegistrationPicker(false);
    // After the payment widget reports a change, the list is refreshed and the detail reloaded so
    // the balance fields reflect the change.
    angsuran->changed = [this] {
        KxDB->RefreshDataset(qryDaftar, 0);
        showDetail();
    };
    // The payment widget's grid and buttons are kept as this form's members under their own object
    // names.
    grdAngsuran = angsuran->grid;
    grdAngsuran->setObjectName(QStringLiteral("grdAngsuran"));
    btnUbahAngsuran = angsuran->btnUbah;
    btnUbahAngsuran->setObjectName(QStringLiteral("btnUbahAngsuran"));
    btnHapusAngsuran = angsuran->btnHapus;
    btnHapusAngsuran->setObjectName(QStringLiteral("btnHapusAngsuran"));
    detailLayout->addWidget(angsuran, 2);
    auto *saldo = new QGroupBox(QStringLiteral("Piutang dg asumsi kurs sekarang "), detail);
    auto *saldoLayout = new QFormLayout(saldo);
    edtTotalBiaya = MakeFigureEdit(saldo, QStringLiteral("edtTotalBiaya"));
    edtSudahBayar = MakeFigureEdit(saldo, QStringLiteral("edtSudahBayar"));
    edtTotalTitipan = MakeFigureEdit(saldo, QStringLiteral("edtTotalTitipan"));
    edtKekurangan = MakeFigureEdit(saldo, QStringLiteral("edtKekurangan"));
    saldoLayout->addRow(QStringLiteral("Total Biaya"), edtTotalBiaya);
    saldoLayout->addRow(QStringLiteral("Sudah dibayar"), edtSudahBayar);
    saldoLayout->addRow(QStringLiteral("Total Titipan"), edtTotalTitipan);
    saldoLayout->addRow(QStringLiteral("Saldo Piutang"), edtKekurangan);
    detailLayout->addWidget(saldo, 1);
    detail->setMaximumHeight(200);
    pnlGrid->layout()->addWidget(detail);
    connectFilters();
}

void TfrmDataPiutang::connectFilters()
{
    // Picking a package and toggling the paid-off box both lead to filter().
    connect(semuaPaket, &TAllOrOneFilter::changed, this, [this] { RunGuarded(this, [this] { filter(); }); });
    connect(chkTampilkanLunas, &QCheckBox::toggled, this, [this] { RunGuarded(this, [this] { filter(); }); });
    // The package button searches packages with the typed text; the picked package's id and name
    // become the filter's choice.
    semuaPaket->bindPick<TDataPaketPerjalanan>(
        [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [](const TDataPaketPerjalanan &p) { return TAllOrOneFilter::Choice{p.id, p.nama}; });
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { RunGuarded(this, [this] { showDetail(); }); });
    // A reset also recomputes the totals, since they cover the whole filtered list rather than the
    // current row.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        RunGuarded(this, [this] {
            showDetail();
            showTotals();
        });
    });
}

// PiutangPesertaOwnersSql supplies the from and where part, right after p.lunas, with a null
// package id when all packages are wanted. titipandijumlah is an empty text column.
QString TfrmDataPiutang::ListSql(bool semuaPaket, const QVariant &idPaket, bool tampilkanLunas)
{
    return QStringLiteral("select p.idpendaftaran, p.tanggal, p.nomor, j.nama namapeserta, t.nama namapaket, p.kodeuangpaket, "
                          "p.biayapaket, %1 piutang, %2 titipan, '' titipandijumlah, p.lunas %3 "
                          "order by p.tanggal, p.idpendaftaran")
        .arg(ReceivableTextSql(Ledger(lkPendaftaran), QStringLiteral("p")), DepositTextSql(Ledger(lkPendaftaran), QStringLiteral("p")),
             PiutangPesertaOwnersSql(semuaPaket ? QVariant() : idPaket, tampilkanLunas));
}

// Null when the list is closed, empty or has no current row, so callers can skip loading.
QVariant TfrmDataPiutang::currentPendaftaran() const
{
    if (!qryDaftar->isOpen() || qryDaftar->isEmpty() || qryDaftar->recNo() < 0)
        return QVariant();
    return qryDaftar->asInteger(QStringLiteral("idpendaftaran"));
}

// The id of the payment selected in the payment list, or null when none is.
QVariant TfrmDataPiutang::currentPembayaran() const
{
    const TRiwayatBayar *p = angsuran->selected();
    return p ? QVariant(p->id) : QVariant();
}

void TfrmDataPiutang::filter()
{
    // The package id is passed even when all packages are chosen; ListSql drops it then.
    SetSQL(ListSql(chkSemuaPaket->isChecked(), semuaPaket->id(), chkTampilkanLunas->isChecked()));
    openList();
}

void TfrmDataPiutang::showTotals()
{
    // Uses the same owner condition as the list, so the totals cover exactly the filtered
    // registrations.
    const auto totals = LoadReceivableTotals(*KxDB->FDBCon, Ledger(lkPendaftaran), QStringLiteral("p"),
                                             PiutangPesertaOwnersSql(chkSemuaPaket->isChecked() ? QVariant() : semuaPaket->id(),
                                                                     chkTampilkanLunas->isChecked()));
    const QString owed = ReceivableTotalsText(totals);
    const QString held = ReceivableTotalsText(totals, true);
    // With nothing owed the amount reads '-'. The deposit part is appended only when there is
    // deposit text, so the label may be just 'Total piutang: -'.
    lblTotal->setText(QStringLiteral("Total piutang: %1%2")
                          .arg(owed.isEmpty() ? QStringLiteral("-") : owed,
                               held.isEmpty() ? QString() : QStringLiteral("    Total titipan: ") + held));
}

void TfrmDataPiutang::showDetail()
{
    const QVariant id = currentPendaftaran();
    // With no current row the payment list is emptied, and a default balance fills the four fields
    // without a query.
    angsuran->setPayments(id.isNull() ? std::vector<TRiwayatBayar>() : LoadRiwayatBayar(*KxDB->FDBCon, lkPendaftaran, id.toLongLong()));
    const TLedgerBalance balance = id.isNull() ? TLedgerBalance() : LoadRegistrationBalance(*KxDB->FDBCon, id.toLongLong());
    edtTotalBiaya->setValue(balance.totalBiaya());
    edtSudahBayar->setValue(balance.sudahBayar());
    edtTotalTitipan->setValue(balance.totalTitipan());
    edtKekurangan->setValue(balance.saldoPiutang());
}

// Both actions delegate to the payment widget, which holds the selection and calls changed
// afterwards.
void TfrmDataPiutang::ubahAngsuran()
{
    angsuran->ubah();
}

void TfrmDataPiutang::hapusAngsuranTerakhir()
{
    angsuran->hapus();
}

void ShowDataPiutang()
{
    // Passes miAngsuran, the same menu index the form sets for itself.
    ShowListForm<TfrmDataPiutang>(miAngsuran);
}
