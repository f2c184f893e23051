/*
 * Builds the processing entry form shared by passport, visa and insurance. The constructor lays
 * out the date, employee, application, participant and remark rows. A pick from the application
 * field reloads that application and passes its key, number and participant name to
 * pickApplication, which keeps the key in m_idPermohonan. _OnLoad fills the same fields from a
 * stored processing, locks the application choice and sets the form view-only when the row's jadi
 * flag is set. _OnSave packs the fields into a TUrusInput for SaveUrus. Three subclasses fix the
 * kind, and the Show functions open entry or viewer forms per kind through TKindForms.
 */
#include "documents/FormTransUrus.h"

#include "documents/FormCariPermohonan.h"
#include "documents/TravelDocumentService.h"
#include "forms/FormRoutines.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

TfrmTransUrus::TfrmTransUrus(const TTravelDocumentKind &kind, QWidget *parent)
    : TfrmTransDokumen(kind, parent)
{
    SetTitle(kind.processingCaption, ActionIcon(kind.processingAction));
    SetAuditTable(kind.processingTable);
    resize(600, 420);
    QFormLayout *form = addGroup(QStringLiteral("Data Pengurusan"));
    // Applications waiting to be handed in.
    makeApplicationField(QStringLiteral(" and p.statuspermohonan=1 and p.batal=0 "), [this](qint64 id) {
        // The picker hands back only the key, so the number and participant name are read again
        // from the database before they are shown.
        const TPermohonanView view = LoadPermohonan(*KxDB->FDBCon, this->kind(), id);
        pickApplication(id, view.input.nomor, view.namaPeserta);
    });
    // edtPeserta is read-only and takes no tab focus, because its text only comes from
    // pickApplication.
    edtPeserta = new QLineEdit(pnlTrans);
    edtPeserta->setObjectName(QStringLiteral("edtPeserta"));
    edtPeserta->setReadOnly(true);
    edtPeserta->setFocusPolicy(Qt::ClickFocus);
    memKeterangan = new QPlainTextEdit(pnlTrans);
    memKeterangan->setObjectName(QStringLiteral("memKeterangan"));
    memKeterangan->setTabChangesFocus(true);
    memKeterangan->setFixedHeight(80);
    // Ties the remark box to the keteranganmasuk column, the same column UrusFields lists for the
    // remark with a length of 80.
    SetFieldWidget(memKeterangan, QStringLiteral("keteranganmasuk"));
    form->addRow(QStringLiteral("Tanggal"), dateTimeRow());
    form->addRow(QStringLiteral("Karyawan"), karyawan.row);
    form->addRow(QStringLiteral("No Permohonan"), applicationField().row);
    form->addRow(QStringLiteral("Peserta"), edtPeserta);
    form->addRow(QStringLiteral("Keterangan"), memKeterangan);
}

void TfrmTransUrus::pickApplication(qint64 idPermohonan, const QString &nomor, const QString &nama)
{
    // Only this key reaches _OnSave; the number and name are for display.
    m_idPermohonan = idPermohonan;
    applicationField().edit->setText(nomor);
    edtPeserta->setText(nama);
}

void TfrmTransUrus::_OnClearForm()
{
    TfrmTransDokumen::_OnClearForm();
    // A null key, so a save without a new pick sends no application.
    m_idPermohonan = QVariant();
    clearDateAndEmployee();
    // Re-enables picking after _OnLoad disabled it for a stored processing.
    setApplicationPickable(true);
    memKeterangan->setFocus();
}

void TfrmTransUrus::_OnLoad()
{
    TfrmTransDokumen::_OnLoad();
    const TUrusView view = LoadUrus(*KxDB->FDBCon, kind(), documentKey().toLongLong());
    // On a missing row the form is cleared, so values of the previously shown document do not stay
    // on screen.
    if (!view.found) {
        ShowMsg(QStringLiteral("Data tidak ditemukan"));
        _OnClearForm();
        return;
    }
    setTanggal(view.input.tanggal);
    setKaryawan(view.input.idKaryawan, view.namaKaryawan);
    pickApplication(view.input.idPermohonan.toLongLong(), view.nomorPermohonan, view.namaPeserta);
    memKeterangan->setPlainText(view.input.keteranganMasuk);
    // A stored processing keeps its application, because the application key is the key column of
    // the processing row.
    setApplicationPickable(false);
    // A processing whose result is recorded is only shown.
    SetViewOnly(view.jadi);
}

void TfrmTransUrus::_OnSave(TKxConnection &connection)
{
    TUrusInput in;
    in.idPermohonan = m_idPermohonan;
    // A stored document is saved as a correction (koreksi) instead of a new processing.
    in.koreksi = !isNewDocument();
    in.tanggal = tanggal();
    in.idKaryawan = idKaryawan();
    in.keteranganMasuk = memKeterangan->toPlainText();
    SaveUrus(connection, kind(), in);
    ShowInfo(kind().processingSaved);
}

TfrmTransUrusPaspor::TfrmTransUrusPaspor(QWidget *parent)
    : TfrmTransUrus(TravelDocumentKind(TDocumentType::Paspor), parent)
{
}

TfrmTransUrusVisa::TfrmTransUrusVisa(QWidget *parent)
    : TfrmTransUrus(TravelDocumentKind(TDocumentType::Visa), parent)
{
}

TfrmTransUrusAsuransi::TfrmTransUrusAsuransi(QWidget *parent)
    : TfrmTransUrus(TravelDocumentKind(TDocumentType::Asuransi), parent)
{
}

namespace {
using UrusForms = TKindForms<TfrmTransUrusPaspor, TfrmTransUrusVisa, TfrmTransUrusAsuransi>;
}

int ShowTransUrus(const TTravelDocumentKind &kind, const QVariant &id, const std::function<void()> &afterSaved)
{
    // The int result comes from showEntry unchanged.
    return UrusForms::showEntry(kind, kind.processingMenu, id, afterSaved);
}

void ShowUrusView(const TTravelDocumentKind &kind, QWidget *owner, const QVariant &id, bool create)
{
    UrusForms::showViewer(kind, owner, id, create);
}

// These wrappers only fix the kind before calling the shared functions above.
int ShowTransUrusPaspor(const QVariant &id, const std::function<void()> &afterSaved)
{
    return ShowTransUrus(TravelDocumentKind(TDocumentType::Paspor), id, afterSaved);
}

int ShowTransUrusVisa(const QVariant &id, const std::function<void()> &afterSaved)
{
    return ShowTransUrus(TravelDocumentKind(TDocumentType::Visa), id, afterSaved);
}

int ShowTransUrusAsuransi(const QVariant &id, const std::function<void()> &afterSaved)
{
    return ShowTransUrus(TravelDocumentKind(TDocumentType::Asuransi), id, afterSaved);
}

void ShowUrusPasporView(QWidget *owner, const QVariant &id, bool create)
{
    ShowUrusView(TravelDocumentKind(TDocumentType::Paspor), owner, id, create);
}

void ShowUrusVisaView(QWidget *owner, const QVariant &id, bool create)
{
    ShowUrusView(TravelDocumentKind(TDocumentType::Visa), owner, id, create);
}

void ShowUrusAsuransiView(QWidget *owner, const QVariant &id, bool create)
{
    ShowUrusView(TravelDocumentKind(TDocumentType::Asuransi), owner, id, create);
}
