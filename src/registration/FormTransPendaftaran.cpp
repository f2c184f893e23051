/*
 * Records one pilgrim's registration to a travel package: head data, identity and package choice,
 * passport, other costs and discounts with per-currency totals, facility goods handed over, heirs
 * and extra terms. Line models hold each grid's rows. hitungTotal rebuilds the totals from input()
 * whenever the cost lines, the package, the guide flag or the rates change. _OnClearForm prepares
 * a new registration, and _OnLoad shows a stored one through showData. _OnValidasiInput settles
 * pending edits and passport lines, _OnSave stores the input, and _OnPrint prints the goods
 * receipt and opens the down-payment form. m_mitraHooks lets the partner variant replace saving,
 * facilities, pricing and the down-payment step. ViewPendaftaran keeps one read-only viewer per
 * owner.
 */
#include "registration/FormTransPendaftaran.h"

#include "access/CariKaryawan.h"
#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/MoneyEdit.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataKota.h"
#include "masters/FormKurs.h"
#include "pilgrims/FormDataBiayaLain.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "pilgrims/FormDataPeserta.h"
#include "registration/FormCariPendaftaranOnline.h"
#include "registration/PaymentScreens.h"
#include "registration/PendaftarWarisWidget.h"
#include "registration/PackageTransferOpener.h"
#include "reports/PrintDocument.h"
#include "stock/FormDataBarang.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The blank rows a new form offers in the cost and goods grids. Stored data gets EmptyLines − 1
// blanks after its own rows, so 3 stored costs make 18 rows.
constexpr int EmptyLines = 16;

QVariant money(const Decimal &value)
{
    return QVariant::fromValue(value);
}

// The figures of a line without an item stay blank: the empty lines the
// form offers read as room to fill, not as zeros.
QVariant lineMoney(bool filled, const Decimal &value)
{
    return filled ? money(value) : QVariant();
}

// A refusal of a typed cell, shown once the editor has closed.
void warnLater(const QString &message)
{
    // The lambda keeps its own copy of the text. With qApp as context, the message still shows if
    // the form has gone by then.
    QTimer::singleShot(0, qApp, [message] { ShowMsg(message); });
}

// A passport counts as active while its validity date is set and not before today, so one that
// expires today is still active. An unset date is never active.
bool aktif(const TPendaftarPaspor &p, const QDate &today)
{
    return p.tglBerlaku.isValid() && p.tglBerlaku >= today;
}

} // namespace

// buildModels must run before the tabs are built, because the passport, cost and goods grids bind
// to those models as they are created.
TfrmTransPendaftaran::TfrmTransPendaftaran(bool showMitra, QWidget *parent)
    : TfrmTransaksi(parent)
    , m_showMitra(showMitra)
{
    setObjectName(QStringLiteral("frmTransPendaftaran"));
    SetTitle(QStringLiteral("Form Pendaftaran"), ActionIcon(showMitra ? QStringLiteral("_MitraDaftar") : QStringLiteral("_Pendaftaran")));
    SetAuditTable(QStringLiteral("pendaftaran"));
    resize(1000, 660);
    buildModels();
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildHead());
    pgcPendaftaran = new QTabWidget(pnlTrans);
    pgcPendaftaran->setObjectName(QStringLiteral("pgcPendaftaran"));
    pgcPendaftaran->addTab(buildPesertaTab(), QStringLiteral("Identitas Peserta && Pilihan Paket Perjalanan"));
    pgcPendaftaran->addTab(buildPasporTab(), QStringLiteral("Paspor"));
    // tabBiaya is kept so that pembimbingChanged can hide it for a guide.
    tabBiaya = buildBiayaTab();
    pgcPendaftaran->addTab(tabBiaya, QStringLiteral("Rincian Biaya && Pembayaran"));
    pgcPendaftaran->addTab(buildFasilitasTab(), QStringLiteral("Fasilitas"));
    waris = new TPendaftarWarisWidget(pgcPendaftaran);
    waris->setObjectName(QStringLiteral("pnlWaris"));
    pgcPendaftaran->addTab(waris, QStringLiteral("Ahli Waris yang ditunjuk"));
    memKetentuan = new QPlainTextEdit(pgcPendaftaran);
    memKetentuan->setObjectName(QStringLiteral("memKetentuan"));
    pgcPendaftaran->addTab(memKetentuan, QStringLiteral("Ketentuan Lain"));
    layout->addWidget(pgcPendaftaran, 1);

    // The button panel's layout is a QHBoxLayout here. Inserting at 0, 1 and 2 puts the checkbox,
    // Layout and Pindah Paket before the buttons already there.
    auto *buttons = static_cast<QHBoxLayout *>(pnlButton->layout());
    chkCetak = new QCheckBox(QStringLiteral("Cetak Tanda Terima Barang"), pnlButton);
    chkCetak->setObjectName(QStringLiteral("chkCetak"));
    chkCetak->setChecked(true);
    btnLayout = new QPushButton(Glyph(glLayout), QStringLiteral("Layout"), pnlButton);
    btnLayout->setObjectName(QStringLiteral("btnLayout"));
    btnLayout->setAutoDefault(false);
    btnLayout->setToolTip(QStringLiteral("Atur Layout Tanda Terima Barang"));
    // A stored registration moves to another package from here too.
    btnPindahPaket = new QPushButton(ActionIcon(QStringLiteral("_EliminasiPeserta")), QStringLiteral("Pindah Paket"), pnlButton);
    btnPindahPaket->setObjectName(QStringLiteral("btnPindahPaket"));
    btnPindahPaket->setAutoDefault(false);
    // Pindah Paket stays hidden on a new registration; _OnLoad decides whether a stored one shows
    // it.
    btnPindahPaket->setVisible(false);
    buttons->insertWidget(0, chkCetak);
    buttons->insertWidget(1, btnLayout);
    buttons->insertWidget(2, btnPindahPaket);
    connect(btnPindahPaket, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { pindahPaket(); }); });
    // The action is added to the form itself, so Ctrl+Shift+F11 works anywhere in the window. The
    // Layout button only triggers the same action.
    _LayoutNota = new QAction(QStringLiteral("Layout"), this);
    _LayoutNota->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11));
    addAction(_LayoutNota);
    connect(_LayoutNota, &QAction::triggered, this, [this] { layoutNota(); });
    connect(btnLayout, &QPushButton::clicked, _LayoutNota, &QAction::trigger);

    // Each widget is paired with the field name of its data, so the form's field-based handling
    // can point at it.
    SetFieldWidget(edtNomor, QStringLiteral("nomor"));
    SetFieldWidget(karyawan.edit, QStringLiteral("idkaryawan"));
    SetFieldWidget(mitra.edit, QStringLiteral("idagen"));
    SetFieldWidget(peserta.edit, QStringLiteral("idpeserta"));
    SetFieldWidget(paket.edit, QStringLiteral("idpakettravel"));
    SetFieldWidget(cmbTipeKamar, QStringLiteral("idtipekamar"));
    SetFieldWidget(spnTahunHaji, QStringLiteral("tahunhajiumroh"));
    SetFieldWidget(spnTahun, QStringLiteral("blnthnberangkat"));
    SetFieldWidget(edtHargaPaket, QStringLiteral("kodeuangpaket"));
    SetFieldWidget(cmbHubungan, QStringLiteral("hubungan"));
    SetFieldWidget(memKetentuan, QStringLiteral("ketentuanlain"));
    SetFieldWidget(waris, QStringLiteral("pendaftarwaris"));
    SetFieldWidget(grdPaspor, QStringLiteral("paspor"));
}

