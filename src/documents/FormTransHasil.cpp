/*
 * Records the result of processing a travel document. This covers the application it belongs to,
 * the receipt number, date, employee, cost and the cash holder it was paid through. It also covers
 * the issued document's name, number, issue and expiry dates, issuing city, the provider for kinds
 * that have one, and a remark. _OnClearForm prepares a new entry with server time and a proposed
 * expiry, _OnLoad fills a stored result and locks it once the document has been taken, and _OnSave
 * hands the boxes to SaveHasil. The three kind subclasses and the Show functions route through
 * TKindForms to the shared entry and viewer openers.
 */
#include "documents/FormTransHasil.h"

#include "documents/KasAcuanWidget.h"
#include "documents/TravelDocumentService.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataKota.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Builds a date box with the same display format and Indonesian locale as the base form's date,
// for the document's issue and expiry dates.
QDateEdit *dateBox(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    edit->setCalendarPopup(true);
    edit->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    return edit;
}

} // namespace

TfrmTransHasil::TfrmTransHasil(const TTravelDocumentKind &kind, QWidget *parent)
    : TfrmTransDokumen(kind, parent)
{
    SetTitle(kind.resultCaption, ActionIcon(kind.resultAction));
    // Changes are audited against the kind's processing table.
    SetAuditTable(kind.processingTable);
    resize(640, 650);
    QFormLayout *data = addGroup(QStringLiteral("Data Pengurusan ") + kind.name);
    edtNomorNota = new QLineEdit(pnlTrans);
    edtNomorNota->setObjectName(QStringLiteral("edtNomorNota"));
    edtNomorNota->setMaxLength(15);
    SetFieldWidget(edtNomorNota, QStringLiteral("nomornota"));
    // The base employee box is rebound from idkaryawan to idkaryawan2 for this form.
    SetFieldWidget(karyawan.edit, QStringLiteral("idkaryawan2"));
    // Only applications matching this condition are offered; a pick loads the application to get
    // its number and participant name before filling the head.
    makeApplicationField(QStringLiteral(" and p.statuspermohonan=2 and p.batal=0"), [this](qint64 id) {
        const TPermohonanView view = LoadPermohonan(*KxDB->FDBCon, this->kind(), id);
        pickApplication(id, view.input.nomor, view.namaPeserta);
    });
    edtPeserta = new QLineEdit(pnlTrans);
    edtPeserta->setObjectName(QStringLiteral("edtPeserta"));
    edtPeserta->setReadOnly(true);
    // Click-only focus keeps the read-only participant box out of the Tab sequence.
    edtPeserta->setFocusPolicy(Qt::ClickFocus);
    auto *costRow = new QWidget(pnlTrans);
    auto *costLayout = new QHBoxLayout(costRow);
    costLayout->setContentsMargins(0, 0, 0, 0);
    edtBiaya = new MoneyEdit(costRow);
    edtBiaya->setObjectName(QStringLiteral("edtBiaya"));
    SetFieldWidget(edtBiaya, QStringLiteral("biaya"));
    lblKodeUang = new QLabel(costRow);
    lblKodeUang->setObjectName(QStringLiteral("lblKodeUang"));
    // Room for a three-letter code before the currency is read.
    lblKodeUang->setMinimumWidth(lblKodeUang->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")));
    costLayout->addWidget(edtBiaya, 1);
    costLayout->addWidget(lblKodeUang);
    kas = new TKasAcuanWidget(pnlTrans);
    data->addRow(QStringLiteral("Nomor Nota"), edtNomorNota);
    data->addRow(QStringLiteral("Tanggal"), dateTimeRow());
    data->addRow(QStringLiteral("Karyawan"), karyawan.row);
    data->addRow(QStringLiteral("No Permohonan"), applicationField().row);
    data->addRow(QStringLiteral("Peserta"), edtPeserta);
    data->addRow(QStringLiteral("Biaya"), costRow);
    data->addRow(QStringLiteral("Dibayar via"), kas);
    // The document group sits between the data group and the remark because addGroup stacks groups
    // in call order.
    buildDocumentGroup();

    QFormLayout *remark = addGroup(QString());
    memKeterangan = new QPlainTextEdit(pnlTrans);
    memKeterangan->setObjectName(QStringLiteral("memKeterangan"));
    memKeterangan->setTabChangesFocus(true);
    memKeterangan->setFixedHeight(60);
    SetFieldWidget(memKeterangan, QStringLiteral("keterangankeluar"));
    remark->addRow(QStringLiteral("Keterangan"), memKeterangan);

    connect(dtpTanggalDokumen, &QDateEdit::dateChanged, this,
            [this](const QDate &date) { dtpBerlaku->setDate(ProposeExpiry(this->kind(), date)); });
    // The city button is wired here because buildDocumentGroup has only now created kota.
    connect(kota.button, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { cariKota(); }); });
}

