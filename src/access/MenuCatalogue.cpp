/*
 * Holds the fixed list of protected menu entries, built once on first use and shared by reference;
 * lookups scan it by index. Each entry names its page and row in the level form, an optional
 * group, and whether it offers only view and print or a single box. It also says what the entry
 * protects. MenuPages gives the order of the level form's pages. MenuIndexStorable bounds the
 * indexes a level can store.
 */
#include "access/MenuCatalogue.h"

#include "units/CurrentUser.h"

namespace {

std::vector<MenuEntry> build()
{
    // The lambda fills MenuEntry in the struct's field order, which differs from its own parameter
    // order: usedBy is third here but last in MenuEntry. Group, viewOnly and singleBox default to
    // empty, false and false.
    auto e = [](int index, const char *page, const char *row, const char *usedBy, const char *group = "",
                bool viewOnly = false, bool singleBox = false) {
        return MenuEntry{index, QString::fromUtf8(page), QString::fromUtf8(row), QString::fromUtf8(group), viewOnly,
                         singleBox, QString::fromUtf8(usedBy)};
    };
    // Entries are listed by ascending index, and 60 and 62 have none. After 59 an entry's position
    // is not its index: index 61 sits at position 60 and 63 at 61. Reports carry viewOnly, and
    // only index 39 carries singleBox.
    return {
        e(0, "Akses Pengguna", "Operator", "Data User"),
        e(1, "Akses Pengguna", "Level Akses", "Level Akses"),
        e(2, "Akses Pengguna", "Karyawan", "Data Karyawan"),
        e(3, "Customer Service", "Pendaftaran", "Pendaftaran, pencarian pendaftaran, surat rekomendasi"),
        e(4, "Customer Service", "Data Jamaah", "Data peserta, tempat kerja, ambil foto"),
        e(5, "Customer Service", "Update Data Paspor", "Update paspor, riwayat paspor"),
        e(6, "Customer Service", "Update Data Visa", "Data visa, update visa"),
        e(7, "Customer Service", "Pemberian Fasilitas", "Pemberian fasilitas dan datanya"),
        e(8, "Customer Service", "Angsuran", "Pembayaran peserta, data piutang"),
        e(9, "Customer Service", "Pembatalan", "Pembatalan"),
        e(10, "Customer Service", "Permohonan Paspor", "Permohonan dan serah terima paspor, instansi, pembelian layanan, data rooming list"),
        e(11, "Customer Service", "Permohonan Visa", "Permohonan dan serah terima visa, data permohonan asuransi"),
        e(12, "Setup", "Kota", "Kota, kecamatan, kelurahan", "Lain-lain"),
        e(13, "Keuangan", "Biaya & Potongan", "Biaya dan potongan paket, jenis biaya luar"),
        e(14, "Customer Service", "Laporan", "Laporan customer service", "", true),
        e(15, "Manifest", "Pengurusan Paspor", "Pengurusan dan pengambilan paspor"),
        e(16, "Manifest", "Pengurusan Visa", "Pengurusan dan pengambilan visa"),
        e(17, "Manifest", "Buat Manifest", "Manifest, data fasilitas"),
        e(18, "Manifest", "Laporan", "Laporan manifest", "", true),
        e(19, "Pemberangkatan", "Penjadwalan", "Penjadwalan"),
        e(20, "Pemberangkatan", "Pemberangkatan", "Pemberangkatan, pencarian jadwal"),
        e(21, "Pemberangkatan", "Rooming List", "Rooming list"),
        e(22, "Setup", "Kota Tujuan", "Kota tujuan"),
        e(23, "Setup", "Hotel", "Hotel"),
        e(24, "Setup", "Tipe Kamar", "Tipe kamar"),
        e(25, "Setup", "Paket Perjalanan", "Paket perjalanan, jenis paket"),
        e(26, "Setup", "Fasilitas Paket", "Fasilitas paket"),
        e(27, "Pemberangkatan", "Laporan", "Laporan pemberangkatan", "", true),
        e(28, "Keuangan", "Jurnal Pending", "Jurnal pending"),
        e(29, "Keuangan", "Jurnal Setting", "Setting jurnal, akun"),
        e(30, "Keuangan", "Bank", "Bank"),
        e(31, "Keuangan", "Nama Mata Uang", "Mata uang, perubahan kurs"),
        e(32, "Pengaturan", "Kurs Mata Uang", "Kurs mata uang"),
        e(33, "Keuangan", "Penyimpan Uang", "Penyimpan uang"),
        e(34, "Keuangan", "Laporan", "Laporan keuangan", "", true),
        e(35, "Gudang", "Item Barang", "Barang"),
        e(36, "Gudang", "Input Stok Barang", "Input stok"),
        e(37, "Gudang", "Penyesuaian Stok", "Saldo awal dan stock opname"),
        e(38, "Gudang", "Laporan", "Laporan barang", "", true),
        e(39, "Pengaturan", "Setting Program", "Setting program", "", false, true),
        e(40, "Setup", "Persyaratan", "Persyaratan"),
        e(41, "Customer Service", "Input Dokumen", "Input dokumen"),
        e(42, "Mitra", "Agen", "Mitra, jenis mitra, setting fee mitra"),
        e(43, "Mitra", "Booking", "Booking dan pembayaran booking"),
        e(44, "Mitra", "Pendaftaran dr Mitra", "Pendaftaran melalui mitra"),
        e(45, "Mitra", "Pembayaran Mitra", "Piutang dan pembayaran mitra"),
        e(46, "Mitra", "Laporan", "Laporan mitra", "", true),
        e(47, "Keuangan", "Biaya Luar", "Pembayaran biaya luar"),
        e(48, "Keuangan", "Bayar Pengeluaran", "Data pembayaran pengeluaran"),
        e(49, "Setup", "Maskapai", "Maskapai"),
        e(50, "Mitra", "Deposit Mitra", "Deposit mitra"),
        e(51, "Customer Service", "Pekerjaan", "Pekerjaan"),
        e(52, "Manifest", "Jenis Manifest", "Jenis manifest"),
        e(53, "Setup", "Propinsi", "Propinsi", "Lain-lain"),
        e(54, "Setup", "Kecamatan", "Data kecamatan", "Lain-lain"),
        e(55, "Setup", "Kelurahan", "Data kelurahan", "Lain-lain"),
        e(56, "Asuransi", "Permohonan Asuransi", "Permohonan dan serah terima asuransi"),
        e(57, "Asuransi", "Pengurusan Asuransi", "Pengurusan dan pengambilan asuransi"),
        e(58, "Layanan", "Layanan Travel", "Layanan travel, data perusahaan"),
        e(59, "Layanan", "Pembelian Layanan", "Pembelian layanan"),
        e(61, "Layanan", "Deposit Layanan", "Deposit layanan"),
        e(63, "Mitra", "Eliminasi Peserta", "Eliminasi peserta"),
        e(64, "Customer Service", "Pindah Paket", "Pindah paket"),
        e(65, "Keuangan", "Fee Marketing", "Fee marketing"),
        e(66, "Customer Service", "Impor Peserta", "Impor peserta dari lembar kerja"),
        e(67, "Customer Service", "Pengingat", "Pengingat cicilan, paspor, dokumen, kuota dan pembukuan"),
        e(68, "Keuangan", "Ringkasan", "Ringkasan grafik pendaftaran, piutang, pembayaran, keberangkatan dan kas", "", true),
        e(69, "Pengaturan", "Audit", "Daftar audit: jejak perubahan dokumen, hak dan pengaturan", "", true),
        e(70, "Customer Service", "Tabungan Peserta", "Tabungan peserta: setoran, penarikan, pemakaian untuk pendaftaran"),
        e(71, "Customer Service", "Cek Medis", "Cek medis dan vaksinasi peserta"),
    };
}

} // namespace

