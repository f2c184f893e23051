/*
 * This is a generic form for tables with a single name column. The setup drives the title, the
 * query, one grid column on nama, the menu entry, an optional report, and the name box's caption
 * and length. When a table description is given, save and delete go through the reference-row
 * functions. Subclasses build the setup in a static function and may install their own row service
 * instead.
 */
#include "masters/FormDataReferensi.h"

#include "forms/FormRoutines.h"
#include "forms/ScreenRegistry.h"
#include "masters/ReferenceTable.h"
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
    // An empty report file name leaves the form without a report.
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

    // A null table leaves the row service to the subclass, as the province form does.
    if (const TReferenceTable *table = setup.table) {
        SetRowService<TReferenceRow>(
            table->fields(), [table](TKxConnection &c, const TReferenceRow &in) { return SaveReferenceRow(c, *table, in); },
            [table](TKxConnection &c, const QVariant &id) { DeleteReferenceRow(c, *table, id); });
    }
}

void TfrmDataReferensi::focusFirstField()
{
    // The name box is the only detail field, so it always takes the first focus.
    edtNama->setFocus();
}
