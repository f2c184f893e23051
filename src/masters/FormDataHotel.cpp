/*
 * Builds the hotel list-and-detail window: detail fields bound to the list's columns, a city
 * picked through the destination-city dialog, and a grid of rooms backed by THotelRoomModel.
 * Saving goes through SaveHotel with the grid's rooms copied into the input, and deleting goes
 * through DeleteHotel. loadRooms keeps the grid in step with the current row and the edit state,
 * and it runs on row changes, on state changes and on refresh.
 */
#include "masters/FormDataHotel.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataKotaTujuan.h"
#include "masters/HotelRoomModel.h"
#include "masters/HotelService.h"
#include "masters/MasterPicker.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <memory>

TfrmDataHotel::TfrmDataHotel(QWidget *parent)
    : TfrmDataDtl(parent)
    , kamar(new THotelRoomModel(this))
{
    SetTitle(QStringLiteral("Data Hotel"), ActionIcon(QStringLiteral("_Hotel")));
    SetSQL(QStringLiteral("select h.*, k.nama kota from hotel h left join kotatujuan k on k.idkotatujuan=h.idkota"));
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Nama Hotel")}, {QStringLiteral("kota"), QStringLiteral("Kota")}});
    SetMenuIndex(miHotel);
    SetReport(ReportDir() + QStringLiteral("DataHotel.fr3"), QStringLiteral("Hotel"));

    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(60);
    kota = MakeSearchField(pnlDtl, QStringLiteral("edtKota"), QStringLiteral("btnCariKota"));
    edtAlamat = new QPlainTextEdit(pnlDtl);
    edtAlamat->setObjectName(QStringLiteral("edtAlamat"));
    edtAlamat->setFixedHeight(60);
    edtAlamat->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    edtAlamat->setTabChangesFocus(true);
    edtTelp = new QLineEdit(pnlDtl);
    edtTelp->setObjectName(QStringLiteral("edtTelp"));
    edtTelp->setMaxLength(15);
    grdKamar = new TLineGrid(pnlDtl);
    grdKamar->setObjectName(QStringLiteral("grdKamar"));
    grdKamar->setLines(kamar);
    grdKamar->setColumnWidths({0, 60, 60});
    grdKamar->setMinimumHeight(150);

    dtlLayout->addRow(QStringLiteral("Nama Hotel"), edtNama);
    dtlLayout->addRow(QStringLiteral("Nama Kota"), kota.row);
    dtlLayout->addRow(QStringLiteral("Alamat"), edtAlamat);
    dtlLayout->addRow(QStringLiteral("No Telp"), edtTelp);
    auto *caption = new QLabel(QStringLiteral("Kamar Tersedia"), pnlDtl);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    dtlLayout->addRow(caption);
    dtlLayout->addRow(grdKamar);

    fields->bindText(edtNama, QStringLiteral("nama"));
    // idkota is tied to the city's search field, so a refusal of the city focuses it, while the
    // text shown comes from the joined kota column.
    SetFieldWidget(kota.edit, QStringLiteral("idkota"));
    fields->bindDisplay(kota.edit, QStringLiteral("kota"));
    fields->bindMemo(edtAlamat, QStringLiteral("alamat"));
    fields->bindText(edtTelp, QStringLiteral("telp"));
    // A pick writes both the id and the name, so the field shows the new city before the row is
    // saved.
    bindPick(kota, CariKotaTujuan, [this](const TDataKotaTujuan &picked) {
        qryDaftar->setValue(QStringLiteral("idkota"), picked.id);
        qryDaftar->setValue(QStringLiteral("kota"), picked.nama);
    });

    // The last callback fills hotel.rooms from the grid, so the rooms are written together with
    // the hotel row.
    SetRowService<THotelInput>(
        HotelFields(), [](TKxConnection &c, const THotelInput &hotel) { return SaveHotel(c, hotel); },
        [](TKxConnection &c, const QVariant &id) { DeleteHotel(c, id.toInt()); },
        [this](THotelInput &hotel, const QVariant &) { hotel.rooms = kamar->rooms(); });
    // The rooms follow the hotel row and whether it is being edited.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] {
        // While a row is being edited, moving within the dataset must not reload the rooms and
        // drop the user's changes; the state change that starts or ends the edit does the reload.
        if (!qryDaftar->isEditing())
            RunGuarded(this, [this] { loadRooms(); });
    });
    connect(qryDaftar, &TKxDataset::stateChanged, this, [this] { RunGuarded(this, [this] { loadRooms(); }); });
}

void TfrmDataHotel::loadRooms()
{
    const bool editing = qryDaftar->isEditing();
    const bool inserting = qryDaftar->state() == TKxDataset::Insert;
    // A current row exists only in an open dataset with a record number of 0 or more.
    const bool hasRow = qryDaftar->isOpen() && qryDaftar->recNo() >= 0;
    if (!inserting && !hasRow) {
        kamar->setRooms({});
    } else if (!editing || !kamar->editable()) {
        // Read fresh when editing starts, so that the rooms saved are
        // those of the database plus what this user changes.
        const QVariant id = inserting ? QVariant() : qryDaftar->value(QStringLiteral("idhotel"));
        kamar->setRooms(LoadHotelRooms(*KxDB->FDBCon, id));
    }
    // The check above reads the editable flag before it is updated here, so the rooms are reloaded
    // once when editing begins and not again during it: on Edit, editing is true and editable
    // still false, so the rooms reload and then become editable.
    kamar->setEditable(editing);
}

void TfrmDataHotel::_RefreshExecute()
{
    TfrmDataDtl::_RefreshExecute();
    // After the list is reread, the rooms follow the new current row, unless an edit is open whose
    // room changes must stay.
    if (!qryDaftar->isEditing())
        loadRooms();
}

void TfrmDataHotel::focusFirstField()
{
    edtNama->setFocus();
}

void ShowDataHotel()
{
    ShowListForm<TfrmDataHotel>(miHotel);
}

bool CariHotel(const QString &keyword, TDataHotel &result)
{
    // Reset first, so a cancelled pick leaves a null id and idKota 0.
    result = TDataHotel();
    auto form = std::make_unique<TfrmDataHotel>();
    TKxDataset *row = RunMasterPicker(form.get(), keyword, miHotel);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idhotel"));
    result.idKota = int(row->asInteger(QStringLiteral("idkota")));
    result.namaHotel = row->text(QStringLiteral("nama"));
    result.namaKota = row->text(QStringLiteral("kota"));
    return true;
}
