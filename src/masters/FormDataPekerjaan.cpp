#include "masters/FormDataPekerjaan.h"

#include "forms/MdiHost.h"
#include "masters/MasterPicker.h"
#include "units/KxDataset.h"

#include <memory>

namespace {
constexpr int FormMenuIndex = 51;
}

TReferensiSetup TfrmDataPekerjaan::Setup()
{
    TReferensiSetup s;
    s.title = QStringLiteral("Pekerjaan");
    s.actionName = QStringLiteral("_Pekerjaan");
    s.sql = QStringLiteral("select * from pekerjaan");
    s.keyField = QStringLiteral("idpekerjaan");
    s.gridCaption = QStringLiteral("Nama Pekerjaan");
    s.detailLabel = QStringLiteral("Nama Pekerjaan");
    s.requiredLabel = QStringLiteral("Nama Pekerjaan");
    s.menuIndex = FormMenuIndex;
    s.reportFile = QStringLiteral("DataPekerjaan.fr3");
    s.reportAlias = QStringLiteral("Pekerjaan");
    return s;
}

TfrmDataPekerjaan::TfrmDataPekerjaan(QWidget *parent)
    : TfrmDataReferensi(Setup(), parent)
{
}

void ShowDataPekerjaan()
{
    ShowListForm<TfrmDataPekerjaan>(FormMenuIndex);
}

bool CariPekerjaan(const QString &keyword, TDataPekerjaan &result)
{
    result = TDataPekerjaan();
    auto form = std::make_unique<TfrmDataPekerjaan>();
    TKxDataset *row = RunMasterPicker(form.get(), keyword, FormMenuIndex);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idpekerjaan"));
    result.nama = row->text(QStringLiteral("nama"));
    return true;
}
