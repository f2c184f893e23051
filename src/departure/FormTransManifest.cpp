/*
 * Runs the manifest form: a header (date and time, employee, note, manifest kind) and one
 * participant grid. Two radio buttons choose whether the grid lists a departure day or one
 * package. The grid's columns come from the chosen kind: applyJenis loads its column list, and
 * rebuildModel makes a new line model that carries the current rows over and always ends with
 * Simpan and Ket. m_loading is raised around radio and date changes the code makes itself, so
 * their signals do not reload rows. A save keeps the ids SaveManifest returns, and _OnPrint
 * previews those; ShowManifestView opens a saved manifest view-only.
 */
#include "departure/FormTransManifest.h"

#include "access/CariKaryawan.h"
#include "access/MenuIndex.h"
#include "departure/FormDepartureParts.h"
#include "departure/FormJenisManifest.h"
#include "forms/FormParts.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "units/CurrentUser.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The listed names display as dates, umurtahun as a whole number, and any other column as text.
TLineFormat formatOf(const QString &kolom)
{
    static const QStringList dates{QStringLiteral("tgllahir"), QStringLiteral("tglpaspor"), QStringLiteral("tglberlaku"),
                                   QStringLiteral("blnthnberangkat"), QStringLiteral("jadwalpulang")};
    if (dates.contains(kolom))
        return TLineFormat::Date;
    if (kolom == QLatin1String("umurtahun"))
        return TLineFormat::Integer;
    return TLineFormat::Text;
}

// The line's own texts may be typed over, within their columns.
std::function<bool(TManifestPeserta &, const QVariant &)> textSetter(const QString &kolom)
{
    // Only hubungan, namawaris, hubwaris and ket get a setter. The trimmed text must fit the
    // width; for example, 21 characters typed into hubungan return false and the row keeps its old
    // text. Any other name gets an empty function.
    struct Own { const char *name; QString TManifestPeserta::*member; int width; };
    static const Own owns[] = {{"hubungan", &TManifestPeserta::hubungan, 20},
                               {"namawaris", &TManifestPeserta::namaWaris, 50},
                               {"hubwaris", &TManifestPeserta::hubWaris, 50},
                               {"ket", &TManifestPeserta::ket, 10}};
    for (const Own &own : owns)
        if (kolom == QLatin1String(own.name)) {
            QString TManifestPeserta::*member = own.member;
            const int width = own.width;
            return [member, width](TManifestPeserta &row, const QVariant &value) {
                const QString text = value.toString().trimmed();
                if (text.size() > width)
                    return false;
                row.*member = text;
                return true;
            };
        }
    return {};
}

} // namespace

TfrmTransManifest::TfrmTransManifest(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Form Pembuatan Manifest"), ActionIcon(QStringLiteral("_BuatManifest")));
    resize(1100, 660);
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);
    buildHeader(layout);
    buildGrid(layout);
    // Creates the first model; with no kind chosen yet, it has only the Simpan and Ket columns.
    rebuildModel();

    connect(btnJam, &QPushButton::clicked, this, [this] { SetDateAndTime(dtpTanggal, tmJam, KxDB->ServerTime()); });
    // The employee id is kept apart from the shown name, and input() sends the id.
    bindPick(karyawan, CariKaryawan, [this](const TDataKaryawan &picked) {
        m_idKaryawan = picked.id;
        karyawan.edit->setText(picked.nama);
        setEntryStarted(true);
    });
    bindPick<TDataPaketPerjalanan>(
        paket, [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [this](const TDataPaketPerjalanan &picked) {
            loadPaket(picked.id.toLongLong(), picked.nama);
            setEntryStarted(true);
        });
    // Picking a kind replaces the grid's columns but keeps the rows.
    bindPick(jenis, CariJenisManifest, [this](const TDataJenisManifest &picked) {
        applyJenis(picked.id.toLongLong(), picked.nama);
        setEntryStarted(true);
    });
    // rbPaket shares an exclusive group with this button, so this one toggle signal covers both
    // modes. The signal is ignored while m_loading is set, when the code sets the buttons itself.
    connect(rbKeberangkatan, &QRadioButton::toggled, this, [this](bool day) {
        if (!m_loading)
            RunGuarded(this, [this, day] { setModeHari(day); });
    });
    // A new departure date reloads that day's rows, but only in day mode.
    connect(dtpBerangkat, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        if (!m_loading && modeHari())
            RunGuarded(this, [this, day] { loadHari(day); });
    });
    connect(btnUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { move(1); });
}

