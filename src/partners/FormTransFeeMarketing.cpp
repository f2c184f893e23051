/*
 * Builds the fee payout form: a fee line model, a head for the date, note and how lines are
 * gathered, and a grid with a totals footer. "Proses" fills the model from ProsesFee, by one
 * package or by a registration date range. Only the fees and memo of unposted lines can be edited,
 * and only unposted lines can be removed; every edit refreshes the footer. _OnClearForm and
 * _OnLoad reset the state that input() reads, _OnSave stores the payout, and _OnPrint prints the
 * slip of the payout just saved. ViewFeeMarketing shows a stored payout with every entry widget
 * disabled.
 */
#include "partners/FormTransFeeMarketing.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "reports/PrintDocument.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

// The editability test of the editable columns: once a line is posted, its fees and memo stay as
// they are.
bool notPosted(const TFeeLine &l)
{
    return !l.posted;
}

// Makes an editable money column bound to one Decimal member through a pointer to member, so the
// same code serves both fee columns. The setter always accepts the value. The column is shown with
// the ",0.##" pattern and can be edited only on unposted lines.
TLineColumn<TFeeLine> feeColumn(const QString &caption, Decimal TFeeLine::*member, const QString &field)
{
    return {caption, [member](const TFeeLine &l) { return QVariant::fromValue(l.*member); },
            [member](TFeeLine &l, const QVariant &v) {
                l.*member = v.value<Decimal>();
                return true;
            },
            TLineFormat::Money, field, notPosted, QStringLiteral(",0.##")};
}

} // namespace

// buildLines must run before buildGrid and the dataChanged connection, since both use `lines`.
TfrmTransFeeMarketing::TfrmTransFeeMarketing(QWidget *parent)
    : TfrmTransaksi(parent)
{
    setObjectName(QStringLiteral("frmTransFeeMarketing"));
    SetTitle(QStringLiteral("Fee Marketing"), ActionIcon(QStringLiteral("_FeeMarketing")));
    SetAuditTable(QStringLiteral("feemarketing"));
    setFixedSize(1040, 552);
    buildLines();

    auto *outer = new QVBoxLayout(pnlTrans);
    outer->setContentsMargins(0, 0, 0, 0);
    buildHead(outer);
    buildGrid(outer);

    // The two radios share an exclusive button group, so any switch toggles rbTanggal too; this
    // one connection catches switches in both directions.
    connect(rbTanggal, &QRadioButton::toggled, this, [this] { berdasarkanChanged(); });
    // If the search picks nothing, the package chosen before stays in place; a pick stores its id
    // for proses() and shows its name.
    bindPickAction(paketPerjalanan, [this](const QString &text) {
        TDataPaketPerjalanan picked;
        if (!CariPaketPerjalanan(text, picked))
            return;
        m_idPaket = picked.id;
        SetEditKey(paketPerjalanan.edit, picked.id, picked.nama);
    });
    connect(btnProses, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { proses(); }); });
    // With no current row, row is -1 and nothing happens. View-only forms ignore the button too.
    connect(btnHapusBaris, &QPushButton::clicked, this, [this] {
        const int row = grdFee->currentIndex().row();
        if (row < 0 || row >= lines->lineCount() || viewOnly())
            return;
        if (lines->line(row).posted) {
            ShowMsg(QStringLiteral("Baris fee yang sudah diposting tidak dapat diubah atau dihapus"));
            return;
        }
        // The "No." column shows each line's idx, not its row, so the remaining lines keep their
        // numbers.
        lines->removeLineAt(row);
        updateFooter();
    });
    // Any cell edit, such as a fee typed in, refreshes the totals.
    connect(lines, &QAbstractItemModel::dataChanged, this, [this] { updateFooter(); });
}

