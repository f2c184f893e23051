/*
 * Maps a document kind number to its template file name and to where its main "Nota" dataset comes
 * from. templateName checks the kind against First..Last and reads the table below. source sends
 * three kinds to a stored procedure and every other kind in range to a SELECT query.
 */
#include "reports/DocumentKinds.h"

namespace {

// Template file per kind, in kind order: kind k reads entry k - 1. Some names repeat, so those
// kinds share one layout.
const char *const Templates[] = {
    "NotaKasUmum.fr3", "NotaMutasiKas.fr3", "NotaPendaftaran.fr3", "NotaAngsuran.fr3", "NotaPembatalan.fr3",
    "NotaPermohonanPaspor.fr3", "NotaPermohonanVisa.fr3", "NotaSerahTerimaPaspor.fr3", "NotaSerahTerimaVisa.fr3",
    "NotaCekMedis.fr3", "NotaPenjadwalan.fr3", "NotaFasilitas.fr3", "NotaManifest.fr3", "NotaRoomingList.fr3",
    "NotaTandaTerima.fr3", "NotaDokumen.fr3", "NotaBayarBooking.fr3", "NotaAngsuranAgen.fr3", "MemberCard.fr3",
    "IDCard.fr3", "DataPribadiPeserta.fr3", "NotaPelunasanPaspor.fr3", "NotaPelunasanVisa.fr3",
    "NotaDetailInvoice_v2.fr3", "NotaLayananBeli.fr3", "NotaFeeMarketing.fr3", "NotaManifestPaspor.fr3",
    "NotaMitraDeposit.fr3", "SuketUmrohCS.fr3", "SuketUmrohAgen.fr3", "Siskopatuh.fr3", "NotaPermohonanAsuransi.fr3",
    "NotaSerahTerimaAsuransi.fr3", "NotaPelunasanAsuransi.fr3", "SuratRekom.fr3", "NotaAngsuran.fr3",
    "NotaPembatalanDokumen.fr3", "NotaPembatalanDokumen.fr3", "NotaPembatalanDokumen.fr3", "NotaTabunganPeserta.fr3"};

} // namespace

QString DocumentKinds::templateName(int kind)
{
    // An out-of-range kind gets an empty name instead of reading past the table.
    if (kind < First || kind > Last)
        return QString();
    return QString::fromLatin1(Templates[kind - 1]);
}

DocumentSource DocumentKinds::source(int kind)
{
    // Only these three kinds take their rows from a stored procedure; DocumentReport::openMain
    // chooses the call by this answer.
    switch (kind) {
    case dkPendaftaran:
    case dkPembayaranAngsuran:
        return DocumentSource::ReceiptProcedure;
    case dkPembayaranBooking:
        return DocumentSource::BookingProcedure;
    default:
        // Every other kind is a statement its subsystem registers
        // (DocumentSql.h); the cash movement's is built in.
        return kind >= First && kind <= Last ? DocumentSource::Query : DocumentSource::None;
    }
}
