#pragma once

#include <QString>
#include <QStringList>

// How a payment is made: cash into a safe, a transfer or a cheque ("Cek/BG")
// into a bank account. The kinds are stored by their position in the
// column's list (1, 2, 3), which is the same in every payment table even
// where the third is spelled "Cek" (registrations' payments) and where it
// is "Cek/BG" (bookings' payments): rows are read as `jnsbayar + 0` and
// written as the position, so that a stored row reads the same whatever
// its table calls the third kind.
enum TJenisBayar : int { jbTunai = 1, jbTransfer = 2, jbCekBG = 3 };

// "Tunai", "Transfer", "Cek/BG": the captions the forms show and the
// command line takes.
const QStringList &JenisBayarCaptions();
QString JenisBayarCaption(TJenisBayar kind);
// The kind of a caption or of a stored spelling ("Cek" too); 0 when unknown.
int JenisBayarOf(const QString &text);
// The kind of a stored position (jnsbayar + 0); Tunai for anything else.
TJenisBayar JenisBayarAt(int position);
// A transfer or a cheque names its bank and account.
inline bool JenisBayarWithBank(TJenisBayar kind) { return kind != jbTunai; }
// The cash holder's kind that takes the payment: 1 a safe for cash, 2 a
// bank account for a transfer or a cheque.
inline int HolderKindFor(TJenisBayar kind) { return kind == jbTunai ? 1 : 2; }
