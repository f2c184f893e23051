/*
 * Builds and runs the application form shared by the passport, visa and insurance kinds. The kind
 * passed in supplies the captions, audit table, number length and series, registration filter and
 * receipt kind; the three subclasses only choose which kind. Picking a participant or a
 * registration keeps the two consistent. Clearing proposes a number that the save passes along as
 * the proposal, and loading fills the boxes and locks the form once the application has left the
 * first status or is cancelled or posted. The save records the new id that the print step that
 * follows uses for the receipt, and free functions open the entry form or viewer per kind.
 */
#include "documents/FormTransPermohonan.h"

#include "documents/KasAcuanWidget.h"
#include "documents/TravelDocumentService.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPeserta.h"
#include "registration/CariPendaftaran.h"
#include "reports/PrintDocument.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolButton>

TfrmTransPermohonan::TfrmTransPermohonan(const TTravelDocumentKind &kind, QWidget *parent)
    : TfrmTransDokumen(kind, parent)
{
    SetTitle(kind.applicationCaption, ActionIcon(kind.applicationListAction));
    SetAuditTable(kind.applicationTable);
    resize(620, 470);
    QFormLayout *form = addGroup(QStringLiteral("Data Permohonan"));
    edtNomor = new QLineEdit(pnlTrans);
    edtNomor->setObjectName(QStringLiteral("edtNomor"));
    edtNomor->setMaxLength(kind.applicationNumberLength);
    SetFieldWidget(edtNomor, QStringLiteral("nomor"));
    // The participant and registration boxes hold a key set with SetEditKey and read with
    // GetEditKey; their visible text is only the name or number shown for that key.
    peserta = MakeSearchField(pnlTrans, QStringLiteral("edtPeserta"), QStringLiteral("btnCariPeserta"));
    SetFieldWidget(peserta.edit, QStringLiteral("idpeserta"));
    pendaftaran = MakeSearchField(pnlTrans, QStringLiteral("edtPendaftaran"), QStringLiteral("btnCariPendaftaran"));
    pendaftaran.edit->setToolTip(QStringLiteral("Isikan bila perlu"));
    pendaftaran.edit->setPlaceholderText(QStringLiteral("Isikan bila perlu"));
    SetFieldWidget(pendaftaran.edit, QStringLiteral("idpendaftaran"));
    edtBiaya = new MoneyEdit(pnlTrans);
    edtBiaya->setObjectName(QStringLiteral("edtBiaya"));
    SetFieldWidget(edtBiaya, QStringLiteral("perkiraanbiaya"));
    edtUangMuka = new MoneyEdit(pnlTrans);
    edtUangMuka->setObjectName(QStringLiteral("edtUangMuka"));
    SetFieldWidget(edtUangMuka, QStringLiteral("dp"));
    kas = new TKasAcuanWidget(pnlTrans);
    chkCetak = new QCheckBox(QStringLiteral("Cetak"), pnlTrans);
    chkCetak->setObjectName(QStringLiteral("chkCetak"));

    form->addRow(QStringLiteral("Nomor Permohonan"), edtNomor);
    form->addRow(QStringLiteral("Tanggal"), dateTimeRow());
    form->addRow(QStringLiteral("Karyawan"), karyawan.row);
    form->addRow(QStringLiteral("Peserta"), peserta.row);
    form->addRow(QStringLiteral("No Pendaftaran *)"), pendaftaran.row);
    form->addRow(QStringLiteral("Biaya"), edtBiaya);
    form->addRow(QStringLiteral("Uang Muka"), edtUangMuka);
    form->addRow(QStringLiteral("Masuk Rekening"), kas);
    // The print box sits on an unlabelled row, and updateCetak shows it only while a down payment
    // is entered.
    form->addRow(QString(), chkCetak);

    connect(peserta.button, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { cariPeserta(); }); });
    connect(pendaftaran.button, &QToolButton::clicked, this,
            [this] { RunGuarded(this, [this] { cariPendaftaran(); }); });
    // Only the down payment decides whether a receipt is offered, so the box is re-evaluated on
    // editingFinished, that is, after Enter or loss of focus, not on every keystroke.
    connect(edtUangMuka, &QLineEdit::editingFinished, this, [this] { updateCetak(); });
}

QVariant TfrmTransPermohonan::idPeserta() const
{
    return GetEditKey(peserta.edit);
}

