/*
 * Builds and edits the rooming list of one travel package: the hotel, room type, room number and
 * note of each pilgrim for each stay of the itinerary. A package is picked or loaded into the
 * header, and its stays fill the left grid. Proses either builds fresh rows or, after
 * confirmation, loads the saved ones. All rows live in m_rows, while the right grid shows only the
 * selected stay's rows. m_shown maps each shown line back to m_rows, and keepStayRows copies edits
 * back before the stay changes or rows are read. One shared non-modal instance can also serve as a
 * read-only viewer.
 */
#include "departure/FormTransRoomingList.h"

#include "access/MenuIndex.h"
#include "departure/FormCariPenjadwalan.h"
#include "departure/JadwalService.h"
#include "forms/ComboDelegate.h"
#include "forms/FormParts.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/ScreenRegistry.h"
#include "reports/PrintDocument.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/RowReader.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Column positions of the rooming grid, in the order buildModels creates them; used to attach the
// combo editors.
enum RoomingColumn { RoomColNama, RoomColHotel, RoomColTipe, RoomColNomor, RoomColKeterangan };

QString longDate(const QDateTime &value)
{
    // An invalid date gives an empty string, so a missing schedule leaves the field blank.
    return value.isValid() ? FormatDateTimeID(QStringLiteral("dd MMMM yyyy"), value) : QString();
}

QPointer<TfrmTransRoomingList> &openViewer()
{
    // One viewer shared across calls. The QPointer turns null once the window is deleted, which
    // happens on close because of WA_DeleteOnClose.
    static QPointer<TfrmTransRoomingList> viewer;
    return viewer;
}

} // namespace

TfrmTransRoomingList::TfrmTransRoomingList(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Form Roominglist"), ActionIcon(QStringLiteral("_RoomingList")));
    resize(1100, 660);
    buildModels();

    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);
    buildHeader(layout);
    buildGrids(layout);

    // Room types are read once per form into m_tipeKamar. They feed both the type combo and the
    // check in the type setter, so without an open connection no type can be chosen.
    if (KxDB && KxDB->FDBCon->isOpen()) {
        RunGuarded(this, [this] {
            const auto rows = KxDB->OpenReadOnlyQuery(QStringLiteral("select idtipekamar, nama from tipekamar"));
            for (int r = 0; r < rows->recordCount(); ++r)
                m_tipeKamar.insert(rows->valueAt(r, 0).toLongLong(), rows->textAt(r, 1));
        });
    }

    // The search keeps the package shown as its keyword.
    bindPick<TCariPenjadwalan>(
        paket,
        [this](const QString &text, TCariPenjadwalan &picked) {
            // j.berangkat=0 limits the search to packages not yet marked as left. With no typed
            // text, the name already in the field is the keyword.
            return CariPenjadwalan(QStringLiteral("and j.berangkat=0"), text.isEmpty() ? paket.edit->text() : text, picked);
        },
        [this](const TCariPenjadwalan &picked) {
            // showPaket only shows the package; rows are built by Proses, so focus moves there
            // next.
            showPaket(picked.idPaket);
            setEntryStarted(true);
            btnProses->setFocus();
        });
    connect(btnProses, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { proses(); }); });
    connect(btnReset, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { _OnClearForm(); }); });
    // Moving to another stay row swaps the rooming grid to that stay's rows.
    connect(grdStay->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { selectStay(current.row()); });
    // Any edit to a rooming line marks the entry as started.
    connect(rooming, &QAbstractItemModel::dataChanged, this, [this] { setEntryStarted(true); });
}

