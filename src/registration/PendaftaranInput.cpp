/*
 * Describes the registration and its four kinds of lines as field sets (column name, member,
 * label, a number and flags) that JSON reading and writing and validation work from, and adds the
 * relationships the form offers, the per-currency totals and the month text of a departure. The
 * registration's set ties the heirs, other costs and facilities in as line details through
 * DetailOf; the passport gets a detail of its own that treats it as one object. Each set and the
 * list is a function-local static, built on the first call and returned by reference afterwards.
 */
#include "registration/PendaftaranInput.h"

#include "units/Formats.h"

#include <algorithm>

namespace {

// The passport is one object in JSON ("paspor": {...} or null): a
// registration links at most the pilgrim's latest passport.
TDetail<TPendaftaranInput> pasporDetail()
{
    // The detail works on the `paspor` vector but maps it to a single JSON value instead of an
    // array.
    TDetail<TPendaftaranInput> detail;
    detail.table = QStringLiteral("paspor");
    // Clears first, so a null "paspor" leaves the registration without a passport; anything else
    // that is not an object (an array, a string) is refused naming "paspor". An object becomes the
    // only entry.
    detail.readJson = [](TPendaftaranInput &in, const TJson &value) {
        in.paspor.clear();
        if (value.isNull())
            return;
        if (!value.isObject())
            throw EValidation(QStringLiteral("\"paspor\" harus berupa objek"), QStringLiteral("paspor"));
        TPendaftarPaspor paspor;
        ReadJson(paspor, value, PendaftarPasporFields());
        in.paspor.push_back(paspor);
    };
    // Only the first entry is written; an empty vector gives null, so the JSON never holds an
    // array.
    detail.writeJson = [](const TPendaftaranInput &in) {
        return in.paspor.empty() ? TJson::null() : WriteJson(in.paspor.front(), PendaftarPasporFields());
    };
    // readJson never leaves more than one entry, so the size check catches a vector filled some
    // other way; each entry is then checked against the passport fields under "paspor".
    detail.validate = [](const TPendaftaranInput &in) {
        Check(in.paspor.size() <= 1, QStringLiteral("Paspor terakhir hanya satu"), QStringLiteral("paspor"));
        for (const TPendaftarPaspor &paspor : in.paspor)
            ValidateFields(paspor, PendaftarPasporFields(), QStringLiteral("paspor"));
    };
    return detail;
}

} // namespace

// Name and birth date carry ffRequired; relationship and remark do not.
const TFieldSet<TPendaftarWaris> &PendaftarWarisFields()
{
    static const TFieldSet<TPendaftarWaris> set{
        QStringLiteral("pendaftarwaris"),
        {
            {QStringLiteral("nama"), &TPendaftarWaris::nama, QStringLiteral("Nama ahli waris"), 60, ffRequired},
            {QStringLiteral("tgllahir"), &TPendaftarWaris::tglLahir, QStringLiteral("Tanggal lahir ahli waris"), 0, ffRequired},
            {QStringLiteral("hubungan"), &TPendaftarWaris::hubungan, QStringLiteral("Hubungan ahli waris"), 20},
            {QStringLiteral("keterangan"), &TPendaftarWaris::keterangan, QStringLiteral("Keterangan ahli waris"), 100},
        },
        {}};
    return set;
}

// `nama` and `jenis` carry ffNoWrite, matching the header's note that they come from the item and
// are only shown.
const TFieldSet<TPendaftarBiayaLain> &PendaftarBiayaLainFields()
{
    static const TFieldSet<TPendaftarBiayaLain> set{
        QStringLiteral("pendaftarbiayalain"),
        {
            {QStringLiteral("idbiayalain"), &TPendaftarBiayaLain::idBiayaLain, QStringLiteral("Biaya lain"), 0, ffRequired},
            {QStringLiteral("nama"), &TPendaftarBiayaLain::nama, QStringLiteral("Keterangan"), 0, ffNoWrite},
            {QStringLiteral("kodeuang"), &TPendaftarBiayaLain::kodeUang, QStringLiteral("Uang"), 3},
            {QStringLiteral("biaya"), &TPendaftarBiayaLain::biaya, QStringLiteral("Biaya")},
            {QStringLiteral("potongan"), &TPendaftarBiayaLain::potongan, QStringLiteral("Potongan")},
            {QStringLiteral("kurs"), &TPendaftarBiayaLain::kurs, QStringLiteral("Kurs")},
            {QStringLiteral("jenis"), &TPendaftarBiayaLain::jenis, QStringLiteral("Jenis"), 0, ffNoWrite},
        },
        {}};
    return set;
}

