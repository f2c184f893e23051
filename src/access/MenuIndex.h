#pragma once

// The menu indexes (0 to 71) by name: what HasRight and RequireRight are
// asked about. MenuCatalogue.cpp describes each (its page and row in the
// level form, what it protects). Use these names, never bare numbers.
enum MenuIndex : int {
    miUser = 0,                 // Data User
    miUserLevel = 1,            // Level Akses
    miKaryawan = 2,             // Data Karyawan
    miPendaftaran = 3,          // Pendaftaran, pencarian pendaftaran, surat rekomendasi
    miPeserta = 4,              // Data peserta, tempat kerja, ambil foto
    miUpdatePaspor = 5,         // Update paspor, riwayat paspor
    miUpdateVisa = 6,           // Data visa, update visa
    miPemberianFasilitas = 7,   // Pemberian fasilitas dan datanya
    miAngsuran = 8,             // Pembayaran peserta, data piutang
    miPembatalan = 9,           // Pembatalan
    miPermohonanPaspor = 10,    // Permohonan dan serah terima paspor, instansi, pembelian layanan, rooming list
    miPermohonanVisa = 11,      // Permohonan dan serah terima visa, data permohonan asuransi
    miKota = 12,                // Kota, kecamatan, kelurahan
    miBiayaPotongan = 13,       // Biaya dan potongan paket, jenis biaya luar
    miLaporanCS = 14,           // Laporan customer service
    miPengurusanPaspor = 15,    // Pengurusan dan pengambilan paspor
    miPengurusanVisa = 16,      // Pengurusan dan pengambilan visa
    miManifest = 17,            // Manifest, data fasilitas
    miLaporanManifest = 18,     // Laporan manifest
    miPenjadwalan = 19,         // Penjadwalan
    miPemberangkatan = 20,      // Pemberangkatan, pencarian jadwal
    miRoomingList = 21,         // Rooming list
    miKotaTujuan = 22,          // Kota tujuan
    miHotel = 23,               // Hotel
    miTipeKamar = 24,           // Tipe kamar
    miPaketPerjalanan = 25,     // Paket perjalanan, jenis paket
    miFasilitasPaket = 26,      // Fasilitas paket
    miLaporanPemberangkatan = 27,
    miJurnalPending = 28,       // Jurnal pending
    miJurnalSetting = 29,       // Setting jurnal, akun
    miBank = 30,                // Bank
    miMataUang = 31,            // Mata uang, perubahan kurs
    miKurs = 32,                // Kurs mata uang
    miPenyimpanUang = 33,       // Penyimpan uang
    miLaporanKeuangan = 34,     // Laporan keuangan
    miBarang = 35,              // Barang
    miInputStok = 36,           // Input stok
    miPenyesuaianStok = 37,     // Saldo awal dan stock opname
    miLaporanBarang = 38,       // Laporan barang
    miSettingProgram = 39,      // Setting program (and database administration)
    miPersyaratan = 40,         // Persyaratan
    miInputDokumen = 41,        // Input dokumen
    miAgen = 42,                // Mitra, jenis mitra, setting fee mitra
    miBooking = 43,             // Booking dan pembayaran booking
    miPendaftaranMitra = 44,    // Pendaftaran melalui mitra
    miPembayaranMitra = 45,     // Piutang dan pembayaran mitra
    miLaporanMitra = 46,        // Laporan mitra
    miBiayaLuar = 47,           // Pembayaran biaya luar
    miBayarPengeluaran = 48,    // Data pembayaran pengeluaran
    miMaskapai = 49,            // Maskapai
    miDepositMitra = 50,        // Deposit mitra
    miPekerjaan = 51,           // Pekerjaan
    miJenisManifest = 52,       // Jenis manifest
    miPropinsi = 53,            // Propinsi
    miKecamatan = 54,           // Data kecamatan
    miKelurahan = 55,           // Data kelurahan
    miPermohonanAsuransi = 56,  // Permohonan dan serah terima asuransi
    miPengurusanAsuransi = 57,  // Pengurusan dan pengambilan asuransi
    miLayanan = 58,             // Layanan travel, data perusahaan
    miLayananBeli = 59,         // Pembelian layanan
    miDepositLayanan = 61,      // Deposit layanan
    miEliminasiPeserta = 63,    // Eliminasi peserta
    miPindahPaket = 64,         // Pindah paket
    miFeeMarketing = 65,        // Fee marketing
    miImporPeserta = 66,        // Impor peserta dari lembar kerja
    miPengingat = 67,           // Pengingat (panel dan daftar pengingat)
    miRingkasan = 68,           // Ringkasan (grafik dan angka agen)
    miAudit = 69,               // Daftar audit (jejak perubahan), riwayat dari baris perintah
    miTabungan = 70,            // Tabungan peserta
    miCekMedis = 71,            // Cek medis dan vaksinasi
};
