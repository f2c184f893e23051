/*
 * Holds the main window's action table and its button layout as two lists, each built once on
 * first use. A RibbonAction carries a name, the caption, a theme icon name, the rule that enables
 * it, a menu index and an optional shortcut and hint. A RibbonButton places one action, by name,
 * in a group of a page. FindRibbonAction turns a button's action name back into its entry.
 * RibbonPages derives the page titles from the button list in order of first appearance, and the
 * order of that list is also the order of groups and of buttons.
 */
#include "app/RibbonTable.h"

#include <QStringList>

namespace {

using R = RibbonRule;

// Names, icon names and shortcuts are read as Latin-1, while captions and hints are read as UTF-8.
// Entries that leave out the last arguments get a menu of -1 and an empty shortcut and hint.
RibbonAction a(const char *name, const char *caption, const char *icon, R rule, int menu = -1,
               const char *shortcut = "", const char *hint = "")
{
    // Brace initialisation fills the fields in declaration order (name, caption, iconName, rule,
    // menuIndex, shortcut, hint). If the struct's QString fields were reordered, they would be
    // filled wrongly without any compiler error.
    return {QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(icon), rule, menu,
            QString::fromLatin1(shortcut), QString::fromUtf8(hint)};
}

// This runs only once, from the static in RibbonActions.
std::vector<RibbonAction> buildActions()
{
    // Every View and Insert entry carries a menu index, and every Always, LoggedIn and LoggedOut
    // entry keeps -1; only _Login uses LoggedOut. Several entries share one index, for example 12
    // for _Kota, _Kecamatan and _Kelurahan, and 3 for _Pendaftaran, _DataPendaftaran and
    // _DataSuratRekom, so the action is identified by its name and not by its index. Captions
    // write a single "&" as "&&".
    return {
        a("_Login", "Login", "im-user", R::LoggedOut, -1, "Alt+I", "Login User"),
        a("_Logout", "Logout", "system-log-out", R::LoggedIn, -1, "Alt+O", "Logout User"),
        a("_SettingDB", "Setting Database", "network-server-database", R::Always, -1, "Shift+Ctrl+S"),
        a("_Setting", "Setting Program", "configure", R::Insert, 39, "Alt+P"),
        a("_SettingDBAkuntansi", "Setting Database Akuntansi", "server-database", R::Insert, 39, "Shift+Ctrl+A"),
        a("_Keluar", "Keluar", "application-exit", R::Always, -1, "Alt+X", "Menutup Aplikasi"),
        a("_User", "Operator/Hak Akses", "system-users", R::View, 0, "Alt+U"),
        a("_GantiPassword", "Ganti Password", "dialog-password", R::LoggedIn, -1, "", "Mengganti Password"),
        a("_UserLevel", "Level Akses", "object-locked", R::View, 1),
        a("_Karyawan", "Karyawan", "user-identity", R::View, 2, "Alt+E"),
        a("_Audit", "Audit", "view-history", R::View, 69, "", "Jejak perubahan dokumen, hak dan pengaturan"),
        a("_KotaTujuan", "Kota Tujuan", "globe", R::View, 22),
        a("_Hotel", "Hotel", "go-home", R::View, 23),
        a("_PaketPerjalanan", "Paket Perjalanan", "package", R::View, 25),
        a("_TipeKamar", "Tipe Kamar", "view-list-icons", R::View, 24),
        a("_Syarat", "Persyaratan", "mail-mark-task", R::View, 40),
        a("_Maskapai", "Maskapai", "compass", R::View, 49),
        a("_Kota", "Kota", "find-location", R::View, 12),
        a("_Pekerjaan", "Pekerjaan", "view-task", R::View, 51),
        a("_Propinsi", "Propinsi", "flag", R::View, 53),
        a("_Kecamatan", "Kecamatan", "tag-places", R::View, 12),
        a("_Kelurahan", "Kelurahan", "pin", R::View, 12),
        a("_Instansi", "Instansi", "institution", R::View, 10),
        a("_ItemBarang", "Item && Stok Barang", "package-x-generic", R::View, 35),
        a("_InputStok", "Input Stok", "archive-insert", R::Insert, 36),
        a("_StockOpn", "Saldo Awal && Stock Opname", "view-list-details", R::Insert, 37),
        a("_LapBarang", "Laporan Barang", "office-report", R::View, 38),
        a("_Peserta", "Data Peserta", "view-pim-contacts", R::View, 4),
        a("_ImporPeserta", "Impor Peserta", "document-import", R::Insert, 66, "", "Impor peserta dari lembar kerja mitra"),
        a("_Pendaftaran", "Daftar Baru", "contact-new", R::Insert, 3),
        a("_DataPendaftaran", "Data Pendaftaran", "view-list-text", R::View, 3),
        a("_EliminasiPeserta", "Eliminasi Peserta", "im-kick-user", R::View, 63),
        a("_Pembatalan", "Pembatalan", "edit-delete", R::Insert, 9),
        a("_BeriFasilitas", "Beri Fasilitas", "document-export", R::Insert, 7),
        a("_InputDokumen", "Input Dokumen", "document-sign", R::Insert, 41),
        a("_DataBeriFasilitas", "Data Fasilitas", "view-list-details", R::View, 7),
        a("_LapCS", "Laporan", "office-report", R::View, 14, "", "Laporan Customer Service"),
        a("_PiutangPeserta", "Data Piutang", "view-financial-list", R::View, 8),
        a("_PesertaBayar", "Bayar Piutang", "wallet-open", R::Insert, 8),
        a("_DataSuratRekom", "Data Surat Rekom", "view-pim-notes", R::View, 3),
        a("_TabunganPeserta", "Tabungan Peserta", "view-financial-account-savings", R::View, 70, "",
          "Setoran, penarikan dan pemakaian tabungan peserta"),
        a("_CekMedis", "Cek Medis", "applications-science", R::View, 71, "", "Cek medis dan vaksinasi peserta"),
        a("_DataBooking", "Booking", "view-calendar-list", R::View, 43),
        a("_Mitra", "Data Mitra", "user-others", R::View, 42),
        a("_MitraDeposit", "Deposit", "financial-account", R::View, 50),
        a("_SettingFeeMitra", "Setting Fee Mitra", "taxes-finances", R::View, 42),
        a("_MitraDaftar", "Daftar Baru", "user-group-new", R::Insert, 44),
        a("_DataMitraDaftar", "Data Pendaftaran", "view-list-text", R::View, 44),
        a("_PiutangMitra", "Piutang Mitra", "view-financial-list", R::View, 45),
        a("_MitraBayarPerPaket", "Bayar Per Paket", "wallet-open", R::Insert, 43),
        a("_MitraBayarPerPeserta", "Bayar Per Peserta", "wallet-open", R::Insert, 45),
        a("_LapMitra", "Laporan", "office-report", R::View, 46),
        a("_Deposit", "Deposit", "financial-account", R::Insert, 61),
        a("_Layanan", "Layanan", "view-pim-journal", R::View, 58),
        a("_Pembelian", "Pembelian", "document-new", R::View, 59),
        a("_Penjadwalan", "Penjadwalan", "view-calendar-week", R::Insert, 19),
        a("_Jadwal", "Data Jadwal", "view-calendar-list", R::View, 19),
        a("_RoomingList", "Rooming List", "view-calendar-agenda", R::Insert, 21),
        a("_Pemberangkatan", "Pemberangkatan", "go-jump", R::Insert, 20),
        a("_DataRoomingList", "Data Rooming List", "view-list-details", R::View, 21),
        a("_DataPemberangkatan", "Data Pemberangkatan", "view-list-text", R::Insert, 20),
        a("_UrusPaspor", "Urus Paspor", "view-task-add", R::Insert, 15),
        a("_HasilPaspor", "Ambil Paspor", "dialog-ok-apply", R::Insert, 15),
        a("_DataUrusPaspor", "Data Paspor", "view-list-details", R::View, 15),
        a("_UpdatePaspor", "Update Paspor", "document-edit", R::Insert, 5),
        a("_UpdateVisa", "Update Visa", "document-edit", R::Insert, 6),
        a("_DataManifest", "Data Manifest", "view-list-text", R::View, 17),
        a("_BuatManifest", "Buat Manifest", "document-new", R::Insert, 17),
        a("_JenisManifest", "Jenis Manifest", "view-form", R::View, 52),
        a("_UrusVisa", "Urus Visa", "view-task-add", R::Insert, 16),
        a("_HasilVisa", "Ambil Visa", "dialog-ok-apply", R::Insert, 16),
        a("_DataUrusVisa", "Pengurusan Visa", "view-list-details", R::View, 16),
        a("_LapManifest", "Laporan", "office-report", R::View, 18),
        a("_DataPermohonanPaspor", "Mohon Paspor", "identity", R::View, 10),
        a("_DataPermohonanVisa", "Mohon Visa", "mail-mark-task", R::View, 11),
        a("_DataPermohonanAsuransi", "Mohon Asuransi", "document-properties", R::View, 11),
        a("_UrusAsuransi", "Urus Asuransi", "view-task-add", R::Insert, 57),
        a("_HasilAsuransi", "Ambil Asuransi", "dialog-ok-apply", R::Insert, 57),
        a("_DataUrusAsuransi", "Pengurusan Asuransi", "view-list-details", R::View, 57),
        a("_JurnalPending", "Data Jurnal", "view-financial-list", R::View, 28),
        a("_JurnalSetting", "Jurnal Setting", "configure", R::View, 29),
        a("_MataUang", "Nama Mata Uang", "format-currency", R::View, 31),
        a("_Penyimpan", "Penyimpan Kas", "view-bank", R::View, 33),
        a("_Kurs", "Kurs", "view-currency-list", R::View, 32),
        a("_BiayaLain", "Biaya && Diskon Paket", "percent", R::View, 13),
        a("_FeeMarketing", "Fee Marketing", "taxes-finances", R::View, 65),
        a("_BiayaLuar", "Biaya Keluar", "view-financial-list", R::View, 13),
        a("_DataBayarBiayaLuar", "Data Pengeluaran", "view-list-text", R::View, 48),
        a("_BayarBiayaLuar", "Bayar Pengeluaran", "wallet-open", R::Insert, 47),
        a("_Akuntansi", "Akuntansi", "office-chart-line", R::LoggedIn),
        a("_LapKeuangan", "Laporan", "office-report", R::View, 34),
        a("_Pengingat", "Pengingat", "view-calendar-upcoming-events", R::View, 67, "", "Pengingat: cicilan, paspor, dokumen, kuota, pembukuan"),
        a("_Ringkasan", "Ringkasan", "office-chart-bar", R::View, 68, "", "Ringkasan agen dalam grafik"),
        a("_About", "Tentang", "help-about", R::Always, -1, "F1", "Tentang Aplikasi"),
        a("_help", "Bantuan", "help-contents", R::Always, -1, "", "Panduan Aplikasi"),
    };
}

std::vector<RibbonButton> buildButtons()
{
    // The buttons are collected in call order, and that order alone decides the order of pages, of
    // groups within a page and of buttons within a group.
    std::vector<RibbonButton> b;
    // add appends one entry per action name, all sharing the same page and group; an empty list
    // adds nothing.
    auto add = [&b](const char *page, const char *group, std::initializer_list<const char *> actions) {
        for (const char *action : actions)
            b.push_back({QString::fromUtf8(page), QString::fromUtf8(group), QString::fromLatin1(action)});
    };
    // Akses Pengguna is added first, so it is the first title that RibbonPages returns.
    add("Akses Pengguna", "Login User", {"_Login", "_Logout"});
    add("Akses Pengguna", "Pengaturan", {"_SettingDB", "_Setting", "_SettingDBAkuntansi"});
    // _Keluar sits in a group whose title is the empty string, which is distinct from every named
    // group. It comes after Pengaturan and before Data Pengguna.
    add("Akses Pengguna", "", {"_Keluar"});
    add("Akses Pengguna", "Data Pengguna", {"_User", "_GantiPassword", "_UserLevel"});
    add("Akses Pengguna", "Karyawan", {"_Karyawan"});
    add("Akses Pengguna", "Pengawasan", {"_Audit"});
    add("Setup", "Setup Paket Perjalanan",
        {"_KotaTujuan", "_Hotel", "_PaketPerjalanan", "_TipeKamar", "_Syarat", "_Maskapai", "_Kota", "_Pekerjaan",
         "_Propinsi", "_Kecamatan", "_Kelurahan", "_Instansi"});
    add("Gudang", "Data Barang", {"_ItemBarang", "_InputStok", "_StockOpn"});
    add("Gudang", "Laporan", {"_LapBarang"});
    // _Peserta, _ImporPeserta and _EliminasiPeserta are placed on the Mitra page as well. One
    // action name can be placed several times, and each placement is its own entry.
    add("CS", "Pendaftaran Langsung", {"_Peserta", "_ImporPeserta", "_Pendaftaran", "_DataPendaftaran", "_EliminasiPeserta"});
    add("CS", "Pencatatan", {"_Pembatalan", "_BeriFasilitas", "_InputDokumen", "_DataBeriFasilitas"});
    // Group titles are kept exactly as written, so "laporan" here and "Laporan" on other pages are
    // different strings.
    add("CS", "laporan", {"_LapCS"});
    // _Pengingat is placed both here and in the Laporan group of Keuangan.
    add("CS", "Piutang Peserta", {"_PiutangPeserta", "_PesertaBayar", "_Pengingat"});
    add("CS", "Surat Rekom", {"_DataSuratRekom"});
    add("CS", "Tabungan && Kesehatan", {"_TabunganPeserta", "_CekMedis"});
    add("Mitra", "Booking", {"_DataBooking"});
    add("Mitra", "Data Mitra", {"_Mitra", "_MitraDeposit", "_SettingFeeMitra"});
    // This group uses the same three CS actions, with _MitraDaftar and _DataMitraDaftar in the
    // places of _Pendaftaran and _DataPendaftaran.
    add("Mitra", "Pendaftaran melalui Mitra",
        {"_Peserta", "_ImporPeserta", "_MitraDaftar", "_DataMitraDaftar", "_EliminasiPeserta"});
    // It holds the same four actions as the CS Pencatatan group, but with _InputDokumen before
    // _BeriFasilitas.
    add("Mitra", "Pencatatan", {"_Pembatalan", "_InputDokumen", "_BeriFasilitas", "_DataBeriFasilitas"});
    add("Mitra", "Piutang && Pembayaran Mitra", {"_PiutangMitra", "_MitraBayarPerPaket", "_MitraBayarPerPeserta"});
    add("Mitra", "Laporan", {"_LapMitra"});
    add("Mitra", "Surat Rekom", {"_DataSuratRekom"});
    add("Layanan", "Persediaan", {"_Deposit", "_Layanan"});
    add("Layanan", "Layanan Travel", {"_Pembelian"});
    add("Pemberangkatan", "Penjadwalan",
        {"_Penjadwalan", "_Jadwal", "_RoomingList", "_Pemberangkatan", "_DataRoomingList", "_DataPemberangkatan"});
    add("Manifest", "Pengurusan Paspor", {"_UrusPaspor", "_HasilPaspor", "_DataUrusPaspor", "_UpdatePaspor", "_UpdateVisa"});
    add("Manifest", "Buat Manifest", {"_DataManifest", "_BuatManifest", "_JenisManifest"});
    add("Manifest", "Pengurusan Visa", {"_UrusVisa", "_HasilVisa", "_DataUrusVisa"});
    add("Manifest", "laporan", {"_LapManifest"});
    add("Manifest", "Permohonan", {"_DataPermohonanPaspor", "_DataPermohonanVisa"});
    // Asuransi is the ninth distinct page, and Keuangan and Bantuan are the tenth and eleventh. A
    // ribbon built in this order gives Alt+1 to Alt+9 only to the first nine pages.
    add("Asuransi", "Pengurusan Asuransi", {"_DataPermohonanAsuransi", "_UrusAsuransi", "_HasilAsuransi", "_DataUrusAsuransi"});
    add("Keuangan", "Jurnal Pending", {"_JurnalPending", "_JurnalSetting"});
    add("Keuangan", "Master data keuangan", {"_MataUang", "_Penyimpan", "_Kurs"});
    add("Keuangan", "Biaya && Potongan", {"_BiayaLain", "_FeeMarketing"});
    add("Keuangan", "Pembayaran biaya keluar", {"_BiayaLuar", "_DataBayarBiayaLuar", "_BayarBiayaLuar"});
    add("Keuangan", "Akuntansi", {"_Akuntansi"});
    // _Pengingat appears here as a second placement of the same action.
    add("Keuangan", "Laporan", {"_LapKeuangan", "_Ringkasan", "_Pengingat"});
    add("Bantuan", "Panduan Aplikasi", {"_About", "_help"});
    // Every action name used above has an entry in buildActions, so FindRibbonAction finds each
    // one.
    return b;
}

} // namespace