void TfrmTransRoomingList::buildModels()
{
    stays = new TLineModel<TStay>(
        {
            {QStringLiteral("Tanggal"), [](const TStay &s) { return QVariant(s.tglAwal); }, {}, TLineFormat::Date},
            {QStringLiteral("Sampai Tgl"), [](const TStay &s) { return QVariant(s.tglAkhir); }, {}, TLineFormat::Date},
            {QStringLiteral("Kota"), [](const TStay &s) { return QVariant(s.kota); }},
            {QStringLiteral("Hotel"), [](const TStay &s) { return QVariant(s.hotel); }},
        },
        this);
    stays->setReadOnly(true);
    rooming = new TLineModel<TRoomingLine>(
        {
            {QStringLiteral("Nama"), [](const TRoomingLine &l) { return QVariant(l.namaPeserta); }},
            {QStringLiteral("Nama Hotel"), [](const TRoomingLine &l) { return QVariant(l.namaHotel); },
             [this](TRoomingLine &l, const QVariant &v) {
                 // A hotel is accepted only if its id is among the current stay's choices, and the
                 // name is taken from that choice. Any other id returns false with the line
                 // unchanged.
                 for (const auto &[name, id] : hotelChoices())
                     if (id.toLongLong() == v.toLongLong()) {
                         l.idHotel = id.toLongLong();
                         l.namaHotel = name;
                         return true;
                     }
                 return false;
             },
             TLineFormat::Text, QStringLiteral("roominglist.idhotel")},
            {QStringLiteral("Tipe Kamar"), [](const TRoomingLine &l) { return QVariant(l.tipeKamar); },
             [this](TRoomingLine &l, const QVariant &v) {
                 const qint64 id = v.toLongLong();
                 // Only ids read from tipekamar are accepted.
                 if (!m_tipeKamar.contains(id))
                     return false;
                 l.idTipeKamar = id;
                 l.tipeKamar = m_tipeKamar.value(id);
                 return true;
             },
             TLineFormat::Text, QStringLiteral("roominglist.idtipekamar")},
            {QStringLiteral("No.Kamar"), [](const TRoomingLine &l) { return QVariant(l.noKamar); },
             [](TRoomingLine &l, const QVariant &v) {
                 // Over 20 characters after trimming is refused rather than cut. " A-101 " is
                 // stored as "A-101".
                 if (v.toString().trimmed().size() > 20)
                     return false;
                 l.noKamar = v.toString().trimmed();
                 return true;
             },
             TLineFormat::Text, QStringLiteral("roominglist.nokamar")},
            {QStringLiteral("Keterangan"), [](const TRoomingLine &l) { return QVariant(l.keterangan); },
             [](TRoomingLine &l, const QVariant &v) {
                 // Notes longer than 60 characters are cut, not refused.
                 l.keterangan = v.toString().left(60);
                 return true;
             },
             TLineFormat::Text, QStringLiteral("roominglist.keterangan")},
        },
        this);
    rooming->setLinesEditable(false);

}

void TfrmTransRoomingList::buildHeader(QVBoxLayout *layout)
{
    grpPaket = new QGroupBox(QStringLiteral("Paket perjalanan"), pnlTrans);
    auto *header = new QGridLayout(grpPaket);
    paket = MakeSearchField(grpPaket, QStringLiteral("edtPaket"), QStringLiteral("btnCariPaket"));
    edtBerangkat = MakeReadOnlyEdit(grpPaket, QStringLiteral("edtBerangkat"));
    edtPulang = MakeReadOnlyEdit(grpPaket, QStringLiteral("edtPulang"));
    edtPesawatBerangkat = MakeReadOnlyEdit(grpPaket, QStringLiteral("edtPesawatBerangkat"));
    edtPesawatPulang = MakeReadOnlyEdit(grpPaket, QStringLiteral("edtPesawatPulang"));
    btnProses = new QPushButton(Glyph(glProcess), QStringLiteral("Proses"), grpPaket);
    btnProses->setObjectName(QStringLiteral("btnProses"));
    btnReset = new QPushButton(Glyph(glRefresh), QStringLiteral("Ulang"), grpPaket);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setToolTip(QStringLiteral("Kosongkan form dan pilih paket lain"));
    // With autoDefault off, a focused button does not become the dialog's default button, so Enter
    // does not press it.
    for (QPushButton *b : {btnProses, btnReset})
        b->setAutoDefault(false);
    header->addWidget(new QLabel(QStringLiteral("Paket perjalanan"), grpPaket), 0, 0);
    header->addWidget(paket.row, 0, 1, 1, 3);
    header->addWidget(btnProses, 0, 4);
    header->addWidget(btnReset, 0, 5);
    header->addWidget(new QLabel(QStringLiteral("Berangkat"), grpPaket), 1, 0);
    header->addWidget(edtBerangkat, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("Pesawat Berangkat"), grpPaket), 1, 2);
    header->addWidget(edtPesawatBerangkat, 1, 3);
    header->addWidget(new QLabel(QStringLiteral("Pulang"), grpPaket), 2, 0);
    header->addWidget(edtPulang, 2, 1);
    header->addWidget(new QLabel(QStringLiteral("Pesawat Pulang"), grpPaket), 2, 2);
    header->addWidget(edtPesawatPulang, 2, 3);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    layout->addWidget(grpPaket);
    SetFieldWidget(paket.edit, QStringLiteral("idpakettravel"));

}

