/*
 * Cancels a travel-document application. The user picks an application, or one arrives as the
 * document key, and the form loads its number, participant and down payment; the refund is then
 * recomputed from the down payment and the cancellation fee. _OnClearForm proposes a cancellation
 * number. _OnLoad decides between starting a new cancellation of an application and showing a
 * stored one read-only. _OnSave hands the boxes to SavePembatalanDokumen and keeps the saved id,
 * which _OnPrint uses once for the receipt; ShowTransBatalDokumen starts the form and runs it
 * modally.
 */
#include "documents/FormTransBatalDokumen.h"

#include "documents/KasAcuanWidget.h"
#include "documents/TravelDocumentCancellation.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "reports/PrintDocument.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmTransBatalDokumen::TfrmTransBatalDokumen(const TTravelDocumentKind &kind, QWidget *parent)
    : TfrmTransDokumen(kind, parent)
{
    // The kind's name is appended so the passport, visa and insurance cancellation forms carry
    // distinct object names.
    setObjectName(QStringLiteral("frmTransBatal") + kind.name);
    SetTitle(kind.cancellationCaption, ActionIcon(kind.applicationListAction));
    resize(620, 560);
    QFormLayout *data = addGroup(QStringLiteral("Data Pembatalan"));
    // Only applications matching CancellableCondition() are offered in the picker; a pick goes
    // through pickApplication, which can throw.
    const TApplicationHead head = addApplicationHead(data, QStringLiteral("Nomor Pembatalan"), CancellableCondition(),
                                                     [this](qint64 id) { pickApplication(id); });
    edtNomor = head.edtNomor;
    edtPeserta = head.edtPeserta;
    edtUangMuka = MakeFigureEdit(pnlTrans, QStringLiteral("edtUangMuka"), 0);
    data->addRow(QStringLiteral("Uang Muka"), edtUangMuka);

    QFormLayout *reason = addGroup(QStringLiteral("Pembatalan"));
    memAlasan = new QPlainTextEdit(pnlTrans);
    memAlasan->setObjectName(QStringLiteral("memAlasan"));
    memAlasan->setFixedHeight(60);
    memAlasan->setTabChangesFocus(true);
    SetFieldWidget(memAlasan, QStringLiteral("alasan"));
    edtDibatalkanOleh = new QLineEdit(pnlTrans);
    edtDibatalkanOleh->setObjectName(QStringLiteral("edtDibatalkanOleh"));
    edtDibatalkanOleh->setMaxLength(60);
    SetFieldWidget(edtDibatalkanOleh, QStringLiteral("dibatalkanoleh"));
    reason->addRow(QStringLiteral("Alasan Pembatalan"), memAlasan);
    reason->addRow(QStringLiteral("Dibatalkan oleh"), edtDibatalkanOleh);

    QFormLayout *money = addGroup(QStringLiteral("Biaya Pembatalan"));
    edtBiayaPembatalan = new MoneyEdit(pnlTrans);
    edtBiayaPembatalan->setObjectName(QStringLiteral("edtBiayaPembatalan"));
    SetFieldWidget(edtBiayaPembatalan, QStringLiteral("biayapembatalan"));
    edtPengembalian = MakeFigureEdit(pnlTrans, QStringLiteral("edtPengembalian"), 0);
    kas = new TKasAcuanWidget(pnlTrans);
    SetFieldWidget(kas->cmbPenyimpan, QStringLiteral("idpenyimpan"));
    chkCetak = new QCheckBox(QStringLiteral("Cetak Nota"), pnlTrans);
    chkCetak->setObjectName(QStringLiteral("chkCetak"));
    money->addRow(QStringLiteral("Biaya Pembatalan"), edtBiayaPembatalan);
    money->addRow(QStringLiteral("Pengembalian"), edtPengembalian);
    money->addRow(QStringLiteral("Diambil dari"), kas);
    money->addRow(QString(), chkCetak);
    // The stretch after the last group keeps the groups packed at the top; the cast relies on the
    // QVBoxLayout the base constructor installs on pnlTrans.
    static_cast<QVBoxLayout *>(pnlTrans->layout())->addStretch();

    // Only the fee triggers a refund update; the down payment is set only by code, and those
    // places call updateRefund themselves.
    connect(edtBiayaPembatalan, &MoneyEdit::valueChanged, this, [this] { updateRefund(); });
}

void TfrmTransBatalDokumen::updateRefund()
{
    // The box is overwritten on each call, so a refund typed by hand does not survive a fee change
    // or a new pick.
    edtPengembalian->setValue(PengembalianPembatalan(edtUangMuka->value(), edtBiayaPembatalan->value()));
}

void TfrmTransBatalDokumen::pickApplication(qint64 idPermohonan)
{
    // The application is loaded before any box is touched; an id with no row throws EValidation
    // with GoneMessage(), leaving the form and m_idPermohonan as they were.
    const TPembatalanDokumenView view = LoadPembatalanDokumen(*KxDB->FDBCon, kind(), idPermohonan);
    if (!view.found)
        throw EValidation(GoneMessage());
    m_idPermohonan = idPermohonan;
    applicationField().edit->setText(view.nomorPermohonan);
    edtPeserta->setText(view.namaPeserta);
    edtUangMuka->setValue(view.dp);
    // The participant becomes the canceller only when the box is empty, so a name already typed is
    // kept on a second pick.
    if (edtDibatalkanOleh->text().trimmed().isEmpty())
        edtDibatalkanOleh->setText(view.namaPeserta);
    updateRefund();
}

