/*
 * Shows the list window of departures: each registration marked as departed, with its package's
 * schedule, participant and marketing agent. Two radio buttons choose the filter: either the
 * schedule's departure time within the date panel, or the package. An optional agent filter uses a
 * combo filled at construction. Every filter widget calls the same refilter, which rebuilds
 * listSql and refreshes. Insert opens the departure entry and an added action opens the schedule
 * entry, both for the chosen package when there is one.
 */
#include "departure/FormDataPemberangkatan.h"

#include "access/MenuIndex.h"
#include "departure/FormTransJadwal.h"
#include "departure/FormTransPemberangkatan.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DateRangePanel.h"
#include "forms/FormParts.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The fixed WHERE keeps only registrations with statusberangkat = 1. Registrations are joined
// through the package, not the schedule row, so each appears once for each jadwal row of its
// package.
const QString DataPemberangkatanListQuery = QStringLiteral(
    "SELECT j.*, pt.`nama` namapaket, pd.idpendaftaran, pd.tanggal, pd.nomor, pd.blnthnberangkat , pd.idpeserta, "
    "ps.nama namapeserta , pd.idpakettravel, pd.lunas, pd.batal, pd.posted , pd.statusberangkat, pd.statusjadwal , "
    "pd.statuspaspor, pd.statuscekmedis, pd.statusfasilitas , pd.idagen,  a.`nama` namaagen FROM jadwal j "
    "join pakettravel pt on pt.idpakettravel = j.idpakettravel "
    "join pendaftaran pd on pd.idpakettravel = j.idpakettravel "
    "left join peserta ps on ps.idpeserta = pd.idpeserta left join agen a on a.idagen = pd.idagen "
    "left join booking b on b.idbooking = pd.idbooking WHERE pd.`statusberangkat` = 1");

} // namespace

TfrmDataPemberangkatan::TfrmDataPemberangkatan(QWidget *parent)
    : TfrmDataTrans(parent)
{
    SetTitle(QStringLiteral("Data Pemberangkatan"), ActionIcon(QStringLiteral("_DataPemberangkatan")));
    SetSQL(DataPemberangkatanListQuery);
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("Nomor"), 130},
                {QStringLiteral("namapaket"), QStringLiteral("Paket Perjalanan")},
                {QStringLiteral("namapeserta"), QStringLiteral("Peserta")},
                {QStringLiteral("jadwalberangkat"), QStringLiteral("Berangkat"), 130},
                {QStringLiteral("namaagen"), QStringLiteral("Marketing")}});
    SetMenuIndex(miPemberangkatan);
    resize(1100, 640);
    _Insert->setText(QStringLiteral("Pemberangkatan"));
    btnOptTambah->setText(_Insert->text());
    // Editing, deleting, viewing and printing are hidden; insert, relabelled Pemberangkatan,
    // remains.
    for (QAction *a : {_Edit, _Delete, _Lihat, _Cetak})
        a->setVisible(false);
    _TambahJadwal = new QAction(ActionIcon(QStringLiteral("_Penjadwalan")), QStringLiteral("Penjadwalan"), this);
    AddOptionButton(this, _TambahJadwal);

    auto *filter = new QGroupBox(QStringLiteral("Filter Berdasarkan"), pnlOption);
    auto *filterLayout = new QVBoxLayout(filter);
    rbTanggal = new QRadioButton(QStringLiteral("Tanggal / Waktu"), filter);
    rbTanggal->setObjectName(QStringLiteral("rbTanggal"));
    rbPaket = new QRadioButton(QStringLiteral("Paket"), filter);
    rbPaket->setObjectName(QStringLiteral("rbPaket"));
    // The date filter is the default; the package check box and field stay hidden until package
    // mode is chosen.
    rbTanggal->setChecked(true);
    semuaPaket = new TAllOrOneFilter(filter, QStringLiteral("Semua Paket"), QStringLiteral("chkSemuaPaket"),
                                     QStringLiteral("edtPaket"), QStringLiteral("btnCariPaket"),
                                     TAllOrOneFilter::Lock::Button);
    semuaPaket->setKeepsChoice(true);
    chkSemuaPaket = semuaPaket->all;
    paket = semuaPaket->field;
    chkSemuaMarketing = new QCheckBox(QStringLiteral("Semua Marketing"), filter);
    chkSemuaMarketing->setObjectName(QStringLiteral("chkSemuaMarketing"));
    chkSemuaMarketing->setChecked(true);
    cmbMarketing = new QComboBox(filter);
    cmbMarketing->setObjectName(QStringLiteral("cmbMarketing"));
    // The agent combo starts disabled and is enabled only while "Semua Marketing" is unchecked.
    cmbMarketing->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(rbTanggal), static_cast<QWidget *>(rbPaket),
                       static_cast<QWidget *>(chkSemuaPaket), paket.row, static_cast<QWidget *>(chkSemuaMarketing),
                       static_cast<QWidget *>(cmbMarketing)})
        filterLayout->addWidget(w);
    auto *optionLayout = static_cast<QVBoxLayout *>(pnlOption->layout());
    // The filter group goes directly above the date panel.
    optionLayout->insertWidget(optionLayout->indexOf(pnlOptTanggal), filter);
    paket.row->setVisible(false);
    chkSemuaPaket->setVisible(false);

    // The agents are loaded only when a connection is open; each item shows the name and carries
    // the id as its data.
    if (KxDB && KxDB->FDBCon->isOpen())
        RunGuarded(this, [this] {
            const auto rows = KxDB->OpenReadOnlyQuery(QStringLiteral("select idagen, nama from agen order by nama"));
            for (int r = 0; r < rows->recordCount(); ++r)
                cmbMarketing->addItem(rows->textAt(r, 1), rows->valueAt(r, 0).toLongLong());
        });

    // One handler serves every filter widget, so each change rebuilds the statement the same way.
    const auto refilter = [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); };
    // toggled fires on rbPaket both when it is checked and when it is unchecked, so this handler
    // covers both modes: the date panel shows exactly when package mode is off.
    connect(rbPaket, &QRadioButton::toggled, this, [this, refilter](bool byPaket) {
        pnlOptTanggal->setVisible(!byPaket);
        chkSemuaPaket->setVisible(byPaket);
        paket.row->setVisible(byPaket);
        refilter();
    });
    connect(semuaPaket, &TAllOrOneFilter::changed, this, refilter);
    connect(chkSemuaMarketing, &QCheckBox::toggled, this, [this, refilter](bool all) {
        cmbMarketing->setEnabled(!all);
        refilter();
    });
    // Connected after the combo is filled, so adding the first agent, which makes it current, does
    // not run a filter.
    connect(cmbMarketing, &QComboBox::currentIndexChanged, this, refilter);
    semuaPaket->bindPick<TDataPaketPerjalanan>(
        [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [](const TDataPaketPerjalanan &picked) { return TAllOrOneFilter::Choice{picked.id.toLongLong(), picked.nama}; });
    connect(_TambahJadwal, &QAction::triggered, this, [this] {
        // Opens the schedule entry for the filter's package, or with no package when none is
        // chosen.
        RunGuarded(this, [this] { ShowTransJadwal(chosenPaket(), {}, this); });
    });
    qryDaftar->setSQL(listSql());
}

