/*
 * Builds the service register form. The grid reads the service list statement with an added
 * deposit column, the detail panel binds name, provider, unit, kind and deposit flag, and saving
 * and deleting go to LayananService. The supplier company is set through a search field instead:
 * it shows the joined company name and, while a row is edited, opens the company picker and writes
 * both id and name into the row. The same form, optionally narrowed by a condition, is the pick
 * dialog behind CariLayanan.
 */
#include "stock/FormDataLayanan.h"

#include "access/MenuIndex.h"
#include "admin/FormPerusahaan.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "stock/LayananService.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The register's statement with the deposit flag as the grid shows it.
QString listSql()
{
    QString sql = LayananListSql();
    // The replacement works only when LayananListSql contains exactly "SELECT l.*, ". For example,
    // "SELECT l.*, x from ..." becomes "SELECT l.*, if(l.deposit = 1, 'Ya', '') as depositya, x
    // from ...".
    sql.replace(QStringLiteral("SELECT l.*, "), QStringLiteral("SELECT l.*, if(l.deposit = 1, 'Ya', '') as depositya, "));
    return sql;
}

} // namespace

TfrmDataLayanan::TfrmDataLayanan(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Layanan"), ActionIcon(QStringLiteral("_Layanan")));
    setMinimumWidth(700);
    resize(1000, 600);
    SetSQL(listSql());
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    SetColumns({{QStringLiteral("namalayanan"), QStringLiteral("Nama Layanan"), 260},
                {QStringLiteral("penyedia"), QStringLiteral("Status"), 80},
                {QStringLiteral("namaprsh"), QStringLiteral("Perusahaan"), 220},
                {QStringLiteral("stok"), QStringLiteral("Stok"), 60, right, true},
                {QStringLiteral("satuan"), QStringLiteral("Satuan"), 70},
                {QStringLiteral("jenislayanan"), QStringLiteral("Jenis"), 80},
                {QStringLiteral("depositya"), QStringLiteral("Deposit"), 65, Qt::AlignCenter, true},
                {QStringLiteral("nominaldeposit"), QStringLiteral("Nominal"), 120, right, true}});
    SetMenuIndex(miLayanan);
    SetReport(ReportDir() + QStringLiteral("DataLayanan.fr3"), QStringLiteral("Layanan"));
    qryDaftar->setUpdateTable(QStringLiteral("layanan"), {QStringLiteral("idlayanan")});
    // The company name, deposit label, stock and deposit balance come from the statement or other
    // documents, so they are never written to layanan.
    qryDaftar->setReadOnlyFields({QStringLiteral("namaprsh"), QStringLiteral("depositya"), QStringLiteral("stok"),
                                  QStringLiteral("nominaldeposit")});

    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(100);
    cmbPenyedia = new QComboBox(pnlDtl);
    cmbPenyedia->setObjectName(QStringLiteral("cmbPenyedia"));
    cmbPenyedia->addItems(PenyediaList());
    perusahaan = MakeSearchField(pnlDtl, QStringLiteral("edtPerusahaan"), QStringLiteral("btnCariPerusahaan"));
    edtSatuan = new QLineEdit(pnlDtl);
    edtSatuan->setObjectName(QStringLiteral("edtSatuan"));
    edtSatuan->setMaxLength(20);
    cmbJenis = new QComboBox(pnlDtl);
    cmbJenis->setObjectName(QStringLiteral("cmbJenis"));
    cmbJenis->addItems(JenisLayananList());
    chkDeposit = new QCheckBox(QStringLiteral("Deposit"), pnlDtl);
    chkDeposit->setObjectName(QStringLiteral("chkDeposit"));
    dtlLayout->addRow(QStringLiteral("Nama Layanan"), edtNama);
    dtlLayout->addRow(QStringLiteral("Perusahaan"), cmbPenyedia);
    // The search field's row sits under the provider combo, without a label of its own.
    dtlLayout->addRow(QString(), perusahaan.row);
    dtlLayout->addRow(QStringLiteral("Satuan"), edtSatuan);
    dtlLayout->addRow(QStringLiteral("Jenis"), cmbJenis);
    dtlLayout->addRow(QString(), chkDeposit);
    fields->bindText(edtNama, QStringLiteral("namalayanan"));
    fields->bindCombo(cmbPenyedia, QStringLiteral("penyedia"));
    fields->bindText(edtSatuan, QStringLiteral("satuan"));
    fields->bindCombo(cmbJenis, QStringLiteral("jenislayanan"));
    fields->bindCheck(chkDeposit, QStringLiteral("deposit"));
    SetFieldWidget(cmbPenyedia, QStringLiteral("penyedia"));
    SetFieldWidget(cmbJenis, QStringLiteral("jenislayanan"));

    connect(perusahaan.button, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { cariPerusahaan(); }); });
    // A new row starts with zero stock, the deposit flag off and a zero balance, so the grid shows
    // numbers rather than blanks.
    qryDaftar->OnNewRecord.push_back([](TKxDataset &row) {
        row.setValue(QStringLiteral("stok"), 0);
        row.setValue(QStringLiteral("deposit"), 0);
        row.setValue(QStringLiteral("nominaldeposit"), 0);
    });
    SetRowService<TLayananInput>(
        LayananFields(), [](TKxConnection &c, const TLayananInput &in) { return QVariant(SaveLayanan(c, in)); },
        [](TKxConnection &c, const QVariant &id) { DeleteLayanan(c, id.toLongLong()); });
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { showPerusahaan(); });
    // The company name and the formats are refreshed on each reset of the dataset.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        showPerusahaan();
        SetDisplayFormat(*qryDaftar, QStringLiteral("stok"), QuantityFormat());
        SetDisplayFormat(*qryDaftar, QStringLiteral("nominaldeposit"), MoneyFormat());
    });
}