void TfrmTransBatalDokumen::_OnClearForm()
{
    TfrmTransDokumen::_OnClearForm();
    m_idPermohonan = QVariant();
    // The proposal is kept in m_proposed and sent as nomorUsulan on save, next to whatever the
    // user leaves in edtNomor.
    m_proposed = ProposeDocumentNumber(*KxDB->FDBCon, kind().cancellationNumberKind);
    edtNomor->setText(m_proposed);
    clearDateAndEmployee();
    edtPeserta->clear();
    applicationField().edit->clear();
    memAlasan->clear();
    edtDibatalkanOleh->clear();
    for (MoneyEdit *edit : {edtUangMuka, edtBiayaPembatalan, edtPengembalian})
        edit->setValue(Decimal(0));
    kas->reload();
    kas->clear();
    // A new cancellation prints its receipt unless the user unticks the box.
    chkCetak->setChecked(true);
    setApplicationPickable(true);
}

void TfrmTransBatalDokumen::_OnLoad()
{
    TfrmTransDokumen::_OnLoad();
    // The key is an application's id whether or not it is cancelled yet; view.cancelled tells
    // which case this is.
    const qint64 id = documentKey().toLongLong();
    const TPembatalanDokumenView view = LoadPembatalanDokumen(*KxDB->FDBCon, kind(), id);
    if (!view.found) {
        ShowMsg(QStringLiteral("Data tidak ditemukan"));
        // Dropping the key makes the cleared form a new document instead of a failed load.
        setDocumentKey(QVariant());
        _OnClearForm();
        return;
    }
    // In both branches below the application is fixed by the key, so the picker stays off.
    setApplicationPickable(false);
    if (!view.cancelled) {
        // An application chosen in its list: a new cancellation of it.
        setDocumentKey(QVariant());
        // The application is filled exactly as a manual pick would fill it, including the refund
        // and the canceller default.
        pickApplication(id);
        return;
    }
    const TPembatalanDokumenInput &in = view.input;
    m_idPermohonan = id;
    // A stored cancellation has no proposed number; its saved number stands.
    m_proposed.clear();
    edtNomor->setText(in.nomor);
    setTanggal(in.tanggal);
    setKaryawan(in.idKaryawan, view.namaKaryawan);
    applicationField().edit->setText(view.nomorPermohonan);
    edtPeserta->setText(view.namaPeserta);
    edtUangMuka->setValue(view.dp);
    memAlasan->setPlainText(in.alasan);
    edtDibatalkanOleh->setText(in.dibatalkanOleh);
    // The fee is set before the refund: setting it fires updateRefund, and the stored refund
    // written next replaces that recomputed value.
    edtBiayaPembatalan->setValue(in.biayaPembatalan);
    edtPengembalian->setValue(view.pengembalian);
    kas->setId(in.idPenyimpan);
    // A cancellation stays as it was saved.
    SetViewOnly(true);
}

void TfrmTransBatalDokumen::_OnSave(TKxConnection &connection)
{
    TPembatalanDokumenInput in;
    in.idPermohonan = m_idPermohonan;
    in.tanggal = tanggal();
    in.nomor = edtNomor->text();
    // Both the number in the box and the proposed one go to the save; the number actually stored
    // is read back from the result and shown.
    in.nomorUsulan = m_proposed;
    in.idKaryawan = idKaryawan();
    in.alasan = memAlasan->toPlainText();
    in.dibatalkanOleh = edtDibatalkanOleh->text();
    in.biayaPembatalan = edtBiayaPembatalan->value();
    in.idPenyimpan = kas->id();
    const TSavedPembatalanDokumen saved = SavePembatalanDokumen(connection, kind(), in);
    // Kept for _OnPrint, which runs after the save.
    m_savedId = saved.id;
    edtNomor->setText(saved.nomor);
    ShowInfo(kind().cancellationSaved);
}

void TfrmTransBatalDokumen::_OnPrint()
{
    // Prints only when the box is ticked and a save produced an id; resetting m_savedId means a
    // later print with no new save prints nothing.
    if (chkCetak->isChecked() && m_savedId > 0)
        PrintDocument(kind().cancellationNumberKind, m_savedId, 0);
    m_savedId = 0;
}

int ShowTransBatalDokumen(const TTravelDocumentKind &kind, const QVariant &id, const std::function<void()> &afterSaved)
{
    // A cancellation is always new: the key is the application's.
    if (!HasRight(kind.entryMenu, rmInsert))
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    auto *form = new TfrmTransBatalDokumen(kind);
    // The form closes after one save when there is a callback or a given application; opened with
    // neither, it stays open for the next cancellation.
    form->setCloseAfterSave(bool(afterSaved) || !id.isNull());
    form->setDocumentKey(id);
    form->_OnAfterSaved = afterSaved;
    // If start(), which loads or clears the form, fails, the form is deleted and Rejected is
    // returned without showing it.
    if (!RunGuarded(form, [form] { form->start(); })) {
        delete form;
        return QDialog::Rejected;
    }
    const int result = ExecModal(form);
    delete form;
    return result;
}
