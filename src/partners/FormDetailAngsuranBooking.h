#pragma once

#include "forms/FormBase.h"
#include "forms/LineModel.h"
#include "partners/BookingService.h"

class MoneyEdit;
class QLabel;
class QPushButton;
class QTableView;

// "Detail Angsuran" of a booking: its payments and its totals per currency
// at today's rates, with the reprint and the design of document 18.
class TfrmDetailAngsuranBooking : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmDetailAngsuranBooking(qint64 idBooking, QWidget *parent = nullptr);

    QLabel *lblBooking;
    QTableView *grdBayar;
    QTableView *grdBiaya;
    MoneyEdit *edtTotalBiaya;
    MoneyEdit *edtSudahBayar;
    MoneyEdit *edtTotalTitipan;
    MoneyEdit *edtKekurangan;
    QPushButton *btnReprint;
    QPushButton *btnDesign;

private:
    void print(int mode);

    TLineModel<TRiwayatBayar> *m_bayar;
    TLineModel<TAllocationRow> *m_biaya;
};

void ShowDetailAngsuranBooking(qint64 idBooking);
