#include "masters/FormDataReferensi.h"

#include "forms/FormRoutines.h"
#include "forms/ScreenRegistry.h"
#include "units/KeyedPostHandler.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QLineEdit>

TfrmDataReferensi::TfrmDataReferensi(const TReferensiSetup &setup, QWidget *parent)
    : TfrmDataDtl(parent)
    , m_setup(setup)
{
    SetTitle(setup.title, ActionIcon(setup.actionName));
    SetSQL(setup.sql);
    SetColumns({{QStringLiteral("nama"), setup.gridCaption}});
    SetMenuIndex(setup.menuIndex);
    if (!setup.reportFile.isEmpty())
        SetReport(ReportDir() + setup.reportFile, setup.reportAlias);

    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(setup.maxLength);
    dtlLayout->addRow(setup.detailLabel, edtNama);
    fields->bindText(edtNama, QStringLiteral("nama"));

    if (!setup.keyedTable.isEmpty())
        qryDaftar->PostHandler = KeyedPostHandler(setup.keyedTable, setup.keyField, {QStringLiteral("nama")});
    qryDaftar->BeforePost.push_back([this](TKxDataset &row) {
        CheckRequired(edtNama, m_setup.requiredLabel, row.text(QStringLiteral("nama")).trimmed().isEmpty());
        row.setValue(QStringLiteral("nama"), row.text(QStringLiteral("nama")).trimmed());
    });
}

void TfrmDataReferensi::focusFirstField()
{
    edtNama->setFocus();
}
