/*
 * Builds the registration pick list. The constructor sets the list statement, two grid columns and
 * a read-only detail panel. It wires the dataset's row-change and reset signals to showDetail(),
 * which fills the panel from the current row. ListSql left-joins each registration's pilgrim,
 * package, agent and currency, and adds the currency's rate from JoinedRateSql.
 */
#include "masters/CurrencyRates.h"
#include "registration/FormCariPendaftaran.h"

#include "access/MenuIndex.h"
#include "forms/ScreenRegistry.h"
#include "units/Formats.h"
#include "units/KxDataset.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TfrmCariPendaftaran::TfrmCariPendaftaran(const QString &extraCondition, QWidget *parent)
    : TfrmData(parent)
{
    setObjectName(QStringLiteral("frmCariPendaftaran"));
    SetTitle(QStringLiteral("Cari Data Pendaftaran"), ActionIcon(QStringLiteral("_DataPendaftaran")));
    SetSQL(ListSql(extraCondition));
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("Nomor Pendaftaran"), 150},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama Jamaah")}});
    SetMenuIndex(miPendaftaran);
    // A pick list: registrations are made and changed in their own forms.
    for (QAction *action : {_Insert, _Edit, _Delete})
        action->setVisible(false);

    auto *detail = new QGroupBox(QStringLiteral("Detail "), this);
    detail->setObjectName(QStringLiteral("pnlDetail"));
    detail->setFixedWidth(320);
    auto *form = new QFormLayout(detail);
    // Makes a read-only line edit in the panel and adds it as a captioned row, in the order of the
    // calls.
    auto field = [&](const QString &name, const QString &caption) {
        auto *edit = new QLineEdit(detail);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        form->addRow(caption, edit);
        return edit;
    };
    edtAlamat = field(QStringLiteral("edtAlamat"), QStringLiteral("Alamat"));
    edtTanggal = field(QStringLiteral("edtTanggal"), QStringLiteral("Tanggal"));
    edtRencana = field(QStringLiteral("edtRencana"), QStringLiteral("Rencana Berangkat"));
    edtPaket = field(QStringLiteral("edtPaket"), QStringLiteral("Paket perjalanan"));
    edtBiaya = field(QStringLiteral("edtBiaya"), QStringLiteral("Biaya Paket"));
    dataLayout->addWidget(detail);
    // Listening to dataReset as well keeps the panel in step when the list is reopened, not only
    // when the current row moves.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { showDetail(); });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] { showDetail(); });
}

// extraCondition is pasted after 'where true' as it is, so it must begin with ' and '. The left
// joins keep registrations that lack a pilgrim, package, agent or currency. Rows are newest first,
// with the id breaking ties within one date.
QString TfrmCariPendaftaran::ListSql(const QString &extraCondition)
{
    return QStringLiteral(
               "select p.idpendaftaran, p.nomor, j.nama namapeserta, j.noktp, j.alamat alamatpeserta, p.tanggal, p.idpeserta, "
               "p.idkaryawan, t.nama namapaket, p.blnthnberangkat, p.kodeuangpaket, p.biayapaket, p.kurspaket, "
               "%2 kursjual, p.idagen, a.nama namaagen, a.alamat alamatagen "
               "from pendaftaran p left join peserta j on j.idpeserta = p.idpeserta "
               "left join pakettravel t on t.idpakettravel = p.idpakettravel left join agen a on a.idagen = p.idagen "
               "left join matauang m on m.kodeuang = p.kodeuangpaket where true %1 order by p.tanggal desc, p.idpendaftaran desc")
        .arg(extraCondition, JoinedRateSql(QStringLiteral("m")));
}

void TfrmCariPendaftaran::showDetail()
{
    // A closed list, an empty list or a negative recNo() all count as no row; then every field is
    // cleared.
    const bool row = qryDaftar->isOpen() && !qryDaftar->isEmpty() && qryDaftar->recNo() >= 0;
    if (!row) {
        for (QLineEdit *edit : {edtAlamat, edtTanggal, edtRencana, edtPaket, edtBiaya})
            edit->clear();
        return;
    }
    edtAlamat->setText(qryDaftar->text(QStringLiteral("alamatpeserta")));
    edtTanggal->setText(FormatDateTimeID(QStringLiteral("dd MMM yyyy"), qryDaftar->asDateTime(QStringLiteral("tanggal"))));
    edtRencana->setText(FormatDateTimeID(QStringLiteral("MMMM yyyy"), qryDaftar->asDateTime(QStringLiteral("blnthnberangkat"))));
    edtPaket->setText(qryDaftar->text(QStringLiteral("namapaket")));
    // Shows the package currency code, a space and the cost formatted with two decimals.
    edtBiaya->setText(QStringLiteral("%1 %2").arg(qryDaftar->text(QStringLiteral("kodeuangpaket")),
                                                  FormatNumber(2, qryDaftar->asDecimal(QStringLiteral("biayapaket")))));
}
