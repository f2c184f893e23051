#pragma once

#include "units/Decimal.h"
#include "units/DocumentNumbers.h"
#include "units/FieldDescriptor.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// A pilgrim's savings toward a trip ("Tabungan Peserta", `tabunganpeserta`):
// money paid in (a deposit, positive `nominal`) or taken out (a withdrawal,
// negative) in a currency at its rate, through a cash holder of that
// currency, each row numbered with its slip (document kind 40). The
// balance of a currency is the sum of its rows; a withdrawal never takes
// it below zero.
//
// Every change of a pilgrim's savings first writes the pilgrim's savings
// version (`peserta.versitabungan`): on one server the second of two
// changes waits there and then reads the balance the first left, on a
// cluster the two meet at commit and the second runs again. The balance
// is read after that write, inside the same transaction.
//
// Rows are never changed; a mistake is undone by deleting the pilgrim's
// latest row (DeleteLatestTabungan) and saving it again. A posted row stays.

struct TTabunganInput
{
    QVariant id;                // always null: rows are only added
    QString nomor;              // empty: the next number of kind 40
    QString nomorUsulan;        // what the form proposed (not a column)
    QDateTime tanggal;          // invalid: the server's clock
    QVariant idKaryawan;
    QVariant idPeserta;
    QString kodeUang;
    Decimal kurs;               // 0: the currency's selling rate today
    Decimal nominal;            // signed: a withdrawal is negative
    QString keterangan;
    QVariant idPenyimpan;       // a cash holder of the currency
};

// The columns of `tabunganpeserta` (jelavactl "savings save").
const TFieldSet<TTabunganInput> &TabunganFields();

// Where the slips keep their numbers.
TDocumentNumberTarget TabunganNumbers();

struct TSavedTabungan
{
    qint64 id = 0;
    QString nomor;
    Decimal saldo;              // the currency's balance after the save
};

// The refusals before anything is read, in this order: "Karyawan",
// "Peserta", "Kode Uang", "Penyimpan uang" (each "... harus diisi"),
// "Nominal tidak boleh 0", a negative rate, the remark within its column.
void ValidateTabungan(const TTabunganInput &input);

// Saves a deposit or a withdrawal in one transaction: the pilgrim and the
// cash holder must exist, the holder keep the currency ("Penyimpan uang
// harus dalam mata uang USD"); a withdrawal beyond the balance is refused
// ("Saldo tabungan USD tidak mencukupi, sisa 150"); the number is taken
// inside the transaction. Needs the insert right of the savings menu.
TSavedTabungan SaveTabungan(TKxConnection &connection, const TTabunganInput &input);

// "Gunakan untuk pendaftaran": a balance moved into a registration of the
// pilgrim as its down payment (when it has none) or its next installment.
struct TPakaiTabunganInput
{
    QVariant idPeserta;
    QVariant idPendaftaran;
    QString kodeUang;
    Decimal nominal;            // positive: the amount taken from the savings
    QDateTime tanggal;          // invalid: the server's clock
    QVariant idKaryawan;
    // The cash holder the payment is received in (and the savings paid out
    // of); null: the holder of the pilgrim's latest deposit in the currency.
    QVariant idPenyimpan;
    QString nomor;              // the savings slip's number; empty: the next
    QString nomorUsulan;
    QString nomorBayar;         // the payment's number; empty: the next
};

// The JSON keys of "savings use": idpeserta, idpendaftaran, kodeuang,
// nominal, tanggal, idkaryawan, and optionally idpenyimpan, nomor and
// nomor_bayar.
const TFieldSet<TPakaiTabunganInput> &PakaiTabunganFields();

struct TSavedPakaiTabungan
{
    qint64 idTabungan = 0;
    QString nomor;              // the savings slip
    qint64 idPembayaran = 0;
    QString nomorBayar;         // the payment's receipt
    int seq = 0;                // 0: the down payment
    Decimal saldo;              // the savings left in the currency
};

// In one transaction: the savings locked and checked as for a withdrawal,
// the registration the pilgrim's ("Pendaftaran bukan milik peserta ini"),
// the payment saved through the payment ledger (its rules: a cancelled
// registration, an amount beyond what is owed, the payment right), then
// the savings row of the amount withdrawn into the payment's cash holder
// at the payment's rate; the savings row and the payment name each other.
// Needs the insert right of the savings menu and the payment right.
TSavedPakaiTabungan PakaiTabungan(TKxConnection &connection, const TPakaiTabunganInput &input);

// Deletes the pilgrim's latest savings row (by date), in one transaction.
// A posted row is refused ("Data tabungan sudah diposting"). A row that
// paid a registration takes its payment with it, when that payment is the
// registration's latest and not posted; else it is refused with the reason.
// Needs the delete right of the savings menu. Returns the deleted number.
QString DeleteLatestTabungan(TKxConnection &connection, qint64 idPeserta);

// The balance of each currency of a pilgrim's savings (currencies that
// were ever saved in, by code).
struct TSaldoTabungan
{
    QString kodeUang;
    Decimal saldo;
};
std::vector<TSaldoTabungan> LoadSaldoTabungan(TKxConnection &connection, qint64 idPeserta);
Decimal SaldoTabungan(TKxConnection &connection, qint64 idPeserta, const QString &kodeUang);

// The cash holder a use of the savings goes through by default: the holder
// of the pilgrim's latest deposit in the currency (null when none).
QVariant PenyimpanTabungan(TKxConnection &connection, qint64 idPeserta, const QString &kodeUang);

// The savings list ("Data Tabungan Peserta") for a period, a pilgrim and a
// currency (null and empty: all), by date.
QString TabunganListSql(const QDate &dari, const QDate &sampai, const QVariant &idPeserta, const QString &kodeUang);

// The registrations of a pilgrim a balance can pay (not cancelled), by
// number: the choice of "Gunakan untuk pendaftaran".
struct TPendaftaranPeserta
{
    qint64 id = 0;
    QString nomor;
    QString namaPaket;
};
std::vector<TPendaftaranPeserta> LoadPendaftaranPeserta(TKxConnection &connection, qint64 idPeserta);

// "Saldo tabungan USD tidak mencukupi, sisa 150"
QString SaldoKurangMessage(const QString &kodeUang, const Decimal &saldo);
