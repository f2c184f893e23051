#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

// A registration's payments in the payment ledger's screens
// (payments/FormTransAngsuran.h, payments/FormDetailAngsuran.h), with the
// registration picker.

// The registrations a payment can be taken for: not cancelled, not
// departed, not paid up, direct or (mitra) through a partner; the picked
// registration's id, null when nothing was picked.
std::function<QVariant(const QString &text)> PaymentRegistrationPicker(bool mitra);

// Opens the payment form of a registration (menu 8, or 45 for a partner's
// payment): a stored payment by its id, or a new one for the registration
// given (the down payment opens its stored down payment when there is
// one). A new payment needs the insert right, a stored one the edit right.
// With a callback or in down-payment mode the form closes after the save.
int ShowTransAngsuran(const QVariant &idPembayaran, const QVariant &idPendaftaran, bool uangMuka,
                      const std::function<void()> &afterSaved = {}, QWidget *caller = nullptr, bool mitra = false);

// Opens the installment detail of a registration for its owner (a list):
// modal, at the bottom right of the screen; another registration is found
// with the registration picker narrowed by the detail's drop-downs.
void ShowDetailAngsuran(QWidget *owner, qint64 idPendaftaran, bool create = true);
