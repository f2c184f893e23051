/*
 * Builds the application list of one travel document kind on top of the shared document list. It
 * reads the kind's application table, joined to the participant and the employee, and also reads
 * the status as a number. It adds option groups for handover, cancellation, settlement and, when
 * the kind has one, the manifest. updateActions enables each action from the current row's state,
 * cancel flag, posted flag and amounts, and the Execute methods repeat these checks before they
 * open an entry form or print. Entry forms get refreshList as their callback, so the list is read
 * again after a save. Three subclasses fix the kind, and ShowDataPermohonan picks one by the
 * kind's type.
 */
#include "documents/FormDataPermohonan.h"

#include "access/LoginService.h"
#include "documents/FormTransBatalDokumen.h"
#include "documents/FormTransPermohonan.h"
#include "documents/FormTransSerahTerima.h"
#include "documents/TravelDocumentService.h"
#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "units/CurrentUser.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"

#include <QGroupBox>
#include <QPushButton>

namespace {
// Shown by requireAdministratorLevel when a user below administrator level tries to correct a
// stored record.
const QString ApplicationNoRightMessage = QStringLiteral("Anda tidak diperkenankan mengakses menu ini");
}

TfrmDataPermohonan::TfrmDataPermohonan(const TTravelDocumentKind &kind, QWidget *parent)
    : TfrmDataDokumen(kind, QStringLiteral("p.tanggal"), parent)
{
    SetTitle(kind.applicationListCaption, ActionIcon(kind.applicationListAction));
    // The (statuspermohonan+0) alias istatus gives the status as a number, so currentState can
    // compare states with < and ==, while statuspermohonan keeps the text that the grid shows and
    // that reprintSettlement compares. The trailing "where true" lets later conditions be appended
    // with " and ...".
    SetSQL(QStringLiteral("select p.*, (p.statuspermohonan+0) istatus, j.nama namapeserta, k.nama namakaryawan "
                          "from %1 p left join peserta j on j.idpeserta = p.idpeserta "
                          "left join karyawan k on k.idkaryawan = p.idkaryawan where true")
               .arg(kind.applicationTable));
    // listStatement adds the period range on p.tanggal, which is the date column passed to the
    // base constructor, so the statement must be set after SetSQL.
    qryDaftar->setSQL(listStatement());
    SetColumns({{QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 100},
                {QStringLiteral("nomor"), QStringLiteral("Nomor"), 110},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama Peserta"), 200},
                {QStringLiteral("biaya"), QStringLiteral("Biaya"), 100},
                {QStringLiteral("bayar"), QStringLiteral("Bayar"), 100},
                {QStringLiteral("lunas"), QStringLiteral("Lunas"), 55},
                {QStringLiteral("batal"), QStringLiteral("Batal"), 55},
                {QStringLiteral("statuspermohonan"), QStringLiteral("Status"), 110}});
    // The lunas and batal flags are drawn as check boxes instead of raw numbers.
    checkColumns({QStringLiteral("lunas"), QStringLiteral("batal")});

    _Insert->setText(kind.insertCaption);
    btnOptTambah->setText(kind.insertCaption);
    _Reprint->setVisible(true);
    QGroupBox *handover = addOptionGroup(QStringLiteral("Serah Terima"));
    // The handover is entered with a null key, and refreshList is passed so the list shows the new
    // handover state after a save.
    InsertDiserahkan = addOptionAction(kind.handoverInsertCaption, glInsert, [this] {
        ShowTransSerahTerima(this->kind(), QVariant(), [this] { refreshList(); });
    }, handover);
    LihatDiserahkan = addOptionAction(QStringLiteral("Lihat Detail"), glDetail, [this] {
        // Only an application whose state is asSudahDiambil has a handover to show, which matches
        // the enable rule in updateActions.
        if (currentState() == asSudahDiambil)
            ShowSerahTerimaView(this->kind(), this, currentId());
    }, handover);
    EditDiserahkan = addOptionAction(QStringLiteral("&Ubah Penyerahan"), glEdit, [this] { editDiserahkan(); }, handover);
    CetakSerahTerima = addOptionAction(QStringLiteral("Cetak Tanda Terima"), glPrint, [this] { reprintHandover(0); }, handover);
    // Each Layout action passes mode 2 and each print action passes mode 0 to the same routine.
    LayoutSerahTerima = addOptionAction(QStringLiteral("Layout Tanda Terima"), glLayout, [this] { reprintHandover(2); },
                                        handover, false);
    QGroupBox *cancellation = addOptionGroup(QStringLiteral("Pembatalan"));
    Batalkan = addOptionAction(QStringLiteral("&Batalkan Permohonan"), glDelete, [this] { cancelApplication(); }, cancellation);
    CetakPembatalan = addOptionAction(QStringLiteral("Cetak Pembatalan"), glPrint, [this] { reprintCancellation(0); },
                                      cancellation);
    LayoutPembatalan = addOptionAction(QStringLiteral("Layout Pembatalan"), glLayout, [this] { reprintCancellation(2); },
                                       cancellation, false);
    QGroupBox *settlement = addOptionGroup(QStringLiteral("Pelunasan"));
    Reprint2 = addOptionAction(QStringLiteral("Cetak Nota"), glPrint, [this] { reprintSettlement(0); }, settlement);
    LayoutNota2 = addOptionAction(QStringLiteral("Layout Nota"), glLayout, [this] { reprintSettlement(2); }, settlement,
                                  false);
    // A kind with no manifest (manifestKind not above 0) gets no group, so its manifest actions
    // are created with a null group and hidden.
    QGroupBox *manifest = kind.manifestKind > 0 ? addOptionGroup(QStringLiteral("Manifest")) : nullptr;
    CetakManifestPaspor = addOptionAction(QStringLiteral("Manifest Paspor"), glPrint, [this] { printManifest(0); },
                                          manifest, kind.manifestKind > 0);
    LayoutManifestPaspor = addOptionAction(QStringLiteral("Layout Manifest Paspor"), glLayout,
                                           [this] { printManifest(2); }, manifest, false);
    // The visibility is set again here, so both manifest actions follow manifestKind > 0 whatever
    // addOptionAction did with its last argument.
    CetakManifestPaspor->setVisible(kind.manifestKind > 0);
    LayoutManifestPaspor->setVisible(kind.manifestKind > 0);

    SetMenuIndex(kind.listMenu);
    SetAuditTable(kind.applicationTable, kind.keyColumn);
    SetReport(ReportDir() + kind.applicationListTemplate, kind.applicationListAlias);
    // Called last, once every option button of this list exists.
    scrollOptions();
}

