/*
 * Travel package window. The list reads pakettravel, joined with the currency rates, the package
 * kind and the room type. Under it is a read-only grid of the package's facilities, and next to it
 * is a detail form with an airline grid backed by TPaketMaskapaiModel. When the current row moves
 * and no row is being edited, the airline lines and the facilities are reloaded for currentId().
 * Entering a state goes through stateChanged, which clears the lines for an insert and reloads
 * them otherwise. Before a post, the last edit in the airline grid is taken over and missing
 * flight legs must be confirmed; the row service then copies the model's lines into TPaketInput
 * for SavePaket. Two check boxes build the filter, and CariPaketPerjalanan opens the window as a
 * picker.
 */
#include "pilgrims/FormDataPaketPerjalanan.h"

#include "access/MenuIndex.h"
#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/MdiHost.h"
#include "forms/MoneyEdit.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataJnsPaket.h"
#include "pilgrims/FormDataTipeKamar.h"
#include "pilgrims/FormTransFasilitas.h"
#include "pilgrims/PaketMaskapaiModel.h"
#include "pilgrims/PaketService.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The left joins keep packages that have no currency, kind or room type. The joined columns are
// only for display and are made read-only in the constructor.
const QString DataPaketPerjalananListQuery = QStringLiteral(
    "select p.*, m.kursbeli, m.kursjual, j.nama as jnspaket, t.nama as tipekamar, t.jmlbed "
    "from pakettravel p left join matauang m on m.kodeuang = p.kodeuang "
    "left join jnspaket j on j.idjnspaket = p.idjnspaket "
    "left join tipekamar t on t.idtipekamar = p.idtipekamar where true");

// :id is bound in loadFasilitasGrid to the current package id, or to 0 when there is none.
const QString FasilitasQuery = QStringLiteral(
    "select b.nama, f.qty from fasilitas f join barang b on b.idbarang = f.idbarang "
    "where f.idpakettravel = :id order by b.nama");

QPlainTextEdit *memo(QWidget *parent, const char *name, int height)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedHeight(height);
    // Tab leaves the memo instead of inserting a tab character, so keyboard movement through the
    // form keeps working.
    edit->setTabChangesFocus(true);
    return edit;
}

QDateEdit *dateBox(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    // Indonesian month names, whatever the system's language.
    edit->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    return edit;
}

} // namespace

