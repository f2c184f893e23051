#pragma once

#include "agencyreports/LapDataset.h"
#include "agencyreports/LapInput.h"

#include <QStringList>

class TKxConnection;

// The main datasets of "Laporan Keuangan" (alias "LapKeuangan").
namespace LapKeuanganData {

// "Laporan Pendapatan": every payment (all columns of pendaftarbayar)
// dated in the period with tgldaftar, idpakettravel, namapaket,
// namapeserta, noktp, alamat, angsurke ("Angsuran ke-<seq>" or
// "Uang Muka"), kodeuangacuan, nominalacuan (the amount at its own rate),
// idagen, namamitra; "Keagenan" keeps the registrations through a partner
// (Mitra) or without one (Customer Service), "Jenis pembayaran" one kind of
// payment; by payment date.
TLapDataset pendapatan(TKxConnection &connection, const TLapInput &in);

// "Rekapitulasi Pemasukan": the connection's temporary table
// rekappemasukan rebuilt (RekapPemasukanSteps) and read by package name,
// participant name.
TLapDataset rekapPemasukan(TKxConnection &connection, const TLapInput &in);

// The statements that rebuild rekappemasukan: a TEMPORARY table of the
// connection (two workstations each get their own rows) with the columns
// idpakettravel, namapakettravel, idpeserta, namapeserta, id_pendaftaran,
// biayapaket, tgldaftar and six pairs tglbayar1/bayar1 .. tglbayar6/bayar6;
// one row per registration of the package filter, by package and
// registration date; then the first six payments of each registration,
// taken by date and then seq, fill the pairs (later payments are not
// shown, a registration without payments keeps its pairs empty).
// Amounts stay in their own currency (bayarN in kodeuangN, biayapaket in
// kodeuangpaket); next to them biayapaketacuan and bayaracuanN hold them
// in the reference currency (kodeuangacuan) at their own rates, so that
// the totals add like with like.
QStringList rekapPemasukanSteps(const TLapInput &in, const QString &reference);
constexpr int RekapPaymentPairs = 6;

} // namespace LapKeuanganData
