/*
 * Records that a group of pilgrims has left. In day mode it lists every package leaving on the
 * chosen date, with their pilgrims and hotel nights. In package mode it shows one picked or loaded
 * package with its editable schedule, hotel nights and pilgrims. The line models are built first,
 * then the widgets; setModeHari and loadPaket reset and refill them. m_loading mutes the radio
 * handler while setModeHari sets the radios itself. input() gathers widgets and models into one
 * TPemberangkatanInput, which both validation and save read.
 */
#include "departure/FormTransPemberangkatan.h"

#include "access/MenuIndex.h"
#include "departure/FormCariPenjadwalan.h"
#include "departure/FormDepartureParts.h"
#include "forms/FormParts.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An invalid date-time becomes a null cell, so a package without that schedule shows an empty
// cell.
QVariant dateTimeCell(const QDateTime &value)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

} // namespace

TfrmTransPemberangkatan::TfrmTransPemberangkatan(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Form Pemberangkatan"), ActionIcon(QStringLiteral("_Pemberangkatan")));
    resize(1020, 680);
    // The models must exist before the layout below, because MakeLineGrid and the dataChanged
    // connections take them as arguments.
    buildModels();

    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QGridLayout;
    rbKeberangkatan = new QRadioButton(QStringLiteral("Keberangkatan"), pnlTrans);
    rbKeberangkatan->setObjectName(QStringLiteral("rbKeberangkatan"));
    rbPaket = new QRadioButton(QStringLiteral("Paket Perjalanan"), pnlTrans);
    rbPaket->setObjectName(QStringLiteral("rbPaket"));
    // The group makes the two radio buttons exclusive, so checking one unchecks the other.
    auto *modes = new QButtonGroup(this);
    modes->addButton(rbKeberangkatan);
    modes->addButton(rbPaket);
    dtpTanggal = MakeDateEdit(pnlTrans, QStringLiteral("dtpTanggal"));
    paket = MakeSearchField(pnlTrans, QStringLiteral("edtPaket"), QStringLiteral("btnCariPaket"));
    top->addWidget(rbKeberangkatan, 0, 0);
    top->addWidget(dtpTanggal, 0, 1);
    top->addWidget(rbPaket, 1, 0);
    top->addWidget(paket.row, 1, 1);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);
    SetFieldWidget(paket.edit, QStringLiteral("idpakettravel"));
    SetFieldWidget(dtpTanggal, QStringLiteral("tanggal_berangkat"));

    grdPaket = MakeLineGrid(pnlTrans, QStringLiteral("grdPaket"), pakets);
    grdPaket->setMaximumHeight(110);
    grdPaket->setColumnWidths({220, 120, 120, 170, 170, 70, 0});
    layout->addWidget(grdPaket);

    buildSchedule(layout);
    buildGrids(layout);

    // Only rbKeberangkatan is connected. Its toggled signal fires on both check and uncheck, so
    // switching either way calls setModeHari once with the new state. m_loading skips the call
    // while setModeHari sets the radios itself.
    connect(rbKeberangkatan, &QRadioButton::toggled, this, [this](bool day) {
        if (!m_loading)
            RunGuarded(this, [this, day] { setModeHari(day); });
    });
    // In day mode a new date reloads that day's packages at once. In package mode the date field
    // is disabled and changes are ignored here.
    connect(dtpTanggal, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        if (!m_loading && modeHari())
            RunGuarded(this, [this, day] { loadHari(day); });
    });
    // The "not found" message waits until editing of the date ends, so stepping through dates does
    // not raise it for each empty day.
    connect(dtpTanggal, &QDateEdit::editingFinished, this, [this] {
        if (!m_loading && modeHari() && pakets->lineCount() == 0)
            ShowMsg(QStringLiteral("Data tidak ditemukan"));
    });
    // The search keeps the package shown as its keyword.
    bindPick<TCariPenjadwalan>(
        paket,
        [this](const QString &text, TCariPenjadwalan &picked) {
            // j.berangkat=0 limits the search to packages not yet marked as left. With no typed
            // text, the name already in the field is the keyword.
            return CariPenjadwalan(QStringLiteral("and j.berangkat=0"), text.isEmpty() ? paket.edit->text() : text, picked);
        },
        [this](const TCariPenjadwalan &picked) {
            // loadPaket ends by marking the entry not started, so the flag is set to true after
            // it: picking a package counts as begun work.
            loadPaket(picked.idPaket);
            setEntryStarted(true);
        });
    // Any edit in the hotel or pilgrim grid marks the entry as started, which makes Batal ask
    // before clearing.
    for (QAbstractItemModel *model : {static_cast<QAbstractItemModel *>(hotel), static_cast<QAbstractItemModel *>(peserta)})
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { setEntryStarted(true); });
    // "Batal" closes the form, whatever the answer to its question.
    disconnect(btnBatal, &QPushButton::clicked, this, nullptr);
    connect(btnBatal, &QPushButton::clicked, this, [this] { closeOnCancel(); });
}