TfrmDataPaketPerjalanan::TfrmDataPaketPerjalanan(QWidget *parent)
    : TfrmDataDtl(parent)
    , maskapai(new TPaketMaskapaiModel(this))
{
    SetTitle(QStringLiteral("Data Paket Perjalanan"), ActionIcon(QStringLiteral("_PaketPerjalanan")));
    SetSQL(DataPaketPerjalananListQuery);
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Nama paket perjalanan")},
                {QStringLiteral("kodeuang"), QStringLiteral("Uang")},
                {QStringLiteral("harga"), QStringLiteral("Harga")}});
    SetMenuIndex(miPaketPerjalanan);
    SetAuditTable(QStringLiteral("pakettravel"), QStringLiteral("idpakettravel"));
    SetReport(ReportDir() + QStringLiteral("DataPaketPerjalanan.fr3"), QStringLiteral("PaketPerjalanan"));
    qryDaftar->setUpdateTable(QStringLiteral("pakettravel"), {QStringLiteral("idpakettravel")});
    // These five columns come from the joins, not from pakettravel, so they are kept out of the
    // update.
    qryDaftar->setReadOnlyFields({QStringLiteral("kursbeli"), QStringLiteral("kursjual"), QStringLiteral("jnspaket"),
                                  QStringLiteral("tipekamar"), QStringLiteral("jmlbed")});
    setMinimumSize(980, 600);
    resize(1100, 680);
    pnlDetail->setFixedWidth(440);

    // buildListExtras must come first: it creates the check boxes that applyFilter reads at the
    // end of the constructor. buildDetail creates grdMaskapai, which BeforePost uses.
    buildListExtras();
    buildDetail();

    SetNewRowDefaults<TPaketInput>(PaketFields(), [] {
        // A new package is dated from the server's clock when a database object exists; otherwise
        // the local date is used.
        return NewPaket(KxDB ? KxDB->ServerTime().date() : QDate::currentDate());
    });
    qryDaftar->BeforePost.push_back([this](TKxDataset &) {
        // Must run before lines() is read; otherwise the value still open in a grid editor would
        // be missing from the check and from the save.
        takePendingAirline();
        // The schedule takes its flights from the airlines: a package
        // without one of them is saved only when the clerk means it.
        const QStringList missing = MissingFlightLegs(maskapai->lines());
        if (!missing.isEmpty() && !Confirm(MissingFlightQuestion(missing))) {
            grdMaskapai->setFocus();
            // EAbort stops the post and keeps the row in edit, with the focus on the airline grid
            // so the clerk can add the leg.
            throw EAbort();
        }
    });
    SetRowService<TPaketInput>(
        PaketFields(), [](TKxConnection &c, const TPaketInput &in) { return SavePaket(c, in); },
        [](TKxConnection &c, const QVariant &id) { DeletePaket(c, id.toLongLong()); },
        [this](TPaketInput &in, const QVariant &) { in.maskapai = maskapai->lines(); });
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] {
        // Skipped while editing, so airline lines that are not yet saved are not overwritten by
        // the stored ones.
        if (!qryDaftar->isEditing()) {
            loadMaskapai();
            loadFasilitasGrid();
        }
    });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        // Same guard as for currentChanged, applied after the list's data is reset.
        if (!qryDaftar->isEditing()) {
            loadMaskapai();
            loadFasilitasGrid();
        }
    });
    // The airline names for the grid's drop-down; _RefreshExecute reads them again.
    if (KxDB && KxDB->FDBCon->isOpen())
        RunGuarded(this, [this] { maskapai->setMaskapaiList(LoadMaskapaiList(*KxDB->FDBCon)); });
    // Called last, after the check boxes exist. Both start unchecked, so the first filter is
    // "berangkat=0 and nonaktif=0".
    applyFilter();
}

TfrmDataPaketPerjalanan::~TfrmDataPaketPerjalanan() = default;

void TfrmDataPaketPerjalanan::buildListExtras()
{
    auto *options = new QWidget(pnlGrid);
    auto *row = new QHBoxLayout(options);
    row->setContentsMargins(0, 4, 0, 2);
    chkBerangkat = new QCheckBox(QStringLiteral("Tampilkan yang sudah berangkat"), options);
    chkBerangkat->setObjectName(QStringLiteral("chkBerangkat"));
    chkTidakAktif = new QCheckBox(QStringLiteral("Tampilkan data tidak aktif"), options);
    chkTidakAktif->setObjectName(QStringLiteral("chkTidakAktif"));
    btnFasilitas = new QPushButton(ThemeIcon(QStringLiteral("view-list-details")), QStringLiteral("Fasilitas"), options);
    btnFasilitas->setObjectName(QStringLiteral("btnFasilitas"));
    btnFasilitas->setAutoDefault(false);
    btnFasilitas->setToolTip(QStringLiteral("Atur barang yang diterima setiap peserta paket ini"));
    // The button is shown only with insert rights on miFasilitasPaket. stateChanged checks the
    // same right again when it enables the button.
    const bool fasilitas = HasRight(miFasilitasPaket, rmInsert);
    btnFasilitas->setVisible(fasilitas);
    btnFasilitas->setEnabled(fasilitas);
    row->addWidget(chkBerangkat);
    row->addWidget(chkTidakAktif);
    row->addStretch();
    row->addWidget(btnFasilitas);
    pnlGrid->layout()->addWidget(options);

    auto *caption = new QLabel(QStringLiteral("Fasilitas paket"), pnlGrid);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    pnlGrid->layout()->addWidget(caption);
    dbgFasilitas = new TKxGrid(pnlGrid);
    dbgFasilitas->setObjectName(QStringLiteral("dbgFasilitas"));
    dbgFasilitas->setFixedHeight(140);
    // Click focus only keeps the facilities grid out of the Tab order of the list.
    dbgFasilitas->setFocusPolicy(Qt::ClickFocus);
    pnlGrid->layout()->addWidget(dbgFasilitas);
    // With no database object the dataset has no connection, and loadFasilitasGrid returns early
    // every time.
    m_fasilitas = std::make_unique<TKxDataset>(KxDB ? KxDB->FDBCon : nullptr);
    m_fasilitas->setReadOnly(true);
    m_fasilitas->setSQL(FasilitasQuery);
    dbgFasilitas->setDataset(m_fasilitas.get());
    dbgFasilitas->setColumns({{QStringLiteral("nama"), QStringLiteral("Nama Barang")},
                              {QStringLiteral("qty"), QStringLiteral("Qty"), 80, Qt::AlignRight | Qt::AlignVCenter, true}});

    for (QCheckBox *box : {chkBerangkat, chkTidakAktif})
        connect(box, &QCheckBox::toggled, this, [this] {
            // Each toggle rebuilds the filter and then refreshes the list, so the filter takes
            // effect at once.
            RunGuarded(this, [this] {
                applyFilter();
                _RefreshExecute();
            }, qryDaftar);
        });
    connect(btnFasilitas, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { editFasilitas(); }); });
}

