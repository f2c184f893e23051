// The allocation of one payment over the currencies a registration owes,
// as one table: settling payments (every currency paid off, deposits used
// up), partial payments converted or held as a deposit, a payment in a
// currency not owed, the fractions dropped and the exchange difference,
// the proposed amount (and the form's, never above the balance, in the
// currency first owed), a zero payment applying the deposits, the refusals,
// and rates with four decimals where binary floating point goes wrong.

#include "payments/PaymentAllocation.h"
#include "units/KxErrors.h"
#include "TestMain.h"

namespace {

// "USD 14000 2000 0 0; IDR 1 1500000 0 0": currency, rate, biaya, bayar, titipan.
std::vector<TAllocationRow> rowsOf(const QString &text)
{
    // Each part is one row with five fields taken by position: currency, rate, biaya, bayar,
    // titipan. Empty parts from a trailing or doubled ';' are skipped.
    std::vector<TAllocationRow> rows;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // simplified() trims and collapses runs of whitespace, so " IDR 1 1500000 0 0" after a ';'
        // splits on single spaces into exactly five fields.
        const QStringList f = part.simplified().split(QLatin1Char(' '));
        TAllocationRow row;
        // QStringList::value returns an empty string for a missing index, so a short row still
        // parses without going out of range.
        row.kodeUang = f.value(0);
        row.kurs = Decimal::fromText(f.value(1));
        row.biaya = Decimal::fromText(f.value(2));
        row.bayar = Decimal::fromText(f.value(3));
        row.titipan = Decimal::fromText(f.value(4));
        rows.push_back(row);
    }
    return rows;
}

// "IDR 1500000 0; USD 607 0": currency, bayarkan, titipkan of each row.
QString allocationText(const TAllocation &a)
{
    // Rows are listed in the order AllocatePayment leaves them, so the expected strings also check
    // that order.
    QStringList parts;
    for (const TAllocationRow &row : a.rows)
        parts << QStringLiteral("%1 %2 %3").arg(row.kodeUang, row.bayarkan.toString(), row.titipkan.toString());
    return parts.join(QStringLiteral("; "));
}

QString figuresText(const TAllocation &a)
{
    // In the rows below, K is B − D − T and S is K minus the payment in the reference currency.
    // For example, 29,500,000 − 0 − 0 = 29,500,000, then 29,500,000 − 10,000,000 = 19,500,000.
    return QStringLiteral("B %1 D %2 T %3 K %4 S %5")
        .arg(a.totalBiaya.toString(), a.sudahBayar.toString(), a.totalTitipan.toString(), a.saldoPiutang.toString(),
             a.sisaPiutang.toString());
}

} // namespace

// QtTest runs each private slot, and the tests named with _data supply the table rows to the test
// slot of the same name.
class PaymentAllocationTest : public QObject
{
    Q_OBJECT
private slots:
    void allocates_data();
    void allocates();
    void withoutCurrencyNothingIsAllocated();
    void utkBayarSumsTheReferenceAmount();
    void formProposal_data();
    void formProposal();
};