void TfrmTransFeeMarketing::buildLines()
{
    // Only the two fee columns and Memo have setters; the other columns, including Subtotal
    // computed by the line, are read-only. The ten columns match the ten widths set in buildGrid.
    lines = new TLineModel<TFeeLine>(
        {{QStringLiteral("No."), [](const TFeeLine &l) { return QVariant(qint64(l.idx)); }, nullptr, TLineFormat::Integer},
         {QStringLiteral("No. Pendaftaran"), [](const TFeeLine &l) { return QVariant(l.noDaftar); }},
         {QStringLiteral("Paket Perjalanan"), [](const TFeeLine &l) { return QVariant(l.namaPaket); }},
         {QStringLiteral("Biaya Paket (Rp)"), [](const TFeeLine &l) { return QVariant::fromValue(l.biayaPaket); }, nullptr,
          TLineFormat::Money, QString(), nullptr, QStringLiteral(",0.##")},
         {QStringLiteral("Karyawan"), [](const TFeeLine &l) { return QVariant(l.namaKaryawan); }},
         {QStringLiteral("Mitra"), [](const TFeeLine &l) { return QVariant(l.namaAgen); }},
         feeColumn(QStringLiteral("Fee Karyawan"), &TFeeLine::nominalKaryawan, QStringLiteral("feemarketingdtl.nominalkaryawan")),
         feeColumn(QStringLiteral("Fee Mitra"), &TFeeLine::nominalAgen, QStringLiteral("feemarketingdtl.nominalagen")),
         {QStringLiteral("Subtotal"), [](const TFeeLine &l) { return QVariant::fromValue(l.subtotal()); }, nullptr, TLineFormat::Money,
          QString(), nullptr, QStringLiteral(",0.##")},
         {QStringLiteral("Memo"), [](const TFeeLine &l) { return QVariant(l.memo); },
          [](TFeeLine &l, const QVariant &v) {
              // The memo is cut to 100 characters, so a pasted text of 150 characters keeps its
              // first 100.
              l.memo = v.toString().left(100);
              return true;
          },
          TLineFormat::Text, QStringLiteral("feemarketingdtl.memo"), notPosted}},
        this);

}

void TfrmTransFeeMarketing::buildHead(QVBoxLayout *outer)
{
    auto *group = new QGroupBox(QStringLiteral("Data Fee Marketing"), pnlTrans);
    auto *groupLayout = new QHBoxLayout(group);
    auto *left = new QFormLayout;
    auto *waktu = new QHBoxLayout;
    dtpTanggal = new QDateEdit(group);
    dtpTanggal->setObjectName(QStringLiteral("dtpTanggal"));
    dtpTanggal->setCalendarPopup(true);
    dtpTanggal->setDisplayFormat(QStringLiteral("dddd, dd MMMM yyyy"));
    dtpJam = new QTimeEdit(group);
    dtpJam->setObjectName(QStringLiteral("dtpJam"));
    dtpJam->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto *btnJam = new QPushButton(QStringLiteral("Sekarang"), group);
    btnJam->setAutoDefault(false);
    waktu->addWidget(dtpTanggal);
    waktu->addWidget(new QLabel(QStringLiteral("Jam"), group));
    waktu->addWidget(dtpJam);
    waktu->addWidget(btnJam);
    mmoKeterangan = new QPlainTextEdit(group);
    mmoKeterangan->setObjectName(QStringLiteral("mmoKeterangan"));
    mmoKeterangan->setFixedHeight(48);
    mmoKeterangan->setTabChangesFocus(true);
    SetFieldWidget(mmoKeterangan, QStringLiteral("keterangan"));
    left->addRow(QStringLiteral("Tanggal"), waktu);
    left->addRow(QStringLiteral("Keterangan"), mmoKeterangan);
    // The date and note take 3 shares of the width and the "by" box takes 2.
    groupLayout->addLayout(left, 3);
    auto *berdasarkan = new QGroupBox(QStringLiteral("Proses Perdasarkan"), group);
    auto *berdasarkanLayout = new QVBoxLayout(berdasarkan);
    auto *pilihan = new QHBoxLayout;
    rbPaket = new QRadioButton(QStringLiteral("Paket Perjalanan"), berdasarkan);
    rbPaket->setObjectName(QStringLiteral("rbPaket"));
    rbTanggal = new QRadioButton(QStringLiteral("Tanggal Pendaftaran"), berdasarkan);
    rbTanggal->setObjectName(QStringLiteral("rbTanggal"));
    // The group makes the two radios exclusive, so exactly one way of gathering is chosen once
    // either is checked.
    auto *rgBerdasarkan = new QButtonGroup(this);
    rgBerdasarkan->addButton(rbPaket);
    rgBerdasarkan->addButton(rbTanggal);
    pilihan->addWidget(rbPaket);
    pilihan->addWidget(rbTanggal);
    berdasarkanLayout->addLayout(pilihan);
    pnlPaket = new QWidget(berdasarkan);
    auto *paketLayout = new QHBoxLayout(pnlPaket);
    paketLayout->setContentsMargins(0, 0, 0, 0);
    paketPerjalanan = MakeSearchField(pnlPaket, QStringLiteral("edtPaketPerjalanan"), QStringLiteral("btnCariPaket"));
    SetFieldWidget(paketPerjalanan.edit, QStringLiteral("idpakettravel"));
    paketLayout->addWidget(new QLabel(QStringLiteral("Paket Perjalanan"), pnlPaket));
    paketLayout->addWidget(paketPerjalanan.row, 1);
    pnlTanggal = new QWidget(berdasarkan);
    auto *tanggalLayout = new QHBoxLayout(pnlTanggal);
    tanggalLayout->setContentsMargins(0, 0, 0, 0);
    dtp1 = new QDateEdit(pnlTanggal);
    dtp1->setObjectName(QStringLiteral("dtp1"));
    dtp1->setCalendarPopup(true);
    dtp1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtp2 = new QDateEdit(pnlTanggal);
    dtp2->setObjectName(QStringLiteral("dtp2"));
    dtp2->setCalendarPopup(true);
    dtp2->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    tanggalLayout->addWidget(new QLabel(QStringLiteral("Dari"), pnlTanggal));
    tanggalLayout->addWidget(dtp1);
    tanggalLayout->addWidget(new QLabel(QStringLiteral("Sampai"), pnlTanggal));
    tanggalLayout->addWidget(dtp2);
    tanggalLayout->addStretch();
    berdasarkanLayout->addWidget(pnlPaket);
    berdasarkanLayout->addWidget(pnlTanggal);
    btnProses = new QPushButton(QStringLiteral("Proses"), berdasarkan);
    btnProses->setObjectName(QStringLiteral("btnProses"));
    btnProses->setAutoDefault(false);
    berdasarkanLayout->addWidget(btnProses);
    groupLayout->addWidget(berdasarkan, 2);
    outer->addWidget(group);
    // "Sekarang" takes the date and time from the server's clock, not the local one.
    connect(btnJam, &QPushButton::clicked, this, [this] {
        const QDateTime now = KxDB->ServerTime();
        dtpTanggal->setDate(now.date());
        dtpJam->setTime(now.time());
    });
}

