/*
 * A five-page wizard that imports participants from a spreadsheet. The user picks the file, sheet
 * and sending partner, maps sheet columns to participant fields, sets the import options, previews
 * every row, and finally sees the outcome. m_source holds the sheet read by ReadImportSource and
 * feeds fillColumns, runPreview and the save. options() turns the widgets into the TImportOptions
 * that both PreviewImport and RunImport receive. The Impor button goes through the base form's
 * hooks _OnValidasiInput and _OnSave; m_showOutcome, set on save, makes _OnClearForm show the
 * outcome instead of clearing.
 */
#include "imports/FormImporPeserta.h"

#include "access/CariKaryawan.h"
#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/ScreenRegistry.h"
#include "forms/SheetFileDialog.h"
#include "imports/ImportPreviewModel.h"
#include "imports/ImportSummary.h"
#include "partners/FormDataAgen.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "reports/ReportMemoryTable.h"
#include "reports/TKxReport.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Indexed by Page. The constructor adds the pages in this order, and page() and goTo treat the
// stack index as the Page value, so the captions, the build order and the enum must stay aligned.
const char *const StepCaptions[] = {"Langkah 1 dari 4: pilih berkas lembar kerja dan mitra pengirimnya",
                                    "Langkah 2 dari 4: cocokkan kolom lembar kerja dengan data peserta",
                                    "Langkah 3 dari 4: pilihan impor",
                                    "Langkah 4 dari 4: periksa setiap baris, lalu tekan Impor",
                                    "Hasil impor"};

QLabel *hint(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #555;"));
    return label;
}

// Read-only grids that select whole rows, with 20-pixel rows and no row numbers.
void setupGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
}

// The columns to their contents, the remarks (the third) kept readable
// without pushing the sheet's columns out of sight; the whole text is its
// tooltip.
void fitColumns(QTableView *grid)
{
    grid->resizeColumnsToContents();
    if (grid->columnWidth(2) > 320)
        grid->setColumnWidth(2, 320);
}

} // namespace

TfrmImporPeserta::TfrmImporPeserta(QWidget *parent)
    : TfrmTransaksi(parent)
    , m_previewModel(new TImportPreviewModel(this))
    , m_outcomeModel(new TImportPreviewModel(this))
{
    setObjectName(QStringLiteral("TfrmImporPeserta"));
    SetTitle(QStringLiteral("Impor Peserta"), ActionIcon(QStringLiteral("_ImporPeserta")));
    resize(1000, 640);
    // The step caption sits on top, and the stacked pages fill the rest of the transaction panel.
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(6, 6, 6, 6);
    lblLangkah = new QLabel(pnlTrans);
    lblLangkah->setObjectName(QStringLiteral("lblLangkah"));
    QFont bold = lblLangkah->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 1);
    lblLangkah->setFont(bold);
    layout->addWidget(lblLangkah);
    pgcWizard = new QStackedWidget(pnlTrans);
    pgcWizard->addWidget(buildBerkasPage());
    pgcWizard->addWidget(buildKolomPage());
    pgcWizard->addWidget(buildPilihanPage());
    pgcWizard->addWidget(buildPratinjauPage());
    pgcWizard->addWidget(buildHasilPage());
    layout->addWidget(pgcWizard, 1);

    // Kembali and Lanjut before Impor and Tutup.
    auto *buttons = static_cast<QHBoxLayout *>(pnlButton->layout());
    btnKembali = new QPushButton(Glyph(glPrevious), QStringLiteral("Kembali"), pnlButton);
    btnKembali->setObjectName(QStringLiteral("btnKembali"));
    btnLanjut = new QPushButton(Glyph(glNext), QStringLiteral("Lanjut"), pnlButton);
    btnLanjut->setObjectName(QStringLiteral("btnLanjut"));
    for (QPushButton *b : {btnKembali, btnLanjut}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }
    buttons->insertWidget(1, btnKembali);
    buttons->insertWidget(2, btnLanjut);
    btnSimpan->setText(QStringLiteral("Impor"));
    btnBatal->setText(QStringLiteral("Tutup"));
    connect(btnKembali, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { back(); }); });
    connect(btnLanjut, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { next(); }); });
    // The form stays open after a save so that the outcome page can be shown.
    setCloseAfterSave(false);
    // "Tutup" closes: on the outcome, or before anything was chosen, at
    // once; in the middle of the steps after asking.
    disconnect(btnBatal, &QPushButton::clicked, this, nullptr);
    connect(btnBatal, &QPushButton::clicked, this, [this] {
        // An empty m_source means no sheet has been read, so closing needs no question; on the
        // outcome page the import is already done.
        if (page() == pgHasil || !m_source || Confirm(QStringLiteral("Anda yakin ingin membatalkan impor?")))
            reject();
    });
    // goTo also sets the step caption and decides which buttons show.
    goTo(pgBerkas);
}

