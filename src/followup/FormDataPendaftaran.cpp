/*
 * Builds and runs the registration list, and in elimination mode the same list for the elimination
 * screen. The constructor assembles the option panel's filters, a fixed-width detail panel and a
 * follow-up tool bar, then sets the list statement. filter() gathers the option panel into a
 * TPendaftaranListFilter, applyCondition() turns it into the statement, and _FilterExecute() runs
 * it and refreshes the detail panel. Each follow-up screen gets refreshKeepingPlace() as its
 * completion callback, so the list is re-filtered when that screen finishes. The current row comes
 * from currentId(), and the dataset signals keep the detail panel in step with it.
 */
#include "followup/FormDataPendaftaran.h"

#include "access/MenuIndex.h"
#include "forms/AllOrOneFilter.h"
#include "forms/CheckColumnDelegate.h"
#include "forms/DataGrid.h"
#include "forms/DateRangePanel.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "forms/SheetFileDialog.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "followup/FormTransPindahPaket.h"
#include "registration/PaymentScreens.h"
#include "followup/FormTransBeriFasilitas.h"
#include "registration/FormTransPendaftaran.h"
#include "followup/FormTransUpdateDokumen.h"
#include "registration/RegistrationDocuments.h"
#include "registration/RegistrationService.h"
#include "registration/SiskopatuhSheet.h"
#include "reports/PrintDocument.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"
#include "units/SqlLiterals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shown through ShowError when canDelete() or canPrint() refuses the user.
const QString NoRight = QStringLiteral("Anda tidak diperkenankan mengakses menu ini");
// The error text of a failed print is appended after this prefix by printGuarded.
const QString CannotPrint = QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ");

// Makes a status filter whose items are, in order, the "no" caption, the "yes" caption and
// "Abaikan". filter() passes currentIndex() on unchanged, so the index follows that order: 0 for
// the "no" caption and 1 for the "yes" caption.
QComboBox *statusBox(QWidget *parent, const QString &name, const QString &no, const QString &yes)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems({no, yes, QStringLiteral("Abaikan")});
    box->setCurrentIndex(scAbaikan);
    return box;
}

// The detail panel's status boxes only display the current row's flags. They are disabled so the
// user cannot tick them.
QCheckBox *statusCheck(QWidget *parent, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setEnabled(false);
    return box;
}

// A print that fails says so and leaves the list as it was.
void printGuarded(const std::function<void()> &print)
{
    // An EAbort passes quietly, so a print the user cancels shows no message. Any other
    // std::exception is reported with its text and is not rethrown.
    try {
        print();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ShowMsg(CannotPrint + ExceptionText(e));
    }
}

} // namespace

// The public constructor always builds the plain registration list. Only a subclass can ask for
// elimination mode, through the protected constructor.
TfrmDataPendaftaran::TfrmDataPendaftaran(QWidget *parent)
    : TfrmDataPendaftaran(false, parent)
{
}

TfrmDataPendaftaran::TfrmDataPendaftaran(bool eliminasi, QWidget *parent)
    : TfrmDataTrans(parent)
    , m_eliminasi(eliminasi)
{
    // build() reads m_eliminasi throughout, so it must run after the initializer has set it.
    build();
}

