/*
 * Lists the chart's leaf accounts from the accounting connection, read-only, as a picker. CariAkun
 * makes sure that connection exists, runs the list as a picker and copies the chosen row's fields
 * into a TDataAkun.
 */
#include "accounting/FormAkunUnit.h"

#include "access/MenuIndex.h"
#include "accounting/FormSettingDBAkuntansi.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"

#include <memory>

TfrmAkunUnit::TfrmAkunUnit(QWidget *parent)
    : TfrmData(parent)
{
    SetTitle(QStringLiteral("Data Akun"), ActionIcon(QStringLiteral("_JurnalSetting")));
    qryDaftar->setConnection(KxDB->FAkCon);
    // The self join pairs each account with its children, and keeping rows where b.kode is null
    // leaves only accounts with no child. With 1 as the parent of 1.1 and 1.2, only 1.1 and 1.2
    // are listed.
    SetSQL(QStringLiteral("SELECT a.kode, a.`namaakun`, a.`kategori`, a.`jeniscoa`, a.`idmatauang`, m.`kodeuang`, "
                          "m.`matauang`, a.`level` FROM `ak_coa` a LEFT JOIN `ak_coa` b ON a.`kode` = b.`parent` "
                          "LEFT JOIN `ak_matauang` m ON m.`idmatauang` = a.`idmatauang` WHERE b.`kode` IS NULL "
                          "ORDER BY a.kode"));
    SetColumns({{QStringLiteral("kode"), QStringLiteral("Kode Akun"), 90},
                {QStringLiteral("namaakun"), QStringLiteral("Nama Akun")},
                {QStringLiteral("jeniscoa"), QStringLiteral("Jenis COA"), 100},
                {QStringLiteral("kodeuang"), QStringLiteral("Uang"), 60},
                {QStringLiteral("kategori"), QStringLiteral("Keterangan"), 140}});
    SetMenuIndex(miJurnalSetting);
    // The chart is kept in the accounting application.
    for (QAction *action : {_Insert, _Edit, _Delete})
        action->setVisible(false);
}

TDataAkun CariAkun(const QString &searchText, QWidget *parent)
{
    TDataAkun result;
    if (!ConnectAccountingDatabase(parent))
        return result;
    auto form = std::make_unique<TfrmAkunUnit>();
    // NewDataText becomes an empty search, so the picker opens without search text. A null row
    // means nothing was picked, and the empty result is returned.
    TKxDataset *row = RunPicker(form.get(), searchText == NewDataText ? QString() : searchText, miJurnalSetting);
    if (!row)
        return result;
    result.kode = row->text(QStringLiteral("kode"));
    result.namaakun = row->text(QStringLiteral("namaakun"));
    result.kategori = row->text(QStringLiteral("kategori"));
    result.jeniscoa = row->text(QStringLiteral("jeniscoa"));
    return result;
}