void TfrmTransManifest::buildHeader(QVBoxLayout *layout)
{
    grpHeader = new QGroupBox(pnlTrans);
    auto *header = new QGridLayout(grpHeader);
    dtpTanggal = MakeDateEdit(grpHeader, QStringLiteral("dtpTanggal"));
    tmJam = MakeTimeEdit(grpHeader, QStringLiteral("tmJam"));
    btnJam = new QPushButton(Glyph(glToday), QStringLiteral("Sekarang"), grpHeader);
    btnJam->setAutoDefault(false);
    karyawan = MakeSearchField(grpHeader, QStringLiteral("edtKaryawan"), QStringLiteral("btnCariKaryawan"));
    edtKeterangan = new QLineEdit(grpHeader);
    edtKeterangan->setObjectName(QStringLiteral("edtKeterangan"));
    edtKeterangan->setMaxLength(150);
    rbKeberangkatan = new QRadioButton(QStringLiteral("Keberangkatan"), grpHeader);
    rbKeberangkatan->setObjectName(QStringLiteral("rbKeberangkatan"));
    rbPaket = new QRadioButton(QStringLiteral("Paket Perjalanan"), grpHeader);
    rbPaket->setObjectName(QStringLiteral("rbPaket"));
    // The group makes the two mode buttons exclusive, so checking one unchecks the other.
    auto *modes = new QButtonGroup(this);
    modes->addButton(rbKeberangkatan);
    modes->addButton(rbPaket);
    dtpBerangkat = MakeDateEdit(grpHeader, QStringLiteral("dtpBerangkat"));
    paket = MakeSearchField(grpHeader, QStringLiteral("edtPaket"), QStringLiteral("btnCariPaket"));
    jenis = MakeSearchField(grpHeader, QStringLiteral("edtJenis"), QStringLiteral("btnCariJenis"));
    auto *when = new QWidget(grpHeader);
    auto *whenLayout = new QHBoxLayout(when);
    whenLayout->setContentsMargins(0, 0, 0, 0);
    whenLayout->addWidget(dtpTanggal, 1);
    whenLayout->addWidget(new QLabel(QStringLiteral("Jam"), when));
    whenLayout->addWidget(tmJam);
    whenLayout->addWidget(btnJam);
    header->addWidget(new QLabel(QStringLiteral("Tanggal"), grpHeader), 0, 0);
    header->addWidget(when, 0, 1);
    header->addWidget(rbKeberangkatan, 0, 2);
    header->addWidget(dtpBerangkat, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("Karyawan"), grpHeader), 1, 0);
    header->addWidget(karyawan.row, 1, 1);
    header->addWidget(rbPaket, 1, 2);
    header->addWidget(paket.row, 1, 3);
    header->addWidget(new QLabel(QStringLiteral("Keterangan"), grpHeader), 2, 0);
    header->addWidget(edtKeterangan, 2, 1);
    header->addWidget(new QLabel(QStringLiteral("Jenis Manifest"), grpHeader), 2, 2);
    header->addWidget(jenis.row, 2, 3);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    layout->addWidget(grpHeader);
    SetFieldWidget(karyawan.edit, QStringLiteral("idkaryawan"));
    SetFieldWidget(edtKeterangan, QStringLiteral("keterangan"));
    SetFieldWidget(paket.edit, QStringLiteral("idpakettravel"));
    SetFieldWidget(jenis.edit, QStringLiteral("idjenismanifest"));
    SetFieldWidget(dtpBerangkat, QStringLiteral("tanggal_berangkat"));
}

