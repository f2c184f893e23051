#include "masters/FormDataReferensi.h"

#include "forms/FormRoutines.h"
#include "forms/ScreenRegistry.h"
#include "units/KeyedPostHandler.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QFormLayout>
#include <QFrame>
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
    // A long name (a province with its capital) shows whole: the field
    // under its caption, across a wider panel.
    if (setup.maxLength > 60) {
        dtlLayout->setRowWrapPolicy(QFormLayout::WrapAllRows);
        pnlDetail->setFixedWidth(440);
    }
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
