/*
 * Builds the goods list form. The grid and detail panel come from the list statement and the goods
 * field set, and saving and deleting go to BarangService. The detail panel adds a read-only stock
 * box and two buttons that open the stock receipt and stock adjustment forms. The buttons'
 * visibility follows the user's rights and a flag the picker clears, and their enabled state also
 * follows the edit state. The same form is the pick dialog behind CariBarang.
 */
#include "stock/FormDataBarang.h"

#include "access/MenuIndex.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "stock/BarangService.h"
#include "stock/FormTransInputStok.h"
#include "stock/FormTransStockOpn.h"
#include "units/CurrentUser.h"
#include "units/Formats.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmDataBarang::TfrmDataBarang(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Item & Stok Barang"), ActionIcon(QStringLiteral("_ItemBarang")));
    setMinimumWidth(700);
    SetSQL(BarangListSql());
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Nama Barang"), 420},
                {QStringLiteral("qty"), QStringLiteral("Stok"), 110, Qt::AlignRight | Qt::AlignVCenter, true}});
    SetMenuIndex(miBarang);
    SetReport(ReportDir() + QStringLiteral("DataBarang.fr3"), QStringLiteral("Barang"));
    // Edits write to barang keyed by idbarang; qty comes from the joined stok row, so it is marked
    // read-only and never written.
    qryDaftar->setUpdateTable(QStringLiteral("barang"), {QStringLiteral("idbarang")});
    qryDaftar->setReadOnlyFields({QStringLiteral("qty")});

    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(60);
    edtQty = new QLineEdit(pnlDtl);
    edtQty->setObjectName(QStringLiteral("edtQty"));
    edtQty->setAlignment(Qt::AlignRight);
    edtQty->setEnabled(false);
    dtlLayout->addRow(QStringLiteral("Nama Barang"), edtNama);
    dtlLayout->addRow(QStringLiteral("Jumlah Stok"), edtQty);
    fields->bindText(edtNama, QStringLiteral("nama"));
    // The stock as the grid shows it, with thousands separators.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { showQty(); });
    // The quantity format is applied again after each reset of the dataset, then the stock box is
    // refreshed from the new current row.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        SetDisplayFormat(*qryDaftar, QStringLiteral("qty"), QuantityFormat());
        showQty();
    });

    auto *stockButtons = new QWidget(pnlDtl);
    auto *buttonRow = new QHBoxLayout(stockButtons);
    buttonRow->setContentsMargins(0, 8, 0, 0);
    btnInputStok = new QPushButton(ActionIcon(QStringLiteral("_InputStok")), QStringLiteral("Input Stok"), stockButtons);
    btnInputStok->setObjectName(QStringLiteral("btnInputStok"));
    btnPenyesuaianStok = new QPushButton(ActionIcon(QStringLiteral("_StockOpn")), QStringLiteral("Penyesuaian Stok"),
                                         stockButtons);
    btnPenyesuaianStok->setObjectName(QStringLiteral("btnPenyesuaianStok"));
    for (QPushButton *button : {btnInputStok, btnPenyesuaianStok}) {
        // These work while the list is browsed, not while a row is edited.
        button->setProperty("jelavaAlwaysEnabled", true);
        button->setAutoDefault(false);
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch();
    dtlLayout->addRow(stockButtons);
    connect(btnInputStok, &QPushButton::clicked, this, [this] { openStockForm(false); });
    connect(btnPenyesuaianStok, &QPushButton::clicked, this, [this] { openStockForm(true); });

    // A new row starts at stock 0, matching the list's ifnull for items that have no stok row.
    qryDaftar->OnNewRecord.push_back([](TKxDataset &row) { row.setValue(QStringLiteral("qty"), 0); });
    // The save lambda wraps the returned id in a QVariant; the delete lambda converts the row key
    // to qint64.
    SetRowService<TBarangInput>(
        BarangFields(), [](TKxConnection &c, const TBarangInput &in) { return QVariant(SaveBarang(c, in)); },
        [](TKxConnection &c, const QVariant &id) { DeleteBarang(c, id.toLongLong()); });
    updateStockButtons();
}

void TfrmDataBarang::hideStockButtons()
{
    m_stockButtons = false;
    updateStockButtons();
}

void TfrmDataBarang::updateStockButtons()
{
    const bool editing = qryDaftar->isEditing();
    // A button is visible only with both the flag and its menu's insert right, and enabled only
    // when the list is also not being edited.
    const bool input = m_stockButtons && HasRight(miInputStok, rmInsert);
    const bool adjust = m_stockButtons && HasRight(miPenyesuaianStok, rmInsert);
    btnInputStok->setVisible(input);
    btnPenyesuaianStok->setVisible(adjust);
    btnInputStok->setEnabled(input && !editing);
    btnPenyesuaianStok->setEnabled(adjust && !editing);
}

void TfrmDataBarang::showQty()
{
    // A row exists while editing, a new row included, or when the cursor is on a record; otherwise
    // the box is cleared.
    const bool row = qryDaftar->isOpen() && (qryDaftar->isEditing() || qryDaftar->recNo() >= 0);
    edtQty->setText(row ? FormatWithPattern(QuantityFormat(), qryDaftar->asDecimal(QStringLiteral("qty")))
                        : QString());
}

void TfrmDataBarang::focusFirstField()
{
    edtNama->setFocus();
}

void TfrmDataBarang::stateChanged()
{
    // The base class handles the state change first; the buttons and stock box then follow the new
    // edit state.
    TfrmDataDtl::stateChanged();
    updateStockButtons();
    showQty();
}

void TfrmDataBarang::openStockForm(bool adjustment)
{
    // A second guard besides the disabled buttons, so no stock form opens over an unsaved edit.
    if (qryDaftar->isEditing())
        return;
    // Handed to the stock form as its callback; it reruns the list refresh with errors handled
    // against qryDaftar.
    const auto refresh = [this] { RunGuarded(this, [this] { _RefreshExecute(); }, qryDaftar); };
    RunGuarded(this, [&] {
        if (adjustment)
            ShowTransStockOpn(QVariant(), refresh);
        else
            ShowTransInputStok(QVariant(), refresh);
    });
}

// ---------------------------------------------------------------- openers

void ShowDataBarang()
{
    ShowListForm<TfrmDataBarang>(miBarang);
}

bool CariBarang(const QString &searchText, TDataBarang &result)
{
    result = TDataBarang();
    // The form is owned here and destroyed on return, so the picked row's values are copied out
    // before then.
    auto form = std::make_unique<TfrmDataBarang>();
    form->hideStockButtons();
    TKxDataset *row = RunPicker(form.get(), searchText, miBarang);
    if (!row)
        return false;
    result.idbarang = row->value(QStringLiteral("idbarang"));
    result.nama = row->text(QStringLiteral("nama"));
    result.qty = row->asDecimal(QStringLiteral("qty"));
    return result.assigned();
}

TDataBarang CariBarang(const QString &searchText)
{
    TDataBarang result;
    CariBarang(searchText, result);
    return result;
}
