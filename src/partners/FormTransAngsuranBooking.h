#pragma once

#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"
#include "partners/BookingService.h"

#include <functional>

class MoneyEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QTimeEdit;

// "Catat Pembayaran Uang Muka/Angsuran Mitra Per Paket": one payment of a
// partner's booking, allocated over the booking's currencies by the one
// allocation of the registrations' payments (shown as it will be saved),
// saved by SaveBookingBayar (number kind 18) and printed (document 18)
// when "Cetak" is ticked. A posted payment is shown and refused.
class TfrmTransAngsuranBooking : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransAngsuranBooking(QWidget *parent = nullptr);

    QLineEdit *edtNomor;
    QDateEdit *dtpTanggal;
    QTimeEdit *dtpWaktu;
    TSearchField karyawan;
    TSearchField booking;          // edtNoBooking + btnCariBooking
    QLineEdit *edtNamaAgen;
    QLineEdit *edtAlamatAgen;
    QLineEdit *edtNamaPaket;
    QLineEdit *edtTglBooking;
    QTableView *grdRiwayat;
    QTableView *grdBiaya;
    MoneyEdit *edtBayar;
    QComboBox *cbxKeRekening;
    QLineEdit *txtKodeUangBayar;
    MoneyEdit *edtKursBayar;
    QComboBox *cbxJnsBayar;
    QComboBox *cbxBank;
    QLineEdit *edtNoAC;
    QRadioButton *rbKonversi;      // rgHitung item 0
    QRadioButton *rbTitipan;       // rgHitung item 1
    MoneyEdit *edtBiaya;
    MoneyEdit *edtDibayar;
    MoneyEdit *edtTitipan;
    MoneyEdit *edtNilaiBayar;
    MoneyEdit *edtSaldoPiutang;
    MoneyEdit *edtSelisihKurs;
    QLabel *lblKonversi;
    QCheckBox *chkNota;

    void setBookingKey(const QVariant &idBooking) { m_presetBooking = idBooking; }
    // Allocates the amount as it stands ("Proses").
    void proses();
    TBookingBayarInput input() const;
    const TAllocation &allocation() const { return m_allocation; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    void loadBooking(const QVariant &idBooking, const QVariant &idBookingBayar);
    void fillHolders();
    void holderChosen();

    QVariant m_idBooking;
    QVariant m_presetBooking;
    QString m_nomorUsulan;
    std::vector<TAllocationRow> m_rows;
    std::vector<TPenyimpanItem> m_holders;
    TAllocation m_allocation;
    TLineModel<TAllocationRow> *m_biaya;
    TLineModel<TRiwayatBayar> *m_riwayat;
    qint64 m_savedId = 0;
    bool m_posted = false;
};

// Opens a booking payment: a new one (insert right of menu 43), or a
// stored one (edit right); a booking key starts a new payment on it.
int ShowTransAngsuranBooking(const QVariant &idBookingBayar, const QVariant &idBooking,
                             const std::function<void()> &afterSaved = {});
