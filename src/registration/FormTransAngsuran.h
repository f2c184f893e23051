#pragma once

#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"
#include "registration/PaymentService.h"

#include <functional>

class MoneyEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimeEdit;
class QToolButton;
class TLineGrid;

// "Catat Pembayaran Uang Muka/Angsuran Per Peserta": one payment of a
// registration, its allocation over the currencies owed shown as the
// payment service will store it, the figures in the reference currency at
// today's rates, and the receipt (document 36) after the save.
class TfrmTransAngsuran : public TfrmTransaksi
{
    Q_OBJECT
public:
    // mitra: the partner's per-pilgrim payment (its menu, its registrations).
    explicit TfrmTransAngsuran(bool mitra = false, QWidget *parent = nullptr);

    // The registration a new payment is for (set before the form starts),
    // and whether it is the down payment.
    void setPendaftaran(const QVariant &idPendaftaran) { m_idPendaftaranAwal = m_idPendaftaran = idPendaftaran; }
    void setUangMuka(bool uangMuka) { m_uangMuka = uangMuka; }
    QVariant savedId() const { return m_savedId; }

    QDateEdit *dtpTanggal;
    QTimeEdit *dtpJam;
    QToolButton *btnSekarang;
    QLineEdit *edtNomor;
    TSearchField karyawan;
    QLineEdit *edtNomorDaftar;
    QPushButton *btnCariData;
    QLineEdit *edtTglDaftar;
    QLineEdit *edtNamaPeserta;
    QLineEdit *edtAlamat;
    QLineEdit *edtNamaPaket;
    QLabel *lblNamaMitra;
    QLineEdit *edtNamaMitra;
    QTableView *grdRiwayat;
    TLineGrid *grdBiaya;
    MoneyEdit *edtPembayaran;
    QLabel *lblUang;
    MoneyEdit *edtKurs;
    QComboBox *cmbPenyimpan;
    QToolButton *btnPenyimpanBaru;
    QComboBox *cmbJenisBayar;
    TSearchField bank;
    QLineEdit *edtNoAc;
    QPushButton *btnProses;
    QRadioButton *rbKonversi;
    QRadioButton *rbTitipan;
    QLabel *lblAcuan;
    MoneyEdit *edtTotalBiaya;
    MoneyEdit *edtSudahBayar;
    MoneyEdit *edtTotalTitipan;
    MoneyEdit *edtSaldo;
    MoneyEdit *edtBayarSekarang;
    MoneyEdit *edtSelisih;
    QCheckBox *chkCetak;

    // "Proses": allocates the amount and shows it (nothing without a
    // payment currency or a registration).
    void proses();
    // The allocation shown now.
    const TAllocation &allocation() const { return m_allocation; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    QWidget *buildHead();
    QWidget *buildRegistration();
    QWidget *buildPayment();
    QWidget *buildFigures();
    void showData(const TPembayaranData &data);
    void loadPendaftaran(const QVariant &idPendaftaran);
    void cariPendaftaran();
    void fillPenyimpan();
    void jenisBayarChanged();
    void updateBankFields();
    void penyimpanChanged(bool propose);
    void tambahPenyimpan();
    void showFigures();
    QString jenisBayar() const;
    TPembayaranInput input() const;

    bool m_mitra;
    bool m_uangMuka = false;
    QVariant m_idPendaftaran;
    QVariant m_idPendaftaranAwal;   // the registration the caller gave
    QVariant m_savedId;
    QString m_nomorUsulan;
    std::vector<TPenyimpanItem> m_penyimpan;
    std::vector<TAllocationRow> m_rows;         // as the registration was read (the snapshot)
    TPaymentCurrency m_currency;
    TAllocation m_allocation;
    TLineModel<TAllocationRow> *m_biaya;
    TLineModel<TRiwayatBayar> *m_riwayat;
    bool m_loading = false;
};

// Opens the payment form (menu 8, or 45 for a partner's payment): a stored
// payment by its id, or a new one, for the registration given (the down
// payment of a registration opens its stored down payment when there is
// one). A new payment needs the insert right, a stored one the edit right.
// With a callback or in down-payment mode the form closes after the save.
int ShowTransAngsuran(const QVariant &idPembayaran, const QVariant &idPendaftaran, bool uangMuka,
                      const std::function<void()> &afterSaved = {}, QWidget *caller = nullptr, bool mitra = false);