void TfrmTransPendaftaran::buildModels()
{
    // Biaya can be typed only on a filled line whose jenis is not 1, and Potongan only on a filled
    // line whose jenis is 1. This matches the picker, which puts a jenis 1 item's nominal into
    // potongan and all others into biaya.
    biayaLain = new TLineModel<TPendaftarBiayaLain>(
        {{QStringLiteral("Keterangan"), [](const TPendaftarBiayaLain &l) { return QVariant(l.nama); }, nullptr, TLineFormat::Text,
          QStringLiteral("pendaftarbiayalain.idbiayalain")},
         {QStringLiteral("Uang"), [](const TPendaftarBiayaLain &l) { return QVariant(l.kodeUang); }},
         {QStringLiteral("Biaya"), [](const TPendaftarBiayaLain &l) { return lineMoney(!l.idBiayaLain.isNull(), l.biaya); },
          [](TPendaftarBiayaLain &l, const QVariant &v) {
              // Each typed value is accepted as it is; the setter never refuses.
              l.biaya = LineDecimal(v);
              return true;
          },
          TLineFormat::Money, QStringLiteral("pendaftarbiayalain.biaya"),
          [](const TPendaftarBiayaLain &l) { return !l.idBiayaLain.isNull() && l.jenis != 1; }, QStringLiteral(",0.##")},
         {QStringLiteral("Potongan"), [](const TPendaftarBiayaLain &l) { return lineMoney(!l.idBiayaLain.isNull(), l.potongan); },
          [](TPendaftarBiayaLain &l, const QVariant &v) {
              l.potongan = LineDecimal(v);
              return true;
          },
          TLineFormat::Money, QStringLiteral("pendaftarbiayalain.potongan"),
          [](const TPendaftarBiayaLain &l) { return !l.idBiayaLain.isNull() && l.jenis == 1; }, QStringLiteral(",0.##")},
         {QStringLiteral("Kurs"), [](const TPendaftarBiayaLain &l) { return lineMoney(!l.idBiayaLain.isNull(), l.kurs); },
          nullptr, TLineFormat::Rate}},
        this);
    // Lines without an item are empty: filledLines() leaves them out of input().
    biayaLain->isEmptyLine = [](const TPendaftarBiayaLain &l) { return l.idBiayaLain.isNull(); };

    fasilitas = new TLineModel<TPendaftarFasilitas>(
        {{QStringLiteral("Nama Barang"), [](const TPendaftarFasilitas &l) { return QVariant(l.nama); }, nullptr, TLineFormat::Text,
          QStringLiteral("pendaftarfasilitas.idbarang")},
         // The quantity due comes from the package; only goods added here
         // get it typed.
         {QStringLiteral("Qty"), [](const TPendaftarFasilitas &l) { return lineMoney(!l.idBarang.isNull(), l.qty); },
          [](TPendaftarFasilitas &l, const QVariant &v) {
              // A negative quantity is refused, and the old value stays.
              const Decimal qty = LineDecimal(v);
              if (qty.isNegative())
                  return false;
              l.qty = qty;
              return true;
          },
          TLineFormat::Quantity, QStringLiteral("pendaftarfasilitas.qty"),
          [](const TPendaftarFasilitas &l) { return !l.idBarang.isNull() && l.qtyFasilitas.isZero(); }},
         {QStringLiteral("Qty Diberikan"), [](const TPendaftarFasilitas &l) { return lineMoney(!l.idBarang.isNull(), l.qtyDiberikan); },
          [](TPendaftarFasilitas &l, const QVariant &v) {
              const Decimal qty = LineDecimal(v);
              if (qty.isNegative())
                  return false;
              // Only what this change hands over more comes out of stock.
              if (qty - l.qtyDiberikanAwal > l.qtyStok && qty > l.qtyDiberikan) {
                  warnLater(QStringLiteral("Jumlah yang diberikan melebihi stok"));
                  return false;
              }
              // Only after the stock check, the amount handed over may not exceed the quantity
              // due.
              if (qty > l.qty) {
                  warnLater(QStringLiteral("Jumlah yang diberikan melebihi ketentuan"));
                  return false;
              }
              l.qtyDiberikan = qty;
              return true;
          },
          TLineFormat::Quantity, QStringLiteral("pendaftarfasilitas.qtydiberikan"),
          [](const TPendaftarFasilitas &l) { return !l.idBarang.isNull(); }},
         {QStringLiteral("Stok"), [](const TPendaftarFasilitas &l) { return lineMoney(!l.idBarang.isNull(), l.qtyStok); },
          nullptr, TLineFormat::Quantity}},
        this);
    fasilitas->isEmptyLine = [](const TPendaftarFasilitas &l) { return l.idBarang.isNull(); };

    // The passport number is trimmed and cut to 20 characters, the name to 60.
    paspor = new TLineModel<TPendaftarPaspor>(
        {{QStringLiteral("Nomor Paspor"), [](const TPendaftarPaspor &p) { return QVariant(p.nomor); },
          [](TPendaftarPaspor &p, const QVariant &v) {
              p.nomor = v.toString().trimmed().left(20);
              return true;
          },
          TLineFormat::Text, QStringLiteral("paspor.nomor")},
         {QStringLiteral("Nama Paspor"), [](const TPendaftarPaspor &p) { return QVariant(p.nama); },
          [](TPendaftarPaspor &p, const QVariant &v) {
              p.nama = v.toString().trimmed().left(60);
              return true;
          },
          TLineFormat::Text, QStringLiteral("paspor.nama")},
         {QStringLiteral("Tanggal Paspor"), [](const TPendaftarPaspor &p) { return QVariant(p.tanggal); },
          [](TPendaftarPaspor &p, const QVariant &v) {
              p.tanggal = LineDate(v);
              return true;
          },
          TLineFormat::Date, QStringLiteral("paspor.tanggal")},
         {QStringLiteral("Tanggal Berlaku Paspor"), [](const TPendaftarPaspor &p) { return QVariant(p.tglBerlaku); },
          [](TPendaftarPaspor &p, const QVariant &v) {
              p.tglBerlaku = LineDate(v);
              return true;
          },
          TLineFormat::Date, QStringLiteral("paspor.tglberlaku")},
         {QStringLiteral("Kota"), [](const TPendaftarPaspor &p) { return QVariant(p.kota); }, nullptr, TLineFormat::Text,
          QStringLiteral("paspor.idkota")},
         {QStringLiteral("Aktif"), [](const TPendaftarPaspor &p) { return QVariant(aktif(p, QDate::currentDate())); }, nullptr,
          TLineFormat::Check}},
        this);
    // A passport line is empty only when number, name, both dates and city are all blank. Any one
    // of them makes it a filled line.
    paspor->isEmptyLine = [](const TPendaftarPaspor &p) {
        return p.nomor.isEmpty() && p.nama.isEmpty() && !p.tanggal.isValid() && !p.tglBerlaku.isValid() && p.idKota.isNull();
    };

    // Totals per currency, rebuilt only by hitungTotal.
    totalBiaya = new TLineModel<TTotalBiaya>(
        {{QStringLiteral("Uang"), [](const TTotalBiaya &t) { return QVariant(t.kodeUang); }},
         {QStringLiteral("Total"), [](const TTotalBiaya &t) { return money(t.biaya); }, nullptr, TLineFormat::Money, QString(), nullptr,
          QStringLiteral(",0.##")},
         {QStringLiteral("Kurs"), [](const TTotalBiaya &t) { return money(t.kurs); }, nullptr, TLineFormat::Rate}},
        this);
    totalBiaya->setLinesEditable(false);
    // Every change to the cost lines, whether typed or picked, recomputes the totals.
    connect(biayaLain, &TLineModelBase::linesChanged, this, [this] { hitungTotal(); });
}

