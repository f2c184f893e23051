/*
 * Lists the registrations made through partners, with filters on date, package, partner, passport,
 * schedule and departure, and a toolbar of follow-up actions. Any filter change rebuilds the
 * condition through AgenDaftarListCondition, and _FilterExecute replaces the statement only when
 * its text has changed. Adding and editing open the registration form with a refresh callback.
 * Editing, deleting and the follow-ups first check the registration's state or the current row's
 * columns. Printing is routed by document kind, and the package and partner filters also scope
 * SISKOPATUH.
 */
#include "partners/FormDataAgenDaftar.h"

#include "access/MenuIndex.h"
#include "forms/AllOrOneFilter.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "forms/SheetFileDialog.h"
#include "partners/AgenDaftarService.h"
#include "partners/BookingPaymentScreens.h"
#include "partners/FormDataAgen.h"
#include "partners/FormTransAgenDaftar.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "registration/PaymentScreens.h"
#include "followup/FormTransBeriFasilitas.h"
#include "followup/FormTransInputDokumen.h"
#include "followup/FormTransUpdateDokumen.h"
#include "registration/RegistrationDocuments.h"
#include "registration/RegistrationService.h"
#include "registration/SiskopatuhSheet.h"
#include "reports/PrintDocument.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"
#include "units/SqlLiterals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Index 0 is always "Abaikan", followed by the "no" and "yes" texts; StatusChoiceAbaikanFirst
// relies on that order.
QComboBox *statusCombo(QWidget *parent, const char *name, const QString &no, const QString &yes)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems({QStringLiteral("Abaikan"), no, yes});
    return box;
}

// EAbort is swallowed silently. Any other error is shown with the nota wording, whatever document
// was being printed.
void printGuarded(const std::function<void()> &print)
{
    try {
        print();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") + ExceptionText(e));
    }
}

} // namespace

TfrmDataAgenDaftar::TfrmDataAgenDaftar(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataAgenDaftar"));
    SetTitle(QStringLiteral("Data Pendaftaran Melalui Mitra"), ActionIcon(QStringLiteral("_DataMitraDaftar")));
    resize(1150, 640);
    SetSQL(AgenDaftarListSql(QString()));
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("Nomor"), 110},
                {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 110},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama Peserta"), 200},
                {QStringLiteral("namapaket"), QStringLiteral("Nama Paket"), 200},
                {QStringLiteral("namaagen"), QStringLiteral("Mitra"), 180}});
    SetMenuIndex(miPendaftaranMitra);
    // Changes are audited against pendaftaran by idpendaftaran.
    SetAuditTable(QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran"));
    SetReport(ReportDir() + QStringLiteral("DataAgenDaftar.fr3"), QStringLiteral("AgenDaftar"));
    // The option button's caption copies the renamed insert action, so both read "Daftar Baru".
    _Insert->setText(QStringLiteral("&Daftar Baru"));
    btnOptTambah->setText(_Insert->text());
    _Lihat->setText(QStringLiteral("Lihat Detail"));
    _Lihat->setVisible(true);

    auto *filter = new QWidget(pnlOption);
    auto *form = new QFormLayout(filter);
    form->setContentsMargins(0, 8, 0, 0);
    cmbTampilkan = new QComboBox(filter);
    cmbTampilkan->setObjectName(QStringLiteral("cmbTampilkan"));
    cmbTampilkan->addItems({QStringLiteral("Filter tanggal"), QStringLiteral("Abaikan tanggal")});
    semuaPaket = new TAllOrOneFilter(filter, QStringLiteral("Semua Paket"), QStringLiteral("chkSemuaPaket"),
                                     QStringLiteral("edtPaket"), QStringLiteral("btnCariPaket"),
                                     TAllOrOneFilter::Lock::None);
    chkSemuaPaket = semuaPaket->all;
    paket = semuaPaket->field;
    semuaMitra = new TAllOrOneFilter(filter, QStringLiteral("Semua Mitra"), QStringLiteral("chkSemuaMitra"),
                                     QStringLiteral("edtAgen"), QStringLiteral("btnCariAgen"),
                                     TAllOrOneFilter::Lock::None);
    chkSemuaMitra = semuaMitra->all;
    agen = semuaMitra->field;
    cmbPaspor = statusCombo(filter, "cmbPaspor", QStringLiteral("Belum Diisi"), QStringLiteral("Sudah Ada"));
    cmbJadwal = statusCombo(filter, "cmbJadwal", QStringLiteral("Belum dijadwal"), QStringLiteral("Sudah dijadwal"));
    cmbBerangkat = statusCombo(filter, "cmbBerangkat", QStringLiteral("Belum berangkat"), QStringLiteral("Sudah berangkat"));
    cmbBatal = new QComboBox(filter);
    cmbBatal->setObjectName(QStringLiteral("cmbBatal"));
    // This combo has a single choice, and _FilterExecute resets it to that choice on every run.
    cmbBatal->addItems({QStringLiteral("Tidak dibatalkan")});
    form->addRow(cmbTampilkan);
    form->addRow(chkSemuaPaket);
    form->addRow(paket.row);
    form->addRow(chkSemuaMitra);
    form->addRow(agen.row);
    form->addRow(QStringLiteral("Paspor"), cmbPaspor);
    form->addRow(QStringLiteral("Jadwal"), cmbJadwal);
    form->addRow(QStringLiteral("Berangkat"), cmbBerangkat);
    form->addRow(QStringLiteral("Batal"), cmbBatal);
    // The filter block goes before the option panel's last layout item, so it sits above whatever
    // ends the panel.
    static_cast<QVBoxLayout *>(pnlOption->layout())->insertWidget(pnlOption->layout()->count() - 1, filter);

    // Every filter change reruns the query, guarded against errors, with qryDaftar passed to the
    // guard.
    auto refilter = [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); };
    for (QComboBox *box : {cmbTampilkan, cmbPaspor, cmbJadwal, cmbBerangkat})
        connect(box, &QComboBox::currentIndexChanged, this, refilter);
    connect(semuaPaket, &TAllOrOneFilter::changed, this, refilter);
    connect(semuaMitra, &TAllOrOneFilter::changed, this, refilter);
    semuaPaket->bindPick<TDataPaketPerjalanan>(
        [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [](const TDataPaketPerjalanan &picked) { return TAllOrOneFilter::Choice{picked.id, picked.nama}; });
    semuaMitra->bindPick<TDataAgen>(
        [](const QString &text, TDataAgen &picked) {
            // The partner picker runs with no extra SQL, and assigned() reports whether a partner
            // was chosen.
            picked = CariAgen(QString(), text);
            return picked.assigned();
        },
        [](const TDataAgen &picked) { return TAllOrOneFilter::Choice{picked.idagen, picked.nama}; });
    buildToolBar();
}

