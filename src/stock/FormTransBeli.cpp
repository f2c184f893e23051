/*
 * Builds and drives the service purchase form: a document head with number and date, a searched
 * service, a quantity, a unit cost, a currency with its rate, a cash holder and a slip checkbox.
 * _OnClearForm proposes a new document number and resets the fields, while _OnLoad fills them from
 * the stored purchase plus a query for its posted flag and service name, and makes a posted
 * purchase view-only. input() gathers the fields, including the version read at load, for
 * SaveLayananBeli. The id that save returns is kept in m_savedId until _OnPrint uses it once.
 * showTotal recomputes the total label whenever the quantity, the cost or the shown rate changes.
 */
#include "stock/FormTransBeli.h"

#include "access/FormDocumentHead.h"
#include "access/MenuIndex.h"
#include "forms/CurrencyRatePanel.h"
#include "forms/DocumentDateWidget.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "reports/PrintDocument.h"
#include "stock/FormDataLayanan.h"
#include "masters/PenyimpanPicker.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Currency the total is also converted into when another one is chosen; each new purchase starts
// in it.
const QString PurchaseReferenceCurrency = QStringLiteral("IDR");
}

TfrmTransBeli::TfrmTransBeli(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Beli Layanan"), ActionIcon(QStringLiteral("_Pembelian")));
    SetAuditTable(QStringLiteral("layananbeli"));
    resize(720, 470);
    auto *outer = new QVBoxLayout(pnlTrans);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *group = new QGroupBox(QStringLiteral("Pembelian Layanan"), pnlTrans);
    outer->addWidget(group);
    outer->addStretch();
    auto *form = new QFormLayout(group);

    // The head gets no employee row here, and input() carries no employee.
    head = new TDocumentHead(group, {.nomorLength = 25, .clockSetsDate = true, .withKaryawan = false});
    edtNomor = head->edtNomor;
    tanggal = head->tanggal;
    layanan = MakeSearchField(group, QStringLiteral("edtLayanan"), QStringLiteral("btnLayanan"));
    layanan.edit->setFocusPolicy(Qt::StrongFocus);
    SetFieldWidget(layanan.button, QStringLiteral("idlayanan"));
    spnJumlah = new QSpinBox(group);
    spnJumlah->setObjectName(QStringLiteral("spnJumlah"));
    // The quantity is at least 1, and _OnClearForm resets it to 1.
    spnJumlah->setRange(1, 1000000);
    SetFieldWidget(spnJumlah, QStringLiteral("jumlah"));
    edtBiaya = new MoneyEdit(group);
    edtBiaya->setObjectName(QStringLiteral("edtBiaya"));
    edtBiaya->setDecimals(2);
    SetFieldWidget(edtBiaya, QStringLiteral("hargabeli"));

    mataUang = new TCurrencyRatePanel(group);
    lblTotal = new QLabel(group);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);
    penyimpan = new TPenyimpanPicker(group);

    head->addRows(form);
    form->addRow(QStringLiteral("Layanan"), layanan.row);
    form->addRow(QStringLiteral("Jumlah"), spnJumlah);
    form->addRow(QStringLiteral("Biaya Satuan"), edtBiaya);
    form->addRow(QStringLiteral("Kode Uang"), mataUang);
    form->addRow(QStringLiteral("Total"), lblTotal);
    chkNota = new QCheckBox(QStringLiteral("Cetak Nota"), group);
    chkNota->setObjectName(QStringLiteral("chkNota"));
    chkNota->setChecked(true);
    form->addRow(QStringLiteral("Dibayar via"), penyimpan->row);
    form->addRow(QString(), chkNota);

    bindPick<TDataLayanan>(
        layanan,
        [this](const QString &text, TDataLayanan &picked) {
            // In view-only mode the picker yields an empty record, so assigned() is false and the
            // current service stays. Otherwise all services are searched with no extra condition,
            // unlike the deposit form's filter.
            picked = viewOnly() ? TDataLayanan() : CariLayanan(text, QString());
            return picked.assigned();
        },
        [this](const TDataLayanan &picked) { setLayanan(picked.idlayanan, picked.namalayanan); });
    // kursShown covers a change of currency, since the converted part of the label depends on the
    // panel's rate.
    connect(mataUang, &TCurrencyRatePanel::kursShown, this, [this] { showTotal(); });
    connect(spnJumlah, &QSpinBox::valueChanged, this, [this] { showTotal(); });
    connect(edtBiaya, &MoneyEdit::valueChanged, this, [this] { showTotal(); });
    RunGuarded(this, [this] {
        // Without an open connection the currency list and the cash holders are left unloaded
        // instead of being queried.
        if (!KxDB || !KxDB->FDBCon->isOpen())
            return;
        mataUang->setCurrencies(LoadMataUang(*KxDB->FDBCon));
        penyimpan->reload();
    });
}

void TfrmTransBeli::setKodeUang(const QString &kodeUang)
{
    mataUang->setKodeUang(kodeUang);
}

