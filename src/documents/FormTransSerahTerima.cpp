/*
 * Builds and runs the handover form for the passport, visa and insurance kinds. The constructor
 * lays out the application head, a read-only block describing the issued document and the cost
 * block, and wires the total and paid boxes to recompute what is still owed or returned. Picking
 * an application asks the service for a proposed handover and fills the form from it, while
 * loading fills it from a stored handover and fixes the application. Clearing proposes a handover
 * number, the save sends it with a correction flag, and printing uses the id of the last save
 * once, then forgets it. Free functions open the entry form or viewer per kind.
 */
#include "documents/FormTransSerahTerima.h"

#include "documents/KasAcuanWidget.h"
#include "documents/TravelDocumentService.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "reports/PrintDocument.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

QString dateText(const QDate &date)
{
    // An invalid or null date gives an empty string; otherwise the text is the day, the full
    // Indonesian month name and a four-digit year, independent of the system locale.
    return date.isValid() ? QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(date, QStringLiteral("dd MMMM yyyy"))
                          : QString();
}

} // namespace

TfrmTransSerahTerima::TfrmTransSerahTerima(const TTravelDocumentKind &kind, QWidget *parent)
    : TfrmTransDokumen(kind, parent)
{
    // The icon is borrowed from the application list action, while the caption and audit table are
    // the handover's own.
    SetTitle(kind.handoverCaption, ActionIcon(kind.applicationListAction));
    SetAuditTable(kind.handoverTable);
    resize(640, 640);
    QFormLayout *data = addGroup(QStringLiteral("Data Serah Terima"));
    // addApplicationHead returns the number and participant boxes it created. The condition is
    // written as a continuation beginning with " and ", limiting the offered applications to
    // status 3 that are not cancelled, and choosing one runs pickApplication with its id.
    const TApplicationHead head =
        addApplicationHead(data, QStringLiteral("Nomor Penyerahan"), QStringLiteral(" and p.statuspermohonan=3 and p.batal=0"),
                           [this](qint64 id) { pickApplication(id); });
    edtNomor = head.edtNomor;
    edtPeserta = head.edtPeserta;
    edtPenerima = new QLineEdit(pnlTrans);
    edtPenerima->setObjectName(QStringLiteral("edtPenerima"));
    edtPenerima->setMaxLength(60);
    SetFieldWidget(edtPenerima, QStringLiteral("diterimaoleh"));
    // The paid amount has no column of its own, since no SetFieldWidget is called for it; its
    // value comes from the service when an application is picked or loaded.
    edtSudahBayar = MakeFigureEdit(pnlTrans, QStringLiteral("edtSudahBayar"), 0);
    data->addRow(QStringLiteral("Penerima"), edtPenerima);
    data->addRow(QStringLiteral("Sudah dibayar"), edtSudahBayar);

    QFormLayout *doc = addGroup(QStringLiteral("Data ") + kind.name);
    // The document block is display only: these read-only boxes are filled by showDocument and
    // none is tied to a column.
    edtNamaDokumen = MakeReadOnlyEdit(pnlTrans, QStringLiteral("edtNamaDokumen"));
    edtNomorDokumen = MakeReadOnlyEdit(pnlTrans, QStringLiteral("edtNomorDokumen"));
    edtTanggalDokumen = MakeReadOnlyEdit(pnlTrans, QStringLiteral("edtTanggalDokumen"));
    edtBerlakuDokumen = MakeReadOnlyEdit(pnlTrans, QStringLiteral("edtBerlakuDokumen"));
    edtKotaDokumen = MakeReadOnlyEdit(pnlTrans, QStringLiteral("edtKotaDokumen"));
    doc->addRow(QStringLiteral("Nama di ") + kind.name, edtNamaDokumen);
    doc->addRow(QStringLiteral("Nomor ") + kind.name, edtNomorDokumen);
    doc->addRow(QStringLiteral("Tanggal ") + kind.name, edtTanggalDokumen);
    doc->addRow(QStringLiteral("Tanggal Berlaku"), edtBerlakuDokumen);
    doc->addRow(QStringLiteral("Dikeluarkan di kota"), edtKotaDokumen);

    QFormLayout *cost = addGroup(QStringLiteral("Biaya"));
    edtTotal = new MoneyEdit(pnlTrans);
    edtTotal->setObjectName(QStringLiteral("edtTotal"));
    // Only the total is bound to a column, while the amount to pay and the refund are derived by
    // updateAmounts.
    SetFieldWidget(edtTotal, QStringLiteral("biaya"));
    edtHarusBayar = MakeFigureEdit(pnlTrans, QStringLiteral("edtHarusBayar"), 0);
    edtDikembalikan = MakeFigureEdit(pnlTrans, QStringLiteral("edtDikembalikan"), 0);
    kas = new TKasAcuanWidget(pnlTrans);
    cost->addRow(QStringLiteral("Total Biaya"), edtTotal);
    cost->addRow(QStringLiteral("Harus dibayar"), edtHarusBayar);
    cost->addRow(QStringLiteral("Dikembalikan"), edtDikembalikan);
    cost->addRow(QStringLiteral("Rekening Penyimpan"), kas);
    chkCetak = new QCheckBox(QStringLiteral("Cetak Nota"), pnlTrans);
    chkCetak->setObjectName(QStringLiteral("chkCetak"));
    chkCetak->setChecked(true);
    cost->addRow(QString(), chkCetak);

    // Any change to the total or to the amount already paid recomputes the two derived boxes.
    connect(edtTotal, &MoneyEdit::valueChanged, this, [this] { updateAmounts(); });
    connect(edtSudahBayar, &MoneyEdit::valueChanged, this, [this] { updateAmounts(); });
}