void TfrmTransFeeMarketing::buildGrid(QVBoxLayout *outer)
{
    grdFee = new TLineGrid(pnlTrans);
    grdFee->setObjectName(QStringLiteral("grdFee"));
    grdFee->setLines(lines);
    grdFee->setColumnWidths({40, 110, 170, 110, 120, 120, 100, 100, 100, 120});
    // Binds the grid to the detail table name, as the head widgets are bound to their columns.
    SetFieldWidget(grdFee, QStringLiteral("feemarketingdtl"));
    outer->addWidget(grdFee, 1);
    auto *bottom = new QHBoxLayout;
    btnHapusBaris = new QPushButton(QStringLiteral("Hapus Baris"), pnlTrans);
    btnHapusBaris->setObjectName(QStringLiteral("btnHapusBaris"));
    btnHapusBaris->setAutoDefault(false);
    lblFooter = new QLabel(pnlTrans);
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    bottom->addWidget(btnHapusBaris);
    chkNota = new QCheckBox(QStringLiteral("Cetak Nota"), pnlTrans);
    chkNota->setObjectName(QStringLiteral("chkNota"));
    // The slip is printed after a save unless this box is cleared.
    chkNota->setChecked(true);
    bottom->addWidget(chkNota);
    bottom->addStretch();
    bottom->addWidget(lblFooter);
    outer->addLayout(bottom);

}

// Shows only the panel of the chosen way. It also forgets the package on every switch, so
// returning to package mode needs a new pick.
void TfrmTransFeeMarketing::berdasarkanChanged()
{
    const bool byPaket = rbPaket->isChecked();
    pnlPaket->setVisible(byPaket);
    pnlTanggal->setVisible(!byPaket);
    m_idPaket = QVariant();
    ClearEditKey(paketPerjalanan.edit);
}

// Replaces all lines with the new result and drops any fees typed in before. The mode flag is
// passed together with both the package and the date range.
void TfrmTransFeeMarketing::proses()
{
    lines->setLines(ProsesFee(*KxDB->FDBCon, rbPaket->isChecked(), m_idPaket, dtp1->date(), dtp2->date()));
    setEntryStarted(true);
    updateFooter();
}

// Sums both fee columns over every line. For example, employee fees of 100000 and 50000 with a
// partner fee of 25000 give 150000, 25000 and a subtotal of 175000.
void TfrmTransFeeMarketing::updateFooter()
{
    Decimal karyawan, agen;
    for (const TFeeLine &l : lines->lines()) {
        karyawan += l.nominalKaryawan;
        agen += l.nominalAgen;
    }
    lblFooter->setText(QStringLiteral("Karyawan: %1    Mitra: %2    Subtotal: %3")
                           .arg(FormatWithPattern(QStringLiteral(",0.##"), karyawan), FormatWithPattern(QStringLiteral(",0.##"), agen),
                                FormatWithPattern(QStringLiteral(",0.##"), karyawan + agen)));
}

