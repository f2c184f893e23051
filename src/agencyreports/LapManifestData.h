#pragma once

#include "agencyreports/LapDataset.h"
#include "agencyreports/LapInput.h"

class TKxConnection;

// The main datasets of "Laporan Manifest" (alias "LapCS").
namespace LapManifestData {

// "Data Paspor Peserta per Paket Perjalanan": registrations not cancelled
// whose passport is in (statuspaspor = 1): idpendaftaran, tglpendaftaran,
// nomor, statuspaspor, the linked passport's tglpaspor, nopaspor,
// tglberlakupaspor, namapaspor, idpakettravel, namapaket, idpeserta, noktp,
// namapeserta, alamatpeserta, telp, hp; package filter over
// pt.idpakettravel; by package, registration.
TLapDataset pasporPerPaket(TKxConnection &, const TLapInput &in);
// "Data Visa Peserta per Paket Perjalanan": the same for statusvisa = 1
// and the linked visa (tglvisa, novisa, tglberlakuvisa, namavisa).
TLapDataset visaPerPaket(TKxConnection &, const TLapInput &in);

// "Permohonan Pengurusan Paspor": passport applications dated in the
// period (every hour of its last day): idpermohonanpaspor, nomor,
// tglpermohonan, perkiraanbiaya, biaya, dp, bayar, batal, lunas,
// statuspermohonan and the participant's idpeserta, noktp, nama, alamat,
// telp, hp; by date, participant name.
TLapDataset mohonUrusPaspor(TKxConnection &, const TLapInput &in);
// "Permohonan Pengurusan Visa": the same over permohonanvisa
// (idpermohonanvisa).
TLapDataset mohonUrusVisa(TKxConnection &, const TLapInput &in);

// "Riwayat Paspor per Peserta": every passport (idpaspor, tanggal, nomor,
// tglberlaku, namapaspor, kotapaspor) with the participant's idpeserta,
// namapeserta, alamatpeserta, telp, hp; participant filter over
// ps.idpeserta; by participant, expiry date.
TLapDataset riwayatPaspor(TKxConnection &, const TLapInput &in);
// "Riwayat Visa per Peserta": the same over visa (idvisa, namavisa,
// kotavisa, provider).
TLapDataset riwayatVisa(TKxConnection &, const TLapInput &in);

} // namespace LapManifestData