void TfrmTransHasil::buildDocumentGroup()
{
    // Document columns are qualified by the kind's document table: a table named X binds edtNama
    // to X.nama.
    const QString doc = kind().documentTable + QLatin1Char('.');
    QFormLayout *document = addGroup(QStringLiteral("Data ") + kind().name);
    edtNama = new QLineEdit(pnlTrans);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(60);
    SetFieldWidget(edtNama, doc + QStringLiteral("nama"));
    edtNomorDokumen = new QLineEdit(pnlTrans);
    edtNomorDokumen->setObjectName(QStringLiteral("edtNomorDokumen"));
    edtNomorDokumen->setMaxLength(20);
    SetFieldWidget(edtNomorDokumen, doc + QStringLiteral("nomor"));
    dtpTanggalDokumen = dateBox(pnlTrans, "dtpTanggalDokumen");
    SetFieldWidget(dtpTanggalDokumen, doc + QStringLiteral("tanggal"));
    dtpBerlaku = dateBox(pnlTrans, "dtpBerlaku");
    SetFieldWidget(dtpBerlaku, doc + QStringLiteral("tglberlaku"));
    kota = MakeSearchField(pnlTrans, QStringLiteral("edtKota"), QStringLiteral("btnCariKota"));
    SetFieldWidget(kota.edit, doc + QStringLiteral("idkota"));
    edtProvider = new QLineEdit(pnlTrans);
    edtProvider->setObjectName(QStringLiteral("edtProvider"));
    edtProvider->setMaxLength(200);
    SetFieldWidget(edtProvider, doc + QStringLiteral("provider"));
    document->addRow(QStringLiteral("Nama di ") + kind().name, edtNama);
    document->addRow(QStringLiteral("Nomor ") + kind().name, edtNomorDokumen);
    document->addRow(QStringLiteral("Tanggal ") + kind().name, dtpTanggalDokumen);
    document->addRow(QStringLiteral("Tanggal Berlaku"), dtpBerlaku);
    document->addRow(QStringLiteral("Dikeluarkan di kota"), kota.row);
    // Without a provider the box is hidden and never placed, yet _OnSave still sends its text.
    if (kind().documentHasProvider)
        document->addRow(QStringLiteral("Provider"), edtProvider);
    else
        edtProvider->hide();
}

void TfrmTransHasil::cariKota()
{
    TDataKota picked;
    // A cancelled dialog leaves the city as it was.
    if (CariKota(QString(), picked))
        SetEditKey(kota.edit, picked.idKota, picked.namaKota);
}

void TfrmTransHasil::pickApplication(qint64 idPermohonan, const QString &nomor, const QString &nama)
{
    // Only the id, number and participant change; the rest of the form is untouched.
    m_idPermohonan = idPermohonan;
    applicationField().edit->setText(nomor);
    edtPeserta->setText(nama);
}

void TfrmTransHasil::_OnClearForm()
{
    TfrmTransDokumen::_OnClearForm();
    m_idPermohonan = QVariant();
    clearDateAndEmployee();
    lblKodeUang->setText(KodeUangAcuan(*KxDB->FDBCon));
    // Holders are reloaded so the list is current, then the selection is emptied.
    kas->reload();
    kas->clear();
    const QDate today = KxDB->ServerTime().date();
    // Setting the issue date fires dateChanged only when the date differs, so the expiry is also
    // proposed explicitly on the next line.
    dtpTanggalDokumen->setDate(today);
    dtpBerlaku->setDate(ProposeExpiry(kind(), today));
    setApplicationPickable(true);
    // Entry starts at the receipt number.
    edtNomorNota->setFocus();
}

void TfrmTransHasil::_OnLoad()
{
    TfrmTransDokumen::_OnLoad();
    const THasilView view = LoadHasil(*KxDB->FDBCon, kind(), documentKey().toLongLong());
    if (!view.found) {
        ShowMsg(QStringLiteral("Data tidak ditemukan"));
        // An unknown key leaves an empty new entry after the message.
        _OnClearForm();
        return;
    }
    const THasilInput &in = view.input;
    lblKodeUang->setText(KodeUangAcuan(*KxDB->FDBCon));
    edtNomorNota->setText(in.nomorNota);
    setTanggal(in.tglKeluar);
    setKaryawan(in.idKaryawan2, view.namaKaryawan);
    // The application head is filled from the stored id and names, not through the picker.
    pickApplication(in.idPermohonan.toLongLong(), view.nomorPermohonan, view.namaPeserta);
    edtBiaya->setValue(in.biaya);
    // Reloaded before setId so the stored holder is in the list when it is selected.
    kas->reload();
    kas->setId(in.idPenyimpan);
    edtNama->setText(in.dokumen.nama);
    edtNomorDokumen->setText(in.dokumen.nomor);
    // The stored expiry, not a proposal from the issue date.
    {
        const QSignalBlocker block(dtpTanggalDokumen);
        // An invalid stored issue date leaves the box at its previous value.
        if (in.dokumen.tanggal.isValid())
            dtpTanggalDokumen->setDate(in.dokumen.tanggal);
    }
    // Written after the blocker is released, so the stored expiry stands; an invalid stored expiry
    // is likewise skipped.
    if (in.dokumen.tglBerlaku.isValid())
        dtpBerlaku->setDate(in.dokumen.tglBerlaku);
    SetEditKey(kota.edit, in.dokumen.idKota, view.namaKota);
    edtProvider->setText(in.dokumen.provider);
    memKeterangan->setPlainText(in.keteranganKeluar);
    // A stored result keeps its application.
    setApplicationPickable(false);
    // Once the document has been taken, the whole result is shown without editing.
    SetViewOnly(view.diambil);
}

