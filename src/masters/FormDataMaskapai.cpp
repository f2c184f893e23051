/*
 * Airlines are kept as name, office address and phone. The constructor sets the list query, grid
 * columns and report, then builds the three boxes and binds each to its column. Saving and
 * deleting go through the generic reference-row functions on the airline table. ShowDataMaskapai
 * opens the list window; there is no pick dialog for airlines here.
 */
#include "masters/FormDataMaskapai.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "masters/ReferenceTable.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QLineEdit>
#include <QPlainTextEdit>

TfrmDataMaskapai::TfrmDataMaskapai(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Maskapai"), ActionIcon(QStringLiteral("_Maskapai")));
    SetSQL(QStringLiteral("select * from maskapai"));
    SetColumns({{QStringLiteral("namamaskapai"), QStringLiteral("Maskapai")},
                {QStringLiteral("alamat"), QStringLiteral("Alamat Kantor")},
                {QStringLiteral("telp"), QStringLiteral("Telp")}});
    SetMenuIndex(miMaskapai);
    SetReport(ReportDir() + QStringLiteral("DataMaskapai.fr3"), QStringLiteral("Maskapai"));

    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    // The lengths 50 here and 15 for the phone cap what can be typed into each box.
    edtNama->setMaxLength(50);
    edtAlamat = new QPlainTextEdit(pnlDtl);
    edtAlamat->setObjectName(QStringLiteral("edtAlamat"));
    edtAlamat->setFixedHeight(70);
    edtAlamat->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without this, Tab would type into the multi-line address instead of moving on to the phone
    // box.
    edtAlamat->setTabChangesFocus(true);
    edtTelp = new QLineEdit(pnlDtl);
    edtTelp->setObjectName(QStringLiteral("edtTelp"));
    edtTelp->setMaxLength(15);
    dtlLayout->addRow(QStringLiteral("Nama Maskapai"), edtNama);
    dtlLayout->addRow(QStringLiteral("Alamat Kantor"), edtAlamat);
    dtlLayout->addRow(QStringLiteral("Telp"), edtTelp);
    fields->bindText(edtNama, QStringLiteral("namamaskapai"));
    // The multi-line address uses bindMemo, while the single-line boxes use bindText.
    fields->bindMemo(edtAlamat, QStringLiteral("alamat"));
    fields->bindText(edtTelp, QStringLiteral("telp"));

    // Save passes the service's result back to the form, and delete receives the stored key of the
    // current row.
    SetRowService<TReferenceRow>(
        MaskapaiFields(), [](TKxConnection &c, const TReferenceRow &in) { return SaveReferenceRow(c, MaskapaiTable(), in); },
        [](TKxConnection &c, const QVariant &id) { DeleteReferenceRow(c, MaskapaiTable(), id); });
}

void TfrmDataMaskapai::focusFirstField()
{
    edtNama->setFocus();
}

void ShowDataMaskapai()
{
    ShowListForm<TfrmDataMaskapai>(miMaskapai);
}
