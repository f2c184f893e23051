/*
 * Links one of a pilgrim's passports or visas to a registration, with the kind given to the
 * constructor choosing the table, captions, search condition, messages and menu. A registration
 * comes either from the search field (pickRegistration) or from the form's key (_OnLoad), and
 * loadRegistration fills the registration block, remembers the pilgrim and shows the document the
 * registration links now. The document buttons then replace the shown document, and every change
 * goes through showDocument, so m_document always matches the display-only fields. m_idPeserta
 * decides whether the buttons work. Saving checks that a registration and a document are both set,
 * then writes the link with LinkTravelDocument.
 */
#include "followup/FormTransUpdateDokumen.h"

#include "forms/FormRoutines.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataPaspor.h"
#include "masters/FormDataVisa.h"
#include "registration/CariPendaftaran.h"
#include "registration/PendaftaranPesertaWidget.h"
#include "registration/RegistrationSummary.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A kind counts as a passport only when its table is "paspor"; every other table is treated as a
// visa.
bool isPaspor(const TLinkedDocumentKind &kind)
{
    return kind.table == QLatin1String("paspor");
}

// Copies a search result into the document that is shown and saved; both dates keep only their day
// part, because showDocument prints nothing finer.
TTravelDocument fromPicked(const TDataRiwayatDokumen &picked)
{
    TTravelDocument d;
    d.id = picked.id;
    d.nomor = picked.nomor;
    d.nama = picked.nama;
    d.tanggal = picked.tanggal.date();
    d.tglBerlaku = picked.tglBerlaku.date();
    d.kota = picked.namaKota;
    return d;
}

} // namespace

// The document fields are display-only edits, so the document can change only through the four
// buttons. The kind's id column is attached to the number field.
TfrmTransUpdateDokumen::TfrmTransUpdateDokumen(const TLinkedDocumentKind &kind, QWidget *parent)
    : TfrmTransaksi(parent)
    , m_kind(kind)
{
    const bool paspor = isPaspor(kind);
    SetTitle(paspor ? QStringLiteral("Update Data Paspor") : QStringLiteral("Update Data Visa"),
             ActionIcon(paspor ? QStringLiteral("_UpdatePaspor") : QStringLiteral("_UpdateVisa")));
    resize(640, 560);
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);

    using Row = TPendaftaranPesertaWidget::Row;
    grpDaftar = new TPendaftaranPesertaWidget(
        {Row::rwTanggal, Row::rwNamaPeserta, Row::rwAlamatPeserta, Row::rwNamaPaket, Row::rwRencana}, pnlTrans,
        QStringLiteral("Data Pendaftaran "));
    // The form works through this copy of the registration block's search field, both for picking
    // and for reading the key at save.
    pendaftaran = grpDaftar->pendaftaran;
    SetFieldWidget(pendaftaran.edit, QStringLiteral("idpendaftaran"));
    layout->addWidget(grpDaftar);

    grpDokumen = new QGroupBox(paspor ? QStringLiteral("Data Paspor") : QStringLiteral("Data Visa"), pnlTrans);
    auto *doc = new QFormLayout(grpDokumen);
    edtNomor = MakeDisplayEdit(grpDokumen, QStringLiteral("edtNomorDokumen"));
    SetFieldWidget(edtNomor, kind.idColumn);
    edtNama = MakeDisplayEdit(grpDokumen, QStringLiteral("edtNamaDokumen"));
    edtTanggal = MakeDisplayEdit(grpDokumen, QStringLiteral("edtTanggalDokumen"));
    edtBerlaku = MakeDisplayEdit(grpDokumen, QStringLiteral("edtBerlaku"));
    edtKota = MakeDisplayEdit(grpDokumen, QStringLiteral("edtKotaDokumen"));
    doc->addRow(paspor ? QStringLiteral("Nomor paspor") : QStringLiteral("Nomor Visa"), edtNomor);
    doc->addRow(paspor ? QStringLiteral("Nama di paspor") : QStringLiteral("Nama di Visa"), edtNama);
    doc->addRow(QStringLiteral("Tanggal"), edtTanggal);
    doc->addRow(QStringLiteral("Tanggal berlaku"), edtBerlaku);
    doc->addRow(paspor ? QStringLiteral("Kota paspor") : QStringLiteral("Kota Visa"), edtKota);
    auto *buttons = new QHBoxLayout;
    btnDataBaru = new QPushButton(QStringLiteral("Data Baru"), grpDokumen);
    btnCariData = new QPushButton(QStringLiteral("Cari Data"), grpDokumen);
    btnTerakhir = new QPushButton(paspor ? QStringLiteral("Data Paspor Terakhir") : QStringLiteral("Data Visa Terakhir"), grpDokumen);
    btnReset = new QPushButton(QStringLiteral("Reset"), grpDokumen);
    // With auto-default off, pressing Enter in the form does not click one of these buttons.
    for (QPushButton *b : {btnDataBaru, btnCariData, btnTerakhir, btnReset}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    doc->addRow(buttons);
    layout->addWidget(grpDokumen);
    layout->addStretch();

    // "Cari Data" searches with the number now shown as its keyword, and "Data Baru" passes the
    // fixed keyword "NewData" to the same search.
    bindPickAction(pendaftaran, [this](const QString &text) { pickRegistration(text); });
    connect(btnDataBaru, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { pickDocument(QStringLiteral("NewData")); }); });
    connect(btnCariData, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { pickDocument(edtNomor->text()); }); });
    connect(btnTerakhir, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { latest(); }); });
    connect(btnReset, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { reset(); }); });
}