TfrmImporPeserta::~TfrmImporPeserta() = default;

// ---------------------------------------------------------------- pages

QWidget *TfrmImporPeserta::buildBerkasPage()
{
    auto *page = new QWidget(pgcWizard);
    auto *form = new QFormLayout(page);
    auto *fileRow = new QHBoxLayout();
    edtBerkas = new QLineEdit(page);
    edtBerkas->setObjectName(QStringLiteral("edtBerkas"));
    edtBerkas->setReadOnly(true);
    btnPilihBerkas = new QPushButton(Glyph(glSearch), QStringLiteral("Pilih Berkas..."), page);
    btnPilihBerkas->setObjectName(QStringLiteral("btnPilihBerkas"));
    btnPilihBerkas->setAutoDefault(false);
    fileRow->addWidget(edtBerkas, 1);
    fileRow->addWidget(btnPilihBerkas);
    form->addRow(QStringLiteral("Berkas"), fileRow);
    cmbLembar = new QComboBox(page);
    cmbLembar->setObjectName(QStringLiteral("cmbLembar"));
    form->addRow(QStringLiteral("Lembar kerja"), cmbLembar);
    // The partner field gets an extra button that clears it, which stands for the office's own
    // data.
    mitra = MakeSearchField(page, QStringLiteral("edtMitra"), QStringLiteral("btnCariMitra"));
    auto *langsung = new QToolButton(mitra.row);
    langsung->setObjectName(QStringLiteral("btnHapusMitra"));
    langsung->setIcon(Glyph(glDelete));
    langsung->setToolTip(QStringLiteral("Tanpa mitra (data sendiri)"));
    mitra.row->layout()->addWidget(langsung);
    mitra.edit->setPlaceholderText(QStringLiteral("(tanpa mitra: data kantor sendiri)"));
    form->addRow(QStringLiteral("Mitra pengirim"), mitra.row);
    lblInfoBerkas = new QLabel(page);
    lblInfoBerkas->setObjectName(QStringLiteral("lblInfoBerkas"));
    lblInfoBerkas->setWordWrap(true);
    form->addRow(QString(), lblInfoBerkas);
    form->addRow(QString(), hint(QStringLiteral("Berkas .xlsx, .xls atau .csv (dipisah koma atau titik koma). Baris judul "
                                                "kolom dicari otomatis: baris pertama yang berisi judul seperti Nama, NIK, "
                                                "Tgl Lahir, L/P. Pilihan kolom diingat per mitra untuk lembar berikutnya."),
                                 page));
    connect(btnPilihBerkas, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { chooseFile(); }); });
    // activated fires only on the user's own choice. It does not fire when openFile fills the list
    // and selects a sheet, so a file is not read twice.
    connect(cmbLembar, &QComboBox::activated, this, [this] { RunGuarded(this, [this] { readSheet(); }); });
    bindPickAction(mitra, [this](const QString &text) {
        // CariAgen gets the typed text as its second argument. A cancelled search returns an
        // unassigned record and leaves the field and the mapping as they are.
        const TDataAgen picked = CariAgen(QString(), text);
        if (!picked.assigned())
            return;
        SetEditKey(mitra.edit, picked.idagen, picked.nama);
        mitraChanged();
    });
    connect(langsung, &QToolButton::clicked, this, [this] {
        ClearEditKey(mitra.edit);
        mitraChanged();
    });
    return page;
}