void PaymentAllocationTest::allocates_data()
{
    // Refused rows leave figures and allocation empty, because allocates() returns after comparing
    // the refusal.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("deposit");
    QTest::addColumn<QString>("figures");      // B D T K S, empty: not checked
    QTest::addColumn<QString>("allocation");   // per row: currency bayarkan titipkan
    QTest::addColumn<bool>("settles");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("refusal");

    // USD 2000 × 14,000 = 28,000,000, plus IDR 1,500,000, gives the 29,500,000 owed in the
    // reference currency.
    const QString twoCurrencies = QStringLiteral("USD 14000 2000 0 0; IDR 1 1500000 0 0");
    // The example of the payment form: IDR 10,000,000 into an IDR safe.
    QTest::newRow("convert: IDR first, the rest to USD without fractions")
        << twoCurrencies << "IDR" << "1" << "10000000" << false << "B 29500000 D 0 T 0 K 29500000 S 19500000"
        << "IDR 1500000 0; USD 607 0" << false << "2000" << "29500000" << "";
    // In the row above, 10,000,000 − 1,500,000 = 8,500,000, and 8,500,000 / 14,000 = 607.14, so
    // USD 607 is paid. That is 8,498,000, and 2,000 is dropped as the difference. Here the same
    // 8,500,000 is held instead, so nothing is dropped.
    QTest::newRow("deposit: IDR first, the rest held in IDR")
        << twoCurrencies << "IDR" << "1" << "10000000" << true << "" << "IDR 1500000 8500000; USD 0 0" << false << "0"
        << "29500000" << "";
    // The rows come in as USD, IDR, SAR and leave as IDR, SAR, USD. The 1,900,000 covers IDR
    // 1,500,000 and SAR 100 × 4,000 = 400,000, so nothing reaches USD.
    QTest::newRow("rows in ascending currency whatever their order")
        << "USD 14000 2000 0 0; IDR 1 1500000 0 0; SAR 4000 100 0 0" << "IDR" << "1" << "1900000" << false << ""
        << "IDR 1500000 0; SAR 100 0; USD 0 0" << false << "0" << "29900000" << "";
    // The proposal is in the payment currency and rounded up: 29,500,000 / 14,000 = 2107.14, so
    // 2108.
    QTest::newRow("USD paid in USD")
        << twoCurrencies << "USD" << "14000" << "500" << false << "" << "IDR 0 0; USD 500 0" << false << "0" << "2108" << "";
    // 150 × 14,000 = 2,100,000. USD's 100 takes 1,400,000 and IDR gets the other 700,000. The
    // proposal is 6,400,000 / 14,000 = 457.14, so 458.
    QTest::newRow("USD beyond its debt goes to IDR")
        << "USD 14000 100 0 0; IDR 1 5000000 0 0" << "USD" << "14000" << "150" << false << ""
        << "IDR 700000 0; USD 100 0" << false << "0" << "458" << "";
    // SAR 1000 × 4,000 = 4,000,000 is paid. Of the remaining 1,001,000, SAR 250 = 1,000,000 is
    // held, and 1,000 is the dropped difference.
    QTest::newRow("the first other currency keeps the rest as a deposit")
        << "SAR 4000 1000 0 0; USD 15000 2000 0 0" << "IDR" << "1" << "5001000" << false << "B 34000000 D 0 T 0 K 34000000 S 28999000"
        << "SAR 1000 250; USD 0 0" << false << "1000" << "34000000" << "";
    // D is the USD 500 already paid, × 14,000 = 7,000,000. The 22,500,000 is exactly K: IDR
    // 1,500,000 plus USD 1500 × 14,000 = 21,000,000.
    QTest::newRow("settles exactly: every currency paid off")
        << "USD 14000 2000 500 0; IDR 1 1500000 0 0" << "IDR" << "1" << "22500000" << false << "B 29500000 D 7000000 T 0 K 22500000 S 0"
        << "IDR 1500000 0; USD 1500 0" << true << "0" << "22500000" << "";
    // The 3,000,000 IDR deposit is spent as titipkan −3,000,000. The debts it pays are 1,500,000 +
    // 1000 × 14,000 = 15,500,000, which is the payment of 12,500,000 plus the deposit.
    QTest::newRow("settles and uses the deposits up")
        << "USD 14000 2000 1000 0; IDR 1 1500000 0 3000000" << "IDR" << "1" << "12500000" << false
        << "B 29500000 D 14000000 T 3000000 K 12500000 S 0" << "IDR 1500000 -3000000; USD 1000 0" << true << "0" << "12500000" << "";
    // Same allocation as the row above: the deposit flag changes nothing when the payment settles.
    QTest::newRow("settling in deposit mode converts too")
        << "USD 14000 2000 1000 0; IDR 1 1500000 0 3000000" << "IDR" << "1" << "12500000" << true << ""
        << "IDR 1500000 -3000000; USD 1000 0" << true << "0" << "12500000" << "";
    // Only IDR receives the 1,000,000, and titipkan stays 0 because the deposit is not spent until
    // the debt is settled.
    QTest::newRow("a partial payment leaves the deposit alone")
        << "USD 14000 2000 1000 0; IDR 1 1500000 0 3000000" << "IDR" << "1" << "1000000" << false << ""
        << "IDR 1000000 0; USD 0 0" << false << "0" << "12500000" << "";
    // With nothing paid, the 15,000,000 deposit pays USD 1000 × 15,000 exactly.
    QTest::newRow("zero payment applies a deposit that covers the debt")
        << "USD 15000 1000 0 0; IDR 1 0 0 15000000" << "IDR" << "1" << "0" << false << "B 15000000 D 0 T 15000000 K 0 S 0"
        << "IDR 0 -15000000; USD 1000 0" << true << "0" << "0" << "";
    // utkBayar sums to 1 × (0 − 16,000,000) + 15,000 × 1000 = −1,000,000. The difference of
    // 1,000,000 brings that back to the payment of 0.
    QTest::newRow("zero payment with a deposit larger than the debt")
        << "USD 15000 1000 0 0; IDR 1 0 0 16000000" << "IDR" << "1" << "0" << false << "B 15000000 D 0 T 16000000 K -1000000 S -1000000"
        << "IDR 0 -16000000; USD 1000 0" << true << "1000000" << "0" << "";
    // An outstanding IDR 10,000,001 paid in USD at 14,000: 714.29 rounded up.
    QTest::newRow("proposal rounded up, paid, difference kept")
        << "IDR 1 10000001 0 0" << "USD" << "14000" << "715" << false << "" << "IDR 10000001 0" << true << "9999" << "715" << "";
    // In the row above, 715 × 14,000 = 10,010,000 against 10,000,001 owed leaves 9,999 as the
    // difference. Here 28,000,000 / 14,000 is exactly 2000, so nothing is left.
    QTest::newRow("proposal already whole")
        << "IDR 1 28000000 0 0" << "USD" << "14000" << "2000" << false << "" << "IDR 28000000 0" << true << "0" << "2000" << "";
    // USD is not owed, so 100 × 15,000 = 1,500,000 goes into IDR. The proposal is 30,000,000 /
    // 15,000 = 2000.
    QTest::newRow("currency not owed, converted into the first owed")
        << "IDR 1 30000000 0 0" << "USD" << "15000" << "100" << false << "" << "IDR 1500000 0" << false << "0" << "2000" << "";
    // The deposit keeps the payment's worth: 1,000 SAR at 4,000.50, not
    // 4,000,500 units at rate 1.
    QTest::newRow("deposit in a currency not owed is kept at the payment rate")
        << "USD 15000 2000 0 0" << "SAR" << "4000.5" << "1000" << true << "" << "SAR 0 1000; USD 0 0" << false << "0" << "7500" << "";
    // 1,000,000 / 14,000 = 71.43, so USD 71 = 994,000 is paid and 6,000 is dropped.
    QTest::newRow("fractions of a conversion dropped")
        << "USD 14000 2000 0 0" << "IDR" << "1" << "1000000" << false << "" << "USD 71 0" << false << "6000" << "28000000" << "";
    // 3.3333 x 1000 / 3.3333 is 1000: in binary floating point 999.
    QTest::newRow("four-decimal rates: exact whole units")
        << "MYR 3.3333 5000 0 0" << "SGD" << "3.3333" << "1000" << false << "" << "MYR 1000 0" << false << "0" << "5000" << "";
    // 4.35 x 100 is 435: in binary floating point 434.99999999999994.
    QTest::newRow("rate 4.35: exact whole units")
        << "IDR 1 1000 0 0" << "MYR" << "4.35" << "100" << false << "" << "IDR 435 0" << false << "0" << "230" << "";
    // 0.9999 x 1.0001 is 0.99999999: no rounding to four decimals first.
    QTest::newRow("no rounding before the whole units")
        << "IDR 1 10 0 0" << "XAU" << "0.9999" << "1.0001" << false << "" << "IDR 0 0" << false << "1" << "11" << "";
    // USD is overpaid by 100 with nothing owed, so its bayarkan −100 moves that 100 into titipkan.
    // K is 3,000,000 − 100 × 15,000 = 1,500,000.
    QTest::newRow("overpaid currency becomes its deposit")
        << "USD 15000 0 100 0; IDR 1 3000000 0 0" << "IDR" << "1" << "1000000" << false << ""
        << "IDR 1000000 0; USD -100 100" << false << "0" << "1500000" << "";

    // biaya equals bayar and there is no deposit, so the proposal is 0 and any amount is refused.
    QTest::newRow("refused: nothing owed, no deposit")
        << "USD 15000 1000 1000 0" << "USD" << "15000" << "100" << false << "" << "" << false << "" << "0" << "Piutang sudah lunas";
    QTest::newRow("refused: negative amount")
        << twoCurrencies << "IDR" << "1" << "-5" << false << "" << "" << false << "" << "29500000"
        << "Besar pembayaran tidak boleh kurang dari 0";
    QTest::newRow("refused: zero without a deposit")
        << twoCurrencies << "IDR" << "1" << "0" << false << "" << "" << false << "" << "29500000" << "Besar pembayaran harus diisi";
    // The 10,000,000 deposit leaves 5,000,000 of the 15,000,000 unpaid, so a zero payment cannot
    // settle.
    QTest::newRow("refused: zero with a deposit that does not cover the debt")
        << "USD 15000 1000 0 0; IDR 1 0 0 10000000" << "IDR" << "1" << "0" << false << "" << "" << false << "" << "5000000"
        << "Besar pembayaran harus diisi";
    // The limit is the rounded-up proposal of 715 in the payment currency, so 716 is refused while
    // 715 is taken.
    QTest::newRow("refused: more than the balance")
        << "IDR 1 10000001 0 0" << "USD" << "14000" << "716" << false << "" << "" << false << "" << "715"
        << "Pembayaran melebihi saldo piutang";
    // The deposit already covers the whole debt, so the proposal is 0 and even 10 is refused.
    QTest::newRow("refused: a payment beside a deposit that covers everything")
        << "USD 15000 1000 0 0; IDR 1 0 0 15000000" << "IDR" << "1" << "10" << false << "" << "" << false << "" << "0"
        << "Pembayaran melebihi saldo piutang";
}

