/*
 * Runs the scheduling form for one travel package. Picking a package calls loadPaket, which fills
 * the schedule group, the participant grid and the hotel grid (padded with blank night rows), and
 * makes the whole form read-only when the package has left. A new pick or any cell edit in either
 * line model marks the entry as started. The validation, save and print hooks each rebuild a
 * TJadwalInput from the widgets through input(), and print needs both a package and the ticked
 * box. ShowTransJadwal opens the form empty or keyed by a package id.
 */
#include "departure/FormTransJadwal.h"

#include "access/MenuIndex.h"
#include "departure/FormDepartureParts.h"
#include "forms/FormParts.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataHotel.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "reports/PrintDocument.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Column positions of the hotel lines; ColHotel is the column the hotel picker is bound to in
// buildGrids.
enum HotelColumn { ColTanggal, ColHotel, ColKota, ColKeterangan };
enum PesertaColumn { ColNama, ColKursiBerangkat, ColKursiPulang };

// Puts one date, its time and a "now" button in a margin-free row, with the date taking the spare
// width; addWidget reparents the caller's widgets into the row.
QWidget *dateTimeRow(QWidget *parent, QDateEdit *date, QTimeEdit *time, QPushButton *now)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(date, 1);
    layout->addWidget(time);
    layout->addWidget(now);
    return row;
}

} // namespace

TfrmTransJadwal::TfrmTransJadwal(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Form Penjadwalan"), ActionIcon(QStringLiteral("_Penjadwalan")));
    resize(980, 640);
    // Must run before buildGrids, which binds both grids and the hotel picker to these models.
    buildModels();

    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QFormLayout;
    paket = MakeSearchField(pnlTrans, QStringLiteral("edtPaket"), QStringLiteral("btnCariPaket"));
    header->addRow(QStringLiteral("Paket Perjalanan"), paket.row);
    layout->addLayout(header);
    SetFieldWidget(paket.edit, QStringLiteral("idpakettravel"));

    buildSchedule(layout);
    buildGrids(layout);

    // A pick loads the package at once, then marks the entry as started (loadPaket itself clears
    // that flag) and moves focus to the quota.
    bindPick<TDataPaketPerjalanan>(
        paket, [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [this](const TDataPaketPerjalanan &picked) {
            loadPaket(picked.id.toLongLong());
            setEntryStarted(true);
            spnQuota->setFocus();
        });
    // "Now" takes the server's clock, not the local one, for the departure date and time.
    connect(btnJamBerangkat, &QPushButton::clicked, this,
            [this] { SetDateAndTime(dtpBerangkat, tmBerangkat, KxDB->ServerTime()); });
    connect(btnJamPulang, &QPushButton::clicked, this, [this] { SetDateAndTime(dtpPulang, tmPulang, KxDB->ServerTime()); });
    connect(spnQuota, &QSpinBox::valueChanged, this, [this] { updateQuotaHint(); });
    // The casts give the initializer list one element type; any cell edit in either grid counts as
    // started entry.
    for (QAbstractItemModel *model : {static_cast<QAbstractItemModel *>(hotel), static_cast<QAbstractItemModel *>(peserta)})
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { setEntryStarted(true); });
}

void TfrmTransJadwal::buildModels()
{
    hotel = MakeJadwalHotelLines(this);
    peserta = MakeJadwalPesertaLines(this, false);
}