QWidget *TfrmImporPeserta::buildKolomPage()
{
    auto *page = new QWidget(pgcWizard);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hint(QStringLiteral("Setiap kolom lembar kerja diisi ke kolom data peserta yang dipilih di kanan. "
                                          "Kolom yang tidak perlu diimpor pilih \"(tidak diimpor)\". Nama dan NIK wajib."),
                           page));
    grdKolom = new QTableWidget(page);
    grdKolom->setObjectName(QStringLiteral("grdKolom"));
    // Column 0 holds the sheet column letter, with the column number as item data. Column 3 holds
    // a combo per row; mapping() reads both back.
    grdKolom->setColumnCount(4);
    grdKolom->setHorizontalHeaderLabels({QStringLiteral("Kolom"), QStringLiteral("Judul di lembar kerja"),
                                         QStringLiteral("Contoh isi"), QStringLiteral("Diisi ke")});
    grdKolom->verticalHeader()->hide();
    grdKolom->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdKolom->setSelectionMode(QAbstractItemView::NoSelection);
    grdKolom->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdKolom->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grdKolom->setColumnWidth(0, 60);
    grdKolom->setColumnWidth(3, 220);
    layout->addWidget(grdKolom, 1);
    return page;
}

QWidget *TfrmImporPeserta::buildPilihanPage()
{
    auto *page = new QWidget(pgcWizard);
    auto *layout = new QVBoxLayout(page);
    auto *match = new QGroupBox(QStringLiteral("Peserta yang sudah ada di data (NIK sama)"), page);
    auto *matchLayout = new QVBoxLayout(match);
    rbIsiKosong = new QRadioButton(QStringLiteral("Isi data yang masih kosong dari lembar kerja"), match);
    rbIsiKosong->setObjectName(QStringLiteral("rbIsiKosong"));
    rbLewati = new QRadioButton(QStringLiteral("Lewati, biarkan data tersimpan apa adanya"), match);
    rbLewati->setObjectName(QStringLiteral("rbLewati"));
    // Filling empty fields is the default for existing participants with the same NIK. options()
    // maps it to TImportMatch::Update and rbLewati to Skip.
    rbIsiKosong->setChecked(true);
    matchLayout->addWidget(rbIsiKosong);
    matchLayout->addWidget(rbLewati);
    layout->addWidget(match);
    chkSemuaAtauTidak = new QCheckBox(QStringLiteral("Semua atau tidak sama sekali: bila ada baris yang ditolak, tidak ada yang disimpan"), page);
    chkSemuaAtauTidak->setObjectName(QStringLiteral("chkSemuaAtauTidak"));
    layout->addWidget(chkSemuaAtauTidak);

    grpDaftar = new QGroupBox(QStringLiteral("Daftarkan ke paket"), page);
    grpDaftar->setObjectName(QStringLiteral("grpDaftar"));
    grpDaftar->setCheckable(true);
    // Registration into a package stays off until the group is checked. Its fields are read and
    // required only while it is checked.
    grpDaftar->setChecked(false);
    auto *form = new QFormLayout(grpDaftar);
    paket = MakeSearchField(grpDaftar, QStringLiteral("edtPaket"), QStringLiteral("btnCariPaket"));
    form->addRow(QStringLiteral("Paket"), paket.row);
    karyawan = MakeSearchField(grpDaftar, QStringLiteral("edtKaryawan"), QStringLiteral("btnCariKaryawan"));
    form->addRow(QStringLiteral("Karyawan"), karyawan.row);
    dtpTanggal = new QDateEdit(grpDaftar);
    dtpTanggal->setObjectName(QStringLiteral("dtpTanggal"));
    dtpTanggal->setCalendarPopup(true);
    dtpTanggal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    form->addRow(QStringLiteral("Tanggal"), dtpTanggal);
    auto *rincian = new QWidget(grpDaftar);
    auto *rincianLayout = new QHBoxLayout(rincian);
    rincianLayout->setContentsMargins(0, 0, 0, 0);
    rbPerJamaah = new QRadioButton(QStringLiteral("Dirinci per jamaah"), rincian);
    rbPerJamaah->setObjectName(QStringLiteral("rbPerJamaah"));
    rbPerPaket = new QRadioButton(QStringLiteral("Ditotal per paket"), rincian);
    rbPerPaket->setObjectName(QStringLiteral("rbPerPaket"));
    rbPerJamaah->setChecked(true);
    rincianLayout->addWidget(rbPerJamaah);
    rincianLayout->addWidget(rbPerPaket);
    rincianLayout->addStretch();
    form->addRow(QStringLiteral("Penghitungan piutang"), rincian);
    chkBuatBooking = new QCheckBox(QStringLiteral("Buat booking mitra untuk paket ini bila belum ada"), grpDaftar);
    chkBuatBooking->setObjectName(QStringLiteral("chkBuatBooking"));
    form->addRow(QString(), chkBuatBooking);
    form->addRow(QString(), hint(QStringLiteral("Setiap peserta mendapat satu pendaftaran dengan harga dan fasilitas paket, "
                                                "bernomor urut sesuai lembar kerja. Mitra pengirim (langkah 1) menjadi mitra "
                                                "pendaftarannya; tanpa mitra, pendaftaran langsung."),
                                 grpDaftar));
    layout->addWidget(grpDaftar);
    layout->addStretch();

    // A picked package fills the key and the name; a cancelled search leaves the field unchanged.
    bindPickAction(paket, [this](const QString &text) {
        TDataPaketPerjalanan picked;
        if (CariPaketPerjalanan(text, picked))
            SetEditKey(paket.edit, picked.id, picked.nama);
    });
    // CariKaryawan is passed as a plain function, which selects the bindPick overload that takes a
    // picker pointer.
    bindPick(karyawan, CariKaryawan, [this](const TDataKaryawan &picked) { SetEditKey(karyawan.edit, picked.id, picked.nama); });
    SetFieldWidget(paket.edit, QStringLiteral("idpakettravel"));
    SetFieldWidget(karyawan.edit, QStringLiteral("idkaryawan"));
    return page;
}

