#pragma once

#include "forms/FormBase.h"
#include "forms/LineModel.h"
#include "payments/LedgerBalance.h"
#include "payments/PaymentService.h"

#include <functional>

class MoneyEdit;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

// "Detail Angsuran": one registration's or booking's debts per currency at
// today's rates, its payments and what is still owed, with the receipt of
// a payment printed again or its layout opened. For registrations another
// one is found with the registration picker, narrowed by payment,
// departure and cancellation.
class TfrmDetailAngsuran : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmDetailAngsuran(TLedgerKind kind = lkPendaftaran, QWidget *parent = nullptr);

    void loadInduk(qint64 idInduk);
    qint64 idInduk() const { return m_idInduk; }
    // The condition the three drop-downs give the registration picker.
    QString searchCondition() const;
    // Picks a registration with the condition; null when nothing was
    // picked (the registrations' screens give their picker).
    std::function<QVariant(const QString &condition)> cariInduk;

    QGroupBox *grpCari;
    QComboBox *cmbPembayaran;
    QComboBox *cmbKeberangkatan;
    QComboBox *cmbPembatalan;
    QPushButton *btnCari;
    QLineEdit *edtNomor;
    QLineEdit *edtTanggal;
    QLineEdit *edtNamaPeserta;
    QLineEdit *edtAlamat;
    QLineEdit *edtNamaPaket;
    QLineEdit *edtNamaMitra;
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

    TLedgerKind m_kind;
    qint64 m_idInduk = 0;
    TLineModel<TBalanceRow> *m_biaya;
    TLineModel<TRiwayatBayar> *m_angsuran;
};

// Opens the installment detail of a registration or booking for its
// owner (a list): modal, at the bottom right of the screen, freed after
// closing. Without create, nothing opens.
void ShowDetailPembayaran(TLedgerKind kind, QWidget *owner, qint64 idInduk,
                          const std::function<QVariant(const QString &)> &cariInduk = {}, bool create = true);
