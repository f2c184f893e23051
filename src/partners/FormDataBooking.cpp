/*
 * Lists the bookings of a date range, optionally of one partner, and beneath them the participants
 * the partner registered for that booking's package. _FilterExecute appends the date and partner
 * conditions to the base query and hands it to qryDaftar only when the text differs; the base
 * class then runs its own filter step. A data reset or a move of the current row refills the
 * participant grid through showPeserta. Adding and editing go through the booking form, whose
 * callback re-runs the filter. Deleting and the installment detail act on the current booking's
 * id.
 */
#include "partners/FormDataBooking.h"

#include "access/MenuIndex.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DataGrid.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "partners/BookingPaymentScreens.h"
#include "partners/BookingService.h"
#include "partners/FormDataAgen.h"
#include "partners/FormTransBooking.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"
#include "units/SqlLiterals.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TfrmDataBooking::TfrmDataBooking(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataBooking"));
    SetTitle(QStringLiteral("Data Booking"), ActionIcon(QStringLiteral("_DataBooking")));
    resize(1100, 600);
    // The trailing "WHERE true" lets _FilterExecute append every condition with " and".
    // jumlahpeserta counts the registrations that share the booking's partner and package. lunasya
    // and postedya turn a flag of 1 into "Ya" and any other value into an empty text.
    SetSQL(QStringLiteral("SELECT b.*, a.nama namaagen, pt.nama namapakettravel, if(b.lunas = 1, 'Ya', '') lunasya, "
                          "if(b.posted = 1, 'Ya', '') postedya, (select COUNT(idpeserta) from pendaftaran where idagen=b.idagen "
                          "and idpakettravel=b.idpakettravel) jumlahpeserta FROM booking b LEFT JOIN agen a ON a.idagen = b.idagen "
                          "LEFT JOIN pakettravel pt ON pt.idpakettravel = b.idpakettravel WHERE true"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    SetColumns({{QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 130},
                {QStringLiteral("namaagen"), QStringLiteral("Mitra"), 180},
                {QStringLiteral("namapakettravel"), QStringLiteral("Paket Travel"), 200},
                {QStringLiteral("kodeuang"), QStringLiteral("Kode Uang"), 70},
                {QStringLiteral("biayapaket"), QStringLiteral("Biaya Paket"), 110, right, true},
                {QStringLiteral("lunasya"), QStringLiteral("Lunas"), 50, Qt::AlignCenter, true},
                {QStringLiteral("postedya"), QStringLiteral("Posting"), 55, Qt::AlignCenter, true},
                {QStringLiteral("jumlahpeserta"), QStringLiteral("Peserta"), 60, right, true}});
    SetMenuIndex(miBooking);
    SetAuditTable(QStringLiteral("booking"), QStringLiteral("idbooking"));
    SetReport(ReportDir() + QStringLiteral("DataBooking.fr3"), QStringLiteral("Booking"));
    _Insert->setText(QStringLiteral("&Tambah Booking"));
    btnOptTambah->setText(_Insert->text());
    _Lihat->setText(QStringLiteral("Lihat Detail"));
    _Lihat->setVisible(true);
    // An extra action with its own button in the option panel. Both reach the same handler, which
    // does nothing when no booking is selected.
    _DetailAngsur = new QAction(QStringLiteral("Detail Angsur"), this);
    _DetailAngsur->setObjectName(QStringLiteral("_DetailAngsur"));
    auto *btnDetailAngsur = new QPushButton(_DetailAngsur->text(), pnlOptButton);
    btnDetailAngsur->setObjectName(QStringLiteral("btnDetailAngsur"));
    pnlOptButton->layout()->addWidget(btnDetailAngsur);
    connect(btnDetailAngsur, &QPushButton::clicked, _DetailAngsur, &QAction::trigger);
    connect(_DetailAngsur, &QAction::triggered, this, [this] {
        const QVariant id = currentId();
        if (!id.isNull())
            RunGuarded(this, [id] { ShowDetailAngsuranBooking(id.toLongLong()); });
    });

    auto *filter = new QWidget(pnlOption);
    auto *filterLayout = new QVBoxLayout(filter);
    filterLayout->setContentsMargins(0, 8, 0, 0);
    semuaMitra = new TAllOrOneFilter(filter, QStringLiteral("Semua Mitra"), QStringLiteral("chkSemuaMitra"),
                                     QStringLiteral("edtAgen"), QStringLiteral("btnCariAgen"),
                                     TAllOrOneFilter::Lock::Row);
    chkSemuaMitra = semuaMitra->all;
    agen = semuaMitra->field;
    filterLayout->addWidget(chkSemuaMitra);
    filterLayout->addWidget(agen.row);
    // count() - 1 places the filter just before the last item of the option panel's layout.
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, filter);

    auto *pesertaBox = new QGroupBox(QStringLiteral("Peserta"), pnlGrid);
    auto *pesertaLayout = new QVBoxLayout(pesertaBox);
    grdPeserta = new QTableView(pesertaBox);
    grdPeserta->setObjectName(QStringLiteral("grdPeserta"));
    grdPeserta->verticalHeader()->hide();
    grdPeserta->horizontalHeader()->setStretchLastSection(true);
    // Two columns, name and address, filled by showPeserta.
    grdPeserta->setModel(new QStandardItemModel(0, 2, grdPeserta));
    pesertaLayout->addWidget(grdPeserta);
    pesertaBox->setMaximumHeight(200);
    pnlGrid->layout()->addWidget(pesertaBox);

    // Picking or clearing the partner re-runs the SQL filter at once.
    connect(semuaMitra, &TAllOrOneFilter::changed, this,
            [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); });
    semuaMitra->bindPick<TDataAgen>(
        [](const QString &text, TDataAgen &picked) {
            // Here the partner search runs with no restricting query, unlike the receivables
            // screen.
            picked = CariAgen(QString(), text);
            return picked.assigned();
        },
        [](const TDataAgen &picked) { return TAllOrOneFilter::Choice{picked.idagen, picked.nama}; });
    // After each reload the money format is set again on biayapaket, and the participant grid
    // follows the new current row.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        SetDisplayFormat(*qryDaftar, QStringLiteral("biayapaket"), MoneyFormat());
        showPeserta();
    });
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { RunGuarded(this, [this] { showPeserta(); }); });
}