void TfrmDataPaketPerjalanan::buildDetail()
{
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(100);
    edtDeskripsi = memo(pnlDtl, "edtDeskripsi", 46);
    edtLamaWaktu = new QLineEdit(pnlDtl);
    edtLamaWaktu->setObjectName(QStringLiteral("edtLamaWaktu"));
    edtLamaWaktu->setMaxLength(20);
    chkNonAktif = new QCheckBox(QStringLiteral("Non Aktif"), pnlDtl);
    chkNonAktif->setObjectName(QStringLiteral("chkNonAktif"));
    edtAirlines = memo(pnlDtl, "edtAirlines", 40);
    edtAkomodasi = memo(pnlDtl, "edtAkomodasi", 40);
    auto *priceRow = new QWidget(pnlDtl);
    auto *priceLayout = new QHBoxLayout(priceRow);
    priceLayout->setContentsMargins(0, 0, 0, 0);
    edtHarga = new MoneyEdit(priceRow);
    edtHarga->setObjectName(QStringLiteral("edtHarga"));
    edtHarga->setDecimals(2);
    cmbUang = new QComboBox(priceRow);
    cmbUang->setObjectName(QStringLiteral("cmbUang"));
    cmbUang->setMinimumWidth(150);
    priceLayout->addWidget(edtHarga, 1);
    priceLayout->addWidget(cmbUang);
    jnsPaket = MakeSearchField(pnlDtl, QStringLiteral("edtJnsPaket"), QStringLiteral("btnCariJnsPaket"));
    auto *quotaRow = new QWidget(pnlDtl);
    auto *quotaLayout = new QHBoxLayout(quotaRow);
    quotaLayout->setContentsMargins(0, 0, 0, 0);
    spnQuota = new QSpinBox(quotaRow);
    spnQuota->setObjectName(QStringLiteral("spnQuota"));
    // Quota is limited to 0..32767.
    spnQuota->setRange(0, 32767);
    chkSudahBerangkat = new QCheckBox(QStringLiteral("Sudah Berangkat"), quotaRow);
    chkSudahBerangkat->setObjectName(QStringLiteral("chkSudahBerangkat"));
    quotaLayout->addWidget(spnQuota);
    quotaLayout->addWidget(chkSudahBerangkat);
    quotaLayout->addStretch();
    tipeKamar = MakeSearchField(pnlDtl, QStringLiteral("edtTipeKamar"), QStringLiteral("btnCariTipeKamar"));
    dtpBerangkat = dateBox(pnlDtl, "dtpBerangkat");
    dtpPulang = dateBox(pnlDtl, "dtpPulang");

    grdMaskapai = new TLineGrid(pnlDtl);
    grdMaskapai->setObjectName(QStringLiteral("grdMaskapai"));
    grdMaskapai->setLines(maskapai);
    // "berangkat" with the drop-down arrow of its editor, and "Transit".
    grdMaskapai->setColumnWidths({0, 112, 64});
    grdMaskapai->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdMaskapai->setMinimumHeight(110);
    // The lambda builds the drop-down from the model's airline list each time it is called. The
    // airline id becomes the item's data and the name its text.
    grdMaskapai->setComboColumn(TPaketMaskapaiModel::ColMaskapai, [this] {
        std::vector<TComboDelegate::Item> items;
        for (const auto &[id, name] : maskapai->maskapaiList())
            items.emplace_back(name, QVariant(id));
        return items;
    });
    // The status choices carry no data value, only their text.
    grdMaskapai->setComboColumn(TPaketMaskapaiModel::ColStatus, [] {
        // Transit legs are marked with the check box.
        return std::vector<TComboDelegate::Item>{{QStringLiteral("berangkat"), QVariant()},
                                                 {QStringLiteral("pulang"), QVariant()}};
    });
    auto *lineButtons = new QWidget(pnlDtl);
    auto *lineLayout = new QHBoxLayout(lineButtons);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    btnTambahMaskapai = new QPushButton(Glyph(glInsert), QStringLiteral("Tambah Maskapai"), lineButtons);
    btnTambahMaskapai->setObjectName(QStringLiteral("btnTambahMaskapai"));
    btnHapusMaskapai = new QPushButton(Glyph(glDelete), QStringLiteral("Hapus Maskapai"), lineButtons);
    btnHapusMaskapai->setObjectName(QStringLiteral("btnHapusMaskapai"));
    for (QPushButton *b : {btnTambahMaskapai, btnHapusMaskapai}) {
        b->setAutoDefault(false);
        lineLayout->addWidget(b);
    }
    lineLayout->addStretch();

    dtlLayout->addRow(QStringLiteral("Nama"), edtNama);
    dtlLayout->addRow(QStringLiteral("Deskripsi"), edtDeskripsi);
    dtlLayout->addRow(QStringLiteral("Lama waktu"), edtLamaWaktu);
    dtlLayout->addRow(QString(), chkNonAktif);
    dtlLayout->addRow(QStringLiteral("Airlines"), edtAirlines);
    dtlLayout->addRow(QStringLiteral("Akomodasi"), edtAkomodasi);
    dtlLayout->addRow(QStringLiteral("Harga"), priceRow);
    dtlLayout->addRow(QStringLiteral("Jenis Paket"), jnsPaket.row);
    dtlLayout->addRow(QStringLiteral("Quota"), quotaRow);
    dtlLayout->addRow(QStringLiteral("Tipe Kamar"), tipeKamar.row);
    dtlLayout->addRow(QStringLiteral("Rencana Berangkat"), dtpBerangkat);
    dtlLayout->addRow(QStringLiteral("Rencana Pulang"), dtpPulang);
    dtlLayout->addRow(grdMaskapai);
    dtlLayout->addRow(lineButtons);

    fields->bindText(edtNama, QStringLiteral("nama"));
    fields->bindMemo(edtDeskripsi, QStringLiteral("deskripsi"));
    fields->bindText(edtLamaWaktu, QStringLiteral("lamawaktu"));
    fields->bindCheck(chkNonAktif, QStringLiteral("nonaktif"));
    fields->bindMemo(edtAirlines, QStringLiteral("airlines"));
    fields->bindMemo(edtAkomodasi, QStringLiteral("akomodasi"));
    fields->bindMoney(edtHarga, QStringLiteral("harga"));
    fields->bindLookup(cmbUang, QStringLiteral("kodeuang"),
                       QStringLiteral("select kodeuang, concat(kodeuang, ' - ', coalesce(namauang, '')) as tampil "
                                      "from matauang order by kodeuang"),
                       QStringLiteral("kodeuang"), QStringLiteral("tampil"));
    // The search edit is tied to the idjnspaket column, while bindDisplay shows the joined
    // jnspaket name in it.
    SetFieldWidget(jnsPaket.edit, QStringLiteral("idjnspaket"));
    fields->bindDisplay(jnsPaket.edit, QStringLiteral("jnspaket"));
    fields->bindInteger(spnQuota, QStringLiteral("quota"));
    fields->bindCheck(chkSudahBerangkat, QStringLiteral("berangkat"));
    SetFieldWidget(tipeKamar.edit, QStringLiteral("idtipekamar"));
    fields->bindDisplay(tipeKamar.edit, QStringLiteral("tipekamar"));
    fields->bindDate(dtpBerangkat, QStringLiteral("blnthnberangkat"));
    fields->bindDate(dtpPulang, QStringLiteral("jadwalpulang"));

    bindPick(jnsPaket, CariJnsPaket, [this](const TDataJnsPaket &picked) {
        // Both the id and the display name are set. The joined name is not read from the database
        // again until a refresh, so without it the edit would show the old kind.
        qryDaftar->setValue(QStringLiteral("idjnspaket"), picked.id);
        qryDaftar->setValue(QStringLiteral("jnspaket"), picked.nama);
    });
    bindPick(tipeKamar, CariTipeKamar, [this](const TDataTipeKamar &picked) {
        qryDaftar->setValue(QStringLiteral("idtipekamar"), picked.id);
        qryDaftar->setValue(QStringLiteral("tipekamar"), picked.nama);
    });
    // A change to either date computes lamawaktu again through updateLamaWaktu.
    connect(dtpBerangkat, &QDateEdit::dateChanged, this, [this] { updateLamaWaktu(); });
    connect(dtpPulang, &QDateEdit::dateChanged, this, [this] { updateLamaWaktu(); });
    connect(btnTambahMaskapai, &QPushButton::clicked, this, [this] {
        // Lines are added only in edit or insert. The new line's airline cell is opened for
        // editing at once.
        if (!qryDaftar->isEditing())
            return;
        const int row = maskapai->addLine();
        grdMaskapai->setCurrentIndex(maskapai->index(row, TPaketMaskapaiModel::ColMaskapai));
        grdMaskapai->setFocus();
        grdMaskapai->edit(grdMaskapai->currentIndex());
    });
    connect(btnHapusMaskapai, &QPushButton::clicked, this, [this] {
        // Removing a line needs edit mode and a selected cell; the line removed is the current
        // row.
        if (qryDaftar->isEditing() && grdMaskapai->currentIndex().isValid())
            maskapai->removeLine(grdMaskapai->currentIndex().row());
    });
}