QWidget *TfrmImporPeserta::buildPratinjauPage()
{
    auto *page = new QWidget(pgcWizard);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    lblRingkasPratinjau = new QLabel(page);
    lblRingkasPratinjau->setObjectName(QStringLiteral("lblRingkasPratinjau"));
    lblRingkasPratinjau->setWordWrap(true);
    layout->addWidget(lblRingkasPratinjau);
    grdPratinjau = new QTableView(page);
    grdPratinjau->setObjectName(QStringLiteral("grdPratinjau"));
    // The preview grid shows m_previewModel, filled by runPreview; the outcome grid shows
    // m_outcomeModel, filled by _OnSave.
    grdPratinjau->setModel(m_previewModel);
    setupGrid(grdPratinjau);
    layout->addWidget(grdPratinjau, 1);
    layout->addWidget(hint(QStringLiteral("Sel merah ditolak (arahkan tetikus ke sel untuk alasannya), sel kuning catatan. "
                                          "Belum ada yang disimpan sampai tombol Impor ditekan."),
                           page));
    return page;
}

QWidget *TfrmImporPeserta::buildHasilPage()
{
    auto *page = new QWidget(pgcWizard);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHasil = new QLabel(page);
    lblHasil->setObjectName(QStringLiteral("lblHasil"));
    lblHasil->setWordWrap(true);
    QFont bold = lblHasil->font();
    bold.setBold(true);
    lblHasil->setFont(bold);
    layout->addWidget(lblHasil);
    grdHasil = new QTableView(page);
    grdHasil->setObjectName(QStringLiteral("grdHasil"));
    grdHasil->setModel(m_outcomeModel);
    setupGrid(grdHasil);
    layout->addWidget(grdHasil, 1);
    auto *row = new QHBoxLayout();
    btnCetakRingkasan = new QPushButton(Glyph(glPrint), QStringLiteral("Cetak Ringkasan"), page);
    btnCetakRingkasan->setObjectName(QStringLiteral("btnCetakRingkasan"));
    btnSimpanDitolak = new QPushButton(Glyph(glSave), QStringLiteral("Simpan Baris Ditolak..."), page);
    btnSimpanDitolak->setObjectName(QStringLiteral("btnSimpanDitolak"));
    btnImporLagi = new QPushButton(Glyph(glRefresh), QStringLiteral("Impor Berkas Lain"), page);
    btnImporLagi->setObjectName(QStringLiteral("btnImporLagi"));
    for (QPushButton *b : {btnCetakRingkasan, btnSimpanDitolak, btnImporLagi}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch();
    layout->addLayout(row);
    connect(btnCetakRingkasan, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { printSummary(); }); });
    connect(btnSimpanDitolak, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            // The suggested name is the source file's base name plus " - ditolak", so peserta.xlsx
            // suggests "peserta - ditolak.xlsx". Only .xlsx is offered.
            const QString path = AskSheetFile(this, QStringLiteral("Simpan Baris Ditolak"),
                                              QFileInfo(edtBerkas->text()).completeBaseName() + QStringLiteral(" - ditolak"));
            if (path.isEmpty())
                return;
            saveRefused(path);
            ShowInfo(QStringLiteral("Baris yang ditolak disimpan ke %1").arg(QDir::toNativeSeparators(path)));
        });
    });
    connect(btnImporLagi, &QPushButton::clicked, this, [this] {
        // Cleared before _OnClearForm, which otherwise returns to the outcome page instead of
        // resetting the form.
        m_showOutcome = false;
        RunGuarded(this, [this] { _OnClearForm(); });
    });
    return page;
}

