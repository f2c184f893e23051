#include "reports/DocumentKinds.h"

namespace {

const char *const Templates[] = {
    "NotaKasUmum.fr3", "NotaMutasiKas.fr3", "NotaPendaftaran.fr3", "NotaAngsuran.fr3", "NotaPembatalan.fr3",
    "NotaPermohonanPaspor.fr3", "NotaPermohonanVisa.fr3", "NotaSerahTerimaPaspor.fr3", "NotaSerahTerimaVisa.fr3",
    "NotaCekMedis.fr3", "NotaPenjadwalan.fr3", "NotaFasilitas.fr3", "NotaManifest.fr3", "NotaRoomingList.fr3",
    "NotaTandaTerima.fr3", "NotaDokumen.fr3", "NotaBayarBooking.fr3", "NotaAngsuranAgen.fr3", "MemberCard.fr3",
    "IDCard.fr3", "DataPribadiPeserta.fr3", "NotaPelunasanPaspor.fr3", "NotaPelunasanVisa.fr3",
    "NotaDetailInvoice_v2.fr3", "NotaLayananBeli.fr3", "NotaFeeMarketing.fr3", "NotaManifestPaspor.fr3",
    "NotaMitraDeposit.fr3", "SuketUmrohCS.fr3", "SuketUmrohAgen.fr3", "Siskopatuh.fr3", "NotaPermohonanAsuransi.fr3",
    "NotaSerahTerimaAsuransi.fr3", "NotaPelunasanAsuransi.fr3", "SuratRekom.fr3", "NotaAngsuran.fr3"};

} // namespace

QString DocumentKinds::templateName(int kind)
{
    if (kind < First || kind > Last)
        return QString();
    return QString::fromLatin1(Templates[kind - 1]);
}

DocumentSource DocumentKinds::source(int kind)
{
    switch (kind) {
    case 3:
    case 4:
        return DocumentSource::ReceiptProcedure;
    case 17:
        return DocumentSource::BookingProcedure;
    case 1: case 5: case 6: case 7: case 11: case 12: case 13: case 14: case 15: case 16:
    case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 27:
    case 29: case 30: case 31: case 32: case 35: case 36:
        return DocumentSource::Query;
    default:
        // 2, 8, 9, 10, 25, 26, 28, 33, 34 have a template name but no data.
        return DocumentSource::None;
    }
}