void TfrmTransRoomingList::buildGrids(QVBoxLayout *layout)
{
    auto *grids = new QHBoxLayout;
    auto *stayBox = new QVBoxLayout;
    stayBox->addWidget(MakeCaption(pnlTrans, QStringLiteral("Jadwal Kunjungan ")));
    grdStay = MakeLineGrid(pnlTrans, QStringLiteral("grdStay"), stays);
    // Single whole-row selection, because the current row drives selectStay.
    grdStay->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdStay->setSelectionMode(QAbstractItemView::SingleSelection);
    grdStay->setColumnWidths({82, 82, 80, 0});
    stayBox->addWidget(grdStay);
    auto *roomingBox = new QVBoxLayout;
    roomingBox->addWidget(MakeCaption(pnlTrans, QStringLiteral("Rooming List ")));
    grdRooming = MakeLineGrid(pnlTrans, QStringLiteral("grdRooming"), rooming);
    grdRooming->setColumnWidths({180, 170, 90, 75, 0});
    // The choices are given as a function, so they are worked out from the stay selected when it
    // is called.
    grdRooming->setComboColumn(RoomColHotel, [this] { return hotelChoices(); });
    grdRooming->setComboColumn(RoomColTipe, [this] {
        std::vector<TComboDelegate::Item> items;
        for (auto it = m_tipeKamar.cbegin(); it != m_tipeKamar.cend(); ++it)
            items.emplace_back(it.value(), QVariant(it.key()));
        // Sorted by type name, so the list does not depend on the map's key order.
        std::sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        return items;
    });
    roomingBox->addWidget(grdRooming);
    grids->addLayout(stayBox, 3);
    grids->addLayout(roomingBox, 5);
    layout->addLayout(grids, 1);
    chkCetak = new QCheckBox(QStringLiteral("Cetak"), pnlTrans);
    chkCetak->setObjectName(QStringLiteral("chkCetak"));
    chkCetak->setChecked(true);
    layout->addWidget(chkCetak);

}

std::vector<std::pair<QString, QVariant>> TfrmTransRoomingList::hotelChoices() const
{
    // Returns (name, id) pairs of the hotels for the selected stay. The list is empty when there
    // is no valid stay, no package or no database.
    std::vector<std::pair<QString, QVariant>> items;
    if (m_stay < 0 || m_stay >= stays->lineCount() || m_idPaket <= 0 || !KxDB)
        return items;
    for (const auto &[id, name] : HotelsOfStay(*KxDB->FDBCon, m_idPaket, stays->line(m_stay)))
        items.emplace_back(name, QVariant(id));
    return items;
}

