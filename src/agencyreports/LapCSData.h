#pragma once

#include "agencyreports/LapDataset.h"
#include "agencyreports/LapInput.h"

class TKxConnection;

// The main datasets of "Laporan Customer Service" (alias "LapCS"), which
// "Laporan Kemitraan" (alias "LapAgen") offers too with the differences
// each function names. In the conditions a filter reads
// "(flag=1 or column=id)" (TLapFilter::sql); periods include their whole
// last day (LapPeriodSql).
namespace LapCSData {

// "Data Peserta per Kota": every participant (all columns) with its city
// name namakota; city filter over p.idkota; by city name, then name.
TLapDataset pesertaPerKota(TKxConnection &, const TLapInput &in);

// "Data Peserta per Paket Perjalanan": registrations not cancelled (all
// columns of pendaftaran) whose package departs (blnthnberangkat) in the
// period, with namapeserta, alamatpeserta, noktp, jnskelamin, namapaket,
// berangkat, namaagen and, for the customer-service form, hp and telp;
// package filter over pd.idpakettravel; by package, then registration.
TLapDataset pesertaPerPaket(TKxConnection &, const TLapInput &in, bool withPhones);

// "Data Pembatalan": cancellations (all columns of pembatalan) dated in the
// period, with idpakettravel, idpeserta, nomorpendaftaran, namapaket,
// namapeserta, alamat; package filter over pd.idpakettravel; by package,
// then registration.
TLapDataset pembatalan(TKxConnection &, const TLapInput &in);

// "Data Penyerahan Fasilitas": the facility lines of registrations (all
// columns of pendaftarfasilitas) with fasilitasdiberikan (1 once something
// was handed over), nama (item), idpakettravel, idpeserta, tglpendaftaran,
// nomor, namapeserta, noktp, namapaket, berangkat; participant filter over
// pd.idpeserta, package filter over pt.idpakettravel; by registration,
// item name, participant.
TLapDataset penyerahanFasilitas(TKxConnection &, const TLapInput &in);

// "Data Penyerahan Dokumen" of the customer-service form: the stored
// routine lappenyerahandokumen ("Semua Paket" as 1 or 0, the package id or
// null): per registration of the packages one column per requirement with
// the number of its documents handed in. The report gets those rows of
// registrations (a package without any has none) with four more columns
// the templates can print whatever the requirements are called:
// dokumendiserahkan and dokumenbelum (the requirement names handed in and
// still missing, one per line), jumlahdiserahkan and jumlahsyarat.
TLapDataset penyerahanDokumenCS(TKxConnection &, const TLapInput &in);
// Of the partner form: the documents of each registration (all columns of
// pendaftardokumen but the scanned picture) with tglpendaftaran, nomor,
// idpeserta, idpakettravel, syarat, namapaket, nama, noktp, namaagen;
// participant and package filters; by registration, package, participant.
TLapDataset penyerahanDokumenAgen(TKxConnection &, const TLapInput &in);

// "Angsuran per Peserta": the connection's temporary table
// angsuran_per_peserta rebuilt with the payments of the registrations of
// the participant and package filters (see registration/AngsuranPerPeserta.h),
// read by participant name, registration, date and seq.
TLapDataset angsuranPerPeserta(TKxConnection &connection, const TLapInput &in);

// "Piutang per Peserta": the currency lines (all columns of pendaftarbiaya)
// still owed (biaya - bayar > 0) of registrations neither settled nor
// cancelled, with piutang, piutangacuan (at the currency's selling rate),
// nomor, tglpendaftaran, idpeserta, namapeserta, telp, hp, idpakettravel,
// namapaket, tglberangkat; participant and package filters; by package,
// participant name.
TLapDataset piutangPerPeserta(TKxConnection &connection, const TLapInput &in);

// "Piutang Peserta per Tanggal Keberangkatan": the same rows, without the
// participant and package filters, of the packages that depart on the
// chosen date (jadwalberangkat when set, else blnthnberangkat).
TLapDataset piutangPerTanggal(TKxConnection &connection, const TLapInput &in);

// The statement of "Piutang per Peserta" (the benchmark runs it as the
// command-line client does).
QString piutangSql(const QString &condition, const QString &reference);

} // namespace LapCSData
