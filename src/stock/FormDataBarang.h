#pragma once

#include "forms/FormDataDtl.h"
#include "units/Decimal.h"

#include <QVariant>

class QLineEdit;
class QPushButton;

// "Data Item & Stok Barang": the goods with their current stock. The name
// is edited here; the stock only shows, and moves through the receipt and
// the stock-take forms that the two buttons of the detail panel open.
class TfrmDataBarang : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataBarang(QWidget *parent = nullptr);

    QLineEdit *edtNama;
    QLineEdit *edtQty;          // "Jumlah Stok", never typed
    QPushButton *btnInputStok;
    QPushButton *btnPenyesuaianStok;

    // The picker hides the two stock buttons.
    void hideStockButtons();

protected:
    void focusFirstField() override;
    void stateChanged() override;

private:
    void openStockForm(bool adjustment);
    void updateStockButtons();
    void showQty();

    bool m_stockButtons = true;
};

// The picked item with its current stock; a null id when nothing was picked.
struct TDataBarang
{
    QVariant idbarang;
    QString nama;
    Decimal qty;

    bool assigned() const { return !idbarang.isNull(); }
};

// The item list as a window of the main window (view right of menu 35).
void ShowDataBarang();
// Pick dialog: a search text, or "NewData" to start a new item at once
// (with the insert right). The receipt form, the package facilities and
// the registration facilities choose their goods here.
TDataBarang CariBarang(const QString &searchText = QString());
bool CariBarang(const QString &searchText, TDataBarang &result);
