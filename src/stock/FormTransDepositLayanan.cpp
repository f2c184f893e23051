#include "stock/FormTransDepositLayanan.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "stock/DocumentDateWidget.h"
#include "stock/FormDataLayanan.h"
#include "stock/KaryawanPicker.h"
#include "stock/PenyimpanPicker.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString ReferenceCurrency = QStringLiteral("IDR");
}

QString DepositLayananCondition()
{
    return QStringLiteral(" AND deposit=1 ");
}

TfrmTransDepositLayanan::TfrmTransDepositLayanan(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Deposit Layanan"), ActionIcon(QStringLiteral("_Deposit")));
    resize(720, 470);
    auto *outer = new QVBoxLayout(pnlTrans);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *group = new QGroupBox(QStringLiteral("Data Deposit Layanan"), pnlTrans);
    outer->addWidget(group);
    outer->addStretch();
    auto *form = new QFormLayout(group);

    tanggal = new TDocumentDateWidget(group);
    tanggal->setClockSetsDate(true);
    karyawan = new TKaryawanPicker(group);
    layanan = MakeSearchField(group, QStringLiteral("edtLayanan"), QStringLiteral("btnLayanan"));
    layanan.edit->setFocusPolicy(Qt::StrongFocus);
    SetFieldWidget(layanan.button, QStringLiteral("idlayanan"));

    auto *currencyRow = new QWidget(group);
    auto *currencyLayout = new QHBoxLayout(currencyRow);
    currencyLayout->setContentsMargins(0, 0, 0, 0);
    cmbKodeUang = new QComboBox(currencyRow);
    cmbKodeUang->setObjectName(QStringLiteral("cmbKodeUang"));
    cmbKodeUang->setMinimumWidth(180);
    SetFieldWidget(cmbKodeUang, QStringLiteral("kodeuang"));
    edtKurs = new QLineEdit(currencyRow);
    edtKurs->setObjectName(QStringLiteral("edtKurs"));
    edtKurs->setReadOnly(true);
    edtKurs->setFocusPolicy(Qt::NoFocus);
    edtKurs->setAlignment(Qt::AlignRight);
    currencyLayout->addWidget(cmbKodeUang);
    currencyLayout->addWidget(new QLabel(QStringLiteral("Kurs"), currencyRow));
    currencyLayout->addWidget(edtKurs, 1);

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

    form->addRow(QStringLiteral("Tanggal"), tanggal);
    form->addRow(QStringLiteral("Karyawan"), karyawan->field.row);
    form->addRow(QStringLiteral("Layanan"), layanan.row);
    form->addRow(QStringLiteral("Kode Uang"), currencyRow);
    form->addRow(QStringLiteral("Nominal"), edtNominal);
    form->addRow(QStringLiteral("Keterangan"), mmoKeterangan);
    form->addRow(QStringLiteral("Dibayar via"), penyimpan->row);

    bindPick<TDataLayanan>(
        layanan,
        [this](const QString &text, TDataLayanan &picked) {
            picked = viewOnly() ? TDataLayanan() : CariLayanan(text, DepositLayananCondition());
            return picked.assigned();
        },
        [this](const TDataLayanan &picked) { setLayanan(picked.idlayanan, picked.namalayanan); });
    connect(cmbKodeUang, &QComboBox::currentIndexChanged, this, [this] { showKurs(); });
    // The rate of the preset currency is there from the start: an entry is
    // never saved with the rate 0.
    RunGuarded(this, [this] {
        loadCurrencies();
        penyimpan->reload();
    });
}

void TfrmTransDepositLayanan::loadCurrencies()
{
    m_currencies.clear();
    cmbKodeUang->clear();
    if (!KxDB || !KxDB->FDBCon->isOpen())
        return;
    m_currencies = LoadMataUang(*KxDB->FDBCon);
    for (const TMataUang &currency : m_currencies)
        cmbKodeUang->addItem(QStringLiteral("%1 - %2").arg(currency.kodeUang, currency.namaUang), currency.kodeUang);
    setKodeUang(ReferenceCurrency);
}

void TfrmTransDepositLayanan::setKodeUang(const QString &kodeUang)
{
    cmbKodeUang->setCurrentIndex(cmbKodeUang->findData(kodeUang));
    showKurs();
}

void TfrmTransDepositLayanan::showKurs()
{
    const QString code = cmbKodeUang->currentData().toString();
    m_kurs = Decimal();
    for (const TMataUang &currency : m_currencies)
        if (currency.kodeUang == code)
            m_kurs = currency.kursJual;
    edtKurs->setText(code.isEmpty() ? QString() : FormatWithPattern(QStringLiteral(",0.00"), m_kurs));
}

void TfrmTransDepositLayanan::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    tanggal->setServerTime();
    karyawan->setCurrentUser();
    setLayanan(QVariant(), QString());
    edtNominal->setValue(Decimal());
    mmoKeterangan->clear();
    if (cmbKodeUang->currentIndex() < 0)
        setKodeUang(ReferenceCurrency);
    showKurs();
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
    in.kodeUang = cmbKodeUang->currentData().toString();
    in.kurs = m_kurs;
    in.nominal = edtNominal->value();
    in.keterangan = mmoKeterangan->toPlainText();
    in.idPenyimpan = penyimpan->id();
    return in;
}

void TfrmTransDepositLayanan::_OnSave(TKxConnection &connection)
{
    SaveDepositLayanan(connection, input());
    ShowInfo(QStringLiteral("Deposit mitra berhasil disimpan"));
}

int ShowTransDepositLayanan(const QVariant &key, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransDepositLayanan();
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, miDepositLayanan, key, afterSaved);
}