void TfrmDataPaketPerjalanan::focusFirstField()
{
    edtNama->setFocus();
}

void TfrmDataPaketPerjalanan::applyFilter()
{
    QStringList terms;
    // An unchecked box hides those rows. With both checked the terms are empty and the filter text
    // is empty too.
    if (!chkBerangkat->isChecked())
        terms << QStringLiteral("berangkat=0");
    if (!chkTidakAktif->isChecked())
        terms << QStringLiteral("nonaktif=0");
    SetFilterText(terms.join(QStringLiteral(" and ")));
}

void TfrmDataPaketPerjalanan::_RefreshExecute()
{
    // The base refresh runs first. The airline names are then read again, and the lines are
    // reloaded only when no row is being edited.
    TfrmDataDtl::_RefreshExecute();
    if (KxDB && KxDB->FDBCon->isOpen())
        maskapai->setMaskapaiList(LoadMaskapaiList(*KxDB->FDBCon));
    if (!qryDaftar->isEditing()) {
        loadMaskapai();
        loadFasilitasGrid();
    }
}

QVariant TfrmDataPaketPerjalanan::currentId() const
{
    // Null for a closed dataset, when there is no current record, or for a row being inserted,
    // which has no stored id yet. A stored id is returned as a long long.
    if (!qryDaftar->isOpen() || qryDaftar->recNo() < 0 || qryDaftar->state() == TKxDataset::Insert)
        return QVariant();
    const QVariant id = qryDaftar->value(QStringLiteral("idpakettravel"));
    return id.isNull() ? QVariant() : QVariant(id.toLongLong());
}

