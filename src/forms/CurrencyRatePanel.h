#pragma once

#include "units/CurrencyRate.h"
#include "units/Decimal.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QLineEdit;

// The currency row of a payment form: the currency (`cmbKodeUang`, each
// item "KODE - Nama", field "kodeuang") with "Kurs" and the chosen
// currency's selling rate beside it. The rate is only shown: it follows the
// currency and the cursor passes it by. Without a currency (a cleared form)
// the rate is 0 and its box empty.
class TCurrencyRatePanel : public QWidget
{
    Q_OBJECT
public:
    // rateName names the rate box (`edtKurs` unless the form calls it
    // otherwise).
    explicit TCurrencyRatePanel(QWidget *parent, const QString &rateName = QStringLiteral("edtKurs"));

    QComboBox *cmbKodeUang;
    QLineEdit *edtKurs;

    // Offers these currencies in their order; the first one becomes the
    // chosen one.
    void setCurrencies(const std::vector<TCurrencyRate> &currencies);
    // Chooses the currency (none when it is not offered) and shows its rate.
    void setKodeUang(const QString &kodeUang);
    QString kodeUang() const;
    // The chosen currency's selling rate; 0 without one.
    Decimal kurs() const { return m_kurs; }

signals:
    // The rate was shown anew (the currency was chosen or set again), for
    // the amounts a form computes with it.
    void kursShown();

private:
    void showKurs();

    std::vector<TCurrencyRate> m_currencies;
    Decimal m_kurs;
};