void TfrmTransRoomingList::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    m_idPaket = 0;
    m_built = false;
    paket.edit->clear();
    for (QLineEdit *e : {edtBerangkat, edtPulang, edtPesawatBerangkat, edtPesawatPulang})
        e->clear();
    stays->setLines({});
    setRows({});
    paket.button->setEnabled(true);
    btnProses->setEnabled(true);
    chkCetak->setChecked(true);
    // Reapplies viewer mode after the enabling above. A viewer keeps its header disabled and Cetak
    // unticked.
    setViewer(m_viewer);
}

void TfrmTransRoomingList::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    // The key is the package id. Saved rooming is loaded at once, with no need for Proses.
    showPaket(documentKey().toLongLong());
    loadRooming();
}

void TfrmTransRoomingList::showPaket(qint64 idPaket)
{
    // Shows the header and stays of the package and clears the rooming rows. m_built goes false,
    // so Proses or loadRooming must run before a save. In viewer mode Proses stays disabled.
    const auto row = KxDB->OpenReadOnlyQuery(
        QStringLiteral(" select j.idpakettravel, j.nama namapaket , j.jadwalberangkat, j.jadwalpulang , "
                       "j.pesawatberangkat, j.pesawatpulang from pakettravel j where j.idpakettravel=%1")
            .arg(idPaket));
    if (row->isEmpty()) {
        m_idPaket = 0;
        paket.edit->clear();
        ShowMsg(QStringLiteral("Data tidak ditemukan"), true);
    }
    m_idPaket = idPaket;
    m_built = false;
    const TKxRowReader in(*row);
    paket.edit->setText(in.text(0, "namapaket"));
    edtBerangkat->setText(longDate(in.dateTime(0, "jadwalberangkat")));
    edtPulang->setText(longDate(in.dateTime(0, "jadwalpulang")));
    edtPesawatBerangkat->setText(in.text(0, "pesawatberangkat"));
    edtPesawatPulang->setText(in.text(0, "pesawatpulang"));
    stays->setLines(LoadStays(*KxDB->FDBCon, idPaket));
    setRows({});
    btnProses->setEnabled(!m_viewer);
}

void TfrmTransRoomingList::setRows(std::vector<TRoomingLine> rows)
{
    // m_shown and m_stay are reset before the grid is cleared, so the selectStay below has nothing
    // to copy into the new rows. It then selects the first stay, which fills the grid. With no
    // stays the grid stays empty.
    m_rows = std::move(rows);
    m_shown.clear();
    m_stay = -1;
    rooming->setLines({});
    if (stays->lineCount() > 0) {
        grdStay->setCurrentIndex(stays->index(0, 0));
        selectStay(0);
    }
}

void TfrmTransRoomingList::keepStayRows()
{
    for (std::size_t i = 0; i < m_shown.size() && i < std::size_t(rooming->lineCount()); ++i)
        m_rows[m_shown[i]] = rooming->line(int(i));
}

void TfrmTransRoomingList::selectStay(int row)
{
    // Keeps the previous stay's edits, then shows the rows whose start and end dates both equal
    // those of the stay at row. An out-of-range row, such as -1, shows none.
    keepStayRows();
    m_stay = row;
    m_shown.clear();
    std::vector<TRoomingLine> shown;
    if (row >= 0 && row < stays->lineCount()) {
        const TStay &stay = stays->line(row);
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].tglAwal == stay.tglAwal && m_rows[i].tglAkhir == stay.tglAkhir) {
                m_shown.push_back(i);
                shown.push_back(m_rows[i]);
            }
    }
    // The modified flag is carried across setLines, so switching stays does not change it.
    const bool modified = rooming->modified();
    rooming->setLines(std::move(shown));
    rooming->setModified(modified);
}

std::vector<TRoomingLine> TfrmTransRoomingList::allRows()
{
    // Copies the grid back first so that edits to the shown stay are included.
    keepStayRows();
    return m_rows;
}

