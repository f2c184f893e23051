/*
 * Shows the pilgrim register as a paged list with a two-tab detail panel, a photo box, region and
 * job pickers, print buttons, and tabs supplied by other subsystems. The list never loads the
 * whole table: preparePage or CariNama puts a page condition or a name condition into the list
 * SQL, and openList then reads it, with m_page, m_pageCount, m_nameSearch and m_searchedName
 * recording which view is active. The photo is not a list column. loadFoto reads it for the
 * current row into m_foto, the photo buttons replace it and set m_fotoChanged, and the row service
 * writes it only when it has changed. The save callback records m_savedId and m_inserted, and
 * afterPost uses them to reopen the page that holds a new pilgrim. CariPeserta reuses the same
 * form as a pick dialog.
 */
#include "pilgrims/FormDataPeserta.h"
#include "pilgrims/PesertaTabWidget.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataPaspor.h"
#include "masters/FormDataPekerjaan.h"
#include "masters/FormDataPropinsi.h"
#include "masters/FormTempatKerja.h"
#include "masters/RegionService.h"
#include "pilgrims/FormAmbilFoto.h"
#include "pilgrims/PesertaPager.h"
#include "pilgrims/PesertaPaging.h"
#include "pilgrims/PesertaPhoto.h"
#include "pilgrims/PesertaService.h"
#include "masters/RegionPickers.h"
#include "reports/PrintDocument.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/Pictures.h"
#include "units/ProgramEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Every pilgrim column but the photo, which is read for the current row
// only (a page of photos would be megabytes, and the search box would look
// through their bytes), and the names of the joined rows.
const QString DataPesertaListQuery = QStringLiteral(
    "select p.idpeserta, p.noktp, p.nama, p.namaayah, p.namaibu, p.alamat, p.telp, p.hp, p.tgllahir, "
    "p.jnskelamin, p.goldarah, p.agama, p.statusnikah, p.pekerjaan, p.nonaktif, p.idkota, p.idkotalahir, "
    "p.idpesertaonline, p.jenismember, p.input_date, p.last_update, p.idtempatkerja, p.idpekerjaan, p.nip, "
    "p.jabatan, p.idpropinsi, p.idkecamatan, p.idkelurahan, p.pendidikan, p.nobpjs, p.kewarganegaraan, "
    "k.nama as namakota, kl.nama as tptlahir, tk.namatempatkerja, tk.telp as telptempatkerja, "
    "pr.nama as propinsi, kc.nama as kecamatan, kh.nama as kelurahan "
    "from peserta p "
    "left join kota k on k.idkota = p.idkota "
    "left join kota kl on kl.idkota = p.idkotalahir "
    "left join tempatkerja tk on tk.idtempatkerja = p.idtempatkerja "
    // Each region by the pilgrim's own id, so that a province chosen
    // without a city (or a district without a village) still shows.
    "left join propinsi pr on pr.idpropinsi = p.idpropinsi "
    "left join kecamatan kc on kc.idkecamatan = p.idkecamatan "
    "left join kelurahan kh on kh.idkelurahan = p.idkelurahan "
    "where true");

// Joined names that exist only for display. They are marked read-only so that the list's updates
// to the peserta table never try to write them.
const QStringList DisplayColumns{QStringLiteral("namakota"), QStringLiteral("tptlahir"),
                                 QStringLiteral("namatempatkerja"), QStringLiteral("telptempatkerja"),
                                 QStringLiteral("propinsi"), QStringLiteral("kecamatan"),
                                 QStringLiteral("kelurahan")};

// Makes a named line edit whose length is capped to the width of its column.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// Makes a named combo box from a fixed item list. With allowEmpty, a blank first item lets the
// column stay empty.
QComboBox *listBox(QWidget *parent, const char *name, const QStringList &items, bool allowEmpty)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    if (allowEmpty)
        box->addItem(QString());
    box->addItems(items);
    return box;
}

// Turns a picked id into a value for a column where "none" means null. A null id, an empty string
// or any value of 0 or less gives a null QVariant; anything else becomes a 64-bit integer. For
// example, "0" gives null and "12" gives 12.
QVariant idOrNull(const QVariant &id)
{
    return id.isNull() || id.toString().isEmpty() || id.toLongLong() <= 0 ? QVariant()
                                                                           : QVariant(id.toLongLong());
}

// Turns a picked id into a value for a column where "none" means 0. Null gives 0 and negative
// numbers are clamped to 0, so -3 gives 0 and 7 stays 7.
qint64 idOrZero(const QVariant &id)
{
    return id.isNull() ? 0 : std::max<qint64>(id.toLongLong(), 0);
}

} // namespace

