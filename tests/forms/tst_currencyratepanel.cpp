// The currency row of the payment forms: the currencies offered as
// "KODE - Nama", a currency chosen in the list showing its selling rate,
// no currency (a cleared form, an unknown code) showing none, and the
// signal by which a form recomputes its amounts.

#include "forms/CurrencyRatePanel.h"
#include "forms/FormRoutines.h"
#include "TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

class CurrencyRatePanelTest : public QObject
{
    Q_OBJECT

private slots:
    void offersTheCurrencies();
    void choiceShowsItsRate_data();
    void choiceShowsItsRate();
    void rateBoxIsOnlyShown();

private:
    static std::vector<TCurrencyRate> currencies()
    {
        return {{QStringLiteral("IDR"), QStringLiteral("Rupiah"), Decimal(1)},
                {QStringLiteral("USD"), QStringLiteral("Dolar Amerika"), Decimal(15000)},
                {QStringLiteral("SAR"), QStringLiteral("Riyal"), Decimal::fromText("4000.5")}};
    }
};

void CurrencyRatePanelTest::offersTheCurrencies()
{
    TCurrencyRatePanel panel(nullptr);
    panel.setCurrencies(currencies());
    QStringList items;
    for (int i = 0; i < panel.cmbKodeUang->count(); ++i)
        items << panel.cmbKodeUang->itemText(i);
    QCOMPARE(items, (QStringList{"IDR - Rupiah", "USD - Dolar Amerika", "SAR - Riyal"}));
    // The first one is chosen, with its rate.
    QCOMPARE(panel.kodeUang(), QString("IDR"));
    QCOMPARE(panel.edtKurs->text(), QString("1,00"));
    // Offered again, the list is replaced.
    panel.setCurrencies({{QStringLiteral("JPY"), QStringLiteral("Yen"), Decimal(100)}});
    QCOMPARE(panel.cmbKodeUang->count(), 1);
    QCOMPARE(panel.kurs(), Decimal(100));
}

void CurrencyRatePanelTest::choiceShowsItsRate_data()
{
    QTest::addColumn<int>("index");             // chosen in the list, as a user does
    QTest::addColumn<QString>("kode");
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<QString>("rate");
    QTest::newRow("another currency") << 1 << "USD" << "15.000,00" << "15000";
    QTest::newRow("a rate with a fraction") << 2 << "SAR" << "4.000,50" << "4000.5";
    QTest::newRow("none (a cleared form)") << -1 << "" << "" << "0";
}

void CurrencyRatePanelTest::choiceShowsItsRate()
{
    QFETCH(int, index);
    QFETCH(QString, kode);
    QFETCH(QString, rateText);
    QFETCH(QString, rate);
    TCurrencyRatePanel panel(nullptr);
    panel.setCurrencies(currencies());
    QSignalSpy shown(&panel, &TCurrencyRatePanel::kursShown);
    panel.cmbKodeUang->setCurrentIndex(index);
    QCOMPARE(panel.kodeUang(), kode);
    QCOMPARE(panel.edtKurs->text(), rateText);
    QCOMPARE(panel.kurs(), Decimal::fromText(rate));
    QVERIFY(!shown.isEmpty());
    // Set by its code, the same currency shows the same rate.
    panel.setKodeUang(QStringLiteral("IDR"));
    panel.setKodeUang(kode);
    QCOMPARE(panel.cmbKodeUang->currentIndex(), index);
    QCOMPARE(panel.edtKurs->text(), rateText);
}

void CurrencyRatePanelTest::rateBoxIsOnlyShown()
{
    TCurrencyRatePanel panel(nullptr, QStringLiteral("edtKursBayar"));
    QCOMPARE(panel.edtKurs->objectName(), QString("edtKursBayar"));
    QVERIFY(panel.edtKurs->isReadOnly());
    QCOMPARE(panel.edtKurs->focusPolicy(), Qt::NoFocus);
    // A refusal naming "kodeuang" is shown at the list.
    QVERIFY(FocusField(&panel, QStringLiteral("kodeuang")));
}

JELAVA_TEST_MAIN(CurrencyRatePanelTest)
#include "tst_currencyratepanel.moc"
