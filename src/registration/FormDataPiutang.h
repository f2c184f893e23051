#pragma once

#include "forms/FormData.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"
#include "payments/PaymentService.h"

class MoneyEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class TAllOrOneFilter;
class TPaymentListWidget;

// "Data Piutang Peserta": the direct registrations that owe something per
// currency, with what they still owe and hold, the selected registration's
// payments and balance, changing a payment and deleting the latest one.
class TfrmDataPiutang : public TfrmData
{
    Q_OBJECT
public:
    explicit TfrmDataPiutang(QWidget *parent = nullptr);

    // The statement of the list for the filters (the benchmark opens it).
    static QString ListSql(bool semuaPaket, const QVariant &idPaket, bool tampilkanLunas);

    TAllOrOneFilter *semuaPaket;
    QCheckBox *chkSemuaPaket;
    TSearchField paket;
    QCheckBox *chkTampilkanLunas;
    QLabel *lblTotal;                  // the list's totals per currency
    TPaymentListWidget *angsuran;      // the payments of the selected registration
    QTableView *grdAngsuran;
    MoneyEdit *edtTotalBiaya;
    MoneyEdit *edtSudahBayar;
    MoneyEdit *edtTotalTitipan;
    MoneyEdit *edtKekurangan;
    QPushButton *btnUbahAngsuran;
    QPushButton *btnHapusAngsuran;

    // The registration and payment of the current rows (null when none).
    QVariant currentPendaftaran() const;
    QVariant currentPembayaran() const;

    void filter();
    void ubahAngsuran();
    void hapusAngsuranTerakhir();

private:
    // The filters refilter the list; the current row shows its installments and balance.
    void connectFilters();
    void showDetail();
    void showTotals();

};

// Opens the receivables list (view right of menu 8).
void ShowDataPiutang();