// Builds the whole form, then points the list at its first page. The tab pages must be built
// before bindFields and connectRows, because both use the editors those pages create.
TfrmDataPeserta::TfrmDataPeserta(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Jamaah/Peserta"), ActionIcon(QStringLiteral("_Peserta")));
    m_listSql = DataPesertaListQuery;
    // m_listSql keeps the bare query so that each page or name search can append its own condition
    // and order to it.
    SetSQL(DataPesertaListQuery);
    SetColumns({{QStringLiteral("noktp"), QStringLiteral("No Identitas")}, {QStringLiteral("nama"), QStringLiteral("Nama")}});
    SetMenuIndex(miPeserta);
    SetReport(ReportDir() + QStringLiteral("DataPeserta.fr3"), QStringLiteral("Peserta"));
    // Updates go to peserta by idpeserta. The joined display columns are excluded from writing on
    // the next line.
    qryDaftar->setUpdateTable(QStringLiteral("peserta"), {QStringLiteral("idpeserta")});
    qryDaftar->setReadOnlyFields(DisplayColumns);
    // Fits the child-window area of a 1366x768 screen; the detail panel scrolls.
    setMinimumSize(1060, 500);
    resize(1180, 680);

    // The pager sits under the grid and sends page choices and name searches back to SetPage and
    // CariNama.
    pager = new TPesertaPager(pnlGrid);
    pnlGrid->layout()->addWidget(pager);

    pnlDetail->setFixedWidth(620);
    pgcDetail = new QTabWidget(pnlDtl);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    auto *pribadi = new QWidget(pgcDetail);
    auto *lain = new QWidget(pgcDetail);
    pgcDetail->addTab(pribadi, QStringLiteral("Data Pribadi"));
    pgcDetail->addTab(lain, QStringLiteral("Data Lain-Lain"));
    dtlLayout->addRow(pgcDetail);
    buildPribadi(pribadi);
    buildLainLain(lain);
    // The pages other subsystems show of the pilgrim (his savings).
    for (const TPesertaTabEntry &entry : PesertaTabs()) {
        TPesertaTab *tab = entry.make(pgcDetail);
        pgcDetail->addTab(tab, entry.caption);
        m_extraTabs.push_back(tab);
    }
    buildPrintButtons();
    bindFields();
    connectRows();

    // Never the whole register, even when the pages cannot be counted.
    qryDaftar->setSQL(m_listSql + QStringLiteral(" order by p.idpeserta limit %1").arg(PesertaPageSize));
    // Counting pages needs an open connection. Without one, the list keeps the limited statement
    // set above.
    if (KxDB && KxDB->FDBCon->isOpen())
        RunGuarded(this, [this] { preparePage(1); });
}

// Wires the row lifecycle: the defaults for new rows, a clean-up before posting, the save and
// delete service, and the reloads when the current row changes.
void TfrmDataPeserta::connectRows()
{
    SetNewRowDefaults(PesertaFields());
    // An untouched birth date box shows today, which is no one's birth date
    // (and is refused as one): the date stays unknown instead.
    qryDaftar->BeforePost.push_back([](TKxDataset &row) {
        // The server's date is used when the database is connected, so the comparison matches the
        // date the box was given. The local date is used otherwise.
        const QDate today = KxDB ? KxDB->ServerTime().date() : QDate::currentDate();
        // Only a date that was empty before is cleared. A stored birth date that happens to equal
        // today's date has a non-null old value and is kept.
        if (row.oldValue(QStringLiteral("tgllahir")).isNull()
            && row.asDateTime(QStringLiteral("tgllahir")).date() == today)
            row.setNull(QStringLiteral("tgllahir"));
    });
    // Maps the row to TPesertaInput and saves it through SavePeserta. The first lambda also
    // records the result so that afterPost can follow a newly inserted pilgrim to its page.
    SetRowService<TPesertaInput>(
        PesertaFields(),
        [this](TKxConnection &connection, const TPesertaInput &in) {
            const int id = SavePeserta(connection, in);
            m_savedId = id;
            // A null input id means the row was an insert.
            m_inserted = in.id.isNull();
            return id;
        },
        [](TKxConnection &connection, const QVariant &id) { DeletePeserta(connection, id.toInt()); },
        [this](TPesertaInput &in, const QVariant &) {
            // The photo is not a column of the list: only a changed one is written.
            if (m_fotoChanged)
                in.img = m_foto;
        });
    // While a row is being edited, moving the cursor must not reload the photo or the tabs.
    // Otherwise an unsaved photo in m_foto would be replaced.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] {
        if (!qryDaftar->isEditing()) {
            loadFoto();
            showExtraTabs();
        }
    });
    // A reopened list fires dataReset instead of currentChanged, so the same reload is repeated
    // here.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        if (!qryDaftar->isEditing()) {
            loadFoto();
            showExtraTabs();
        }
    });
    // Both pager signals are ignored while a row is being edited, because SetPage and CariNama
    // return early in that state.
    connect(pager, &TPesertaPager::pageChosen, this,
            [this](int page) { RunGuarded(this, [this, page] { SetPage(page); }, qryDaftar); });
    connect(pager, &TPesertaPager::nameSearch, this,
            [this](const QString &text) { RunGuarded(this, [this, text] { CariNama(text); }, qryDaftar); });
}

// Reloads the list without losing its view. A changed name box starts a new search; otherwise the
// current page's bounds are recomputed before the base refresh runs.
void TfrmDataPeserta::_RefreshExecute()
{
    // Refresh shows what the name box says, even when it was changed or
    // emptied without Enter.
    const QString typed = pager->edtCariNama->text().trimmed();
    // The active filter is the searched name during a name search and an empty string while
    // paging. For example, after searching "ali", emptying the box and pressing Refresh compares
    // "" with "ali" and returns to the current page through CariNama.
    if (!qryDaftar->isEditing() && typed != (m_nameSearch ? m_searchedName : QString())) {
        // CariNama opens the list itself, so the base refresh is skipped.
        CariNama(typed);
        return;
    }
    // Pilgrims added or removed meanwhile move the pages' bounds.
    if (!m_nameSearch && !qryDaftar->isEditing())
        preparePage(m_page);
    TfrmDataDtl::_RefreshExecute();
}

// Publishes the active view as the dynamic property jelavaActiveFilter. It holds the searched
// name, or "Halaman 3 dari 7" on page 3 of 7, and is empty when there is a single page and no
// search.
void TfrmDataPeserta::showActiveFilter()
{
    QString filter;
    if (m_nameSearch)
        filter = QStringLiteral("Nama \"%1\"").arg(m_searchedName);
    else if (m_pageCount > 1)
        filter = QStringLiteral("Halaman %1 dari %2").arg(m_page).arg(m_pageCount);
    setProperty("jelavaActiveFilter", filter);
}

