/*
 * Builds and runs the partner booking form. The constructor lays out date and time, employee,
 * package, price per participant with its currency, and partner; it wires the three search pickers
 * and fills the currency list from the matauang table. _OnClearForm and _OnLoad fill the widgets
 * either with server time and the current user or with a stored booking, and both reset the
 * entry-started flag. input() gathers the widgets into a TBookingInput, which _OnSave validates,
 * asks the booking questions about and passes to SaveBooking. ShowTransBooking opens the form for
 * editing, and ViewBooking runs it read-only with exec().
 */
#include "partners/FormTransBooking.h"

#include "access/CariKaryawan.h"
#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "partners/FormDataAgen.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <memory>

TfrmTransBooking::TfrmTransBooking(QWidget *parent)
    : TfrmTransaksi(parent)
{
    setObjectName(QStringLiteral("frmTransBooking"));
    SetTitle(QStringLiteral("Form Booking Agen/Sales"), ActionIcon(QStringLiteral("_DataBooking")));
    SetAuditTable(QStringLiteral("booking"));
    resize(640, 330);
    auto *outer = new QVBoxLayout(pnlTrans);
    outer->setContentsMargins(0, 0, 0, 0);
    grpBooking = new QGroupBox(QStringLiteral("Data Booking "), pnlTrans);
    outer->addWidget(grpBooking);
    outer->addStretch();
    auto *form = new QFormLayout(grpBooking);
    auto *waktu = new QWidget(grpBooking);
    auto *waktuLayout = new QHBoxLayout(waktu);
    waktuLayout->setContentsMargins(0, 0, 0, 0);
    dtpTanggal = new QDateEdit(waktu);
    dtpTanggal->setObjectName(QStringLiteral("dtpTanggal"));
    dtpTanggal->setCalendarPopup(true);
    dtpTanggal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpWaktu = new QTimeEdit(waktu);
    dtpWaktu->setObjectName(QStringLiteral("dtpWaktu"));
    dtpWaktu->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    waktuLayout->addWidget(dtpTanggal);
    waktuLayout->addWidget(dtpWaktu);
    waktuLayout->addStretch();
    karyawan = MakeSearchField(grpBooking, QStringLiteral("edtKaryawan"), QStringLiteral("btnCariKaryawan"));
    SetFieldWidget(karyawan.edit, QStringLiteral("idkaryawan"));
    paketTravel = MakeSearchField(grpBooking, QStringLiteral("edtPaketTravel"), QStringLiteral("btnCariPaket"));
    SetFieldWidget(paketTravel.edit, QStringLiteral("idpakettravel"));
    auto *biaya = new QWidget(grpBooking);
    auto *biayaLayout = new QHBoxLayout(biaya);
    biayaLayout->setContentsMargins(0, 0, 0, 0);
    cbxKodeUangBiaya = new QComboBox(biaya);
    cbxKodeUangBiaya->setObjectName(QStringLiteral("cbxKodeUangBiaya"));
    SetFieldWidget(cbxKodeUangBiaya, QStringLiteral("kodeuang"));
    edtBiayaPaket = new MoneyEdit(biaya);
    edtBiayaPaket->setObjectName(QStringLiteral("edtBiayaPaket"));
    edtBiayaPaket->setDecimals(2);
    SetFieldWidget(edtBiayaPaket, QStringLiteral("biayapaket"));
    biayaLayout->addWidget(cbxKodeUangBiaya);
    biayaLayout->addWidget(edtBiayaPaket, 1);
    agen = MakeSearchField(grpBooking, QStringLiteral("edtAgen"), QStringLiteral("btnCariAgen"));
    SetFieldWidget(agen.edit, QStringLiteral("idagen"));
    form->addRow(QStringLiteral("Tanggal"), waktu);
    form->addRow(QStringLiteral("Karyawan"), karyawan.row);
    form->addRow(QStringLiteral("Paket Travel"), paketTravel.row);
    form->addRow(QStringLiteral("Biaya Paket Per Peserta"), biaya);
    form->addRow(QStringLiteral("Mitra"), agen.row);

    // The picked employee's id is stored together with the displayed name through SetEditKey, and
    // input() reads the id back with GetEditKey.
    bindPick(karyawan, CariKaryawan, [this](const TDataKaryawan &k) { SetEditKey(karyawan.edit, k.id, k.nama); });
    // Choosing a package also copies its price and currency code into the price fields, so the
    // price per participant starts at the package's own price. A cancelled search changes nothing.
    bindPickAction(paketTravel, [this](const QString &text) {
        TDataPaketPerjalanan picked;
        if (!CariPaketPerjalanan(text, picked))
            return;
        SetEditKey(paketTravel.edit, picked.id, picked.nama);
        edtBiayaPaket->setValue(picked.harga);
        // findData gives -1 when the package's currency code is not in the list, which leaves the
        // combo showing no currency.
        cbxKodeUangBiaya->setCurrentIndex(cbxKodeUangBiaya->findData(picked.kodeUang));
    });
    bindPick<TDataAgen>(
        agen,
        [](const QString &text, TDataAgen &picked) {
            // The pick counts as made only when the search returned an assigned partner.
            picked = CariAgen(QString(), text);
            return picked.assigned();
        },
        [this](const TDataAgen &picked) { SetEditKey(agen.edit, picked.idagen, picked.nama); });
    // The list is filled only while a database connection is open; otherwise the combo stays
    // empty. Each item shows "code - name" and carries the bare code as its data, which findData
    // and currentData rely on.
    RunGuarded(this, [this] {
        if (!KxDB || !KxDB->FDBCon->isOpen())
            return;
        const auto rows = KxDB->OpenReadOnlyQuery(QStringLiteral("select kodeuang, namauang from matauang order by acuan desc, kodeuang"));
        for (int r = 0; r < rows->recordCount(); ++r)
            cbxKodeUangBiaya->addItem(QStringLiteral("%1 - %2").arg(rows->textAt(r, 0), rows->textAt(r, 1)), rows->textAt(r, 0));
    });
}

