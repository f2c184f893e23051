#pragma once

#include <QObject>
#include <QVariant>

class QComboBox;
class QToolButton;
class QWidget;

// "Dibayar via": the cash holders of the reference currency in a drop-down
// (name, currency and kind), with a button that opens the cash-holder
// register for a new holder and then selects it. Every form that takes or
// pays money through a holder of the reference currency shares it.
class TPenyimpanPicker : public QObject
{
    Q_OBJECT
public:
    explicit TPenyimpanPicker(QWidget *parent);

    QWidget *row;
    QComboBox *cmbPenyimpan;
    QToolButton *btnPenyimpan;

    // Reads the list again, keeping the choice when it is still there.
    void reload();
    QVariant id() const;
    void setId(const QVariant &id);
    // The register for a new holder; the new one is chosen.
    void addNew();
};
