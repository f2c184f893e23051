#pragma once

#include "units/CurrentUser.h"
#include "units/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

// An amount of one currency.
struct TReminderAmount
{
    QString kodeUang;
    Decimal jumlah;
};

// One line of a reminder list: what it names (the keys that apply, the
// others 0), what it is about, its deadline and the screen that settles
// it, with the right that screen asks for.
struct TReminderLine
{
    int kind = 0;                 // TReminderKind
    QString jenis;                // what in the kind: see ReminderJenis below
    qint64 idPendaftaran = 0;
    qint64 idPeserta = 0;
    qint64 idPaketTravel = 0;
    qint64 idPermohonan = 0;      // the visa or insurance application, 0 when there is none
    qint64 idAgen = 0;
    qint64 idBarang = 0;
    QString sumber;               // pending journals: the source name of datajurnalpending
    int jumlahData = 0;           // pending journals: how many rows wait
    QString nomor;                // registration or application number
    QString nama;                 // pilgrim, partner, goods or journal source
    QString namaPaket;
    std::vector<TReminderAmount> jumlah;    // still owed (or short) per currency
    std::vector<TReminderAmount> titipan;   // deposits held per currency
    Decimal saldoAcuan;           // what is owed in the reference currency at today's rates
    QString kodeUangAcuan;
    QDate batas;                  // the deadline (payment deadline, departure, journal date)
    int hari = 0;                 // days to the deadline; negative: days past it
    QString keterangan;           // what is wrong, in a sentence
    // The screen that settles it (the main window's action name) and the
    // right of that screen the line needs.
    QString aksi;
    int menuIndex = -1;
    int mask = rmView;
};

// The names of `jenis`.
namespace ReminderJenis {
inline const QString Cicilan = QStringLiteral("cicilan");             // direct registration
inline const QString CicilanMitra = QStringLiteral("cicilanmitra");   // partner registration kept per participant
inline const QString TanpaPaspor = QStringLiteral("tanpapaspor");
inline const QString Paspor = QStringLiteral("paspor");
inline const QString Visa = QStringLiteral("visa");
inline const QString Asuransi = QStringLiteral("asuransi");
inline const QString CekMedis = QStringLiteral("cekmedis");
inline const QString Kuota = QStringLiteral("kuota");
inline const QString Jurnal = QStringLiteral("jurnal");
inline const QString PiutangMitra = QStringLiteral("piutangmitra");
inline const QString Barang = QStringLiteral("barang");
} // namespace ReminderJenis

// What a reminder list is asked for: the day it is evaluated on, the kinds
// (empty: all), and the rights of the user it is for.
struct TReminderQuery
{
    QDate tanggal;
    QList<int> kinds;
    TRights rights{};
};
