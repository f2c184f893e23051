/*
 * A participant's passport history uses the generic document-history form. Setup names the table,
 * key, labels, menu entry, report and document kind. The two functions open that form either as a
 * history window or as a pick dialog for one participant.
 */
#include "masters/FormDataPaspor.h"
#include "access/MenuIndex.h"
#include "masters/RiwayatDokumenService.h"

TRiwayatDokumenSetup TfrmDataPaspor::Setup()
{
    TRiwayatDokumenSetup s;
    s.title = QStringLiteral("Data Riwayat Paspor");
    s.actionName = QStringLiteral("_Paspor");
    s.table = QStringLiteral("paspor");
    s.keyField = QStringLiteral("idpaspor");
    s.documentName = QStringLiteral("Paspor");
    s.menuIndex = miUpdatePaspor;
    s.reportFile = QStringLiteral("DataPaspor.fr3");
    s.kind = &RiwayatPasporKind();
    s.reportAlias = QStringLiteral("Paspor");
    return s;
}

TfrmDataPaspor::TfrmDataPaspor(QWidget *parent)
    : TfrmDataRiwayatDokumen(Setup(), parent)
{
}

void ShowRiwayatPaspor(const QVariant &idPeserta)
{
    // The form is passed as a fresh object created with new, not held in a unique_ptr here as the
    // list pickers do.
    ShowRiwayatDokumen(new TfrmDataPaspor(), idPeserta);
}

bool CariPaspor(const QVariant &idPeserta, const QString &keyword, TDataPaspor &result)
{
    return CariRiwayatDokumen(new TfrmDataPaspor(), idPeserta, keyword, result);
}