void TfrmTransJadwal::buildSchedule(QVBoxLayout *layout)
{
    grpJadwal = new QGroupBox(QStringLiteral("Jadwal"), pnlTrans);
    grpJadwal->setObjectName(QStringLiteral("grpJadwal"));
    auto *jadwal = new QGridLayout(grpJadwal);
    dtpBerangkat = MakeDateEdit(grpJadwal, QStringLiteral("dtpBerangkat"));
    tmBerangkat = MakeTimeEdit(grpJadwal, QStringLiteral("tmBerangkat"));
    btnJamBerangkat = new QPushButton(Glyph(glToday), QStringLiteral("Sekarang"), grpJadwal);
    dtpPulang = MakeDateEdit(grpJadwal, QStringLiteral("dtpPulang"));
    tmPulang = MakeTimeEdit(grpJadwal, QStringLiteral("tmPulang"));
    btnJamPulang = new QPushButton(Glyph(glToday), QStringLiteral("Sekarang"), grpJadwal);
    for (QPushButton *b : {btnJamBerangkat, btnJamPulang})
        b->setAutoDefault(false);
    edtPesawatBerangkat = new QLineEdit(grpJadwal);
    edtPesawatBerangkat->setObjectName(QStringLiteral("edtPesawatBerangkat"));
    edtPesawatPulang = new QLineEdit(grpJadwal);
    edtPesawatPulang->setObjectName(QStringLiteral("edtPesawatPulang"));
    // Flight names are only shown: read-only, and focusable only by a click, so Tab passes over
    // them.
    for (QLineEdit *e : {edtPesawatBerangkat, edtPesawatPulang}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    spnQuota = new QSpinBox(grpJadwal);
    spnQuota->setObjectName(QStringLiteral("spnQuota"));
    spnQuota->setRange(0, 32767);
    spnQuota->setMaximumWidth(110);
    // Shows the participant count that loadPaket sets; the user never types it.
    edtTerisi = new QLineEdit(grpJadwal);
    edtTerisi->setObjectName(QStringLiteral("edtTerisi"));
    edtTerisi->setReadOnly(true);
    edtTerisi->setFocusPolicy(Qt::ClickFocus);
    edtTerisi->setMaximumWidth(80);
    // Holds the QuotaHint text; updateQuotaHint hides it whenever that text is empty.
    lblQuota = new QLabel(grpJadwal);
    lblQuota->setObjectName(QStringLiteral("lblQuota"));
    lblQuota->setStyleSheet(QStringLiteral("color: #a40000; font-weight: bold;"));
    auto *quotaRow = new QWidget(grpJadwal);
    auto *quotaLayout = new QHBoxLayout(quotaRow);
    quotaLayout->setContentsMargins(0, 0, 0, 0);
    quotaLayout->addWidget(spnQuota);
    quotaLayout->addWidget(new QLabel(QStringLiteral("Terisi"), quotaRow));
    quotaLayout->addWidget(edtTerisi);
    quotaLayout->addWidget(lblQuota);
    quotaLayout->addStretch(1);
    // Two rows of date-time plus flight, then the quota row spanning columns 1 to 3; columns 1 and
    // 3 share the spare width.
    jadwal->addWidget(new QLabel(QStringLiteral("Berangkat"), grpJadwal), 0, 0);
    jadwal->addWidget(dateTimeRow(grpJadwal, dtpBerangkat, tmBerangkat, btnJamBerangkat), 0, 1);
    jadwal->addWidget(new QLabel(QStringLiteral("Pesawat Berangkat"), grpJadwal), 0, 2);
    jadwal->addWidget(edtPesawatBerangkat, 0, 3);
    jadwal->addWidget(new QLabel(QStringLiteral("Pulang"), grpJadwal), 1, 0);
    jadwal->addWidget(dateTimeRow(grpJadwal, dtpPulang, tmPulang, btnJamPulang), 1, 1);
    jadwal->addWidget(new QLabel(QStringLiteral("Pesawat Pulang"), grpJadwal), 1, 2);
    jadwal->addWidget(edtPesawatPulang, 1, 3);
    jadwal->addWidget(new QLabel(QStringLiteral("Quota"), grpJadwal), 2, 0);
    jadwal->addWidget(quotaRow, 2, 1, 1, 3);
    jadwal->setColumnStretch(1, 1);
    jadwal->setColumnStretch(3, 1);
    layout->addWidget(grpJadwal);
    // Only the date edits are registered for jadwalberangkat and jadwalpulang; the time edits get
    // no field name of their own.
    SetFieldWidget(spnQuota, QStringLiteral("quota"));
    SetFieldWidget(dtpBerangkat, QStringLiteral("jadwalberangkat"));
    SetFieldWidget(dtpPulang, QStringLiteral("jadwalpulang"));
    SetFieldWidget(edtPesawatBerangkat, QStringLiteral("pesawatberangkat"));
    SetFieldWidget(edtPesawatPulang, QStringLiteral("pesawatpulang"));

}

void TfrmTransJadwal::buildGrids(QVBoxLayout *layout)
{
    auto *grids = new QHBoxLayout;
    auto *hotelBox = new QVBoxLayout;
    hotelBox->addWidget(MakeCaption(pnlTrans, QStringLiteral("Hotel")));
    grdHotel = MakeLineGrid(pnlTrans, QStringLiteral("grdHotel"), hotel);
    // Widths follow HotelColumn order: tanggal, hotel, kota, keterangan.
    grdHotel->setColumnWidths({110, 180, 90, 0});
    // A hotel picked in the Hotel column copies its id, name, city id and city into the line. A
    // line with no date yet then gets nextNight's date, while a date already typed is kept.
    SetLinePicker<TJadwalHotel, TDataHotel>(
        grdHotel, hotel, ColHotel, [](const QString &text, TDataHotel &picked) { return CariHotel(text, picked); },
        [this](TJadwalHotel &line, const TDataHotel &picked) {
            line.idHotel = picked.id.toLongLong();
            line.hotel = picked.namaHotel;
            line.idKota = picked.idKota;
            line.kota = picked.namaKota;
            if (!line.tanggal.isValid())
                line.tanggal = nextNight(line);
        });
    hotelBox->addWidget(grdHotel);
    auto *pesertaBox = new QVBoxLayout;
    pesertaBox->addWidget(MakeCaption(pnlTrans, QStringLiteral("Peserta")));
    grdPeserta = MakeLineGrid(pnlTrans, QStringLiteral("grdPeserta"), peserta);
    // Widths follow PesertaColumn order: name, departure seat, return seat.
    grdPeserta->setColumnWidths({0, 120, 120});
    pesertaBox->addWidget(grdPeserta);
    grids->addLayout(hotelBox, 1);
    grids->addLayout(pesertaBox, 1);
    layout->addLayout(grids, 1);
    // Ticked by default; _OnPrint prints only while it is ticked.
    chkCetak = new QCheckBox(QStringLiteral("Cetak"), pnlTrans);
    chkCetak->setObjectName(QStringLiteral("chkCetak"));
    chkCetak->setChecked(true);
    layout->addWidget(chkCetak);

}

// Resets the form for a new entry. The base clears first, then the package id and fill count go to
// zero, so input() sends no package and the quota hint compares against zero participants.
void TfrmTransJadwal::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    m_idPaket = 0;
    m_terisi = 0;
    m_idPesawatBerangkat = QVariant();
    m_idPesawatPulang = QVariant();
    // Writable again, since a package that had already left may have locked the form.
    setReadOnly(false);
    paket.edit->clear();
    // The package can be picked again; loadPaket disables this button once a package is shown.
    paket.button->setEnabled(true);
    edtPesawatBerangkat->clear();
    edtPesawatPulang->clear();
    edtTerisi->setText(QStringLiteral("0"));
    spnQuota->setValue(0);
    // Today's date, and no hour yet: a flight time is typed, never taken
    // from the clock by accident.
    const QDateTime today(KxDB->ServerTime().date(), QTime(0, 0));
    SetDateAndTime(dtpBerangkat, tmBerangkat, today);
    SetDateAndTime(dtpPulang, tmPulang, today);
    // Both grids start empty; blank night rows come only with a loaded package.
    hotel->setLines({});
    peserta->setLines({});
    chkCetak->setChecked(true);
    updateQuotaHint();
    paket.button->setFocus();
}