int TfrmDataPermohonan::currentState() const
{
    // Reads istatus from the current row, so a list with no current row yields 0.
    return int(currentInteger(QStringLiteral("istatus")));
}

void TfrmDataPermohonan::refreshList()
{
    _RefreshExecute();
}

// Edit, delete and handover correction call this before their own checks, so a user who is not an
// administrator sees the rights message first.
void TfrmDataPermohonan::requireAdministratorLevel()
{
    // Stored applications and handovers are corrected by level 1 only.
    if (!CurrentUser.isAdministrator())
        ShowMsg(ApplicationNoRightMessage, true);
}

void TfrmDataPermohonan::updateActions()
{
    TfrmDataDokumen::updateActions();
    // LayoutManifestPaspor is the last action the constructor makes, so while it is still null the
    // actions below may not exist yet.
    if (!LayoutManifestPaspor)
        return;   // still being built
    const bool row = !currentId().isNull();
    const int state = currentState();
    // Each base enable state is kept and then narrowed: a stored application can be edited or
    // deleted only while its state is below asSedangDiproses.
    _Edit->setEnabled(_Edit->isEnabled() && row && state < asSedangDiproses);
    _Delete->setEnabled(_Delete->isEnabled() && row && state < asSedangDiproses);
    // The application receipt is reprinted only when a down payment (dp) was taken.
    _Reprint->setEnabled(_Reprint->isEnabled() && row && currentDecimal(QStringLiteral("dp")) > Decimal(0));
    _LayoutNota->setEnabled(canPrint());
    InsertDiserahkan->setEnabled(HasRight(kind().entryMenu, rmInsert));
    LihatDiserahkan->setEnabled(canView() && row && state == asSudahDiambil);
    EditDiserahkan->setEnabled(HasRight(kind().entryMenu, rmEdit) && row && state == asSudahDiambil);
    CetakSerahTerima->setEnabled(canPrint() && row && state == asSudahDiambil);
    LayoutSerahTerima->setEnabled(canPrint());
    const bool batal = currentInteger(QStringLiteral("batal")) != 0;
    // With no row the action stays enabled, and cancelApplication then lets the form pick the
    // application. With a row, it must be neither cancelled nor posted and its handover must not
    // have happened yet.
    Batalkan->setEnabled(HasRight(kind().entryMenu, rmInsert)
                         && (!row || (!batal && state < asSudahDiambil && currentInteger(QStringLiteral("posted")) == 0)));
    CetakPembatalan->setEnabled(canPrint() && row && batal);
    LayoutPembatalan->setEnabled(canPrint());
    Reprint2->setEnabled(canPrint() && row && currentDecimal(QStringLiteral("bayar")) > Decimal(0));
    LayoutNota2->setEnabled(canPrint());
    // The manifest covers the whole period rather than one row, so it only needs the list to have
    // rows.
    CetakManifestPaspor->setEnabled(canPrint() && listHasRows());
    LayoutManifestPaspor->setEnabled(canPrint());
}

