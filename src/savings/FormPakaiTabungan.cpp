/*
 * Builds the form that spends a pilgrim's savings balance on one of his registrations. Picking a
 * pilgrim (setPeserta) fills the currency box with the currencies that have a positive balance,
 * each item carrying that balance as text, and fills the registration box. Choosing a currency
 * (currencyChosen) shows its balance, limits the holder picker to that currency and preselects the
 * holder PenyimpanTabungan returns. _OnSave sends everything to PakaiTabungan in one call and
 * keeps the savings row id and payment id it returns. _OnPrint then uses those ids once to print
 * the slip and the receipt.
 */
#include "savings/FormPakaiTabungan.h"

#include "access/FormDocumentHead.h"
#include "access/KaryawanPicker.h"
#include "access/MenuIndex.h"
#include "forms/DocumentDateWidget.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "reports/PrintDocument.h"
#include "savings/PenyimpanMataUangPicker.h"
#include "savings/TabunganService.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TfrmPakaiTabungan::TfrmPakaiTabungan(QWidget *parent)
    : TfrmTabunganBase(parent, QStringLiteral("Pemakaian Tabungan"))
{
    setObjectName(QStringLiteral("frmPakaiTabungan"));
    SetTitle(QStringLiteral("Gunakan Tabungan untuk Pendaftaran"), ActionIcon(QStringLiteral("_TabunganPeserta")));
    resize(680, 480);

    cmbKodeUang = new QComboBox(group);
    cmbKodeUang->setObjectName(QStringLiteral("cmbKodeUang"));
    SetFieldWidget(cmbKodeUang, QStringLiteral("kodeuang"));
    lblSaldo = new QLabel(group);
    lblSaldo->setObjectName(QStringLiteral("lblSaldo"));
    auto *currencyRow = new QWidget(group);
    auto *currencyLayout = new QHBoxLayout(currencyRow);
    currencyLayout->setContentsMargins(0, 0, 0, 0);
    currencyLayout->addWidget(cmbKodeUang);
    currencyLayout->addWidget(lblSaldo, 1);
    cmbPendaftaran = new QComboBox(group);
    cmbPendaftaran->setObjectName(QStringLiteral("cmbPendaftaran"));
    SetFieldWidget(cmbPendaftaran, QStringLiteral("idpendaftaran"));
    edtNominal = makeNominal();
    penyimpan = new TPenyimpanMataUangPicker(group);
    SetFieldWidget(penyimpan, QStringLiteral("idpenyimpan"));
    chkCetak = makePrintCheck(QStringLiteral("Cetak Nota"), QStringLiteral("chkCetak"));
    chkKuitansi = makePrintCheck(QStringLiteral("Cetak Kuitansi Pembayaran"), QStringLiteral("chkKuitansi"));

    form->addRow(QStringLiteral("Tabungan"), currencyRow);
    form->addRow(QStringLiteral("Untuk Pendaftaran"), cmbPendaftaran);
    form->addRow(QStringLiteral("Nominal"), edtNominal);
    form->addRow(QStringLiteral("Masuk ke"), penyimpan);
    form->addRow(QString(), chkCetak);
    form->addRow(QString(), chkKuitansi);

    // Every index change reruns currencyChosen. That includes the change clear() causes on a
    // filled box and the one the first addItem causes in setPeserta.
    connect(cmbKodeUang, &QComboBox::currentIndexChanged, this, [this] { currencyChosen(); });
}

void TfrmPakaiTabungan::preset(const QVariant &idPeserta, const QString &nama)
{
    presetPeserta(idPeserta, nama);
}

void TfrmPakaiTabungan::setPeserta(const QVariant &id, const QString &nama)
{
    m_idPeserta = id;
    peserta.edit->setText(nama);
    cmbKodeUang->clear();
    cmbPendaftaran->clear();
    // A null id or a closed connection leaves both boxes empty. Each currency item stores its
    // balance as text in its data, so currencyChosen can read it back with Decimal::fromText and
    // needs no second query. A currency at 0.00, for example after a full withdrawal, is never
    // offered.
    if (!id.isNull() && KxDB && KxDB->FDBCon->isOpen()) {
        // Only the currencies that hold something can pay.
        for (const TSaldoTabungan &saldo : LoadSaldoTabungan(*KxDB->FDBCon, id.toLongLong()))
            if (saldo.saldo > Decimal(0))
                cmbKodeUang->addItem(saldo.kodeUang, saldo.saldo.toString());
        for (const TPendaftaranPeserta &p : LoadPendaftaranPeserta(*KxDB->FDBCon, id.toLongLong()))
            cmbPendaftaran->addItem(QStringLiteral("%1 - %2").arg(p.nomor, p.namaPaket), p.id);
    }
    // This call is needed because a box that was empty and stays empty emits no index change, so
    // the label and the holder list would otherwise keep stale values.
    currencyChosen();
}

