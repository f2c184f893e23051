#pragma once

#include "units/CurrencyRate.h"
#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// A deposit entry of a travel service ("Deposit Layanan"): money put into
// the service's deposit (a positive nominal) or taken out of it (a
// negative one), in a currency with its rate, paid through a cash holder of
// the reference currency. Entries are only created, never edited.
struct TDepositLayananInput
{
    QVariant id;             // always null
    QDateTime tanggal;       // invalid: the server's clock
    QVariant idKaryawan;
    QVariant idLayanan;
    QString kodeUang;
    Decimal kurs;            // 0: the currency's selling rate
    Decimal nominal;         // signed: its sign is the direction
    QString keterangan;
    QVariant idPenyimpan;    // "Dibayar via"
};

// The columns of `lananandeposit` for jelavactl "service-deposit save":
// the signed `nominal` stands for `masuk`/`keluar`.
const TFieldSet<TDepositLayananInput> &DepositLayananFields();

// A currency of `matauang` with its selling rate (what the currency row of
// a payment form offers).
using TMataUang = TCurrencyRate;
std::vector<TMataUang> LoadMataUang(TKxConnection &connection);
// The selling rate of a currency; raises EValidation "Kode Uang <x> tidak
// dikenal" for a code `matauang` does not have.
Decimal KursJual(TKxConnection &connection, const QString &kodeUang);

// "Nominal tidak boleh 0"
QString ZeroNominalMessage();

// The refusals in this order: "Karyawan harus diisi", "Layanan harus
// diisi", "Dibayar ke harus diisi", "Nominal tidak boleh 0", "Kode Uang
// harus diisi", a negative rate, the remark within its column.
void ValidateDepositLayanan(const TDepositLayananInput &input);

// Saves the entry in one transaction and returns its id: the service must
// be a deposit service and the cash holder one of the reference currency;
// the rate is the currency's selling rate when none was given; the row
// takes the highest key plus one (read under lock), stores a positive
// nominal as `masuk` and a negative one as `keluar` (negative, as it is),
// and the service's `nominaldeposit` moves by the signed amount. Needs the
// insert right of the deposit menu.
qint64 SaveDepositLayanan(TKxConnection &connection, const TDepositLayananInput &input);
