/*
 * Keeps the room types, each a name and the number of beds in one room, listed from tipekamar and
 * edited in a detail panel beside the list. Saving and deleting go through the shared
 * reference-row service for the room-type table, not through the list query. The same form serves
 * as a window of the main window and, in CariTipeKamar, as a pick dialog that hands back the
 * chosen row.
 */
#include "pilgrims/FormDataTipeKamar.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "masters/ReferenceTable.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QLineEdit>
#include <QSpinBox>
#include <memory>

TfrmDataTipeKamar::TfrmDataTipeKamar(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Tipe Kamar"), ActionIcon(QStringLiteral("_TipeKamar")));
    SetSQL(QStringLiteral("select * from tipekamar"));
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Nama Tipe Kamar")},
                {QStringLiteral("jmlbed"), QStringLiteral("Jumlah Bed"), 90, Qt::AlignRight | Qt::AlignVCenter, true}});
    SetMenuIndex(miTipeKamar);
    SetReport(ReportDir() + QStringLiteral("DataTipeKamar.fr3"), QStringLiteral("TipeKamar"));
    // Edits to the list's rows are written back to tipekamar, matched by idtipekamar.
    qryDaftar->setUpdateTable(QStringLiteral("tipekamar"), {QStringLiteral("idtipekamar")});

    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(60);
    // The rooming lists fill a room up to its beds.
    spnJmlBed = new QSpinBox(pnlDtl);
    spnJmlBed->setObjectName(QStringLiteral("spnJmlBed"));
    // The spin box holds 0 to 99 beds.
    spnJmlBed->setRange(0, 99);
    dtlLayout->addRow(QStringLiteral("Nama Tipe Kamar"), edtNama);
    dtlLayout->addRow(QStringLiteral("Jumlah Bed"), spnJmlBed);
    fields->bindText(edtNama, QStringLiteral("nama"));
    fields->bindInteger(spnJmlBed, QStringLiteral("jmlbed"));

    // A new row starts at zero beds, so the bed count is never left empty.
    qryDaftar->OnNewRecord.push_back([](TKxDataset &row) { row.setValue(QStringLiteral("jmlbed"), 0); });
    SetRowService<TReferenceRow>(
        TipeKamarFields(), [](TKxConnection &c, const TReferenceRow &in) { return SaveReferenceRow(c, TipeKamarTable(), in); },
        [](TKxConnection &c, const QVariant &id) { DeleteReferenceRow(c, TipeKamarTable(), id); });
}

void TfrmDataTipeKamar::focusFirstField()
{
    edtNama->setFocus();
}

void ShowDataTipeKamar()
{
    ShowListForm<TfrmDataTipeKamar>(miTipeKamar);
}

bool CariTipeKamar(const QString &keyword, TDataTipeKamar &result)
{
    // Cleared first, so a cancelled pick leaves a null id and an empty name.
    result = TDataTipeKamar();
    // The form lives only for this call; the id and name are copied out of its row before the form
    // is destroyed on return.
    auto form = std::make_unique<TfrmDataTipeKamar>();
    TKxDataset *row = RunPicker(form.get(), keyword, miTipeKamar);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idtipekamar"));
    result.nama = row->text(QStringLiteral("nama"));
    return true;
}
