/*
 * Builds the window that lists the extra costs and the discounts from biayalain, with one detail
 * form for editing them. A radio group above the grid picks the kind, and jenisChanged filters the
 * list to that kind and relabels the name field. A new row takes its jenis from the radio group.
 * Saving and deleting go through SaveBiayaLain and DeleteBiayaLain. CariBiayaLain opens the same
 * window as a picker and copies the chosen row into a TDataBiayaLain.
 */
#include "pilgrims/FormDataBiayaLain.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/MoneyEdit.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/BiayaLainService.h"
#include "units/KxDataset.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

TfrmDataBiayaLain::TfrmDataBiayaLain(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Jenis Biaya dan Potongan"), ActionIcon(QStringLiteral("_BiayaLain")));
    SetSQL(QStringLiteral("select * from biayalain"));
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Keterangan")},
                {QStringLiteral("kodeuang"), QStringLiteral("Uang"), 60},
                {QStringLiteral("nominal"), QStringLiteral("Nominal"), 120, Qt::AlignRight | Qt::AlignVCenter, true}});
    SetMenuIndex(miBiayaPotongan);
    qryDaftar->setUpdateTable(QStringLiteral("biayalain"), {QStringLiteral("idbiayalain")});

    // The group goes in at index 0 of the grid panel's layout, so it sits above the grid; the
    // static_cast needs that layout to be a QVBoxLayout.
    auto *group = new QGroupBox(QStringLiteral("Jenis "), pnlGrid);
    group->setObjectName(QStringLiteral("grpJenis"));
    auto *groupLayout = new QHBoxLayout(group);
    rbBiaya = new QRadioButton(QStringLiteral("Biaya Tambahan"), group);
    rbBiaya->setObjectName(QStringLiteral("rbBiaya"));
    rbPotongan = new QRadioButton(QStringLiteral("Potongan"), group);
    rbPotongan->setObjectName(QStringLiteral("rbPotongan"));
    grpJenis = new QButtonGroup(this);
    // The button ids are the jenis values themselves, so checkedId() gives 0 for costs and 1 for
    // discounts without any mapping.
    grpJenis->addButton(rbBiaya, 0);
    grpJenis->addButton(rbPotongan, 1);
    // Checked before the idToggled connection exists, so no handler runs during construction; the
    // explicit jenisChanged() call at the end sets the first filter and caption.
    rbBiaya->setChecked(true);
    groupLayout->addWidget(rbBiaya);
    groupLayout->addWidget(rbPotongan);
    groupLayout->addStretch();
    static_cast<QVBoxLayout *>(pnlGrid->layout())->insertWidget(0, group);

    lblNama = new QLabel(pnlDtl);
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(60);
    cmbUang = new QComboBox(pnlDtl);
    cmbUang->setObjectName(QStringLiteral("cmbUang"));
    edtNominal = new MoneyEdit(pnlDtl);
    edtNominal->setObjectName(QStringLiteral("edtNominal"));
    edtNominal->setDecimals(2);
    chkNonAktif = new QCheckBox(QStringLiteral("Non Aktif"), pnlDtl);
    chkNonAktif->setObjectName(QStringLiteral("chkNonAktif"));
    dtlLayout->addRow(lblNama, edtNama);
    dtlLayout->addRow(QStringLiteral("Kode Uang"), cmbUang);
    dtlLayout->addRow(QStringLiteral("Nominal"), edtNominal);
    dtlLayout->addRow(QString(), chkNonAktif);
    fields->bindText(edtNama, QStringLiteral("nama"));
    fields->bindLookup(cmbUang, QStringLiteral("kodeuang"),
                       QStringLiteral("select kodeuang, concat(kodeuang, ' - ', coalesce(namauang, '')) as tampil "
                                      "from matauang order by kodeuang"),
                       QStringLiteral("kodeuang"), QStringLiteral("tampil"));
    fields->bindMoney(edtNominal, QStringLiteral("nominal"));
    fields->bindCheck(chkNonAktif, QStringLiteral("nonaktif"));

    // A new row is of the kind the list shows.
    SetNewRowDefaults<TBiayaLainInput>(BiayaLainFields(), [this] {
        TBiayaLainInput in;
        in.jenis = jenis();
        return in;
    });
    SetRowService<TBiayaLainInput>(
        BiayaLainFields(), [](TKxConnection &c, const TBiayaLainInput &in) { return SaveBiayaLain(c, in); },
        [](TKxConnection &c, const QVariant &id) { DeleteBiayaLain(c, id.toLongLong()); });
    connect(grpJenis, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // idToggled fires for the button that is unchecked as well as the one that is checked;
        // reacting only to the checked one runs jenisChanged once per switch.
        if (checked)
            RunGuarded(this, [this] { jenisChanged(); }, qryDaftar);
    });
    jenisChanged();
}

int TfrmDataBiayaLain::jenis() const
{
    // checkedId() is -1 when no button is checked; max turns that into 0, so the list falls back
    // to costs.
    return std::max(grpJenis->checkedId(), 0);
}

// Any value other than 1 selects costs, e.g. 2 checks rbBiaya. When the checked button changes,
// idToggled runs jenisChanged.
void TfrmDataBiayaLain::setJenis(int jenis)
{
    (jenis == 1 ? rbPotongan : rbBiaya)->setChecked(true);
}

QString TfrmDataBiayaLain::namaCaption() const
{
    return BiayaLainNamaCaption(jenis());
}

void TfrmDataBiayaLain::jenisChanged()
{
    // A row being edited keeps the kind it was started with.
    if (qryDaftar->isEditing())
        qryDaftar->cancel();
    lblNama->setText(namaCaption());
    // For example, the discount view filters on "jenis=1".
    SetFilterText(QStringLiteral("jenis=%1").arg(jenis()));
    updateActions();
}

void TfrmDataBiayaLain::focusFirstField()
{
    edtNama->setFocus();
}

void ShowDataBiayaLain()
{
    ShowListForm<TfrmDataBiayaLain>(miBiayaPotongan);
}

bool CariBiayaLain(const QString &keyword, TDataBiayaLain &result)
{
    // Cleared first so that a cancelled pick leaves a null id and an empty record.
    result = TDataBiayaLain();
    auto form = std::make_unique<TfrmDataBiayaLain>();
    // RunPicker gives null when nothing was picked. The row is read before the form, which owns
    // it, is destroyed at the end of the function.
    TKxDataset *row = RunPicker(form.get(), keyword, miBiayaPotongan);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idbiayalain"));
    result.nama = row->text(QStringLiteral("nama"));
    result.kodeUang = row->text(QStringLiteral("kodeuang"));
    result.nominal = row->asDecimal(QStringLiteral("nominal"));
    // The kind is read from the picked row, not from the radio group of the picker window.
    result.jenis = int(row->asInteger(QStringLiteral("jenis")));
    return true;
}