void TfrmTransSerahTerima::updateAmounts()
{
    // Both derived figures come from HandoverAmounts applied to the current total and paid amount,
    // so they are never edited directly.
    const THandoverAmounts amounts = HandoverAmounts(edtTotal->value(), edtSudahBayar->value());
    edtHarusBayar->setValue(amounts.bayar);
    edtDikembalikan->setValue(amounts.pengembalian);
}

void TfrmTransSerahTerima::showDocument(const TSerahTerimaView &view)
{
    edtNamaDokumen->setText(view.namaDokumen);
    edtNomorDokumen->setText(view.nomorDokumen);
    edtTanggalDokumen->setText(dateText(view.tanggalDokumen));
    edtBerlakuDokumen->setText(dateText(view.tglBerlakuDokumen));
    edtKotaDokumen->setText(view.kotaDokumen);
}

void TfrmTransSerahTerima::pickApplication(qint64 idPermohonan)
{
    // When no proposal is found, the EValidation is thrown before m_idPermohonan or any box
    // changes, so the previous pick stays intact.
    const TSerahTerimaView view = ProposeSerahTerima(*KxDB->FDBCon, kind(), idPermohonan);
    if (!view.found)
        throw EValidation(GoneMessage());
    m_idPermohonan = idPermohonan;
    applicationField().edit->setText(view.nomorPermohonan);
    edtPeserta->setText(view.namaPeserta);
    edtSudahBayar->setValue(view.sudahBayar);
    // The total comes from the proposal's input and the paid amount from the view itself.
    edtTotal->setValue(view.input.biaya);
    showDocument(view);
    // Recomputed explicitly once both values are set, so the derived boxes match whatever signals
    // setValue emitted.
    updateAmounts();
}

void TfrmTransSerahTerima::_OnClearForm()
{
    TfrmTransDokumen::_OnClearForm();
    // Forgetting the picked application means a save made before a new pick sends a null
    // application id.
    m_idPermohonan = QVariant();
    m_proposed = ProposeDocumentNumber(*KxDB->FDBCon, kind().handoverNumberKind);
    edtNomor->setText(m_proposed);
    clearDateAndEmployee();
    for (MoneyEdit *edit : {edtSudahBayar, edtTotal, edtHarusBayar, edtDikembalikan})
        edit->setValue(Decimal(0));
    // The cash holder list is reloaded first, then its selection is reset.
    kas->reload();
    kas->clear();
    chkCetak->setChecked(true);
    // Only a new handover may choose its application.
    setApplicationPickable(true);
    edtNomor->setFocus();
}

void TfrmTransSerahTerima::_OnLoad()
{
    TfrmTransDokumen::_OnLoad();
    const TSerahTerimaView view = LoadSerahTerima(*KxDB->FDBCon, kind(), documentKey().toLongLong());
    if (!view.found) {
        ShowMsg(QStringLiteral("Data tidak ditemukan"));
        _OnClearForm();
        return;
    }
    const TSerahTerimaInput &in = view.input;
    // The stored application id is kept so that a correction is saved against the same
    // application.
    m_idPermohonan = in.idPermohonan;
    // A stored handover has no proposal, so its save sends an empty proposed number.
    m_proposed.clear();
    edtNomor->setText(in.nomor);
    setTanggal(in.tanggal);
    setKaryawan(in.idKaryawan, view.namaKaryawan);
    applicationField().edit->setText(view.nomorPermohonan);
    edtPeserta->setText(view.namaPeserta);
    edtPenerima->setText(in.diterimaOleh);
    edtSudahBayar->setValue(view.sudahBayar);
    edtTotal->setValue(in.biaya);
    showDocument(view);
    kas->reload();
    kas->setId(in.idPenyimpan);
    updateAmounts();
    // The application of a stored handover stays fixed.
    setApplicationPickable(false);
}