void TfrmDataBooking::_FilterExecute()
{
    // Casting tanggal to a date drops its time part, so a booking made late on the last day of the
    // range still matches.
    QString condition = QStringLiteral(" and cast(b.tanggal as date) between %1 and %2").arg(QuoteDateSQL(dateFrom()), QuoteDateSQL(dateTo()));
    // The partner condition is added only when "Semua Mitra" is unchecked and a partner was
    // actually picked. Unchecked with nothing picked still shows every partner.
    if (!chkSemuaMitra->isChecked() && !semuaMitra->id().isNull())
        condition += QStringLiteral(" and (b.idagen=%1)").arg(semuaMitra->id().toLongLong());
    const QString sql = BaseSQL() + condition + QStringLiteral(" order by b.tanggal");
    // qryDaftar gets new SQL only when the text changed, for example after a new date range or
    // partner. Otherwise the existing SQL stays and only the base filter step runs.
    if (sql != m_sql) {
        m_sql = sql;
        qryDaftar->setSQL(sql);
    }
    TfrmDataTrans::_FilterExecute();
}

void TfrmDataBooking::showPeserta()
{
    auto *model = static_cast<QStandardItemModel *>(grdPeserta->model());
    // clear() also drops the header labels, so the labels and the first column's width are set
    // again on every call.
    model->clear();
    model->setHorizontalHeaderLabels({QStringLiteral("Nama"), QStringLiteral("Alamat")});
    grdPeserta->setColumnWidth(0, 220);
    const QVariant id = currentId();
    if (id.isNull())
        return;
    // Participants are found through the registrations that share the booking's partner and
    // package. The left join keeps a registration whose participant row is absent, which shows up
    // with an empty name and address.
    const auto rows = KxDB->OpenReadOnlyQuery(QStringLiteral("select t.nama, t.alamat from booking b join pendaftaran p on p.idagen=b.idagen "
                                                             "and p.idpakettravel=b.idpakettravel left join peserta t on "
                                                             "t.idpeserta=p.idpeserta where b.idbooking = %1 order by t.nama")
                                                  .arg(id.toLongLong()));
    for (int r = 0; r < rows->recordCount(); ++r)
        model->appendRow({new QStandardItem(rows->textAt(r, 0)), new QStandardItem(rows->textAt(r, 1))});
}

// Null when no booking row is current; every action here checks for that first.
QVariant TfrmDataBooking::currentId() const
{
    return CurrentKey(QStringLiteral("idbooking"));
}

void TfrmDataBooking::refresh()
{
    // Re-running the filter, rather than only refreshing the dataset, picks up the current date
    // range and partner.
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

void TfrmDataBooking::_InsertExecute()
{
    // A null id opens the form for a new booking; when it completes, the list is re-read.
    ShowTransBooking(QVariant(), [this] { refresh(); });
}

void TfrmDataBooking::_EditExecute()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    // The service's rules, asked before the form opens.
    RunGuarded(this, [this, id] {
        // The check runs first and inside the guard, so the form opens only when
        // CheckBookingChange returns normally.
        CheckBookingChange(*KxDB->FDBCon, id.toLongLong());
        ShowTransBooking(id, [this] { refresh(); });
    });
}

void TfrmDataBooking::_DeleteExecute()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    if (!Confirm(QStringLiteral("Yakin ingin menghapus data?")))
        return;
    RunGuarded(this, [this, id] {
        // After deleting, the dataset is re-read with its current SQL; the filter is not rebuilt
        // because its conditions have not changed.
        DeleteBooking(*KxDB->FDBCon, id.toLongLong());
        KxDB->RefreshDataset(qryDaftar, 0);
    });
}

void TfrmDataBooking::_LihatExecute()
{
    // Read-only view of the current booking, shown only when a row is selected.
    const QVariant id = currentId();
    if (!id.isNull())
        RunGuarded(this, [id] { ViewBooking(id); });
}

// Opens the screen under the booking menu entry.
void ShowDataBooking()
{
    ShowListForm<TfrmDataBooking>(miBooking);
}