QWidget *TfrmTransPendaftaran::buildHead()
{
    auto *head = new QWidget(pnlTrans);
    auto *grid = new QGridLayout(head);
    // Kept so setMitraHooks can append the partner panel under the head rows later.
    m_headGrid = grid;
    grid->setContentsMargins(0, 0, 0, 0);
    dtpTanggal = new QDateEdit(head);
    dtpTanggal->setObjectName(QStringLiteral("dtpTanggal"));
    dtpTanggal->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    dtpTanggal->setCalendarPopup(true);
    dtpJam = new QTimeEdit(head);
    dtpJam->setObjectName(QStringLiteral("dtpJam"));
    dtpJam->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    btnSekarang = new QToolButton(head);
    btnSekarang->setObjectName(QStringLiteral("btnSekarang"));
    btnSekarang->setIcon(Glyph(glToday));
    btnSekarang->setToolTip(QStringLiteral("Sekarang"));
    edtNomor = new QLineEdit(head);
    edtNomor->setObjectName(QStringLiteral("edtNomor"));
    edtNomor->setMaxLength(30);
    karyawan = MakeSearchField(head, QStringLiteral("edtKaryawan"), QStringLiteral("btnCariKaryawan"));
    lblMitra = new QLabel(QStringLiteral("Nama Mitra"), head);
    mitra = MakeSearchField(head, QStringLiteral("edtMitra"), QStringLiteral("btnCariMitra"));
    chkTanpaUangMuka = new QCheckBox(QStringLiteral("Tanpa Uang Muka"), head);
    chkTanpaUangMuka->setObjectName(QStringLiteral("chkTanpaUangMuka"));
    chkBuatPaspor = new QCheckBox(QStringLiteral("Permohonan Buat Paspor"), head);
    chkBuatPaspor->setObjectName(QStringLiteral("chkBuatPaspor"));
    btnOnline = new QPushButton(QStringLiteral("Pendaftaran Online"), head);
    btnOnline->setObjectName(QStringLiteral("btnOnline"));
    btnOnline->setAutoDefault(false);
    auto *waktu = new QHBoxLayout;
    waktu->addWidget(dtpTanggal);
    waktu->addWidget(new QLabel(QStringLiteral("Waktu"), head));
    waktu->addWidget(dtpJam);
    waktu->addWidget(btnSekarang);
    waktu->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Tanggal"), head), 0, 0);
    grid->addLayout(waktu, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nomor Pendaftaran"), head), 0, 2);
    grid->addWidget(edtNomor, 0, 3);
    grid->addWidget(chkTanpaUangMuka, 0, 4);
    grid->addWidget(btnOnline, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Karyawan"), head), 1, 0);
    grid->addWidget(karyawan.row, 1, 1);
    grid->addWidget(lblMitra, 1, 2);
    grid->addWidget(mitra.row, 1, 3);
    grid->addWidget(chkBuatPaspor, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The partner label and search field show only on the partner form. input() then takes idAgen
    // from the field instead of m_idAgen.
    lblMitra->setVisible(m_showMitra);
    mitra.row->setVisible(m_showMitra);

    // Only the time takes the server's clock; the date stays.
    connect(btnSekarang, &QToolButton::clicked, this, [this] { dtpJam->setTime(KxDB->ServerTime().time()); });
    bindPick(karyawan, CariKaryawan, [this](const TDataKaryawan &k) { SetEditKey(karyawan.edit, k.id, k.nama); });
    // Nothing changes unless a mitraPicker is set and returns true. On a pick, the id is kept in
    // m_idAgen and the hook hears of the new partner.
    bindPickAction(mitra, [this](const QString &text) {
        QVariant id;
        QString nama;
        if (mitraPicker && mitraPicker(text, id, nama)) {
            m_idAgen = id;
            SetEditKey(mitra.edit, id, nama);
            if (m_mitraHooks.mitraChanged)
                m_mitraHooks.mitraChanged(id);
        }
    });
    connect(btnOnline, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ambilOnline(); }); });
    return head;
}