// ---------------------------------------------------------------- steps

TfrmImporPeserta::Page TfrmImporPeserta::page() const
{
    return Page(pgcWizard->currentIndex());
}

void TfrmImporPeserta::goTo(Page target)
{
    pgcWizard->setCurrentIndex(target);
    lblLangkah->setText(QString::fromUtf8(StepCaptions[target]));
    updateButtons();
}

void TfrmImporPeserta::updateButtons()
{
    const Page current = page();
    // Kembali shows on the column, options and preview steps, and Lanjut up to the options step.
    // Impor shows only on the preview and is disabled for a view-only form.
    btnKembali->setVisible(current != pgBerkas && current != pgHasil);
    btnLanjut->setVisible(current < pgPratinjau);
    btnSimpan->setVisible(current == pgPratinjau);
    btnSimpan->setEnabled(current == pgPratinjau && !viewOnly());
}

void TfrmImporPeserta::next()
{
    switch (page()) {
    case pgBerkas:
        // Without a sheet read, CheckRequired gets true as its condition, which flags the file
        // button as a required field left empty.
        if (!m_source)
            CheckRequired(btnPilihBerkas, QStringLiteral("Berkas"), true);
        // Refilled each time step 1 is left, so after going back to step 1 the choices made on
        // step 2 return to InitialMapping's proposals.
        fillColumns();
        goTo(pgKolom);
        break;
    case pgKolom: {
        // The two columns without which no row can be matched or named.
        const TImportMapping columns = mapping();
        for (const char *key : {"nama", "noktp"}) {
            const bool mapped = std::any_of(columns.begin(), columns.end(),
                                            [key](const auto &c) { return c.second == QLatin1String(key); });
            if (!mapped)
                ShowMsg(QStringLiteral("Kolom %1 belum dipilih: tentukan kolom lembar kerja yang berisi %1")
                            .arg(FindImportField(QString::fromLatin1(key))->caption),
                        true);
        }
        goTo(pgPilihan);
        break;
    }
    case pgPilihan:
        // runPreview checks the registration fields and builds the preview before the page
        // changes.
        runPreview();
        goTo(pgPratinjau);
        break;
    default:
        break;
    }
}

void TfrmImporPeserta::back()
{
    // Going back works from the column step through the preview step; the outcome page has no way
    // back.
    if (page() > pgBerkas && page() <= pgPratinjau)
        goTo(Page(page() - 1));
}

void TfrmImporPeserta::chooseFile()
{
    // The dialog starts in the documents folder the first time and afterwards in the folder of the
    // current file.
    const QString start = edtBerkas->text().isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : QFileInfo(edtBerkas->text()).absolutePath();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Pilih Lembar Kerja Peserta"), start,
                                                      QStringLiteral("Lembar kerja (*.xlsx *.xls *.csv);;Semua berkas (*)"));
    if (!path.isEmpty())
        openFile(path);
}

void TfrmImporPeserta::openFile(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor even when ReadImportSource throws.
    auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Cleared before reading, so a failed read leaves no source: step 1 then flags the file again,
    // and Tutup closes without asking.
    m_source.reset();
    edtBerkas->setText(QDir::toNativeSeparators(path));
    cmbLembar->clear();
    lblInfoBerkas->clear();
    setEntryStarted(true);
    TImportSource source = ReadImportSource(path);
    for (const TSheetInfo &sheet : source.sheets)
        cmbLembar->addItem(sheet.hidden ? sheet.name + QStringLiteral(" (tersembunyi)") : sheet.name, sheet.name);
    // Selects the sheet that ReadImportSource chose to read.
    cmbLembar->setCurrentIndex(cmbLembar->findData(source.sheet.name));
    m_source = std::move(source);
    fillColumns();
    // Data rows are those numbered after the header row: with the header on row 3 and rows 4 to 53
    // present, the count is 50.
    lblInfoBerkas->setText(QStringLiteral("Lembar \"%1\": judul kolom di baris %2, %3 baris data.")
                               .arg(m_source->sheet.name)
                               .arg(m_source->headerRow)
                               .arg(std::count_if(m_source->sheet.rows.begin(), m_source->sheet.rows.end(),
                                                  [this](const TSheetRow &r) { return r.number > m_source->headerRow; })));
}

