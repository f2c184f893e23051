#pragma once

#include "registration/FormTransPendaftaran.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class MoneyEdit;

// "Form Pendaftaran" through a partner: the registration form in its
// partner mode. The partner comes before the package (whose price is the
// partner's booking's when it has one), the package's facilities are
// offered whatever the participant's sex, the receivable is held per
// participant or per package ("Penghitungan piutang "), and the save goes
// through SaveAgenDaftar after the booking question. Nothing prints on
// saving; a per-participant registration takes its down payment next.
class TfrmTransAgenDaftar : public TfrmTransPendaftaran
{
    Q_OBJECT
public:
    explicit TfrmTransAgenDaftar(QWidget *parent = nullptr);

    MoneyEdit *edtDepositMitra;
    QPushButton *btnDepositMitra;
    QRadioButton *rbDirinci;       // rgRincianPiutang item 0 "Dirinci per jamaah"
    QRadioButton *rbDitotal;       // item 1 "Ditotal per paket"

    int rincianPiutang() const;
    // The totals per currency again ("Total Biaya").
    void HitungTotalBiaya() { hitungTotal(); }

private:
    void showDeposit(const QVariant &idAgen);
    void rincianChanged();
    TSavedPendaftaran save(TKxConnection &connection, const TPendaftaranInput &input);
};

// Opens the partner registration (menu 44): a new one (insert right) or a
// stored one (edit right); with a callback the form closes after the save.
int ShowTransAgenDaftar(const QVariant &idPendaftaran, const std::function<void()> &afterSaved = {}, QWidget *caller = nullptr);