void TfrmTransBooking::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    // Date and time come from the database server's clock.
    const QDateTime now = KxDB->ServerTime();
    dtpTanggal->setDate(now.date());
    dtpWaktu->setTime(now.time());
    SetEditKey(karyawan.edit, CurrentUser.employeeId, CurrentUser.employeeName);
    ClearEditKey(paketTravel.edit);
    ClearEditKey(agen.edit);
    edtBiayaPaket->setValue(Decimal());
    // Index -1 shows no currency, so one must be chosen or come from a picked package.
    cbxKodeUangBiaya->setCurrentIndex(-1);
    // -1 marks that no stored booking is loaded; _OnLoad replaces it with the stored version.
    m_versi = -1;
    // Clears the entry-started flag once the defaults have been set by code.
    setEntryStarted(false);
}

void TfrmTransBooking::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    const TBookingData data = LoadBooking(*KxDB->FDBCon, documentKey().toLongLong());
    dtpTanggal->setDate(data.tanggal.date());
    dtpWaktu->setTime(data.tanggal.time());
    SetEditKey(karyawan.edit, data.input.idKaryawan, data.namaKaryawan);
    SetEditKey(paketTravel.edit, data.input.idPaketTravel, data.namaPaket);
    SetEditKey(agen.edit, data.input.idAgen, data.namaAgen);
    cbxKodeUangBiaya->setCurrentIndex(cbxKodeUangBiaya->findData(data.input.kodeUang));
    edtBiayaPaket->setValue(data.input.biayaPaket);
    // The stored version is kept so input() can send it back to SaveBooking.
    m_versi = data.input.versi;
    setEntryStarted(false);
}

TBookingInput TfrmTransBooking::input() const
{
    TBookingInput in;
    in.id = documentKey();
    // The date and time editors are combined into one timestamp.
    in.tanggal = QDateTime(dtpTanggal->date(), dtpWaktu->time());
    in.idKaryawan = GetEditKey(karyawan.edit);
    in.idAgen = GetEditKey(agen.edit);
    in.idPaketTravel = GetEditKey(paketTravel.edit);
    in.kodeUang = cbxKodeUangBiaya->currentData().toString();
    in.biayaPaket = edtBiayaPaket->value();
    in.versi = m_versi;
    return in;
}

void TfrmTransBooking::_OnSave(TKxConnection &connection)
{
    const TBookingInput in = input();
    // Validation runs before either question, so an invalid booking is refused without asking
    // anything.
    ValidateBooking(in);
    // Both questions before the transaction; "No" to the first stops.
    TBookingOptions options;
    const TBookingQuestions questions = BookingQuestions(connection, in);
    // A non-null idBooking means this partner and package already have a booking. "No" aborts the
    // whole save, and "Yes" sets ubahBooking.
    if (!questions.idBooking.isNull()) {
        if (!Confirm(questions.bookingQuestion))
            Abort();
        options.ubahBooking = true;
    }
    // This question is asked only when registrations exist. Answering "No" still saves, with
    // ubahPendaftaran left false.
    if (questions.pendaftaran > 0)
        options.ubahPendaftaran = Confirm(UbahPendaftaranQuestion());
    const TSavedBooking saved = SaveBooking(connection, in, options);
    // From here on the form refers to the saved booking, so a later save goes to the same record.
    setDocumentKey(saved.id);
    ShowInfo(QStringLiteral("Data berhasil disimpan"));
}

int ShowTransBooking(const QVariant &idBooking, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransBooking();
    // bool() of an empty std::function is false, so the form closes after saving only when the
    // caller passed a callback.
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, miBooking, idBooking, afterSaved);
}

void ViewBooking(const QVariant &idBooking)
{
    // A null key opens nothing.
    if (idBooking.isNull())
        return;
    // The unique_ptr deletes the form once exec() returns.
    auto form = std::make_unique<TfrmTransBooking>();
    form->setDocumentKey(idBooking);
    form->start();
    form->SetViewOnly(true);
    // Disabling the group also blocks the search buttons and the currency combo, in addition to
    // view-only mode.
    form->grpBooking->setEnabled(false);
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Example: on a 1920x1080 screen with the form at 640x330, x = 1920-640 = 1280 and y =
        // 1080-330-60 = 690, which leaves 60 pixels below the form.
        form->move(area.width() - form->width(), area.height() - form->height() - 60);
    }
    form->exec();
}
