#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TKxConnection;

// ---- the fee table ("Setting Fee Mitra"): one amount per package kind
// and partner kind, read by the partner fee report.

struct TSettingFee
{
    QVariant idJnsPaket;
    QVariant idJnsAgen;
    QString jenisPaket;          // shown
    QString jenisAgen;           // shown
    QString kodeUang;            // null stored: shown as "IDR"
    Decimal nominal;
};
const TFieldSet<TSettingFee> &SettingFeeFields();

// Gives every package kind and partner kind its row (new ones with no
// currency and 0), then reads the table ordered by package kind and
// partner kind.
std::vector<TSettingFee> LoadSettingFee(TKxConnection &connection);

struct TSettingFeeResult
{
    int ditulis = 0;             // rows written
    // Rows typed as 0 (or without a currency) over a stored amount: left as
    // stored, named "<jenis paket> / <jenis mitra>".
    QStringList dibiarkan;
};
// Saves the table in one transaction: each row with an amount above 0 and
// a currency is written; a row of 0 is left as stored (the amount can be
// raised or changed, not set back to 0 here) and named when it differed; a
// negative amount or an unknown currency refuses the whole save. Needs the
// edit right of the partner menu (42).
TSettingFeeResult SaveSettingFee(TKxConnection &connection, const std::vector<TSettingFee> &rows);

// ---- fee marketing payouts

struct TFeeLine
{
    int idx = 0;                 // 0: a new line takes the next number
    QVariant idPendaftaran;
    QString noDaftar;            // shown
    QString namaPaket;           // shown
    Decimal biayaPaket;          // shown, in the reference currency
    QString namaKaryawan;        // shown
    QString namaAgen;            // shown
    Decimal nominalKaryawan;
    Decimal nominalAgen;
    QString memo;
    bool posted = false;         // shown; a posted line stays as it is
    QString noJurnal;            // shown

    Decimal subtotal() const { return nominalKaryawan + nominalAgen; }
};
const TFieldSet<TFeeLine> &FeeLineFields();

struct TFeeMarketingInput
{
    QVariant id;                 // null for a new payout
    QString nomor;
    QString nomorUsulan;         // what the form proposed (kind 26)
    QDateTime tanggal;
    QString keterangan;
    std::vector<TFeeLine> lines;
    // The version of the stored payout the form loaded (`versi`); -1 when
    // nothing was loaded to compare.
    int versi = -1;
};
const TFieldSet<TFeeMarketingInput> &FeeMarketingFields();

// The working table of the payout form (`feemarketingdtltemp`, temporary
// on the connection, dropped and made again): `id` defaults to 0, so that
// a strict server takes the fills that leave it out.
void CreateFeeWorkTable(TKxConnection &connection);

// "Proses": the registrations not yet counted for a fee (`hitungfee` 0)
// of a package (byPaket) or registered between two dates, each as a line
// with both fees 0, numbered from 1 in the order found (through the
// working table).
std::vector<TFeeLine> ProsesFee(TKxConnection &connection, bool byPaket, const QVariant &idPaket, const QDate &dari,
                                const QDate &sampai);

// "Detail fee harus diisi" without lines; amounts not below 0; memo within
// its column; each registration once.
void ValidateFeeMarketing(const TFeeMarketingInput &input);

struct TSavedFeeMarketing
{
    qint64 id = 0;
    QString nomor;
    Decimal total;
};
// Saves a payout in one transaction: the lines' registrations are locked
// and those another payout holds refused, naming them ("Pendaftaran <n>
// sudah masuk fee marketing lain"); posted lines of a stored payout must
// stay as they are ("Baris fee yang sudah diposting tidak dapat diubah atau
// dihapus"), and so must the number and date of a payout with a posted
// line, which its journals carry ("Nomor dan tanggal fee marketing tidak
// dapat diubah karena ada baris yang sudah diposting"); a payout changed by
// another workstation since it was loaded is refused ("Data sudah diubah
// oleh pengguna lain, silakan muat ulang"); the registrations of the
// stored lines are freed, the lines
// written with their numbers (gaps kept) and their registrations marked
// counted; `total` is the sum of both fees; the number of kind 26 is taken
// inside. Needs the insert or edit right of the fee menu (65).
TSavedFeeMarketing SaveFeeMarketing(TKxConnection &connection, const TFeeMarketingInput &input);

// Deletes a payout and frees its registrations, in one transaction: only
// a user of the administrators' level ("Anda tidak diperkenankan mengakses menu ini") with
// the delete right; a payout with posted lines is refused ("Data tidak
// dapat dihapus karena sudah digunakan dalam proses").
void DeleteFeeMarketing(TKxConnection &connection, qint64 id);
// Whether the acting user may delete payouts at all (the level and the
// right DeleteFeeMarketing asks for), so that the list refuses before it
// asks for confirmation.
bool MayDeleteFeeMarketing();

TFeeMarketingInput LoadFeeMarketing(TKxConnection &connection, qint64 id);

// The payout list's statements for a period.
QString FeeMarketingListSql(const QDate &dari, const QDate &sampai);
QString FeeMarketingLinesSql(const QDate &dari, const QDate &sampai);