void TfrmDataPaketPerjalanan::loadMaskapai()
{
    if (!KxDB)
        return;
    // A failed read leaves the grid empty rather than breaking the row move.
    try {
        // A null currentId() is passed on to LoadPaketMaskapai as it is.
        maskapai->setLines(LoadPaketMaskapai(*KxDB->FDBCon, currentId()));
    } catch (const std::exception &) {
        maskapai->setLines({});
    }
}

void TfrmDataPaketPerjalanan::loadFasilitasGrid()
{
    const QVariant id = currentId();
    if (!m_fasilitas->connection())
        return;
    try {
        // With no package id, 0 is bound for :id. The dataset is closed and opened again so the
        // new parameter is used.
        m_fasilitas->setParam(QStringLiteral("id"), id.isNull() ? QVariant(0) : id);
        m_fasilitas->close();
        m_fasilitas->open();
    } catch (const std::exception &) {
        // A failed read closes the dataset, so the facilities grid shows nothing.
        m_fasilitas->close();
    }
}

void TfrmDataPaketPerjalanan::stateChanged()
{
    TfrmDataDtl::stateChanged();
    const bool editing = qryDaftar->isEditing();
    // A change starts from the airlines stored now; a new package has none.
    if (qryDaftar->state() == TKxDataset::Insert)
        maskapai->setLines({});
    else
        loadMaskapai();
    maskapai->setEditable(editing);
    // The filter boxes and the facilities button are locked while a row is edited, because using
    // them would refresh the list or open another window.
    chkBerangkat->setEnabled(!editing);
    chkTidakAktif->setEnabled(!editing);
    btnFasilitas->setEnabled(!editing && HasRight(miFasilitasPaket, rmInsert));
}

