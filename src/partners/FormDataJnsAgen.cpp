/*
 * Lists and edits the partner kinds kept in the jnsagen table through the generic reference form,
 * opens that list from the menu, and lends the same form to callers as a picker. Setup fills the
 * settings that the constructor hands to the base class, and the constructor then attaches the
 * save and delete calls for a row.
 */
#include "partners/FormDataJnsAgen.h"

#include "access/MenuIndex.h"
#include "forms/MdiHost.h"
#include "masters/MasterPicker.h"
#include "units/KxDataset.h"

#include <memory>

TReferensiSetup TfrmDataJnsAgen::Setup()
{
    TReferensiSetup s;
    s.title = QStringLiteral("Jenis Kemitraan");
    s.actionName = QStringLiteral("_Mitra");
    s.sql = QStringLiteral("select * from jnsagen");
    s.keyField = QStringLiteral("idjnsagen");
    s.gridCaption = QStringLiteral("Jenis Kemitraan");
    s.detailLabel = QStringLiteral("Jenis Kemitraan");
    s.menuIndex = miAgen;
    s.maxLength = 30;
    return s;
}

TfrmDataJnsAgen::TfrmDataJnsAgen(QWidget *parent)
    : TfrmDataReferensi(Setup(), parent)
{
    // The save lambda wraps SaveJnsAgen's result in a QVariant, which serves as the row's key;
    // delete takes that key back as a 64-bit id.
    SetRowService<TJnsAgenInput>(
        JnsAgenFields(), [](TKxConnection &c, const TJnsAgenInput &in) { return QVariant(SaveJnsAgen(c, in)); },
        [](TKxConnection &c, const QVariant &id) { DeleteJnsAgen(c, id.toLongLong()); });
}

void ShowDataJnsAgen()
{
    ShowListForm<TfrmDataJnsAgen>(miAgen);
}

TDataJnsAgen CariJnsAgen(const QString &searchText)
{
    TDataJnsAgen result;
    // The form lives only for this call: unique_ptr deletes it when the function returns, after
    // the row's values have been copied out.
    auto form = std::make_unique<TfrmDataJnsAgen>();
    TKxDataset *row = RunMasterPicker(form.get(), searchText, miAgen);
    // A null row means the picker closed without a choice, so the caller gets a default
    // TDataJnsAgen.
    if (!row)
        return result;
    result.idjnsagen = row->value(QStringLiteral("idjnsagen"));
    result.nama = row->text(QStringLiteral("nama"));
    return result;
}