QVariant TfrmTransPermohonan::idPendaftaran() const
{
    return GetEditKey(pendaftaran.edit);
}

void TfrmTransPermohonan::setPendaftaran(const QVariant &id, const QString &nomor, const QVariant &idPesertaOf,
                                         const QString &nama)
{
    // A registration brings its own participant, overwriting whatever participant was shown, so
    // the pair cannot disagree.
    SetEditKey(pendaftaran.edit, id, nomor);
    SetEditKey(peserta.edit, idPesertaOf, nama);
}

void TfrmTransPermohonan::setPeserta(const QVariant &id, const QString &nama)
{
    SetEditKey(peserta.edit, id, nama);
    // The registration stays only when it is the participant's.
    const QVariant kept = idPendaftaran();
    // PendaftaranPeserta looks up a registration for the new participant, and a different id drops
    // the held one. For example, participant 7 with registration 40 while 12 is held gives 40 !=
    // 12, so the registration box is cleared. Nothing is looked up while no registration is held.
    if (!kept.isNull() && PendaftaranPeserta(*KxDB->FDBCon, id).toLongLong() != kept.toLongLong())
        ClearEditKey(pendaftaran.edit);
}

void TfrmTransPermohonan::cariPeserta()
{
    TDataPeserta picked;
    // The search starts from the typed text, and the form changes only when CariPeserta returns
    // true, so a cancelled search leaves it as it was.
    if (CariPeserta(peserta.edit->text(), picked))
        setPeserta(picked.id, picked.nama);
}

void TfrmTransPermohonan::cariPendaftaran()
{
    TCariPendaftaran picked;
    // The registrations offered are limited by the kind's registration condition and seeded with
    // the box's text.
    if (CariPendaftaran(kind().registrationCondition, pendaftaran.edit->text(), picked))
        setPendaftaran(picked.id, picked.nomor, picked.idPeserta, picked.namaPeserta);
}

void TfrmTransPermohonan::updateCetak()
{
    // The value must be strictly positive, so a down payment of 0 hides the box.
    chkCetak->setVisible(edtUangMuka->value() > Decimal(0));
}

void TfrmTransPermohonan::_OnClearForm()
{
    TfrmTransDokumen::_OnClearForm();
    // The proposal is kept apart from the box so the save can send both the offered number and the
    // one finally in the box, even after the user edits it.
    m_proposed = ProposeDocumentNumber(*KxDB->FDBCon, kind().applicationNumberKind);
    edtNomor->setText(m_proposed);
    clearDateAndEmployee();
    ClearEditKey(peserta.edit);
    ClearEditKey(pendaftaran.edit);
    edtBiaya->setValue(Decimal(0));
    edtUangMuka->setValue(Decimal(0));
    // The cash holder list is reloaded first, then its selection is reset.
    kas->reload();
    kas->clear();
    // Print is ticked by default, and updateCetak then hides it again for the zero down payment
    // just set.
    chkCetak->setChecked(true);
    updateCetak();
    peserta.button->setEnabled(true);
    pendaftaran.button->setEnabled(true);
    edtNomor->setFocus();
}

void TfrmTransPermohonan::_OnLoad()
{
    TfrmTransDokumen::_OnLoad();
    const TPermohonanView view = LoadPermohonan(*KxDB->FDBCon, kind(), documentKey().toLongLong());
    if (!view.found) {
        ShowMsg(QStringLiteral("Data tidak ditemukan"));
        // A missing row falls back to a blank new application instead of leaving the previous
        // values on screen.
        _OnClearForm();
        return;
    }
    const TPermohonanInput &in = view.input;
    // A stored application has no proposal, so its save sends an empty proposed number.
    m_proposed.clear();
    edtNomor->setText(in.nomor);
    setTanggal(in.tanggal);
    setKaryawan(in.idKaryawan, view.namaKaryawan);
    SetEditKey(peserta.edit, in.idPeserta, view.namaPeserta);
    SetEditKey(pendaftaran.edit, in.idPendaftaran, view.noPendaftaran);
    edtBiaya->setValue(in.perkiraanBiaya);
    edtUangMuka->setValue(in.dp);
    kas->reload();
    kas->setId(in.idPenyimpan);
    chkCetak->setChecked(true);
    updateCetak();
    // Participant and registration of a stored application do not change.
    peserta.button->setEnabled(false);
    pendaftaran.button->setEnabled(false);
    // Editing stays possible only while the status is asBelumDiproses and the application is
    // neither cancelled nor posted; any one of the three conditions makes the form read-only.
    SetViewOnly(view.status != asBelumDiproses || view.batal || view.posted);
}

