#pragma once

#include "units/FieldDescriptor.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// One night of a package's schedule (`jadwalhotel`): the hotel and its
// destination city, which always follows the hotel.
struct TJadwalHotel
{
    QDate tanggal;
    QVariant idHotel;
    QString keterangan;
    // Shown in the grid, taken from the hotel on saving.
    QVariant idKota;
    QString hotel;
    QString kota;
};

// A participant of the package with the seats of both flights.
struct TJadwalPeserta
{
    QVariant idPendaftaran;
    QString noKursiBerangkat;
    QString noKursiPulang;
    // Shown in the grid.
    QVariant idPaket;
    QString nama;
    QString alamat;
};

// What the scheduling form saves for one package.
struct TJadwalInput
{
    QVariant idPaket;
    int quota = 0;
    QDateTime jadwalBerangkat;
    QDateTime jadwalPulang;
    QString pesawatBerangkat;   // the departure airline's name
    QString pesawatPulang;
    std::vector<TJadwalHotel> hotel;
    std::vector<TJadwalPeserta> peserta;
};

// A package as the scheduling and departure forms load it.
struct TJadwalPaket
{
    QVariant id;
    QString nama;
    QString deskripsi;
    QString airlines;
    int quota = 0;
    int terisi = 0;              // registrations not cancelled
    bool berangkat = false;
    QDate blnThnBerangkat;
    QDateTime jadwalBerangkat;   // null when not scheduled yet
    QDateTime jadwalPulang;
    QVariant idPesawatBerangkat;
    QString pesawatBerangkat;
    QVariant idPesawatPulang;
    QString pesawatPulang;

    // The departure shown: the schedule's, else the planned date.
    QDateTime berangkatTampil() const;
};

// Columns of the schedule for the form and jelavactl ("jelavactl schedule
// save"): the package's schedule columns, the nights (`jadwalhotel`:
// tanggal, idhotel, keterangan) and the seats (`pendaftaran`: idpendaftaran,
// nokursiberangkat, nokursipulang).
const TFieldSet<TJadwalInput> &JadwalFields();
const TFieldSet<TJadwalHotel> &JadwalHotelFields();
const TFieldSet<TJadwalPeserta> &JadwalPesertaFields();

// The package with its flights (the first departure and return airline that
// is not a transit) and its filled count; false when it does not exist.
bool LoadJadwalPaket(TKxConnection &connection, qint64 idPaket, TJadwalPaket &paket);
// The live registrations of the packages with their seats, by package then
// registration.
std::vector<TJadwalPeserta> LoadJadwalPeserta(TKxConnection &connection, const std::vector<qint64> &idPaket);
// The nights of the packages with hotel and city names, by date.
std::vector<TJadwalHotel> LoadJadwalHotel(TKxConnection &connection, const std::vector<qint64> &idPaket);
// The stored schedule as an input (what jelavactl starts from).
TJadwalInput LoadJadwal(TKxConnection &connection, qint64 idPaket);

// The hint beside the quota: empty when the quota holds the participants,
// "Quota masih kosong" for a quota of 0, "Jumlah Peserta melebihi quota"
// when there are more participants than places.
QString QuotaHint(int quota, int terisi);

// The checks of the scheduling form in their order, each "<text> harus
// diisi": a package ("Nama Paket"), a quota ("Quota"), the participants
// within it ("Peserta melebihi quota, jumlah Quota "), a night with date
// and hotel ("Hotel kosong, "), participants ("Peserta kosong, "), both
// flights (FlightMissingMessage, which says where the airline is added);
// then the return not
// before the departure, every night with a date and a hotel, texts within
// their columns.
void ValidateJadwal(const TJadwalInput &input, int terisi);

// "Pesawat <leg> harus diisi: tambahkan maskapai dengan status "<leg>"
// (bukan transit) pada data Paket Perjalanan";
// leg is "Berangkat" or "Pulang".
QString FlightMissingMessage(const QString &leg);

// Saves the schedule of one package in one transaction: the package's
// quota, dates and flights (an UPDATE of those columns only), its nights
// as idx 1..n with the hotels' cities (older nights past n removed), the
// seats of the rows that have one, and statusjadwal = 1 on the package's
// live registrations. The package row is locked first; a departed package
// is refused and the quota is checked again against the registrations of
// that moment. Needs the insert or edit right of the schedule menu.
void SaveJadwal(TKxConnection &connection, const TJadwalInput &input);

// "&Hapus Jadwal": takes the schedule off a package that has not left,
// in one transaction: its dates go back to the planned departure (the
// date every unscheduled package shows), its flights, nights and the
// seats of its registrations are cleared and they are no longer
// scheduled. Refused while a participant of it has departed ("Peserta
// paket ... sudah berangkat") or a rooming list or manifest of it exists
// ("... sudah mempunyai rooming list/manifest; hapus dulu ..."). Needs
// the delete right of the schedule menu.
void DeleteJadwal(TKxConnection &connection, qint64 idPaket);

// ---- statements the departure shares (inside the caller's transaction)

// Rewrites the package's nights as idx 1..n; the city of each night is the
// hotel's. Raises EValidation for a hotel that does not exist.
void WriteJadwalHotel(TKxConnection &tx, qint64 idPaket, const std::vector<TJadwalHotel> &nights);
// Seats of the rows that have at least one; others keep theirs.
void WriteKursi(TKxConnection &tx, const std::vector<TJadwalPeserta> &peserta);
// Normalises the texts and cuts the flight names to their columns.
TJadwalInput NormalizedJadwal(const TJadwalInput &input);
// The registrations of the lines.
std::vector<qint64> RegistrationIds(const std::vector<TJadwalPeserta> &peserta);
// Lines without a hotel are no nights (the grid's empty rows).
std::vector<TJadwalHotel> FilledNights(const std::vector<TJadwalHotel> &nights);