void TfrmImporPeserta::readSheet()
{
    // There is nothing to re-read until a file has been chosen.
    if (edtBerkas->text().isEmpty())
        return;
    const QString sheet = cmbLembar->currentData().toString();
    m_source.reset();
    lblInfoBerkas->clear();
    // The box shows the path with native separators, so it is converted back; the sheet name
    // chosen in the list goes to ReadImportSource.
    TImportSource source = ReadImportSource(QDir::fromNativeSeparators(edtBerkas->text()), sheet);
    m_source = std::move(source);
    fillColumns();
    lblInfoBerkas->setText(QStringLiteral("Lembar \"%1\": judul kolom di baris %2.").arg(m_source->sheet.name).arg(m_source->headerRow));
}

void TfrmImporPeserta::mitraChanged()
{
    // Another partner, other remembered choices.
    if (m_source)
        RunGuarded(this, [this] { fillColumns(); });
    // Totalling per package and creating a partner booking both need a partner. Without one, the
    // per-participant choice is forced, which matches options(): it ignores both settings when
    // there is no partner.
    rbPerPaket->setEnabled(!GetEditKey(mitra.edit).isNull());
    chkBuatBooking->setEnabled(!GetEditKey(mitra.edit).isNull());
    if (GetEditKey(mitra.edit).isNull())
        rbPerJamaah->setChecked(true);
}

void TfrmImporPeserta::fillColumns()
{
    grdKolom->setRowCount(0);
    // With no sheet read, the grid stays empty.
    if (!m_source)
        return;
    // InitialMapping gets the source and the partner key, and its suggestions set each row's
    // combo.
    const TImportMapping initial = InitialMapping(*KxDB->FDBCon, *m_source, GetEditKey(mitra.edit));
    const int columns = m_source->sheet.columnCount;
    grdKolom->setRowCount(columns);
    for (int c = 1; c <= columns; ++c) {
        const int r = c - 1;
        auto *letter = new QTableWidgetItem(ColumnLetters(c));
        letter->setData(Qt::UserRole, c);
        grdKolom->setItem(r, 0, letter);
        // headings is indexed by column number, and a column past its end gets an empty heading.
        const QString heading = c < int(m_source->headings.size()) ? m_source->headings[std::size_t(c)] : QString();
        grdKolom->setItem(r, 1, new QTableWidgetItem(m_source->sheet.columnHidden(c) ? heading + QStringLiteral(" (tersembunyi)")
                                                                                     : heading));
        QString sample;
        // The sample is the first non-empty cell of the column below the header row.
        for (const TSheetRow &row : m_source->sheet.rows)
            if (row.number > m_source->headerRow && !row.cell(c).isEmpty()) {
                sample = row.cell(c).text();
                break;
            }
        grdKolom->setItem(r, 2, new QTableWidgetItem(sample));
        auto *combo = new QComboBox(grdKolom);
        combo->setObjectName(QStringLiteral("cmbKolom%1").arg(ColumnLetters(c)));
        // Index 0 carries empty data, which mapping() reads as not imported.
        combo->addItem(QStringLiteral("(tidak diimpor)"), QString());
        for (const TImportField &field : ImportFields())
            combo->addItem(field.caption, field.key);
        const auto it = initial.find(c);
        // A column without a suggestion stays at "(tidak diimpor)".
        combo->setCurrentIndex(it == initial.end() ? 0 : combo->findData(it->second));
        grdKolom->setCellWidget(r, 3, combo);
    }
}

TImportMapping TfrmImporPeserta::mapping() const
{
    TImportMapping result;
    // Keys are the sheet column numbers taken from the letter items, and values are field keys.
    // Several columns may name the same field.
    for (int r = 0; r < grdKolom->rowCount(); ++r) {
        const auto *combo = qobject_cast<QComboBox *>(grdKolom->cellWidget(r, 3));
        const QString key = combo ? combo->currentData().toString() : QString();
        if (!key.isEmpty())
            result[grdKolom->item(r, 0)->data(Qt::UserRole).toInt()] = key;
    }
    return result;
}