QWidget *TfrmTransPendaftaran::buildPesertaTab()
{
    auto *page = new QWidget(pgcPendaftaran);
    auto *layout = new QHBoxLayout(page);
    auto *identitas = new QGroupBox(QStringLiteral("Identitas Peserta"), page);
    auto *form = new QFormLayout(identitas);
    peserta = MakeSearchField(identitas, QStringLiteral("edtNoKtp"), QStringLiteral("btnCariPeserta"));
    btnPesertaBaru = new QToolButton(peserta.row);
    btnPesertaBaru->setObjectName(QStringLiteral("btnPesertaBaru"));
    btnPesertaBaru->setIcon(Glyph(glInsert));
    btnPesertaBaru->setToolTip(QStringLiteral("Peserta baru"));
    peserta.row->layout()->addWidget(btnPesertaBaru);
    edtNama = MakeDisplayEdit(identitas, QStringLiteral("edtNama"), Qt::ClickFocus);
    edtAlamat = MakeDisplayEdit(identitas, QStringLiteral("edtAlamat"), Qt::ClickFocus);
    edtTelp = MakeDisplayEdit(identitas, QStringLiteral("edtTelp"), Qt::ClickFocus);
    edtHp = MakeDisplayEdit(identitas, QStringLiteral("edtHp"), Qt::ClickFocus);
    chkPembimbing = new QCheckBox(QStringLiteral("Pembimbing peserta"), identitas);
    chkPembimbing->setObjectName(QStringLiteral("chkPembimbing"));
    chkPernahHaji = new QCheckBox(QStringLiteral("Pernah Haji/Umroh"), identitas);
    chkPernahHaji->setObjectName(QStringLiteral("chkPernahHaji"));
    spnTahunHaji = new QSpinBox(identitas);
    spnTahunHaji->setObjectName(QStringLiteral("spnTahunHaji"));
    spnTahunHaji->setRange(0, 9999);
    // Stays disabled until "Pernah Haji/Umroh" is checked.
    spnTahunHaji->setEnabled(false);
    auto *haji = new QHBoxLayout;
    haji->addWidget(chkPernahHaji);
    haji->addWidget(new QLabel(QStringLiteral("Tahun"), identitas));
    haji->addWidget(spnTahunHaji);
    haji->addStretch();
    cmbHubungan = new QComboBox(identitas);
    cmbHubungan->setObjectName(QStringLiteral("cmbHubungan"));
    cmbHubungan->setEditable(true);
    cmbHubungan->addItems(HubunganList());
    form->addRow(QStringLiteral("No Identitas"), peserta.row);
    form->addRow(QStringLiteral("Nama Jamaah"), edtNama);
    form->addRow(QStringLiteral("Alamat"), edtAlamat);
    form->addRow(QStringLiteral("Telp Rumah"), edtTelp);
    form->addRow(QStringLiteral("Handphone"), edtHp);
    form->addRow(QString(), chkPembimbing);
    form->addRow(haji);
    form->addRow(QStringLiteral("Hubungan/Relasi "), cmbHubungan);
    layout->addWidget(identitas, 1);

    auto *pilihan = new QGroupBox(QStringLiteral("Pilihan paket perjalanan"), page);
    auto *paketForm = new QFormLayout(pilihan);
    paket = MakeSearchField(pilihan, QStringLiteral("edtPaket"), QStringLiteral("btnCariPaket"));
    edtDeskripsi = MakeDisplayEdit(pilihan, QStringLiteral("edtDeskripsi"), Qt::ClickFocus);
    edtWaktu = MakeDisplayEdit(pilihan, QStringLiteral("edtWaktu"), Qt::ClickFocus);
    auto *biaya = new QHBoxLayout;
    lblUangPaket = new QLabel(pilihan);
    lblUangPaket->setObjectName(QStringLiteral("lblUangPaket"));
    lblUangPaket->setMinimumWidth(30);
    edtHargaPaket = new MoneyEdit(pilihan);
    edtHargaPaket->setObjectName(QStringLiteral("edtHargaPaket"));
    edtHargaPaket->setDecimals(2);
    edtHargaPaket->setReadOnly(true);
    edtHargaPaket->setFocusPolicy(Qt::ClickFocus);
    biaya->addWidget(lblUangPaket);
    biaya->addWidget(edtHargaPaket, 1);
    edtJenisPaket = MakeDisplayEdit(pilihan, QStringLiteral("edtJenisPaket"), Qt::ClickFocus);
    cmbTipeKamar = new QComboBox(pilihan);
    cmbTipeKamar->setObjectName(QStringLiteral("cmbTipeKamar"));
    auto *rencana = new QHBoxLayout;
    cmbBulan = new QComboBox(pilihan);
    cmbBulan->setObjectName(QStringLiteral("cmbBulan"));
    // Each month item carries its number as data, and its index is month − 1, which input() and
    // showData rely on.
    for (int month = 1; month <= 12; ++month)
        cmbBulan->addItem(LongMonthName(month), month);
    spnTahun = new QSpinBox(pilihan);
    spnTahun->setObjectName(QStringLiteral("spnTahun"));
    spnTahun->setRange(0, 9999);
    edtTgl = MakeDisplayEdit(pilihan, QStringLiteral("edtTgl"), Qt::ClickFocus);
    edtTgl->setMaximumWidth(40);
    rencana->addWidget(new QLabel(QStringLiteral("Bulan"), pilihan));
    rencana->addWidget(cmbBulan, 1);
    rencana->addWidget(new QLabel(QStringLiteral("Tahun"), pilihan));
    rencana->addWidget(spnTahun);
    rencana->addWidget(new QLabel(QStringLiteral("Tgl"), pilihan));
    rencana->addWidget(edtTgl);
    paketForm->addRow(QStringLiteral("Nama"), paket.row);
    paketForm->addRow(QStringLiteral("Deskripsi"), edtDeskripsi);
    paketForm->addRow(QStringLiteral("Waktu"), edtWaktu);
    paketForm->addRow(QStringLiteral("Biaya"), biaya);
    paketForm->addRow(QStringLiteral("Jenis Paket"), edtJenisPaket);
    paketForm->addRow(QStringLiteral("Tipe Kamar"), cmbTipeKamar);
    paketForm->addRow(QStringLiteral("Rencana Keberangkatan"), rencana);
    layout->addWidget(pilihan, 1);

    // An empty search text falls back to what the identity field already holds.
    bindPickAction(peserta, [this](const QString &text) { pilihPeserta(text.isEmpty() ? peserta.edit->text() : text); });
    connect(btnPesertaBaru, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { pilihPeserta(NewDataText); }); });
    bindPickAction(paket, [this](const QString &text) { pilihPaket(text); });
    // Checking the box enables the year, unless the form is view-only, and proposes the server's
    // current year. Unchecking leaves the year value as it is.
    connect(chkPernahHaji, &QCheckBox::toggled, this, [this](bool on) {
        spnTahunHaji->setEnabled(on && !viewOnly());
        if (on)
            spnTahunHaji->setValue(KxDB->ServerTime().date().year());
    });
    connect(chkPembimbing, &QCheckBox::toggled, this, [this] { pembimbingChanged(); });
    return page;
}

QWidget *TfrmTransPendaftaran::buildPasporTab()
{
    auto *page = new QWidget(pgcPendaftaran);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Data Paspor Terakhir (Diisi jika peserta sudah memiliki paspor)"), page));
    grdPaspor = new TLineGrid(page);
    grdPaspor->setObjectName(QStringLiteral("grdPaspor"));
    grdPaspor->setLines(paspor);
    grdPaspor->setColumnWidths({130, 0, 110, 180, 160, 50});   // the bold "Tanggal Berlaku Paspor" whole
    // Picking in column 4 (Kota) stores both the city id and its name on the passport line.
    SetLinePicker<TPendaftarPaspor, TDataKota>(grdPaspor, paspor, 4, CariKota, [](TPendaftarPaspor &p, const TDataKota &k) {
        p.idKota = k.idKota;
        p.kota = k.namaKota;
    });
    layout->addWidget(grdPaspor, 1);
    layout->addWidget(new QLabel(QStringLiteral("*) Klik pada grid kemudian tekan panah bawah untuk menambah data"), page));
    return page;
}

