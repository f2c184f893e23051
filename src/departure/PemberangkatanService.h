#pragma once

#include "departure/JadwalService.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// What the departure form confirms: one package ("Paket Perjalanan", the
// package id given), or every package leaving on one day ("Keberangkatan",
// no package and the day given).
struct TPemberangkatanInput
{
    QVariant idPaket;
    QDate tanggalBerangkat;      // day mode
    bool pernyataan = false;     // "Dengan ini menyatakan rombongan ini sudah diberangkatkan"
    QString keterangan;
    int quota = 0;
    QDateTime jadwalBerangkat;
    QDateTime jadwalPulang;
    QString pesawatBerangkat;
    QString pesawatPulang;
    std::vector<TJadwalHotel> hotel;       // package mode only
    std::vector<TJadwalPeserta> peserta;   // the participants who left

    bool modeHari() const { return idPaket.isNull() && tanggalBerangkat.isValid(); }
};

// A package leaving on a day, as the departure form lists it.
struct TPaketBerangkat
{
    qint64 id = 0;
    QString nama;
    int quota = 0;
    int terisi = 0;
    QDateTime jadwalBerangkat;   // or the planned date when not scheduled
    QDateTime jadwalPulang;
    QString pesawatBerangkat;
    QString pesawatPulang;
};

// The columns of the departure for jelavactl ("jelavactl departure save"):
// the `jadwal` columns, or the option `tanggal_berangkat` for the day mode,
// the option `pernyataan`, and the arrays of the schedule.
const TFieldSet<TPemberangkatanInput> &PemberangkatanFields();

// The packages not yet departed whose departure day (the date of the
// schedule, or the planned date when there is none) is the day, by name.
std::vector<TPaketBerangkat> LoadPaketBerangkat(TKxConnection &connection, const QDate &day);

// The form's checks, each "<text> harus diisi": a package in package mode
// ("Nama Paket"), the declaration ("Pernyataan keberangkatan belum
// dicentang"), in day mode the day and a participant ("Data Tidak
// Ditemukan"); then the dates of the package mode and the texts.
void ValidatePemberangkatan(const TPemberangkatanInput &input);

// Records the departure in one transaction and returns the packages that
// left. Per package (the one given, or every package of the day, their rows
// locked): the `jadwal` row with berangkat = 1, `pakettravel.berangkat` = 1,
// the seats, `statusjadwal` = 1 on its live registrations and
// `statusberangkat` = 1 on the listed ones. In package mode the package's
// quota, dates and flights and its nights are written from the form as the
// schedule does; in day mode the package keeps them and its `jadwal` row
// takes them, and a package without a return date is refused by its name.
// A package that has already left is refused. Needs the insert or edit
// right of the departure menu.
std::vector<qint64> SavePemberangkatan(TKxConnection &connection, const TPemberangkatanInput &input);
