#pragma once

#include <QVariant>
#include <functional>

// A booking's payments in the payment ledger's screens
// (payments/FormTransAngsuran.h, payments/FormDetailAngsuran.h), with the
// booking picker.

// Opens a booking payment: a new one (insert right of menu 43), or a
// stored one (edit right); a booking key starts a new payment on it.
int ShowTransAngsuranBooking(const QVariant &idBookingBayar, const QVariant &idBooking,
                             const std::function<void()> &afterSaved = {});

// The payment history of a booking, with the reprint of its receipts.
void ShowDetailAngsuranBooking(qint64 idBooking);
