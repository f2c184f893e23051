/*
 * Fills the shared document-history setup for visas, with the visa table, the idvisa key, labels,
 * report and the visa service kind, and offers a pick dialog over one participant's visas.
 */
#include "masters/FormDataVisa.h"
#include "access/MenuIndex.h"
#include "masters/RiwayatDokumenService.h"

TRiwayatDokumenSetup TfrmDataVisa::Setup()
{
    TRiwayatDokumenSetup s;
    s.title = QStringLiteral("Data Riwayat Visa");
    s.actionName = QStringLiteral("_UrusVisa");
    s.table = QStringLiteral("visa");
    s.keyField = QStringLiteral("idvisa");
    s.documentName = QStringLiteral("Visa");
    s.menuIndex = miUpdateVisa;
    s.reportFile = QStringLiteral("DataVisa.fr3");
    s.kind = &RiwayatVisaKind();
    s.reportAlias = QStringLiteral("Paspor");
    return s;
}

TfrmDataVisa::TfrmDataVisa(QWidget *parent)
    : TfrmDataRiwayatDokumen(Setup(), parent)
{
}

bool CariVisa(const QVariant &idPeserta, const QString &keyword, TDataVisa &result)
{
    // The new form is handed over, and CariRiwayatDokumen owns and deletes it.
    return CariRiwayatDokumen(new TfrmDataVisa(), idPeserta, keyword, result);
}