void TfrmTransManifest::buildGrid(QVBoxLayout *layout)
{
    // The grid starts with no model; rebuildModel attaches one.
    grdPeserta = MakeLineGrid(pnlTrans, QStringLiteral("grdPeserta"), nullptr);
    layout->addWidget(grdPeserta, 1);
    auto *bottom = new QHBoxLayout;
    chkCetak = new QCheckBox(QStringLiteral("Cetak"), pnlTrans);
    chkCetak->setObjectName(QStringLiteral("chkCetak"));
    chkCetak->setChecked(true);
    btnUp = new QPushButton(Glyph(glUp), QStringLiteral("Naik"), pnlTrans);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnDown = new QPushButton(Glyph(glDown), QStringLiteral("Turun"), pnlTrans);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    for (QPushButton *b : {btnUp, btnDown})
        b->setAutoDefault(false);
    bottom->addWidget(chkCetak);
    bottom->addStretch();
    bottom->addWidget(btnUp);
    bottom->addWidget(btnDown);
    layout->addLayout(bottom);
}

bool TfrmTransManifest::modeHari() const
{
    return rbKeberangkatan->isChecked();
}

// Builds a fresh model from m_kolom. Names missing from ManifestColumnNames are skipped, and each
// title is judulKolom, or judulAsli when that is empty.
void TfrmTransManifest::rebuildModel()
{
    std::vector<TLineColumn<TManifestPeserta>> columns;
    for (const TJenisManifestKolom &k : m_kolom) {
        if (!ManifestColumnNames().contains(k.namaKolom))
            continue;
        const QString name = k.namaKolom;
        columns.push_back({k.judulKolom.isEmpty() ? k.judulAsli : k.judulKolom,
                           [name](const TManifestPeserta &row) { return ManifestColumnValue(row, name); },
                           textSetter(name), formatOf(name), QStringLiteral("manifestdtl.") + name});
    }
    // Simpan is a check column whose setter always accepts the value.
    columns.push_back({QStringLiteral("Simpan"), [](const TManifestPeserta &row) { return QVariant(row.saved); },
                       [](TManifestPeserta &row, const QVariant &v) {
                           row.saved = v.toBool();
                           return true;
                       },
                       TLineFormat::Check});
    // Ket is always the last column and uses the same 10-character setter as a kind's own ket
    // column.
    columns.push_back({QStringLiteral("Ket"), [](const TManifestPeserta &row) { return QVariant(row.ket); },
                       textSetter(QStringLiteral("ket")), TLineFormat::Text, QStringLiteral("manifestdtl.ket")});
    // The rows and read-only state of the old model carry over, so changing the kind loses
    // neither.
    std::vector<TManifestPeserta> rows = peserta ? peserta->lines() : std::vector<TManifestPeserta>();
    const bool readOnly = peserta && peserta->readOnly();
    auto *model = new TLineModel<TManifestPeserta>(std::move(columns), this);
    model->setLinesEditable(false);
    model->setReadOnly(readOnly);
    model->setLines(std::move(rows));
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { setEntryStarted(true); });
    // The grid is switched to the new model before the old one is deleted, so the view never
    // points at a deleted model.
    grdPeserta->setLines(model);
    delete peserta;
    peserta = model;
    // Columns size to their contents and the last one (Ket) takes the remaining width.
    grdPeserta->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdPeserta->horizontalHeader()->setStretchLastSection(true);
}

void TfrmTransManifest::setRows(std::vector<TManifestPeserta> rows)
{
    peserta->setLines(std::move(rows));
    // Selects the first row so Naik and Turun have a current row to move.
    if (peserta->lineCount() > 0)
        grdPeserta->setCurrentIndex(peserta->index(0, 0));
}