QWidget *TfrmTransPendaftaran::buildBiayaTab()
{
    auto *page = new QWidget(pgcPendaftaran);
    auto *layout = new QGridLayout(page);
    auto *paketRow = new QHBoxLayout;
    lblUangBiaya = new QLabel(page);
    lblUangBiaya->setObjectName(QStringLiteral("lblUangBiaya"));
    edtBiayaPaket = new MoneyEdit(page);
    edtBiayaPaket->setObjectName(QStringLiteral("edtBiayaPaket"));
    edtBiayaPaket->setDecimals(2);
    edtBiayaPaket->setReadOnly(true);
    edtKurs = new MoneyEdit(page);
    edtKurs->setObjectName(QStringLiteral("edtKurs"));
    edtKurs->setDecimals(2);
    edtKurs->setReadOnly(true);
    paketRow->addWidget(new QLabel(QStringLiteral("Biaya paket perjalanan"), page));
    paketRow->addWidget(lblUangBiaya);
    paketRow->addWidget(edtBiayaPaket, 1);
    paketRow->addWidget(new QLabel(QStringLiteral("Kurs"), page));
    paketRow->addWidget(edtKurs, 1);
    btnKurs = new QToolButton(page);
    btnKurs->setObjectName(QStringLiteral("btnKurs"));
    btnKurs->setIcon(Glyph(glEdit));
    btnKurs->setToolTip(QStringLiteral("Kurs mata uang"));
    paketRow->addWidget(btnKurs);
    connect(btnKurs, &QToolButton::clicked, this, [this] {
        // The rate window may call back after this form is gone. The QPointer makes that callback
        // do nothing then.
        QPointer<TfrmTransPendaftaran> self(this);
        ShowKurs([self](const QVariant &) {
            if (self)
                RunGuarded(self, [self] { self->kursBerubah(); });
        });
    });
    layout->addLayout(paketRow, 0, 0, 1, 2);
    auto *lainGroup = new QGroupBox(QStringLiteral("Biaya Lain-Lain && Potongan"), page);
    auto *lainLayout = new QVBoxLayout(lainGroup);
    grdBiaya = new TLineGrid(lainGroup);
    grdBiaya->setObjectName(QStringLiteral("grdBiaya"));
    grdBiaya->setLines(biayaLain);
    grdBiaya->setColumnWidths({0, 50, 120, 120, 90});
    // The rate is taken from m_rates for the item's currency at the moment of picking.
    auto *pick = SetLinePicker<TPendaftarBiayaLain, TDataBiayaLain>(
        grdBiaya, biayaLain, 0, CariBiayaLain,
        [this](TPendaftarBiayaLain &line, const TDataBiayaLain &item) {
            line.idBiayaLain = item.id;
            line.nama = item.nama;
            line.kodeUang = item.kodeUang;
            line.jenis = item.jenis;
            line.kurs = rateOf(item.kodeUang);
            // An item of jenis 1 goes in as a discount with zero cost; any other goes in as a cost
            // with zero discount.
            line.biaya = item.jenis == 1 ? Decimal() : item.nominal;
            line.potongan = item.jenis == 1 ? item.nominal : Decimal();
        },
        [](const TPendaftarBiayaLain &line, const TDataBiayaLain &item) { return line.idBiayaLain == item.id; });
    pick->setKeyOnEmptyLineOnly(true);
    lainLayout->addWidget(grdBiaya);
    layout->addWidget(lainGroup, 1, 0);
    auto *totalGroup = new QGroupBox(QStringLiteral("Total Biaya"), page);
    auto *totalLayout = new QVBoxLayout(totalGroup);
    grdTotal = new QTableView(totalGroup);
    grdTotal->setObjectName(QStringLiteral("grdTotal"));
    grdTotal->setModel(totalBiaya);
    grdTotal->verticalHeader()->hide();
    grdTotal->verticalHeader()->setDefaultSectionSize(20);
    grdTotal->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdTotal->setFocusPolicy(Qt::ClickFocus);
    totalLayout->addWidget(grdTotal);
    lblKonversi = new QLabel(totalGroup);
    lblKonversi->setObjectName(QStringLiteral("lblKonversi"));
    // Hidden. Its text is still set in _OnClearForm.
    lblKonversi->hide();
    totalLayout->addWidget(lblKonversi);
    layout->addWidget(totalGroup, 1, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(1, 1);
    return page;
}

QWidget *TfrmTransPendaftaran::buildFasilitasTab()
{
    auto *page = new QWidget(pgcPendaftaran);
    auto *layout = new QVBoxLayout(page);
    grdFasilitas = new TLineGrid(page);
    grdFasilitas->setObjectName(QStringLiteral("grdFasilitas"));
    grdFasilitas->setLines(fasilitas);
    grdFasilitas->setColumnWidths({0, 90, 110, 90});
    auto *pick = SetLinePicker<TPendaftarFasilitas, TDataBarang>(
        grdFasilitas, fasilitas, 0, [](const QString &text, TDataBarang &item) { return CariBarang(text, item); },
        [](TPendaftarFasilitas &line, const TDataBarang &item) {
            // The whole line is replaced, so fields this lambda does not set take their defaults
            // instead of values from the item picked before.
            line = TPendaftarFasilitas();
            line.idBarang = item.idbarang;
            line.nama = item.nama;
            line.qtyStok = item.qty;
        },
        [](const TPendaftarFasilitas &line, const TDataBarang &item) { return line.idBarang == item.idbarang; });
    pick->setKeyOnEmptyLineOnly(true);
    layout->addWidget(grdFasilitas);
    return page;
}

// ---------------------------------------------------------------- states

void TfrmTransPendaftaran::emptyLines()
{
    std::vector<TPendaftarBiayaLain> costs(EmptyLines);
    biayaLain->setLines(costs);
    std::vector<TPendaftarFasilitas> goods(EmptyLines);
    fasilitas->setLines(goods);
}

void TfrmTransPendaftaran::_OnClearForm()
{
    // The base class clears first; the fields below then take the new registration's starting
    // values.
    TfrmTransaksi::_OnClearForm();
    btnPindahPaket->setVisible(false);
    setReadOnly(false);
    // Rates are reread on every clear, so a new registration uses the current rates.
    m_rates = LoadCurrencyRates(*KxDB->FDBCon);
    m_idPendaftaranOnline = QVariant();
    m_idPeserta = QVariant();
    m_idPaket = QVariant();
    m_idAgen = QVariant();
    // Reset to -1 for a new entry; showData replaces it with the stored version.
    m_versi = -1;
    m_jnsKelamin = QStringLiteral("Laki-laki");
    m_hargaAsli = Decimal();
    m_saved = TSavedPendaftaran();
    const QDateTime now = KxDB->ServerTime();
    dtpTanggal->setDate(now.date());
    dtpJam->setTime(now.time());
    // The proposed number goes both into the field and into input().nomorUsulan, so the save
    // receives both.
    m_nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkPendaftaran);
    edtNomor->setText(m_nomorUsulan);
    SetEditKey(karyawan.edit, CurrentUser.employeeId, CurrentUser.employeeName);
    ClearEditKey(mitra.edit);
    ClearEditKey(peserta.edit);
    ClearEditKey(paket.edit);
    chkPernahHaji->setChecked(false);
    spnTahunHaji->setValue(0);
    spnTahun->setValue(now.date().year());
    cmbBulan->setCurrentIndex(now.date().month() - 1);
    cmbHubungan->setCurrentText(QStringLiteral("Sendiri"));
    memKetentuan->clear();
    edtHargaPaket->setValue(Decimal());
    edtBiayaPaket->setValue(Decimal());
    edtKurs->setValue(Decimal());
    cmbTipeKamar->clear();
    // The room types are reread on every clear. Index -1 selects none, so input() sends a null
    // room type.
    const auto rooms = KxDB->OpenReadOnlyQuery(QStringLiteral("select idtipekamar, nama from tipekamar order by nama"));
    for (int r = 0; r < rooms->recordCount(); ++r)
        cmbTipeKamar->addItem(rooms->textAt(r, 1), rooms->valueAt(r, 0).toLongLong());
    cmbTipeKamar->setCurrentIndex(-1);
    lblKonversi->setText(QStringLiteral("Konversi Kurs ") + m_rates.kodeUangAcuan);
    paspor->setLines({});
    waris->setLines({});
    emptyLines();
    chkCetak->setChecked(true);
    // The online button shows only when no partner save hook is set.
    btnOnline->setVisible(!m_mitraHooks.save);
    pgcPendaftaran->setCurrentIndex(0);
    hitungTotal();
    if (m_mitraHooks.cleared)
        m_mitraHooks.cleared();
    // Cleared last, after all the changes the code made above.
    setEntryStarted(false);
}

