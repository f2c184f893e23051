/*
 * Builds the three kind descriptors once and hands them out. kindNamed derives every table,
 * column, caption, template and action name from a kind's proper name. paspor, visa and asuransi
 * then overwrite only what differs for their kind: numbering kinds, menus, expiry rule, provider
 * column and registration link. TravelDocumentKinds keeps them in function statics built on the
 * first call, so the references and pointers it returns stay valid for the whole run.
 * TravelDocumentKind indexes that array by the enum value, while FindTravelDocumentKind scans it
 * by the jelavactl code.
 */
#include "documents/TravelDocumentKind.h"

#include "access/MenuIndex.h"
#include "units/DocumentNumbers.h"

namespace {

// The parts every kind builds the same way from its names.
TTravelDocumentKind kindNamed(TDocumentType type, const char *code, const char *name)
{
    // Value-initialising gives 0 to the int fields kindNamed does not set, such as the numbering
    // kinds and menus, until the kind's own function fills them.
    TTravelDocumentKind k{};
    k.type = type;
    k.code = QString::fromLatin1(code);
    k.name = QString::fromLatin1(name);
    // Table and key names use the lower-case form: "Paspor" gives permohonanpaspor, uruspaspor,
    // serahterimapaspor, pembatalanpaspor, paspor and the key idpermohonanpaspor.
    k.lowerName = k.name.toLower();
    k.applicationTable = QStringLiteral("permohonan") + k.lowerName;
    k.processingTable = QStringLiteral("urus") + k.lowerName;
    k.handoverTable = QStringLiteral("serahterima") + k.lowerName;
    k.cancellationTable = QStringLiteral("pembatalan") + k.lowerName;
    k.documentTable = k.lowerName;
    k.keyColumn = QStringLiteral("idpermohonan") + k.lowerName;
    k.documentKey = QStringLiteral("id") + k.lowerName;
    // The registration's document column has the same name as the document table's key, so
    // pendaftaran.idpaspor holds a paspor.idpaspor value.
    k.registrationDocumentColumn = k.documentKey;
    k.registrationStatusColumn = QStringLiteral("status") + k.lowerName;
    k.registrationStatusValue = QStringLiteral("1");
    // These are defaults: the picker lists registrations not cancelled and not departed, numbers
    // are 25 wide, the document has a provider and a result must carry a cost; paspor and asuransi
    // override some of them.
    k.registrationCondition = QStringLiteral("and p.batal=0 and p.statusberangkat=0");
    k.applicationNumberLength = 25;
    k.documentHasProvider = true;
    k.defaultEmployee = false;
    // With expiryYears 0, ProposeExpiry falls through to expiryDays, so visa and insurance get the
    // issue date plus 30 days.
    k.expiryYears = 0;
    k.expiryDays = 30;
    // A manifestKind of 0 means the kind has no manifest print; only paspor sets one.
    k.manifestKind = 0;
    k.resultCostRequired = true;
    k.applicationCaption = QStringLiteral("Form Permohonan ") + k.name;
    k.pickCaption = QStringLiteral("Cari Data Permohonan ") + k.name;
    k.applicationListCaption = QStringLiteral("Data Permohonan Pengurusan ") + k.name;
    k.handoverCaption = QStringLiteral("Form Serah Terima ") + k.name;
    k.cancellationCaption = QStringLiteral("Form Pembatalan Permohonan ") + k.name;
    k.cancellationSaved = QStringLiteral("Pembatalan permohonan %1 berhasil disimpan").arg(k.lowerName);
    k.processingCaption = QStringLiteral("Pengurusan ") + k.name;
    k.resultCaption = QStringLiteral("Form Hasil Pengurusan ") + k.name;
    k.processingListCaption = QStringLiteral("Data Pengurusan ") + k.name;
    // Each message takes the proper-case or lower-case name as its sentence needs; paspor replaces
    // two of the proper-case ones.
    k.applicationSaved = QStringLiteral("Permohonan %1 berhasil disimpan").arg(k.name);
    k.handoverSaved = QStringLiteral("Data serah terima %1 berhasil disimpan").arg(k.lowerName);
    k.processingSaved = QStringLiteral("Pengurusan %1 berhasil disimpan").arg(k.name);
    k.resultSaved = QStringLiteral("Pencatatan hasil %1 berhasil disimpan").arg(k.lowerName);
    k.handedOver = k.name + QStringLiteral(" sudah diambil");
    k.receiverCaption = QStringLiteral("Penerima ") + k.lowerName;
    k.handoverCostCaption = QStringLiteral("Biaya pengurusan ") + k.lowerName;
    k.insertCaption = QStringLiteral("&Mohon ") + k.name;
    k.handoverInsertCaption = QStringLiteral("&%1 Diserahkan").arg(k.name);
    // Template files and main-window actions use the proper-case name, e.g. DataPermohonanVisa.fr3
    // and _DataUrusVisa.
    k.applicationListTemplate = QStringLiteral("DataPermohonan%1.fr3").arg(k.name);
    k.applicationListAlias = QStringLiteral("Permohonan");
    k.processingListTemplate = QStringLiteral("DataUrus%1.fr3").arg(k.name);
    k.processingListAlias = QStringLiteral("Urus") + k.name;
    k.resultListTemplate = QStringLiteral("DataHasil%1.fr3").arg(k.name);
    k.resultListAlias = QStringLiteral("Hasil") + k.name;
    k.applicationListAction = QStringLiteral("_DataPermohonan") + k.name;
    k.processingAction = QStringLiteral("_Urus") + k.name;
    k.resultAction = QStringLiteral("_Hasil") + k.name;
    k.processingListAction = QStringLiteral("_DataUrus") + k.name;
    return k;
}

TTravelDocumentKind paspor()
{
    TTravelDocumentKind k = kindNamed(TDocumentType::Paspor, "passport", "Paspor");
    // Passports add buatpaspor=1, so only registrations that asked for a passport can be linked.
    k.registrationCondition = QStringLiteral("and p.batal=0 and p.statusberangkat=0 and p.buatpaspor=1");
    k.documentHasProvider = false;
    k.applicationNumberKind = dkPermohonanPaspor;
    k.handoverNumberKind = dkSerahTerimaPaspor;
    k.applicationReceiptKind = dkPermohonanPaspor;
    k.settlementReceiptKind = dkPelunasanPaspor;
    k.handoverReceiptKind = dkSerahTerimaPaspor;
    k.cancellationNumberKind = dkPembatalanPaspor;
    k.manifestKind = dkManifestPaspor;
    k.entryMenu = miPermohonanPaspor;
    k.listMenu = miPermohonanPaspor;
    k.processingMenu = miPengurusanPaspor;
    k.defaultEmployee = true;
    // Five years and 0 days makes ProposeExpiry use addYears; resultCostRequired false lets a
    // passport result carry a zero office cost.
    k.expiryYears = 5;
    k.expiryDays = 0;
    k.resultCostRequired = false;
    // The passport texts are lower case where the visa's are not.
    k.applicationSaved = QStringLiteral("Permohonan paspor berhasil disimpan");
    k.processingSaved = QStringLiteral("Pengurusan paspor berhasil disimpan");
    // Both passport lists print from one dataset name.
    k.resultListAlias = k.processingListAlias;
    return k;
}

TTravelDocumentKind visa()
{
    TTravelDocumentKind k = kindNamed(TDocumentType::Visa, "visa", "Visa");
    k.applicationNumberKind = dkPermohonanVisa;
    k.handoverNumberKind = dkSerahTerimaVisa;
    k.applicationReceiptKind = dkPermohonanVisa;
    k.settlementReceiptKind = dkPelunasanVisa;
    k.handoverReceiptKind = dkSerahTerimaVisa;
    k.cancellationNumberKind = dkPembatalanVisa;
    k.entryMenu = miPermohonanVisa;
    k.listMenu = miPermohonanVisa;
    k.processingMenu = miPengurusanVisa;
    return k;
}

TTravelDocumentKind asuransi()
{
    TTravelDocumentKind k = kindNamed(TDocumentType::Asuransi, "insurance", "Asuransi");
    // The insurance's pendaftaran column is an ENUM('Belum Diisi','Lengkap'):
    // the number 1 would store 'Belum Diisi'.
    k.registrationStatusValue = QStringLiteral("'Lengkap'");
    // Insurance application numbers are 15 wide instead of the default 25.
    k.applicationNumberLength = 15;
    k.applicationNumberKind = dkPermohonanAsuransi;
    k.handoverNumberKind = dkSerahTerimaAsuransi;
    k.applicationReceiptKind = dkPermohonanAsuransi;
    k.settlementReceiptKind = dkPelunasanAsuransi;
    k.handoverReceiptKind = dkSerahTerimaAsuransi;
    k.cancellationNumberKind = dkPembatalanAsuransi;
    k.entryMenu = miPermohonanAsuransi;
    // The insurance application list is guarded by the visa application menu's right.
    k.listMenu = miPermohonanVisa;
    k.processingMenu = miPengurusanAsuransi;
    return k;
}

} // namespace

