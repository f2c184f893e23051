#pragma once

// The document kinds (1 to 40) by name: one number names both a document
// series of the numbering table `nota` (its prefix and counter,
// DocumentNumbers.h) and the printed document of the same kind (its
// template, reports/DocumentKinds.h). The services number with them and
// the screens and jelavactl print with them; it lives here, in the lowest
// layer, so that both may include it. Use these names, never bare numbers.
enum DocumentKind : int {
    dkKasUmum = 1,               // "NotaKasUmum.fr3", prefix K
    dkMutasiKas = 2,             // cash mutation of a travel service's deposit, prefix M
    dkPendaftaran = 3,           // registration receipt, prefix D
    dkPembayaranAngsuran = 4,    // installment numbers, prefix A (receipt from the notaangsuran procedure)
    dkPembatalan = 5,            // cancellation, prefix T
    dkPermohonanPaspor = 6,      // passport application, prefix P
    dkPermohonanVisa = 7,        // visa application, prefix V
    dkSerahTerimaPaspor = 8,     // passport handover, prefix S
    dkSerahTerimaVisa = 9,       // visa handover, prefix I
    dkCekMedis = 10,             // medical check, prefix C
    dkPenjadwalan = 11,          // schedule of a package
    dkPemberianFasilitas = 12,   // facility handover, prefix F
    dkManifest = 13,             // manifest
    dkRoomingList = 14,          // rooming list of a package
    dkTandaTerima = 15,          // receipt of the facilities a registration received
    dkDokumen = 16,              // receipt of the documents handed in
    dkPembayaranBooking = 17,    // booking payment, prefix B (booking procedure)
    dkAngsuranAgen = 18,         // partner's booking installment, prefix G
    dkMemberCard = 19,           // member card
    dkIDCard = 20,               // ID card
    dkDataPribadi = 21,          // a participant's personal data
    dkPelunasanPaspor = 22,      // passport settlement receipt
    dkPelunasanVisa = 23,        // visa settlement receipt
    dkInvoice = 24,              // a registration's invoice
    dkLayananBeli = 25,          // purchase of a travel service, prefix BL
    dkFeeMarketing = 26,         // marketing fee payout, prefix FE
    dkManifestPaspor = 27,       // passport manifest
    dkDepositMitra = 28,         // partner deposit, prefix DM
    dkSuketCS = 29,              // umrah certificate (customer service), prefix SUKETCS
    dkSuketAgen = 30,            // umrah certificate (partner), prefix SUKETAGEN
    dkSiskoPatuh = 31,           // SISKOPATUH sheet
    dkPermohonanAsuransi = 32,   // insurance application
    dkSerahTerimaAsuransi = 33,  // insurance handover
    dkPelunasanAsuransi = 34,    // insurance settlement receipt
    dkSuratRekom = 35,           // recommendation letter, prefix REKOM
    dkDetailAngsuran = 36,       // installment receipt the payment screens print, prefix A
    dkPembatalanPaspor = 37,     // cancelled passport application, prefix BP
    dkPembatalanVisa = 38,       // cancelled visa application, prefix BV
    dkPembatalanAsuransi = 39,   // cancelled insurance application, prefix BA
    dkTabunganPeserta = 40,      // savings slip, prefix TB
};
constexpr int FirstDocumentKind = dkKasUmum;
constexpr int LastDocumentKind = dkTabunganPeserta;