// The three document buttons need a known pilgrim and a form that is not view-only. Reset is left
// enabled in every case.
void TfrmTransUpdateDokumen::enableButtons()
{
    const bool pilgrim = !m_idPeserta.isNull() && !viewOnly();
    for (QPushButton *b : {btnDataBaru, btnCariData, btnTerakhir})
        b->setEnabled(pilgrim);
}

// Showing an empty document also leaves m_document unassigned, so a save right after a clear fails
// the document check in _OnValidasiInput.
void TfrmTransUpdateDokumen::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    grpDaftar->clear();
    pendaftaran.button->setEnabled(true);
    m_idPeserta = QVariant();
    showDocument(TTravelDocument());
    enableButtons();
    setEntryStarted(false);
}

// This is the single place that sets m_document. An invalid date is shown as an empty field.
void TfrmTransUpdateDokumen::showDocument(const TTravelDocument &d)
{
    m_document = d;
    edtNomor->setText(d.nomor);
    edtNama->setText(d.nama);
    edtTanggal->setText(d.tanggal.isValid() ? FormatDateID(QStringLiteral("dd MMMM yyyy"), d.tanggal) : QString());
    edtBerlaku->setText(d.tglBerlaku.isValid() ? FormatDateID(QStringLiteral("dd MMMM yyyy"), d.tglBerlaku) : QString());
    edtKota->setText(d.kota);
}

// The kind decides whether the registration's passport link or its visa link is loaded. The
// pilgrim is remembered before enableButtons runs, because it is what enables the buttons.
void TfrmTransUpdateDokumen::loadRegistration(qint64 id)
{
    const TPendaftaranRingkas reg = LoadPendaftaranRingkas(*KxDB->FDBCon, id);
    grpDaftar->showRegistration(reg);
    m_idPeserta = reg.idPeserta;
    const QVariant linked = isPaspor(m_kind) ? reg.idPaspor : reg.idVisa;
    showDocument(LoadTravelDocument(*KxDB->FDBCon, m_kind, linked));
    enableButtons();
}

