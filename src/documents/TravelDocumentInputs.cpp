/*
 * Describes, for each travel-document kind, the columns of the application, processing, result,
 * document and handover inputs. Each description maps a column to a struct member with a caption
 * and, for text, a maximum length, and marks the kind's key column with ffKey. The public getters
 * build each set once per kind through perKind and return a reference to it. A result carries its
 * document as one JSON object, validated with the document fields. HandoverAmounts splits a total
 * into what is left to pay or to give back.
 */
#include "documents/TravelDocumentInputs.h"

namespace {

// One description per kind, built on first use.
template <class T>
const TFieldSet<T> &perKind(const TTravelDocumentKind &kind, TFieldSet<T> (*build)(const TTravelDocumentKind &))
{
    // Each T gets its own static array, so the builder passed on the first call for a T is the one
    // used. Here each T has exactly one builder. The array is indexed by the numeric value of
    // kind.type, so entry i must be the kind whose type is i.
    static const TFieldSet<T> sets[] = {build(*TravelDocumentKinds()[0]), build(*TravelDocumentKinds()[1]),
                                        build(*TravelDocumentKinds()[2])};
    return sets[std::size_t(kind.type)];
}

TFieldSet<TPermohonanInput> permohonan(const TTravelDocumentKind &kind)
{
    return {kind.applicationTable,
            {
                {kind.keyColumn, &TPermohonanInput::id, QStringLiteral("Nomor permohonan"), 0, ffKey},
                {QStringLiteral("tanggal"), &TPermohonanInput::tanggal, QStringLiteral("Tanggal")},
                {QStringLiteral("nomor"), &TPermohonanInput::nomor, QStringLiteral("Nomor"), kind.applicationNumberLength},
                {QStringLiteral("idkaryawan"), &TPermohonanInput::idKaryawan, QStringLiteral("Karyawan")},
                {QStringLiteral("idpeserta"), &TPermohonanInput::idPeserta, QStringLiteral("Peserta")},
                {QStringLiteral("idpendaftaran"), &TPermohonanInput::idPendaftaran, QStringLiteral("No Pendaftaran")},
                {QStringLiteral("perkiraanbiaya"), &TPermohonanInput::perkiraanBiaya, QStringLiteral("Biaya")},
                {QStringLiteral("dp"), &TPermohonanInput::dp, QStringLiteral("Uang Muka")},
                {QStringLiteral("idpenyimpan"), &TPermohonanInput::idPenyimpan, QStringLiteral("Masuk rekening")},
            },
            {}};
}

TFieldSet<TUrusInput> urus(const TTravelDocumentKind &kind)
{
    // Uses processingTable, like hasil below. The two describe different columns of one table: the
    // entry columns here, the result columns there.
    return {kind.processingTable,
            {
                {kind.keyColumn, &TUrusInput::idPermohonan, QStringLiteral("Nomor Permohonan"), 0, ffKey},
                {QStringLiteral("tanggal"), &TUrusInput::tanggal, QStringLiteral("Tanggal")},
                {QStringLiteral("idkaryawan"), &TUrusInput::idKaryawan, QStringLiteral("Karyawan")},
                {QStringLiteral("keteranganmasuk"), &TUrusInput::keteranganMasuk, QStringLiteral("Keterangan"), 80},
            },
            {}};
}

TFieldSet<TDokumenInput> dokumen(const TTravelDocumentKind &kind)
{
    TFieldSet<TDokumenInput> set{
        kind.documentTable,
        {
            {QStringLiteral("nomor"), &TDokumenInput::nomor, kind.documentCaption(QStringLiteral("Nomor")), 20},
            {QStringLiteral("tanggal"), &TDokumenInput::tanggal, kind.documentCaption(QStringLiteral("Tanggal"))},
            {QStringLiteral("tglberlaku"), &TDokumenInput::tglBerlaku, QStringLiteral("Tanggal berlaku")},
            {QStringLiteral("nama"), &TDokumenInput::nama, kind.documentCaption(QStringLiteral("Nama")), 60},
            {QStringLiteral("idkota"), &TDokumenInput::idKota, kind.documentCaption(QStringLiteral("Kota"))},
        },
        {}};
    // Only kinds with documentHasProvider get the provider column, with a length of 200.
    if (kind.documentHasProvider)
        set.fields.push_back(
            {QStringLiteral("provider"), &TDokumenInput::provider, kind.documentCaption(QStringLiteral("Provider")), 200});
    return set;
}

// The document of a result is one JSON object, not an array of lines.
TDetail<THasilInput> documentObject(const TTravelDocumentKind &kind)
{
    // The kind is captured by pointer, so it must outlive the detail. perKind passes the entries
    // of TravelDocumentKinds().
    const TTravelDocumentKind *k = &kind;
    TDetail<THasilInput> detail;
    detail.table = kind.documentTable;
    // DokumenFields is looked up on each call and returns the set perKind built once for this
    // kind.
    detail.readJson = [k](THasilInput &row, const TJson &object) { ReadJson(row.dokumen, object, DokumenFields(*k)); };
    detail.writeJson = [k](const THasilInput &row) { return WriteJson(row.dokumen, DokumenFields(*k)); };
    detail.validate = [k](const THasilInput &row) { ValidateFields(row.dokumen, DokumenFields(*k), k->documentTable); };
    return detail;
}

TFieldSet<THasilInput> hasil(const TTravelDocumentKind &kind)
{
    return {kind.processingTable,
            {
                {kind.keyColumn, &THasilInput::idPermohonan, QStringLiteral("Nomor permohonan"), 0, ffKey},
                {QStringLiteral("tglkeluar"), &THasilInput::tglKeluar, QStringLiteral("Tanggal")},
                {QStringLiteral("nomornota"), &THasilInput::nomorNota, QStringLiteral("Nomor Nota"), 15},
                {QStringLiteral("idkaryawan2"), &THasilInput::idKaryawan2, QStringLiteral("Karyawan")},
                {QStringLiteral("biaya"), &THasilInput::biaya, QStringLiteral("Biaya")},
                {QStringLiteral("keterangankeluar"), &THasilInput::keteranganKeluar, QStringLiteral("Keterangan"), 80},
                {QStringLiteral("idpenyimpan"), &THasilInput::idPenyimpan, QStringLiteral("Dibayar via")},
            },
            {documentObject(kind)}};
}

TFieldSet<TSerahTerimaInput> serahTerima(const TTravelDocumentKind &kind)
{
    return {kind.handoverTable,
            {
                {kind.keyColumn, &TSerahTerimaInput::idPermohonan, QStringLiteral("Nomor permohonan"), 0, ffKey},
                {QStringLiteral("tanggal"), &TSerahTerimaInput::tanggal, QStringLiteral("Tanggal")},
                {QStringLiteral("nomor"), &TSerahTerimaInput::nomor, QStringLiteral("Nomor"), 25},
                {QStringLiteral("idkaryawan"), &TSerahTerimaInput::idKaryawan, QStringLiteral("Karyawan")},
                {QStringLiteral("biaya"), &TSerahTerimaInput::biaya, kind.handoverCostCaption},
                {QStringLiteral("diterimaoleh"), &TSerahTerimaInput::diterimaOleh, kind.receiverCaption, 60},
                {QStringLiteral("idpenyimpan"), &TSerahTerimaInput::idPenyimpan, QStringLiteral("Rekening penyimpan")},
            },
            {}};
}

} // namespace

const TFieldSet<TPermohonanInput> &PermohonanFields(const TTravelDocumentKind &kind)
{
    return perKind(kind, permohonan);
}

const TFieldSet<TUrusInput> &UrusFields(const TTravelDocumentKind &kind)
{
    return perKind(kind, urus);
}

const TFieldSet<THasilInput> &HasilFields(const TTravelDocumentKind &kind)
{
    return perKind(kind, hasil);
}

const TFieldSet<TDokumenInput> &DokumenFields(const TTravelDocumentKind &kind)
{
    return perKind(kind, dokumen);
}

const TFieldSet<TSerahTerimaInput> &SerahTerimaFields(const TTravelDocumentKind &kind)
{
    return perKind(kind, serahTerima);
}

// Only one amount is set. For example, a total of 1000000 and 1200000 paid give pengembalian
// 200000, while 700000 paid gives bayar 300000. An equal payment takes the else branch and sets
// bayar to 0.
THandoverAmounts HandoverAmounts(const Decimal &total, const Decimal &sudahBayar)
{
    THandoverAmounts a;
    if (sudahBayar > total)
        a.pengembalian = sudahBayar - total;
    else
        a.bayar = total - sudahBayar;
    return a;
}
