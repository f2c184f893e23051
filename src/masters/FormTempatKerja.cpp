/*
 * Defines the workplace list with three bound detail fields, whose rows are saved and deleted
 * through the tempatkerja reference-table service, and a pick dialog over it. The list query ends
 * in WHERE TRUE, so CariTempatKerja can append a caller's filter that begins with "and". The pick
 * form is local to the call and destroyed when it returns, so the result is copied out of the
 * picked row first.
 */
#include "masters/FormTempatKerja.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/ScreenRegistry.h"
#include "masters/MasterPicker.h"
#include "masters/ReferenceTable.h"
#include "units/KxDataset.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <memory>

QString TfrmTempatKerja::ListQuery()
{
    // With the filter " and telp <> ''" the picker's query becomes "SELECT * FROM `tempatkerja`
    // WHERE TRUE  and telp <> ''".
    return QStringLiteral("SELECT * FROM `tempatkerja` WHERE TRUE");
}

TfrmTempatKerja::TfrmTempatKerja(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Perusahaan Tempat Kerja"), ActionIcon(QStringLiteral("_Peserta")));
    setMinimumSize(800, 500);
    SetSQL(ListQuery());
    SetColumns({{QStringLiteral("namatempatkerja"), QStringLiteral("Nama Perusahaan")},
                {QStringLiteral("alamattempatkerja"), QStringLiteral("Alamat")},
                {QStringLiteral("telp"), QStringLiteral("No Telp")}});
    // Both the rights here and the pick dialog use the participant menu index.
    SetMenuIndex(miPeserta);

    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(30);
    edtAlamat = new QPlainTextEdit(pnlDtl);
    edtAlamat->setObjectName(QStringLiteral("edtAlamat"));
    edtAlamat->setFixedHeight(70);
    edtAlamat->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tab moves to the next field instead of typing a tab into the address.
    edtAlamat->setTabChangesFocus(true);
    edtTelp = new QLineEdit(pnlDtl);
    edtTelp->setObjectName(QStringLiteral("edtTelp"));
    edtTelp->setMaxLength(20);
    // Digits and spaces only.
    edtTelp->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), edtTelp));
    dtlLayout->addRow(QStringLiteral("Nama Perusahaan"), edtNama);
    dtlLayout->addRow(QStringLiteral("Alamat"), edtAlamat);
    dtlLayout->addRow(QStringLiteral("Telp"), edtTelp);
    fields->bindText(edtNama, QStringLiteral("namatempatkerja"));
    fields->bindMemo(edtAlamat, QStringLiteral("alamattempatkerja"));
    fields->bindText(edtTelp, QStringLiteral("telp"));

    // Rows are saved and deleted by the reference-table service over the workplace field set.
    SetRowService<TReferenceRow>(
        TempatKerjaFields(),
        [](TKxConnection &c, const TReferenceRow &in) { return SaveReferenceRow(c, TempatKerjaTable(), in); },
        [](TKxConnection &c, const QVariant &id) { DeleteReferenceRow(c, TempatKerjaTable(), id); });
}

void TfrmTempatKerja::focusFirstField()
{
    edtNama->setFocus();
}

bool CariTempatKerja(const QString &keyword, const QString &filter, TDataTempatKerja &result)
{
    result = TDataTempatKerja();
    auto form = std::make_unique<TfrmTempatKerja>();
    // An empty filter keeps the query the constructor set.
    if (!filter.isEmpty())
        form->SetSQL(TfrmTempatKerja::ListQuery() + QLatin1Char(' ') + filter);
    // A null row means the pick was cancelled, and the result stays cleared with a null id.
    TKxDataset *row = RunMasterPicker(form.get(), keyword, miPeserta);
    if (!row)
        return false;
    // The key is read by the column name idtempatkerja, and the text fields by the columns bound
    // in the constructor.
    result.id = row->value(QStringLiteral("idtempatkerja"));
    result.namaPerusahaan = row->text(QStringLiteral("namatempatkerja"));
    result.alamat = row->text(QStringLiteral("alamattempatkerja"));
    result.telp = row->text(QStringLiteral("telp"));
    return true;
}
