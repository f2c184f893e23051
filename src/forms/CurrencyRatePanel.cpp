/*
 * Shows a currency drop-down with the chosen currency's selling rate beside it, read only. Both
 * the combo's index change and setKodeUang run showKurs. showKurs looks the chosen code up in the
 * stored list, keeps its rate in m_kurs, fills the rate box and emits kursShown.
 */
#include "forms/CurrencyRatePanel.h"

#include "forms/FormRoutines.h"
#include "units/Formats.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TCurrencyRatePanel::TCurrencyRatePanel(QWidget *parent, const QString &rateName)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cmbKodeUang = new QComboBox(this);
    cmbKodeUang->setObjectName(QStringLiteral("cmbKodeUang"));
    cmbKodeUang->setMinimumWidth(180);
    SetFieldWidget(cmbKodeUang, QStringLiteral("kodeuang"));
    edtKurs = new QLineEdit(this);
    edtKurs->setObjectName(rateName);
    edtKurs->setReadOnly(true);
    edtKurs->setFocusPolicy(Qt::NoFocus);
    edtKurs->setAlignment(Qt::AlignRight);
    layout->addWidget(cmbKodeUang);
    layout->addWidget(new QLabel(QStringLiteral("Kurs"), this));
    layout->addWidget(edtKurs, 1);
    // The combo reports an index change when clear() empties it and when the first item is added
    // to an empty list, so setCurrencies also runs showKurs.
    connect(cmbKodeUang, &QComboBox::currentIndexChanged, this, [this] { showKurs(); });
}

void TCurrencyRatePanel::setCurrencies(const std::vector<TCurrencyRate> &currencies)
{
    // This clear runs before the list is replaced; its index change finds no code and shows an
    // empty rate box.
    cmbKodeUang->clear();
    // The list is in place before the first item is chosen, so that its
    // rate is found.
    m_currencies = currencies;
    for (const TCurrencyRate &currency : m_currencies)
        cmbKodeUang->addItem(QStringLiteral("%1 - %2").arg(currency.kodeUang, currency.namaUang), currency.kodeUang);
}

void TCurrencyRatePanel::setKodeUang(const QString &kodeUang)
{
    // An unknown code makes findData return -1, so no currency is chosen. showKurs is called
    // directly because choosing the current item again emits no index change, and kursShown must
    // still fire.
    cmbKodeUang->setCurrentIndex(cmbKodeUang->findData(kodeUang));
    showKurs();
}

QString TCurrencyRatePanel::kodeUang() const
{
    return cmbKodeUang->currentData().toString();
}

void TCurrencyRatePanel::showKurs()
{
    const QString code = kodeUang();
    m_kurs = Decimal();
    // The rate starts from a default Decimal, so a code that matches nothing keeps that value. If
    // a code appears twice, the last match wins.
    for (const TCurrencyRate &currency : m_currencies)
        if (currency.kodeUang == code)
            m_kurs = currency.kursJual;
    edtKurs->setText(code.isEmpty() ? QString() : FormatWithPattern(QStringLiteral(",0.00"), m_kurs));
    emit kursShown();
}
