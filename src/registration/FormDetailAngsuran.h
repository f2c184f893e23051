#pragma once

#include "forms/FormBase.h"
#include "forms/LineModel.h"
#include "registration/PaymentService.h"
#include "registration/RegistrationBalance.h"

class MoneyEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// "Detail Angsuran": one registration's debts per currency at today's
// rates, its payments and what is still owed, with the receipt of a
// payment printed again or its layout opened; another registration is
// found with the registration picker, narrowed by payment, departure and
// cancellation.
class TfrmDetailAngsuran : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmDetailAngsuran(QWidget *parent = nullptr);

    void loadPendaftaran(qint64 idPendaftaran);
    qint64 idPendaftaran() const { return m_idPendaftaran; }
    // The condition the three drop-downs give the picker.
    QString searchCondition() const;

    QComboBox *cmbPembayaran;
    QComboBox *cmbKeberangkatan;
    QComboBox *cmbPembatalan;
    QPushButton *btnCari;
    QLineEdit *edtNomor;
    QLineEdit *edtTanggal;
    QLineEdit *edtNamaPeserta;
    QLineEdit *edtAlamat;
    QLineEdit *edtNamaPaket;
    QTableView *grdBiaya;
    QTableView *grdAngsuran;
    MoneyEdit *edtTotalBiaya;
    MoneyEdit *edtSudahBayar;
    MoneyEdit *edtTotalTitipan;
    MoneyEdit *edtKekurangan;
    QPushButton *btnReprint;
    QPushButton *btnDesign;

private:
    void cari();
    void cetak(int mode);

    qint64 m_idPendaftaran = 0;
    TLineModel<TBalanceRow> *m_biaya;
    TLineModel<TRiwayatBayar> *m_angsuran;
};

// Opens the installment detail of a registration for its owner (a list):
// modal, at the bottom right of the screen, freed after closing. Without
// create, nothing opens.
void ShowDetailAngsuran(QWidget *owner, qint64 idPendaftaran, bool create = true);