void TfrmDataPendaftaran::build()
{
    // Object name, title, menu index and action captions all depend on the mode. This lets both
    // lists share one class.
    setObjectName(m_eliminasi ? QStringLiteral("frmDataEliminasiPeserta") : QStringLiteral("frmDataPendaftaran"));
    SetTitle(m_eliminasi ? QStringLiteral("Data Eliminasi Peserta") : QStringLiteral("Data Pendaftaran"),
             ActionIcon(QStringLiteral("_DataPendaftaran")));
    resize(1200, 640);
    SetSQL(PendaftaranListBaseSql(m_eliminasi));
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("Nomor"), 110},
                {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 100},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama Peserta")},
                {QStringLiteral("namapaket"), QStringLiteral("Nama Paket")},
                {QStringLiteral("blnthnberangkat"), QStringLiteral("Rencana"), 120},
                {QStringLiteral("pembimbing"), QStringLiteral("Pembimbing"), 80, Qt::AlignCenter}});
    // Shows the "pembimbing" column as a check box rather than its raw value.
    ShowAsCheckColumn(dbgDaftar, QStringLiteral("pembimbing"));
    SetMenuIndex(m_eliminasi ? miEliminasiPeserta : miPendaftaran);
    SetAuditTable(QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran"));
    // The elimination list reuses Insert as "Pindah Paket" and Delete as "Batalkan". It hides
    // editing, viewing and receipt printing. A report is set only for the registration list.
    if (m_eliminasi) {
        _Insert->setText(QStringLiteral("&Pindah Paket"));
        _Delete->setText(QStringLiteral("&Batalkan"));
        _Edit->setVisible(false);
        _Lihat->setVisible(false);
        _Reprint->setVisible(false);
        _LayoutNota->setVisible(false);
    } else {
        _Insert->setText(QStringLiteral("&Daftar Baru"));
        _Edit->setText(QStringLiteral("&Ubah"));
        _Delete->setText(QStringLiteral("&Hapus"));
        _Lihat->setVisible(true);
        SetReport(ReportDir() + QStringLiteral("DataPendaftaran.fr3"), QStringLiteral("Pendaftaran"));
    }
    // Run after the mode branch, so the option panel's buttons carry the captions just chosen.
    btnOptTambah->setText(_Insert->text());
    btnOptHapus->setText(_Delete->text());
    btnOptUbah->setText(_Edit->text());
    buildFilters();
    buildDetail();
    buildToolBar();
    // After each reload, the display formats are applied to the new columns and the detail panel
    // is redrawn for whichever row is now current.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        SetDisplayFormat(*qryDaftar, QStringLiteral("tanggal"), QStringLiteral("dd MMM yyyy"));
        SetDisplayFormat(*qryDaftar, QStringLiteral("blnthnberangkat"), QStringLiteral("MMMM yyyy"));
        showDetail();
    });
    // The panel follows the current row (mouse, arrow keys, search) and
    // shows it again when its values change.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { showDetail(); });
    connect(qryDaftar, &TKxDataset::rowChanged, this, [this] { showDetail(); });
    // Sets the first list statement from the filters' starting state. It must run after
    // buildFilters(), because filter() reads those widgets.
    applyCondition();
}