void TfrmTransPemberangkatan::buildModels()
{
    pakets = new TLineModel<TPaketBerangkat>(
        {
            {QStringLiteral("Paket Perjalanan"), [](const TPaketBerangkat &p) { return QVariant(p.nama); }},
            {QStringLiteral("Berangkat"), [](const TPaketBerangkat &p) { return dateTimeCell(p.jadwalBerangkat); }, {},
             TLineFormat::DateTime},
            {QStringLiteral("Pulang"), [](const TPaketBerangkat &p) { return dateTimeCell(p.jadwalPulang); }, {},
             TLineFormat::DateTime},
            {QStringLiteral("Pesawat Berangkat"), [](const TPaketBerangkat &p) { return QVariant(p.pesawatBerangkat); }},
            {QStringLiteral("Pesawat Pulang"), [](const TPaketBerangkat &p) { return QVariant(p.pesawatPulang); }},
            {QStringLiteral("Quota"), [](const TPaketBerangkat &p) { return QVariant(qint64(p.quota)); }, {},
             TLineFormat::Integer},
            {QStringLiteral("Terisi"), [](const TPaketBerangkat &p) { return QVariant(qint64(p.terisi)); }, {},
             TLineFormat::Integer},
        },
        this);
    // The package grid only lists what was found, so its cells are not editable.
    pakets->setReadOnly(true);
    hotel = MakeJadwalHotelLines(this);
    peserta = MakeJadwalPesertaLines(this, true);
}

