#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class TKxConnection;

// A partner's deposit ("Deposit / Tabungan Mitra"): money the partner puts
// into its savings at the agency (`masuk`) or takes out of them
// (`keluar`), in a currency at a rate. The partner's balance
// `agen.nominaldeposit` is kept in the reference currency: each deposit
// moves it by (masuk - keluar) x kurs.
struct TDepositMitraInput
{
    QVariant id;                 // iddeposit; null for a new deposit
    QString nomor;
    QString nomorUsulan;         // what the form proposed (kind 28)
    QDateTime tanggal;           // invalid: the server's clock
    QVariant idKaryawan;
    QVariant idAgen;
    QString kodeUang = QStringLiteral("IDR");
    Decimal kurs;                // 0: the currency's selling rate
    Decimal masuk;
    Decimal keluar;
    QString keterangan;
    QVariant idPenyimpan;        // "Dibayar via", a holder of the reference currency
    // The version of the stored deposit the form loaded (`versi`); -1 when
    // nothing was loaded to compare.
    int versi = -1;
};
// The columns of `agendeposit` (jelavactl "partner-deposit save").
const TFieldSet<TDepositMitraInput> &DepositMitraFields();

// Checks in this order: "Karyawan harus diisi", "Agen harus diisi",
// "Nominal tidak boleh 0" (neither in nor out), an amount both in and out
// or below 0, "Kode Uang harus diisi", a rate below 0, the remark within
// its column.
void ValidateDepositMitra(const TDepositMitraInput &input);

struct TSavedDepositMitra
{
    qint64 id = 0;
    QString nomor;
    Decimal saldo;               // the partner's balance after the save
};

// Saves the deposit in one transaction: the partner rows are locked; an
// edit first takes the stored row's effect back from the partner the row
// had (the form's partner may have changed), then the new effect goes to
// the new partner; the number of kind 28 is taken inside the transaction.
// Needs the insert or edit right of the deposit menu (50).
TSavedDepositMitra SaveDepositMitra(TKxConnection &connection, const TDepositMitraInput &input);

// Deletes a deposit and takes its effect back from its partner, in one
// transaction. Needs the delete right. "Data tidak ditemukan" when gone.
void DeleteDepositMitra(TKxConnection &connection, qint64 idDeposit);

// The stored deposit (the form and jelavactl start from it).
struct TDepositMitraData
{
    TDepositMitraInput input;
    QString namaAgen, namaKaryawan, namaPenyimpan;
};
TDepositMitraData LoadDepositMitra(TKxConnection &connection, qint64 idDeposit);

// The deposit list's statement for a period and a partner (null: all).
QString DepositMitraListSql(const QDate &dari, const QDate &sampai, const QVariant &idAgen);