void PaymentAllocationTest::allocates()
{
    QFETCH(QString, rows);
    QFETCH(QString, currency);
    QFETCH(QString, rate);
    QFETCH(QString, amount);
    QFETCH(bool, deposit);
    QFETCH(QString, figures);
    QFETCH(QString, allocation);
    QFETCH(bool, settles);
    QFETCH(QString, difference);
    QFETCH(QString, proposal);
    QFETCH(QString, refusal);

    TAllocationInput in;
    in.rows = rowsOf(rows);
    in.kodeUang = currency;
    in.kurs = Decimal::fromText(rate);
    in.nominal = Decimal::fromText(amount);
    in.dianggapTitipan = deposit;
    // The allocation is computed before validation, so the proposal is compared even for refused
    // rows.
    const TAllocation a = AllocatePayment(in);
    QCOMPARE(a.usulan, Decimal::fromText(proposal));
    QString refused;
    try {
        // A refusal arrives as EValidation tied to the "nominal" field. An empty refused string
        // means the amount was accepted.
        CheckPaymentAmount(in, a);
    } catch (const EValidation &e) {
        refused = e.message();
        QCOMPARE(e.field(), QStringLiteral("nominal"));
    }
    QCOMPARE(refused, refusal);
    if (!refusal.isEmpty())
        return;
    if (!figures.isEmpty())
        QCOMPARE(figuresText(a), figures);
    QCOMPARE(allocationText(a), allocation);
    QCOMPARE(a.melunasi, settles);
    QCOMPARE(a.selisihKurs, Decimal::fromText(difference));
    // What the payment brings, in the reference currency, plus the dropped
    // fractions is what was paid.
    QCOMPARE(a.totalUtkBayar + a.selisihKurs, in.nominal * in.kurs);
    // On settlement every row must end fully paid, with its deposit brought to zero.
    if (settles)
        for (const TAllocationRow &row : a.rows) {
            QCOMPARE(row.bayar + row.bayarkan, row.biaya);
            QCOMPARE(row.titipan + row.titipkan, Decimal());
        }
}