void TfrmTransSerahTerima::_OnSave(TKxConnection &connection)
{
    TSerahTerimaInput in;
    in.idPermohonan = m_idPermohonan;
    // Any document that is not new is saved as a correction.
    in.koreksi = !isNewDocument();
    in.tanggal = tanggal();
    in.nomor = edtNomor->text();
    in.nomorUsulan = m_proposed;
    in.idKaryawan = idKaryawan();
    // Only the total, receiver and cash holder come from the boxes; the paid amount, the derived
    // amounts and the document block are not sent.
    in.biaya = edtTotal->value();
    in.diterimaOleh = edtPenerima->text();
    in.idPenyimpan = kas->id();
    const TSavedTravelDocument saved = SaveSerahTerima(connection, kind(), in);
    // _OnPrint uses this id, and the box shows the number the service returns.
    m_savedId = saved.id;
    edtNomor->setText(saved.nomor);
    ShowInfo(kind().handoverSaved);
}

void TfrmTransSerahTerima::_OnPrint()
{
    // The pilgrim takes the receipt of the document with him.
    if (chkCetak->isChecked() && m_savedId > 0)
        PrintDocument(kind().handoverReceiptKind, m_savedId, 0);
    // Resetting the id makes a later print without a fresh save print nothing, because the check
    // above requires an id greater than 0.
    m_savedId = 0;
}

TfrmTransSerahTerimaPaspor::TfrmTransSerahTerimaPaspor(QWidget *parent)
    : TfrmTransSerahTerima(TravelDocumentKind(TDocumentType::Paspor), parent)
{
}

TfrmTransSerahTerimaVisa::TfrmTransSerahTerimaVisa(QWidget *parent)
    : TfrmTransSerahTerima(TravelDocumentKind(TDocumentType::Visa), parent)
{
}

TfrmTransSerahTerimaAsuransi::TfrmTransSerahTerimaAsuransi(QWidget *parent)
    : TfrmTransSerahTerima(TravelDocumentKind(TDocumentType::Asuransi), parent)
{
}

namespace {
using SerahTerimaForms = TKindForms<TfrmTransSerahTerimaPaspor, TfrmTransSerahTerimaVisa, TfrmTransSerahTerimaAsuransi>;
}

// showEntry receives the form class matching kind from the three in SerahTerimaForms, with
// kind.entryMenu as the right.
int ShowTransSerahTerima(const TTravelDocumentKind &kind, const QVariant &id, const std::function<void()> &afterSaved)
{
    return SerahTerimaForms::showEntry(kind, kind.entryMenu, id, afterSaved);
}

void ShowSerahTerimaView(const TTravelDocumentKind &kind, QWidget *owner, const QVariant &id, bool create)
{
    SerahTerimaForms::showViewer(kind, owner, id, create);
}

// The per-kind wrappers only fix the kind and add no behaviour of their own.
int ShowTransSerahTerimaPaspor(const QVariant &id, const std::function<void()> &afterSaved)
{
    return ShowTransSerahTerima(TravelDocumentKind(TDocumentType::Paspor), id, afterSaved);
}

int ShowTransSerahTerimaVisa(const QVariant &id, const std::function<void()> &afterSaved)
{
    return ShowTransSerahTerima(TravelDocumentKind(TDocumentType::Visa), id, afterSaved);
}

int ShowTransSerahTerimaAsuransi(const QVariant &id, const std::function<void()> &afterSaved)
{
    return ShowTransSerahTerima(TravelDocumentKind(TDocumentType::Asuransi), id, afterSaved);
}

void ShowSerahTerimaPasporView(QWidget *owner, const QVariant &id, bool create)
{
    ShowSerahTerimaView(TravelDocumentKind(TDocumentType::Paspor), owner, id, create);
}

void ShowSerahTerimaVisaView(QWidget *owner, const QVariant &id, bool create)
{
    ShowSerahTerimaView(TravelDocumentKind(TDocumentType::Visa), owner, id, create);
}

void ShowSerahTerimaAsuransiView(QWidget *owner, const QVariant &id, bool create)
{
    ShowSerahTerimaView(TravelDocumentKind(TDocumentType::Asuransi), owner, id, create);
}