void TfrmTransJadwal::_OnLoad()
{
    // The document key is the package id; the button is disabled so an opened schedule cannot be
    // switched to another package.
    TfrmTransaksi::_OnLoad();
    loadPaket(documentKey().toLongLong());
    paket.button->setEnabled(false);
}

// Fills every schedule widget from the stored package and its lines. The entry-started flag is
// cleared at the end, so loading alone does not count as an edit.
void TfrmTransJadwal::loadPaket(qint64 idPaket)
{
    TJadwalPaket p;
    if (!LoadJadwalPaket(*KxDB->FDBCon, idPaket, p)) {
        m_idPaket = 0;
        paket.edit->clear();
        ShowMsg(QStringLiteral("Data tidak ditemukan"), true);
    }
    m_idPaket = idPaket;
    m_terisi = p.terisi;
    paket.edit->setText(p.nama);
    spnQuota->setValue(p.quota);
    const QDateTime berangkat = p.berangkatTampil();
    // With no departure to show, the date falls back to the server's today, and a missing
    // departure time shows as midnight.
    dtpBerangkat->setDate(berangkat.isValid() ? berangkat.date() : KxDB->ServerTime().date());
    tmBerangkat->setTime(p.jadwalBerangkat.isValid() ? p.jadwalBerangkat.time() : QTime(0, 0));
    // With no stored return, only the time is reset and the return date keeps what the edit held.
    if (p.jadwalPulang.isValid())
        SetDateAndTime(dtpPulang, tmPulang, p.jadwalPulang);
    else
        tmPulang->setTime(QTime(0, 0));
    edtPesawatBerangkat->setText(p.pesawatBerangkat);
    edtPesawatPulang->setText(p.pesawatPulang);
    m_idPesawatBerangkat = p.idPesawatBerangkat;
    m_idPesawatPulang = p.idPesawatPulang;
    paket.button->setEnabled(false);

    std::vector<TJadwalPeserta> participants = LoadJadwalPeserta(*KxDB->FDBCon, {idPaket});
    // m_terisi ends as the number of participant rows loaded. For example, 37 rows give 37,
    // whatever p.terisi held.
    edtTerisi->setText(QString::number(participants.size()));
    m_terisi = int(participants.size());
    peserta->setLines(std::move(participants));
    // Loaded nights are followed by EmptyNightRows (20) blank rows for new nights; input() takes
    // filledLines() from this model, not every line.
    std::vector<TJadwalHotel> nights = LoadJadwalHotel(*KxDB->FDBCon, {idPaket});
    for (int i = 0; i < EmptyNightRows; ++i)
        nights.push_back(TJadwalHotel());
    hotel->setLines(std::move(nights));
    // p.berangkat alone decides whether the whole form is locked.
    setReadOnly(p.berangkat);
    updateQuotaHint();
    // Cleared last, after every widget and model is filled, so the loaded package counts as
    // untouched.
    setEntryStarted(false);
}

