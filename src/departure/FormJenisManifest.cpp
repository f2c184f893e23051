/*
 * Maintains manifest kinds, each made of a name and an ordered set of chosen columns with their
 * titles. The name is edited as a row of the list, while the columns live in a separate line model
 * beside it. A combo offers the column catalogue, loaded once from the database; the buttons or
 * the Delete key add and remove lines. The row service copies the lines into the input when the
 * row is saved. Whenever the form is not editing, the lines are reloaded from the stored kind.
 */
#include "departure/FormJenisManifest.h"

#include "access/MenuIndex.h"
#include "forms/FormParts.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "masters/MasterPicker.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

TfrmJenisManifest::TfrmJenisManifest(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Jenis Manifest"), ActionIcon(QStringLiteral("_JenisManifest")));
    SetSQL(QStringLiteral("SELECT * FROM jenismanifest b order by nama"));
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Jenis Manifest")}});
    SetMenuIndex(miJenisManifest);
    qryDaftar->setUpdateTable(QStringLiteral("jenismanifest"), {QStringLiteral("idjenismanifest")});
    resize(900, 600);
    pnlDetail->setFixedWidth(420);
    // The first column shows the column's original title when it has one, and its name otherwise.
    kolom = new TLineModel<TJenisManifestKolom>(
        {
            {QStringLiteral("Nama Kolom"),
             [](const TJenisManifestKolom &k) { return QVariant(k.judulAsli.isEmpty() ? k.namaKolom : k.judulAsli); }},
            {QStringLiteral("Judul Kolom"), [](const TJenisManifestKolom &k) { return QVariant(k.judulKolom); }},
        },
        this);
    // Cells are never edited in the grid; the lines change only through the add and remove
    // actions.
    kolom->setReadOnly(true);

    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(60);
    cmbKolom = new QComboBox(pnlDtl);
    cmbKolom->setObjectName(QStringLiteral("cmbKolom"));
    edtJudul = new QLineEdit(pnlDtl);
    edtJudul->setObjectName(QStringLiteral("edtJudul"));
    edtJudul->setMaxLength(100);
    auto *buttons = new QWidget(pnlDtl);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    btnTambahKolom = new QPushButton(Glyph(glInsert), QStringLiteral("Tambah Kolom"), buttons);
    btnTambahKolom->setObjectName(QStringLiteral("btnTambahKolom"));
    btnHapusKolom = new QPushButton(Glyph(glDelete), QStringLiteral("Hapus Kolom"), buttons);
    btnHapusKolom->setObjectName(QStringLiteral("btnHapusKolom"));
    for (QPushButton *b : {btnTambahKolom, btnHapusKolom}) {
        // Auto-default is kept off so these buttons do not become the default button.
        b->setAutoDefault(false);
        buttonLayout->addWidget(b);
    }
    buttonLayout->addStretch();
    grdKolom = MakeLineGrid(pnlDtl, QStringLiteral("grdKolom"), kolom);
    grdKolom->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdKolom->setColumnWidths({150, 0});
    grdKolom->setMinimumHeight(260);
    // The form watches the grid's keys so that Delete removes a column line.
    grdKolom->installEventFilter(this);

    dtlLayout->addRow(QStringLiteral("Nama Manifest"), edtNama);
    dtlLayout->addRow(MakeCaption(pnlDtl, QStringLiteral("Setting Kolom Manifest")));
    dtlLayout->addRow(QStringLiteral("Kolom"), cmbKolom);
    dtlLayout->addRow(QStringLiteral("Judul Kolom"), edtJudul);
    dtlLayout->addRow(buttons);
    dtlLayout->addRow(grdKolom);
    fields->bindText(edtNama, QStringLiteral("nama"));
    SetFieldWidget(grdKolom, QStringLiteral("jenismanifestkolom.namakolom"));

    // The catalogue is read once, and only over an open connection. If loading fails, the
    // catalogue stays as it was and adds nothing to the combo.
    if (KxDB && KxDB->FDBCon->isOpen())
        RunGuarded(this, [this] { m_catalogue = LoadKolomManifest(*KxDB->FDBCon); });
    // Each item shows the catalogue title and carries the column name, which kolomChosen and
    // tambahKolom read back.
    for (const auto &[nama, judul] : m_catalogue)
        cmbKolom->addItem(judul, nama);
    // The combo starts with nothing picked; this happens before its signal is connected, so
    // kolomChosen does not run.
    cmbKolom->setCurrentIndex(-1);

    SetRowService<TJenisManifestInput>(
        JenisManifestFields(),
        [](TKxConnection &c, const TJenisManifestInput &in) { return QVariant(SaveJenisManifest(c, in)); },
        [](TKxConnection &c, const QVariant &id) { DeleteJenisManifest(c, id.toLongLong()); },
        // The columns are a grid beside the row, not columns of the list.
        [this](TJenisManifestInput &in, const QVariant &) { in.kolom = kolom->lines(); });
    // While a row is being edited, a move or reset of the list must not reload the lines, or the
    // unsaved columns would be lost.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] {
        if (!qryDaftar->isEditing())
            RunGuarded(this, [this] { loadKolom(); });
    });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        if (!qryDaftar->isEditing())
            RunGuarded(this, [this] { loadKolom(); });
    });
    connect(cmbKolom, &QComboBox::currentIndexChanged, this, [this] { kolomChosen(); });
    connect(btnTambahKolom, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { tambahKolom(); }); });
    connect(btnHapusKolom, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { hapusKolom(); }); });
    // A single call at the end sets the read-only and enabled states for the starting mode and
    // loads the lines.
    stateChanged();
}