void TfrmDataAgenDaftar::buildToolBar()
{
    tbrFollowUp = new QToolBar(this);
    tbrFollowUp->setObjectName(QStringLiteral("tbrFollowUp"));
    tbrFollowUp->setToolButtonStyle(Qt::ToolButtonTextOnly);
    static_cast<QVBoxLayout *>(pnlGrid->layout())->insertWidget(0, tbrFollowUp);
    // Each toolbar action runs guarded against errors, with qryDaftar passed to the guard, so an
    // error inside an action is handled by the guard.
    auto add = [this](const QString &caption, const std::function<void()> &run) {
        QAction *action = tbrFollowUp->addAction(caption);
        connect(action, &QAction::triggered, this, [this, run] { RunGuarded(this, run, qryDaftar); });
        return action;
    };
    add(QStringLiteral("Cetak Nota"), [this] { print(dkPendaftaran, 0); });
    add(QStringLiteral("Cetak Invoice"), [this] { print(dkInvoice, 0); });
    // The "Layout" buttons pass mode 2 and the plain print buttons pass mode 0.
    add(QStringLiteral("Layout Invoice"), [this] { print(dkInvoice, 2); });
    // The SUKET number typed here is read only when SUKET is printed, and it is passed through
    // KxDB->PrintLetterNumber.
    edtNoSuket = new QLineEdit(tbrFollowUp);
    edtNoSuket->setObjectName(QStringLiteral("edtNoSuket"));
    edtNoSuket->setPlaceholderText(QStringLiteral("No SUKET"));
    edtNoSuket->setMaximumWidth(120);
    tbrFollowUp->addWidget(edtNoSuket);
    add(QStringLiteral("SUKET"), [this] { print(dkSuketAgen, 0); });
    add(QStringLiteral("Layout SUKET"), [this] { print(dkSuketAgen, 2); });
    add(QStringLiteral("SISKOPATUH"), [this] { print(dkSiskoPatuh, 0); });
    add(QStringLiteral("SISKOPATUH ke Excel/CSV"), [this] {
        // The same data as a spreadsheet for the ministry's upload.
        if (!canPrint())
            ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
        const QString path = AskSheetFile(this, QStringLiteral("Simpan Data SISKOPATUH"), QStringLiteral("SISKOPATUH"), true);
        if (path.isEmpty())
            return;
        // A package or partner id of 0 stands for "all" when "all" is ticked or nothing was
        // picked.
        const qint64 package = !chkSemuaPaket->isChecked() && !semuaPaket->id().isNull() ? semuaPaket->id().toLongLong() : 0;
        const qint64 partner = !chkSemuaMitra->isChecked() && !semuaMitra->id().isNull() ? semuaMitra->id().toLongLong() : 0;
        SaveSiskopatuhSheet(*KxDB->FDBCon, SiskopatuhCondition(dateFrom(), dateTo(), package, partner), dateFrom(), dateTo(), path);
        ShowInfo(QStringLiteral("Data SISKOPATUH disimpan ke %1").arg(QDir::toNativeSeparators(path)));
    });
    tbrFollowUp->addSeparator();
    add(QStringLiteral("Input Dokumen"), [this] {
        const QVariant id = currentId();
        if (!id.isNull())
            ShowTransInputDokumen(QVariant(), id);
    });
    add(QStringLiteral("Data Paspor"), [this] {
        const QVariant id = currentId();
        if (!id.isNull())
            ShowTransUpdatePaspor(id, [this] { refresh(); });
    });
    add(QStringLiteral("Angsur"), [this] { angsur(); });
    add(QStringLiteral("Detail Angsur"), [this] { detailAngsur(); });
    add(QStringLiteral("Beri Fasilitas"), [this] {
        const QVariant id = currentId();
        if (id.isNull())
            return;
        // A statusfasilitas of 1 only shows the facilities already given, instead of opening the
        // form to give more.
        if (qryDaftar->asInteger(QStringLiteral("statusfasilitas")) == 1) {
            ShowInfo(QStringLiteral("Fasilitas sudah diberikan semua/tidak dapat fasilitas"));
            ViewFasilitasPendaftaran(id);
            return;
        }
        ShowTransBeriFasilitas(id, [this] { refresh(); });
    });
}