// ---------------------------------------------------------------- layout

void TfrmDataPeserta::buildPribadi(QWidget *page)
{
    // Two columns with stretch factors 11 and 9: the personal data on the left, and the photo,
    // status and address regions on the right.
    auto *columns = new QHBoxLayout(page);
    auto *left = new QFormLayout;
    left->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    edtNoKtp = lineEdit(page, "edtNoKtp", 20);
    edtNama = lineEdit(page, "edtNama", 60);
    edtAlamat = new QPlainTextEdit(page);
    edtAlamat->setObjectName(QStringLiteral("edtAlamat"));
    edtAlamat->setFixedHeight(52);
    edtAlamat->setTabChangesFocus(true);
    // A search field is an edit plus a button in a row widget. The edit is bound for display only,
    // and the value changes only through the picker.
    tptLahir = MakeSearchField(page, QStringLiteral("edtTptLahir"), QStringLiteral("btnCariTptLahir"));
    dtpTglLahir = new QDateEdit(page);
    dtpTglLahir->setObjectName(QStringLiteral("dtpTglLahir"));
    dtpTglLahir->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpTglLahir->setToolTip(QStringLiteral("dd/mm/yyyy"));
    edtNamaAyah = lineEdit(page, "edtNamaAyah", 60);
    edtNamaIbu = lineEdit(page, "edtNamaIbu", 60);
    cmbJnsKelamin = listBox(page, "cmbJnsKelamin", JenisKelaminList(), false);
    edtAgama = lineEdit(page, "edtAgama", 20);
    edtHp = lineEdit(page, "edtHp", 15);
    edtTelp = lineEdit(page, "edtTelp", 15);
    cmbGolDarah = listBox(page, "cmbGolDarah", GolDarahList(), true);
    cmbStatusNikah = listBox(page, "cmbStatusNikah", StatusNikahList(), false);
    cmbPendidikan = listBox(page, "cmbPendidikan", PendidikanList(), true);
    left->addRow(QStringLiteral("No Identitas\n(KTP/SIM/Paspor)"), edtNoKtp);
    left->addRow(QStringLiteral("Nama Peserta"), edtNama);
    left->addRow(QStringLiteral("Alamat"), edtAlamat);
    left->addRow(QStringLiteral("Tempat Lahir"), tptLahir.row);
    left->addRow(QStringLiteral("Tgl Lahir"), dtpTglLahir);
    left->addRow(QStringLiteral("Nama Ayah"), edtNamaAyah);
    left->addRow(QStringLiteral("Nama Ibu"), edtNamaIbu);
    left->addRow(QStringLiteral("Jenis Kelamin"), cmbJnsKelamin);
    left->addRow(QStringLiteral("Agama"), edtAgama);
    left->addRow(QStringLiteral("Handphone"), edtHp);
    left->addRow(QStringLiteral("Telp Rumah"), edtTelp);
    left->addRow(QStringLiteral("Gol Darah"), cmbGolDarah);
    left->addRow(QStringLiteral("Status"), cmbStatusNikah);
    left->addRow(QStringLiteral("Pendidikan Terakhir"), cmbPendidikan);
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addLayout(left);
    leftColumn->addStretch();
    columns->addLayout(leftColumn, 11);

    auto *right = new QVBoxLayout;
    right->addWidget(buildPhotoPanel(page));
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    chkNonAktif = new QCheckBox(QStringLiteral("Non Aktif"), page);
    chkNonAktif->setObjectName(QStringLiteral("chkNonAktif"));
    cmbJenisMember = listBox(page, "cmbJenisMember", JenisMemberList(), false);
    spnMasaBerlaku = new QSpinBox(page);
    spnMasaBerlaku->setObjectName(QStringLiteral("spnMasaBerlaku"));
    // The validity period is printed on the Member Card. It is not bound to a column; cetak puts
    // it into the card's key.
    spnMasaBerlaku->setRange(1, 30);
    spnMasaBerlaku->setValue(1);
    spnMasaBerlaku->setSuffix(QStringLiteral(" Tahun"));
    spnMasaBerlaku->setToolTip(QStringLiteral("Masa berlaku yang dicetak pada Member Card"));
    propinsi = MakeSearchField(page, QStringLiteral("edtPropinsi"), QStringLiteral("btnCariPropinsi"));
    kota = MakeSearchField(page, QStringLiteral("edtKota"), QStringLiteral("btnCariKota"));
    kecamatan = MakeSearchField(page, QStringLiteral("edtKecamatan"), QStringLiteral("btnCariKecamatan"));
    kelurahan = MakeSearchField(page, QStringLiteral("edtKelurahan"), QStringLiteral("btnCariKelurahan"));
    // The picker rows keep a fixed height, so the form rows do not stretch vertically.
    for (const TSearchField *field : {&tptLahir, &propinsi, &kota, &kecamatan, &kelurahan})
        field->row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    form->addRow(QString(), chkNonAktif);
    form->addRow(QStringLiteral("Status Member"), cmbJenisMember);
    form->addRow(QStringLiteral("Masa Berlaku"), spnMasaBerlaku);
    form->addRow(QStringLiteral("Propinsi"), propinsi.row);
    form->addRow(QStringLiteral("Kota"), kota.row);
    form->addRow(QStringLiteral("Kecamatan"), kecamatan.row);
    form->addRow(QStringLiteral("Kelurahan"), kelurahan.row);
    right->addLayout(form);
    right->addStretch();
    columns->addLayout(right, 9);

    // The picker bindings need every region field built first, so they are connected last.
    bindRegionPickers();
}

