/*
 * Builds and drives the service deposit form: a document head with date and employee, a service
 * limited to deposit services, a currency panel, a signed nominal, a remark, a cash holder and a
 * slip checkbox. Every entry is new, because _OnLoad only clears the form, and a clear keeps the
 * chosen currency unless no code is set. input() takes the panel's current rate together with the
 * fields for SaveDepositLayanan. The id returned by that save lets _OnPrint print the cash
 * mutation slip once before it is cleared.
 */
#include "stock/FormTransDepositLayanan.h"

#include "access/FormDocumentHead.h"
#include "access/KaryawanPicker.h"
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
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Preset right after the currency list loads, and again on a clear when no code is chosen.
const QString DepositReferenceCurrency = QStringLiteral("IDR");
}

QString DepositLayananCondition()
{
    // Appended to the service search's condition, which is why it begins with AND.
    return QStringLiteral(" AND deposit=1 ");
}

TfrmTransDepositLayanan::TfrmTransDepositLayanan(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Deposit Layanan"), ActionIcon(QStringLiteral("_Deposit")));
    SetAuditTable(QStringLiteral("lananandeposit"));
    resize(720, 470);
    auto *outer = new QVBoxLayout(pnlTrans);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *group = new QGroupBox(QStringLiteral("Data Deposit Layanan"), pnlTrans);
    outer->addWidget(group);
    outer->addStretch();
    auto *form = new QFormLayout(group);

    // No number length is given, and the employee picker used by input() is the head's own.
    head = new TDocumentHead(group, {.clockSetsDate = true});
    tanggal = head->tanggal;
    karyawan = head->karyawan;
    layanan = MakeSearchField(group, QStringLiteral("edtLayanan"), QStringLiteral("btnLayanan"));
    layanan.edit->setFocusPolicy(Qt::StrongFocus);
    SetFieldWidget(layanan.button, QStringLiteral("idlayanan"));

    mataUang = new TCurrencyRatePanel(group);

    edtNominal = new MoneyEdit(group);
    edtNominal->setObjectName(QStringLiteral("edtNominal"));
    edtNominal->setDecimals(2);
    edtNominal->setToolTip(QStringLiteral("Positif: uang masuk ke deposit; negatif: uang diambil dari deposit"));
    SetFieldWidget(edtNominal, QStringLiteral("nominal"));
    mmoKeterangan = new QPlainTextEdit(group);
    mmoKeterangan->setObjectName(QStringLiteral("mmoKeterangan"));
    mmoKeterangan->setFixedHeight(60);
    mmoKeterangan->setTabChangesFocus(true);
    SetFieldWidget(mmoKeterangan, QStringLiteral("keterangan"));
    penyimpan = new TPenyimpanPicker(group);

    head->addRows(form);
    form->addRow(QStringLiteral("Layanan"), layanan.row);
    form->addRow(QStringLiteral("Kode Uang"), mataUang);
    form->addRow(QStringLiteral("Nominal"), edtNominal);
    form->addRow(QStringLiteral("Keterangan"), mmoKeterangan);
    form->addRow(QStringLiteral("Dibayar via"), penyimpan->row);
    chkNota = new QCheckBox(QStringLiteral("Cetak Nota"), group);
    chkNota->setObjectName(QStringLiteral("chkNota"));
    chkNota->setChecked(true);
    form->addRow(QString(), chkNota);

    bindPick<TDataLayanan>(
        layanan,
        [this](const QString &text, TDataLayanan &picked) {
            // Only deposit services are offered, and in view-only mode nothing is picked.
            picked = viewOnly() ? TDataLayanan() : CariLayanan(text, DepositLayananCondition());
            return picked.assigned();
        },
        [this](const TDataLayanan &picked) { setLayanan(picked.idlayanan, picked.namalayanan); });
    // The rate of the preset currency is there from the start: an entry is
    // never saved with the rate 0.
    RunGuarded(this, [this] {
        loadCurrencies();
        penyimpan->reload();
    });
}

void TfrmTransDepositLayanan::loadCurrencies()
{
    // Without an open connection the panel gets an empty list and no currency is preset.
    if (!KxDB || !KxDB->FDBCon->isOpen()) {
        mataUang->setCurrencies({});
        return;
    }
    mataUang->setCurrencies(LoadMataUang(*KxDB->FDBCon));
    // Set after the list is loaded, so the panel can find the code among its currencies.
    setKodeUang(DepositReferenceCurrency);
}

void TfrmTransDepositLayanan::setKodeUang(const QString &kodeUang)
{
    mataUang->setKodeUang(kodeUang);
}

Decimal TfrmTransDepositLayanan::kurs() const
{
    return mataUang->kurs();
}

void TfrmTransDepositLayanan::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    head->startNew();
    setLayanan(QVariant(), QString());
    edtNominal->setValue(Decimal());
    mmoKeterangan->clear();
    // A chosen currency survives the clear, so consecutive entries in one currency need no new
    // choice; only an empty code is reset.
    if (mataUang->kodeUang().isEmpty())
        setKodeUang(DepositReferenceCurrency);
    setEntryStarted(false);
}

void TfrmTransDepositLayanan::setLayanan(const QVariant &id, const QString &nama)
{
    m_idLayanan = id;
    layanan.edit->setText(nama);
}

TDepositLayananInput TfrmTransDepositLayanan::input() const
{
    TDepositLayananInput in;
    in.tanggal = tanggal->dateTime();
    in.idKaryawan = karyawan->id();
    in.idLayanan = m_idLayanan;
    in.kodeUang = mataUang->kodeUang();
    // The rate is read from the panel when input() runs, so the saved entry carries the rate shown
    // at that moment.
    in.kurs = mataUang->kurs();
    in.nominal = edtNominal->value();
    in.keterangan = mmoKeterangan->toPlainText();
    in.idPenyimpan = penyimpan->id();
    return in;
}

void TfrmTransDepositLayanan::_OnSave(TKxConnection &connection)
{
    // The id returned here is the one _OnPrint prints for the cash mutation slip.
    m_savedId = SaveDepositLayanan(connection, input());
    ShowInfo(QStringLiteral("Deposit layanan berhasil disimpan"));
}

void TfrmTransDepositLayanan::_OnPrint()
{
    // The cash mutation slip: what left or came back to the cash holder.
    if (chkNota->isChecked() && m_savedId > 0)
        PrintDocument(dkMutasiKas, m_savedId, 0);
    // Cleared after each print attempt, so printing again needs another save.
    m_savedId = 0;
}

int ShowTransDepositLayanan(const QVariant &key, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransDepositLayanan();
    // The form closes after the save only when a callback is passed.
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, miDepositLayanan, key, afterSaved);
}