// The dates come from server time, and both ends of the range start at today.
void TfrmTransFeeMarketing::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    const QDateTime now = KxDB->ServerTime();
    dtpTanggal->setDate(now.date());
    dtpJam->setTime(now.time());
    dtp1->setDate(now.date());
    dtp2->setDate(now.date());
    mmoKeterangan->clear();
    // setChecked gives no toggle signal when rbPaket is already checked, so berdasarkanChanged is
    // called directly to reset the panels and the package.
    rbPaket->setChecked(true);
    berdasarkanChanged();
    m_nomor.clear();
    m_versi = -1;
    // A new payout gets a proposed number; m_versi of -1 marks the payout as not yet stored.
    m_nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkFeeMarketing);
    updateFooter();
    // Done last, so the resets above do not count as entry by the user.
    setEntryStarted(false);
}

void TfrmTransFeeMarketing::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    // Clears first, so a failed load leaves an empty form.
    _OnClearForm();
    TFeeMarketingInput in;
    try {
        in = LoadFeeMarketing(*KxDB->FDBCon, documentKey().toLongLong());
    } catch (const EValidation &) {
        setDocumentKey(QVariant());
        ShowMsg(QStringLiteral("Data tidak ditemukan"));
        return;
    }
    m_nomor = in.nomor;
    m_versi = in.versi;
    // A stored payout keeps its own number, so no proposal is sent.
    m_nomorUsulan.clear();
    dtpTanggal->setDate(in.tanggal.date());
    dtpJam->setTime(in.tanggal.time());
    mmoKeterangan->setPlainText(in.keterangan);
    lines->setLines(in.lines);
    updateFooter();
    setEntryStarted(false);
}

TFeeMarketingInput TfrmTransFeeMarketing::input() const
{
    TFeeMarketingInput in;
    in.id = documentKey();
    in.nomor = m_nomor;
    in.versi = m_versi;
    in.nomorUsulan = m_nomorUsulan;
    // The date and time pickers are joined into one timestamp.
    in.tanggal = QDateTime(dtpTanggal->date(), dtpJam->time());
    in.keterangan = mmoKeterangan->toPlainText();
    in.lines = lines->lines();
    return in;
}

void TfrmTransFeeMarketing::_OnSave(TKxConnection &connection)
{
    // The number and id returned by the save are kept; _OnPrint uses the id.
    const TSavedFeeMarketing saved = SaveFeeMarketing(connection, input());
    m_nomor = saved.nomor;
    m_savedId = saved.id;
    ShowInfo(QStringLiteral("Data fee marketing berhasil disimpan"));
}

void TfrmTransFeeMarketing::_OnPrint()
{
    // The payout slip the receivers sign.
    if (chkNota->isChecked() && m_savedId > 0)
        PrintDocument(dkFeeMarketing, m_savedId, 0);
    // Reset after every print call, so a later print without a new save does not repeat the slip.
    m_savedId = 0;
}

int ShowTransFeeMarketing(const QVariant &id, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransFeeMarketing();
    // With a callback, the form closes once the save has been made.
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, miFeeMarketing, id, afterSaved);
}

void ViewFeeMarketing(const QVariant &id)
{
    // A null id opens nothing.
    if (id.isNull())
        return;
    // The form is owned here and is destroyed when exec returns.
    auto form = std::make_unique<TfrmTransFeeMarketing>();
    form->setDocumentKey(id);
    form->start();
    form->SetViewOnly(true);
    // SetViewOnly is not relied on alone: the pickers, mode controls, Proses and row removal are
    // disabled one by one.
    for (QWidget *w : {static_cast<QWidget *>(form->dtpTanggal), static_cast<QWidget *>(form->dtpJam),
                       static_cast<QWidget *>(form->rbPaket), static_cast<QWidget *>(form->rbTanggal), form->pnlPaket, form->pnlTanggal,
                       static_cast<QWidget *>(form->btnProses), static_cast<QWidget *>(form->mmoKeterangan),
                       static_cast<QWidget *>(form->btnHapusBaris)})
        w->setEnabled(false);
    form->grdFee->setReadOnly(true);
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The form is placed at the bottom right, 60 pixels above the bottom edge. On a 1920×1080
        // screen the 1040×552 form lands at x 880, y 468.
        form->move(area.width() - form->width(), area.height() - form->height() - 60);
    }
    form->exec();
}
