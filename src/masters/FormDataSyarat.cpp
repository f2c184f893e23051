#include "masters/FormDataSyarat.h"

#include "forms/MdiHost.h"
#include "masters/MasterPicker.h"
#include "units/KxDataset.h"

#include <memory>

namespace {
constexpr int FormMenuIndex = 40;
}

TReferensiSetup TfrmDataSyarat::Setup()
{
    TReferensiSetup s;
    s.title = QStringLiteral("Persyaratan");
    s.actionName = QStringLiteral("_Syarat");
    s.sql = QStringLiteral("select * from syarat");
    s.keyField = QStringLiteral("idsyarat");
    s.gridCaption = QStringLiteral("Nama Syarat");
    s.detailLabel = QStringLiteral("Nama Syarat");
    s.requiredLabel = QStringLiteral("Nama Syarat");
    s.menuIndex = FormMenuIndex;
    s.reportFile = QStringLiteral("DataSyarat.fr3");
    s.reportAlias = QStringLiteral("Syarat");
    return s;
}

TfrmDataSyarat::TfrmDataSyarat(QWidget *parent)
    : TfrmDataReferensi(Setup(), parent)
{
}

void ShowDataSyarat()
{
    ShowListForm<TfrmDataSyarat>(FormMenuIndex);
}
