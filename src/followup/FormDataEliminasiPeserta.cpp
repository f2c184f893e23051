/*
 * Reuses the registration list, built with the flag true, for elimination. The insert action moves
 * the selected registration to another package, and the delete action opens its cancellation. Both
 * refresh the list after a save.
 */
#include "followup/FormDataEliminasiPeserta.h"

#include "access/MenuIndex.h"
#include "forms/MdiHost.h"
#include "followup/FormTransPembatalan.h"
#include "followup/FormTransPindahPaket.h"
#include "units/Messages.h"

TfrmDataEliminasiPeserta::TfrmDataEliminasiPeserta(QWidget *parent)
    : TfrmDataPendaftaran(true, parent)
{
}

void TfrmDataEliminasiPeserta::_InsertExecute()
{
    // With no row selected, nothing happens.
    const QVariant id = currentId();
    if (id.isNull())
        return;
    requireOpenRow();
    // The list's insert check (menu 63), then the transfer's own (menu 64).
    TfrmDataTrans::_InsertExecute();
    ShowTransPindahPaket(id, [this] { refreshKeepingPlace(); });
}

void TfrmDataEliminasiPeserta::_DeleteExecute()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    requireOpenRow();
    ShowPembatalanPendaftaran(id, [this] { refreshKeepingPlace(); });
}

void ShowDataEliminasiPeserta()
{
    ShowListForm<TfrmDataEliminasiPeserta>(miEliminasiPeserta);
}
