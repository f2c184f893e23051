#pragma once

#include <QString>

class TKxConnection;

// Kinds of numbered and printed documents (1 to 36).
enum DocumentKind {
    dkKartuAnggota = 1, dkMember = 2, dkPendaftaran = 3, dkPembayaranAngsuran = 4, dkPembatalan = 5,
    dkPermohonanPaspor = 6, dkPermohonanVisa = 7, dkSerahTerimaPaspor = 8, dkSerahTerimaVisa = 9,
    dkKind10 = 10, dkKind11 = 11, dkPemberianFasilitas = 12, dkPembayaranBooking = 17, dkAngsuranAgen = 18,
    dkLayananBeli = 25, dkFeeMarketing = 26, dkDepositMitra = 28, dkSuketCS = 29, dkSuketAgen = 30,
    dkSiskoPatuh = 31, dkPermohonanAsuransi = 32, dkSerahTerimaAsuransi = 33, dkSuratRekom = 35,
    dkDetailAngsuran = 36
};
constexpr int FirstDocumentKind = 1;
constexpr int LastDocumentKind = 36;

// Name of a kind ("Pendaftaran" ...), empty for kinds without one.
QString DocumentKindName(int kind);
// Default prefix of a kind ("D" for 3 ...), empty when it has none.
QString DocumentKindPrefix(int kind);

// The prefix and the counter + 1 with at least eight digits: kind 3 with
// counter 41 gives D00000042. An increment above 0 first adds it to the
// counter (atomically on the server), consuming a number.
QString NextDocumentNumber(int kind, int increment, TKxConnection *connection = nullptr);
// Resets the prefixes of the named kinds; counters stay. With
// keepPrefixes the missing kinds are added and the prefixes the user set
// stay as they are.
void InitDocumentNumbers(TKxConnection *connection = nullptr, bool keepPrefixes = false);