// Builds the 150x150 photo box with its open, delete and camera buttons. The form filters the
// box's events so that a double click saves the photo to a file.
QWidget *TfrmDataPeserta::buildPhotoPanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("pnlFoto"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    imgFoto = new QLabel(panel);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(150, 150);
    imgFoto->setAlignment(Qt::AlignCenter);
    imgFoto->setFrameShape(QFrame::StyledPanel);
    imgFoto->setToolTip(QStringLiteral("Klik dua kali untuk menyimpan foto ke file"));
    imgFoto->installEventFilter(this);
    layout->addWidget(imgFoto);
    auto *buttons = new QVBoxLayout;
    btnAmbilFoto = new QPushButton(ThemeIcon(QStringLiteral("document-open")), QStringLiteral("Ambil Foto"), panel);
    btnAmbilFoto->setObjectName(QStringLiteral("btnAmbilFoto"));
    btnAmbilFoto->setToolTip(QStringLiteral("Ambil foto dari file gambar"));
    btnHapusFoto = new QPushButton(Glyph(glDelete), QStringLiteral("Hapus"), panel);
    btnHapusFoto->setObjectName(QStringLiteral("btnHapusFoto"));
    btnCapture = new QPushButton(Glyph(glCamera), QStringLiteral("Capture"), panel);
    btnCapture->setObjectName(QStringLiteral("btnCapture"));
    btnCapture->setToolTip(QStringLiteral("Ambil foto dari kamera"));
    for (QPushButton *b : {btnAmbilFoto, btnHapusFoto, btnCapture}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *limit = new QLabel(QStringLiteral("[maks 60KB]"), panel);
    limit->setStyleSheet(QStringLiteral("color: gray;"));
    buttons->addWidget(limit);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    connect(btnAmbilFoto, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { chooseFotoFile(); }); });
    connect(btnHapusFoto, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { hapusFoto(); }); });
    connect(btnCapture, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { captureFoto(); }); });
    return panel;
}

// Builds the job page. Both of its pickers start their search from the text currently stored in
// the row, not from the text passed to the finder.
void TfrmDataPeserta::buildLainLain(QWidget *page)
{
    auto *form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    pekerjaan = MakeSearchField(page, QStringLiteral("edtPekerjaan"), QStringLiteral("btnCariPekerjaan"));
    tempatKerja = MakeSearchField(page, QStringLiteral("edtTempatKerja"), QStringLiteral("btnCariTempatKerja"));
    edtTelpTempatKerja = lineEdit(page, "edtTelpTempatKerja", 20);
    // The workplace phone number comes from the picked workplace, so it is read-only here.
    edtTelpTempatKerja->setReadOnly(true);
    edtTelpTempatKerja->setFocusPolicy(Qt::ClickFocus);
    edtNip = lineEdit(page, "edtNip", 50);
    edtJabatan = lineEdit(page, "edtJabatan", 50);
    edtNoBpjs = lineEdit(page, "edtNoBpjs", 100);
    cmbKewarganegaraan = listBox(page, "cmbKewarganegaraan", KewarganegaraanList(), false);
    form->addRow(QStringLiteral("Pekerjaan"), pekerjaan.row);
    form->addRow(QStringLiteral("Perusahaan Tempat Kerja"), tempatKerja.row);
    form->addRow(QStringLiteral("Telp Tempat Kerja"), edtTelpTempatKerja);
    form->addRow(QStringLiteral("NIP"), edtNip);
    form->addRow(QStringLiteral("Jabatan"), edtJabatan);
    form->addRow(QStringLiteral("No BPJS"), edtNoBpjs);
    form->addRow(QStringLiteral("Kewarganegaraan"), cmbKewarganegaraan);
    bindPick<TDataPekerjaan>(
        pekerjaan,
        [this](const QString &, TDataPekerjaan &picked) {
            // The first parameter is ignored. The search starts from the row's current job name.
            return CariPekerjaan(qryDaftar->text(QStringLiteral("pekerjaan")).trimmed(), picked);
        },
        [this](const TDataPekerjaan &picked) {
            setRegion(QStringLiteral("idpekerjaan"), idOrZero(picked.id), QStringLiteral("pekerjaan"), picked.nama);
        });
    bindPick<TDataTempatKerja>(
        tempatKerja,
        [this](const QString &, TDataTempatKerja &picked) {
            return CariTempatKerja(qryDaftar->text(QStringLiteral("namatempatkerja")).trimmed(), QString(), picked);
        },
        [this](const TDataTempatKerja &picked) {
            setRegion(QStringLiteral("idtempatkerja"), idOrNull(picked.id), QStringLiteral("namatempatkerja"),
                      picked.namaPerusahaan);
            // telptempatkerja is a joined display column. Setting it shows the new workplace's
            // number before the row is saved.
            qryDaftar->setValue(QStringLiteral("telptempatkerja"), picked.telp);
        });
}

