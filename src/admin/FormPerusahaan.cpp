/*
 * A list-and-detail form for outside organisations. Its list shows idprsh and namaprsh from
 * perusahaan, its three edit fields are bound to namaprsh, alamatprsh and telp, and saving and
 * deleting go through SavePerusahaan and DeletePerusahaan. CariPerusahaan reuses the form as a
 * picker and copies the chosen row into a TDataPerusahaan.
 */
#include "admin/FormPerusahaan.h"

#include "access/MenuIndex.h"
#include "admin/PerusahaanService.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

TfrmPerusahaan::TfrmPerusahaan(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Perusahaan / Organisasi"), ActionIcon(QStringLiteral("_Layanan")));
    setMinimumSize(800, 500);
    // "where true" lets a caller append a condition that starts with "and", as CariPerusahaan
    // does.
    SetSQL(QStringLiteral("select prsh.* from perusahaan prsh\r\nwhere true"));
    SetColumns({{QStringLiteral("idprsh"), QStringLiteral("Id"), 60},
                {QStringLiteral("namaprsh"), QStringLiteral("Nama Perusahaan / Organisasi")}});
    SetMenuIndex(miLayanan);
    SetReport(ReportDir() + QStringLiteral("DataPerusahaan.fr3"), QStringLiteral("Perusahaan"));

    edtNama = new QLineEdit(pnlDtl);
    mmoAlamat = new QPlainTextEdit(pnlDtl);
    mmoAlamat->setFixedHeight(70);
    edtTelp = new QLineEdit(pnlDtl);
    // Digits and spaces only.
    edtTelp->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), edtTelp));
    dtlLayout->addRow(QStringLiteral("Nama Perusahaan / Organisasi"), edtNama);
    dtlLayout->addRow(QStringLiteral("Alamat"), mmoAlamat);
    dtlLayout->addRow(QStringLiteral("Telp"), edtTelp);
    fields->bindText(edtNama, QStringLiteral("namaprsh"));
    fields->bindMemo(mmoAlamat, QStringLiteral("alamatprsh"));
    fields->bindText(edtTelp, QStringLiteral("telp"));
    SetRowService<TPerusahaanInput>(
        PerusahaanFields(), [](TKxConnection &c, const TPerusahaanInput &in) { return SavePerusahaan(c, in); },
        [](TKxConnection &c, const QVariant &id) { DeletePerusahaan(c, id); });
}

void TfrmPerusahaan::focusFirstField()
{
    if (edtNama->isEnabled())
        edtNama->setFocus();
}

// The form lives only for this call, so the row's fields are copied before returning. If RunPicker
// returns null, id stays a null QVariant and the strings stay empty. A non-empty condition is
// appended to BaseSQL after a single space.
TDataPerusahaan CariPerusahaan(const QString &searchText, const QString &condition)
{
    TDataPerusahaan result;
    auto form = std::make_unique<TfrmPerusahaan>();
    if (!condition.isEmpty())
        form->SetSQL(form->BaseSQL() + QLatin1Char(' ') + condition);
    if (TKxDataset *row = RunPicker(form.get(), searchText, miLayanan)) {
        result.id = row->value(QStringLiteral("idprsh"));
        result.nama = row->text(QStringLiteral("namaprsh"));
        result.alamat = row->text(QStringLiteral("alamatprsh"));
        result.telp = row->text(QStringLiteral("telp"));
    }
    return result;
}