void TfrmTransPendaftaran::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    m_rates = LoadCurrencyRates(*KxDB->FDBCon);
    // The room types are read here only if the combo is still empty.
    if (cmbTipeKamar->count() == 0) {
        const auto rooms = KxDB->OpenReadOnlyQuery(QStringLiteral("select idtipekamar, nama from tipekamar order by nama"));
        for (int r = 0; r < rooms->recordCount(); ++r)
            cmbTipeKamar->addItem(rooms->textAt(r, 1), rooms->valueAt(r, 0).toLongLong());
    }
    const TPendaftaranData data = LoadPendaftaran(*KxDB->FDBCon, documentKey().toLongLong());
    showData(data);
    if (m_mitraHooks.loaded)
        m_mitraHooks.loaded(data);
    // Without a proposed number, the save gets only the number the field holds.
    m_nomorUsulan.clear();
    btnOnline->setVisible(false);
    // Shown only with the insert right on miPindahPaket and a registered transfer opener.
    btnPindahPaket->setVisible(HasRight(miPindahPaket, rmInsert) && RegisteredPackageTransferOpener());
    setEntryStarted(false);
}

void TfrmTransPendaftaran::pindahPaket()
{
    const QVariant id = documentKey();
    // A registration not yet saved has no key, so nothing happens.
    if (id.isNull())
        return;
    // What was typed here and not saved would be lost behind the transfer.
    if (entryStarted() && !viewOnly()
        && !Confirm(QStringLiteral("Perubahan pada form ini belum disimpan dan akan diabaikan. Lanjutkan pindah paket?")))
        return;
    bool moved = false;
    // The transfer counts as done only if the opener calls this callback. Otherwise the form stays
    // as it is.
    RegisteredPackageTransferOpener()(id, [&moved] { moved = true; });
    if (!moved)
        return;
    // The registration is cancelled now: the caller's list follows, and
    // this form has nothing left to save.
    if (_OnAfterSaved)
        RunGuarded(this, _OnAfterSaved);
    reject();
}

void TfrmTransPendaftaran::showData(const TPendaftaranData &data)
{
    const TPendaftaranInput &in = data.input;
    // An invalid date, empty number or null employee keeps what the form already shows;
    // ambilOnline relies on this after filling those fields itself.
    if (in.tanggal.isValid()) {
        dtpTanggal->setDate(in.tanggal.date());
        dtpJam->setTime(in.tanggal.time());
    }
    if (!in.nomor.isEmpty())
        edtNomor->setText(in.nomor);
    if (!in.idKaryawan.isNull())
        SetEditKey(karyawan.edit, in.idKaryawan, data.namaKaryawan);
    m_idAgen = in.idAgen;
    m_versi = in.versi;
    if (!in.idAgen.isNull())
        SetEditKey(mitra.edit, in.idAgen, data.namaAgen);
    m_idPeserta = in.idPeserta;
    // The gender falls back to Laki-laki when empty. loadFasilitas uses it to read the package's
    // goods.
    m_jnsKelamin = data.jnsKelamin.isEmpty() ? QStringLiteral("Laki-laki") : data.jnsKelamin;
    SetEditKey(peserta.edit, in.idPeserta, data.noKtp);
    edtNama->setText(data.namaPeserta);
    edtAlamat->setText(data.alamat);
    edtTelp->setText(data.telp);
    edtHp->setText(data.hp);
    chkPernahHaji->setChecked(in.pernahHajiUmroh);
    spnTahunHaji->setValue(in.tahunHajiUmroh);
    cmbHubungan->setCurrentText(in.hubungan);
    m_idPaket = in.idPaketTravel;
    SetEditKey(paket.edit, in.idPaketTravel, data.namaPaket);
    edtDeskripsi->setText(data.deskripsi);
    edtWaktu->setText(data.lamaWaktu);
    edtJenisPaket->setText(data.jenisPaket);
    lblUangPaket->setText(in.kodeUangPaket);
    lblUangBiaya->setText(in.kodeUangPaket);
    // The package price is kept apart from the shown cost so that unchecking "guide" can restore
    // it.
    m_hargaAsli = in.biayaPaket;
    edtHargaPaket->setValue(in.biayaPaket);
    edtBiayaPaket->setValue(in.biayaPaket);
    edtKurs->setValue(in.kursPaket);
    // A registration without a room type looks up a null value.
    cmbTipeKamar->setCurrentIndex(cmbTipeKamar->findData(in.idTipeKamar.isNull() ? QVariant() : QVariant(in.idTipeKamar.toLongLong())));
    // The day is only shown. input() always builds the date on day 1 of the month.
    if (in.blnThnBerangkat.isValid()) {
        cmbBulan->setCurrentIndex(in.blnThnBerangkat.month() - 1);
        spnTahun->setValue(in.blnThnBerangkat.year());
        edtTgl->setText(QString::number(in.blnThnBerangkat.day()));
    }
    chkBuatPaspor->setChecked(in.buatPaspor);
    chkPembimbing->setChecked(in.pembimbing);
    chkTanpaUangMuka->setChecked(data.tanpaUangMuka);
    memKetentuan->setPlainText(in.ketentuanLain);
    m_idPendaftaranOnline = in.idPendaftaranOnline;
    std::vector<TPendaftarBiayaLain> costs = in.biayaLain;
    // Stored lines are followed by EmptyLines − 1 blank lines; passports and heirs get no blanks.
    costs.resize(costs.size() + EmptyLines - 1);
    biayaLain->setLines(costs);
    std::vector<TPendaftarFasilitas> goods = in.fasilitas;
    goods.resize(goods.size() + EmptyLines - 1);
    fasilitas->setLines(goods);
    paspor->setLines(in.paspor);
    waris->setLines(in.waris);
    hitungTotal();
}

void TfrmTransPendaftaran::setReadOnly(bool readOnly)
{
    SetViewOnly(readOnly);
    for (QWidget *w : {static_cast<QWidget *>(dtpTanggal), static_cast<QWidget *>(dtpJam), static_cast<QWidget *>(btnSekarang),
                       static_cast<QWidget *>(edtNomor), karyawan.row, mitra.row, static_cast<QWidget *>(chkTanpaUangMuka),
                       static_cast<QWidget *>(chkBuatPaspor), static_cast<QWidget *>(btnOnline), pgcPendaftaran->widget(0),
                       static_cast<QWidget *>(memKetentuan)})
        w->setEnabled(!readOnly);
    // The heir list and the line grids keep their own read-only flag, apart from the disabled
    // widgets.
    waris->setReadOnly(readOnly);
    btnKurs->setEnabled(!readOnly);
    for (TLineGrid *grid : {grdPaspor, grdBiaya, grdFasilitas})
        grid->setReadOnly(readOnly);
    // The print checkbox is hidden in read-only mode.
    chkCetak->setVisible(!readOnly);
}

// ---------------------------------------------------------------- choices

