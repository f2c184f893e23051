/*
 * Shows one registration's debts per currency, its payment history and the amount still owed, in a
 * modal dialog that can reprint a payment's receipt or open its layout. The constructor builds two
 * line models, one for balance rows and one for payment history, and binds them to two grids.
 * loadPendaftaran fills the header, the grids and the four figure boxes from the payment data and
 * the balance of one registration. cari turns the three filter drop-downs into a condition, lets
 * the registration picker choose a registration and reloads the dialog with it. ShowDetailAngsuran
 * creates, loads, places and runs the dialog, then deletes it.
 */
#include "registration/FormDetailAngsuran.h"

#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "registration/CariPendaftaran.h"
#include "reports/PrintDocument.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The figure boxes are display-only, with two decimals. ClickFocus keeps Tab from stopping on
// them, but a click can still select the value.
MoneyEdit *installmentFigure(QWidget *parent, const QString &name)
{
    auto *edit = new MoneyEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setDecimals(2);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

// In this form, index 2 of every filter combo is "Abaikan", which searchCondition treats as no
// filter, so the starting index decides whether the filter applies at first.
QComboBox *filterCombo(QWidget *parent, const QString &name, const QStringList &items, int current)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setCurrentIndex(current);
    return combo;
}

// Both grids select one whole row at a time. The row header is hidden and rows are 20 pixels high.
QTableView *plainGrid(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

TfrmDetailAngsuran::TfrmDetailAngsuran(QWidget *parent)
    : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmDetailAngsuran"));
    SetTitle(QStringLiteral("Detail Angsuran"), ActionIcon(QStringLiteral("_PiutangPeserta")));
    setModal(true);
    resize(900, 560);
    // Turns a pointer to a Decimal member into a column getter. For example,
    // money(&TBalanceRow::kurs) yields a getter that returns r.kurs wrapped in a QVariant, so each
    // money column is declared the same way.
    auto money = [](Decimal TBalanceRow::*member) {
        return [member](const TBalanceRow &r) { return QVariant::fromValue(r.*member); };
    };
    // No column of this model passes a setter. It only mirrors the balance that loadPendaftaran
    // sets.
    m_biaya = new TLineModel<TBalanceRow>(
        {{QStringLiteral("Uang"), [](const TBalanceRow &r) { return QVariant(r.kodeUang); }},
         {QStringLiteral("Kurs Saat Ini"), money(&TBalanceRow::kurs), nullptr, TLineFormat::Rate},
         {QStringLiteral("Total Biaya"), money(&TBalanceRow::biaya), nullptr, TLineFormat::Money, QString(), nullptr,
          QStringLiteral(",0.##")},
         {QStringLiteral("Sudah Bayar"), money(&TBalanceRow::bayar), nullptr, TLineFormat::Money, QString(), nullptr,
          QStringLiteral(",0.##")},
         {QStringLiteral("Titipan"), money(&TBalanceRow::titipan), nullptr, TLineFormat::Money, QString(), nullptr,
          QStringLiteral(",0.##")}},
        this);
    // One line per payment: its date as dd/MM/yy, its currency and its nominal amount.
    m_angsuran = new TLineModel<TRiwayatBayar>(
        {{QStringLiteral("Tanggal"), [](const TRiwayatBayar &r) { return QVariant(FormatDateTimeID(QStringLiteral("dd/MM/yy"), r.tanggal)); }},
         {QStringLiteral("Uang"), [](const TRiwayatBayar &r) { return QVariant(r.kodeUang); }},
         {QStringLiteral("Nominal"), [](const TRiwayatBayar &r) { return QVariant::fromValue(r.nominal); }, nullptr,
          TLineFormat::Money, QString(), nullptr, QStringLiteral(",0.##")}},
        this);

    auto *layout = new QVBoxLayout;
    bodyLayout()->addLayout(layout, 1);
    auto *search = new QGroupBox(QStringLiteral("Pencarian data pendaftaran disaring berdasarkan "), body());
    auto *searchLayout = new QHBoxLayout(search);
    const QString ignore = QStringLiteral("Abaikan");
    // Payment status starts on Abaikan, so paid and unpaid registrations both show. Departure and
    // cancellation start at index 0: not yet departed and not cancelled.
    cmbPembayaran = filterCombo(search, QStringLiteral("cmbPembayaran"), {QStringLiteral("Belum lunas"), QStringLiteral("Sudah lunas"), ignore}, 2);
    cmbKeberangkatan = filterCombo(search, QStringLiteral("cmbKeberangkatan"),
                                   {QStringLiteral("Belum berangkat"), QStringLiteral("Sudah berangkat"), ignore}, 0);
    cmbPembatalan = filterCombo(search, QStringLiteral("cmbPembatalan"),
                                {QStringLiteral("Tidak dibatalkan"), QStringLiteral("Dibatalkan"), ignore}, 0);
    btnCari = new QPushButton(Glyph(glSearch), QStringLiteral("Cari"), search);
    btnCari->setObjectName(QStringLiteral("btnCari"));
    btnCari->setAutoDefault(false);
    searchLayout->addWidget(new QLabel(QStringLiteral("Pembayaran"), search));
    searchLayout->addWidget(cmbPembayaran);
    searchLayout->addWidget(new QLabel(QStringLiteral("Keberangkatan"), search));
    searchLayout->addWidget(cmbKeberangkatan);
    searchLayout->addWidget(new QLabel(QStringLiteral("Pembatalan"), search));
    searchLayout->addWidget(cmbPembatalan);
    searchLayout->addWidget(btnCari);
    layout->addWidget(search);

    auto *top = new QHBoxLayout;
    auto *data = new QGroupBox(QStringLiteral("Pendaftaran "), body());
    auto *form = new QFormLayout(data);
    edtNomor = MakeDisplayEdit(data, QStringLiteral("edtNomor"), Qt::ClickFocus);
    edtTanggal = MakeDisplayEdit(data, QStringLiteral("edtTanggal"), Qt::ClickFocus);
    edtNamaPeserta = MakeDisplayEdit(data, QStringLiteral("edtNamaPeserta"), Qt::ClickFocus);
    edtAlamat = MakeDisplayEdit(data, QStringLiteral("edtAlamat"), Qt::ClickFocus);
    edtNamaPaket = MakeDisplayEdit(data, QStringLiteral("edtNamaPaket"), Qt::ClickFocus);
    form->addRow(QStringLiteral("Nomor Pendaftaran"), edtNomor);
    form->addRow(QStringLiteral("Tanggal"), edtTanggal);
    form->addRow(QStringLiteral("Nama Peserta"), edtNamaPeserta);
    form->addRow(QStringLiteral("Alamat Peserta"), edtAlamat);
    form->addRow(QStringLiteral("Nama Paket"), edtNamaPaket);
    top->addWidget(data, 3);
    auto *figures = new QGroupBox(QStringLiteral("Piutang dg asumsi kurs sekarang "), body());
    auto *figureForm = new QFormLayout(figures);
    edtTotalBiaya = installmentFigure(figures, QStringLiteral("edtTotalBiaya"));
    edtSudahBayar = installmentFigure(figures, QStringLiteral("edtSudahBayar"));
    edtTotalTitipan = installmentFigure(figures, QStringLiteral("edtTotalTitipan"));
    edtKekurangan = installmentFigure(figures, QStringLiteral("edtKekurangan"));
    figureForm->addRow(QStringLiteral("Total Biaya"), edtTotalBiaya);
    figureForm->addRow(QStringLiteral("Sudah dibayar"), edtSudahBayar);
    figureForm->addRow(QStringLiteral("Total Titipan"), edtTotalTitipan);
    figureForm->addRow(QStringLiteral("Kekurangan"), edtKekurangan);
    top->addWidget(figures, 2);
    layout->addLayout(top);

    auto *grids = new QHBoxLayout;
    grdBiaya = plainGrid(body(), QStringLiteral("grdBiaya"), m_biaya);
    grdAngsuran = plainGrid(body(), QStringLiteral("grdAngsuran"), m_angsuran);
    grdBiaya->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdAngsuran->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grids->addWidget(grdBiaya, 3);
    grids->addWidget(grdAngsuran, 2);
    layout->addLayout(grids, 1);

    auto *buttons = new QHBoxLayout;
    btnReprint = new QPushButton(Glyph(glPrint), QStringLiteral("Reprint Nota"), body());
    btnReprint->setObjectName(QStringLiteral("btnReprint"));
    btnDesign = new QPushButton(Glyph(glLayout), QStringLiteral("Design"), body());
    btnDesign->setObjectName(QStringLiteral("btnDesignReport"));
    auto *btnTutup = new QPushButton(Glyph(glClose), QStringLiteral("Tutup"), body());
    btnTutup->setObjectName(QStringLiteral("btnTutup"));
    for (QPushButton *b : {btnReprint, btnDesign, btnTutup})
        b->setAutoDefault(false);
    buttons->addWidget(btnReprint);
    buttons->addWidget(btnDesign);
    buttons->addStretch();
    buttons->addWidget(btnTutup);
    layout->addLayout(buttons);

    // Only the search runs through RunGuarded. The print buttons go through cetak, which catches
    // its own errors.
    connect(btnCari, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { cari(); }); });
    // Reprint passes mode 0 and Design passes mode 2. cetak lets only mode 2 run without a
    // selected payment.
    connect(btnReprint, &QPushButton::clicked, this, [this] { cetak(0); });
    connect(btnDesign, &QPushButton::clicked, this, [this] { cetak(2); });
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);
}

