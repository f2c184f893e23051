/*
 * Builds and runs the read-only application pick dialog of a travel document kind. The constructor
 * sets the title and a statement over the kind's application table joined to the participant. It
 * also sets two list columns and detail fields that follow the current row. CariPermohonan creates
 * the subclass for the kind's type, hands it to RunPicker and copies the picked row into a
 * TCariPermohonan. The three subclasses only fix the kind.
 */
#include "documents/FormCariPermohonan.h"

#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDataset.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <memory>

TfrmCariPermohonan::TfrmCariPermohonan(const TTravelDocumentKind &kind, const QString &condition, QWidget *parent)
    : TfrmDataDtl(parent)
    , m_kind(kind)
{
    SetTitle(kind.pickCaption, ActionIcon(kind.applicationListAction));
    SetSQL(Sql(kind, condition));
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("Nomor"), 130},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama Pemohon")}});
    SetMenuIndex(kind.entryMenu);
    // Each detail edit is created on the detail panel and bound to a column of the list's current
    // row, so its text follows the selection.
    auto field = [this](const char *name, const QString &column) {
        auto *edit = new QLineEdit(pnlDtl);
        edit->setObjectName(QLatin1String(name));
        fields->bindDisplay(edit, column);
        return edit;
    };
    edtNomor = field("edtNomor", QStringLiteral("nomor"));
    edtNama = field("edtNama", QStringLiteral("namapeserta"));
    edtAlamat = field("edtAlamat", QStringLiteral("alamatpeserta"));
    dtpTanggal = new QDateTimeEdit(pnlDtl);
    dtpTanggal->setObjectName(QStringLiteral("dtpTanggal"));
    dtpTanggal->setDisplayFormat(QStringLiteral("dd MMMM yyyy HH:mm"));
    // The Indonesian locale makes the month name of "dd MMMM yyyy HH:mm" appear in Indonesian;
    // with no buttons the field only shows the date.
    dtpTanggal->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    dtpTanggal->setButtonSymbols(QAbstractSpinBox::NoButtons);
    fields->bindDate(dtpTanggal, QStringLiteral("tanggal"));
    dtlLayout->addRow(QStringLiteral("Nomor Permohonan"), edtNomor);
    dtlLayout->addRow(QStringLiteral("Nama Pemohon"), edtNama);
    dtlLayout->addRow(QStringLiteral("Alamat"), edtAlamat);
    dtlLayout->addRow(QStringLiteral("Tanggal"), dtpTanggal);
    // Nothing is added or changed here: the applications have their forms.
    for (QAction *action : {_Insert, _Edit, _Delete})
        action->setVisible(false);
    // With the add, edit and delete actions hidden, the post/cancel panel has no use and is hidden
    // as well.
    pnlPostCancel->hide();
}

// The condition is pasted after "where true", so it must be empty or start with " and". For
// example, " and p.statuspermohonan=3" gives "where true and p.statuspermohonan=3". The key column
// is selected under its own name so that the caller can read it through kind.keyColumn.
QString TfrmCariPermohonan::Sql(const TTravelDocumentKind &kind, const QString &condition)
{
    return QStringLiteral("select p.%1, p.nomor, p.tanggal, p.idpendaftaran, p.dp, p.biaya, p.idpeserta, "
                          "j.nama namapeserta, j.alamat alamatpeserta from %2 p "
                          "left join peserta j on j.idpeserta = p.idpeserta where true %3")
        .arg(kind.keyColumn, kind.applicationTable, condition);
}

void TfrmCariPermohonan::showEvent(QShowEvent *event)
{
    // The button panel is hidden after the base showEvent runs, on every show, so that what the
    // base sets while showing does not bring it back.
    TfrmDataDtl::showEvent(event);
    pnlButton->hide();
}

TfrmCariPermohonanPaspor::TfrmCariPermohonanPaspor(const QString &condition, QWidget *parent)
    : TfrmCariPermohonan(TravelDocumentKind(TDocumentType::Paspor), condition, parent)
{
}

TfrmCariPermohonanVisa::TfrmCariPermohonanVisa(const QString &condition, QWidget *parent)
    : TfrmCariPermohonan(TravelDocumentKind(TDocumentType::Visa), condition, parent)
{
}

TfrmCariPermohonanAsuransi::TfrmCariPermohonanAsuransi(const QString &condition, QWidget *parent)
    : TfrmCariPermohonan(TravelDocumentKind(TDocumentType::Asuransi), condition, parent)
{
}

namespace {

std::unique_ptr<TfrmCariPermohonan> makePicker(const TTravelDocumentKind &kind, const QString &condition)
{
    // Chooses the subclass that matches kind.type; a type outside the three cases falls through to
    // nullptr.
    switch (kind.type) {
    case TDocumentType::Paspor: return std::make_unique<TfrmCariPermohonanPaspor>(condition);
    case TDocumentType::Visa: return std::make_unique<TfrmCariPermohonanVisa>(condition);
    case TDocumentType::Asuransi: return std::make_unique<TfrmCariPermohonanAsuransi>(condition);
    }
    return nullptr;
}

} // namespace

bool CariPermohonan(const TTravelDocumentKind &kind, const QString &condition, const QString &searchText,
                    TCariPermohonan &result)
{
    // The result is reset first, so a pick that ends without a row leaves id null.
    result = TCariPermohonan();
    // A dialog of its own, freed when the pick is over.
    std::unique_ptr<TfrmCariPermohonan> form = makePicker(kind, condition);
    TKxDataset *row = RunPicker(form.get(), searchText, kind.entryMenu);
    if (!row)
        return false;
    result.id = row->value(kind.keyColumn);
    // A null registration is kept as a null QVariant instead of taking the column's value.
    result.idPendaftaran = row->isNull(QStringLiteral("idpendaftaran")) ? QVariant()
                                                                        : row->value(QStringLiteral("idpendaftaran"));
    // The participant id from asInteger is narrowed to int.
    result.idPeserta = int(row->asInteger(QStringLiteral("idpeserta")));
    result.tanggal = row->asDateTime(QStringLiteral("tanggal"));
    result.nomor = row->text(QStringLiteral("nomor"));
    result.namaPeserta = row->text(QStringLiteral("namapeserta"));
    result.dp = row->asDecimal(QStringLiteral("dp"));
    result.biaya = row->asDecimal(QStringLiteral("biaya"));
    // True only when the key column gave a non-null value, so a row without a key counts as no
    // pick.
    return !result.id.isNull();
}

bool CariPermohonanPaspor(const QString &condition, const QString &searchText, TCariPermohonanPaspor &result)
{
    // Each wrapper fixes the kind by its type; the result types are aliases of TCariPermohonan.
    return CariPermohonan(TravelDocumentKind(TDocumentType::Paspor), condition, searchText, result);
}

bool CariPermohonanVisa(const QString &condition, const QString &searchText, TCariPermohonanVisa &result)
{
    return CariPermohonan(TravelDocumentKind(TDocumentType::Visa), condition, searchText, result);
}

bool CariPermohonanAsuransi(const QString &condition, const QString &searchText, TCariPermohonanAsuransi &result)
{
    return CariPermohonan(TravelDocumentKind(TDocumentType::Asuransi), condition, searchText, result);
}
