#pragma once

#include "followup/FormTransPembatalan.h"
#include "followup/TransferService.h"

// "Pindah Paket": the cancellation form with the group "Dipindahkan Ke
// Paket Perjalanan Lain" (package, departure month, price). Saving
// (SavePindahPaket) cancels the registration and registers the pilgrim on
// the chosen package in one transaction; the pilgrim's money paid and held
// moves with him as deposits of the new registration, so the fee is paid
// at the counter and nothing is refunded.
class TfrmTransPindahPaket : public TfrmTransPembatalan
{
    Q_OBJECT
public:
    explicit TfrmTransPindahPaket(QWidget *parent = nullptr);

    TSearchField paket;
    QLineEdit *edtRencana;
    MoneyEdit *edtHargaPaket;
    QLabel *lblKodeUangPaket;
    MoneyEdit *edtDibawa;
    MoneyEdit *edtBiayaBaru;

    void setPaket(qint64 idPaket);
    TPindahPaketInput input() const;

protected:
    void _OnClearForm() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;
    TPembatalanFigures figuresOf(const std::vector<TBalanceRow> &lines, const Decimal &fee) const override;
    void registrationShown() override { showPlan(); }

private:
    void showPlan();

    QVariant m_idPaket;
    bool m_buatBooking = false;
};

// Opens the transfer form (menu 64, insert right) for the registration, or
// blank for an empty key; modal. With a callback the form closes after the
// save and the callback runs.
int ShowTransPindahPaket(const QVariant &idPendaftaran = QVariant(), const std::function<void()> &afterSaved = {});