void TfrmTransPermohonan::_OnSave(TKxConnection &connection)
{
    TPermohonanInput in;
    in.id = documentKey();
    in.tanggal = tanggal();
    in.nomor = edtNomor->text();
    // nomorUsulan carries the number proposed at clear time, empty for a stored application, next
    // to the number actually in the box.
    in.nomorUsulan = m_proposed;
    in.idKaryawan = idKaryawan();
    in.idPeserta = idPeserta();
    in.idPendaftaran = idPendaftaran();
    in.perkiraanBiaya = edtBiaya->value();
    in.dp = edtUangMuka->value();
    in.idPenyimpan = kas->id();
    const TSavedTravelDocument saved = SavePermohonan(connection, kind(), in);
    // _OnPrint prints against this id, and the box is rewritten with the number the service
    // returns as stored.
    m_savedId = saved.id;
    edtNomor->setText(saved.nomor);
    ShowInfo(kind().applicationSaved);
}

void TfrmTransPermohonan::_OnPrint()
{
    // Both checks are needed because hiding the box does not untick it, so a ticked but hidden box
    // must not print.
    if (chkCetak->isChecked() && edtUangMuka->value() > Decimal(0))
        PrintDocument(kind().applicationReceiptKind, m_savedId, 0);
}

TfrmTransPermohonanPaspor::TfrmTransPermohonanPaspor(QWidget *parent)
    : TfrmTransPermohonan(TravelDocumentKind(TDocumentType::Paspor), parent)
{
}

TfrmTransPermohonanVisa::TfrmTransPermohonanVisa(QWidget *parent)
    : TfrmTransPermohonan(TravelDocumentKind(TDocumentType::Visa), parent)
{
}

TfrmTransPermohonanAsuransi::TfrmTransPermohonanAsuransi(QWidget *parent)
    : TfrmTransPermohonan(TravelDocumentKind(TDocumentType::Asuransi), parent)
{
}

namespace {
using PermohonanForms = TKindForms<TfrmTransPermohonanPaspor, TfrmTransPermohonanVisa, TfrmTransPermohonanAsuransi>;
}

// showEntry receives the form class matching kind from the three listed in PermohonanForms, with
// kind.entryMenu as the right.
int ShowTransPermohonan(const TTravelDocumentKind &kind, const QVariant &id, const std::function<void()> &afterSaved)
{
    return PermohonanForms::showEntry(kind, kind.entryMenu, id, afterSaved);
}

void ShowPermohonanView(const TTravelDocumentKind &kind, QWidget *owner, const QVariant &id, bool create)
{
    PermohonanForms::showViewer(kind, owner, id, create);
}

// The per-kind wrappers only fix the kind and add no behaviour of their own.
int ShowTransPermohonanPaspor(const QVariant &id, const std::function<void()> &afterSaved)
{
    return ShowTransPermohonan(TravelDocumentKind(TDocumentType::Paspor), id, afterSaved);
}

int ShowTransPermohonanVisa(const QVariant &id, const std::function<void()> &afterSaved)
{
    return ShowTransPermohonan(TravelDocumentKind(TDocumentType::Visa), id, afterSaved);
}

int ShowTransPermohonanAsuransi(const QVariant &id, const std::function<void()> &afterSaved)
{
    return ShowTransPermohonan(TravelDocumentKind(TDocumentType::Asuransi), id, afterSaved);
}

void ShowPermohonanPasporView(QWidget *owner, const QVariant &id, bool create)
{
    ShowPermohonanView(TravelDocumentKind(TDocumentType::Paspor), owner, id, create);
}

void ShowPermohonanVisaView(QWidget *owner, const QVariant &id, bool create)
{
    ShowPermohonanView(TravelDocumentKind(TDocumentType::Visa), owner, id, create);
}

void ShowPermohonanAsuransiView(QWidget *owner, const QVariant &id, bool create)
{
    ShowPermohonanView(TravelDocumentKind(TDocumentType::Asuransi), owner, id, create);
}