void TfrmImporPeserta::setMapping(int sheetColumn, const QString &fieldKey)
{
    if (sheetColumn < 1 || sheetColumn > grdKolom->rowCount())
        return;
    // A column outside the grid is ignored. An unknown key makes findData return -1, which max
    // turns into index 0, "(tidak diimpor)".
    auto *combo = qobject_cast<QComboBox *>(grdKolom->cellWidget(sheetColumn - 1, 3));
    if (combo)
        combo->setCurrentIndex(std::max(0, combo->findData(fieldKey)));
}

TImportOptions TfrmImporPeserta::options() const
{
    TImportOptions options;
    options.mapping = mapping();
    options.match = rbLewati->isChecked() ? TImportMatch::Skip : TImportMatch::Update;
    options.allOrNothing = chkSemuaAtauTidak->isChecked();
    options.idAgen = GetEditKey(mitra.edit);
    if (grpDaftar->isChecked()) {
        TImportDaftar daftar;
        daftar.idPaket = GetEditKey(paket.edit);
        daftar.idKaryawan = GetEditKey(karyawan.edit);
        daftar.tanggal = dtpTanggal->date();
        // rincianPiutang is 1 only for per-package totals with a partner, and 0 otherwise; a
        // booking likewise needs a partner.
        daftar.rincianPiutang = rbPerPaket->isChecked() && !options.idAgen.isNull() ? 1 : 0;
        daftar.buatBooking = chkBuatBooking->isChecked() && !options.idAgen.isNull();
        // options.daftar stays empty while registration is off, and _OnValidasiInput tests it to
        // choose its question.
        options.daftar = daftar;
    }
    return options;
}

const TImportResult &TfrmImporPeserta::preview() const
{
    return m_previewModel->result();
}

