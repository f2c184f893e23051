/*
 * Builds the deposit and withdrawal form for a pilgrim's savings. The currency panel drives the
 * rest: each kursShown limits the holder picker to the shown currency and reloads the balance
 * beside the amount, and a pilgrim change reloads the balance too. input() gathers the boxes into
 * one TTabunganInput whose sign follows the chosen direction. _OnSave passes that input to
 * SaveTabungan and keeps the new row id, and _OnPrint prints that row's slip once. The pilgrim and
 * direction preset before the form is shown are restored on every clear.
 */
#include "savings/FormTransTabunganPeserta.h"

#include "access/FormDocumentHead.h"
#include "access/KaryawanPicker.h"
#include "access/MenuIndex.h"
#include "forms/CurrencyRatePanel.h"
#include "forms/DocumentDateWidget.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "masters/CurrencyRates.h"
#include "reports/PrintDocument.h"
#include "savings/PenyimpanMataUangPicker.h"
#include "stock/DepositLayananService.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

TfrmTransTabunganPeserta::TfrmTransTabunganPeserta(QWidget *parent)
    : TfrmTabunganBase(parent, QStringLiteral("Setoran / Penarikan Tabungan"))
{
    setObjectName(QStringLiteral("frmTransTabunganPeserta"));
    SetTitle(QStringLiteral("Tabungan Peserta"), ActionIcon(QStringLiteral("_TabunganPeserta")));
    resize(680, 540);

    auto *arah = new QWidget(group);
    auto *arahLayout = new QHBoxLayout(arah);
    arahLayout->setContentsMargins(0, 0, 0, 0);
    rbSetoran = new QRadioButton(QStringLiteral("Setoran"), arah);
    rbSetoran->setObjectName(QStringLiteral("rbSetoran"));
    rbPenarikan = new QRadioButton(QStringLiteral("Penarikan"), arah);
    rbPenarikan->setObjectName(QStringLiteral("rbPenarikan"));
    // The button group, owned by the form, makes the two radio buttons exclusive.
    auto *arahGroup = new QButtonGroup(this);
    arahGroup->addButton(rbSetoran);
    arahGroup->addButton(rbPenarikan);
    arahLayout->addWidget(rbSetoran);
    arahLayout->addWidget(rbPenarikan);
    arahLayout->addStretch();
    mataUang = new TCurrencyRatePanel(group);
    SetFieldWidget(mataUang->cmbKodeUang, QStringLiteral("kodeuang"));
    edtNominal = makeNominal();
    lblSaldo = new QLabel(group);
    lblSaldo->setObjectName(QStringLiteral("lblSaldo"));
    auto *nominalRow = new QWidget(group);
    auto *nominalLayout = new QHBoxLayout(nominalRow);
    nominalLayout->setContentsMargins(0, 0, 0, 0);
    // The amount keeps a money field's width; the balance takes the rest.
    edtNominal->setMaximumWidth(220);
    nominalLayout->addWidget(edtNominal);
    nominalLayout->addWidget(lblSaldo, 1);
    penyimpan = new TPenyimpanMataUangPicker(group);
    SetFieldWidget(penyimpan, QStringLiteral("idpenyimpan"));
    mmoKeterangan = new QPlainTextEdit(group);
    mmoKeterangan->setObjectName(QStringLiteral("mmoKeterangan"));
    mmoKeterangan->setFixedHeight(60);
    mmoKeterangan->setTabChangesFocus(true);
    SetFieldWidget(mmoKeterangan, QStringLiteral("keterangan"));
    chkCetak = makePrintCheck(QStringLiteral("Cetak Nota"), QStringLiteral("chkCetak"));

    form->addRow(QStringLiteral("Jenis"), arah);
    form->addRow(QStringLiteral("Mata Uang"), mataUang);
    form->addRow(QStringLiteral("Nominal"), nominalRow);
    form->addRow(QStringLiteral("Penyimpan uang"), penyimpan);
    form->addRow(QStringLiteral("Keterangan"), mmoKeterangan);
    form->addRow(QString(), chkCetak);

    // The balance follows the panel's kursShown signal, not the currency combo box directly.
    connect(mataUang, &TCurrencyRatePanel::kursShown, this, [this] { currencyChosen(); });
    // With no connection, or a closed one, the panel gets no currencies.
    RunGuarded(this, [this] {
        if (!KxDB || !KxDB->FDBCon->isOpen())
            return;
        mataUang->setCurrencies(LoadMataUang(*KxDB->FDBCon));
    });
}

