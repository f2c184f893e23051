#pragma once

#include "forms/FormTransaksi.h"
#include "forms/SearchField.h"
#include "partners/BookingService.h"

#include <functional>

class MoneyEdit;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QTimeEdit;

// "Form Booking Agen/Sales": a partner's booking of a package at a price
// per participant. A pair already booked asks "Agen ... sudah pernah booking
// paket ..., diubah?" (Yes updates that booking) and registrations of the
// pair ask whether they take the new price; both before the save.
class TfrmTransBooking : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransBooking(QWidget *parent = nullptr);

    QGroupBox *grpBooking;
    QDateEdit *dtpTanggal;
    QTimeEdit *dtpWaktu;
    TSearchField karyawan;
    TSearchField paketTravel;      // edtPaketTravel
    MoneyEdit *edtBiayaPaket;
    QComboBox *cbxKodeUangBiaya;
    TSearchField agen;             // edtAgen

    TBookingInput input() const;

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;

private:
    int m_versi = -1;              // the version of the stored booking loaded
};

int ShowTransBooking(const QVariant &idBooking, const std::function<void()> &afterSaved = {});
// The booking read-only, on top, at the bottom right of the screen.
void ViewBooking(const QVariant &idBooking);