void TfrmDataPendaftaran::buildFilters()
{
    // The date choice and the last two status filters exist only on the registration list. That is
    // why they stay nullptr in elimination mode and filter() checks the mode before reading them.
    auto *filter = new QWidget(pnlOption);
    auto *layout = new QFormLayout(filter);
    layout->setContentsMargins(0, 8, 0, 0);
    if (!m_eliminasi) {
        cmbTampilkan = new QComboBox(filter);
        cmbTampilkan->setObjectName(QStringLiteral("cmbTampilkan"));
        cmbTampilkan->addItems({QStringLiteral("Filter tanggal"), QStringLiteral("Abaikan tanggal")});
        // The long caption on a line of its own: the option panel is narrow.
        layout->addRow(new QLabel(QStringLiteral("Tampilkan data pendaftaran"), filter));
        layout->addRow(cmbTampilkan);
        // Choosing a date mode also resets the status filters; see tampilkanChanged().
        connect(cmbTampilkan, &QComboBox::activated, this, [this] { tampilkanChanged(); });
    }
    semuaPaket = new TAllOrOneFilter(filter, QStringLiteral("Semua Paket"), QStringLiteral("chkSemuaPaket"),
                                     QStringLiteral("edtPaket"), QStringLiteral("btnPaket"));
    // chkSemuaPaket and paket are kept as members so the rest of the form can read the package
    // filter without going through semuaPaket.
    chkSemuaPaket = semuaPaket->all;
    paket = semuaPaket->field;
    layout->addRow(QStringLiteral("Paket perjalanan "), chkSemuaPaket);
    layout->addRow(paket.row);
    cmbPaspor = statusBox(filter, QStringLiteral("cmbPaspor"), QStringLiteral("Belum Diisi"), QStringLiteral("Sudah Ada"));
    cmbFasilitas = statusBox(filter, QStringLiteral("cmbFasilitas"), QStringLiteral("Belum diberikan"),
                             QStringLiteral("Sudah diberikan"));
    cmbPembayaran = statusBox(filter, QStringLiteral("cmbPembayaran"), QStringLiteral("Belum lunas"), QStringLiteral("Sudah lunas"));
    layout->addRow(QStringLiteral("Data paspor"), cmbPaspor);
    layout->addRow(QStringLiteral("Fasilitas"), cmbFasilitas);
    layout->addRow(QStringLiteral("Pembayaran"), cmbPembayaran);
    // Collects every status box that exists in this mode. The loop below can then connect each one
    // to the same re-filter.
    QList<QComboBox *> boxes{cmbPaspor, cmbFasilitas, cmbPembayaran};
    if (!m_eliminasi) {
        cmbPenjadwalan = statusBox(filter, QStringLiteral("cmbPenjadwalan"), QStringLiteral("Belum dijadwal"),
                                   QStringLiteral("Sudah dijadwal"));
        cmbKeberangkatan = statusBox(filter, QStringLiteral("cmbKeberangkatan"), QStringLiteral("Belum berangkat"),
                                     QStringLiteral("Sudah berangkat"));
        layout->addRow(QStringLiteral("Penjadwalan"), cmbPenjadwalan);
        layout->addRow(QStringLiteral("Keberangkatan"), cmbKeberangkatan);
        boxes << cmbPenjadwalan << cmbKeberangkatan;
    }
    // Under the buttons and the period the filters scroll when the window
    // is low (1366x768) instead of being squeezed.
    auto *scroll = new QScrollArea(pnlOption);
    scroll->setObjectName(QStringLiteral("scrFilter"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(filter);
    // Inserted before the last item of the option panel's layout, with stretch 100. The scroll
    // area therefore takes the panel's spare height.
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, scroll, 100);
    for (QComboBox *box : boxes)
        connect(box, &QComboBox::activated, this, [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); });
    // The package field searches through CariPaketPerjalanan and stores the picked package's id
    // and name as the filter's choice.
    semuaPaket->bindPick<TDataPaketPerjalanan>(
        [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [](const TDataPaketPerjalanan &picked) { return TAllOrOneFilter::Choice{picked.id, picked.nama}; });
    // Any change to the package choice, including switching "Semua Paket", re-runs the filter.
    connect(semuaPaket, &TAllOrOneFilter::changed, this,
            [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); });
}

void TfrmDataPendaftaran::buildDetail()
{
    auto *detail = new QGroupBox(QStringLiteral("Detail "), this);
    detail->setObjectName(QStringLiteral("pnlDetail"));
    detail->setFixedWidth(260);
    auto *layout = new QVBoxLayout(detail);
    layout->addWidget(new QLabel(QStringLiteral("Biaya data pendaftaran terpilih "), detail));
    // Two columns: the currency code and the amount, shown in money format. showDetail() fills
    // them for the current row.
    m_biaya = new TLineModel<TBiayaLine>(
        {
            {QStringLiteral("Uang"), [](const TBiayaLine &l) { return QVariant(l.kodeUang); }},
            {QStringLiteral("Biaya"), [](const TBiayaLine &l) { return QVariant::fromValue(l.biaya); }, nullptr,
             TLineFormat::Money},
        },
        this);
    grdBiaya = new TLineGrid(detail);
    grdBiaya->setObjectName(QStringLiteral("grdBiaya"));
    grdBiaya->setLines(m_biaya);
    grdBiaya->setReadOnly(true);
    // The amount column gets width 0, so only the currency column has a fixed width.
    grdBiaya->setColumnWidths({60, 0});
    grdBiaya->setMaximumHeight(140);
    layout->addWidget(grdBiaya);
    layout->addWidget(new QLabel(QStringLiteral("Status data terpilih "), detail));
    chkLunas = statusCheck(detail, QStringLiteral("Pembayaran sudah lunas"));
    chkPaspor = statusCheck(detail, QStringLiteral("Data paspor sudah lengkap/diisi"));
    chkJadwal = statusCheck(detail, QStringLiteral("Sudah dijadwalkan"));
    chkBerangkat = statusCheck(detail, QStringLiteral("Sudah diberangkatkan"));
    chkFasilitas = statusCheck(detail, QStringLiteral("Fasilitas sudah diberikan semua"));
    chkFasilitas->setToolTip(QStringLiteral("Semua fasilitas sudah diberikan, atau pendaftaran tidak mendapat fasilitas"));
    for (QCheckBox *box : {chkLunas, chkPaspor, chkJadwal, chkBerangkat, chkFasilitas}) {
        // Keeps the disabled boxes' captions in the normal text colour, so they stay readable.
        box->setStyleSheet(QStringLiteral("QCheckBox:disabled { color: palette(text); }"));
        layout->addWidget(box);
    }
    layout->addStretch();
    dataLayout->addWidget(detail);
}