// Adds a two-row bar of print actions to the top of the detail panel and connects each action to
// cetak with a document kind and a mode.
void TfrmDataPeserta::buildPrintButtons()
{
    auto *bar = new QWidget(pnlDetail);
    bar->setObjectName(QStringLiteral("pnlCetak"));
    auto *layout = new QGridLayout(bar);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setHorizontalSpacing(2);
    layout->setVerticalSpacing(0);
    // Each print button has its "Desain" button beside it (the layout of
    // that document, named in the hint); two rows, so that every caption
    // shows whole in the panel's width.
    auto action = [this, bar, layout](const char *name, const QString &text, int glyph, const QString &hint, int row,
                                      int column) {
        auto *a = new QAction(Glyph(glyph), text, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        auto *button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("btn") + QLatin1String(name));
        button->setDefaultAction(a);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        layout->addWidget(button, row, column);
        return a;
    };
    const QString designHint = QStringLiteral("Desain tata letak %1 (menyimpan: level Administrator)");
    CetakMemberCard = action("CetakMemberCard", QStringLiteral("Member Card"), glPrint, QStringLiteral("Cetak Member Card"), 0, 0);
    LayoutMemberCard = action("LayoutMemberCard", QStringLiteral("Desain"), glLayout, designHint.arg(QStringLiteral("Member Card")), 0, 1);
    CetakIDCard = action("CetakIDCard", QStringLiteral("ID Card"), glPrint, QStringLiteral("Cetak ID Card"), 0, 2);
    LayoutIDCard = action("LayoutIDCard", QStringLiteral("Desain"), glLayout, designHint.arg(QStringLiteral("ID Card")), 0, 3);
    CetakDataPribadi = action("CetakDataPribadi", QStringLiteral("Data Pribadi"), glPrint, QStringLiteral("Cetak Data Pribadi"), 1, 0);
    LayoutDataPribadi = action("LayoutDataPribadi", QStringLiteral("Desain"), glLayout, designHint.arg(QStringLiteral("Data Pribadi")), 1, 1);
    RiwayatPaspor = action("RiwayatPaspor", QStringLiteral("Riwayat Paspor"), glDetail, QStringLiteral("Riwayat Paspor"), 1, 2);
    // The empty fifth column takes the spare width, so the buttons stay packed to the left.
    layout->setColumnStretch(4, 1);
    // Index 0 puts the bar above the detail tabs. The panel's layout is treated as a QVBoxLayout.
    static_cast<QVBoxLayout *>(pnlDetail->layout())->insertWidget(0, bar);

    // Passport history is shown only to users with insert rights on the passport menu.
    // riwayatPaspor checks the same right again.
    const bool paspor = HasRight(miUpdatePaspor, rmInsert);
    RiwayatPaspor->setVisible(paspor);
    RiwayatPaspor->setEnabled(paspor);
    // Mode 0 prints the document and mode 2 opens its layout designer, for the same kind and the
    // same pilgrim key.
    auto print = [this](QAction *a, int kind, int mode) {
        connect(a, &QAction::triggered, this, [this, kind, mode] { RunGuarded(this, [=, this] { cetak(kind, mode); }); });
    };
    print(CetakMemberCard, dkMemberCard, 0);
    print(LayoutMemberCard, dkMemberCard, 2);
    print(CetakIDCard, dkIDCard, 0);
    print(LayoutIDCard, dkIDCard, 2);
    print(CetakDataPribadi, dkDataPribadi, 0);
    print(LayoutDataPribadi, dkDataPribadi, 2);
    connect(RiwayatPaspor, &QAction::triggered, this, [this] { RunGuarded(this, [this] { riwayatPaspor(); }); });
}

// Binds each editor to its column. The bindDisplay fields show a name that only the pickers change
// through setRegion.
void TfrmDataPeserta::bindFields()
{
    fields->bindText(edtNoKtp, QStringLiteral("noktp"));
    fields->bindText(edtNama, QStringLiteral("nama"));
    fields->bindMemo(edtAlamat, QStringLiteral("alamat"));
    fields->bindDisplay(tptLahir.edit, QStringLiteral("tptlahir"));
    fields->bindDate(dtpTglLahir, QStringLiteral("tgllahir"));
    fields->bindText(edtNamaAyah, QStringLiteral("namaayah"));
    fields->bindText(edtNamaIbu, QStringLiteral("namaibu"));
    fields->bindCombo(cmbJnsKelamin, QStringLiteral("jnskelamin"));
    fields->bindText(edtAgama, QStringLiteral("agama"));
    fields->bindText(edtHp, QStringLiteral("hp"));
    fields->bindText(edtTelp, QStringLiteral("telp"));
    fields->bindCombo(cmbGolDarah, QStringLiteral("goldarah"));
    fields->bindCombo(cmbStatusNikah, QStringLiteral("statusnikah"));
    fields->bindCombo(cmbPendidikan, QStringLiteral("pendidikan"));
    fields->bindCheck(chkNonAktif, QStringLiteral("nonaktif"));
    fields->bindCombo(cmbJenisMember, QStringLiteral("jenismember"));
    fields->bindDisplay(propinsi.edit, QStringLiteral("propinsi"));
    fields->bindDisplay(kota.edit, QStringLiteral("namakota"));
    fields->bindDisplay(kecamatan.edit, QStringLiteral("kecamatan"));
    fields->bindDisplay(kelurahan.edit, QStringLiteral("kelurahan"));
    fields->bindDisplay(pekerjaan.edit, QStringLiteral("pekerjaan"));
    fields->bindDisplay(tempatKerja.edit, QStringLiteral("namatempatkerja"));
    fields->bindDisplay(edtTelpTempatKerja, QStringLiteral("telptempatkerja"));
    fields->bindText(edtNip, QStringLiteral("nip"));
    fields->bindText(edtJabatan, QStringLiteral("jabatan"));
    fields->bindText(edtNoBpjs, QStringLiteral("nobpjs"));
    fields->bindCombo(cmbKewarganegaraan, QStringLiteral("kewarganegaraan"));
}

// In the pick dialog, passport history is hidden. The visibility check in riwayatPaspor then makes
// the action do nothing there.
void TfrmDataPeserta::SetPickerRole()
{
    RiwayatPaspor->setVisible(false);
    RiwayatPaspor->setEnabled(false);
}

void TfrmDataPeserta::focusFirstField()
{
    // A new or edited row always starts on the personal-data tab, at the identity number.
    pgcDetail->setCurrentIndex(0);
    edtNoKtp->setFocus();
}

// ---------------------------------------------------------------- pages