// A combo below index 2 adds " and p.<column>=<index>", so the index itself is the compared value.
// With the defaults (Abaikan, index 0, index 0) the result is " and p.statusberangkat=0 and
// p.batal=0". If all three combos are on Abaikan, the result is empty.
QString TfrmDetailAngsuran::searchCondition() const
{
    QString condition;
    const auto add = [&condition](const QComboBox *combo, const QString &column) {
        if (combo->currentIndex() < 2)
            condition += QStringLiteral(" and p.%1=%2").arg(column).arg(combo->currentIndex());
    };
    add(cmbPembayaran, QStringLiteral("lunas"));
    add(cmbKeberangkatan, QStringLiteral("statusberangkat"));
    add(cmbPembatalan, QStringLiteral("batal"));
    return condition;
}

void TfrmDetailAngsuran::cari()
{
    // picked is used only when the picker returns true. Otherwise the registration shown now
    // stays.
    TCariPendaftaran picked;
    if (CariPendaftaran(searchCondition(), QString(), picked))
        loadPendaftaran(picked.id.toLongLong());
}

void TfrmDetailAngsuran::loadPendaftaran(qint64 idPendaftaran)
{
    // The id is stored only after this load returns, so a load that throws leaves m_idPendaftaran
    // as it was.
    const TPembayaranData data = LoadPembayaranData(*KxDB->FDBCon, idPendaftaran, QVariant());
    m_idPendaftaran = idPendaftaran;
    edtNomor->setText(data.nomorPendaftaran);
    edtTanggal->setText(FormatDateTimeID(QStringLiteral("dd MMM yyyy"), data.tanggalPendaftaran));
    edtNamaPeserta->setText(data.namaPeserta);
    edtAlamat->setText(data.alamat);
    edtNamaPaket->setText(data.namaPaket);
    // The balance is read separately from the payment data. The four figure boxes come from its
    // totals, not from the history lines.
    const TRegistrationBalance balance = LoadRegistrationBalance(*KxDB->FDBCon, idPendaftaran);
    m_biaya->setLines(balance.rows);
    m_angsuran->setLines(data.riwayat);
    // The newest payment becomes current, so Reprint uses it by default. With an empty history no
    // row is current, and Reprint does nothing.
    if (!data.riwayat.empty())
        grdAngsuran->setCurrentIndex(m_angsuran->index(int(data.riwayat.size()) - 1, 0));
    edtTotalBiaya->setValue(balance.totalBiaya());
    edtSudahBayar->setValue(balance.sudahBayar());
    edtTotalTitipan->setValue(balance.totalTitipan());
    edtKekurangan->setValue(balance.saldoPiutang());
}

