/*
 * Turns the shared registration form into its partner variant. It adds a panel with the partner's
 * deposit, a deposit button and the choice of how the receivable is counted, then wires that panel
 * to the base through one TMitraHooks set. Through those hooks the base gets the booking price and
 * package facilities and saves through this form's save. uangMuka asks whether a down payment
 * follows, and loaded, cleared and mitraChanged refresh the panel. rincianChanged keeps the
 * panel's enabled state in step with the choice and view-only mode. save asks about a new booking
 * before SaveAgenDaftar.
 */
#include "partners/FormTransAgenDaftar.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "partners/AgenDaftarService.h"
#include "partners/AgenService.h"
#include "partners/FormDataAgen.h"
#include "partners/FormTransDepositMitra.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TfrmTransAgenDaftar::TfrmTransAgenDaftar(QWidget *parent)
    : TfrmTransPendaftaran(true, parent)
{
    setObjectName(QStringLiteral("frmTransAgenDaftar"));
    auto *panel = new QWidget(this);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Deposit"), panel));
    edtDepositMitra = new MoneyEdit(panel);
    edtDepositMitra->setObjectName(QStringLiteral("edtDepositMitra"));
    edtDepositMitra->setReadOnly(true);
    // ClickFocus keeps the read-only deposit out of the tab order.
    edtDepositMitra->setFocusPolicy(Qt::ClickFocus);
    edtDepositMitra->setMaximumWidth(160);
    btnDepositMitra = new QPushButton(QStringLiteral("Deposit Mitra"), panel);
    btnDepositMitra->setObjectName(QStringLiteral("btnDepositMitra"));
    btnDepositMitra->setAutoDefault(false);
    auto *rgRincianPiutang = new QGroupBox(QStringLiteral("Penghitungan piutang "), panel);
    rgRincianPiutang->setObjectName(QStringLiteral("rgRincianPiutang"));
    auto *rincian = new QHBoxLayout(rgRincianPiutang);
    rincian->setContentsMargins(6, 2, 6, 2);
    rbDirinci = new QRadioButton(QStringLiteral("Dirinci per jamaah"), rgRincianPiutang);
    rbDirinci->setObjectName(QStringLiteral("rbDirinci"));
    rbDitotal = new QRadioButton(QStringLiteral("Ditotal per paket"), rgRincianPiutang);
    rbDitotal->setObjectName(QStringLiteral("rbDitotal"));
    auto *group = new QButtonGroup(rgRincianPiutang);
    group->addButton(rbDirinci);
    group->addButton(rbDitotal);
    // A new form starts counting the receivable per participant.
    rbDirinci->setChecked(true);
    rincian->addWidget(rbDirinci);
    rincian->addWidget(rbDitotal);
    layout->addWidget(edtDepositMitra);
    layout->addWidget(btnDepositMitra);
    layout->addWidget(rgRincianPiutang);
    layout->addStretch();
    SetFieldWidget(rbDirinci, QStringLiteral("rincian_piutang"));
    // Nothing is printed on saving a partner registration.
    chkCetak->hide();
    btnLayout->hide();

    // Returns whether a partner was picked. id and nama are written even when none was, from the
    // empty result.
    mitraPicker = [](const QString &text, QVariant &id, QString &nama) {
        const TDataAgen picked = CariAgen(QString(), text);
        id = picked.idagen;
        nama = picked.nama;
        return picked.assigned();
    };
    TMitraHooks hooks;
    hooks.panel = panel;
    // When BookingPrice finds nothing for the partner and package, kodeUang and harga are left as
    // the caller passed them.
    hooks.hargaPaket = [](const QVariant &idAgen, const QVariant &idPaket, QString &kodeUang, Decimal &harga) {
        const TBookingPrice price = BookingPrice(*KxDB->FDBCon, idAgen, idPaket);
        if (price.found) {
            kodeUang = price.kodeUang;
            harga = price.biayaPaket;
        }
    };
    hooks.fasilitas = [](const QVariant &idPaket) { return LoadPaketFasilitasMitra(*KxDB->FDBCon, idPaket); };
    hooks.save = [this](TKxConnection &connection, const TPendaftaranInput &in) { return save(connection, in); };
    // A down payment is asked for only when the receivable is counted per participant.
    hooks.uangMuka = [this] { return rincianPiutang() == rpPerJamaah; };
    hooks.loaded = [this](const TPendaftaranData &data) {
        (data.input.idBooking.isNull() ? rbDirinci : rbDitotal)->setChecked(true);
        chkTanpaUangMuka->setChecked(data.tanpaUangMuka);
        edtDepositMitra->setValue(Decimal());
        // Called directly because setChecked on a button that is already checked emits no toggled
        // signal.
        rincianChanged();
    };
    hooks.cleared = [this] {
        rbDirinci->setChecked(true);
        edtDepositMitra->setValue(Decimal());
        rincianChanged();
    };
    hooks.mitraChanged = [this](const QVariant &idAgen) { showDeposit(idAgen); };
    setMitraHooks(hooks);

    // Only rbDitotal is connected: in the exclusive two-button group its toggled signal fires on
    // either change.
    connect(rbDitotal, &QRadioButton::toggled, this, [this] { rincianChanged(); });
    connect(btnDepositMitra, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            const QVariant idAgen = GetEditKey(mitra.edit);
            // After the deposit form saves, the callback refreshes the deposit for the partner id
            // captured when the button was pressed.
            ShowTransDepositMitra(QVariant(), [this, idAgen] { showDeposit(idAgen); }, idAgen, mitra.edit->text());
        });
    });
}

int TfrmTransAgenDaftar::rincianPiutang() const
{
    // save passes this value to SaveAgenDaftar, and the uangMuka hook tests it.
    return rbDitotal->isChecked() ? rpPerPaket : rpPerJamaah;
}

void TfrmTransAgenDaftar::showDeposit(const QVariant &idAgen)
{
    // A null partner shows zero without a query.
    edtDepositMitra->setValue(idAgen.isNull() ? Decimal() : LoadDataAgen(*KxDB->FDBCon, idAgen.toLongLong()).nominaldeposit);
}

void TfrmTransAgenDaftar::rincianChanged()
{
    // Per package the booking is paid, never a down payment.
    const bool perPaket = rbDitotal->isChecked();
    // View-only mode disables every panel control. Per package, "without down payment" is also
    // disabled.
    chkTanpaUangMuka->setEnabled(!perPaket && !viewOnly());
    rbDirinci->setEnabled(!viewOnly());
    rbDitotal->setEnabled(!viewOnly());
    btnDepositMitra->setEnabled(!viewOnly());
}

TSavedPendaftaran TfrmTransAgenDaftar::save(TKxConnection &connection, const TPendaftaranInput &in)
{
    TAgenDaftarOptions options;
    options.rincianPiutang = rincianPiutang();
    // The booking question comes before the transaction; "No" stops the
    // save silently.
    if (!in.idAgen.isNull() && !in.idPaketTravel.isNull() && FindBooking(connection, in.idAgen, in.idPaketTravel).isNull()) {
        if (!Confirm(BookingBaruQuestion()))
            Abort();
        options.buatBooking = true;
    }
    return SaveAgenDaftar(connection, in, options);
}

int ShowTransAgenDaftar(const QVariant &idPendaftaran, const std::function<void()> &afterSaved, QWidget *caller)
{
    auto *form = new TfrmTransAgenDaftar(caller);
    // With a callback, the form closes after its save.
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, miPendaftaranMitra, idPendaftaran, afterSaved);
}