const std::array<const TTravelDocumentKind *, 3> &TravelDocumentKinds()
{
    // Built once, on the first call; the pointer array points into kinds, so both need static
    // storage for the returned pointers to stay valid.
    static const TTravelDocumentKind kinds[] = {paspor(), visa(), asuransi()};
    static const std::array<const TTravelDocumentKind *, 3> list{&kinds[0], &kinds[1], &kinds[2]};
    return list;
}

const TTravelDocumentKind &TravelDocumentKind(TDocumentType type)
{
    // The enum value is the array index: Paspor 0, Visa 1, Asuransi 2. This relies on the order of
    // kinds above matching the order of TDocumentType.
    return *TravelDocumentKinds()[std::size_t(type)];
}

const TTravelDocumentKind *FindTravelDocumentKind(const QString &code)
{
    // The comparison is exact and case-sensitive, so "Passport" matches nothing and the result is
    // null.
    for (const TTravelDocumentKind *kind : TravelDocumentKinds())
        if (kind->code == code)
            return kind;
    return nullptr;
}

QDate ProposeExpiry(const TTravelDocumentKind &kind, const QDate &issued)
{
    if (!issued.isValid())
        return QDate();
    if (kind.expiryYears > 0) {
        // QDate::addYears moves a 29 February the target year lacks to
        // the 28th: the passport does not outlive its fifth year.
        return issued.addYears(kind.expiryYears);
    }
    // With no year count the days apply; if both were 0 the proposal would be the issue date
    // itself.
    return issued.addDays(kind.expiryDays);
}

QString ApplicationStateText(int state)
{
    // The numeric state comes from statuspermohonan+0; any value outside 1 to 4 gives an empty
    // string.
    switch (state) {
    case asBelumDiproses: return QStringLiteral("Belum diproses");
    case asSedangDiproses: return QStringLiteral("Sedang diproses");
    case asSudahJadi: return QStringLiteral("Sudah jadi");
    case asSudahDiambil: return QStringLiteral("Sudah diambil");
    default: return QString();
    }
}
