#pragma once

#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"
#include "followup/CancellationService.h"

#include <functional>

class MoneyEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class TDocumentDateWidget;
class TDocumentHead;
class TKaryawanPicker;
class TLineGrid;
class TPenyimpanPicker;

// "Form Pembatalan": the cancellation of one registration. The head (number,
// date and time, employee), the registration with its payments, its
// currency lines at today's rates (a stored cancellation: the rates it
// froze), who cancels and why, the cash holder, the fee and the figures
// that follow from it. Saving calls SavePembatalan; a ticked "Cetak Nota"
// prints the cancellation receipt after the commit.
class TfrmTransPembatalan : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransPembatalan(QWidget *parent = nullptr);

    TDocumentHead *head;
    QLineEdit *edtNomor;
    TDocumentDateWidget *tanggal;
    TKaryawanPicker *karyawan;
    QGroupBox *grpPendaftaran;
    TSearchField pendaftaran;
    QLineEdit *edtTglDaftar;
    QLineEdit *edtNamaPeserta;
    QLineEdit *edtAlamatPeserta;
    QLineEdit *edtNamaPaket;
    TLineGrid *grdRiwayat;
    TLineGrid *grdBiaya;
    QPlainTextEdit *mmoAlasan;
    QComboBox *cmbDibatalkan;
    QComboBox *cmbWaris;
    TPenyimpanPicker *penyimpan;
    MoneyEdit *edtBiayaPembatalan;
    MoneyEdit *edtBayar;
    MoneyEdit *edtKekurangan;
    MoneyEdit *edtPengembalian;
    MoneyEdit *edtTotalBiaya;
    MoneyEdit *edtTotalBayar;
    MoneyEdit *edtTotalTitipan;
    QCheckBox *chkCetakNota;

    // Shows a registration for a new cancellation of it (the picker's
    // choice, or the key of ShowPembatalanPendaftaran).
    void loadRegistration(qint64 idPendaftaran);
    // The figures of the lines shown and the fee typed.
    TPembatalanFigures figures() const;
    // The cancellation as the service receives it.
    void fillInput(TPembatalanInput &in) const;
    bool forRegistration() const { return m_forRegistration; }
    void setForRegistration(bool on) { m_forRegistration = on; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;
    // The figures of a transfer differ: the fee is paid at the counter and
    // nothing is refunded.
    virtual TPembatalanFigures figuresOf(const std::vector<TBalanceRow> &lines, const Decimal &fee) const;
    // Where a descendant adds its own group (above the fee).
    QVBoxLayout *groupsLayout() const { return m_groups; }
    // The left column (head, registration, amounts), for a group that
    // would make the right column too tall for the screen.
    QVBoxLayout *leftColumn() const { return m_left; }
    void showFigures();
    // After a registration was shown (a descendant's figures follow it).
    virtual void registrationShown() {}
    const TPembatalanData &data() const { return m_data; }

private:
    // The registration's head and payment history.
    void buildRegistration(QVBoxLayout *left);
    // Cost, paid and held per currency.
    void buildBalances(QVBoxLayout *left);
    // Who cancels and why.
    void buildCancellation(QVBoxLayout *right);
    // The fee, what follows from it and the totals.
    void buildFee(QVBoxLayout *right);
    void showData(const TPembatalanData &data);
    void pickRegistration(const QString &text);
    void enableHeir();

    TLineModel<TBalanceRow> *m_biaya;
    TLineModel<TPembatalanData::Riwayat> *m_riwayat;
    TPembatalanData m_data;
    QString m_nomorUsulan;
    QVBoxLayout *m_groups = nullptr;
    QVBoxLayout *m_left = nullptr;
    QLabel *m_lblAcuan1 = nullptr;
    QLabel *m_lblAcuan2 = nullptr;
    bool m_forRegistration = false;
    bool m_printAfterSave = false;
    qint64 m_savedId = 0;
};

// Opens the cancellation form (menu 9): a new cancellation for an empty
// key (insert right), the stored cancellation of the registration for a
// key (edit right); modal. With a callback the form closes after the save
// and the callback runs.
int ShowTransPembatalan(const QVariant &key = QVariant(), const std::function<void()> &afterSaved = {});
// A new cancellation of the given registration (the lists' "Batalkan").
int ShowPembatalanPendaftaran(const QVariant &idPendaftaran, const std::function<void()> &afterSaved = {});
// Shows a stored cancellation without changing it.
int ViewPembatalan(const QVariant &idPendaftaran);
