/*
 * Builds the report catalogue once, on first use, into a static vector, adding the
 * customer-service, partner, manifest, financial and goods reports in that order and, within each
 * form, in ascending index. All lookups scan that vector linearly: by form, by form and index, or
 * by a typed name. Because the vector never changes after it is built, the pointers and references
 * handed out by these lookups stay valid for the rest of the program. The form table is indexed by
 * the TLapForm value, so its rows must keep the enum's order.
 */
#include "agencyreports/LapCatalogue.h"

#include "access/MenuIndex.h"
#include "agencyreports/LapAgenData.h"
#include "agencyreports/LapBarangReports.h"
#include "agencyreports/LapCSData.h"
#include "agencyreports/LapKeuanganData.h"
#include "agencyreports/LapManifestData.h"
#include "units/KxErrors.h"

namespace {

// The reports both the customer-service form and the partner form offer,
// with the partner form's differences.
void addSharedEntries(std::vector<TLapEntry> &list, TLapForm form)
{
    const bool cs = form == lfCS;
    const QString prefix = cs ? QStringLiteral("LapCS") : QStringLiteral("LapAgen");
    // The partner form requires only the package of these (and the city);
    // an empty participant box there simply matches nothing.
    const unsigned paketPeserta = cs ? (lpPeserta | lpPaket) : lpPaket;
    // The template file gets the form's prefix, so "PesertaPerKota.fr3" becomes
    // "LapCSPesertaPerKota.fr3" for the customer-service form or "LapAgenPesertaPerKota.fr3" for
    // the partner form.
    auto add = [&](int index, const char *caption, unsigned panels, unsigned required, const char *file, TLapBuilder build) {
        list.push_back({form, index, QString::fromUtf8(caption), panels, required, prefix + QString::fromLatin1(file),
                        std::move(build)});
    };
    // Neither form gets an index 1 here, so FindLapEntry returns nullptr for it.
    add(0, "Data Peserta per Kota", lpKota, lpKota, "PesertaPerKota.fr3", LapCSData::pesertaPerKota);
    // The captured cs flag gives hp and telp to the customer-service form's rows only.
    add(2, "Data Peserta per Paket Perjalanan", lpTanggal | lpPaket, lpPaket, "PesertaPerPaketPerjalanan.fr3",
        [cs](TKxConnection &c, const TLapInput &in) { return LapCSData::pesertaPerPaket(c, in, cs); });
    add(3, "Data Pembatalan", lpTanggal | lpPaket, lpPaket, "DataPembatalan.fr3", LapCSData::pembatalan);
    add(4, "Data Penyerahan Fasilitas", lpPeserta | lpPaket, paketPeserta, "DataPenyerahanFasilitas.fr3",
        LapCSData::penyerahanFasilitas);
    // Both forms use index 5 and the same template name, but the customer-service form shows only
    // the package panel and runs the stored routine, while the partner form also shows the
    // participant panel and runs a plain statement.
    if (cs)
        add(5, "Data Penyerahan Dokumen", lpPaket, lpPaket, "DataPenyerahanDokumen.fr3", LapCSData::penyerahanDokumenCS);
    else
        add(5, "Data Penyerahan Dokumen", lpPeserta | lpPaket, lpPaket, "DataPenyerahanDokumen.fr3",
            LapCSData::penyerahanDokumenAgen);
    add(6, "Angsuran per Peserta", lpPeserta | lpPaket, paketPeserta, "AngsuranPerPeserta.fr3", LapCSData::angsuranPerPeserta);
    add(7, "Piutang per Peserta", lpPeserta | lpPaket, paketPeserta, "PiutangPerPeserta.fr3", LapCSData::piutangPerPeserta);
}

// LapEntries promises index order but only filters, so within each form the add calls must stay in
// ascending index order.
std::vector<TLapEntry> buildCatalogue()
{
    std::vector<TLapEntry> list;
    auto add = [&](TLapForm form, int index, const char *caption, unsigned panels, unsigned required, const char *file,
                   TLapBuilder build) {
        list.push_back({form, index, QString::fromUtf8(caption), panels, required, QString::fromLatin1(file), std::move(build)});
    };

    addSharedEntries(list, lfCS);
    // The single-date panel is not a filter, so this report requires nothing.
    add(lfCS, 8, "Piutang Peserta per Tanggal Keberangkatan", lpTanggalTunggal, 0, "LapCSPiutangPesertaPerTanggal.fr3",
        LapCSData::piutangPerTanggal);

    addSharedEntries(list, lfAgen);
    add(lfAgen, 8, "Perolehan Fee Mitra", lpTanggal | lpAgen, 0, "LapAgenFeeAgen.fr3", LapAgenData::feeMitra);
    add(lfAgen, 9, "Data Peserta Per Agen", lpPaket | lpAgen, lpAgen, "LapPesertaPerAgen.fr3", LapAgenData::pesertaPerAgen);
    add(lfAgen, 10, "Data Piutang Agen", lpAgen, lpAgen, "LapAgenPiutang.fr3", LapAgenData::piutangAgen);
    add(lfAgen, 11, "Data Deposit Agen", lpTanggal | lpAgen, lpAgen, "LapAgenDeposit.fr3", LapAgenData::depositAgen);

    add(lfManifest, 0, "Data Paspor Peserta per Paket Perjalanan", lpPaket, lpPaket, "LapManifestDataPasporPerPaket.fr3",
        LapManifestData::pasporPerPaket);
    add(lfManifest, 1, "Data Visa Peserta per Paket Perjalanan", lpPaket, lpPaket, "LapManifestDataVisaPerPaket.fr3",
        LapManifestData::visaPerPaket);
    add(lfManifest, 2, "Permohonan Pengurusan Paspor", lpTanggal, 0, "LapManifestMohonUrusPaspor.fr3",
        LapManifestData::mohonUrusPaspor);
    add(lfManifest, 3, "Permohonan Pengurusan Visa", lpTanggal, 0, "LapManifestMohonUrusVisa.fr3", LapManifestData::mohonUrusVisa);
    add(lfManifest, 4, "Riwayat Paspor per Peserta", lpPeserta, lpPeserta, "LapManifestRiwayatPasporPerPeserta.fr3",
        LapManifestData::riwayatPaspor);
    add(lfManifest, 5, "Riwayat Visa per Peserta", lpPeserta, lpPeserta, "LapManifestRiwayatVisaPerPeserta.fr3",
        LapManifestData::riwayatVisa);

    // The financial reports start at index 1, which matches that form's defaultIndex in LapForms.
    add(lfKeuangan, 1, "Laporan Pendapatan", lpTanggal | lpStatus, 0, "LapPendapatanDanBiaya.fr3", LapKeuanganData::pendapatan);
    add(lfKeuangan, 2, "Rekapitulasi Pemasukan", lpPaket, 0, "RekapitulasiPemasukan.fr3", LapKeuanganData::rekapPemasukan);

    AddLapBarangEntries(list);
    return list;
}

// Removes every '&', so "&Data" becomes "Data" and "&&" vanishes entirely.
QString withoutAccelerator(const QString &caption)
{
    return QString(caption).remove(QLatin1Char('&'));
}

// Trims both names and ignores letter case, so " data pembatalan" equals "Data Pembatalan".
bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

const std::vector<TLapFormInfo> &LapForms()
{
    // LapFormInfo indexes this table by the TLapForm value, so the rows must stay in enum order.
    // The manifest form shares the "LapCS" alias.
    static const std::vector<TLapFormInfo> forms = {
        {lfCS, QStringLiteral("TfrmLapCS"), QStringLiteral("Laporan Customer Service"), QStringLiteral("_LapCS"), miLaporanCS,
         QStringLiteral("LapCS"), 0},
        {lfAgen, QStringLiteral("TfrmLapAgen"), QStringLiteral("Laporan Kemitraan"), QStringLiteral("_LapMitra"), miLaporanMitra,
         QStringLiteral("LapAgen"), 0},
        {lfManifest, QStringLiteral("TfrmLapManifest"), QStringLiteral("Laporan Manifest"), QStringLiteral("_LapManifest"),
         miLaporanManifest, QStringLiteral("LapCS"), 0},
        {lfKeuangan, QStringLiteral("TfrmLapKeuangan"), QStringLiteral("Laporan Keuangan"), QStringLiteral("_LapKeuangan"),
         miLaporanKeuangan, QStringLiteral("LapKeuangan"), 1},
        {lfBarang, QStringLiteral("TfrmLapBarang"), QStringLiteral("Laporan Barang"), QStringLiteral("_LapBarang"), miLaporanBarang,
         QStringLiteral("LapBarang"), 0},
    };
    return forms;
}

const TLapFormInfo &LapFormInfo(TLapForm form)
{
    return LapForms()[std::size_t(form)];
}

const TLapFormInfo &TLapEntry::formInfo() const
{
    return LapFormInfo(form);
}

QString TLapEntry::templateName() const
{
    // For example "LapCSPesertaPerKota.fr3" gives "LapCSPesertaPerKota"; the extension check
    // ignores case, and a name without ".fr3" is returned unchanged.
    return templateFile.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive) ? templateFile.chopped(4) : templateFile;
}