// A registration that cannot be found drops the key and clears the form. After a successful load
// the registration search stays disabled, so a loaded form cannot switch to another registration.
void TfrmTransUpdateDokumen::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    const qint64 id = documentKey().toLongLong();
    try {
        loadRegistration(id);
    } catch (const EValidation &) {
        setDocumentKey(QVariant());
        _OnClearForm();
        ShowMsg(QStringLiteral("Data tidak ditemukan"));
        return;
    }
    pendaftaran.button->setEnabled(false);
    setEntryStarted(false);
}

// Does nothing once the search is locked by _OnLoad. A cancelled search leaves the form as it was.
void TfrmTransUpdateDokumen::pickRegistration(const QString &text)
{
    if (!pendaftaran.button->isEnabled())
        return;
    TCariPendaftaran picked;
    if (!CariPendaftaran(m_kind.searchCondition, text, picked))
        return;
    loadRegistration(picked.id.toLongLong());
    setEntryStarted(true);
}

// Searches only among the remembered pilgrim's documents. A cancelled search, or a choice without
// an id, keeps the current document.
void TfrmTransUpdateDokumen::pickDocument(const QString &keyword)
{
    if (m_idPeserta.isNull())
        return;
    bool chosen = false;
    TDataRiwayatDokumen picked;
    if (isPaspor(m_kind)) {
        TDataPaspor paspor;
        chosen = CariPaspor(m_idPeserta, keyword, paspor);
        picked = paspor;
    } else {
        TDataVisa visa;
        chosen = CariVisa(m_idPeserta, keyword, visa);
        picked = visa;
    }
    if (!chosen || picked.id.isNull())
        return;
    showDocument(fromPicked(picked));
    setEntryStarted(true);
}

// When the pilgrim has no document of this kind, the kind's notFound message is shown and the
// current document is kept.
void TfrmTransUpdateDokumen::latest()
{
    if (m_idPeserta.isNull())
        return;
    const TTravelDocument d = LatestTravelDocument(*KxDB->FDBCon, m_kind, m_idPeserta);
    if (!d.assigned()) {
        ShowMsg(m_kind.notFound);
        return;
    }
    showDocument(d);
    setEntryStarted(true);
}

// Clears only the document. The registration search is unlocked again only for a new document; a
// loaded one keeps its registration.
void TfrmTransUpdateDokumen::reset()
{
    showDocument(TTravelDocument());
    if (isNewDocument())
        pendaftaran.button->setEnabled(true);
}

// Each failure points at its own widget: the registration edit, or the "Cari Data" button for a
// missing document.
void TfrmTransUpdateDokumen::_OnValidasiInput()
{
    CheckRequired(pendaftaran.edit, QStringLiteral("Data pendaftaran"), GetEditKey(pendaftaran.edit).isNull());
    CheckRequired(btnCariData, m_kind.requiredCaption, !m_document.assigned());
}

// Writes the link between the registration key and the shown document's id inside the connection
// given by the save.
void TfrmTransUpdateDokumen::_OnSave(TKxConnection &connection)
{
    LinkTravelDocument(connection, m_kind, GetEditKey(pendaftaran.edit), m_document.id);
    ShowInfo(m_kind.saved);
}

TfrmTransUpdatePaspor::TfrmTransUpdatePaspor(QWidget *parent)
    : TfrmTransUpdateDokumen(PasporKind(), parent)
{
}

TfrmTransUpdateVisa::TfrmTransUpdateVisa(QWidget *parent)
    : TfrmTransUpdateDokumen(VisaKind(), parent)
{
}

// The form closes after saving only when a callback is given; the menu index comes from the kind.
int ShowTransUpdatePaspor(const QVariant &idPendaftaran, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransUpdatePaspor();
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, PasporKind().menuIndex, idPendaftaran, afterSaved);
}

int ShowTransUpdateVisa(const QVariant &idPendaftaran, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransUpdateVisa();
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, VisaKind().menuIndex, idPendaftaran, afterSaved);
}