void TfrmDataPendaftaran::buildToolBar()
{
    tbrFollowUp = new QToolBar(this);
    tbrFollowUp->setObjectName(QStringLiteral("tbrFollowUp"));
    // Captions only: with icons the eight actions do not fit under the
    // list at 1366 pixels.
    tbrFollowUp->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Wraps an action so its handler runs inside RunGuarded on qryDaftar.
    auto guarded = [this](QAction *action, const std::function<void()> &run) {
        connect(action, &QAction::triggered, this, [this, run] { RunGuarded(this, run, qryDaftar); });
    };
    _DataPaspor = tbrFollowUp->addAction(ActionIcon(QStringLiteral("_UpdatePaspor")), QStringLiteral("Data Paspor"));
    _BeriFasilitas = tbrFollowUp->addAction(ActionIcon(QStringLiteral("_BeriFasilitas")), QStringLiteral("Beri Fasilitas"));
    _Angsur = tbrFollowUp->addAction(ActionIcon(QStringLiteral("_PesertaBayar")), QStringLiteral("Angsur"));
    _DetailAngsur = tbrFollowUp->addAction(ActionIcon(QStringLiteral("_PiutangPeserta")), QStringLiteral("Detail Angsur"));
    guarded(_DataPaspor, [this] {
        const QVariant id = currentId();
        // The passport form opens only when there is a current row. Closing it re-filters the
        // list.
        if (!id.isNull())
            ShowTransUpdatePaspor(id, [this] { refreshKeepingPlace(); });
    });
    guarded(_BeriFasilitas, [this] { beriFasilitas(); });
    guarded(_Angsur, [this] {
        const QVariant id = currentId();
        // Nothing happens without a current row or when the row is already paid off (lunas = 1).
        if (id.isNull() || qryDaftar->asInteger(QStringLiteral("lunas")) == 1)
            return;
        ShowTransAngsuran(QVariant(), id, false, [this] { refreshKeepingPlace(); }, this);
    });
    guarded(_DetailAngsur, [this] {
        const QVariant id = currentId();
        if (id.isNull())
            return;
        ShowDetailAngsuran(this, id.toLongLong());
    });
    if (!m_eliminasi) {
        // The package transfer, as from the elimination list.
        _PindahPaket = tbrFollowUp->addAction(ActionIcon(QStringLiteral("_EliminasiPeserta")), QStringLiteral("Pindah Paket"));
        _PindahPaket->setObjectName(QStringLiteral("_PindahPaket"));
        // Enabled only for users with insert rights on the package-transfer menu, whatever their
        // rights on this list.
        _PindahPaket->setEnabled(HasRight(miPindahPaket, rmInsert));
        guarded(_PindahPaket, [this] {
            const QVariant id = currentId();
            if (id.isNull())
                return;
            // A cancelled registration is refused before the transfer screen opens.
            requireOpenRow();
            ShowTransPindahPaket(id, [this] { refreshKeepingPlace(); });
        });
        _CetakInvoice = new QAction(QStringLiteral("Cetak Invoice"), this);
        _LayoutInvoice = new QAction(QStringLiteral("Layout Invoice"), this);
        pmDaftar->addAction(_CetakInvoice);
        pmDaftar->addAction(_LayoutInvoice);
        // Mode 0 prints and mode 2 opens the layout. The same pair of modes is used for the SUKET
        // buttons.
        guarded(_CetakInvoice, [this] { printInvoice(0); });
        guarded(_LayoutInvoice, [this] { printInvoice(2); });
        tbrFollowUp->addAction(_CetakInvoice);
        _Siskopatuh = tbrFollowUp->addAction(ActionIcon(QStringLiteral("_LapCS")), QStringLiteral("SISKOPATUH"));
        _Suket = tbrFollowUp->addAction(ActionIcon(QStringLiteral("_DataSuratRekom")), QStringLiteral("SUKET UMROH"));
        guarded(_Siskopatuh, [this] { printSiskopatuh(); });
        _SiskopatuhExcel = tbrFollowUp->addAction(Glyph(glSave), QStringLiteral("SISKOPATUH ke Excel/CSV"));
        guarded(_SiskopatuhExcel, [this] { saveSiskopatuh(); });

        // The small panel of the SUKET: its number and the two buttons.
        pnlSuket = new QFrame(this);
        pnlSuket->setObjectName(QStringLiteral("pnlSuket"));
        pnlSuket->setFrameShape(QFrame::StyledPanel);
        auto *suket = new QVBoxLayout(pnlSuket);
        suket->addWidget(new QLabel(QStringLiteral("  SURAT KETERANGAN UMROH  "), pnlSuket));
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("No SUKET"), pnlSuket));
        edtNoSuket = new QLineEdit(pnlSuket);
        edtNoSuket->setObjectName(QStringLiteral("edtNoSuket"));
        edtNoSuket->setMaxLength(50);
        row->addWidget(edtNoSuket, 1);
        suket->addLayout(row);
        auto *buttons = new QHBoxLayout;
        auto *cetak = new QPushButton(QStringLiteral("Cetak SUKET"), pnlSuket);
        auto *layout = new QPushButton(QStringLiteral("Layout SUKET"), pnlSuket);
        buttons->addWidget(cetak);
        buttons->addWidget(layout);
        suket->addLayout(buttons);
        pnlSuket->hide();
        connect(cetak, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { printSuket(0); }, qryDaftar); });
        connect(layout, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { printSuket(2); }, qryDaftar); });
        // The SUKET action shows or hides the panel. The panel floats over the form; it is not
        // placed in a layout.
        connect(_Suket, &QAction::triggered, this, [this] {
            pnlSuket->setVisible(!pnlSuket->isVisible());
            if (pnlSuket->isVisible()) {
                pnlSuket->adjustSize();
                const QWidget *button = tbrFollowUp->widgetForAction(_Suket);
                // Places the panel's bottom-right corner at the top-right corner of the SUKET
                // button, clamped to the form's edge. Example: button right edge mapped to (800,
                // 600) and panel 300x120 gives a move to (500, 480). If the action has no button
                // widget, the panel is anchored to the form's bottom-right corner instead.
                const QPoint at = button ? button->mapTo(this, QPoint(button->width(), 0)) : QPoint(width(), height());
                pnlSuket->move(std::max(0, at.x() - pnlSuket->width()), std::max(0, at.y() - pnlSuket->height()));
                pnlSuket->raise();
                edtNoSuket->setFocus();
            }
        });
    }
    pnlGrid->layout()->addWidget(tbrFollowUp);
}

