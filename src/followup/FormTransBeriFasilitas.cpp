/*
 * Records one handover of the facility goods a registration is still owed. A registration, picked
 * or given by the opener, is loaded by loadRegistration, which fills the grid from
 * LoadFasilitasLines. Only the "Qty Diberikan" column is editable, and each typed value must pass
 * QuantityRefusal before it enters the line. On save, input() gathers the head, the registration
 * key and every line for SavePemberianFasilitas, while _OnSave records the new id and the "Cetak
 * Nota" tick that _OnPrint then uses. showView turns the same form into a read-only display whose
 * Ctrl+P prints the registration's receipt.
 */
#include "followup/FormTransBeriFasilitas.h"

#include "access/FormDocumentHead.h"
#include "access/KaryawanPicker.h"
#include "access/MenuIndex.h"
#include "forms/DocumentDateWidget.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/ScreenRegistry.h"
#include "registration/CariPendaftaran.h"
#include "registration/PendaftaranPesertaWidget.h"
#include "registration/RegistrationSummary.h"
#include "reports/PrintDocument.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Why a quantity cannot be handed over on the line, or nothing.
QString QuantityRefusal(const TPemberianFasilitasLine &line, const Decimal &qty)
{
    // The checks run in this order, and the first one that fails names the refusal: with qtyStok 5
    // and sisa() 3, typing 6 reports the stock, typing 4 reports the entitlement, and typing 3
    // passes with an empty string.
    if (qty < Decimal())
        return QStringLiteral("Qty Diberikan tidak boleh kurang dari 0");
    if (qty > line.qtyStok)
        return QStringLiteral("Jumlah yang diberikan melebihi stok");
    if (qty > line.sisa())
        return QStringLiteral("Jumlah yang diberikan melebihi ketentuan");
    return QString();
}

// loadRegistration shows this when a registration yields no lines.
const QString NoLines = QStringLiteral("Fasilitas sudah diberikan semua\r\natau pendaftar tidak memperoleh fasilitas");

} // namespace

TfrmTransBeriFasilitas::TfrmTransBeriFasilitas(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Pemberian Fasilitas"), ActionIcon(QStringLiteral("_BeriFasilitas")));
    SetAuditTable(QStringLiteral("pemberianfasilitas"));
    resize(820, 600);
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);

    grpPemberian = new QGroupBox(QStringLiteral("Data Pemberian Fasilitas"), pnlTrans);
    auto *headRows = new QFormLayout(grpPemberian);
    head = new TDocumentHead(grpPemberian, {.nomorLength = 25});
    edtNomor = head->edtNomor;
    tanggal = head->tanggal;
    karyawan = head->karyawan;
    head->addRows(headRows);
    layout->addWidget(grpPemberian);

    using Row = TPendaftaranPesertaWidget::Row;
    grpDaftar = new TPendaftaranPesertaWidget({Row::rwNamaPeserta, Row::rwNamaPaket, Row::rwTanggal, Row::rwRencana}, pnlTrans);
    pendaftaran = grpDaftar->pendaftaran;
    SetFieldWidget(pendaftaran.edit, QStringLiteral("idpendaftaran"));
    layout->addWidget(grpDaftar);
    buildLines();

    grdFasilitas = new TLineGrid(pnlTrans);
    grdFasilitas->setObjectName(QStringLiteral("grdFasilitas"));
    grdFasilitas->setLines(lines);
    grdFasilitas->setColumnWidths({0, 70, 100, 70, 100, 70});
    layout->addWidget(new QLabel(QStringLiteral("Fasilitas"), pnlTrans));
    layout->addWidget(grdFasilitas, 1);

    chkCetakNota = new QCheckBox(QStringLiteral("Cetak Nota"), pnlButton);
    chkCetakNota->setObjectName(QStringLiteral("chkCetakNota"));
    chkCetakNota->setChecked(true);
    // If the button panel's layout is not a box layout, the checkbox is created but not inserted
    // into it.
    if (auto *buttons = qobject_cast<QBoxLayout *>(pnlButton->layout()))
        buttons->insertWidget(0, chkCetakNota);

    buildPrintActions();

    bindPickAction(pendaftaran, [this](const QString &text) { pickRegistration(text); });
    // Any change to the lines fires this, but the entry counts as started only while the model
    // reports itself modified.
    connect(lines, &TLineModelBase::linesChanged, this, [this] {
        if (lines->modified())
            setEntryStarted(true);
    });
}

