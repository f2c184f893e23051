#pragma once

#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"
#include "payments/PaymentService.h"

#include <functional>

class MoneyEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimeEdit;
class QToolButton;
class TLineGrid;

// The payment form of the ledger: one payment of a registration ("Catat
// Pembayaran Uang Muka/Angsuran Per Peserta") or of a partner's booking
// ("Catat Pembayaran Uang Muka/Angsuran Mitra Per Paket"), its allocation
// over the currencies owed shown as the payment service will store it,
// the figures in the reference currency at today's rates, and the receipt
// after the save. A posted payment is shown, never changed.
class TfrmTransAngsuran : public TfrmTransaksi
{
    Q_OBJECT
public:
    // mitra: a partner's per-pilgrim payment (its menu, its registrations).
    explicit TfrmTransAngsuran(TLedgerKind kind = lkPendaftaran, bool mitra = false, QWidget *parent = nullptr);

    TLedgerKind kind() const { return m_kind; }
    // The owner a new payment is for (set before the form starts), and
    // whether it is a registration's down payment.
    void setPendaftaran(const QVariant &idInduk) { m_idIndukAwal = m_idInduk = idInduk; }
    void setUangMuka(bool uangMuka) { m_uangMuka = uangMuka; }
    // Picks an owner for the typed text ("Cari data"); null when nothing
    // was picked. The subsystem that opens the form knows its picker.
    std::function<QVariant(const QString &text)> cariInduk;
    QVariant savedId() const { return m_savedId; }

    QDateEdit *dtpTanggal;
    QTimeEdit *dtpJam;
    QToolButton *btnSekarang;
    QLineEdit *edtNomor;
    TSearchField karyawan;
    QGroupBox *grpInduk;
    QLineEdit *edtNomorDaftar;      // the registration's number, the booking's key
    QPushButton *btnCariData;
    QLineEdit *edtTglDaftar;
    QLineEdit *edtNamaPeserta;
    QLineEdit *edtAlamat;
    QLineEdit *edtNamaPaket;
    QLabel *lblNamaMitra;
    QLineEdit *edtNamaMitra;
    QLineEdit *edtAlamatMitra;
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
    // payment currency or an owner).
    void proses();
    // The allocation shown now.
    const TAllocation &allocation() const { return m_allocation; }
    // The input the save would receive now.
    TPembayaranInput input() const;

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    QWidget *buildHead();
    QWidget *buildOwner();
    QWidget *buildPayment();
    QWidget *buildFigures();
    void showData(const TPembayaranData &data);
    void loadInduk(const QVariant &idInduk);
    void cariData();
    void fillPenyimpan();
    void jenisBayarChanged();
    void updateBankFields();
    void penyimpanChanged(bool propose);
    void tambahPenyimpan();
    void showFigures();
    TJenisBayar jenisBayar() const;

    TLedgerKind m_kind;
    bool m_mitra;
    bool m_uangMuka = false;
    QFormLayout *m_ownerForm = nullptr;
    QVariant m_idInduk;
    QVariant m_idIndukAwal;         // the owner the caller gave
    QVariant m_savedId;
    QString m_nomorUsulan;
    std::vector<TPenyimpanItem> m_penyimpan;
    std::vector<TAllocationRow> m_rows;         // as the owner was read (the snapshot)
    TPaymentCurrency m_currency;
    TAllocation m_allocation;
    TLineModel<TAllocationRow> *m_biaya;
    TLineModel<TRiwayatBayar> *m_riwayat;
    bool m_loading = false;
    bool m_posted = false;
};

// Opens the payment form: a stored payment by its id, or a new one for the
// owner given (a registration's down payment opens its stored down payment
// when there is one). The menu is the ledger's for the owner (a
// registration's: 8, or 45 for a partner's; a booking's: 43); a new
// payment needs the insert right, a stored one the edit right. With a
// callback or in down-payment mode the form closes after the save.
int ShowPembayaran(TLedgerKind kind, const QVariant &idPembayaran, const QVariant &idInduk, bool uangMuka,
                   const std::function<QVariant(const QString &)> &cariInduk, const std::function<void()> &afterSaved = {},
                   QWidget *caller = nullptr, bool mitra = false);