void TfrmDataPermohonan::_InsertExecute()
{
    TfrmDataDokumen::_InsertExecute();
    ShowTransPermohonan(kind(), QVariant(), [this] { refreshList(); });
}

void TfrmDataPermohonan::_EditExecute()
{
    TfrmDataDokumen::_EditExecute();
    const QVariant id = currentId();
    if (id.isNull())
        return;
    requireAdministratorLevel();
    // The cancel check runs before the state test, so a cancelled application reports that it is
    // cancelled rather than being opened.
    if (currentInteger(QStringLiteral("batal")) != 0)
        ShowMsg(QStringLiteral("Permohonan sudah dibatalkan"), true);
    if (currentState() < asSedangDiproses)
        ShowTransPermohonan(kind(), id, [this] { refreshList(); });
    else if (Confirm(QStringLiteral("Data tidak dapat diubah karena sudah digunakan dalam proses\r\nLihat detail?")))
        _LihatExecute();
}

void TfrmDataPermohonan::_DeleteExecute()
{
    // Delete needs a current row; the base delete runs only after the rights, cancel and state
    // checks.
    if (currentId().isNull())
        Abort();
    requireAdministratorLevel();
    if (currentInteger(QStringLiteral("batal")) != 0)
        ShowMsg(QStringLiteral("Permohonan sudah dibatalkan"), true);
    // Any state beyond asBelumDiproses blocks deletion.
    if (currentState() > asBelumDiproses)
        ShowMsg(QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses"), true);
    TfrmDataDokumen::_DeleteExecute();
}

void TfrmDataPermohonan::_OnDelete()
{
    // The service deletes the application by its key, and the dataset is then refreshed so the
    // removed row disappears.
    DeletePermohonan(*KxDB->FDBCon, kind(), currentId().toLongLong());
    KxDB->RefreshDataset(qryDaftar, 0);
}

void TfrmDataPermohonan::_LihatExecute()
{
    TfrmDataDokumen::_LihatExecute();
    if (!currentId().isNull())
        ShowPermohonanView(kind(), this, currentId());
}

void TfrmDataPermohonan::editDiserahkan()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    requireAdministratorLevel();
    if (currentInteger(QStringLiteral("batal")) != 0)
        ShowMsg(QStringLiteral("Permohonan sudah dibatalkan"), true);
    // The existing handover is opened by the application's key, for correction.
    ShowTransSerahTerima(kind(), id, [this] { refreshList(); });
}

void TfrmDataPermohonan::_ReprintExecute()
{
    TfrmDataDokumen::_ReprintExecute();
    if (!currentId().isNull() && currentDecimal(QStringLiteral("dp")) > Decimal(0))
        printDocument(kind().applicationReceiptKind, currentId(), 0);
}

void TfrmDataPermohonan::_LayoutNotaExecute()
{
    // Runs the base reprint hook and then opens the receipt layout. Without a row, key 0 is passed
    // so the layout can still be designed.
    TfrmDataDokumen::_ReprintExecute();
    printDocument(kind().applicationReceiptKind, currentId().isNull() ? QVariant(0) : currentId(), 2);
}

void TfrmDataPermohonan::reprintSettlement(int mode)
{
    TfrmDataDokumen::_ReprintExecute();
    if (mode == 2) {
        printDocument(kind().settlementReceiptKind, currentId().isNull() ? QVariant(0) : currentId(), 2);
        return;
    }
    // Settled and handed over: the settlement receipt has its amounts.
    if (currentId().isNull() || currentDecimal(QStringLiteral("bayar")) <= Decimal(0)
        || qryDaftar->text(QStringLiteral("statuspermohonan")) != ApplicationStateText(asSudahDiambil))
        return;
    printDocument(kind().settlementReceiptKind, currentId(), 0);
}