void TfrmJenisManifest::focusFirstField()
{
    edtNama->setFocus();
}

void TfrmJenisManifest::stateChanged()
{
    TfrmDataDtl::stateChanged();
    const bool editing = qryDaftar->isEditing();
    // The title edit and the combo work only while editing. Editing an existing kind keeps the
    // lines already shown.
    edtJudul->setReadOnly(!editing);
    cmbKolom->setEnabled(editing);
    // A cancelled change shows the stored layout again; a new kind starts empty.
    if (!editing)
        RunGuarded(this, [this] { loadKolom(); });
    else if (qryDaftar->state() == TKxDataset::Insert)
        kolom->setLines({});
}

void TfrmJenisManifest::loadKolom()
{
    const QVariant id = CurrentId(qryDaftar, QStringLiteral("idjenismanifest"));
    // No current row, or no database, gives an empty grid.
    kolom->setLines(id.isNull() || !KxDB ? std::vector<TJenisManifestKolom>()
                                         : LoadJenisManifestKolom(*KxDB->FDBCon, id.toLongLong()));
}

void TfrmJenisManifest::kolomChosen()
{
    const QString nama = cmbKolom->currentData().toString();
    // An empty data value, as when no item is picked, clears the title.
    if (nama.isEmpty()) {
        edtJudul->clear();
        return;
    }
    // The proposed title is worked out from the existing lines, the picked column and its
    // catalogue title.
    edtJudul->setText(JudulUntukKolom(kolom->lines(), nama, cmbKolom->currentText()));
}

void TfrmJenisManifest::tambahKolom()
{
    if (!qryDaftar->isEditing())
        return;
    const QString nama = cmbKolom->currentData().toString();
    CheckRequired(cmbKolom, QStringLiteral("Kolom"), nama.isEmpty());
    std::vector<TJenisManifestKolom> lines = kolom->lines();
    // AddKolom returns a row, which is then made current in the grid.
    const int row = AddKolom(lines, nama, edtJudul->text().trimmed(), cmbKolom->currentText());
    kolom->setLines(std::move(lines));
    grdKolom->setCurrentIndex(kolom->index(row, 0));
}

void TfrmJenisManifest::hapusKolom()
{
    const QModelIndex current = grdKolom->currentIndex();
    if (!qryDaftar->isEditing() || !current.isValid())
        return;
    std::vector<TJenisManifestKolom> lines = kolom->lines();
    // The line is removed by the column name found on the grid's current row.
    RemoveKolom(lines, lines[std::size_t(current.row())].namaKolom);
    kolom->setLines(std::move(lines));
}

bool TfrmJenisManifest::eventFilter(QObject *watched, QEvent *event)
{
    // Delete on the grid is always consumed, even outside an edit, where hapusKolom returns
    // without any change.
    if (watched == grdKolom && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        RunGuarded(this, [this] { hapusKolom(); });
        return true;
    }
    return TfrmDataDtl::eventFilter(watched, event);
}

void ShowJenisManifest()
{
    ShowListForm<TfrmJenisManifest>(miJenisManifest);
}

bool CariJenisManifest(const QString &keyword, TDataJenisManifest &result)
{
    // The result is cleared first, so a pick that fails leaves it empty.
    result = TDataJenisManifest();
    // The picking form is owned here and destroyed when the search returns.
    auto form = std::make_unique<TfrmJenisManifest>();
    TKxDataset *row = RunMasterPicker(form.get(), keyword, miJenisManifest);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idjenismanifest"));
    result.nama = row->text(QStringLiteral("nama"));
    // A picked row without an id also counts as no pick.
    return !result.id.isNull();
}
