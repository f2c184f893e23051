/*
 * Builds the package-transfer form on top of the cancellation form. It adds a group for the target
 * package, moves the old totals to the left column and changes the money figures so the fee is
 * owed at the counter and nothing is refunded. Picking a package (setPaket) and showing a
 * registration (registrationShown) both lead to showPlan, so the new total and the carried-over
 * payment follow whichever of the two is chosen last. Validation asks the booking question before
 * the save, and input() packs the base cancellation fields together with the chosen package and
 * that answer for SavePindahPaket.
 */
#include "followup/FormTransPindahPaket.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "units/CurrentUser.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

TfrmTransPindahPaket::TfrmTransPindahPaket(QWidget *parent)
    : TfrmTransPembatalan(parent)
{
    SetTitle(QStringLiteral("Pindah Paket"), ActionIcon(QStringLiteral("_Pembatalan")));
    // Relabels the base form's reason box, but only if its parent lays it out with a QFormLayout.
    // Otherwise the base label stays unchanged.
    if (auto *form = qobject_cast<QFormLayout *>(mmoAlasan->parentWidget()->layout()))
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(mmoAlasan)))
            label->setText(QStringLiteral("Keterangan/Alasan "));

    // The group goes into groupsLayout(), so it sits above the base form's fee group. All its
    // boxes except the package picker are read-only and take no focus, because setPaket and
    // showPlan fill them.
    auto *group = new QGroupBox(QStringLiteral("Dipindahkan Ke Paket Perjalanan Lain"), pnlTrans);
    auto *layout = new QFormLayout(group);
    paket = MakeSearchField(group, QStringLiteral("edtPaket"), QStringLiteral("btnPaket"));
    SetFieldWidget(paket.edit, QStringLiteral("idpakettravel_baru"));
    edtRencana = new QLineEdit(group);
    edtRencana->setObjectName(QStringLiteral("edtRencana"));
    edtRencana->setReadOnly(true);
    edtRencana->setFocusPolicy(Qt::NoFocus);
    auto *hargaRow = new QWidget(group);
    auto *hargaLayout = new QHBoxLayout(hargaRow);
    hargaLayout->setContentsMargins(0, 0, 0, 0);
    edtHargaPaket = new MoneyEdit(hargaRow);
    edtHargaPaket->setObjectName(QStringLiteral("edtHargaPaket"));
    edtHargaPaket->setDecimals(2);
    edtHargaPaket->setReadOnly(true);
    edtHargaPaket->setFocusPolicy(Qt::NoFocus);
    lblKodeUangPaket = new QLabel(hargaRow);
    hargaLayout->addWidget(edtHargaPaket, 1);
    hargaLayout->addWidget(lblKodeUangPaket);
    edtBiayaBaru = new MoneyEdit(group);
    edtBiayaBaru->setObjectName(QStringLiteral("edtBiayaBaru"));
    edtBiayaBaru->setDecimals(2);
    edtBiayaBaru->setReadOnly(true);
    edtBiayaBaru->setFocusPolicy(Qt::NoFocus);
    edtDibawa = new MoneyEdit(group);
    edtDibawa->setObjectName(QStringLiteral("edtDibawa"));
    edtDibawa->setDecimals(2);
    edtDibawa->setReadOnly(true);
    edtDibawa->setFocusPolicy(Qt::NoFocus);
    edtDibawa->setToolTip(QStringLiteral("Uang yang sudah dibayar dan dititipkan, menjadi titipan pendaftaran baru"));
    layout->addRow(QStringLiteral("Paket Perjalanan"), paket.row);
    layout->addRow(QStringLiteral("Rencana Berangkat"), edtRencana);
    layout->addRow(QStringLiteral("Harga Paket"), hargaRow);
    layout->addRow(QStringLiteral("Total Biaya Baru"), edtBiayaBaru);
    layout->addRow(QStringLiteral("Pembayaran Dibawa"), edtDibawa);
    groupsLayout()->addWidget(group);
    // With the new package's group the right column is too tall for a
    // 1366x768 screen (its fee boxes were squeezed): the totals of the old
    // registration go under its amounts on the left.
    leftColumn()->addWidget(edtTotalBiaya->parentWidget());
    // The old registration's receipt is not this form's document.
    chkCetakNota->hide();

    // The search runs CariPaketPerjalanan. The pick is applied under RunGuarded, so a failure
    // while loading the package is reported instead of leaving the slot.
    bindPick<TDataPaketPerjalanan>(
        paket, [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [this](const TDataPaketPerjalanan &picked) {
            RunGuarded(this, [this, &picked] { setPaket(picked.id.toLongLong()); });
        });
}

