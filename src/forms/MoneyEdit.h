#pragma once

#include "units/Decimal.h"

#include <QLineEdit>

// An edit for amounts and rates: shows thousands separators, reads what
// the user types with the Indonesian separators, keeps an exact Decimal.
class MoneyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget *parent = nullptr);

    Decimal value() const { return m_value; }
    void setValue(const Decimal &value);
    // Places shown when not editing (0 to 4).
    void setDecimals(int decimals);
    int decimals() const { return m_decimals; }
    // False while the typed text is not a number.
    bool hasAcceptableValue() const;

signals:
    void valueChanged(const Decimal &value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showFormatted();
    void readTyped();

    Decimal m_value;
    int m_decimals = 0;
    bool m_updating = false;
};