// Locks or unlocks the view-only state, the schedule group and both line models together, and
// hides the print box while locked.
void TfrmTransJadwal::setReadOnly(bool on)
{
    m_readOnly = on;
    SetViewOnly(on);
    grpJadwal->setEnabled(!on);
    chkCetak->setVisible(!on);
    hotel->setReadOnly(on);
    peserta->setReadOnly(on);
}

// QuotaHint compares the quota with m_terisi. The label shows only when it returns a non-empty
// text.
void TfrmTransJadwal::updateQuotaHint()
{
    const QString hint = QuotaHint(spnQuota->value(), m_terisi);
    lblQuota->setText(hint);
    lblQuota->setVisible(!hint.isEmpty());
}

// Walks the lines from the top and stops at the picked line by comparing addresses, so only rows
// above it count. For rows dated D, blank and D+2 above the picked line, it returns D+3. With no
// dated row above, it returns the departure date.
QDate TfrmTransJadwal::nextNight(const TJadwalHotel &line) const
{
    // A new night follows the last dated night above it, else the departure.
    QDate last;
    for (const TJadwalHotel &night : hotel->lines()) {
        if (&night == &line)
            break;
        if (night.tanggal.isValid())
            last = night.tanggal;
    }
    return last.isValid() ? last.addDays(1) : dtpBerangkat->date();
}

// The service's input is rebuilt from the widgets on each call, so validation and save read the
// same values.
TJadwalInput TfrmTransJadwal::input() const
{
    TJadwalInput in;
    // A zero id leaves idPaket at its default, meaning no package was picked.
    if (m_idPaket > 0)
        in.idPaket = m_idPaket;
    in.quota = spnQuota->value();
    in.jadwalBerangkat = DateAndTime(dtpBerangkat, tmBerangkat);
    in.jadwalPulang = DateAndTime(dtpPulang, tmPulang);
    in.pesawatBerangkat = edtPesawatBerangkat->text();
    in.pesawatPulang = edtPesawatPulang->text();
    // Hotel nights go through filledLines() while every participant line is sent.
    in.hotel = hotel->filledLines();
    in.peserta = peserta->lines();
    return in;
}

void TfrmTransJadwal::_OnValidasiInput()
{
    // The cell being typed in counts as entered.
    for (QTableView *grid : {grdHotel, grdPeserta})
        if (grid->isAncestorOf(QApplication::focusWidget()))
            grid->setFocus();
    // The fill count is passed along so the schedule is checked against the loaded participants.
    ValidateJadwal(input(), m_terisi);
}

void TfrmTransJadwal::_OnSave(TKxConnection &connection)
{
    // Saves on the connection the caller passes in, with input rebuilt from the current widgets.
    SaveJadwal(connection, input());
}

void TfrmTransJadwal::_OnPrint()
{
    // Prints only when a package is shown and the box is ticked.
    if (chkCetak->isChecked() && m_idPaket > 0)
        PrintDocument(dkPenjadwalan, m_idPaket, 0);
}

// A null or non-positive id opens the form empty. Any other id becomes a qint64 key, so "15" opens
// package 15 and 0 opens an empty form.
int ShowTransJadwal(const QVariant &idPaket, const std::function<void()> &afterSaved, QWidget *owner)
{
    auto *form = new TfrmTransJadwal(owner);
    form->setCloseAfterSave(bool(afterSaved));
    const QVariant key = idPaket.isNull() || idPaket.toLongLong() <= 0 ? QVariant() : QVariant(idPaket.toLongLong());
    return ShowTransaksiForm(form, miPenjadwalan, key, afterSaved);
}