QString TfrmDataPemberangkatan::listSql() const
{
    QString sql = BaseSQL();
    // In date mode only the schedule's departure time is compared, and no package condition is
    // added.
    if (rbTanggal->isChecked())
        sql += QStringLiteral(" and j.jadwalberangkat between %1 and %2").arg(dateFromSQL(), dateToSQL());
    // The package condition is added only in package mode, with "all" unchecked and an id above
    // zero; a null or zero id lists every package.
    if (rbPaket->isChecked() && !chkSemuaPaket->isChecked() && semuaPaket->id().toLongLong() > 0)
        sql += QStringLiteral(" and (pd.idpakettravel=%1)").arg(semuaPaket->id().toLongLong());
    // currentIndex is -1 only when no agent was loaded; then the agent condition is dropped even
    // with the box unchecked.
    if (!chkSemuaMarketing->isChecked() && cmbMarketing->currentIndex() >= 0)
        sql += QStringLiteral(" and (pd.idagen=%1)").arg(cmbMarketing->currentData().toLongLong());
    return sql + QStringLiteral(" order by j.jadwalberangkat, pt.nama, ps.nama");
}

void TfrmDataPemberangkatan::_FilterExecute()
{
    qryDaftar->setSQL(listSql());
    KxDB->RefreshDataset(qryDaftar, qryDaftar->isOpen() ? 0 : 2);
    _OnGetTotal();
    updateActions();
}

QVariant TfrmDataPemberangkatan::chosenPaket() const
{
    // Uses the same test as the package condition in listSql, so an entry opened from here starts
    // on the package the list is narrowed to; otherwise the value is null.
    return rbPaket->isChecked() && !chkSemuaPaket->isChecked() && semuaPaket->id().toLongLong() > 0 ? QVariant(semuaPaket->id().toLongLong()) : QVariant();
}

void TfrmDataPemberangkatan::_InsertExecute()
{
    TfrmDataTrans::_InsertExecute();
    ShowTransPemberangkatan(chosenPaket(), [this] { trigger(_Refresh); }, this);
}

void ShowDataPemberangkatan()
{
    ShowListForm<TfrmDataPemberangkatan>(miPemberangkatan);
}
