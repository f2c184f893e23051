/*
 * Builds the institution list-and-detail window: name, city, address and phone fields bound to the
 * instansi columns, with the city name joined from kota for display. The city is picked from the
 * whole city list. Rows are saved and deleted as reference rows of InstansiTable, and CariInstansi
 * reuses the window as a pick dialog.
 */
#include "masters/FormDataInstansi.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataKota.h"
#include "masters/MasterPicker.h"
#include "masters/ReferenceTable.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <memory>

TfrmDataInstansi::TfrmDataInstansi(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Instansi"), ActionIcon(QStringLiteral("_Instansi")));
    // A left join, so an institution without a city, or whose city row is gone, still appears with
    // an empty kota.
    SetSQL(QStringLiteral("select h.*, k.nama kota from instansi h left join kota k on k.idkota=h.idkota"));
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Nama Instansi")},
                {QStringLiteral("kota"), QStringLiteral("Kota")}});
    // The same menu index is passed to ShowListForm and to RunMasterPicker below.
    SetMenuIndex(miPermohonanPaspor);
    SetReport(ReportDir() + QStringLiteral("DataInstansi.fr3"), QStringLiteral("Instansi"));

    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    // Typed length is capped at 60 for the name and 15 for the phone.
    edtNama->setMaxLength(60);
    kota = MakeSearchField(pnlDtl, QStringLiteral("edtKota"), QStringLiteral("btnCariKota"));
    edtAlamat = new QPlainTextEdit(pnlDtl);
    edtAlamat->setObjectName(QStringLiteral("edtAlamat"));
    edtAlamat->setFixedHeight(70);
    edtAlamat->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    edtAlamat->setTabChangesFocus(true);
    edtTelp = new QLineEdit(pnlDtl);
    edtTelp->setObjectName(QStringLiteral("edtTelp"));
    edtTelp->setMaxLength(15);
    dtlLayout->addRow(QStringLiteral("Nama Instansi"), edtNama);
    dtlLayout->addRow(QStringLiteral("Nama Kota"), kota.row);
    dtlLayout->addRow(QStringLiteral("Alamat"), edtAlamat);
    dtlLayout->addRow(QStringLiteral("No Telp"), edtTelp);
    fields->bindText(edtNama, QStringLiteral("nama"));
    // A refusal of the city focuses its search field.
    SetFieldWidget(kota.edit, QStringLiteral("idkota"));
    // The city field shows the joined name while idkota holds the key.
    fields->bindDisplay(kota.edit, QStringLiteral("kota"));
    fields->bindMemo(edtAlamat, QStringLiteral("alamat"));
    fields->bindText(edtTelp, QStringLiteral("telp"));
    // A keyword of one or two characters would be taken as a province id:
    // a typed letter opens the whole list.
    bindPick<TDataKota>(kota, [](const QString &, TDataKota &picked) { return CariKota(QString(), picked); },
                        [this](const TDataKota &picked) {
                            // Both the key and the shown name are set, so the field shows the new
                            // city before the row is saved.
                            qryDaftar->setValue(QStringLiteral("idkota"), picked.idKota);
                            qryDaftar->setValue(QStringLiteral("kota"), picked.namaKota);
                        });

    // The key of a new institution is taken when it is saved, not when
    // "Tambah" is pressed, so that two workstations never share one.
    SetRowService<TReferenceRow>(
        InstansiFields(), [](TKxConnection &c, const TReferenceRow &in) { return SaveReferenceRow(c, InstansiTable(), in); },
        [](TKxConnection &c, const QVariant &id) { DeleteReferenceRow(c, InstansiTable(), id); });
}

void TfrmDataInstansi::focusFirstField()
{
    edtNama->setFocus();
}

void ShowDataInstansi()
{
    ShowListForm<TfrmDataInstansi>(miPermohonanPaspor);
}

bool CariInstansi(const QString &keyword, TDataInstansi &result)
{
    // Reset first, so a cancelled pick leaves a null id, idKota 0 and empty names.
    result = TDataInstansi();
    auto form = std::make_unique<TfrmDataInstansi>();
    TKxDataset *row = RunMasterPicker(form.get(), keyword, miPermohonanPaspor);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idinstansi"));
    result.idKota = int(row->asInteger(QStringLiteral("idkota")));
    // The institution's name comes from nama, and the city's from the joined kota column.
    result.namaInstansi = row->text(QStringLiteral("nama"));
    result.namaKota = row->text(QStringLiteral("kota"));
    return true;
}