void TfrmTransPemberangkatan::buildSchedule(QVBoxLayout *layout)
{
    grpJadwal = new QGroupBox(QStringLiteral("Jadwal"), pnlTrans);
    auto *jadwal = new QGridLayout(grpJadwal);
    dtpBerangkat = MakeDateEdit(grpJadwal, QStringLiteral("dtpBerangkat"));
    tmBerangkat = MakeTimeEdit(grpJadwal, QStringLiteral("tmBerangkat"));
    dtpPulang = MakeDateEdit(grpJadwal, QStringLiteral("dtpPulang"));
    tmPulang = MakeTimeEdit(grpJadwal, QStringLiteral("tmPulang"));
    edtPesawatBerangkat = new QLineEdit(grpJadwal);
    edtPesawatBerangkat->setObjectName(QStringLiteral("edtPesawatBerangkat"));
    edtPesawatPulang = new QLineEdit(grpJadwal);
    edtPesawatPulang->setObjectName(QStringLiteral("edtPesawatPulang"));
    // Flight names come from the loaded package and are not typed here. ClickFocus takes them out
    // of the Tab order while still allowing a click, for example to copy the text.
    for (QLineEdit *e : {edtPesawatBerangkat, edtPesawatPulang}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    spnQuota = new QSpinBox(grpJadwal);
    spnQuota->setObjectName(QStringLiteral("spnQuota"));
    // The spin box clamps the quota to 0..32767.
    spnQuota->setRange(0, 32767);
    spnQuota->setMaximumWidth(110);
    edtKeterangan = new QLineEdit(grpJadwal);
    edtKeterangan->setObjectName(QStringLiteral("edtKeterangan"));
    edtKeterangan->setMaxLength(100);
    jadwal->addWidget(new QLabel(QStringLiteral("Berangkat"), grpJadwal), 0, 0);
    jadwal->addWidget(dtpBerangkat, 0, 1);
    jadwal->addWidget(tmBerangkat, 0, 2);
    jadwal->addWidget(new QLabel(QStringLiteral("Pesawat Berangkat"), grpJadwal), 0, 3);
    jadwal->addWidget(edtPesawatBerangkat, 0, 4);
    jadwal->addWidget(new QLabel(QStringLiteral("Pulang"), grpJadwal), 1, 0);
    jadwal->addWidget(dtpPulang, 1, 1);
    jadwal->addWidget(tmPulang, 1, 2);
    jadwal->addWidget(new QLabel(QStringLiteral("Pesawat Pulang"), grpJadwal), 1, 3);
    jadwal->addWidget(edtPesawatPulang, 1, 4);
    jadwal->addWidget(new QLabel(QStringLiteral("Quota"), grpJadwal), 2, 0);
    jadwal->addWidget(spnQuota, 2, 1);
    jadwal->addWidget(new QLabel(QStringLiteral("Keterangan"), grpJadwal), 2, 3);
    jadwal->addWidget(edtKeterangan, 2, 4);
    jadwal->setColumnStretch(1, 1);
    jadwal->setColumnStretch(4, 1);
    layout->addWidget(grpJadwal);
    SetFieldWidget(dtpBerangkat, QStringLiteral("jadwalberangkat"));
    SetFieldWidget(dtpPulang, QStringLiteral("jadwalpulang"));
    SetFieldWidget(edtKeterangan, QStringLiteral("keterangan"));

}

void TfrmTransPemberangkatan::buildGrids(QVBoxLayout *layout)
{
    auto *grids = new QHBoxLayout;
    auto *hotelBox = new QVBoxLayout;
    hotelBox->addWidget(MakeCaption(pnlTrans, QStringLiteral("Hotel")));
    grdHotel = MakeLineGrid(pnlTrans, QStringLiteral("grdHotel"), hotel);
    grdHotel->setColumnWidths({90, 0, 100, 120});
    hotelBox->addWidget(grdHotel);
    auto *pesertaBox = new QVBoxLayout;
    pesertaBox->addWidget(MakeCaption(pnlTrans, QStringLiteral("Peserta")));
    grdPeserta = MakeLineGrid(pnlTrans, QStringLiteral("grdPeserta"), peserta);
    grdPeserta->setColumnWidths({150, 0, 120, 105});
    pesertaBox->addWidget(grdPeserta);
    grids->addLayout(hotelBox, 1);
    grids->addLayout(pesertaBox, 1);
    layout->addLayout(grids, 1);
    chkPernyataan = new QCheckBox(QStringLiteral("Dengan ini menyatakan rombongan ini sudah diberangkatkan"), pnlTrans);
    chkPernyataan->setObjectName(QStringLiteral("chkPernyataan"));
    layout->addWidget(chkPernyataan);
    SetFieldWidget(chkPernyataan, QStringLiteral("pernyataan"));

}

bool TfrmTransPemberangkatan::modeHari() const
{
    return rbKeberangkatan->isChecked();
}

// Clears the package id and the three grids, and sets both schedule dates to the server's current
// time. Quota, note and the declaration box keep their values.
void TfrmTransPemberangkatan::emptyLists()
{
    m_idPaket = 0;
    pakets->setLines({});
    hotel->setLines({});
    peserta->setLines({});
    // Server time is used rather than the local clock, so every workstation starts from the same
    // moment.
    const QDateTime now = KxDB->ServerTime();
    SetDateAndTime(dtpBerangkat, tmBerangkat, now);
    SetDateAndTime(dtpPulang, tmPulang, now);
    edtPesawatBerangkat->clear();
    edtPesawatPulang->clear();
}

// Switches between day and package mode and clears whatever was shown. The radios are set under
// m_loading so the toggled handler does not call back in.
void TfrmTransPemberangkatan::setModeHari(bool day)
{
    m_loading = true;
    rbKeberangkatan->setChecked(day);
    rbPaket->setChecked(!day);
    m_loading = false;
    emptyLists();
    // Undoes the view-only state that a departed package may have left behind.
    SetViewOnly(false);
    paket.edit->clear();
    paket.button->setEnabled(!day);
    dtpTanggal->setEnabled(day);
    // A day's packages leave with the schedule they have.
    grpJadwal->setEnabled(!day);
    // Day mode saves no hotel lines (input() skips them), so the hotel grid is read-only there.
    hotel->setReadOnly(day);
    // Day mode fills at once from the current date. Package mode waits until a package is picked.
    if (day)
        loadHari(dtpTanggal->date());
}

// The ids are collected before the list is moved into the model. Pilgrims and hotel rows of all
// the day's packages are then loaded in one call each.
void TfrmTransPemberangkatan::loadHari(const QDate &day)
{
    emptyLists();
    std::vector<TPaketBerangkat> list = LoadPaketBerangkat(*KxDB->FDBCon, day);
    std::vector<qint64> ids;
    for (const TPaketBerangkat &p : list)
        ids.push_back(p.id);
    pakets->setLines(std::move(list));
    peserta->setLines(LoadJadwalPeserta(*KxDB->FDBCon, ids));
    hotel->setLines(LoadJadwalHotel(*KxDB->FDBCon, ids));
}

// Fills package mode from one package: a single row in the package grid, the schedule fields, the
// pilgrims, and its hotel nights followed by EmptyNightRows blank rows. A package that has already
// left becomes view-only, with the declaration ticked and disabled. Otherwise everything stays
// editable and the declaration is unticked. The load ends with the entry marked not started.
void TfrmTransPemberangkatan::loadPaket(qint64 idPaket)
{
    TJadwalPaket p;
    if (!LoadJadwalPaket(*KxDB->FDBCon, idPaket, p)) {
        m_idPaket = 0;
        paket.edit->clear();
        ShowMsg(QStringLiteral("Data tidak ditemukan"), true);
    }
    emptyLists();
    // emptyLists zeroes m_idPaket, so the id is set only after it.
    m_idPaket = idPaket;
    paket.edit->setText(p.nama);
    TPaketBerangkat row;
    row.id = idPaket;
    row.nama = p.nama;
    row.quota = p.quota;
    row.terisi = p.terisi;
    row.jadwalBerangkat = p.berangkatTampil();
    row.jadwalPulang = p.jadwalPulang;
    row.pesawatBerangkat = p.pesawatBerangkat;
    row.pesawatPulang = p.pesawatPulang;
    pakets->setLines({row});
    spnQuota->setValue(p.quota);
    const QDateTime berangkat = p.berangkatTampil();
    // An invalid departure or return date leaves the server time that emptyLists set.
    if (berangkat.isValid())
        SetDateAndTime(dtpBerangkat, tmBerangkat, berangkat);
    if (p.jadwalPulang.isValid())
        SetDateAndTime(dtpPulang, tmPulang, p.jadwalPulang);
    edtPesawatBerangkat->setText(p.pesawatBerangkat);
    edtPesawatPulang->setText(p.pesawatPulang);
    peserta->setLines(LoadJadwalPeserta(*KxDB->FDBCon, {idPaket}));
    std::vector<TJadwalHotel> nights = LoadJadwalHotel(*KxDB->FDBCon, {idPaket});
    // The 20 blank rows give room for new nights. input() takes hotel->filledLines() rather than
    // every line.
    for (int i = 0; i < EmptyNightRows; ++i)
        nights.push_back(TJadwalHotel());
    hotel->setLines(std::move(nights));
    // A package that has left is only shown.
    SetViewOnly(p.berangkat);
    grpJadwal->setEnabled(!p.berangkat);
    hotel->setReadOnly(p.berangkat);
    peserta->setReadOnly(p.berangkat);
    chkPernyataan->setEnabled(!p.berangkat);
    chkPernyataan->setChecked(p.berangkat);
    setEntryStarted(false);
}

// Returns to the starting state: declaration enabled and unticked, pilgrims editable, today's
// server date, day mode. Entry is then marked not started, so the packages loaded by day mode do
// not count as an edit.
void TfrmTransPemberangkatan::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    edtKeterangan->clear();
    chkPernyataan->setEnabled(true);
    chkPernyataan->setChecked(false);
    peserta->setReadOnly(false);
    // The date is set first so that setModeHari(true) loads today's packages.
    dtpTanggal->setDate(KxDB->ServerTime().date());
    setModeHari(true);
    setEntryStarted(false);
}