void TfrmDataPaketPerjalanan::updateLamaWaktu()
{
    if (!qryDaftar->isEditing())
        return;
    // When LamaWaktu returns an empty text, the lamawaktu column is left as it is.
    const QString lama = LamaWaktu(dtpBerangkat->date(), dtpPulang->date());
    if (!lama.isEmpty())
        qryDaftar->setValue(QStringLiteral("lamawaktu"), lama);
}

void TfrmDataPaketPerjalanan::takePendingAirline()
{
    // A line still open in the airline grid is taken as it stands: its
    // editor hands over its value when it loses the focus.
    if (QWidget *focus = QApplication::focusWidget(); focus && focus != grdMaskapai && grdMaskapai->isAncestorOf(focus))
        grdMaskapai->setFocus();
}

void TfrmDataPaketPerjalanan::editFasilitas()
{
    const QVariant id = currentId();
    // Facilities need a stored package and no edit in progress. The callback passed to
    // EditFasilitasPaket refreshes the list.
    if (id.isNull() || qryDaftar->isEditing())
        return;
    EditFasilitasPaket(id, [this] { RunGuarded(this, [this] { _RefreshExecute(); }, qryDaftar); }, this);
}

// ---------------------------------------------------------------- openers

void ShowDataPaketPerjalanan()
{
    ShowListForm<TfrmDataPaketPerjalanan>(miPaketPerjalanan);
}

bool CariPaketPerjalanan(const QString &text, TDataPaketPerjalanan &result)
{
    // Reset so that a cancelled pick leaves a record with no id.
    result = TDataPaketPerjalanan();
    auto form = std::make_unique<TfrmDataPaketPerjalanan>();
    TKxDataset *row = RunPicker(form.get(), text, miPaketPerjalanan);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idpakettravel"));
    result.nama = row->text(QStringLiteral("nama"));
    result.deskripsi = row->text(QStringLiteral("deskripsi"));
    result.jnsPaket = row->text(QStringLiteral("jnspaket"));
    result.kodeUang = row->text(QStringLiteral("kodeuang"));
    result.lamaWaktu = row->text(QStringLiteral("lamawaktu"));
    result.harga = row->asDecimal(QStringLiteral("harga"));
    result.kursJual = row->asDecimal(QStringLiteral("kursjual"));
    result.blnThnBerangkat = row->value(QStringLiteral("blnthnberangkat")).toDate();
    result.bulanKe = int(row->asInteger(QStringLiteral("bulanke")));
    result.quota = int(row->asInteger(QStringLiteral("quota")));
    result.idTipeKamar = row->value(QStringLiteral("idtipekamar"));
    // The return value comes from the record's assigned(), not only from whether a row was picked.
    return result.assigned();
}

TDataPaketPerjalanan CariPaketPerjalanan(const QString &text)
{
    TDataPaketPerjalanan result;
    // This overload drops the success flag; the caller judges the returned record itself.
    CariPaketPerjalanan(text, result);
    return result;
}