QString TfrmDataAgenDaftar::condition() const
{
    TAgenDaftarListFilter filter;
    // Dates filter the list only while "Filter tanggal", index 0, is chosen. The package and
    // partner ids are passed only when "all" is unticked, and they may still be null if nothing
    // was picked.
    filter.filterTanggal = cmbTampilkan->currentIndex() == 0;
    filter.dari = dateFrom();
    filter.sampai = dateTo();
    if (!chkSemuaPaket->isChecked())
        filter.idPaketTravel = semuaPaket->id();
    if (!chkSemuaMitra->isChecked())
        filter.idAgen = semuaMitra->id();
    filter.paspor = StatusChoiceAbaikanFirst(cmbPaspor->currentIndex());
    filter.penjadwalan = StatusChoiceAbaikanFirst(cmbJadwal->currentIndex());
    filter.keberangkatan = StatusChoiceAbaikanFirst(cmbBerangkat->currentIndex());
    return AgenDaftarListCondition(filter);
}

void TfrmDataAgenDaftar::_FilterExecute()
{
    cmbBatal->setCurrentIndex(0);
    const QString sql = AgenDaftarListSql(condition()) + QStringLiteral(" order by p.tanggal, p.nomor");
    // Setting the same statement again is skipped. The base class's filter run then reloads the
    // data.
    if (sql != m_sql) {
        m_sql = sql;
        qryDaftar->setSQL(sql);
    }
    TfrmDataTrans::_FilterExecute();
}

QVariant TfrmDataAgenDaftar::currentId() const
{
    return CurrentKey(QStringLiteral("idpendaftaran"));
}

void TfrmDataAgenDaftar::refresh()
{
    RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
}

void TfrmDataAgenDaftar::_InsertExecute()
{
    ShowTransAgenDaftar(QVariant(), [this] { refresh(); }, this);
}

void TfrmDataAgenDaftar::_EditExecute()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    // The state is read fresh from the database, not from the grid, so changes made elsewhere
    // since the list loaded are taken into account.
    const TPendaftaranState state = LoadPendaftaranState(*KxDB->FDBCon, id.toLongLong());
    if (state.batal) {
        ShowMsg(QStringLiteral("Pendaftaran sudah dibatalkan"));
        return;
    }
    // A registration that is posted, scheduled or departed cannot be edited; the user is only
    // offered a read-only view.
    if (state.posted || state.dijadwalkan || state.berangkat) {
        if (Confirm(QStringLiteral("Data tidak dapat diubah karena sudah digunakan dalam proses\r\nLihat detail?")))
            ViewPendaftaran(this, id.toLongLong());
        return;
    }
    ShowTransAgenDaftar(id, [this] { refresh(); }, this);
}