void TfrmDetailAngsuran::cetak(int mode)
{
    const QModelIndex index = grdAngsuran->currentIndex();
    // Without a current payment, only design mode goes on, using key 0.
    if (!index.isValid() && mode != 2)
        return;
    const QVariant key = index.isValid() ? QVariant(m_angsuran->line(index.row()).id) : QVariant(0);
    // EAbort is swallowed silently. Any other std::exception is shown as a message, and the dialog
    // stays open.
    try {
        PrintDocument(dkDetailAngsuran, key, mode);
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") + ExceptionText(e));
    }
}

// With create false, the function returns before anything is built.
void ShowDetailAngsuran(QWidget *owner, qint64 idPendaftaran, bool create)
{
    if (!create)
        return;
    auto *form = new TfrmDetailAngsuran(owner);
    // If the first load fails, the dialog is deleted before it is ever shown.
    if (!RunGuarded(form, [form, idPendaftaran] { form->loadPendaftaran(idPendaftaran); })) {
        delete form;
        return;
    }
    if (QScreen *screen = form->screen()) {
        const QRect area = screen->geometry();
        // The frame's right edge meets the screen's right edge, 60 pixels above the bottom. For
        // example, a 900×560 frame on a 1920×1080 screen moves to (1020, 460).
        form->move(area.width() - form->frameGeometry().width(), area.height() - form->frameGeometry().height() - 60);
    }
    ExecModal(form);
    // The dialog is deleted right after the modal run ends, even though owner is its parent.
    delete form;
}