TPendaftaranListFilter TfrmDataPendaftaran::filter() const
{
    TPendaftaranListFilter f;
    f.eliminasi = m_eliminasi;
    // The elimination list always filters by period. The registration list does so only while
    // "Filter tanggal" (index 0) is chosen; index 1 ignores the period.
    f.filterTanggal = m_eliminasi || cmbTampilkan->currentIndex() == 0;
    f.dari = dateFrom();
    f.sampai = dateTo();
    // A package id is set only while "Semua Paket" is unticked. Otherwise idPaketTravel keeps its
    // default.
    if (!chkSemuaPaket->isChecked())
        f.idPaketTravel = semuaPaket->id();
    f.paspor = cmbPaspor->currentIndex();
    f.fasilitas = cmbFasilitas->currentIndex();
    f.pembayaran = cmbPembayaran->currentIndex();
    if (!m_eliminasi) {
        f.penjadwalan = cmbPenjadwalan->currentIndex();
        f.keberangkatan = cmbKeberangkatan->currentIndex();
    }
    // The elimination list reads the threshold as stored whenever it is
    // filtered or refreshed: a setting changed meanwhile applies at once.
    f.batasPelunasan = m_eliminasi && KxDB && KxDB->FDBCon->isOpen() ? ReadBatasPelunasanHari(*KxDB->FDBCon)
                                                                       : BatasPelunasanHari(AppSetting[apBatasPelunasan]);
    // "Today" is the server's date when a connection object exists, so every client agrees on it.
    // Otherwise the local date is used.
    f.hariIni = KxDB ? KxDB->ServerTime().date() : QDate::currentDate();
    return f;
}