void TfrmTransBeli::showTotal()
{
    // Example: unit cost 150.00 and quantity 3 give 450.00; with code USD and rate 15000 the label
    // becomes "USD 450.00" followed by the IDR amount 6750000.00 in brackets.
    const Decimal total = edtBiaya->value() * Decimal(spnJumlah->value());
    const QString code = mataUang->kodeUang();
    const Decimal kurs = mataUang->kurs();
    QString text = QStringLiteral("%1 %2").arg(code, FormatWithPattern(QStringLiteral(",0.00"), total));
    // The converted amount is shown only for a currency other than the reference one, and only
    // when its rate is nonzero.
    if (code != PurchaseReferenceCurrency && !kurs.isZero())
        text += QStringLiteral("  (%1 %2)").arg(PurchaseReferenceCurrency,
                                                FormatWithPattern(QStringLiteral(",0.00"), total * kurs));
    // trimmed() drops the leading space left when no currency code is chosen.
    lblTotal->setText(text.trimmed());
}

void TfrmTransBeli::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    // The proposed number is shown by startNew and kept in m_proposed, which goes to
    // SaveLayananBeli.
    m_proposed = ProposeDocumentNumber(*KxDB->FDBCon, dkLayananBeli);
    head->startNew(m_proposed);
    setLayanan(QVariant(), QString());
    spnJumlah->setValue(1);
    edtBiaya->setValue(Decimal());
    setKodeUang(PurchaseReferenceCurrency);
    penyimpan->setId(QVariant());
    // -1 stands for a purchase that is not stored yet; _OnLoad replaces it with the stored version
    // that input() sends along.
    m_versi = -1;
    setEntryStarted(false);
}

void TfrmTransBeli::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    const qint64 id = documentKey().toLongLong();
    const TLayananBeliInput stored = LoadLayananBeli(*KxDB->FDBCon, id);
    // The posted flag and the service name are not part of TLayananBeliInput, so a second query
    // reads them. The left join keeps the row when no service matches, and the name then stays
    // empty.
    const auto extra = KxDB->OpenReadOnlyQuery(
        QStringLiteral("select lb.posted, l.namalayanan from layananbeli lb left join layanan l "
                       "on l.idlayanan = lb.idlayanan where lb.idlayananbeli = %1")
            .arg(id));
    // For a stored purchase an empty proposed number is what reaches SaveLayananBeli.
    m_proposed.clear();
    edtNomor->setText(stored.nomor);
    tanggal->setDateTime(stored.tanggal);
    setLayanan(stored.idLayanan, extra->isEmpty() ? QString() : extra->text(QStringLiteral("namalayanan")));
    spnJumlah->setValue(stored.jumlah);
    edtBiaya->setValue(stored.hargaBeli);
    setKodeUang(stored.kodeUang);
    penyimpan->setId(stored.idPenyimpan);
    m_versi = stored.versi;
    // An empty result counts as not posted. A posted purchase forces view-only mode, and a form
    // that is already view-only stays so.
    const bool posted = !extra->isEmpty() && extra->asInteger(QStringLiteral("posted")) != 0;
    SetViewOnly(posted || viewOnly());
    // Reset after the fields are filled, so the loaded values do not count as the user's entry.
    setEntryStarted(false);
}

void TfrmTransBeli::setLayanan(const QVariant &id, const QString &nama)
{
    // The edit only shows the name; input() sends this id.
    m_idLayanan = id;
    layanan.edit->setText(nama);
}

TLayananBeliInput TfrmTransBeli::input() const
{
    TLayananBeliInput in;
    in.id = documentKey();
    in.nomor = edtNomor->text();
    in.tanggal = tanggal->dateTime();
    in.idLayanan = m_idLayanan;
    in.jumlah = spnJumlah->value();
    in.hargaBeli = edtBiaya->value();
    in.kodeUang = mataUang->kodeUang();
    in.idPenyimpan = penyimpan->id();
    in.versi = m_versi;
    return in;
}

void TfrmTransBeli::_OnSave(TKxConnection &connection)
{
    // Only the id of the result is kept, for _OnPrint.
    m_savedId = SaveLayananBeli(connection, input(), m_proposed).id;
    ShowInfo(QStringLiteral("Data berhasil disimpan"));
}

void TfrmTransBeli::_OnPrint()
{
    // The slip of what was bought, for the supplier's invoice file.
    if (chkNota->isChecked() && m_savedId > 0)
        PrintDocument(dkLayananBeli, m_savedId, 0);
    // Cleared after each print attempt, so a later print without a new save prints nothing.
    m_savedId = 0;
}

int ShowTransBeli(const QVariant &key, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransBeli();
    // The form closes after the save exactly when a callback is given.
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, miLayananBeli, key, afterSaved);
}

int ViewTransBeli(const QVariant &key)
{
    // The unique_ptr deletes the modal form on both return paths.
    auto form = std::unique_ptr<TfrmTransBeli>(new TfrmTransBeli());
    form->setDocumentKey(key);
    form->SetViewOnly(true);
    // When start() fails under RunGuarded, no dialog is shown and Rejected is returned.
    if (!RunGuarded(form.get(), [&form] { form->start(); }))
        return QDialog::Rejected;
    // With the whole panel disabled, no field, picker or checkbox takes input.
    form->pnlTrans->setEnabled(false);
    return ExecModal(form.get());
}
