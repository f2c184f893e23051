#pragma once

#include <QString>

class TKxConnection;

// Which registrations may take a new installment: one that is not
// cancelled, whose participant has not departed, and that is not paid up
// (`lunas`, which a guide's registration and one counted towards its
// partner's booking are from the start). The payment form's search offers
// only these, and the payment save refuses a new installment of any other,
// so the command line refuses what the form never offered.
//
// The down payment the registration form asks for right after a new
// registration is the registration's own and is not held to this (only to
// its not being cancelled, as every payment is).

// The condition over the registration `p` that the search appends
// (" and p.batal=0 and p.statusberangkat=0 and p.lunas=0 ").
QString PayableRegistrationCondition();

// The statement PayableRegistrationRefusal reads (so that a save may send
// it ahead with its other reads).
QString PayableRegistrationSql(qint64 idPendaftaran);

// Why the registration may not take a new installment, in this order:
// "Pendaftaran sudah dibatalkan", "Peserta sudah berangkat", "Piutang sudah
// lunas" (as the allocation says of a paid-up registration); empty when it
// may (or when it is gone: the caller says so).
QString PayableRegistrationRefusal(TKxConnection &connection, qint64 idPendaftaran);