void TfrmDataPendaftaran::tampilkanChanged()
{
    // Choosing "Abaikan tanggal" hides the period panel. It then resets four status filters to
    // "Abaikan" and the departure filter to scBelum before filtering again.
    const bool tanggal = cmbTampilkan->currentIndex() == 0;
    pnlOptTanggal->setVisible(tanggal);
    for (QComboBox *box : {cmbPaspor, cmbFasilitas, cmbPembayaran, cmbPenjadwalan})
        box->setCurrentIndex(scAbaikan);
    cmbKeberangkatan->setCurrentIndex(scBelum);
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

void TfrmDataPendaftaran::applyCondition()
{
    // Rebuilds the statement from the current filter on each call, so the threshold and "today"
    // are read again every time.
    const QString wanted = PendaftaranListSql(filter());
    SetListSQL(wanted);
}

void TfrmDataPendaftaran::_RefreshExecute()
{
    // Only the elimination list rebuilds its statement on refresh. The registration list re-runs
    // the one set at the last filter.
    if (m_eliminasi)
        applyCondition();
    TfrmDataTrans::_RefreshExecute();
}

void TfrmDataPendaftaran::_FilterExecute()
{
    // The condition must be set before the base class runs the list. The detail panel is refreshed
    // afterwards for the new current row.
    applyCondition();
    TfrmDataTrans::_FilterExecute();
    showDetail();
}

void TfrmDataPendaftaran::refreshKeepingPlace()
{
    // Re-runs the filter inside RunGuarded. Follow-up screens call this as their completion
    // callback.
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

QVariant TfrmDataPendaftaran::currentId() const
{
    return CurrentKey(QStringLiteral("idpendaftaran"));
}

void TfrmDataPendaftaran::showDetail()
{
    const QVariant id = currentId();
    // Every flag reads false when there is no current row, so an empty list unticks all five
    // boxes.
    auto flag = [this, &id](const char *column) {
        return !id.isNull() && qryDaftar->asInteger(QString::fromLatin1(column)) == 1;
    };
    chkLunas->setChecked(flag("lunas"));
    chkPaspor->setChecked(flag("statuspaspor"));
    chkJadwal->setChecked(flag("statusjadwal"));
    chkBerangkat->setChecked(flag("statusberangkat"));
    chkFasilitas->setChecked(flag("statusfasilitas"));
    std::vector<TBiayaLine> lines;
    // The amounts are read only for an existing row on an open connection. Only positive fees are
    // read, ordered by currency code. Otherwise the grid is emptied.
    if (!id.isNull() && KxDB && KxDB->FDBCon->isOpen()) {
        const auto rows = KxDB->FDBCon->select(
            QStringLiteral("select kodeuang, biaya from pendaftarbiaya where idpendaftaran = %1 and biaya > 0 order by kodeuang")
                .arg(id.toLongLong()));
        for (int r = 0; r < rows->recordCount(); ++r)
            lines.push_back({rows->textAt(r, 0), rows->decimalAt(r, 1)});
    }
    m_biaya->setLines(std::move(lines));
}

void TfrmDataPendaftaran::requireOpenRow() const
{
    // Only batal = 1 counts as cancelled. Any other value lets the caller continue.
    if (qryDaftar->asInteger(QStringLiteral("batal")) == 1)
        ShowMsg(QStringLiteral("Pendaftaran sudah dibatalkan"), true);
}

void TfrmDataPendaftaran::_InsertExecute()
{
    // The base class runs first. The entry form then opens blank (a null id) and refreshes the
    // list when it finishes.
    TfrmDataTrans::_InsertExecute();
    ShowTransPendaftaran(QVariant(), false, [this] { refreshKeepingPlace(); }, this);
}

void TfrmDataPendaftaran::_EditExecute()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    requireOpenRow();
    // The registration's state is loaded from the database, not from the list row. Any non-empty
    // refusal blocks editing and offers the read-only view instead.
    const TPendaftaranState state = LoadPendaftaranState(*KxDB->FDBCon, id.toLongLong());
    if (!PendaftaranEditRefusal(state).isEmpty()) {
        if (Confirm(QStringLiteral("Data tidak dapat diubah karena sudah digunakan dalam proses\r\nLihat detail?")))
            _LihatExecute();
        return;
    }
    TfrmDataTrans::_EditExecute();
    ShowTransPendaftaran(id, false, [this] { refreshKeepingPlace(); }, this);
}

void TfrmDataPendaftaran::_LihatExecute()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    ViewPendaftaran(this, id.toLongLong());
}