void TfrmDataPermohonan::reprintHandover(int mode)
{
    TfrmDataDokumen::_ReprintExecute();
    if (mode == 2) {
        printDocument(kind().handoverReceiptKind, currentId().isNull() ? QVariant(0) : currentId(), 2);
        return;
    }
    if (!currentId().isNull() && currentState() == asSudahDiambil)
        printDocument(kind().handoverReceiptKind, currentId(), 0);
}

void TfrmDataPermohonan::cancelApplication()
{
    // The row's application when it can still be cancelled; else the form
    // picks one.
    const QVariant id = currentId();
    // These are the same conditions updateActions uses for a row, so the form is given the row's
    // key only when that application may be cancelled.
    const bool cancellable = !id.isNull() && currentInteger(QStringLiteral("batal")) == 0
                          && currentState() < asSudahDiambil && currentInteger(QStringLiteral("posted")) == 0;
    ShowTransBatalDokumen(kind(), cancellable ? id : QVariant(), [this] { refreshList(); });
}

void TfrmDataPermohonan::reprintCancellation(int mode)
{
    TfrmDataDokumen::_ReprintExecute();
    if (mode == 2) {
        printDocument(kind().cancellationNumberKind, currentId().isNull() ? QVariant(0) : currentId(), 2);
        return;
    }
    // The cancellation number is printed only for a row whose batal flag is set.
    if (!currentId().isNull() && currentInteger(QStringLiteral("batal")) != 0)
        printDocument(kind().cancellationNumberKind, currentId(), 0);
}

void TfrmDataPermohonan::printManifest(int mode)
{
    TfrmDataDokumen::_ReprintExecute();
    // Printing skips an empty list, while the layout (mode 2) still opens.
    if (mode == 0 && !listHasRows())
        return;
    // The manifest key is the period, not a row: both dates in yyyy-MM-dd form joined by '|'.
    const QString period = dateFrom().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('|')
                         + dateTo().toString(QStringLiteral("yyyy-MM-dd"));
    printDocument(kind().manifestKind, period, mode);
}

void TfrmDataPermohonan::_OnGetTotal()
{
    if (!qryDaftar->isOpen())
        return;
    // The footer shows the row count under the date column and the sums of biaya and bayar over
    // the rows shown.
    SetFooter({QStringLiteral("tanggal"), QStringLiteral("biaya"), QStringLiteral("bayar")},
              {QStringLiteral("%1 data").arg(qryDaftar->recordCount()), FormatNumber(0, sumOf(QStringLiteral("biaya"))),
               FormatNumber(0, sumOf(QStringLiteral("bayar")))},
              {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight}, false);
}

TfrmDataPermohonanPaspor::TfrmDataPermohonanPaspor(QWidget *parent)
    : TfrmDataPermohonan(TravelDocumentKind(TDocumentType::Paspor), parent)
{
}

TfrmDataPermohonanVisa::TfrmDataPermohonanVisa(QWidget *parent)
    : TfrmDataPermohonan(TravelDocumentKind(TDocumentType::Visa), parent)
{
}

TfrmDataPermohonanAsuransi::TfrmDataPermohonanAsuransi(QWidget *parent)
    : TfrmDataPermohonan(TravelDocumentKind(TDocumentType::Asuransi), parent)
{
}

void ShowDataPermohonan(const TTravelDocumentKind &kind)
{
    // The form is opened by its class and keyed by the kind's list menu; a type outside the three
    // cases opens nothing.
    switch (kind.type) {
    case TDocumentType::Paspor: ShowListForm<TfrmDataPermohonanPaspor>(kind.listMenu); break;
    case TDocumentType::Visa: ShowListForm<TfrmDataPermohonanVisa>(kind.listMenu); break;
    case TDocumentType::Asuransi: ShowListForm<TfrmDataPermohonanAsuransi>(kind.listMenu); break;
    }
}

void ShowDataPermohonanPaspor()
{
    ShowDataPermohonan(TravelDocumentKind(TDocumentType::Paspor));
}

void ShowDataPermohonanVisa()
{
    ShowDataPermohonan(TravelDocumentKind(TDocumentType::Visa));
}

void ShowDataPermohonanAsuransi()
{
    ShowDataPermohonan(TravelDocumentKind(TDocumentType::Asuransi));
}
