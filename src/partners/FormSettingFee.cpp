/*
 * Edits the fee per package kind and partner kind, with its currency, in a modal dialog. The
 * constructor builds a TLineModel in which only the currency and amount columns have setters,
 * shows it in a TLineGrid and loads it. OK sends every model line to SaveSettingFee, then reloads
 * and reports the rows whose zero amount was not stored. The two kind buttons open the
 * package-kind and partner-kind pickers and reload afterwards, so kinds added there appear as
 * rows. ShowSettingFee checks the view right of miAgen before building the form.
 */
#include "partners/FormSettingFee.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/ScreenRegistry.h"
#include "partners/FormDataJnsAgen.h"
#include "pilgrims/FormDataJnsPaket.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSettingFee::TfrmSettingFee(QWidget *parent)
    : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmSettingFee"));
    SetTitle(QStringLiteral("Setting Fee Mitra"), ActionIcon(QStringLiteral("_SettingFeeMitra")));
    resize(720, 480);
    // Paket and Jenis Agen have no setter, so they stay read-only. Kode Uang and Nominal write
    // back into the TSettingFee and accept every value.
    fees = new TLineModel<TSettingFee>(
        {{QStringLiteral("Paket"), [](const TSettingFee &f) { return QVariant(f.jenisPaket); }},
         {QStringLiteral("Jenis Agen"), [](const TSettingFee &f) { return QVariant(f.jenisAgen); }},
         {QStringLiteral("Kode Uang"), [](const TSettingFee &f) { return QVariant(f.kodeUang); },
          [](TSettingFee &f, const QVariant &v) {
              f.kodeUang = v.toString();
              return true;
          },
          TLineFormat::Text, QStringLiteral("settingfee.kodeuang")},
         {QStringLiteral("Nominal"), [](const TSettingFee &f) { return QVariant::fromValue(f.nominal); },
          [](TSettingFee &f, const QVariant &v) {
              f.nominal = v.value<Decimal>();
              return true;
          },
          TLineFormat::Money, QStringLiteral("settingfee.nominal"), nullptr, QStringLiteral(",0.##")}},
        this);
    // Under the title panel: the form itself already has the base's layout.
    auto *layout = new QVBoxLayout;
    bodyLayout()->addLayout(layout, 1);
    layout->addWidget(new QLabel(QStringLiteral("Pengaturan fee berdasarkan jenis paket dan jenis mitra"), this));
    grdFee = new TLineGrid(this);
    grdFee->setObjectName(QStringLiteral("grdFee"));
    grdFee->setLines(fees);
    grdFee->setColumnWidths({200, 200, 90, 140});
    // Column 2 (Kode Uang) gets a combo. Its items come from the lambda, which queries matauang
    // whenever the grid calls it and uses each code as both text and value.
    grdFee->setComboColumn(2, [] {
        std::vector<TComboDelegate::Item> items;
        const auto rows = KxDB->OpenReadOnlyQuery(QStringLiteral("SELECT kodeuang FROM matauang"));
        for (int r = 0; r < rows->recordCount(); ++r)
            items.push_back({rows->textAt(r, 0), rows->textAt(r, 0)});
        return items;
    });
    layout->addWidget(grdFee, 1);
    auto *buttons = new QHBoxLayout;
    btnJenisPaket = new QPushButton(QStringLiteral("Jenis Paket"), this);
    btnJenisPaket->setObjectName(QStringLiteral("btnJenisPaket"));
    btnJenisMitra = new QPushButton(QStringLiteral("Jenis Mitra"), this);
    btnJenisMitra->setObjectName(QStringLiteral("btnJenisMitra"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto *btnBatal = new QPushButton(QStringLiteral("Batal"), this);
    buttons->addWidget(btnJenisPaket);
    buttons->addWidget(btnJenisMitra);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnBatal);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { save(); }); });
    connect(btnBatal, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnJenisPaket, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            TDataJnsPaket picked;
            // The picked package kind is unused: only the reload after the picker matters here.
            CariJnsPaket(QString(), picked);
            load();
        });
    });
    connect(btnJenisMitra, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            // CariJnsAgen's result is dropped as well; only the reload matters.
            CariJnsAgen(QString());
            load();
        });
    });
    // The first load runs during construction, under the same RunGuarded wrapper as the buttons.
    RunGuarded(this, [this] { load(); });
}

void TfrmSettingFee::load()
{
    fees->setLines(LoadSettingFee(*KxDB->FDBCon));
}

void TfrmSettingFee::save()
{
    // The wait cursor and the disabled OK button are undone on both paths.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    btnOK->setEnabled(false);
    TSettingFeeResult result;
    try {
        result = SaveSettingFee(*KxDB->FDBCon, fees->lines());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        btnOK->setEnabled(true);
        throw;
    }
    QApplication::restoreOverrideCursor();
    btnOK->setEnabled(true);
    // The reload shows what is now stored, including the earlier amounts of rows entered as 0.
    load();
    QString message = QStringLiteral("Setting Fee Berhasil Disimpan");
    // dibiarkan names the rows whose 0 amount was not saved; the names are joined with ", " after
    // the success line.
    if (!result.dibiarkan.isEmpty())
        message += QStringLiteral("\r\nNominal 0 tidak disimpan, tetap seperti semula: ") + result.dibiarkan.join(QStringLiteral(", "));
    ShowMsg(message);
}

void ShowSettingFee()
{
    // Access depends on miAgen's view right; without it the user gets an error and no form.
    if (!HasRight(miAgen, rmView)) {
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
        return;
    }
    // Modal on the stack: the form must not delete itself when it closes.
    TfrmSettingFee form;
    ExecModal(&form);
}