void TfrmTransPendaftaran::pilihPeserta(const QString &text)
{
    TDataPeserta picked;
    // A cancelled pick changes nothing.
    if (!CariPeserta(text, picked))
        return;
    m_idPeserta = picked.id;
    m_jnsKelamin = picked.jnsKelamin.isEmpty() ? QStringLiteral("Laki-laki") : picked.jnsKelamin;
    SetEditKey(peserta.edit, picked.id, picked.noKtp);
    edtNama->setText(picked.nama);
    edtAlamat->setText(picked.alamat);
    edtTelp->setText(picked.telp);
    edtHp->setText(picked.hp);
    // The passports are replaced by the pilgrim's latest one. The facilities are reread because
    // they depend on the gender just set.
    paspor->setLines(LatestPaspor(*KxDB->FDBCon, picked.id));
    loadFasilitas();
}

void TfrmTransPendaftaran::pilihPaket(const QString &text)
{
    // A partner registration chooses its partner first: the package price
    // may be the partner's booking's.
    if (m_mitraHooks.save && GetEditKey(mitra.edit).isNull()) {
        mitra.edit->setFocus();
        // The error names the field idagen.
        throw EValidation(QStringLiteral("Mitra harus diisi"), QStringLiteral("idagen"));
    }
    TDataPaketPerjalanan picked;
    if (!CariPaketPerjalanan(text, picked))
        return;
    // The hook receives the partner, the package and its currency and price before they are shown.
    if (m_mitraHooks.hargaPaket)
        m_mitraHooks.hargaPaket(GetEditKey(mitra.edit), picked.id, picked.kodeUang, picked.harga);
    m_idPaket = picked.id;
    SetEditKey(paket.edit, picked.id, picked.nama);
    edtDeskripsi->setText(picked.deskripsi);
    edtJenisPaket->setText(picked.jnsPaket);
    edtWaktu->setText(picked.lamaWaktu);
    lblUangPaket->setText(picked.kodeUang);
    lblUangBiaya->setText(picked.kodeUang);
    m_hargaAsli = picked.harga;
    edtHargaPaket->setValue(picked.harga);
    // A guide's shown cost is zero, while m_hargaAsli keeps the full price.
    edtBiayaPaket->setValue(chkPembimbing->isChecked() ? Decimal() : picked.harga);
    // A selling rate of zero becomes 1.
    edtKurs->setValue(picked.kursJual.isZero() ? Decimal(1) : picked.kursJual);
    if (picked.blnThnBerangkat.isValid()) {
        edtTgl->setText(QString::number(picked.blnThnBerangkat.day()));
        spnTahun->setValue(picked.blnThnBerangkat.year());
        // bulanKe wins when it lies between 1 and 12; otherwise the month of the date is used. For
        // example, bulanKe 0 with a March date selects index 2.
        cmbBulan->setCurrentIndex((picked.bulanKe >= 1 && picked.bulanKe <= 12 ? picked.bulanKe : picked.blnThnBerangkat.month()) - 1);
    }
    const int room = cmbTipeKamar->findData(picked.idTipeKamar.isNull() ? QVariant() : QVariant(picked.idTipeKamar.toLongLong()));
    // A room type not found in the combo leaves the current choice.
    if (room >= 0)
        cmbTipeKamar->setCurrentIndex(room);
    hitungTotal();
    loadFasilitas();
}

void TfrmTransPendaftaran::loadFasilitas()
{
    // Without a package, the goods lines stay as they are.
    if (m_idPaket.isNull())
        return;
    // The partner hook, when set, supplies the lines instead of the package-and-gender query.
    std::vector<TPendaftarFasilitas> lines = m_mitraHooks.fasilitas ? m_mitraHooks.fasilitas(m_idPaket)
                                                                    : LoadPaketFasilitas(*KxDB->FDBCon, m_idPaket, m_jnsKelamin);
    lines.resize(lines.size() + EmptyLines - 1);
    fasilitas->setLines(lines);
}

void TfrmTransPendaftaran::ambilOnline()
{
    // Only a new registration can take over an online one.
    if (!isNewDocument())
        return;
    const QVariant id = CariPendaftaranOnline();
    if (id.isNull())
        return;
    const TOnlineTakeOver taken = TakeOverOnline(*KxDB->FDBCon, id.toLongLong());
    // The online registration already has a registration, so that one is loaded instead of filling
    // the form.
    if (!taken.idPendaftaran.isNull()) {
        // Made already: that registration is shown.
        setDocumentKey(taken.idPendaftaran);
        _OnLoad();
        return;
    }
    TPendaftaranData data = taken.data;
    // The taken data keeps the form's date, number, employee and relation, and always asks for a
    // down payment.
    data.input.tanggal = QDateTime(dtpTanggal->date(), dtpJam->time());
    data.input.nomor = edtNomor->text();
    data.input.idKaryawan = GetEditKey(karyawan.edit);
    data.namaKaryawan = karyawan.edit->text();
    data.input.hubungan = cmbHubungan->currentText();
    data.tanpaUangMuka = false;
    showData(data);
    // Set after showData, which would otherwise overwrite it with the value from the taken data.
    m_idPendaftaranOnline = id;
    setEntryStarted(true);
}

void TfrmTransPendaftaran::pembimbingChanged()
{
    // A guide pays nothing: the cost tab goes.
    const bool guide = chkPembimbing->isChecked();
    // A guide's cost tab is hidden.
    pgcPendaftaran->setTabVisible(pgcPendaftaran->indexOf(tabBiaya), !guide);
    edtBiayaPaket->setValue(guide ? Decimal() : m_hargaAsli);
    hitungTotal();
}

// The rates were changed in the rate window: a new registration takes
// today's rate of its package currency, and the totals follow.
void TfrmTransPendaftaran::kursBerubah()
{
    m_rates = LoadCurrencyRates(*KxDB->FDBCon);
    // A stored registration keeps its saved package rate; only the totals follow the new rates.
    if (isNewDocument() && !lblUangPaket->text().isEmpty())
        edtKurs->setValue(rateOf(lblUangPaket->text()));
    hitungTotal();
}

void TfrmTransPendaftaran::hitungTotal()
{
    // Each currency's rate comes from the rates last loaded into m_rates.
    totalBiaya->setLines(TotalBiaya(input(), [this](const QString &c) { return rateOf(c); }));
}

TPendaftaranInput TfrmTransPendaftaran::input() const
{
    TPendaftaranInput in;
    in.id = documentKey();
    in.tanggal = QDateTime(dtpTanggal->date(), dtpJam->time());
    in.nomor = edtNomor->text();
    in.nomorUsulan = m_nomorUsulan;
    in.idKaryawan = GetEditKey(karyawan.edit);
    // Outside the partner form, the partner stays whatever showData or the picker stored.
    in.idAgen = m_showMitra ? GetEditKey(mitra.edit) : m_idAgen;
    in.idPeserta = m_idPeserta;
    in.pernahHajiUmroh = chkPernahHaji->isChecked();
    in.tahunHajiUmroh = spnTahunHaji->value();
    in.idPaketTravel = m_idPaket;
    // A year of 0 leaves the departure date null.
    if (spnTahun->value() > 0)
        in.blnThnBerangkat = QDate(spnTahun->value(), cmbBulan->currentIndex() + 1, 1);
    in.kodeUangPaket = lblUangPaket->text();
    // The full package price is sent even for a guide; the shown cost is not used.
    in.biayaPaket = m_hargaAsli;
    in.kursPaket = edtKurs->value();
    in.buatPaspor = chkBuatPaspor->isChecked();
    in.hubungan = cmbHubungan->currentText();
    in.ketentuanLain = memKetentuan->toPlainText();
    in.pembimbing = chkPembimbing->isChecked();
    in.idTipeKamar = cmbTipeKamar->currentIndex() < 0 ? QVariant() : cmbTipeKamar->currentData();
    in.idPendaftaranOnline = m_idPendaftaranOnline;
    in.versi = m_versi;
    // Only filled lines are sent; the blank rows are left out.
    in.biayaLain = biayaLain->filledLines();
    in.fasilitas = fasilitas->filledLines();
    in.waris = waris->lines();
    // The latest passport is the last line entered.
    const std::vector<TPendaftarPaspor> passports = paspor->filledLines();
    if (!passports.empty())
        in.paspor = {passports.back()};
    return in;
}

