#include "masters/FormDataHotel.h"

#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataKotaTujuan.h"
#include "masters/HotelRoomModel.h"
#include "masters/HotelService.h"
#include "masters/MasterPicker.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <memory>

namespace {
constexpr int FormMenuIndex = 23;
}

TfrmDataHotel::TfrmDataHotel(QWidget *parent)
    : TfrmDataDtl(parent)
    , kamar(new THotelRoomModel(this))
{
    SetTitle(QStringLiteral("Data Hotel"), ActionIcon(QStringLiteral("_Hotel")));
    SetSQL(QStringLiteral("select h.*, k.nama kota from hotel h left join kotatujuan k on k.idkotatujuan=h.idkota"));
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Nama Hotel")}, {QStringLiteral("kota"), QStringLiteral("Kota")}});
    SetMenuIndex(FormMenuIndex);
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
    grdKamar = new QTableView(pnlDtl);
    grdKamar->setObjectName(QStringLiteral("grdKamar"));
    grdKamar->setModel(kamar);
    grdKamar->verticalHeader()->hide();
    grdKamar->verticalHeader()->setDefaultSectionSize(20);
    grdKamar->horizontalHeader()->setSectionResizeMode(THotelRoomModel::ColTipeKamar, QHeaderView::Stretch);
    grdKamar->horizontalHeader()->setSectionResizeMode(THotelRoomModel::ColTersedia, QHeaderView::ResizeToContents);
    grdKamar->horizontalHeader()->setSectionResizeMode(THotelRoomModel::ColJumlah, QHeaderView::ResizeToContents);
    grdKamar->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdKamar->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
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
    fields->bindDisplay(kota.edit, QStringLiteral("kota"));
    fields->bindMemo(edtAlamat, QStringLiteral("alamat"));
    fields->bindText(edtTelp, QStringLiteral("telp"));
    connect(kota.button, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { cariKota(); }); });

    qryDaftar->BeforePost.push_back([this](TKxDataset &row) {
        CheckRequired(edtNama, QStringLiteral("Nama Hotel"), row.text(QStringLiteral("nama")).trimmed().isEmpty());
        CheckRequired(kota.edit, QStringLiteral("Nama Kota"), row.isNull(QStringLiteral("idkota")));
    });
    qryDaftar->PostHandler = [this](TKxDataset::PostContext &context) { post(context); };
    // The rooms follow the hotel row and whether it is being edited.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] {
        if (!qryDaftar->isEditing())
            RunGuarded(this, [this] { loadRooms(); });
    });
    connect(qryDaftar, &TKxDataset::stateChanged, this, [this] { RunGuarded(this, [this] { loadRooms(); }); });
}

void TfrmDataHotel::loadRooms()
{
    const bool editing = qryDaftar->isEditing();
    const bool inserting = qryDaftar->state() == TKxDataset::Insert;
    const bool hasRow = qryDaftar->isOpen() && qryDaftar->recNo() >= 0;
    if (!inserting && !hasRow) {
        kamar->setRooms({});
    } else if (!editing || !kamar->editable()) {
        // Read fresh when editing starts, so that the rooms saved are
        // those of the database plus what this user changes.
        const QVariant id = inserting ? QVariant() : qryDaftar->value(QStringLiteral("idhotel"));
        kamar->setRooms(LoadHotelRooms(*KxDB->FDBCon, id));
    }
    kamar->setEditable(editing);
}

void TfrmDataHotel::_RefreshExecute()
{
    TfrmDataDtl::_RefreshExecute();
    if (!qryDaftar->isEditing())
        loadRooms();
}

void TfrmDataHotel::post(TKxDataset::PostContext &context)
{
    TKxDataset &row = context.dataset;
    auto value = [&](const char *column) { return context.newValues[std::size_t(row.requireField(column))]; };
    const int key = row.requireField(QStringLiteral("idhotel"));
    if (context.kind == TKxDataset::PostKind::Delete) {
        DeleteHotel(*row.connection(), context.oldValues[std::size_t(key)].toInt());
        return;
    }
    THotelInput hotel;
    hotel.id = context.kind == TKxDataset::PostKind::Insert ? QVariant() : context.oldValues[std::size_t(key)];
    hotel.nama = value("nama").toString();
    hotel.idKota = value("idkota");
    hotel.alamat = value("alamat").toString();
    hotel.telp = value("telp").toString();
    hotel.rooms = kamar->rooms();
    context.newValues[std::size_t(key)] = SaveHotel(*row.connection(), hotel);
    context.newValues[std::size_t(row.requireField(QStringLiteral("nama")))] = hotel.nama.trimmed();
}

void TfrmDataHotel::cariKota()
{
    if (!qryDaftar->isEditing())
        return;
    TDataKotaTujuan picked;
    if (!CariKotaTujuan(QString(), picked))
        return;
    qryDaftar->setValue(QStringLiteral("idkota"), picked.id);
    qryDaftar->setValue(QStringLiteral("kota"), picked.nama);
}

void TfrmDataHotel::focusFirstField()
{
    edtNama->setFocus();
}

void ShowDataHotel()
{
    ShowListForm<TfrmDataHotel>(FormMenuIndex);
}

bool CariHotel(const QString &keyword, TDataHotel &result)
{
    result = TDataHotel();
    auto form = std::make_unique<TfrmDataHotel>();
    TKxDataset *row = RunMasterPicker(form.get(), keyword, FormMenuIndex);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idhotel"));
    result.idKota = int(row->asInteger(QStringLiteral("idkota")));
    result.namaHotel = row->text(QStringLiteral("nama"));
    result.namaKota = row->text(QStringLiteral("kota"));
    return true;
}