// `qtyDiberikanAwal` has no entry here, so it never passes through this set; `qtyStok` and `nama`
// carry ffNoWrite.
const TFieldSet<TPendaftarFasilitas> &PendaftarFasilitasFields()
{
    static const TFieldSet<TPendaftarFasilitas> set{
        QStringLiteral("pendaftarfasilitas"),
        {
            {QStringLiteral("idbarang"), &TPendaftarFasilitas::idBarang, QStringLiteral("Nama Barang"), 0, ffRequired},
            {QStringLiteral("nama"), &TPendaftarFasilitas::nama, QStringLiteral("Nama Barang"), 0, ffNoWrite},
            {QStringLiteral("qty"), &TPendaftarFasilitas::qty, QStringLiteral("Qty")},
            {QStringLiteral("qtyfasilitas"), &TPendaftarFasilitas::qtyFasilitas, QStringLiteral("Fasilitas")},
            {QStringLiteral("qtydiberikan"), &TPendaftarFasilitas::qtyDiberikan, QStringLiteral("Qty Diberikan")},
            {QStringLiteral("qtystok"), &TPendaftarFasilitas::qtyStok, QStringLiteral("Stok"), 0, ffNoWrite},
        },
        {}};
    return set;
}

// `idPaspor` and `kota` carry ffNoWrite; every other passport field carries ffRequired.
const TFieldSet<TPendaftarPaspor> &PendaftarPasporFields()
{
    static const TFieldSet<TPendaftarPaspor> set{
        QStringLiteral("paspor"),
        {
            {QStringLiteral("idpaspor"), &TPendaftarPaspor::idPaspor, QStringLiteral("Paspor"), 0, ffNoWrite},
            {QStringLiteral("nomor"), &TPendaftarPaspor::nomor, QStringLiteral("Nomor Paspor"), 20, ffRequired},
            {QStringLiteral("nama"), &TPendaftarPaspor::nama, QStringLiteral("Nama Paspor"), 60, ffRequired},
            {QStringLiteral("tanggal"), &TPendaftarPaspor::tanggal, QStringLiteral("Tanggal Paspor"), 0, ffRequired},
            {QStringLiteral("tglberlaku"), &TPendaftarPaspor::tglBerlaku, QStringLiteral("Tanggal Berlaku Paspor"), 0, ffRequired},
            {QStringLiteral("idkota"), &TPendaftarPaspor::idKota, QStringLiteral("Kota paspor"), 0, ffRequired},
            {QStringLiteral("kota"), &TPendaftarPaspor::kota, QStringLiteral("Kota"), 0, ffNoWrite},
        },
        {}};
    return set;
}