void TfrmDataAgenDaftar::_DeleteExecute()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    // The checks run in order: first the state refusal, then the delete right, then confirmation.
    // Only after all three does the delete run and the list reload.
    const QString refusal = PendaftaranDeleteRefusal(LoadPendaftaranState(*KxDB->FDBCon, id.toLongLong()));
    if (!refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    if (!HasRight(miPendaftaranMitra, rmDelete)) {
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
        return;
    }
    if (!Confirm(QStringLiteral("Yakin ingin menghapus data?")))
        return;
    RunGuarded(this, [this, id] {
        DeleteAgenDaftar(*KxDB->FDBCon, id.toLongLong());
        KxDB->RefreshDataset(qryDaftar, 0);
    });
}

void TfrmDataAgenDaftar::_LihatExecute()
{
    const QVariant id = currentId();
    if (!id.isNull())
        ViewPendaftaran(this, id.toLongLong());
}

void TfrmDataAgenDaftar::angsur()
{
    const QVariant id = currentId();
    // A fully paid registration takes no instalment. rinci 1 pays per registration, and otherwise
    // the payment goes to the whole booking.
    if (id.isNull() || qryDaftar->asInteger(QStringLiteral("lunas")) == 1)
        return;
    if (qryDaftar->asInteger(QStringLiteral("rinci")) == 1)
        ShowTransAngsuran(QVariant(), id, false, [this] { refresh(); }, this, true);
    else
        ShowTransAngsuranBooking(QVariant(), qryDaftar->value(QStringLiteral("idbooking")), [this] { refresh(); });
}

void TfrmDataAgenDaftar::detailAngsur()
{
    const QVariant id = currentId();
    if (id.isNull())
        return;
    if (qryDaftar->asInteger(QStringLiteral("rinci")) == 1)
        ShowDetailAngsuran(this, id.toLongLong());
    else
        ShowDetailAngsuranBooking(qryDaftar->asInteger(QStringLiteral("idbooking")));
}

void TfrmDataAgenDaftar::print(int kind, int mode)
{
    const QVariant id = currentId();
    // SISKOPATUH covers a whole period, so it is the only kind that runs without a current row.
    if (id.isNull() && kind != dkSiskoPatuh)
        return;
    if (!canPrint()) {
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
        return;
    }
    // idpendaftarbayar is null when no instalment or down payment was recorded. The nota then
    // refuses, and the invoice passes 0 in its place.
    const QVariant payment = qryDaftar->value(QStringLiteral("idpendaftarbayar"));
    if (kind == dkPendaftaran) {
        if (payment.isNull()) {
            ShowMsg(QStringLiteral("Tidak bisa mencetak nota\r\nPeserta Belum Membayar Angsuran/ DP "));
            return;
        }
        printGuarded([&] { PrintDocument(dkPendaftaran, payment, mode); });
    } else if (kind == dkInvoice) {
        if (qryDaftar->asInteger(QStringLiteral("lunas")) == 1) {
            ShowMsg(QStringLiteral("Sudah Lunas"));
            return;
        }
        printGuarded([&] { PrintDocument(dkInvoice, payment.isNull() ? QVariant(0) : payment, mode); });
    } else if (kind == dkSuketAgen) {
        KxDB->PrintLetterNumber = edtNoSuket->text().trimmed();
        // The SUKET key is the registration id as text.
        printGuarded([&] { PrintDocument(dkSuketAgen, QString::number(id.toLongLong()), mode); });
    } else {
        // The period runs over whole days, from 00:00:00 of the first day to 23:59:59 of the last.
        KxDB->PrintPeriodFrom = QDateTime(dateFrom(), QTime(0, 0));
        KxDB->PrintPeriodTo = QDateTime(dateTo(), QTime(23, 59, 59));
        // The key is a SQL fragment built from the dates and filters. With package 5 and partner
        // 9, for example, it ends " and idpakettravel = 5  and idagen = 9 ".
        QString key = QStringLiteral(" and cast(pd.tanggal as date) between %1 and %2 ").arg(QuoteDateSQL(dateFrom()), QuoteDateSQL(dateTo()));
        if (!chkSemuaPaket->isChecked() && !semuaPaket->id().isNull())
            key += QStringLiteral(" and idpakettravel = %1 ").arg(semuaPaket->id().toLongLong());
        if (!chkSemuaMitra->isChecked() && !semuaMitra->id().isNull())
            key += QStringLiteral(" and idagen = %1 ").arg(semuaMitra->id().toLongLong());
        printGuarded([&] { PrintDocument(dkSiskoPatuh, key, 0); });
    }
}

void ShowDataAgenDaftar()
{
    ShowListForm<TfrmDataAgenDaftar>(miPendaftaranMitra);
}
