/*
 * Edits the package kinds stored in jnspaket. Each kind has a travel kind, which can be typed
 * freely or chosen from an editable combo. That combo's text line is bound to the "jenis" column.
 * Its list is read with LoadJenisPerjalanan when the window is shown and after each post, so a
 * kind saved once shows up as a choice. Rows are saved and deleted through the generic
 * reference-row functions with JnsPaketTable. CariJnsPaket opens the window as a picker and
 * returns the id and the name.
 */
#include "pilgrims/FormDataJnsPaket.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "masters/ReferenceTable.h"
#include "pilgrims/PaketService.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"

#include <QComboBox>
#include <QLineEdit>
#include <memory>

TfrmDataJnsPaket::TfrmDataJnsPaket(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Jenis Paket"), ActionIcon(QStringLiteral("_PaketPerjalanan")));
    SetSQL(QStringLiteral("select * from jnspaket"));
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Jenis Paket")},
                {QStringLiteral("jenis"), QStringLiteral("Jenis Perjalanan")}});
    SetMenuIndex(miPaketPerjalanan);
    qryDaftar->setUpdateTable(QStringLiteral("jnspaket"), {QStringLiteral("idjnspaket")});

    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(20);
    cmbJenis = new QComboBox(pnlDtl);
    cmbJenis->setObjectName(QStringLiteral("cmbJenis"));
    cmbJenis->setEditable(true);
    // NoInsert keeps typed text out of the list, which only ever holds what the database returns.
    cmbJenis->setInsertPolicy(QComboBox::NoInsert);
    cmbJenis->lineEdit()->setMaxLength(50);
    dtlLayout->addRow(QStringLiteral("Jenis Paket"), edtNama);
    dtlLayout->addRow(QStringLiteral("Jenis Perjalanan"), cmbJenis);
    fields->bindText(edtNama, QStringLiteral("nama"));
    // The box's own text line carries the column; a choice from the list
    // is written like typing.
    fields->bindText(cmbJenis->lineEdit(), QStringLiteral("jenis"));
    // activated comes only from a user choice. The item text is written to the column only while a
    // row is being edited; otherwise the choice is ignored.
    connect(cmbJenis, &QComboBox::activated, this, [this](int index) {
        if (qryDaftar->isEditing())
            qryDaftar->setValue(QStringLiteral("jenis"), cmbJenis->itemText(index));
    });

    SetRowService<TReferenceRow>(
        JnsPaketFields(), [](TKxConnection &c, const TReferenceRow &in) { return SaveReferenceRow(c, JnsPaketTable(), in); },
        [](TKxConnection &c, const QVariant &id) { DeleteReferenceRow(c, JnsPaketTable(), id); });
}

void TfrmDataJnsPaket::loadJenis()
{
    // Without an open connection the combo keeps the items it already has.
    if (!KxDB || !KxDB->FDBCon->isOpen())
        return;
    // The typed text is saved because clear() also empties the edit text. It is put back after the
    // refill.
    const QString typed = cmbJenis->currentText();
    const QStringList kinds = LoadJenisPerjalanan(*KxDB->FDBCon);
    // The blocker keeps the refill from emitting the combo's signals, so the column bound to its
    // text line is left as it is.
    const QSignalBlocker block(cmbJenis);
    cmbJenis->clear();
    cmbJenis->addItems(kinds);
    cmbJenis->setEditText(typed);
}

void TfrmDataJnsPaket::showEvent(QShowEvent *event)
{
    TfrmDataDtl::showEvent(event);
    RunGuarded(this, [this] { loadJenis(); });
}

void TfrmDataJnsPaket::afterPost()
{
    loadJenis();
}

void TfrmDataJnsPaket::stateChanged()
{
    TfrmDataDtl::stateChanged();
    // The travel kind can be changed only while a row is in edit or insert.
    cmbJenis->setEnabled(qryDaftar->isEditing());
}

void TfrmDataJnsPaket::focusFirstField()
{
    edtNama->setFocus();
}

bool CariJnsPaket(const QString &keyword, TDataJnsPaket &result)
{
    // Reset so that a cancelled pick returns a null id.
    result = TDataJnsPaket();
    auto form = std::make_unique<TfrmDataJnsPaket>();
    TKxDataset *row = RunPicker(form.get(), keyword, miPaketPerjalanan);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idjnspaket"));
    result.nama = row->text(QStringLiteral("nama"));
    return true;
}
