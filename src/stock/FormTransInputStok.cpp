/*
 * Builds and drives the stock receipt form: a header with date, employee and remark above a grid
 * where each line holds goods and a quantity. Goods are chosen through the name column's picker,
 * reached by the button or by Enter on an empty name. An item can sit on one line only, and
 * changing a line's goods clears its quantity. Leaving a line that has goods but no positive
 * quantity moves the cursor back to it. _OnValidasiInput repeats that check over every line,
 * requires at least one filled line, and input() passes only the filled lines to SaveInputStok.
 */
#include "stock/FormTransInputStok.h"

#include "access/FormDocumentHead.h"
#include "access/KaryawanPicker.h"
#include "access/MenuIndex.h"
#include "forms/DocumentDateWidget.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/ScreenRegistry.h"
#include "stock/FormDataBarang.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmTransInputStok::TfrmTransInputStok(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Form Input Stok"), ActionIcon(QStringLiteral("_InputStok")));
    SetAuditTable(QStringLiteral("inputstok"));
    resize(720, 560);
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QFormLayout;
    head = new TDocumentHead(pnlTrans, {});
    tanggal = head->tanggal;
    karyawan = head->karyawan;
    edtKeterangan = new QLineEdit(pnlTrans);
    edtKeterangan->setObjectName(QStringLiteral("edtKeterangan"));
    edtKeterangan->setMaxLength(60);
    SetFieldWidget(edtKeterangan, QStringLiteral("keterangan"));
    head->addRows(header);
    header->addRow(QStringLiteral("Keterangan"), edtKeterangan);
    layout->addLayout(header);

    // The name column has no setter and changes only through the picker. The last lambda of the
    // quantity column ties that cell to lines that have goods, and the same lines alone show a
    // quantity.
    lines = new TLineModel<TInputStokLine>(
        {
            {QStringLiteral("Nama Barang"), [](const TInputStokLine &l) { return QVariant(l.nama); },
             {}, TLineFormat::Text, QStringLiteral("inputstokdtl.idbarang")},
            {QStringLiteral("Qty"),
             [](const TInputStokLine &l) { return l.idBarang > 0 ? QVariant::fromValue(l.qty) : QVariant(); },
             [](TInputStokLine &l, const QVariant &v) {
                 // Text that is not a number leaves the quantity unchanged and refuses the edit; a
                 // negative number is accepted here and is caught later by lineWithoutQty.
                 bool ok = false;
                 const Decimal qty = LineDecimal(v, &ok);
                 if (ok)
                     l.qty = qty;
                 return ok;
             },
             TLineFormat::Quantity, QStringLiteral("inputstokdtl.qty"),
             [](const TInputStokLine &l) { return l.idBarang > 0; }},
        },
        this);
    // Lines without goods count as empty, so filledLines() leaves them out and they are never
    // checked for a quantity.
    lines->isEmptyLine = [](const TInputStokLine &l) { return l.idBarang <= 0; };
    lines->makeEmptyLine = [] { return TInputStokLine{}; };

    grdBarang = new TLineGrid(pnlTrans);
    grdBarang->setObjectName(QStringLiteral("grdBarang"));
    grdBarang->setLines(lines);
    grdBarang->setColumnWidths({0, 120});
    // Lets eventFilter see Enter on an empty name before the grid handles it.
    grdBarang->installEventFilter(this);
    SetLinePicker<TInputStokLine, TDataBarang>(
        grdBarang, lines, ColNama,
        [](const QString &text, TDataBarang &picked) { return CariBarang(text, picked); },
        [](TInputStokLine &line, const TDataBarang &picked) {
            // Picking different goods clears the quantity; picking the same goods again keeps it.
            if (line.idBarang != picked.idbarang.toLongLong())
                line.qty = Decimal();
            line.idBarang = picked.idbarang.toLongLong();
            line.nama = picked.nama;
        },
        [](const TInputStokLine &line, const TDataBarang &picked) {
            // Tells whether the picked goods are the ones this line already holds.
            return line.idBarang == picked.idbarang.toLongLong();
        });
    layout->addWidget(grdBarang, 1);

    auto *tools = new QHBoxLayout;
    btnCariBarang = new QPushButton(Glyph(glSearch), QStringLiteral("Pilih Barang"), pnlTrans);
    btnCariBarang->setObjectName(QStringLiteral("btnCariBarang"));
    btnCariBarang->setAutoDefault(false);
    btnCariBarang->setToolTip(QStringLiteral("Pilih barang untuk baris ini (Enter pada Nama Barang yang kosong)"));
    tools->addWidget(btnCariBarang);
    tools->addStretch();
    layout->addLayout(tools);

    connect(btnCariBarang, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { cariBarang(); }); });
    connect(grdBarang->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmTransInputStok::currentRowChanged);
    connect(lines, &TLineModelBase::linesChanged, this, [this] {
        // modified() keeps a reload of unchanged lines from marking the entry as started.
        if (lines->modified())
            setEntryStarted(true);
    });
}

void TfrmTransInputStok::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    head->startNew();
    edtKeterangan->clear();
    // Each receipt starts with EmptyLines empty lines, that is 20.
    lines->setLines(std::vector<TInputStokLine>(EmptyLines));
    grdBarang->setCurrentIndex(lines->index(0, ColNama));
    edtKeterangan->setFocus();
    setEntryStarted(false);
}