// ---------------------------------------------------------------- saving

void TfrmTransPendaftaran::_OnValidasiInput()
{
    // What is being typed counts.
    QWidget *focus = QApplication::focusWidget();
    for (TLineGrid *grid : {grdPaspor, grdBiaya, grdFasilitas})
        if (focus && grid->isAncestorOf(focus) && focus != grid)
            grid->setFocus();
    // An heir entry that cannot be posted stops the save.
    if (!waris->postPending())
        Abort();
    for (int row = 0; row < paspor->lineCount(); ++row) {
        const TPendaftarPaspor &p = paspor->line(row);
        // A filled passport line without a number either stops the save or is removed, as the user
        // chooses.
        if (!paspor->lineIsEmpty(row) && p.nomor.isEmpty()) {
            pgcPendaftaran->setCurrentIndex(1);
            if (!Confirm(QStringLiteral(" Nomor paspor masih kosong. Batalkan pengisian?? "))) {
                grdPaspor->setCurrentIndex(paspor->index(row, 0));
                grdPaspor->setFocus();
                Abort();
            }
            // row-- makes the loop check the line that moved up into this row.
            paspor->removeLineAt(row--);
        }
    }
}

void TfrmTransPendaftaran::_OnSave(TKxConnection &connection)
{
    // A new registration takes the server's time of saving.
    if (isNewDocument())
        dtpJam->setTime(KxDB->ServerTime().time());
    const TPendaftaranInput in = input();
    // Totals are rebuilt from the same input that will be saved.
    const std::vector<TTotalBiaya> totals = TotalBiaya(in, [this](const QString &c) { return rateOf(c); });
    // Nothing owed in the package currency: no down payment.
    if (totals.empty() || totals.front().biaya.isZero())
        chkTanpaUangMuka->setChecked(true);
    // The partner hook saves instead when set; either way m_saved holds the result _OnPrint uses.
    m_saved = m_mitraHooks.save ? m_mitraHooks.save(connection, in) : SavePendaftaran(connection, in);
    // The stored number may differ from the one typed or proposed.
    edtNomor->setText(m_saved.nomor);
    ShowInfo(QStringLiteral("Data pendaftaran sudah tersimpan"));
}

void TfrmTransPendaftaran::_OnPrint()
{
    // Nothing was saved, so nothing is printed.
    if (m_saved.id <= 0)
        return;
    // The partner registration prints nothing on saving.
    if (chkCetak->isChecked() && m_saved.adaBarangDiserahkan && !m_mitraHooks.save) {
        try {
            PrintDocument(dkTandaTerima, m_saved.id, 0);
        } catch (const EAbort &) {
        } catch (const std::exception &e) {
            ShowMsg(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") + ExceptionText(e));
        }
    }
    // The down payment follows the registration, in its own form.
    if (!chkTanpaUangMuka->isChecked() && (!m_mitraHooks.uangMuka || m_mitraHooks.uangMuka())) {
        const qint64 id = m_saved.id;
        const bool partner = m_showMitra;
        RunGuarded(this, [this, id, partner] { ShowTransAngsuran(QVariant(), id, true, {}, this, partner); });
    }
}

void TfrmTransPendaftaran::layoutNota()
{
    // The key is the loaded registration's, or else the one just saved. A new, unsaved form has
    // neither and stops.
    const QVariant id = !documentKey().isNull() ? documentKey() : m_saved.id > 0 ? QVariant(m_saved.id) : QVariant();
    if (id.isNull())
        return;
    RunGuarded(this, [id] { PrintDocument(dkTandaTerima, id, 2); });
}

// ---------------------------------------------------------------- openers

namespace {

// The object name that marks read-only viewers, so they can be found among the top-level windows.
const char *const ViewName = "frmViewPendaftaran";

// Closes every viewer except the one given; nullptr closes them all.
void closeViews(QWidget *except)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != except && w->objectName() == QLatin1String(ViewName))
            w->close();
}

} // namespace

void TfrmTransPendaftaran::setMitraHooks(const TMitraHooks &hooks)
{
    m_mitraHooks = hooks;
    // The panel goes on a new row spanning all head columns.
    if (hooks.panel && m_headGrid)
        m_headGrid->addWidget(hooks.panel, m_headGrid->rowCount(), 0, 1, m_headGrid->columnCount());
}

int ShowTransPendaftaran(const QVariant &idPendaftaran, bool showMitra, const std::function<void()> &afterSaved, QWidget *caller)
{
    // Opening the editing form closes every viewer.
    closeViews(nullptr);
    auto *form = new TfrmTransPendaftaran(showMitra, caller);
    // The form closes after saving only when a callback was given.
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, showMitra ? miPendaftaranMitra : miPendaftaran, idPendaftaran, afterSaved);
}

void ViewPendaftaran(QWidget *owner, qint64 idPendaftaran, bool create)
{
    TfrmTransPendaftaran *view = nullptr;
    // The viewer of this owner is reused, and viewers of other owners are closed.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String(ViewName))
            continue;
        auto *form = qobject_cast<TfrmTransPendaftaran *>(w);
        if (form && form->property("owner").value<QObject *>() == owner)
            view = form;
        else
            w->close();
    }
    if (!view) {
        if (!create)
            return;
        // A new viewer has no parent, deletes itself on close, is not modal and stays on top. It
        // closes when its owner is destroyed.
        view = new TfrmTransPendaftaran(false, nullptr);
        view->setObjectName(QLatin1String(ViewName));
        view->setProperty("owner", QVariant::fromValue(static_cast<QObject *>(owner)));
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->setModal(false);
        view->setWindowFlag(Qt::WindowStaysOnTopHint);
        if (owner)
            QObject::connect(owner, &QObject::destroyed, view, &QWidget::close);
    }
    view->setDocumentKey(idPendaftaran);
    // A failed start closes the viewer, whether new or reused.
    if (!RunGuarded(view, [view] { view->start(); })) {
        view->close();
        return;
    }
    // Set after start: _OnClearForm, when it runs, turns read-only off.
    view->setReadOnly(true);
    view->show();
    if (QScreen *screen = view->screen()) {
        const QRect area = screen->geometry();
        // Same placement as the installment detail: flush right, 60 pixels above the bottom of the
        // screen.
        view->move(area.width() - view->frameGeometry().width(), area.height() - view->frameGeometry().height() - 60);
    }
    // A reused viewer that was behind other windows comes to the front.
    view->raise();
}