void TfrmDataPendaftaran::_DeleteExecute()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    requireOpenRow();
    const TPendaftaranState state = LoadPendaftaranState(*KxDB->FDBCon, id.toLongLong());
    // Three checks run before the question is asked: cancellation, the state's refusal, then the
    // user's delete right. Each raises its message with the second argument true, the same form
    // requireOpenRow uses to refuse a cancelled row.
    const QString refusal = PendaftaranDeleteRefusal(state);
    if (!refusal.isEmpty())
        ShowMsg(refusal, true);
    if (!canDelete())
        ShowError(NoRight, true);
    if (!Confirm(QStringLiteral("Yakin ingin menghapus data?")))
        Abort();
    // The service removes the registration with its lines and returns the
    // goods handed over at registration to stock.
    DeletePendaftaran(*KxDB->FDBCon, id.toLongLong());
    // After the delete, the list is reloaded and the footer totals and detail panel are
    // recomputed.
    KxDB->RefreshDataset(qryDaftar, 0);
    _OnGetTotal();
    showDetail();
}

void TfrmDataPendaftaran::_ReprintExecute()
{
    // The base class's handling runs first, even when there is no current row.
    TfrmDataTrans::_ReprintExecute();
    if (currentId().isNull())
        return;
    // The receipt is printed from the row's payment id. A registration with no payment yet gets a
    // message instead.
    const QVariant payment = qryDaftar->value(QStringLiteral("idpendaftarbayar"));
    if (payment.isNull()) {
        ShowMsg(QStringLiteral("Tidak bisa mencetak nota\r\nPeserta Belum Mambayar Angsuran/ DP "));
        return;
    }
    printGuarded([&payment] { PrintDocument(dkPendaftaran, payment, 0); });
}

void TfrmDataPendaftaran::_LayoutNotaExecute()
{
    if (currentId().isNull())
        return;
    const QVariant payment = qryDaftar->value(QStringLiteral("idpendaftarbayar"));
    // The layout can open without a payment: a null payment id is passed as 0.
    printGuarded([&payment] { PrintDocument(dkPendaftaran, payment.isNull() ? QVariant(0) : payment, 2); });
}