void PaymentAllocationTest::withoutCurrencyNothingIsAllocated()
{
    // kodeUang and kurs keep their defaults, so there is no payment currency to allocate into.
    TAllocationInput in;
    in.rows = rowsOf(QStringLiteral("USD 15000 1000 0 0"));
    in.nominal = Decimal(100);
    const TAllocation a = AllocatePayment(in);
    QVERIFY(!a.dialokasikan);
    // The balance is still computed without a currency: 15,000 × 1000.
    QCOMPARE(a.saldoPiutang, Decimal(15000000));
    QCOMPARE(a.usulan, Decimal());
    QCOMPARE(allocationText(a), QStringLiteral("USD 0 0"));
}

void PaymentAllocationTest::utkBayarSumsTheReferenceAmount()
{
    // utkBayar is kurs × (bayarkan + titipkan): 14,000 × 100.5 = 1,407,000.
    TAllocationRow row;
    row.kurs = Decimal(14000);
    row.bayarkan = Decimal(100);
    row.titipkan = Decimal::fromText("0.5");
    QCOMPARE(row.utkBayar(), Decimal(1407000));
}

// What the payment form proposes for a new payment: the currency first
// owed (in code order, a currency settled or covered by its deposit
// skipped) and an amount in the holder's currency that never exceeds the
// balance (rounded down), while a payment up to the rounded-up amount is
// still taken.
void PaymentAllocationTest::formProposal_data()
{
    // kurs is the rate of the holder's currency. The proposal is the balance divided by it and
    // rounded down.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("kurs");
    QTest::addColumn<QString>("proposal");
    QTest::newRow("rupiah only") << "IDR 1 27438000 0 0" << "IDR"
                                 << "1" << "27438000";
    // 27,438,000 / 15,000 = 1829.2, so 1829.
    QTest::newRow("rupiah only, in dollars") << "IDR 1 27438000 0 0" << "IDR"
                                             << "15000" << "1829";
    // 2050 × 16,000 + 1,500,000 = 34,300,000, and 34,300,000 / 16,000 = 2143.75, so 2143.
    QTest::newRow("dollars and rupiah") << "USD 16000 2050 0 0; IDR 1 1500000 0 0" << "IDR"
                                        << "16000" << "2143";
    // IDR is settled, so USD is the first owed. 30,000,000 / 15,000 = 2000.
    QTest::newRow("rupiah paid off") << "USD 15000 2000 0 0; IDR 1 1500000 1500000 0" << "USD"
                                     << "15000" << "2000";
    // The IDR deposit covers IDR, so USD comes first. At rate 1 the proposal is the whole
    // 30,000,000.
    QTest::newRow("rupiah held as a deposit") << "USD 15000 2000 0 0; IDR 1 1500000 0 1500000" << "USD"
                                              << "1" << "30000000";
    QTest::newRow("nothing owed") << "USD 15000 2000 2000 0" << ""
                                  << "15000" << "0";
    // K = 1,000 − 5,000 = −4,000. A negative balance proposes 0, hence the std::max with zero
    // below.
    QTest::newRow("overpaid") << "IDR 1 1000 0 5000" << ""
                              << "1" << "0";
}

