#pragma once

#include <QComboBox>
#include <QVariant>

// The cash holders of one currency ("Penyimpan uang" of a savings row):
// savings are counted in the currency they were paid in, in a holder that
// keeps that currency. Shown as name and kind; follows the chosen currency.
class TPenyimpanMataUangPicker : public QComboBox
{
    Q_OBJECT
public:
    explicit TPenyimpanMataUangPicker(QWidget *parent = nullptr);

    // Reads the active holders of the currency again, keeping the choice
    // when it is still offered.
    void setKodeUang(const QString &kodeUang);
    QVariant id() const;
    void setId(const QVariant &id);

private:
    QString m_kodeUang;
};