void TfrmTransTabunganPeserta::setPeserta(const QVariant &id, const QString &nama)
{
    m_idPeserta = id;
    peserta.edit->setText(nama);
    showSaldo();
}

void TfrmTransTabunganPeserta::preset(const QVariant &idPeserta, const QString &nama, bool penarikan)
{
    presetPeserta(idPeserta, nama);
    m_presetPenarikan = penarikan;
}

void TfrmTransTabunganPeserta::currencyChosen()
{
    penyimpan->setKodeUang(mataUang->kodeUang());
    showSaldo();
}

void TfrmTransTabunganPeserta::showSaldo()
{
    // When there is no pilgrim, no currency or no open connection, the label is cleared instead of
    // querying.
    if (m_idPeserta.isNull() || mataUang->kodeUang().isEmpty() || !KxDB || !KxDB->FDBCon->isOpen()) {
        lblSaldo->clear();
        return;
    }
    // The balance is read from the database on every call, so it includes rows saved since the
    // form opened.
    const Decimal saldo = SaldoTabungan(*KxDB->FDBCon, m_idPeserta.toLongLong(), mataUang->kodeUang());
    lblSaldo->setText(QStringLiteral("Saldo: %1 %2").arg(mataUang->kodeUang(), FormatNumber(2, saldo)));
}

// The direction comes from the preset. The reference currency is set before the preset pilgrim is
// shown. currencyChosen is then called directly, so the holder list and the balance match even if
// setKodeUang emitted no kursShown.
void TfrmTransTabunganPeserta::_OnClearForm()
{
    TfrmTabunganBase::_OnClearForm();
    edtNominal->setValue(Decimal());
    mmoKeterangan->clear();
    (m_presetPenarikan ? rbPenarikan : rbSetoran)->setChecked(true);
    mataUang->setKodeUang(ReferenceCurrency(*KxDB->FDBCon));
    showPresetPeserta();
    currencyChosen();
    chkCetak->setChecked(true);
    setEntryStarted(false);
}

// Example: 100.00 typed with Penarikan checked is sent as nominal -100.00, together with the
// panel's rate for the chosen currency. The number proposed at clear time is sent along with the
// typed one.
TTabunganInput TfrmTransTabunganPeserta::input() const
{
    TTabunganInput in;
    in.nomor = edtNomor->text();
    in.nomorUsulan = m_nomorUsulan;
    in.tanggal = tanggal->dateTime();
    in.idKaryawan = karyawan->id();
    in.idPeserta = m_idPeserta;
    in.kodeUang = mataUang->kodeUang();
    in.kurs = mataUang->kurs();
    // A withdrawal is stored negative.
    in.nominal = rbPenarikan->isChecked() ? -edtNominal->value() : edtNominal->value();
    in.keterangan = mmoKeterangan->toPlainText();
    in.idPenyimpan = penyimpan->id();
    return in;
}

void TfrmTransTabunganPeserta::_OnSave(TKxConnection &connection)
{
    // The saved number replaces the typed one. The message shows the balance SaveTabungan returns
    // for the currency.
    const TSavedTabungan saved = SaveTabungan(connection, input());
    m_savedId = saved.id;
    edtNomor->setText(saved.nomor);
    ShowInfo(QStringLiteral("Tabungan peserta berhasil disimpan\nSaldo %1: %2")
                 .arg(mataUang->kodeUang(), FormatNumber(2, saved.saldo)));
}

void TfrmTransTabunganPeserta::_OnPrint()
{
    // An id of 0 (nothing saved) prints nothing. The id is reset afterwards, so the same slip does
    // not print twice.
    if (chkCetak->isChecked() && m_savedId > 0)
        PrintDocument(dkTabunganPeserta, m_savedId, 0);
    m_savedId = 0;
}

// Passing penarikan as true makes every new row of the form start as a withdrawal. With a
// callback, the form closes after its save.
int ShowTransTabunganPeserta(const std::function<void()> &afterSaved, const QVariant &idPeserta, const QString &nama,
                             bool penarikan)
{
    auto *form = new TfrmTransTabunganPeserta();
    form->setCloseAfterSave(bool(afterSaved));
    form->preset(idPeserta, nama, penarikan);
    return ShowTransaksiForm(form, miTabungan, QVariant(), afterSaved);
}
