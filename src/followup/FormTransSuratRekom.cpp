/*
 * Records the issuing of a letter for one registration: the registration, the agency, the subject,
 * the employee, the date and time, and the letter number. _OnClearForm proposes a number for a new
 * letter, while _OnLoad fills everything from a stored one keyed by the letter id. _OnSave passes
 * input() to SaveSuratRekom and keeps the returned id. _OnPrint then prints that letter once when
 * "Cetak Nota" was ticked. m_letterId is shared by the save, the print step and both print
 * actions, and is 0 while no letter is stored.
 */
#include "followup/FormTransSuratRekom.h"

#include "access/KaryawanPicker.h"
#include "access/MenuIndex.h"
#include "forms/DocumentDateWidget.h"
#include "forms/FormRoutines.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataInstansi.h"
#include "registration/CariPendaftaran.h"
#include "registration/PendaftaranPesertaWidget.h"
#include "registration/RegistrationSummary.h"
#include "reports/PrintDocument.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

TfrmTransSuratRekom::TfrmTransSuratRekom(QWidget *parent)
    : TfrmTransaksi(parent)
{
    // The caption the agencies know this form by.
    SetTitle(QStringLiteral("Pemberian Fasilitas"), ActionIcon(QStringLiteral("_DataSuratRekom")));
    // The window caption differs from the form title set just above.
    setWindowTitle(QStringLiteral("Surat Rekomendasi"));
    resize(640, 520);
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);

    using Row = TPendaftaranPesertaWidget::Row;
    // The shared registration group shows three rows. Its search field becomes this form's
    // pendaftaran, and the agency and subject rows are appended to the same form layout.
    grpDaftar = new TPendaftaranPesertaWidget({Row::rwNamaPeserta, Row::rwNamaPaket, Row::rwTanggal}, pnlTrans);
    pendaftaran = grpDaftar->pendaftaran;
    SetFieldWidget(pendaftaran.edit, QStringLiteral("idpendaftaran"));
    instansi = MakeSearchField(grpDaftar, QStringLiteral("edtInstansi"), QStringLiteral("btnInstansi"));
    SetFieldWidget(instansi.edit, QStringLiteral("idinstansi"));
    edtPerihal = new QLineEdit(grpDaftar);
    edtPerihal->setObjectName(QStringLiteral("edtPerihal"));
    edtPerihal->setMaxLength(200);
    SetFieldWidget(edtPerihal, QStringLiteral("perihal"));
    grpDaftar->form()->addRow(QStringLiteral("Nama Instansi"), instansi.row);
    grpDaftar->form()->addRow(QStringLiteral("Perihal"), edtPerihal);
    layout->addWidget(grpDaftar);

    grpSurat = new QGroupBox(QStringLiteral("Data Pemberian Fasilitas"), pnlTrans);
    auto *surat = new QFormLayout(grpSurat);
    karyawan = new TKaryawanPicker(grpSurat);
    SetFieldWidget(karyawan->field.edit, QStringLiteral("idkaryawan"));
    tanggal = new TDocumentDateWidget(grpSurat);
    edtNomor = new QLineEdit(grpSurat);
    edtNomor->setObjectName(QStringLiteral("edtNomor"));
    edtNomor->setMaxLength(50);
    SetFieldWidget(edtNomor, QStringLiteral("nomor_rekom"));
    surat->addRow(QStringLiteral("Karyawan"), karyawan->field.row);
    surat->addRow(QStringLiteral("Tanggal / Waktu"), tanggal);
    surat->addRow(QStringLiteral("Nomor"), edtNomor);
    layout->addWidget(grpSurat);
    layout->addStretch();

    // The checkbox is inserted first among the buttons only when the button panel uses a box
    // layout. It starts ticked, so a save prints by default.
    chkCetakNota = new QCheckBox(QStringLiteral("Cetak Nota"), pnlButton);
    chkCetakNota->setObjectName(QStringLiteral("chkCetakNota"));
    chkCetakNota->setChecked(true);
    if (auto *buttons = qobject_cast<QBoxLayout *>(pnlButton->layout()))
        buttons->insertWidget(0, chkCetakNota);

    // Disabled until _OnLoad shows a stored letter, and it still prints nothing while m_letterId
    // is 0.
    _Print = new QAction(QStringLiteral("Cetak Surat"), this);
    _Print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    _Print->setEnabled(false);
    addAction(_Print);
    connect(_Print, &QAction::triggered, this, [this] {
        RunGuarded(this, [this] {
            if (m_letterId > 0)
                PrintDocument(dkSuratRekom, QVariant(m_letterId), 0);
        });
    });
    // Passes id 0 when no letter is stored yet, so the layout can be opened on a blank form.
    _LayoutNota = new QAction(QStringLiteral("Layout Surat"), this);
    _LayoutNota->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    addAction(_LayoutNota);
    connect(_LayoutNota, &QAction::triggered, this, [this] {
        RunGuarded(this, [this] { PrintDocument(dkSuratRekom, QVariant(m_letterId > 0 ? m_letterId : 0), 2); });
    });

    // Picking a registration or an agency, or typing a subject, marks the entry as started.
    bindPickAction(pendaftaran, [this](const QString &text) { pickRegistration(text); });
    bindPick<TDataInstansi>(instansi, [](const QString &text, TDataInstansi &picked) { return CariInstansi(text, picked); }, [this](const TDataInstansi &picked) {
        m_idInstansi = picked.id;
        instansi.edit->setText(picked.namaInstansi);
        setEntryStarted(true);
    });
    connect(edtPerihal, &QLineEdit::textEdited, this, [this] { setEntryStarted(true); });
}