void TfrmTransManifest::applyJenis(qint64 idJenis, const QString &nama)
{
    m_idJenis = idJenis;
    jenis.edit->setText(nama);
    // The rows stay; only the columns change with the kind.
    m_kolom = LoadJenisManifestKolom(*KxDB->FDBCon, idJenis);
    rebuildModel();
}

void TfrmTransManifest::setModeHari(bool day)
{
    // The buttons are set under m_loading so the toggled handler does not call back here.
    m_loading = true;
    rbKeberangkatan->setChecked(day);
    rbPaket->setChecked(!day);
    m_loading = false;
    // Any mode switch drops the picked package and empties the grid; package mode stays empty
    // until a package is picked.
    m_idPaket = 0;
    paket.edit->clear();
    paket.button->setEnabled(!day);
    dtpBerangkat->setEnabled(day);
    setRows({});
    // Day mode loads the chosen date's rows at once.
    if (day)
        loadHari(dtpBerangkat->date());
}

void TfrmTransManifest::loadPaket(qint64 idPaket, const QString &nama)
{
    m_idPaket = idPaket;
    paket.edit->setText(nama);
    setRows(ListManifestPaket(*KxDB->FDBCon, idPaket));
}

void TfrmTransManifest::loadHari(const QDate &day)
{
    setRows(ListManifestHari(*KxDB->FDBCon, day));
}

// Moves the current row by direction. If MoveManifestRow refuses the move, nothing changes.
// Otherwise the whole line list is replaced, so the selection is set again, for example from row 3
// to row 2 in the same column for -1.
void TfrmTransManifest::move(int direction)
{
    const QModelIndex current = grdPeserta->currentIndex();
    if (!current.isValid() || peserta->readOnly())
        return;
    std::vector<TManifestPeserta> rows = peserta->lines();
    if (!MoveManifestRow(rows, current.row(), direction))
        return;
    peserta->setLines(std::move(rows));
    grdPeserta->setCurrentIndex(peserta->index(current.row() + direction, current.column()));
    setEntryStarted(true);
}

void TfrmTransManifest::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    // A new manifest defaults to the logged-in user as its employee.
    m_idKaryawan = CurrentUser.employeeId;
    karyawan.edit->setText(CurrentUser.employeeName);
    edtKeterangan->clear();
    SetDateAndTime(dtpTanggal, tmJam, KxDB->ServerTime());
    m_idJenis = QVariant();
    jenis.edit->clear();
    m_kolom.clear();
    // Cleared so an earlier save's ids are not printed again.
    m_savedIds.clear();
    // With m_kolom empty, the model goes back to only Simpan and Ket.
    rebuildModel();
    // The date is set under m_loading so dateChanged does not load rows; setModeHari(true) below
    // loads them once.
    m_loading = true;
    dtpBerangkat->setDate(KxDB->ServerTime().date());
    m_loading = false;
    rbKeberangkatan->setEnabled(true);
    rbPaket->setEnabled(true);
    chkCetak->setChecked(true);
    setModeHari(true);
    // Cleared last, after all the defaults are filled.
    setEntryStarted(false);
}

void TfrmTransManifest::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    TManifestHeader header;
    if (!LoadManifestHeader(*KxDB->FDBCon, documentKey().toLongLong(), header))
        ShowMsg(QStringLiteral("Data tidak ditemukan"), true);
    // A saved manifest always shows in package mode, with the mode buttons and departure date
    // locked.
    m_loading = true;
    rbPaket->setChecked(true);
    m_loading = false;
    rbKeberangkatan->setEnabled(false);
    rbPaket->setEnabled(false);
    dtpBerangkat->setEnabled(false);
    SetDateAndTime(dtpTanggal, tmJam, header.tanggal);
    m_idKaryawan = header.idKaryawan;
    karyawan.edit->setText(header.namaKaryawan);
    edtKeterangan->setText(header.keterangan);
    m_idPaket = header.idPaket.isNull() ? 0 : header.idPaket.toLongLong();
    paket.edit->setText(header.namaPaket);
    // The package can be picked only when the stored header has none.
    paket.button->setEnabled(header.idPaket.isNull());
    // The kind's columns are applied before the rows are set, so the rows land in the model that
    // will be shown.
    if (!header.idJenis.isNull())
        applyJenis(header.idJenis.toLongLong(), header.namaJenis);
    setRows(LoadManifestPeserta(*KxDB->FDBCon, header));
    setEntryStarted(false);
}

