#include "masters/FormDataMataUang.h"

#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"

#include <QLineEdit>

namespace {
constexpr int FormMenuIndex = 31;
}

TfrmDataMataUang::TfrmDataMataUang(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Mata Uang"), ActionIcon(QStringLiteral("_MataUang")));
    SetSQL(QStringLiteral("select * from matauang"));
    SetColumns({{QStringLiteral("kodeuang"), QStringLiteral("Kode"), 80},
                {QStringLiteral("namauang"), QStringLiteral("Nama Mata Uang")}});
    SetMenuIndex(FormMenuIndex);
    SetReport(ReportDir() + QStringLiteral("DataMataUang.fr3"), QStringLiteral("MataUang"));

    edtKode = new QLineEdit(pnlDtl);
    edtKode->setObjectName(QStringLiteral("edtKode"));
    edtKode->setMaxLength(3);
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(60);
    edtKurs = new MoneyEdit(pnlDtl);
    edtKurs->setObjectName(QStringLiteral("edtKurs"));
    edtKurs->setDecimals(2);
    dtlLayout->addRow(QStringLiteral("Kode Mata Uang"), edtKode);
    dtlLayout->addRow(QStringLiteral("Nama Mata Uang"), edtNama);
    dtlLayout->addRow(QStringLiteral("Kurs"), edtKurs);
    fields->bindText(edtKode, QStringLiteral("kodeuang"));
    fields->bindText(edtNama, QStringLiteral("namauang"));
    fields->bindMoney(edtKurs, QStringLiteral("kursjual"));

    qryDaftar->BeforePost.push_back([this](TKxDataset &row) { beforePost(row); });
}

void TfrmDataMataUang::beforePost(TKxDataset &row)
{
    // The reference currency is worth one unit of itself, whatever was typed.
    if (row.asInteger(QStringLiteral("acuan")) != 0)
        row.setValue(QStringLiteral("kursjual"), QVariant::fromValue(Decimal(1)));
    if (row.asDecimal(QStringLiteral("kursjual")) <= Decimal(0)) {
        edtKurs->setFocus();
        // A rate of 0 would later divide by zero wherever amounts are converted.
        ShowMsg(QStringLiteral("Nominal kurs harus lebih dari 0"), true);
    }
    row.setValue(QStringLiteral("kursbeli"), row.value(QStringLiteral("kursjual")));
    CheckRequired(edtKode, QStringLiteral("Kode Mata Uang"), row.text(QStringLiteral("kodeuang")).trimmed().isEmpty());
    CheckRequired(edtNama, QStringLiteral("Nama Mata Uang"), row.text(QStringLiteral("namauang")).trimmed().isEmpty());
    row.setValue(QStringLiteral("kodeuang"), row.text(QStringLiteral("kodeuang")).trimmed().toUpper());
    row.setValue(QStringLiteral("namauang"), row.text(QStringLiteral("namauang")).trimmed());
}

void TfrmDataMataUang::focusFirstField()
{
    edtKode->setFocus();
}

void ShowDataMataUang()
{
    ShowListForm<TfrmDataMataUang>(FormMenuIndex);
}