void TfrmTransHasil::_OnSave(TKxConnection &connection)
{
    THasilInput in;
    in.idPermohonan = m_idPermohonan;
    // koreksi is true when a stored result is being changed and false for a new one.
    in.koreksi = !isNewDocument();
    in.tglKeluar = tanggal();
    in.nomorNota = edtNomorNota->text();
    in.idKaryawan2 = idKaryawan();
    in.biaya = edtBiaya->value();
    in.keteranganKeluar = memKeterangan->toPlainText();
    in.idPenyimpan = kas->id();
    in.dokumen.nama = edtNama->text();
    in.dokumen.nomor = edtNomorDokumen->text();
    in.dokumen.tanggal = dtpTanggalDokumen->date();
    in.dokumen.tglBerlaku = dtpBerlaku->date();
    in.dokumen.idKota = GetEditKey(kota.edit);
    in.dokumen.provider = edtProvider->text();
    // SaveHasil's result is not read back; only the confirmation message follows.
    SaveHasil(connection, kind(), in);
    ShowInfo(kind().resultSaved);
}

// Each subclass only fixes the kind; TKindForms uses these class names to find and create the
// forms.
TfrmTransHasilPaspor::TfrmTransHasilPaspor(QWidget *parent)
    : TfrmTransHasil(TravelDocumentKind(TDocumentType::Paspor), parent)
{
}

TfrmTransHasilVisa::TfrmTransHasilVisa(QWidget *parent)
    : TfrmTransHasil(TravelDocumentKind(TDocumentType::Visa), parent)
{
}

TfrmTransHasilAsuransi::TfrmTransHasilAsuransi(QWidget *parent)
    : TfrmTransHasil(TravelDocumentKind(TDocumentType::Asuransi), parent)
{
}

namespace {
using HasilForms = TKindForms<TfrmTransHasilPaspor, TfrmTransHasilVisa, TfrmTransHasilAsuransi>;
}

int ShowTransHasil(const TTravelDocumentKind &kind, const QVariant &id, const std::function<void()> &afterSaved)
{
    // Rights for the entry come from the kind's processing menu.
    return HasilForms::showEntry(kind, kind.processingMenu, id, afterSaved);
}

void ShowHasilView(const TTravelDocumentKind &kind, QWidget *owner, const QVariant &id, bool create)
{
    // Reuses the owner's open viewer of the kind's class, or makes one only when create is set.
    HasilForms::showViewer(kind, owner, id, create);
}

// The per-kind functions only choose the kind and pass the rest through.
int ShowTransHasilPaspor(const QVariant &id, const std::function<void()> &afterSaved)
{
    return ShowTransHasil(TravelDocumentKind(TDocumentType::Paspor), id, afterSaved);
}

int ShowTransHasilVisa(const QVariant &id, const std::function<void()> &afterSaved)
{
    return ShowTransHasil(TravelDocumentKind(TDocumentType::Visa), id, afterSaved);
}

int ShowTransHasilAsuransi(const QVariant &id, const std::function<void()> &afterSaved)
{
    return ShowTransHasil(TravelDocumentKind(TDocumentType::Asuransi), id, afterSaved);
}

void ShowHasilPasporView(QWidget *owner, const QVariant &id, bool create)
{
    ShowHasilView(TravelDocumentKind(TDocumentType::Paspor), owner, id, create);
}

void ShowHasilVisaView(QWidget *owner, const QVariant &id, bool create)
{
    ShowHasilView(TravelDocumentKind(TDocumentType::Visa), owner, id, create);
}

void ShowHasilAsuransiView(QWidget *owner, const QVariant &id, bool create)
{
    ShowHasilView(TravelDocumentKind(TDocumentType::Asuransi), owner, id, create);
}
