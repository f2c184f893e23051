/*
 * Currencies are edited as code, name and rate. The list reads the currency table, and changes are
 * audited under the code column. The rate box is bound to the selling-rate column. Saving goes
 * through the currency service, which also gets the code the row was stored under, so a code can
 * be renamed. The third lambda fills in that old code before each save.
 */
#include "masters/FormDataMataUang.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "masters/MataUangService.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"

#include <QLineEdit>

TfrmDataMataUang::TfrmDataMataUang(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Mata Uang"), ActionIcon(QStringLiteral("_MataUang")));
    SetSQL(QStringLiteral("select * from matauang"));
    SetColumns({{QStringLiteral("kodeuang"), QStringLiteral("Kode"), 80},
                {QStringLiteral("namauang"), QStringLiteral("Nama Mata Uang")}});
    SetMenuIndex(miMataUang);
    // Audit entries key on kodeuang because the code itself is the currency's key.
    SetAuditTable(QStringLiteral("matauang"), QStringLiteral("kodeuang"));
    SetReport(ReportDir() + QStringLiteral("DataMataUang.fr3"), QStringLiteral("MataUang"));

    edtKode = new QLineEdit(pnlDtl);
    edtKode->setObjectName(QStringLiteral("edtKode"));
    // Three characters, matching three-letter currency codes.
    edtKode->setMaxLength(3);
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(60);
    edtKurs = new MoneyEdit(pnlDtl);
    edtKurs->setObjectName(QStringLiteral("edtKurs"));
    // The rate keeps two decimals, e.g. 15250.50.
    edtKurs->setDecimals(2);
    dtlLayout->addRow(QStringLiteral("Kode Mata Uang"), edtKode);
    dtlLayout->addRow(QStringLiteral("Nama Mata Uang"), edtNama);
    dtlLayout->addRow(QStringLiteral("Kurs"), edtKurs);
    fields->bindText(edtKode, QStringLiteral("kodeuang"));
    fields->bindText(edtNama, QStringLiteral("namauang"));
    fields->bindMoney(edtKurs, QStringLiteral("kursjual"));

    // The code is the currency's key: a changed code is saved under the
    // stored one.
    SetRowService<TMataUangInput>(
        MataUangFields(), [](TKxConnection &c, const TMataUangInput &in) { return SaveMataUang(c, in); },
        [](TKxConnection &c, const QVariant &kode) { DeleteMataUang(c, kode.toString()); },
        [](TMataUangInput &in, const QVariant &storedKode) { in.kodeLama = storedKode.toString(); });
}

void TfrmDataMataUang::focusFirstField()
{
    // The code box comes first since the code is the key.
    edtKode->setFocus();
}

void ShowDataMataUang()
{
    ShowListForm<TfrmDataMataUang>(miMataUang);
}