void TfrmDataPeserta::preparePage(int page)
{
    // The page service reports the page it actually used together with the total page count. Both
    // are stored from its result, not from the argument.
    const TPesertaPage shown = PesertaPage(*KxDB->FDBCon, page);
    // Choosing a page ends any name search.
    m_nameSearch = false;
    m_pageCount = shown.pageCount;
    m_page = shown.page;
    // Only the statement is set here; openPage or the caller opens it. The constructor relies on
    // this, because it runs before the list is shown.
    qryDaftar->setSQL(m_listSql + shown.condition + QStringLiteral(" order by p.idpeserta"));
    pager->setPages(m_page, m_pageCount);
    showActiveFilter();
}

void TfrmDataPeserta::openPage(int page)
{
    preparePage(page);
    openList();
}

// Ignored during an edit, because reopening the list would discard the row being edited.
void TfrmDataPeserta::SetPage(int page)
{
    if (qryDaftar->isEditing())
        return;
    openPage(page);
}

int TfrmDataPeserta::currentPage() const
{
    return m_page;
}

int TfrmDataPeserta::pageCount() const
{
    return m_pageCount;
}

// Lists the pilgrims whose name matches the text, up to PesertaNameSearchLimit rows. Blank text
// goes back to the current page instead.
void TfrmDataPeserta::CariNama(const QString &text)
{
    if (qryDaftar->isEditing())
        return;
    // An emptied search box returns to the page that was open before the search, because m_page is
    // left unchanged while searching.
    if (text.trimmed().isEmpty()) {
        openPage(m_page);
        return;
    }
    m_nameSearch = true;
    m_searchedName = text.trimmed();
    showActiveFilter();
    // In the register's order, as the pages are: ordering by name would walk
    // the name index row by row through the whole register (ten times
    // slower on 100,000 pilgrims); a click on the column title sorts them.
    qryDaftar->setSQL(m_listSql + PesertaNameCondition(text)
                      + QStringLiteral(" order by p.idpeserta limit %1").arg(PesertaNameSearchLimit));
    openList();
}

// ---------------------------------------------------------------- saving

void TfrmDataPeserta::afterPost()
{
    // The photo has now been written, so later state changes treat it as the stored photo.
    m_fotoChanged = false;
    // A new pilgrim has the highest id: its page (usually the last) is
    // opened, so that the refresh that follows finds it.
    if (m_inserted && !m_savedId.isNull()) {
        m_inserted = false;
        preparePage(PesertaPageOfId(*KxDB->FDBCon, m_savedId.toLongLong()));
    }
}

// After a delete, the page bounds may shrink. For example, deleting the only pilgrim of page 5 of
// 5 leaves 4 pages, so page 4 is opened.
void TfrmDataPeserta::_OnDelete()
{
    TfrmDataDtl::_OnDelete();
    const int pages = PesertaPageCount(*KxDB->FDBCon);
    // A name search keeps its results. Only the pager's page count is updated.
    if (!m_nameSearch && m_page > pages) {
        openPage(pages);
        return;
    }
    m_pageCount = pages;
    pager->setPages(m_page, m_pageCount);
}

void TfrmDataPeserta::stateChanged()
{
    TfrmDataDtl::stateChanged();
    const bool editing = qryDaftar->isEditing();
    // Paging is disabled during an edit, matching the early returns in SetPage and CariNama.
    pager->setEnabled(!editing);
    // What was saved or given up is read again.
    m_fotoChanged = false;
    // A new row starts with no photo and no photo id. Entering Edit falls into neither branch, so
    // the current photo stays in place for editing.
    if (qryDaftar->state() == TKxDataset::Insert) {
        m_foto.clear();
        m_fotoId = QVariant();
        showFoto();
    } else if (!editing) {
        // A forced reload after Browse restores the stored photo when an edit was cancelled.
        loadFoto(true);
    }
}

// The saved id of the current row. It is null when the list is closed, has no current row, or is
// inserting a row that has no id yet.
QVariant TfrmDataPeserta::currentId() const
{
    if (!qryDaftar->isOpen() || qryDaftar->recNo() < 0 || qryDaftar->state() == TKxDataset::Insert)
        return QVariant();
    const QVariant id = qryDaftar->value(QStringLiteral("idpeserta"));
    return id.isNull() ? QVariant() : QVariant(id.toLongLong());
}

// ---------------------------------------------------------------- photo

void TfrmDataPeserta::loadFoto(bool force)
{
    // Reads the current row's photo into m_foto and shows it. Without force, a row whose photo is
    // already loaded and unchanged is not read again.
    const QVariant id = currentId();
    // Opening a list moves to its first row several ways at once; the
    // photo is read once per row.
    if (!force && !m_fotoChanged && id == m_fotoId && !id.isNull())
        return;
    m_fotoChanged = false;
    m_foto.clear();
    m_fotoId = id;
    if (!id.isNull() && KxDB) {
        // An unreadable photo leaves the box empty, as a missing one does.
        try {
            m_foto = LoadPesertaPhoto(*KxDB->FDBCon, id);
        } catch (const std::exception &) {
            m_foto.clear();
        }
    }
    showFoto();
}

void TfrmDataPeserta::showFoto()
{
    // Empty bytes, or bytes that cannot be decoded, show the "no photo" text.
    const QImage picture = DecodePicture(m_foto);
    if (picture.isNull()) {
        imgFoto->setPixmap(QPixmap());
        imgFoto->setText(QStringLiteral("Tidak ada foto"));
        return;
    }
    // Scaled 4 pixels under the box size to leave room for the frame, keeping the aspect ratio.
    imgFoto->setPixmap(QPixmap::fromImage(picture.scaled(imgFoto->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation)));
}