const std::vector<RibbonAction> &RibbonActions()
{
    // A function-local static is initialised only once, on the first call, and C++ makes that
    // initialisation thread-safe. The returned reference, and pointers into the vector, stay valid
    // until the program ends.
    static const std::vector<RibbonAction> actions = buildActions();
    return actions;
}

const RibbonAction *FindRibbonAction(const QString &name)
{
    // This is a linear search that returns the first entry whose name matches exactly, case
    // included, or nullptr when none matches.
    for (const RibbonAction &action : RibbonActions())
        if (action.name == name)
            return &action;
    return nullptr;
}

const std::vector<RibbonButton> &RibbonButtons()
{
    // This list is built once, like the actions, and keeps the order of the add calls.
    static const std::vector<RibbonButton> buttons = buildButtons();
    return buttons;
}

QStringList RibbonPages()
{
    QStringList pages;
    // Only the first appearance of each page is kept. For the current table the result is: Akses
    // Pengguna, Setup, Gudang, CS, Mitra, Layanan, Pemberangkatan, Manifest, Asuransi, Keuangan,
    // Bantuan. The list is rebuilt on every call, with a contains() check for each button.
    for (const RibbonButton &b : RibbonButtons())
        if (!pages.contains(b.page))
            pages << b.page;
    return pages;
}