void PaymentAllocationTest::formProposal()
{
    QFETCH(QString, rows);
    QFETCH(QString, currency);
    QFETCH(QString, kurs);
    QFETCH(QString, proposal);
    const std::vector<TAllocationRow> owed = rowsOf(rows);
    // FirstOwedCurrency is checked on the raw rows, apart from the allocation.
    QCOMPARE(FirstOwedCurrency(owed), currency);
    TAllocationInput in;
    in.rows = owed;
    in.kurs = Decimal::fromText(kurs);
    // No currency and no amount are set. The allocation here only supplies saldoPiutang and
    // usulan.
    const TAllocation a = AllocatePayment(in);
    const Decimal proposed = ProposedWithinBalance(a.saldoPiutang, in.kurs);
    QCOMPARE(proposed.toString(), proposal);
    // The proposal converted back never exceeds the balance, with a negative balance counted as
    // zero.
    QVERIFY(proposed * in.kurs <= std::max(a.saldoPiutang, Decimal()));
    // The rounded-down form proposal stays within the allocation's own proposal, so it is always
    // an amount CheckPaymentAmount accepts.
    QVERIFY(proposed <= a.usulan);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file.
JELAVA_TEST_APPLESS_MAIN(PaymentAllocationTest)
#include "tst_paymentallocation.moc"
