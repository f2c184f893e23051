#pragma once

#include "forms/FormData.h"
#include "forms/SearchField.h"
#include "partners/PiutangAgen.h"

class QCheckBox;
class QPushButton;
class QTableView;
class TAllOrOneFilter;
class TPaymentListWidget;

// "Data Piutang Agen/Sales": per partner and package what is still owed
// and held, per participant and per package, as texts per currency; the
// filters work on the rows read; below, the payments behind the selected
// row, with "Ubah Angsuran" and "Hapus Detail Angsuran Terakhir" for both
// kinds of payment (the latter deleting a posted payment's journal too).
class TfrmDataAgenPiutang : public TfrmData
{
    Q_OBJECT
public:
    explicit TfrmDataAgenPiutang(QWidget *parent = nullptr);

    TAllOrOneFilter *semuaMitra;
    QCheckBox *chkSemuaMitra;
    TSearchField agen;
    QCheckBox *chkTampilkanLunas;
    QPushButton *btnAngsuran;
    // "Pembayaran mitra yg dirinci per peserta" and "... dihitung per paket".
    TPaymentListWidget *perPeserta;
    TPaymentListWidget *perPaket;

    void applyFilter();
    void showDetail();

private:
    void refreshAll();

};

void ShowDataAgenPiutang();