int TfrmTransInputStok::rowOf(qint64 idBarang) const
{
    for (int r = 0; r < lines->lineCount(); ++r)
        if (lines->line(r).idBarang == idBarang)
            return r;
    return -1;
}

bool TfrmTransInputStok::lineWithoutQty(int row) const
{
    if (row < 0 || row >= lines->lineCount())
        return false;
    const TInputStokLine &line = lines->line(row);
    // Goods whose quantity is 0 or less fail the check, so a quantity of -2 counts the same as an
    // untouched 0; a row out of range never fails.
    return line.idBarang > 0 && line.qty <= Decimal();
}

bool TfrmTransInputStok::setBarang(int row, qint64 idBarang, const QString &nama)
{
    const int existing = rowOf(idBarang);
    // When the goods are already on another line, the cursor goes to that line's quantity and this
    // line stays unchanged. Setting the goods again on their own line is allowed and keeps the
    // quantity.
    if (existing >= 0 && existing != row) {
        grdBarang->setCurrentIndex(lines->index(existing, ColQty));
        return false;
    }
    lines->updateLine(row, [&](TInputStokLine &line) {
        if (line.idBarang != idBarang)
            line.qty = Decimal();
        line.idBarang = idBarang;
        line.nama = nama;
    });
    // The cursor moves to the quantity, so the amount can be typed right after the choice.
    grdBarang->setCurrentIndex(lines->index(row, ColQty));
    return true;
}

void TfrmTransInputStok::cariBarang()
{
    // With no current cell row() is -1, so the picker opens for the first line.
    const int row = std::max(0, grdBarang->currentIndex().row());
    grdBarang->setFocus();
    grdBarang->pickerOf(ColNama)->pick(lines->index(row, ColNama), QString());
}

void TfrmTransInputStok::currentRowChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // A line with goods cannot be left without a quantity above 0.
    if (m_checkingRow || !previous.isValid() || current.row() == previous.row() || !lineWithoutQty(previous.row()))
        return;
    // Blocks a second check while the move back is pending, because setCurrentIndex raises
    // currentChanged again.
    m_checkingRow = true;
    const int row = previous.row();
    // Deferred to the event loop, so the cursor moves back only after the row change that is in
    // progress has finished.
    QTimer::singleShot(0, this, [this, row] {
        grdBarang->setCurrentIndex(lines->index(row, ColQty));
        grdBarang->setFocus();
        ShowMsg(QStringLiteral("Jumlah harus diisi"));
        m_checkingRow = false;
    });
}

TInputStokInput TfrmTransInputStok::input() const
{
    TInputStokInput in;
    in.tanggal = tanggal->dateTime();
    in.idKaryawan = karyawan->id();
    in.keterangan = edtKeterangan->text();
    in.lines = lines->filledLines();
    return in;
}

void TfrmTransInputStok::_OnValidasiInput()
{
    // The cell being typed in counts as entered.
    if (QWidget *focus = QApplication::focusWidget(); focus && focus != grdBarang && grdBarang->isAncestorOf(focus))
        grdBarang->setFocus();
    CheckRequired(karyawan->field.edit, QStringLiteral("Karyawan"), karyawan->id().isNull());
    CheckRequired(edtKeterangan, QStringLiteral("Keterangan"), edtKeterangan->text().trimmed().isEmpty());
    // Every line is checked, not only the current one, since a save can start while the cursor is
    // still on a line that lacks its quantity.
    for (int r = 0; r < lines->lineCount(); ++r) {
        if (lineWithoutQty(r)) {
            grdBarang->setCurrentIndex(lines->index(r, ColQty));
            grdBarang->setFocus();
            ShowMsg(QStringLiteral("Jumlah harus diisi"), true);
        }
    }
    // A receipt without any goods fails as an empty document, and the cursor goes to the first
    // name.
    if (lines->filledLines().empty()) {
        grdBarang->setCurrentIndex(lines->index(0, ColNama));
        grdBarang->setFocus();
        ShowMsg(EmptyDocumentMessage(), true);
    }
}

void TfrmTransInputStok::_OnSave(TKxConnection &connection)
{
    SaveInputStok(connection, input());
    ShowInfo(QStringLiteral("Data berhasil disimpan"));
}

bool TfrmTransInputStok::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a name without goods chooses them; the grid moves on from
    // every other cell.
    if (watched == grdBarang && event->type() == QEvent::KeyPress && !grdBarang->isEditing()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QModelIndex current = grdBarang->currentIndex();
        // Enter on the name cell of a line without goods opens the picker and is consumed; every
        // other key, and Enter on any other cell, goes to the base filter.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid() && current.column() == ColNama
            && lines->line(current.row()).idBarang <= 0) {
            RunGuarded(this, [this] { cariBarang(); });
            return true;
        }
    }
    return TfrmTransaksi::eventFilter(watched, event);
}

int ShowTransInputStok(const QVariant &key, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransInputStok();
    // The form closes after the save only when a callback is passed.
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, miInputStok, key, afterSaved);
}
