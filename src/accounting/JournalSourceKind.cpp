/*
 * Builds, once, the table of journal source kinds and looks entries up in it by kind code or by
 * source name. Each entry ties a kind to its pending-list name, its menu caption, the table whose
 * row is marked posted, that table's key columns and the account settings the kind needs. Both
 * lookups scan the table and return pointers into the function-local static vector, which is const
 * and built only once, so the pointers stay valid for the rest of the program.
 */
#include "accounting/JournalSourceKind.h"

const std::vector<TJournalSource> &JournalSources()
{
    // Only converts the C strings: name and table as Latin-1, the caption as UTF-8 so its text
    // keeps any non-ASCII letters; the key and setting lists are moved into the entry.
    auto s = [](int kind, const char *name, const char *caption, const char *table, QStringList keys,
                std::vector<int> settings) {
        return TJournalSource{kind, QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(table),
                              std::move(keys), std::move(settings)};
    };
    // Key lists shared by several kinds: pendaftaran, pendaftarbatal and daftardariagen all key by
    // idpendaftaran, even though the cancellation's table is pembatalan.
    const QStringList idPendaftaran{QStringLiteral("idpendaftaran")};
    const QStringList idPendaftarBayar{QStringLiteral("idpendaftarbayar")};
    const QStringList idPaspor{QStringLiteral("idpermohonanpaspor")};
    const QStringList idVisa{QStringLiteral("idpermohonanvisa")};
    const QStringList idAsuransi{QStringLiteral("idpermohonanasuransi")};
    // Setting lists shared by related kinds: direct registrations and their installments need 1,
    // 23, 2 to 5, 11 and 12; partner ones 6 to 12, so 11 and 12 are in both; passports, visas and
    // insurance take four each.
    const std::vector<int> direct{1, 23, 2, 3, 4, 5, 11, 12};
    const std::vector<int> partner{6, 7, 8, 9, 10, 11, 12};
    const std::vector<int> passport{15, 16, 17, 18};
    const std::vector<int> visa{19, 20, 21, 22};
    const std::vector<int> insurance{25, 26, 27, 28};
    // Built on the first call only; the locals above serve just this construction. The order is
    // the menu order: indexes 0 to 6 (pendaftaran to bayarbiaya) are the first column, and index
    // 14 (mohonasuransi) starts the third part. bayarbiaya needs no setting, and feemarketing is
    // the only kind keyed by two columns.
    static const std::vector<TJournalSource> sources{
        s(jskPendaftaran, "pendaftaran", "Pendaftaran Peserta Langsung", "pendaftaran", idPendaftaran, direct),
        s(jskPendaftarBayar, "pendaftarbayar", "Pembayaran Angsuran Peserta", "pendaftarbayar", idPendaftarBayar,
          direct),
        s(jskPendaftarBatal, "pendaftarbatal", "Pembatalan Peserta", "pembatalan", idPendaftaran, {13, 14}),
        s(jskDaftarDariAgen, "daftardariagen", "Pendaftaran melalui Agen", "pendaftaran", idPendaftaran, partner),
        s(jskAgenBayarPerPeserta, "agenbayarperpeserta", "Pembayaran Agen Per Peserta", "pendaftarbayar",
          idPendaftarBayar, partner),
        s(jskAgenBayarPerPaket, "agenbayarperpaket", "Pembayaran Agen Per Paket", "bookingbayar",
          {QStringLiteral("idbookingbayar")}, partner),
        s(jskBayarBiaya, "bayarbiaya", "Pembayaran Pengeluaran", "bayarbiaya", {QStringLiteral("idbayarbiaya")}, {}),
        s(jskMohonPaspor, "mohonpaspor", "Permohonan Paspor", "permohonanpaspor", idPaspor, passport),
        s(jskUrusPaspor, "uruspaspor", "Pengurusan Paspor", "uruspaspor", idPaspor, passport),
        s(jskSerahTerimaPaspor, "serahterimapaspor", "Serah Terima Paspor", "serahterimapaspor", idPaspor, passport),
        s(jskPermohonanVisa, "permohonanvisa", "Permohonan Visa", "permohonanvisa", idVisa, visa),
        s(jskUrusVisa, "urusvisa", "Pengurusan Visa", "urusvisa", idVisa, visa),
        s(jskSerahTerimaVisa, "serahterimavisa", "Serah Terima Visa", "serahterimavisa", idVisa, visa),
        s(jskFeeMarketing, "feemarketing", "Fee Marketing", "feemarketingdtl",
          {QStringLiteral("id"), QStringLiteral("idx")}, {24}),
        s(jskMohonAsuransi, "mohonasuransi", "Permohonan Asuransi", "permohonanasuransi", idAsuransi, insurance),
        s(jskUrusAsuransi, "urusasuransi", "Pengurusan Asuransi", "urusasuransi", idAsuransi, insurance),
        s(jskSerahTerimaAsuransi, "serahterimaasuransi", "Serah Terima Asuransi", "serahterimaasuransi", idAsuransi,
          insurance),
        s(jskBatalPaspor, "batalpaspor", "Pembatalan Permohonan Paspor", "pembatalanpaspor", idPaspor, passport),
        s(jskBatalVisa, "batalvisa", "Pembatalan Permohonan Visa", "pembatalanvisa", idVisa, visa),
        s(jskBatalAsuransi, "batalasuransi", "Pembatalan Permohonan Asuransi", "pembatalanasuransi", idAsuransi,
          insurance),
        s(jskLayananBeli, "layananbeli", "Pembelian Layanan", "layananbeli", {QStringLiteral("idlayananbeli")}, {29}),
        s(jskDepositLayanan, "depositlayanan", "Deposit Layanan", "lananandeposit", {QStringLiteral("iddepositlayanan")},
          {30}),
        s(jskTabungan, "tabunganpeserta", "Tabungan Peserta", "tabunganpeserta", {QStringLiteral("idtabunganpeserta")},
          {31}),
        s(jskCekMedis, "cekmedis", "Cek Medis", "cekmedis", {QStringLiteral("idcekmedis")}, {32, 33}),
        s(jskDepositMitra, "depositmitra", "Deposit Mitra", "agendeposit", {QStringLiteral("iddeposit")}, {34}),
    };
    return sources;
}

// The first entry with the code wins; a code not in the table, such as 1 or 8, gives null.
const TJournalSource *FindJournalSource(int kind)
{
    for (const TJournalSource &source : JournalSources())
        if (source.kind == kind)
            return &source;
    return nullptr;
}

// The name must match exactly, case included, as QString equality compares it.
const TJournalSource *FindJournalSource(const QString &name)
{
    for (const TJournalSource &source : JournalSources())
        if (source.name == name)
            return &source;
    return nullptr;
}