// `nomorUsulan` and `idBooking` have no entry, so this set never carries them; `tanggal`, `nomor`,
// `tahunHajiUmroh` and `versi` carry ffNoWrite. The details follow in the order heirs, other
// costs, facilities, passport.
const TFieldSet<TPendaftaranInput> &PendaftaranFields()
{
    static const TFieldSet<TPendaftaranInput> set{
        QStringLiteral("pendaftaran"),
        {
            {QStringLiteral("idpendaftaran"), &TPendaftaranInput::id, QStringLiteral("Pendaftaran"), 0, ffKey},
            {QStringLiteral("tanggal"), &TPendaftaranInput::tanggal, QStringLiteral("Tanggal"), 0, ffNoWrite},
            {QStringLiteral("nomor"), &TPendaftaranInput::nomor, QStringLiteral("Nomor"), 30, ffNoWrite},
            {QStringLiteral("idkaryawan"), &TPendaftaranInput::idKaryawan, QStringLiteral("Karyawan"), 0, ffRequired},
            {QStringLiteral("idagen"), &TPendaftaranInput::idAgen, QStringLiteral("Mitra")},
            {QStringLiteral("idpeserta"), &TPendaftaranInput::idPeserta, QStringLiteral("Peserta"), 0, ffRequired},
            {QStringLiteral("idpakettravel"), &TPendaftaranInput::idPaketTravel, QStringLiteral("Paket"), 0, ffRequired},
            {QStringLiteral("idtipekamar"), &TPendaftaranInput::idTipeKamar, QStringLiteral("Tipe kamar"), 0, ffRequired},
            {QStringLiteral("pernahhajiumroh"), &TPendaftaranInput::pernahHajiUmroh, QStringLiteral("Pernah Haji/Umroh")},
            {QStringLiteral("tahunhajiumroh"), &TPendaftaranInput::tahunHajiUmroh, QStringLiteral("Tahun haji umroh"), 0,
             ffNoWrite},
            {QStringLiteral("blnthnberangkat"), &TPendaftaranInput::blnThnBerangkat,
             QStringLiteral("Bulan rencana keberangkatan"), 0, ffRequired},
            {QStringLiteral("kodeuangpaket"), &TPendaftaranInput::kodeUangPaket, QStringLiteral("Mata uang paket"), 3},
            {QStringLiteral("biayapaket"), &TPendaftaranInput::biayaPaket, QStringLiteral("Biaya paket perjalanan")},
            {QStringLiteral("kurspaket"), &TPendaftaranInput::kursPaket, QStringLiteral("Kurs")},
            {QStringLiteral("buatpaspor"), &TPendaftaranInput::buatPaspor, QStringLiteral("Permohonan Buat Paspor")},
            {QStringLiteral("hubungan"), &TPendaftaranInput::hubungan, QStringLiteral("Hubungan/Relasi"), 40},
            {QStringLiteral("ketentuanlain"), &TPendaftaranInput::ketentuanLain, QStringLiteral("Ketentuan Lain"), 80},
            {QStringLiteral("pembimbing"), &TPendaftaranInput::pembimbing, QStringLiteral("Pembimbing peserta")},
            {QStringLiteral("idpendaftaranonline"), &TPendaftaranInput::idPendaftaranOnline,
             QStringLiteral("Pendaftaran online")},
            {QStringLiteral("versi"), &TPendaftaranInput::versi, QStringLiteral("Versi"), 0, ffNoWrite},
        },
        {DetailOf(&TPendaftaranInput::waris, &PendaftarWarisFields),
         DetailOf(&TPendaftaranInput::biayaLain, &PendaftarBiayaLainFields),
         DetailOf(&TPendaftaranInput::fasilitas, &PendaftarFasilitasFields), pasporDetail()}};
    return set;
}

// A fixed list in the order the form offers it; the header notes that other values may be typed.
const QStringList &HubunganList()
{
    static const QStringList list{QStringLiteral("MAHROM"), QStringLiteral("SUAMI / ISTRI"), QStringLiteral("WIDOW"),
                                  QStringLiteral("WITHOUT"), QStringLiteral("WOG"), QStringLiteral("SENDIRI"),
                                  QStringLiteral("DOG MAHROM (BAPAK/ANAK)"), QStringLiteral("ANAK"),
                                  QStringLiteral("SAUDARA KANDUNG")};
    return list;
}

// Without a package currency (empty or blank) the result is empty, even when cost lines exist.
// Example: package USD 2000 at kursPaket, lines USD 100 less 20 and IDR 500000 give USD 2080 at
// kursPaket, then IDR 500000 at rateOf("IDR").
std::vector<TTotalBiaya> TotalBiaya(const TPendaftaranInput &in, const std::function<Decimal(const QString &)> &rateOf)
{
    std::vector<TTotalBiaya> totals;
    if (in.kodeUangPaket.trimmed().isEmpty())
        return totals;
    // The package entry takes kursPaket, not rateOf; a guide gets a zero amount yet still an entry
    // for the currency.
    totals.push_back({in.kodeUangPaket, in.pembimbing ? Decimal() : in.biayaPaket, in.kursPaket});
    // A guide's other-cost lines are never added.
    if (in.pembimbing)
        return totals;
    for (const TPendaftarBiayaLain &line : in.biayaLain) {
        // The blank test trims, but the match below compares the code exactly as stored.
        if (line.idBiayaLain.isNull() || line.kodeUang.trimmed().isEmpty())
            continue;
        auto total = std::find_if(totals.begin(), totals.end(), [&](const TTotalBiaya &t) { return t.kodeUang == line.kodeUang; });
        if (total == totals.end()) {
            totals.push_back({line.kodeUang, Decimal(), rateOf(line.kodeUang)});
            // push_back may reallocate and invalidate the iterator, so it is pointed again at the
            // new last entry.
            total = totals.end() - 1;
        }
        // A line with only a discount lowers its currency's total, which may then go below zero.
        total->biaya += line.biaya - line.potongan;
    }
    return totals;
}

// An invalid date gives an empty string; otherwise the month's long name from LongMonthName, a
// space and the year.
QString BulanTahun(const QDate &date)
{
    return date.isValid() ? QStringLiteral("%1 %2").arg(LongMonthName(date.month())).arg(date.year()) : QString();
}