void TfrmTransBeriFasilitas::buildLines()
{
    lines = new TLineModel<TPemberianFasilitasLine>(
        {
            {QStringLiteral("Nama Barang"), [](const TPemberianFasilitasLine &l) { return QVariant(l.nama); }},
            {QStringLiteral("Qty"), [](const TPemberianFasilitasLine &l) { return QVariant::fromValue(l.qty); }, nullptr,
             TLineFormat::Quantity},
            {QStringLiteral("Sudah Diberikan"), [](const TPemberianFasilitasLine &l) { return QVariant::fromValue(l.sudahDiberikan); },
             nullptr, TLineFormat::Quantity},
            {QStringLiteral("Sisa"), [](const TPemberianFasilitasLine &l) { return QVariant::fromValue(l.sisa()); }, nullptr,
             TLineFormat::Quantity},
            {QStringLiteral("Qty Diberikan"), [](const TPemberianFasilitasLine &l) { return QVariant::fromValue(l.qtyDiberikan); },
             [](TPemberianFasilitasLine &l, const QVariant &v) {
                 bool ok = false;
                 const Decimal qty = LineDecimal(v, &ok);
                 // A value LineDecimal cannot read is refused without a message, and the line
                 // keeps its old quantity.
                 if (!ok)
                     return false;
                 // Checked at once, and again by the save on locked rows.
                 const QString refusal = QuantityRefusal(l, qty);
                 if (!refusal.isEmpty()) {
                     // The message is deferred to the event loop, so the setter returns false and
                     // the edit is dropped before the dialog opens.
                     QTimer::singleShot(0, [refusal] { ShowMsg(refusal); });
                     return false;
                 }
                 l.qtyDiberikan = qty;
                 return true;
             },
             TLineFormat::Quantity, QStringLiteral("pemberianfasilitasdtl.qtydiberikan")},
            {QStringLiteral("Stok"), [](const TPemberianFasilitasLine &l) { return QVariant::fromValue(l.qtyStok); }, nullptr,
             TLineFormat::Quantity},
        },
        this);
}

void TfrmTransBeriFasilitas::buildPrintActions()
{
    _PrintTerima = new QAction(QStringLiteral("Cetak Tanda Terima"), this);
    _PrintTerima->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    _PrintTerima->setEnabled(false);
    addAction(_PrintTerima);
    connect(_PrintTerima, &QAction::triggered, this, [this] {
        RunGuarded(this, [this] {
            // Only showView enables this action; the null check still keeps a form without a
            // registration key from printing.
            if (!m_idPendaftaran.isNull())
                PrintDocument(dkTandaTerima, m_idPendaftaran, 0);
        });
    });
    _LayoutNota = new QAction(QStringLiteral("Layout Nota"), this);
    _LayoutNota->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    addAction(_LayoutNota);
    connect(_LayoutNota, &QAction::triggered, this,
            [this] { RunGuarded(this, [] { PrintDocument(dkPemberianFasilitas, QVariant(1), 2); }); });
}

void TfrmTransBeriFasilitas::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    // A fresh number is proposed on every clear and kept in m_nomorUsulan, so input() can send it
    // beside whatever the user leaves in Nomor.
    m_nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkPemberianFasilitas);
    head->startNew(m_nomorUsulan);
    grpDaftar->clear();
    pendaftaran.button->setEnabled(true);
    lines->setLines({});
    // Resetting the saved id keeps _OnPrint from printing an earlier handover.
    m_savedId = 0;
    // A form opened for one registration reloads it after each clear, so the same registration
    // comes back ready for the next entry.
    if (!m_idPendaftaran.isNull())
        loadRegistration(m_idPendaftaran.toLongLong());
    edtNomor->setFocus();
    setEntryStarted(false);
}

void TfrmTransBeriFasilitas::loadRegistration(qint64 id)
{
    const TPendaftaranRingkas reg = LoadPendaftaranRingkas(*KxDB->FDBCon, id);
    grpDaftar->showRegistration(reg);
    lines->setLines(LoadFasilitasLines(*KxDB->FDBCon, id));
    // With no lines the user is told why; otherwise the cursor starts on the first row's Qty
    // Diberikan cell, the only editable column.
    if (lines->lineCount() == 0)
        ShowMsg(NoLines);
    else
        grdFasilitas->setCurrentIndex(lines->index(0, ColDiberikan));
}