// documentKey is the package id. The search button is disabled after setModeHari(false) has
// enabled it, so a different package cannot replace the loaded one.
void TfrmTransPemberangkatan::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    setModeHari(false);
    loadPaket(documentKey().toLongLong());
    paket.button->setEnabled(false);
}

// Day mode sends only the date. Package mode sends the id when a package is loaded and otherwise
// leaves idPaket at its default. Hotel lines go only in package mode; pilgrims go in both.
TPemberangkatanInput TfrmTransPemberangkatan::input() const
{
    TPemberangkatanInput in;
    if (modeHari())
        in.tanggalBerangkat = dtpTanggal->date();
    else if (m_idPaket > 0)
        in.idPaket = m_idPaket;
    in.pernyataan = chkPernyataan->isChecked();
    in.keterangan = edtKeterangan->text();
    in.quota = spnQuota->value();
    in.jadwalBerangkat = DateAndTime(dtpBerangkat, tmBerangkat);
    in.jadwalPulang = DateAndTime(dtpPulang, tmPulang);
    in.pesawatBerangkat = edtPesawatBerangkat->text();
    in.pesawatPulang = edtPesawatPulang->text();
    if (!modeHari())
        in.hotel = hotel->filledLines();
    in.peserta = peserta->lines();
    return in;
}