TManifestInput TfrmTransManifest::input() const
{
    TManifestInput in;
    in.tanggal = DateAndTime(dtpTanggal, tmJam);
    in.idKaryawan = m_idKaryawan;
    in.keterangan = edtKeterangan->text();
    // Day mode sends the departure date; package mode sends the package only when its id is
    // positive.
    if (modeHari())
        in.tanggalBerangkat = dtpBerangkat->date();
    else if (m_idPaket > 0)
        in.idPaket = m_idPaket;
    in.idJenis = m_idJenis;
    // ManifestLinesOf turns the grid rows into the lines the service takes.
    in.lines = ManifestLinesOf(peserta->lines());
    return in;
}

void TfrmTransManifest::_OnValidasiInput()
{
    // Moving focus to the grid ends any cell edit, so the typed value reaches the model before
    // input() reads it.
    if (grdPeserta->isAncestorOf(QApplication::focusWidget()))
        grdPeserta->setFocus();
    ValidateManifest(input());
}

void TfrmTransManifest::_OnSave(TKxConnection &connection)
{
    // The returned ids are kept for _OnPrint.
    m_savedIds = SaveManifest(connection, input());
}

void TfrmTransManifest::_OnPrint()
{
    // Prints nothing unless the box is ticked and a save returned ids.
    if (!chkCetak->isChecked() || m_savedIds.empty())
        return;
    // Day mode passes the departure date as text; package mode passes an empty text.
    PreviewManifestPrint(m_savedIds, modeHari() ? FormatDateID(QStringLiteral("dd MMMM yyyy"), dtpBerangkat->date())
                                                : QString());
}

// Locks the header, the move buttons and the grid together, and unticks the print box so _OnPrint
// prints nothing in view mode.
void TfrmTransManifest::setViewer(bool on)
{
    SetViewOnly(on);
    grpHeader->setEnabled(!on);
    btnUp->setEnabled(!on);
    btnDown->setEnabled(!on);
    chkCetak->setVisible(!on);
    if (on)
        chkCetak->setChecked(false);
    peserta->setReadOnly(on);
}

int ShowTransManifest(const QVariant &idManifest, const std::function<void()> &afterSaved, QWidget *owner)
{
    auto *form = new TfrmTransManifest(owner);
    form->setCloseAfterSave(bool(afterSaved));
    const QVariant key =
        idManifest.isNull() || idManifest.toLongLong() <= 0 ? QVariant() : QVariant(idManifest.toLongLong());
    // After a save it shows the saved notice, then runs the caller's callback if one was given.
    return ShowTransaksiForm(form, miManifest, key, [afterSaved] {
        ShowInfo(QStringLiteral("Data manifest tersimpan"));
        if (afterSaved)
            afterSaved();
    });
}

void ShowManifestView(QWidget *owner, const QVariant &idManifest, bool create)
{
    // Does nothing unless create is true and an id is given.
    if (!create || idManifest.isNull())
        return;
    auto *form = new TfrmTransManifest(owner);
    form->setDocumentKey(idManifest.toLongLong());
    // start() and setViewer run under RunGuarded; when it returns false the form is deleted
    // without being shown.
    if (!RunGuarded(form, [form] {
            form->start();
            form->setViewer(true);
        })) {
        delete form;
        return;
    }
    // Placed once it shows: showing centres a form on the main window.
    QTimer::singleShot(0, form, [form] { PlaceAsViewer(form); });
    // Runs modally; the form is deleted once it closes.
    ExecModal(form);
    delete form;
}
