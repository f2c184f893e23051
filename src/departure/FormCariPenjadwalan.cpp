/*
 * Provides a pick dialog over packages and their schedule. The list query counts each package's
 * non-cancelled registrations as terisi, and the caller's condition is appended after its "where
 * true", before the fixed order by departure date and name. Whenever the current row changes or
 * the data is reloaded, showDetail copies that row into the read-only detail fields.
 * CariPenjadwalan runs the form through RunPicker and copies the chosen row into the result.
 */
#include "departure/FormCariPenjadwalan.h"

#include "access/MenuIndex.h"
#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "units/Formats.h"
#include "units/KxDataset.h"

#include <QLineEdit>
#include <memory>

namespace {

// The trailing "where true " lets every condition, including an empty one, start with "and".
const QString CariPenjadwalanListQuery = QStringLiteral(
    "select j.idpakettravel, j.nama namapaket, j.deskripsi keterangan , j.airlines , j.berangkat, j.quota, "
    "j.jadwalberangkat, j.jadwalpulang , j.pesawatberangkat, j.pesawatpulang , "
    "(select count(idpendaftaran) from pendaftaran where idpakettravel=j.idpakettravel and batal=0)terisi "
    "from pakettravel j where true ");

QString dateText(const QVariant &value)
{
    // A null date shows as an empty text.
    return value.isNull() ? QString() : FormatDateTimeID(QStringLiteral("dd MMM yyyy"), value.toDateTime());
}

} // namespace

TfrmCariPenjadwalan::TfrmCariPenjadwalan(const QString &condition, QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Cari Data Penjadwalan"), ActionIcon(QStringLiteral("_Pemberangkatan")));
    // The condition is joined as raw SQL text, so it must be empty or a fragment beginning with
    // and.
    SetSQL(CariPenjadwalanListQuery + condition + QStringLiteral(" order by j.jadwalberangkat, j.nama"));
    SetColumns({{QStringLiteral("namapaket"), QStringLiteral("Paket Perjalanan")},
                {QStringLiteral("jadwalberangkat"), QStringLiteral("Jadwal berangkat"), 150}});
    SetMenuIndex(miPemberangkatan);
    // A pick list: nothing is added, changed or deleted here.
    for (QAction *a : {_Insert, _Edit, _Delete})
        a->setVisible(false);
    edtQuota = MakeReadOnlyEdit(pnlDtl, QStringLiteral("edtQuota"));
    edtTerisi = MakeReadOnlyEdit(pnlDtl, QStringLiteral("edtTerisi"));
    edtKeterangan = MakeReadOnlyEdit(pnlDtl, QStringLiteral("edtKeterangan"));
    edtBerangkat = MakeReadOnlyEdit(pnlDtl, QStringLiteral("edtBerangkat"));
    edtPulang = MakeReadOnlyEdit(pnlDtl, QStringLiteral("edtPulang"));
    edtPesawatBerangkat = MakeReadOnlyEdit(pnlDtl, QStringLiteral("edtPesawatBerangkat"));
    edtPesawatPulang = MakeReadOnlyEdit(pnlDtl, QStringLiteral("edtPesawatPulang"));
    dtlLayout->addRow(QStringLiteral("Quota"), edtQuota);
    dtlLayout->addRow(QStringLiteral("Terisi"), edtTerisi);
    dtlLayout->addRow(QStringLiteral("Keterangan"), edtKeterangan);
    dtlLayout->addRow(QStringLiteral("Berangkat"), edtBerangkat);
    dtlLayout->addRow(QStringLiteral("Pulang"), edtPulang);
    dtlLayout->addRow(QStringLiteral("Pesawat Berangkat"), edtPesawatBerangkat);
    dtlLayout->addRow(QStringLiteral("Pesawat Pulang"), edtPesawatPulang);
    pnlPostCancel->hide();
    // Both signals are needed: currentChanged covers moving in the list, and dataReset covers a
    // requery, after which the fields would otherwise keep the old row.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { showDetail(); });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] { showDetail(); });
}

void TfrmCariPenjadwalan::showDetail()
{
    // There is no usable row when the dataset is closed, empty or positioned before its first
    // record; then every field is cleared.
    const bool row = qryDaftar->isOpen() && !qryDaftar->isEmpty() && qryDaftar->recNo() >= 0;
    auto text = [&](const char *field) { return row ? qryDaftar->text(QLatin1String(field)) : QString(); };
    edtQuota->setText(text("quota"));
    edtTerisi->setText(text("terisi"));
    edtKeterangan->setText(text("keterangan"));
    edtBerangkat->setText(row ? dateText(qryDaftar->value(QStringLiteral("jadwalberangkat"))) : QString());
    edtPulang->setText(row ? dateText(qryDaftar->value(QStringLiteral("jadwalpulang"))) : QString());
    edtPesawatBerangkat->setText(text("pesawatberangkat"));
    edtPesawatPulang->setText(text("pesawatpulang"));
}

bool CariPenjadwalan(const QString &condition, const QString &keyword, TCariPenjadwalan &result)
{
    // The result is reset first, so a cancelled pick leaves it unassigned.
    result = TCariPenjadwalan();
    auto form = std::make_unique<TfrmCariPenjadwalan>(condition);
    TKxDataset *row = RunPicker(form.get(), keyword, miPemberangkatan);
    // A null row means the dialog was closed without a pick.
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idpakettravel"));
    // The id is kept twice: as the raw value, whose nullness assigned() tests, and as an integer.
    result.idPaket = row->asInteger(QStringLiteral("idpakettravel"));
    result.namaPaket = row->text(QStringLiteral("namapaket"));
    result.keterangan = row->text(QStringLiteral("keterangan"));
    result.pesawatBerangkat = row->text(QStringLiteral("pesawatberangkat"));
    result.pesawatPulang = row->text(QStringLiteral("pesawatpulang"));
    result.airlines = row->text(QStringLiteral("airlines"));
    result.jadwalBerangkat = row->asDateTime(QStringLiteral("jadwalberangkat"));
    result.jadwalPulang = row->asDateTime(QStringLiteral("jadwalpulang"));
    result.quota = qint16(row->asInteger(QStringLiteral("quota")));
    result.terisi = qint16(row->asInteger(QStringLiteral("terisi")));
    // Returns true only when the picked row's idpakettravel is not null.
    return result.assigned();
}