// Focus moves off any open cell editor to its grid before input() reads the models.
void TfrmTransPemberangkatan::_OnValidasiInput()
{
    for (QTableView *grid : {grdHotel, grdPeserta})
        if (grid->isAncestorOf(QApplication::focusWidget()))
            grid->setFocus();
    ValidatePemberangkatan(input());
}

void TfrmTransPemberangkatan::_OnSave(TKxConnection &connection)
{
    // Saves through the connection the base form passes in, using the same input() that validation
    // checked.
    SavePemberangkatan(connection, input());
}

// Asks only when the form is editable and something was entered; a yes clears the form. The dialog
// closes in every case, even after a no.
void TfrmTransPemberangkatan::closeOnCancel()
{
    if (!viewOnly() && entryStarted() && Confirm(QStringLiteral("Anda yakin ingin membatalkan transaksi?")))
        RunGuarded(this, [this] { _OnClearForm(); });
    reject();
}

int ShowTransPemberangkatan(const QVariant &idPaket, const std::function<void()> &afterSaved, QWidget *owner)
{
    auto *form = new TfrmTransPemberangkatan(owner);
    // The form closes after saving only when the caller passed a callback.
    form->setCloseAfterSave(bool(afterSaved));
    // A null or non-positive id opens the form with no key. For example 0 or -1 give an empty key,
    // while 15 gives key 15.
    const QVariant key = idPaket.isNull() || idPaket.toLongLong() <= 0 ? QVariant() : QVariant(idPaket.toLongLong());
    return ShowTransaksiForm(form, miPemberangkatan, key, [afterSaved] {
        ShowInfo(QStringLiteral("Data Keberangkatan tersimpan"));
        if (afterSaved)
            afterSaved();
    });
}