// Starts from the ordinary cancellation figures and then overrides three of them. With a fee of
// 500, kekurangan and bayarPembatalan both become 500 and pengembalian becomes 0, however much was
// paid.
TPembatalanFigures TfrmTransPindahPaket::figuresOf(const std::vector<TBalanceRow> &lines, const Decimal &fee) const
{
    // The money paid stays with the pilgrim: the fee is paid at the counter.
    TPembatalanFigures f = CancellationFigures(lines, fee);
    f.kekurangan = f.biayaPembatalan;
    f.bayarPembatalan = f.biayaPembatalan;
    f.pengembalian = Decimal();
    return f;
}

// Clears the base form first, then the package state. With m_idPaket null, showPlan shows zeros
// and validation rejects the form until a package is picked.
void TfrmTransPindahPaket::_OnClearForm()
{
    TfrmTransPembatalan::_OnClearForm();
    m_idPaket = QVariant();
    m_buatBooking = false;
    paket.edit->clear();
    edtRencana->clear();
    edtHargaPaket->setValue(Decimal());
    lblKodeUangPaket->clear();
    edtBiayaBaru->setValue(Decimal());
    edtDibawa->setValue(Decimal());
}

// Loads the target package, shows its name, departure month, price and currency code, then
// recomputes the plan against the registration currently shown.
void TfrmTransPindahPaket::setPaket(qint64 idPaket)
{
    const TPaketTujuan tujuan = LoadPaketTujuan(*KxDB->FDBCon, idPaket);
    m_idPaket = tujuan.id;
    paket.edit->setText(tujuan.nama);
    edtRencana->setText(FormatDateID(QStringLiteral("MMMM yyyy"), tujuan.blnThnBerangkat));
    edtHargaPaket->setValue(tujuan.harga);
    lblKodeUangPaket->setText(tujuan.kodeUang);
    setEntryStarted(true);
    showPlan();
}

// The plan needs both keys. If either the registration or the package is missing, both amounts are
// reset to zero rather than keeping figures from an earlier pick.
void TfrmTransPindahPaket::showPlan()
{
    const QVariant id = GetEditKey(pendaftaran.edit);
    if (id.isNull() || m_idPaket.isNull()) {
        edtBiayaBaru->setValue(Decimal());
        edtDibawa->setValue(Decimal());
        return;
    }
    const TTransferPlan plan = PlanTransfer(*KxDB->FDBCon, id.toLongLong(), m_idPaket.toLongLong());
    edtBiayaBaru->setValue(plan.totalBiaya);
    edtDibawa->setValue(plan.dibawa);
}

// ubah is forced to false, so every save of this form is a new transfer.
TPindahPaketInput TfrmTransPindahPaket::input() const
{
    TPindahPaketInput in;
    fillInput(in);
    in.ubah = false;
    in.idPaketTravelBaru = m_idPaket;
    in.buatBooking = m_buatBooking;
    return in;
}

// The package is checked before the base form's checks. m_buatBooking is reset on every
// validation, so a Yes given on an earlier attempt does not carry over. Answering No throws EAbort
// and stops the save.
void TfrmTransPindahPaket::_OnValidasiInput()
{
    CheckRequired(paket.edit, QStringLiteral("Paket Perjalanan"), m_idPaket.isNull());
    TfrmTransPembatalan::_OnValidasiInput();
    // Asked before the transaction: No leaves everything as it was.
    m_buatBooking = false;
    const QVariant id = GetEditKey(pendaftaran.edit);
    if (!id.isNull() && TransferNeedsBooking(*KxDB->FDBCon, id.toLongLong(), m_idPaket)) {
        if (!Confirm(QStringLiteral("Data booking tidak ditemukan, isikan data booking dengan data pada form ini?")))
            throw EAbort();
        m_buatBooking = true;
    }
}

// Runs the transfer inside the connection it is given, then shows the number of the new
// registration.
void TfrmTransPindahPaket::_OnSave(TKxConnection &connection)
{
    const TSavedPindahPaket saved = SavePindahPaket(connection, input());
    ShowInfo(QStringLiteral("Data berhasil disimpan\nNomor pendaftaran baru: %1").arg(saved.nomorPendaftaran));
}

int ShowTransPindahPaket(const QVariant &idPendaftaran, const std::function<void()> &afterSaved)
{
    // Always a new transfer, with or without its registration given.
    if (!HasRight(miPindahPaket, rmInsert))
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    auto form = std::make_unique<TfrmTransPindahPaket>();
    // The form closes after the save only when a callback is given, and that callback is stored as
    // _OnAfterSaved.
    form->setForRegistration(true);
    form->setCloseAfterSave(bool(afterSaved));
    form->setDocumentKey(idPendaftaran);
    form->_OnAfterSaved = afterSaved;
    // If start() fails under RunGuarded, the form is never shown and Rejected is returned.
    if (!RunGuarded(form.get(), [&form] { form->start(); }))
        return QDialog::Rejected;
    return ExecModal(form.get());
}