void TfrmImporPeserta::runPreview()
{
    if (grpDaftar->isChecked()) {
        // With registration on, both a package and an employee are required before anything is
        // previewed.
        CheckRequired(paket.edit, QStringLiteral("Paket"), GetEditKey(paket.edit).isNull());
        CheckRequired(karyawan.edit, QStringLiteral("Karyawan"), GetEditKey(karyawan.edit).isNull());
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const TImportOptions opts = options();
    const TImportResult result = PreviewImport(*KxDB->FDBCon, *m_source, opts);
    // The model receives the held source's address, the mapping and the result; nothing is saved
    // yet.
    m_previewModel->setResult(&*m_source, opts.mapping, result);
    fitColumns(grdPratinjau);
    // For 120 rows the text reads "120 baris: " followed by ImportSummaryText's counts. A note on
    // refused rows follows, worded by the all-or-nothing choice.
    QString summary = QStringLiteral("%1 baris: %2.").arg(result.rows.size()).arg(ImportSummaryText(result));
    if (result.count(TImportStatus::Tolak) > 0)
        summary += opts.allOrNothing ? QStringLiteral(" Ada baris ditolak: dengan \"semua atau tidak sama sekali\" tidak ada yang akan disimpan.")
                                     : QStringLiteral(" Baris yang ditolak dilewati; baris lain tetap diimpor.");
    lblRingkasPratinjau->setText(summary);
}

// ---------------------------------------------------------------- the save cycle

void TfrmImporPeserta::_OnClearForm()
{
    // After an import the form stays on its outcome; "Impor Berkas Lain"
    // starts again.
    if (m_showOutcome) {
        // Pages and results stay untouched here, so the outcome of the last import remains
        // readable.
        goTo(pgHasil);
        return;
    }
    setEntryStarted(false);
    m_source.reset();
    m_outcome.reset();
    edtBerkas->clear();
    cmbLembar->clear();
    lblInfoBerkas->clear();
    grdKolom->setRowCount(0);
    rbIsiKosong->setChecked(true);
    chkSemuaAtauTidak->setChecked(false);
    grpDaftar->setChecked(false);
    ClearEditKey(paket.edit);
    // The partner is kept, while everything else returns to its default: the current user as
    // employee and the server's date.
    SetEditKey(karyawan.edit, CurrentUser.employeeId, CurrentUser.employeeName);
    dtpTanggal->setDate(KxDB->ServerTime().date());
    rbPerJamaah->setChecked(true);
    chkBuatBooking->setChecked(false);
    m_previewModel->setResult(nullptr, {}, {});
    m_outcomeModel->setResult(nullptr, {}, {});
    // Re-applies the kept partner's effect on the per-package and booking options after they were
    // reset.
    mitraChanged();
    goTo(pgBerkas);
}

void TfrmImporPeserta::_OnValidasiInput()
{
    // Saving starts only from the preview, and only with a sheet read.
    if (page() != pgPratinjau || !m_source)
        Abort();
    const int total = int(preview().rows.size());
    const int refused = preview().count(TImportStatus::Tolak);
    // When every row is refused, nothing is left to import.
    if (total == refused)
        ShowMsg(QStringLiteral("Tidak ada baris yang dapat diimpor"), true);
    // The count leaves out refused rows: 50 rows with 3 refused ask to import 47.
    const QString question = options().daftar
                                 ? QStringLiteral("Impor %1 baris dan daftarkan pesertanya ke paket %2?").arg(total - refused).arg(paket.edit->text())
                                 : QStringLiteral("Impor %1 baris ke data peserta?").arg(total - refused);
    if (!Confirm(question))
        Abort();
}

void TfrmImporPeserta::_OnSave(TKxConnection &connection)
{
    const TImportOptions opts = options();
    // RunImport works on the connection handed in by the save cycle, with options rebuilt from the
    // same widgets the preview used.
    m_outcome = RunImport(connection, *m_source, opts);
    m_outcomeModel->setResult(&*m_source, opts.mapping, *m_outcome);
    // Makes _OnClearForm go to the outcome page instead of clearing, until Impor Berkas Lain
    // resets the flag.
    m_showOutcome = true;
}

void TfrmImporPeserta::_OnPrint()
{
    // In this form, printing means showing the outcome page; the printed summary has its own
    // button.
    showOutcome();
}

void TfrmImporPeserta::showOutcome()
{
    // Nothing happens before an import has run.
    if (!m_outcome)
        return;
    fitColumns(grdHasil);
    // An import that was not committed shows only the summary text, without the "Impor selesai"
    // lead.
    lblHasil->setText(m_outcome->committed ? QStringLiteral("Impor selesai: %1.").arg(ImportSummaryText(*m_outcome))
                                           : ImportSummaryText(*m_outcome));
    // Saving refused rows is offered only when some rows were refused.
    btnSimpanDitolak->setEnabled(m_outcome->count(TImportStatus::Tolak) > 0);
    goTo(pgHasil);
}

void TfrmImporPeserta::saveRefused(const QString &path) const
{
    if (!m_outcome || !m_source)
        return;
    // RefusedRowsSheet builds the sheet from the source and the outcome, and WriteSheetXlsx writes
    // it as .xlsx.
    WriteSheetXlsx(RefusedRowsSheet(*m_source, *m_outcome), path);
}

void TfrmImporPeserta::printSummary()
{
    // Without an outcome there is nothing to print.
    if (!m_outcome)
        return;
    TKxReport report(this);
    // The layout is taken from the report folder and fed by ImportSummaryTable built from the
    // outcome, with company, user, file and summary text passed as variables.
    report.FileName = ReportDir() + QStringLiteral("RingkasanImporPeserta.fr3");
    report.Alias = QStringLiteral("Impor");
    report.SetDataSource(ImportSummaryTable(*m_outcome));
    report.SetVariable(QStringLiteral("NamaPerusahaan"), CompanySetting[cpNama]);
    report.SetVariable(QStringLiteral("AlamatPerusahaan"), CompanySetting[cpAlamat]);
    report.SetVariable(QStringLiteral("TelpPerusahaan"), CompanySetting[cpTelp]);
    report.SetVariable(QStringLiteral("NamaUser"), CurrentUser.displayName);
    report.SetVariable(QStringLiteral("Judul"), QStringLiteral("Ringkasan Impor Peserta"));
    report.SetVariable(QStringLiteral("Berkas"), QFileInfo(edtBerkas->text()).fileName());
    report.SetVariable(QStringLiteral("Ringkasan"), ImportSummaryText(*m_outcome));
    report.Preview();
}

void ShowImporPeserta()
{
    // Opens a new form through ShowTransaksiForm under the menu entry miImporPeserta, with no key.
    ShowTransaksiForm(new TfrmImporPeserta, miImporPeserta, QVariant());
}
