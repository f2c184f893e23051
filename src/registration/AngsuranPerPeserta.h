#pragma once

#include <QString>
#include <QStringList>

// The payments work table `angsuran_per_peserta`, shared by the invoice
// (document 24) and the report "Angsuran per Peserta": a TEMPORARY table
// of the connection, so that two workstations building it at the same
// moment each get their own rows under the same name and columns.
//
// Columns: every column of `pendaftarbayar` in table order, then
// tgldaftar, idpeserta2, idpakettravel, namapaket, namapeserta, noktp,
// alamat, angsurke ("Angsuran ke-<seq>" or "Uang Muka"), kodeuangacuan (the
// reference currency), biayapaket, totalbiaya (the registration's other
// costs), angsuran (all its payments), jenispaket, hargapaketrupiah,
// jadwalberangkat. biayapaket, totalbiaya and angsuran are in the
// reference currency: each amount converted with its own rate (the
// package's rate, each cost's and each payment's; a missing rate falls
// back on the currency's selling rate), an amount already in the reference
// currency as it is.
namespace AngsuranPerPeserta {

// The statements that drop and rebuild the table with the payments whose
// rows (pb = pendaftarbayar, pd = pendaftaran, pt = pakettravel,
// ps = peserta) meet the condition: first the installments (seq > 0), then
// the down payments (seq = 0), each by participant name and seq.
// reference is the reference currency's code.
QStringList steps(const QString &condition, const QString &reference);

// An amount of a row in the reference currency, in SQL.
QString converted(const QString &amount, const QString &currency, const QString &rate, const QString &reference);

} // namespace AngsuranPerPeserta
