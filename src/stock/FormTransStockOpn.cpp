/*
 * Builds and drives the stock adjustment and opening balance form: a head with date and employee,
 * two mode buttons, and a grid of goods with stock quantity, counted quantity, difference and
 * remark. The grid stays empty until a button loads lines through LoadSaldoAwalLines or
 * LoadPenyesuaianLines, after a confirmation when typed counts or remarks would be replaced. Only
 * the counted quantity and, outside opening mode, the remark are editable. m_mode decides which
 * columns show, whether changed lines need a remark, and the saldoAwal flag in input().
 * SaveStockOpname receives every line.
 */
#include "stock/FormTransStockOpn.h"

#include "access/FormDocumentHead.h"
#include "access/KaryawanPicker.h"
#include "access/MenuIndex.h"
#include "forms/DocumentDateWidget.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/ScreenRegistry.h"
#include "stock/InputStokService.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Fixed instructions shown in italics under the grid.
QString StockOpnNote()
{
    return QStringLiteral("Isikan hanya pada bagian Qty Real dan keterangan.\n"
                          "Qty Real merupakan data stok total yang ada\n"
                          "Penyesuaian stok hanya akan menyimpan data stok yang berbeda dengan stok real.\n"
                          "Saldo awal hanya bisa dilakukan sekali untuk tiap item.");
}

TfrmTransStockOpn::TfrmTransStockOpn(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Form Penyesuaian Stok dan Saldo Awal"), ActionIcon(QStringLiteral("_StockOpn")));
    SetAuditTable(QStringLiteral("stockopn"));
    setMinimumWidth(650);
    resize(760, 600);
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QFormLayout;
    head = new TDocumentHead(pnlTrans, {});
    tanggal = head->tanggal;
    karyawan = head->karyawan;
    head->addRows(header);
    layout->addLayout(header);

    auto *modes = new QHBoxLayout;
    btnSaldoAwal = new QPushButton(ThemeIcon(QStringLiteral("go-first")), QStringLiteral("Saldo Awal"), pnlTrans);
    btnSaldoAwal->setObjectName(QStringLiteral("btnSaldoAwal"));
    btnPenyesuaian = new QPushButton(ThemeIcon(QStringLiteral("view-refresh")), QStringLiteral("Penyesuaian"), pnlTrans);
    btnPenyesuaian->setObjectName(QStringLiteral("btnPenyesuaian"));
    for (QPushButton *button : {btnSaldoAwal, btnPenyesuaian}) {
        // The pressed button shows which list the grid holds.
        button->setCheckable(true);
        // Neither mode button acts as the default button when Enter is pressed.
        button->setAutoDefault(false);
        button->setMinimumWidth(120);
        modes->addWidget(button);
    }
    modes->addStretch();
    layout->addLayout(modes);
    buildLines();

    grdBarang = new TLineGrid(pnlTrans);
    grdBarang->setObjectName(QStringLiteral("grdBarang"));
    grdBarang->setLines(lines);
    grdBarang->setColumnWidths({0, 90, 90, 90, 190});
    layout->addWidget(grdBarang, 1);

    lblCatatan = new QLabel(StockOpnNote(), pnlTrans);
    lblCatatan->setObjectName(QStringLiteral("lblCatatan"));
    QFont italic = lblCatatan->font();
    italic.setItalic(true);
    lblCatatan->setFont(italic);
    lblCatatan->setStyleSheet(QStringLiteral("color: #7a1f1f;"));
    layout->addWidget(lblCatatan);

    connectActions();
    showMode();
}

void TfrmTransStockOpn::buildLines()
{
    // Makes the getter for one Decimal member of the line; the stock and counted columns share it.
    const auto quantity = [](Decimal TStockOpnLine::*member) {
        return [member](const TStockOpnLine &l) { return QVariant::fromValue(l.*member); };
    };
    lines = new TLineModel<TStockOpnLine>(
        {
            {QStringLiteral("Nama Barang"), [](const TStockOpnLine &l) { return QVariant(l.nama); }, {},
             TLineFormat::Text, QStringLiteral("stockopndtl.idbarang")},
            {QStringLiteral("Qty Stok"), quantity(&TStockOpnLine::qtyStok), {}, TLineFormat::Quantity,
             QStringLiteral("stockopndtl.qty_stok")},
            {QStringLiteral("Qty Real"), quantity(&TStockOpnLine::qtyReal),
             [](TStockOpnLine &l, const QVariant &v) {
                 // Text that is not a number is refused as well, and false leaves qtyReal as it
                 // was.
                 bool ok = false;
                 const Decimal qty = LineDecimal(v, &ok);
                 // A count is never below zero.
                 if (!ok || qty.isNegative())
                     return false;
                 l.qtyReal = qty;
                 return true;
             },
             TLineFormat::Quantity, QStringLiteral("stockopndtl.qty_real")},
            {QStringLiteral("Selisih"), [](const TStockOpnLine &l) { return QVariant::fromValue(l.selisih()); }, {},
             TLineFormat::Quantity, QStringLiteral("stockopndtl.selisih")},
            {QStringLiteral("Keterangan"), [](const TStockOpnLine &l) { return QVariant(l.keterangan); },
             [](TStockOpnLine &l, const QVariant &v) {
                 // Remarks are cut to 30 characters rather than refused.
                 l.keterangan = v.toString().left(30);
                 return true;
             },
             TLineFormat::Text, QStringLiteral("stockopndtl.keterangan"),
             // An opening balance has no remarks (the column is hidden).
             [this](const TStockOpnLine &) { return m_mode != Mode::SaldoAwal; }},
        },
        this);
    lines->setLinesEditable(false);
}