void TfrmPakaiTabungan::currencyChosen()
{
    const QString kode = cmbKodeUang->currentText();
    penyimpan->setKodeUang(kode);
    // Empty text means no pilgrim or a pilgrim without a positive balance. The label is blank in
    // the first case and shows the no-savings message in the second. The holder list was already
    // cleared by setKodeUang.
    if (kode.isEmpty()) {
        lblSaldo->setText(m_idPeserta.isNull() ? QString() : QStringLiteral("Peserta belum mempunyai saldo tabungan"));
        return;
    }
    const Decimal saldo = Decimal::fromText(cmbKodeUang->currentData().toString());
    lblSaldo->setText(QStringLiteral("Saldo: %1 %2").arg(kode, FormatNumber(2, saldo)));
    // The holder PenyimpanTabungan picks for this pilgrim and currency is preselected. setId falls
    // back to the first holder when that id is null or is not among the currency's holders.
    if (KxDB && KxDB->FDBCon->isOpen())
        penyimpan->setId(PenyimpanTabungan(*KxDB->FDBCon, m_idPeserta.toLongLong(), kode));
}

// The base class clears the form and proposes the number first. Then the amount is zeroed and the
// preset pilgrim refills both boxes. setEntryStarted(false) comes after all these fills made by
// code.
void TfrmPakaiTabungan::_OnClearForm()
{
    TfrmTabunganBase::_OnClearForm();
    edtNominal->setValue(Decimal());
    showPresetPeserta();
    chkCetak->setChecked(true);
    chkKuitansi->setChecked(true);
    setEntryStarted(false);
}

void TfrmPakaiTabungan::_OnSave(TKxConnection &connection)
{
    TPakaiTabunganInput in;
    in.idPeserta = m_idPeserta;
    // With no registration listed, a null id is sent instead of whatever currentData would return.
    in.idPendaftaran = cmbPendaftaran->currentIndex() < 0 ? QVariant() : cmbPendaftaran->currentData();
    in.kodeUang = cmbKodeUang->currentText();
    in.nominal = edtNominal->value();
    in.tanggal = tanggal->dateTime();
    in.idKaryawan = karyawan->id();
    in.idPenyimpan = penyimpan->id();
    in.nomor = edtNomor->text();
    in.nomorUsulan = m_nomorUsulan;
    const TSavedPakaiTabungan saved = PakaiTabungan(connection, in);
    // Both ids are kept for _OnPrint. The number box is overwritten with the number the save
    // actually used.
    m_savedId = saved.idTabungan;
    m_savedPayment = saved.idPembayaran;
    edtNomor->setText(saved.nomor);
    // A seq of 0 reports the payment as the registration's down payment ("uang muka"); any other
    // seq reports it as an installment ("angsuran").
    ShowInfo(QStringLiteral("Tabungan dipakai untuk %1 pendaftaran, nomor pembayaran %2\nSisa saldo %3: %4")
                 .arg(saved.seq == 0 ? QStringLiteral("uang muka") : QStringLiteral("angsuran"), saved.nomorBayar,
                      in.kodeUang, FormatNumber(2, saved.saldo)));
}

void TfrmPakaiTabungan::_OnPrint()
{
    // Both ids are copied and zeroed before printing, so a second _OnPrint prints nothing again.
    // An id of 0 means no save happened, and that document is skipped.
    const qint64 slip = m_savedId;
    const qint64 payment = m_savedPayment;
    m_savedId = 0;
    m_savedPayment = 0;
    if (chkCetak->isChecked() && slip > 0)
        PrintDocument(dkTabunganPeserta, slip, 0);
    if (chkKuitansi->isChecked() && payment > 0)
        PrintDocument(dkDetailAngsuran, payment, 0);
}

// With a callback, the form closes after its save and the callback goes on to ShowTransaksiForm.
// The pilgrim is preset before the form is shown, so each _OnClearForm, through showPresetPeserta,
// finds him. The result is whatever ShowTransaksiForm returns.
int ShowPakaiTabungan(const std::function<void()> &afterSaved, const QVariant &idPeserta, const QString &nama)
{
    auto *form = new TfrmPakaiTabungan();
    form->setCloseAfterSave(bool(afterSaved));
    form->preset(idPeserta, nama);
    return ShowTransaksiForm(form, miTabungan, QVariant(), afterSaved);
}