// The proposed number is kept in m_nomorUsulan as well as shown, so input() can send both the
// proposed number and the possibly edited one.
void TfrmTransSuratRekom::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    karyawan->setCurrentUser();
    tanggal->setServerTime();
    m_nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkSuratRekom);
    edtNomor->setText(m_nomorUsulan);
    grpDaftar->clear();
    pendaftaran.button->setEnabled(true);
    instansi.button->setEnabled(true);
    m_idInstansi = QVariant();
    m_letterId = 0;
    setEntryStarted(false);
}

void TfrmTransSuratRekom::loadRegistration(qint64 id)
{
    const TPendaftaranRingkas reg = LoadPendaftaranRingkas(*KxDB->FDBCon, id);
    grpDaftar->showRegistration(reg);
}

// Does nothing while the picker button is disabled. The search is limited to registrations with
// batal=0.
void TfrmTransSuratRekom::pickRegistration(const QString &text)
{
    if (!pendaftaran.button->isEnabled())
        return;
    TCariPendaftaran picked;
    if (!CariPendaftaran(QStringLiteral(" and (p.batal=0)  "), text, picked))
        return;
    loadRegistration(picked.id.toLongLong());
    setEntryStarted(true);
}

// documentKey() is the letter's id, not the registration's. m_nomorUsulan is cleared because a
// stored letter already has its number.
void TfrmTransSuratRekom::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    const TSuratRekomData data = LoadSuratRekom(*KxDB->FDBCon, documentKey().toLongLong());
    m_letterId = documentKey().toLongLong();
    m_nomorUsulan.clear();
    loadRegistration(data.input.idPendaftaran.toLongLong());
    m_idInstansi = data.input.idInstansi;
    instansi.edit->setText(data.namaInstansi);
    karyawan->set(data.input.idKaryawan, data.namaKaryawan);
    edtNomor->setText(data.input.nomor);
    edtPerihal->setText(data.input.perihal);
    tanggal->setDateTime(data.input.tanggal);
    _Print->setEnabled(true);
    setEntryStarted(false);
}

TSuratRekomInput TfrmTransSuratRekom::input() const
{
    TSuratRekomInput in;
    // A null id marks a new letter.
    in.id = isNewDocument() ? QVariant() : documentKey();
    in.idPendaftaran = GetEditKey(pendaftaran.edit);
    in.idInstansi = m_idInstansi;
    in.idKaryawan = karyawan->id();
    in.tanggal = tanggal->dateTime();
    in.nomor = edtNomor->text();
    in.nomorUsulan = m_nomorUsulan;
    in.perihal = edtPerihal->text();
    return in;
}

// Checked in the order number, employee, registration, agency. The subject is optional.
void TfrmTransSuratRekom::_OnValidasiInput()
{
    CheckRequired(edtNomor, QStringLiteral("Nomor"), edtNomor->text().trimmed().isEmpty());
    CheckRequired(karyawan->field.edit, QStringLiteral("Karyawan"), karyawan->id().isNull());
    CheckRequired(pendaftaran.edit, QStringLiteral("Data pendaftaran"), GetEditKey(pendaftaran.edit).isNull());
    CheckRequired(instansi.edit, QStringLiteral("Instansi"), m_idInstansi.isNull());
}

// The id and the ticked state are kept for _OnPrint, which runs after the save.
void TfrmTransSuratRekom::_OnSave(TKxConnection &connection)
{
    const TSavedSuratRekom saved = SaveSuratRekom(connection, input());
    m_letterId = saved.id;
    m_printAfterSave = chkCetakNota->isChecked();
    ShowInfo(QStringLiteral("Data Penerbitan Surat Rekom tersimpan"));
}

// Prints at most once per save: the flag is reset whether or not a letter was printed.
void TfrmTransSuratRekom::_OnPrint()
{
    if (m_printAfterSave && m_letterId > 0)
        PrintDocument(dkSuratRekom, QVariant(m_letterId), 1);
    m_printAfterSave = false;
}

int ShowTransSuratRekom(const QVariant &key, const std::function<void()> &afterSaved)
{
    // Access is checked against the registration menu, miPendaftaran.
    auto *form = new TfrmTransSuratRekom();
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, miPendaftaran, key, afterSaved);
}

// Shows a stored letter read-only: the entry panel is disabled and the print checkbox hidden. The
// window stays on top at the bottom right of the primary screen, 60 px above its edge; on a
// 1366×768 screen a 640×520 form moves to (726, 188).
int ViewSuratRekom(const QVariant &key)
{
    auto form = std::make_unique<TfrmTransSuratRekom>();
    form->setDocumentKey(key);
    form->SetViewOnly(true);
    if (!RunGuarded(form.get(), [&form] { form->start(); }))
        return QDialog::Rejected;
    form->pnlTrans->setEnabled(false);
    form->chkCetakNota->hide();
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        form->move(area.width() - form->width(), area.height() - form->height() - 60);
    }
    return ExecModal(form.get());
}