void TfrmDataPeserta::setFotoFromFile(const QString &fileName)
{
    if (!qryDaftar->isEditing())
        ShowMsg(QStringLiteral("gagal menambahkan foto: tekan Tambah atau Ubah dahulu"), true);
    // The new bytes are written only when the row is saved, through the row service's photo step.
    m_foto = LoadPhotoFile(fileName);
    m_fotoChanged = true;
    showFoto();
}

void TfrmDataPeserta::setFotoFromPicture(const QImage &picture)
{
    if (!qryDaftar->isEditing())
        ShowMsg(QStringLiteral("gagal menambahkan foto: tekan Tambah atau Ubah dahulu"), true);
    // The camera image is encoded to photo bytes and, like a file photo, written on save.
    m_foto = EncodePhoto(picture);
    m_fotoChanged = true;
    showFoto();
}

// Removes the photo while editing. Marking it changed makes the save write empty bytes in place of
// the stored photo.
void TfrmDataPeserta::hapusFoto()
{
    if (!qryDaftar->isEditing())
        return;
    m_foto.clear();
    m_fotoChanged = true;
    showFoto();
}

// Only during an edit, because the chosen photo must be saved with the row.
void TfrmDataPeserta::chooseFotoFile()
{
    if (!qryDaftar->isEditing())
        return;
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Ambil Foto"), QString(),
        QStringLiteral("JPEG Image File Only (*.jpg *.jpeg);;Gambar lain (*.png *.bmp)"));
    if (!file.isEmpty())
        setFotoFromFile(file);
}

void TfrmDataPeserta::captureFoto()
{
    // TakePhoto returns true only when a picture was captured, so cancelling the camera changes
    // nothing.
    QImage picture;
    if (TakePhoto(picture))
        setFotoFromPicture(picture);
}

// Saves the loaded photo bytes to a file, using the pilgrim's name as the default name. For
// example, "Ahmad" becomes "Ahmad.jpg" because neither extension is present.
void TfrmDataPeserta::saveFotoAs()
{
    if (m_foto.isEmpty())
        return;
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Simpan Foto"), qryDaftar->text(QStringLiteral("nama")),
                                                QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
    if (file.isEmpty())
        return;
    if (!file.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
        && !file.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        file += QStringLiteral(".jpg");
    SavePhotoFile(m_foto, file);
}

// Consumes a double click on the photo box to save the photo. All other events go to the base
// filter.
bool TfrmDataPeserta::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgFoto && event->type() == QEvent::MouseButtonDblClick) {
        RunGuarded(this, [this] { saveFotoAs(); });
        return true;
    }
    return TfrmDataDtl::eventFilter(watched, event);
}

// ---------------------------------------------------------------- pickers

void TfrmDataPeserta::setRegion(const QString &idField, const QVariant &id, const QString &nameField,
                                const QString &name)
{
    qryDaftar->setValue(idField, id);
    qryDaftar->setValue(nameField, name);
}

// Clears a level by writing 0 as its id and an empty name.
void TfrmDataPeserta::clearRegion(const QString &idField, const QString &nameField)
{
    setRegion(idField, 0, nameField, QString());
}

// Connects the birthplace and address-region pickers. Each picker's search and each assignment
// read and write the current row's id and name columns.
void TfrmDataPeserta::bindRegionPickers()
{
    // The birthplace is searched among all cities and never touches the address regions.
    bindPick<TDataKota>(
        tptLahir, [](const QString &, TDataKota &picked) { return CariKota(QString(), picked); },
        [this](const TDataKota &picked) {
            setRegion(QStringLiteral("idkotalahir"), idOrNull(picked.idKota), QStringLiteral("tptlahir"),
                      picked.namaKota);
        });
    bindPick<TDataPropinsi>(
        propinsi, [](const QString &, TDataPropinsi &picked) { return CariPropinsi(QString(), picked); },
        [this](const TDataPropinsi &picked) {
            setRegion(QStringLiteral("idpropinsi"), idOrZero(picked.id), QStringLiteral("propinsi"), picked.nama);
        });
    // Each lower level is limited to the row's own upper level when that is
    // filled, and fills the upper levels when they are not; a new city or
    // district clears the levels under it.
    bindPick<TDataKota>(
        kota,
        [this](const QString &, TDataKota &picked) {
            // The city and regency table is synchronised before the city search is shown.
            SyncKotaKab(*KxDB->FDBCon);
            // A filled province limits the search to its cities. An empty one gives a null id,
            // which searches all cities.
            return CariKotaDiPropinsi(filled(QStringLiteral("propinsi")) ? qryDaftar->value(QStringLiteral("idpropinsi"))
                                                                        : QVariant(),
                                      picked);
        },
        [this](const TDataKota &picked) {
            // Checked before anything is written, so the test uses the row's original province.
            const bool provinceFilled = filled(QStringLiteral("propinsi"));
            // A new city invalidates the district and village below it, so both are cleared before
            // the city is set.
            clearRegion(QStringLiteral("idkecamatan"), QStringLiteral("kecamatan"));
            clearRegion(QStringLiteral("idkelurahan"), QStringLiteral("kelurahan"));
            setRegion(QStringLiteral("idkota"), idOrNull(picked.idKota), QStringLiteral("namakota"), picked.namaKota);
            if (!provinceFilled)
                setRegion(QStringLiteral("idpropinsi"), idOrZero(picked.idPropinsi), QStringLiteral("propinsi"),
                          picked.namaPropinsi);
        });
    // A district is searched within the row's city when that city is filled. A new district clears
    // the village. An empty city is filled from the picked district, together with its province.
    bindPick<TDataKecamatan>(
        kecamatan,
        [this](const QString &, TDataKecamatan &picked) {
            return CariKecamatanDiKota(filled(QStringLiteral("namakota")) ? qryDaftar->value(QStringLiteral("idkota"))
                                                                         : QVariant(),
                                       picked);
        },
        [this](const TDataKecamatan &picked) {
            const bool cityFilled = filled(QStringLiteral("namakota"));
            clearRegion(QStringLiteral("idkelurahan"), QStringLiteral("kelurahan"));
            setRegion(QStringLiteral("idkecamatan"), idOrZero(picked.idKecamatan), QStringLiteral("kecamatan"),
                      picked.namaKecamatan);
            if (!cityFilled) {
                setRegion(QStringLiteral("idkota"), idOrNull(picked.idKota), QStringLiteral("namakota"),
                          picked.namaKota);
                setRegion(QStringLiteral("idpropinsi"), idOrZero(picked.idPropinsi), QStringLiteral("propinsi"),
                          picked.namaPropinsi);
            }
        });
    // A village is searched within the row's district when that district is filled, and it clears
    // nothing. An empty district fills the district, city and province from the picked village.
    bindPick<TDataKelurahan>(
        kelurahan,
        [this](const QString &, TDataKelurahan &picked) {
            return CariKelurahanDiKecamatan(
                filled(QStringLiteral("kecamatan")) ? qryDaftar->value(QStringLiteral("idkecamatan")) : QVariant(),
                picked);
        },
        [this](const TDataKelurahan &picked) {
            const bool districtFilled = filled(QStringLiteral("kecamatan"));
            setRegion(QStringLiteral("idkelurahan"), idOrZero(picked.idKelurahan), QStringLiteral("kelurahan"),
                      picked.namaKelurahan);
            if (!districtFilled) {
                setRegion(QStringLiteral("idkecamatan"), idOrZero(picked.idKecamatan), QStringLiteral("kecamatan"),
                          picked.namaKecamatan);
                setRegion(QStringLiteral("idkota"), idOrNull(picked.idKota), QStringLiteral("namakota"),
                          picked.namaKota);
                setRegion(QStringLiteral("idpropinsi"), idOrZero(picked.idPropinsi), QStringLiteral("propinsi"),
                          picked.namaPropinsi);
            }
        });
}