QString TLapEntry::listName() const
{
    // Qualifies the caption only when another form has an entry of equal caption; for example
    // "Data Pembatalan" is offered by both the customer-service and partner forms, so it becomes
    // "Laporan Customer Service/Data Pembatalan" or "Laporan Kemitraan/Data Pembatalan".
    for (const TLapEntry &other : LapCatalogue()) {
        if (other.form != form && sameName(withoutAccelerator(other.caption), withoutAccelerator(caption)))
            return formInfo().caption + QLatin1Char('/') + withoutAccelerator(caption);
    }
    return withoutAccelerator(caption);
}

const std::vector<TLapEntry> &LapCatalogue()
{
    // A function-local static is built once, even with concurrent first calls, which is what keeps
    // the returned addresses fixed.
    static const std::vector<TLapEntry> catalogue = buildCatalogue();
    return catalogue;
}

std::vector<const TLapEntry *> LapEntries(TLapForm form)
{
    std::vector<const TLapEntry *> entries;
    // The result follows catalogue order, which is the index order only because buildCatalogue
    // adds each form's entries in ascending index.
    for (const TLapEntry &e : LapCatalogue()) {
        if (e.form == form)
            entries.push_back(&e);
    }
    return entries;
}

const TLapEntry *FindLapEntry(TLapForm form, int index)
{
    for (const TLapEntry &e : LapCatalogue()) {
        if (e.form == form && e.index == index)
            return &e;
    }
    return nullptr;
}

