/*
 * Maintains the outside-expense kinds, each with a name, currency and default amount, in a list
 * with a detail panel bound to those fields. A hidden combo picks which kinds show through a
 * perjamaah filter and stamps that value on new rows. Saving and deleting go through the
 * expense-kind service, and CariBiayaLuar reuses the same form as a picker.
 */
#include "accounting/FormDataBiayaLuar.h"

#include "access/MenuIndex.h"
#include "accounting/BiayaLuarService.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/MoneyEdit.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDataset.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

TfrmDataBiayaLuar::TfrmDataBiayaLuar(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Biaya Luar"), ActionIcon(QStringLiteral("_BiayaLuar")));
    setMinimumWidth(680);
    SetSQL(QStringLiteral("select b.* from biayaluar b"));
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Keterangan"), 230},
                {QStringLiteral("kodeuang"), QStringLiteral("Uang"), 60},
                {QStringLiteral("nominal"), QStringLiteral("Nominal"), 120, Qt::AlignRight | Qt::AlignVCenter, true}});
    SetMenuIndex(miBiayaPotongan);

    cbxJenis = new QComboBox(this);
    cbxJenis->setObjectName(QStringLiteral("cbxJenis"));
    cbxJenis->addItem(QStringLiteral("Biaya luar lain"), 0);
    cbxJenis->addItem(QStringLiteral("Per Jamaah"), 1);
    // Index 1 carries the data 1, so the form starts on per-participant kinds. This is set before
    // the signal is connected, which is why jenisChanged is called directly at the end.
    cbxJenis->setCurrentIndex(1);
    cbxJenis->hide();

    lblNama = new QLabel(pnlDtl);
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(30);
    cmbUang = new QComboBox(pnlDtl);
    cmbUang->setObjectName(QStringLiteral("cmbUang"));
    edtNominal = new MoneyEdit(pnlDtl);
    edtNominal->setObjectName(QStringLiteral("edtNominal"));
    edtNominal->setDecimals(2);
    // The long caption of the name stands above its field.
    dtlLayout->setRowWrapPolicy(QFormLayout::WrapAllRows);
    dtlLayout->addRow(lblNama, edtNama);
    dtlLayout->addRow(QStringLiteral("Kode Uang"), cmbUang);
    dtlLayout->addRow(QStringLiteral("Nominal"), edtNominal);
    fields->bindText(edtNama, QStringLiteral("nama"));
    // The combo stores kodeuang but shows "kodeuang - namauang", with an empty name part when
    // namauang is null.
    fields->bindLookup(cmbUang, QStringLiteral("kodeuang"),
                       QStringLiteral("select kodeuang, concat(kodeuang, ' - ', coalesce(namauang, '')) as tampil "
                                      "from matauang order by kodeuang"),
                       QStringLiteral("kodeuang"), QStringLiteral("tampil"));
    fields->bindMoney(edtNominal, QStringLiteral("nominal"));

    // New rows take the kind of the hidden combo, so they match the list's perjamaah filter, and
    // start with a default Decimal amount.
    qryDaftar->OnNewRecord.push_back([this](TKxDataset &row) {
        row.setValue(QStringLiteral("perjamaah"), perJamaah());
        row.setValue(QStringLiteral("nominal"), QVariant::fromValue(Decimal()));
    });
    // The account of a kind is set in the journal settings only: the
    // service never writes it.
    SetRowService<TBiayaLuarInput>(
        BiayaLuarFields(), [](TKxConnection &c, const TBiayaLuarInput &in) { return SaveBiayaLuar(c, in); },
        [](TKxConnection &c, const QVariant &id) { DeleteBiayaLuar(c, id); });
    // Later changes of the kind run under RunGuarded with the form.
    connect(cbxJenis, &QComboBox::currentIndexChanged, this, [this] { RunGuarded(this, [this] { jenisChanged(); }); });
    jenisChanged();
}

int TfrmDataBiayaLuar::perJamaah() const
{
    return cbxJenis->currentData().toInt();
}

QString TfrmDataBiayaLuar::namaCaption() const
{
    return perJamaah() == 1 ? QStringLiteral("Keterangan biaya luar per jamaah")
                            : QStringLiteral("Keterangan biaya luar");
}

void TfrmDataBiayaLuar::jenisChanged()
{
    // An unsaved edit is cancelled before the filter switches to the other kind.
    if (qryDaftar->isEditing())
        qryDaftar->cancel();
    lblNama->setText(namaCaption());
    // The per-participant choice gives the filter perjamaah=1, and the other choice gives
    // perjamaah=0.
    SetFilterText(QStringLiteral("perjamaah=%1").arg(perJamaah()));
    updateActions();
}

void TfrmDataBiayaLuar::focusFirstField()
{
    edtNama->setFocus();
}

void ShowDataBiayaLuar()
{
    ShowListForm<TfrmDataBiayaLuar>(miBiayaPotongan);
}

TDataBiayaLuar CariBiayaLuar(const QString &searchText)
{
    TDataBiayaLuar result;
    auto form = std::make_unique<TfrmDataBiayaLuar>();
    // A null row returns the default result, whose id is null.
    TKxDataset *row = RunPicker(form.get(), searchText, miBiayaPotongan);
    if (!row)
        return result;
    result.idbiayaluar = row->value(QStringLiteral("idbiayaluar"));
    result.nama = row->text(QStringLiteral("nama"));
    result.kodeuang = row->text(QStringLiteral("kodeuang"));
    result.nominal = row->asDecimal(QStringLiteral("nominal"));
    // Only a stored perjamaah of 1 gives true.
    result.perjamaah = row->asInteger(QStringLiteral("perjamaah")) == 1;
    return result;
}