// A package is required. If rooming is already saved, a yes loads it and a no leaves the form as
// it is. Otherwise the stays are reloaded, fresh rows are built, and the package search and Proses
// are locked.
void TfrmTransRoomingList::proses()
{
    CheckRequired(paket.edit, QStringLiteral("Paket perjalanan"), m_idPaket <= 0);
    if (RoomingExists(*KxDB->FDBCon, m_idPaket)) {
        if (!Confirm(QStringLiteral("Sudah ada proses rooming untuk data ini\r\nUbah data?")))
            return;
        loadRooming();
        return;
    }
    stays->setLines(LoadStays(*KxDB->FDBCon, m_idPaket));
    setRows(BuildRooming(*KxDB->FDBCon, m_idPaket));
    m_built = true;
    btnProses->setEnabled(false);
    paket.button->setEnabled(false);
    setEntryStarted(true);
}

void TfrmTransRoomingList::loadRooming()
{
    stays->setLines(LoadStays(*KxDB->FDBCon, m_idPaket));
    setRows(LoadRooming(*KxDB->FDBCon, m_idPaket));
    // m_built lets validation accept these rows; Proses and package search are locked, as after
    // building.
    m_built = true;
    btnProses->setEnabled(false);
    paket.button->setEnabled(false);
}

void TfrmTransRoomingList::setViewer(bool on)
{
    m_viewer = on;
    SetViewOnly(on);
    grpPaket->setEnabled(!on);
    rooming->setReadOnly(on);
    chkCetak->setVisible(!on);
    if (on)
        chkCetak->setChecked(false);
}

void TfrmTransRoomingList::_OnValidasiInput()
{
    if (grdRooming->isAncestorOf(QApplication::focusWidget()))
        grdRooming->setFocus();
    // m_built must be set by Proses or by loading; a picked package alone fails this check.
    CheckRequired(paket.edit, QStringLiteral("Penjadwalan"), m_idPaket <= 0 || !m_built);
    ValidateRoomingRows(allRows());
}

void TfrmTransRoomingList::_OnSave(TKxConnection &connection)
{
    SaveRooming(connection, m_idPaket, allRows());
}

void TfrmTransRoomingList::_OnPrint()
{
    // Prints only when Cetak is ticked and a package is loaded. A viewer unticks and hides Cetak,
    // so it does not print.
    if (chkCetak->isChecked() && m_idPaket > 0)
        PrintDocument(dkRoomingList, m_idPaket, 0);
}

int ShowTransRoomingList(const QVariant &idPaket, const std::function<void()> &afterSaved, QWidget *owner)
{
    auto *form = new TfrmTransRoomingList(owner);
    // The form closes after saving only when the caller passed a callback.
    form->setCloseAfterSave(bool(afterSaved));
    // A null or non-positive id opens the form with no key; 15 gives key 15.
    const QVariant key = idPaket.isNull() || idPaket.toLongLong() <= 0 ? QVariant() : QVariant(idPaket.toLongLong());
    return ShowTransaksiForm(form, miRoomingList, key, [afterSaved] {
        ShowInfo(QStringLiteral("Data berhasil disimpan"));
        if (afterSaved)
            afterSaved();
    });
}

TfrmTransRoomingList *ShowRoomingListView(QWidget *owner, const QVariant &idPaket, bool create)
{
    // Reuses the open viewer if there is one. Otherwise a new one is made only when create is
    // true; if not, the function returns nullptr. The new viewer is non-modal, a tool window,
    // deleted when closed, and read-only.
    QPointer<TfrmTransRoomingList> &viewer = openViewer();
    if (!viewer) {
        if (!create)
            return nullptr;
        viewer = new TfrmTransRoomingList(owner);
        viewer->setModal(false);
        viewer->setWindowFlag(Qt::Tool, true);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setViewer(true);
    }
    TfrmTransRoomingList *form = viewer;
    // The package is loaded under RunGuarded. If loading fails, the form is returned without being
    // shown again.
    if (!RunGuarded(form, [form, idPaket] {
            form->setDocumentKey(idPaket.toLongLong());
            form->start();
        }))
        return form;
    form->show();
    PlaceAsViewer(form);
    form->show();
    form->raise();
    return form;
}