void TfrmDataPendaftaran::printInvoice(int mode)
{
    if (currentId().isNull())
        return;
    const QVariant payment = qryDaftar->value(QStringLiteral("idpendaftarbayar"));
    if (payment.isNull())
        return;
    // An invoice is refused for a paid-off row and for a user without print rights. A row with no
    // payment id is skipped without a message.
    if (qryDaftar->asInteger(QStringLiteral("lunas")) == 1)
        ShowMsg(QStringLiteral("Peserta Sudah Lunas"), true);
    if (!canPrint())
        ShowError(NoRight, true);
    printGuarded([&payment, mode] { PrintDocument(dkInvoice, payment, mode); });
}

void TfrmDataPendaftaran::printSiskopatuh()
{
    if (currentId().isNull())
        return;
    if (!canPrint())
        ShowError(NoRight, true);
    // The period is stored on KxDB before printing, from midnight of the first day to 23:59:59 of
    // the last, so the report can read it.
    KxDB->PrintPeriodFrom = QDateTime(dateFrom(), QTime(0, 0));
    KxDB->PrintPeriodTo = QDateTime(dateTo(), QTime(23, 59, 59));
    // The report's condition text is built here: the registration date between the two quoted
    // dates, plus " and idpakettravel = 12" when package 12 is chosen.
    QString key = QStringLiteral(" and cast(pd.tanggal as date) between %1 and %2 ").arg(QuoteDateSQL(dateFrom()), QuoteDateSQL(dateTo()));
    if (!chkSemuaPaket->isChecked() && !semuaPaket->id().isNull())
        key += QStringLiteral(" and idpakettravel = %1").arg(semuaPaket->id().toLongLong());
    printGuarded([&key] { PrintDocument(dkSiskoPatuh, key, 0); });
}

// The same data as a spreadsheet for the ministry's upload.
void TfrmDataPendaftaran::saveSiskopatuh()
{
    if (!canPrint())
        ShowError(NoRight, true);
    const QString path = AskSheetFile(this, QStringLiteral("Simpan Data SISKOPATUH"), QStringLiteral("SISKOPATUH"), true);
    if (path.isEmpty())
        return;
    // Passes the chosen package's id. The value 0 is passed when "Semua Paket" is ticked or no
    // package is picked.
    const qint64 package = !chkSemuaPaket->isChecked() && !semuaPaket->id().isNull() ? semuaPaket->id().toLongLong() : 0;
    SaveSiskopatuhSheet(*KxDB->FDBCon, SiskopatuhCondition(dateFrom(), dateTo(), package), dateFrom(), dateTo(), path);
    ShowInfo(QStringLiteral("Data SISKOPATUH disimpan ke %1").arg(QDir::toNativeSeparators(path)));
}

void TfrmDataPendaftaran::printSuket(int mode)
{
    // The panel is hidden first, even when there is no row to print.
    pnlSuket->hide();
    const QVariant id = currentId();
    if (id.isNull())
        return;
    if (!canPrint())
        ShowError(NoRight, true);
    // The typed letter number is trimmed and stored on KxDB for the report. The registration id is
    // passed as its decimal text.
    KxDB->PrintLetterNumber = edtNoSuket->text().trimmed();
    printGuarded([&id, mode] { PrintDocument(dkSuketCS, QString::number(id.toLongLong()), mode); });
}

void TfrmDataPendaftaran::beriFasilitas()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    requireOpenRow();
    // When statusfasilitas is 1, the user is told and the facilities already given are shown. The
    // handover screen does not open.
    if (qryDaftar->asInteger(QStringLiteral("statusfasilitas")) == 1) {
        ShowInfo(QStringLiteral("Fasilitas sudah diberikan semua/tidak dapat fasilitas"));
        ViewFasilitasPendaftaran(id);
        return;
    }
    ShowTransBeriFasilitas(id, [this] { refreshKeepingPlace(); });
}

void ShowDataPendaftaran()
{
    // Opens the list as a window of the main window under the registration menu index.
    ShowListForm<TfrmDataPendaftaran>(miPendaftaran);
}