void TfrmTransBeriFasilitas::pickRegistration(const QString &text)
{
    // The button is disabled in the view, so the pick is ignored there even if the action fires.
    if (!pendaftaran.button->isEnabled())
        return;
    TCariPendaftaran picked;
    // Only registrations whose batal and statusfasilitas are both 0 are offered; a cancelled
    // search leaves the form as it was.
    if (!CariPendaftaran(QStringLiteral(" and (p.batal=0) and (p.statusfasilitas=0) "), text, picked))
        return;
    loadRegistration(picked.id.toLongLong());
    grdFasilitas->setFocus();
    // Picking alone marks the entry as started, even before any quantity is typed.
    setEntryStarted(true);
}

TPemberianFasilitasInput TfrmTransBeriFasilitas::input() const
{
    TPemberianFasilitasInput in;
    in.idPendaftaran = GetEditKey(pendaftaran.edit);
    in.tanggal = tanggal->dateTime();
    in.nomor = edtNomor->text();
    in.nomorUsulan = m_nomorUsulan;
    in.idKaryawan = karyawan->id();
    in.lines = lines->lines();
    return in;
}

void TfrmTransBeriFasilitas::_OnValidasiInput()
{
    // The cell being typed in counts as entered.
    if (QWidget *focus = QApplication::focusWidget(); focus && focus != grdFasilitas && grdFasilitas->isAncestorOf(focus))
        grdFasilitas->setFocus();
    CheckRequired(edtNomor, QStringLiteral("Nomor"), edtNomor->text().trimmed().isEmpty());
    CheckRequired(karyawan->field.edit, QStringLiteral("Karyawan"), karyawan->id().isNull());
    CheckRequired(pendaftaran.edit, QStringLiteral("Data pendaftaran"), GetEditKey(pendaftaran.edit).isNull());
}

void TfrmTransBeriFasilitas::_OnSave(TKxConnection &connection)
{
    const TSavedPemberianFasilitas saved = SavePemberianFasilitas(connection, input());
    m_savedId = saved.id;
    // Only the flag is recorded here. Printing waits for _OnPrint, which clears the flag, so each
    // save prints at most once.
    m_printAfterSave = chkCetakNota->isChecked();
    ShowInfo(QStringLiteral("Data pemberian fasilitas tersimpan"));
}

void TfrmTransBeriFasilitas::_OnPrint()
{
    if (m_printAfterSave && m_savedId > 0)
        PrintDocument(dkPemberianFasilitas, QVariant(m_savedId), 0);   // the preview, with its export
    m_printAfterSave = false;
}

void TfrmTransBeriFasilitas::showView(qint64 idPendaftaran)
{
    // Setting the key gives the receipt action something to print and makes any later clear reload
    // this registration.
    m_idPendaftaran = idPendaftaran;
    SetViewOnly(true);
    // The head and the print tick are hidden because nothing is saved from this view.
    grpPemberian->hide();
    chkCetakNota->hide();
    loadRegistration(idPendaftaran);
    pendaftaran.button->setEnabled(false);
    grdFasilitas->setReadOnly(true);
    _PrintTerima->setEnabled(true);
    btnBatal->setFocus();
}

int ShowTransBeriFasilitas(const QVariant &idPendaftaran, const std::function<void()> &afterSaved)
{
    // Without the insert right of the handover menu, the refusal is shown through ShowError.
    if (!HasRight(miPemberianFasilitas, rmInsert))
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    auto form = std::make_unique<TfrmTransBeriFasilitas>();
    form->setRegistrationKey(idPendaftaran);
    // The form closes after saving only when a callback was given.
    form->setCloseAfterSave(bool(afterSaved));
    form->_OnAfterSaved = afterSaved;
    // If the guarded start fails, the form is never shown and the caller gets Rejected.
    if (!RunGuarded(form.get(), [&form] { form->start(); }))
        return QDialog::Rejected;
    return ExecModal(form.get());
}

int ViewFasilitasPendaftaran(const QVariant &idPendaftaran)
{
    // A null registration returns Rejected without building a form.
    if (idPendaftaran.isNull())
        return QDialog::Rejected;
    auto form = std::make_unique<TfrmTransBeriFasilitas>();
    if (!RunGuarded(form.get(), [&form, &idPendaftaran] { form->showView(idPendaftaran.toLongLong()); }))
        return QDialog::Rejected;
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // This places the form bottom-right, 60 pixels above the screen's lower edge: on a
        // 1920x1080 screen an 820x600 form moves to (1100, 420).
        form->move(area.width() - form->width(), area.height() - form->height() - 60);
    }
    return ExecModal(form.get());
}