void TfrmDataLayanan::setExtraCondition(const QString &condition)
{
    // The statement is built from listSql each time, so a second call replaces the earlier
    // condition rather than adding to it; the condition is appended at the statement's end.
    SetSQL(listSql() + condition);
}

void TfrmDataLayanan::focusFirstField()
{
    edtNama->setFocus();
}

void TfrmDataLayanan::showPerusahaan()
{
    // A row exists while editing, a new one included, or when the cursor is on a record.
    const bool row = qryDaftar->isOpen() && (qryDaftar->isEditing() || qryDaftar->recNo() >= 0);
    perusahaan.edit->setText(row ? qryDaftar->text(QStringLiteral("namaprsh")) : QString());
    // While editing a name may be typed: the search starts from it.
    perusahaan.edit->setReadOnly(!qryDaftar->isEditing());
    // While the list is browsed, the box can be reached only by clicking, so tabbing skips it.
    perusahaan.edit->setFocusPolicy(qryDaftar->isEditing() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TfrmDataLayanan::stateChanged()
{
    TfrmDataDtl::stateChanged();
    showPerusahaan();
}

void TfrmDataLayanan::cariPerusahaan()
{
    // Outside edit mode the button does nothing, since a pick would have no row to write to.
    if (!qryDaftar->isEditing())
        return;
    // The supplier's name as it stands searches nothing: the whole list.
    const QString typed = perusahaan.edit->text().trimmed();
    // Example: if the box still shows the row's company "PT Alpha", the search text is empty and
    // all companies are listed; typing "Alp" over it searches for "Alp".
    const QString search = typed == qryDaftar->text(QStringLiteral("namaprsh")).trimmed() ? QString() : typed;
    const TDataPerusahaan picked = CariPerusahaan(search);
    // A cancelled pick leaves the row unchanged and puts the row's company name back into the box.
    if (picked.id.isNull()) {
        showPerusahaan();
        return;
    }
    // Both id and name are written, so the grid and the box show the new company at once without a
    // requery.
    qryDaftar->setValue(QStringLiteral("idperushpenyedia"), picked.id);
    qryDaftar->setValue(QStringLiteral("namaprsh"), picked.nama);
    showPerusahaan();
}

// ---------------------------------------------------------------- openers

void ShowDataLayanan()
{
    ShowListForm<TfrmDataLayanan>(miLayanan);
}

TDataLayanan CariLayanan(const QString &searchText, const QString &extraCondition)
{
    TDataLayanan result;
    auto form = std::make_unique<TfrmDataLayanan>();
    // An empty condition leaves the statement as listSql built it.
    if (!extraCondition.isEmpty())
        form->setExtraCondition(extraCondition);
    TKxDataset *row = RunPicker(form.get(), searchText, miLayanan);
    // A null row means the dialog closed without a pick, and the result's null id then reports
    // that nothing was picked.
    if (!row)
        return result;
    result.idlayanan = row->value(QStringLiteral("idlayanan"));
    result.idperushpenyedia = row->value(QStringLiteral("idperushpenyedia"));
    result.namalayanan = row->text(QStringLiteral("namalayanan"));
    result.penyedia = row->text(QStringLiteral("penyedia"));
    result.satuan = row->text(QStringLiteral("satuan"));
    result.jenislayanan = row->text(QStringLiteral("jenislayanan"));
    result.namaprsh = row->text(QStringLiteral("namaprsh"));
    result.deposit = row->asInteger(QStringLiteral("deposit")) != 0;
    result.stok = row->asDecimal(QStringLiteral("stok"));
    result.nominaldeposit = row->asDecimal(QStringLiteral("nominaldeposit"));
    return result;
}