// A level counts as filled by its displayed name, not by its id. A row whose id was cleared to 0
// with an empty name therefore counts as empty.
bool TfrmDataPeserta::filled(const QString &nameField) const
{
    return !qryDaftar->text(nameField).trimmed().isEmpty();
}

// ---------------------------------------------------------------- printing

bool TfrmDataPeserta::postPending()
{
    return !qryDaftar->isEditing() || postRow();
}

// Prints or designs document kind for the current pilgrim, after saving any pending edit so the
// document shows the saved data.
void TfrmDataPeserta::cetak(int kind, int mode)
{
    // Printing and the designer both show the pilgrim's data.
    if (!canPrint())
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    if (!postPending())
        return;
    const QVariant id = currentId();
    if (id.isNull())
        return;
    // The Member Card key also carries the validity years. For example, id 42 with 5 years gives
    // "42|5"; the other kinds use the bare id.
    const QVariant key = kind == dkMemberCard
        ? QVariant(QStringLiteral("%1|%2").arg(id.toLongLong()).arg(spnMasaBerlaku->value()))
        : id;
    try {
        PrintDocument(kind, key, mode);
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") + ExceptionText(e));
    }
}

void TfrmDataPeserta::riwayatPaspor()
{
    // The visibility check keeps the action from doing anything in the pick dialog, even when the
    // user holds the right.
    if (!RiwayatPaspor->isVisible() || !HasRight(miUpdatePaspor, rmInsert))
        return;
    if (!postPending())
        return;
    const QVariant id = currentId();
    if (!id.isNull())
        ShowRiwayatPaspor(id);
}

// ---------------------------------------------------------------- openers

void ShowDataPeserta()
{
    ShowListForm<TfrmDataPeserta>(miPeserta);
}

bool CariPeserta(const QString &text, TDataPeserta &result)
{
    result = TDataPeserta();
    // The pick dialog uses a fresh form that is opened on the page containing the search text.
    // NewDataText opens page 1 instead, so that a new pilgrim can be entered at once.
    auto form = std::make_unique<TfrmDataPeserta>();
    form->SetPickerRole();
    form->preparePage(text == NewDataText ? 1 : PesertaPageOf(*KxDB->FDBCon, text));
    // A null row means the dialog was cancelled, and result stays empty.
    TKxDataset *row = RunPicker(form.get(), text, miPeserta);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idpeserta"));
    result.noKtp = row->text(QStringLiteral("noktp"));
    result.nama = row->text(QStringLiteral("nama"));
    result.alamat = row->text(QStringLiteral("alamat"));
    result.telp = row->text(QStringLiteral("telp"));
    result.hp = row->text(QStringLiteral("hp"));
    result.jnsKelamin = row->text(QStringLiteral("jnskelamin"));
    result.idPekerjaan = row->value(QStringLiteral("idpekerjaan"));
    // True only when the picked row has an id.
    return result.assigned();
}

// Returns an empty TDataPeserta, whose assigned() is false, when nothing was picked.
TDataPeserta CariPeserta(const QString &text)
{
    TDataPeserta result;
    CariPeserta(text, result);
    return result;
}

// Tells every extra tab which pilgrim is current. During an edit, or when there is no row, the
// tabs get a null id and an empty name.
void TfrmDataPeserta::showExtraTabs()
{
    const bool row = qryDaftar->isOpen() && qryDaftar->recNo() >= 0 && !qryDaftar->isEditing();
    const QVariant id = row ? qryDaftar->value(QStringLiteral("idpeserta")) : QVariant();
    const QString nama = row ? qryDaftar->text(QStringLiteral("nama")) : QString();
    for (TPesertaTab *tab : m_extraTabs)
        tab->showPeserta(id, nama);
}