const std::vector<MenuEntry> &MenuCatalogue()
{
    // A function-local static, so the vector is built on the first call and lives to program end,
    // together with the pointers FindMenuEntry returns into it. C++11 makes that first build
    // thread-safe.
    static const std::vector<MenuEntry> catalogue = build();
    return catalogue;
}

const MenuEntry *FindMenuEntry(int index)
{
    // A linear scan over the 70 entries. It returns a pointer into the static vector, or nullptr
    // for an index without an entry, such as 60, 62 or anything above 71.
    for (const MenuEntry &entry : MenuCatalogue())
        if (entry.index == index)
            return &entry;
    return nullptr;
}

QStringList MenuPages()
{
    // This list, not the catalogue, sets the page order of the level form. Every page used by an
    // entry appears in it.
    return {QStringLiteral("Akses Pengguna"), QStringLiteral("Customer Service"), QStringLiteral("Manifest"),
            QStringLiteral("Pemberangkatan"), QStringLiteral("Setup"), QStringLiteral("Keuangan"),
            QStringLiteral("Gudang"), QStringLiteral("Mitra"), QStringLiteral("Asuransi"), QStringLiteral("Layanan"),
            QStringLiteral("Pengaturan")};
}

bool MenuIndexStorable(int index)
{
    // A range check only, so 60 and 62 pass without a catalogue entry. Indexes below 64 go to the
    // sets and those from 64 to MenuIndexCount - 1 go to userlevelhak; negative indexes and
    // MenuIndexCount itself fail.
    return index >= 0 && index < MenuIndexCount;
}