const TLapEntry &FindLapEntryByName(const QString &typed)
{
    // A match on the qualified caption, the template name or the template file returns the first
    // such entry at once. A bare caption match is only collected and is accepted when exactly one
    // entry has it: "Rekapitulasi Pemasukan" resolves, while "Data Pembatalan" matches two forms
    // and raises the candidates message.
    const QString name = typed.trimmed();
    std::vector<const TLapEntry *> byCaption;
    for (const TLapEntry &e : LapCatalogue()) {
        const QString caption = withoutAccelerator(e.caption);
        if (sameName(e.formInfo().caption + QLatin1Char('/') + caption, name) || sameName(e.templateName(), name)
            || sameName(e.templateFile, name))
            return e;
        if (sameName(caption, name))
            byCaption.push_back(&e);
    }
    if (byCaption.size() == 1)
        return *byCaption.front();
    if (byCaption.empty())
        throw EValidation(QStringLiteral("Laporan \"%1\" tidak dikenal. Lihat daftarnya dengan: jelavactl report --list").arg(name));
    // Candidates are listed in catalogue order, each already qualified so it can be typed back as
    // is.
    QStringList candidates;
    for (const TLapEntry *e : byCaption)
        candidates << QStringLiteral("\"%1/%2\"").arg(e->formInfo().caption, withoutAccelerator(e->caption));
    throw EValidation(QStringLiteral("Laporan \"%1\" ada di beberapa form; sebutkan salah satunya: %2")
                          .arg(name, candidates.join(QStringLiteral(", "))));
}

QString LapPanelCaption(TLapPanel panel)
{
    // Only the four filter panels have captions; lpTanggal, lpTanggalTunggal, lpStatus and
    // combined bits give an empty string.
    switch (panel) {
    case lpKota: return QStringLiteral("Kota");
    case lpPaket: return QStringLiteral("Paket Perjalanan");
    case lpPeserta: return QStringLiteral("Peserta");
    case lpAgen: return QStringLiteral("Mitra");
    default: return QString();
    }
}

QString LapPanelField(TLapPanel panel)
{
    // Uses the same four cases as LapPanelCaption; any other value gives an empty field name.
    switch (panel) {
    case lpKota: return QStringLiteral("kota");
    case lpPaket: return QStringLiteral("paket");
    case lpPeserta: return QStringLiteral("peserta");
    case lpAgen: return QStringLiteral("agen");
    default: return QString();
    }
}