void TfrmTransStockOpn::connectActions()
{
    connect(btnSaldoAwal, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { fillSaldoAwal(); }); });
    connect(btnPenyesuaian, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { fillPenyesuaian(); }); });
    connect(grdBarang->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmTransStockOpn::currentRowChanged);
    connect(lines, &TLineModelBase::linesChanged, this, [this] {
        // modified() keeps a reload of lines from marking the entry as started.
        if (lines->modified())
            setEntryStarted(true);
    });
}

void TfrmTransStockOpn::showMode()
{
    const bool opening = m_mode == Mode::SaldoAwal;
    btnSaldoAwal->setChecked(opening);
    btnPenyesuaian->setChecked(m_mode == Mode::Penyesuaian);
    // Opening mode hides stock, difference and remark, leaving name and counted quantity; None and
    // Penyesuaian show every column.
    for (int c : {int(ColStok), int(ColSelisih), int(ColKeterangan)})
        grdBarang->setColumnHidden(c, opening);
}

void TfrmTransStockOpn::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    head->startNew();
    // None leaves both buttons unpressed and makes input() report saldoAwal as false.
    m_mode = Mode::None;
    lines->setLines({});
    showMode();
    setEntryStarted(false);
}

bool TfrmTransStockOpn::countsMayBeReplaced()
{
    // Any line with a nonzero difference or a remark counts as typed work, and the first one found
    // asks once. An empty or untouched list is replaced without asking.
    for (const TStockOpnLine &line : lines->lines())
        if (!line.selisih().isZero() || !line.keterangan.trimmed().isEmpty())
            return Confirm(QStringLiteral("Isian pada daftar akan diganti. Lanjutkan?"));
    return true;
}

void TfrmTransStockOpn::fillSaldoAwal()
{
    // A checkable button toggles itself when clicked, so the buttons are redrawn from m_mode
    // first; if the method stops early, the pressed state still matches the list in the grid.
    showMode();
    // When no item lacks an opening balance, a message is shown and the current list stays.
    if (CountItemsWithoutOpening(*KxDB->FDBCon) == 0) {
        ShowInfo(AllOpenedMessage());
        return;
    }
    if (!countsMayBeReplaced())
        return;
    m_mode = Mode::SaldoAwal;
    lines->setLines(LoadSaldoAwalLines(*KxDB->FDBCon));
    showMode();
    grdBarang->setCurrentIndex(lines->index(0, ColReal));
    grdBarang->setFocus();
}

void TfrmTransStockOpn::fillPenyesuaian()
{
    showMode();
    if (!countsMayBeReplaced())
        return;
    m_mode = Mode::Penyesuaian;
    lines->setLines(LoadPenyesuaianLines(*KxDB->FDBCon));
    showMode();
    // An empty list leaves no current cell.
    if (lines->lineCount() > 0)
        grdBarang->setCurrentIndex(lines->index(0, ColReal));
    grdBarang->setFocus();
}

bool TfrmTransStockOpn::lineWithoutRemark(int row) const
{
    // Only adjustment lines need a remark, and only when their difference is nonzero.
    if (m_mode != Mode::Penyesuaian || row < 0 || row >= lines->lineCount())
        return false;
    const TStockOpnLine &line = lines->line(row);
    return !line.selisih().isZero() && line.keterangan.trimmed().isEmpty();
}

void TfrmTransStockOpn::currentRowChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // A changed line cannot be left without its remark.
    if (m_checkingRow || !previous.isValid() || current.row() == previous.row() || !lineWithoutRemark(previous.row()))
        return;
    // Prevents a second check while the deferred move back to the remark is pending.
    m_checkingRow = true;
    const int row = previous.row();
    // Deferred, so the move back happens after the row change in progress.
    QTimer::singleShot(0, this, [this, row] {
        grdBarang->setCurrentIndex(lines->index(row, ColKeterangan));
        grdBarang->setFocus();
        ShowMsg(QStringLiteral("Keterangan harus diisi"));
        m_checkingRow = false;
    });
}

TStockOpnInput TfrmTransStockOpn::input() const
{
    TStockOpnInput in;
    in.tanggal = tanggal->dateTime();
    in.idKaryawan = karyawan->id();
    in.saldoAwal = m_mode == Mode::SaldoAwal;
    // Every line is passed, including lines with no difference; the mode becomes the saldoAwal
    // flag.
    in.lines = lines->lines();
    return in;
}

void TfrmTransStockOpn::_OnValidasiInput()
{
    // Focus leaves an open cell editor first, so the value being typed is in the lines before they
    // are checked.
    if (QWidget *focus = QApplication::focusWidget(); focus && focus != grdBarang && grdBarang->isAncestorOf(focus))
        grdBarang->setFocus();
    CheckRequired(karyawan->field.edit, QStringLiteral("Karyawan"), karyawan->id().isNull());
    // Each changed adjustment line without a remark is made current before CheckRequired reports
    // the grid.
    for (int r = 0; r < lines->lineCount(); ++r) {
        if (lineWithoutRemark(r)) {
            grdBarang->setCurrentIndex(lines->index(r, ColKeterangan));
            CheckRequired(grdBarang, QStringLiteral("Keterangan"), true);
        }
    }
}

void TfrmTransStockOpn::_OnSave(TKxConnection &connection)
{
    SaveStockOpname(connection, input());
    ShowInfo(QStringLiteral("Data berhasil disimpan"));
}

int ShowTransStockOpn(const QVariant &key, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransStockOpn();
    form->setCloseAfterSave(bool(afterSaved));
    // The form closes after the save only when a callback is passed.
    return ShowTransaksiForm(form, miPenyesuaianStok, key, afterSaved);
}
