#pragma once

#include "agencyreports/LapDataset.h"
#include "agencyreports/LapInput.h"

class TKxConnection;

// The partner reports of "Laporan Kemitraan" (alias "LapAgen") that the
// customer-service form does not offer. Amounts "acuan" are in the
// reference currency.
namespace LapAgenData {

// "Perolehan Fee Mitra": per top-level partner (idagendari null) and
// package kind, the registrations dated in the period: idagen, kodeagen,
// namaagen, idjnsagen, jnsagen, idjnspaket, jenispaket, jumlah, the fee
// setting's kodeuang and nominal (0 without a setting), and nominalfee =
// jumlah x nominal; partner filter over a.idagen; by partner kind, partner
// name, package kind. Each partner keeps its own count: partners of one
// kind are never added together under one partner's name.
TLapDataset feeMitra(TKxConnection &, const TLapInput &in);

// "Data Peserta Per Agen": per registration made through a partner:
// idpendaftaran, idagen, tanggal, agen, nama, nomor, idpakettravel,
// namapaket, lunas, kurs (the reference currency's code), batal,
// statusberangkat, statusfasilitas, bayar (its payments' allocations, each
// at its own rate), biayapaket with kodeuangpaket, piutang (what is still
// owed in every currency at the selling rate) with kodeuang (the reference
// currency) and piutangteks (what is owed per currency, one per line);
// partner and package filters; by partner name, package name,
// registration.
TLapDataset pesertaPerAgen(TKxConnection &connection, const TLapInput &in);

// "Data Piutang Agen": the partners' open receivables (v_piutangagen) per
// partner and package: idagen, kodeagen, namaagen, jnsagen, idpakettravel,
// namapaket, piutang and titipan (per currency, "IDR 1.500.000" one per
// line), piutangacuan (all currencies at the selling rate); partner filter;
// by partner name, package name.
TLapDataset piutangAgen(TKxConnection &connection, const TLapInput &in);

// "Data Deposit Agen": per partner with deposit movements up to the end of
// the period, an opening row "Saldo Awal" dated the first day (the balance
// of every earlier movement) and then each movement of the period by date:
// idagen, kodeagen, namaagen, tanggal, nomor, keterangan, kodeuang, kurs,
// masuk, keluar (in the movement's currency), masukacuan, keluaracuan and
// saldo (the running balance), all in the reference currency
// (kodeuangacuan); partner filter; by partner name, date.
TLapDataset depositAgen(TKxConnection &connection, const TLapInput &in);

} // namespace LapAgenData
