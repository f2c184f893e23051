#pragma once

#include "units/FieldDescriptor.h"

#include <QString>
#include <QVariant>

class TKxConnection;

// The small reference tables whose list edits a name and a few plain
// columns (airlines, room types, workplaces, package kinds, and the lists
// of a name only: banks, occupations, destination cities, requirements;
// the institutions): one service saves them all.
// Each table is a field set over the one row struct (which of the row's
// members it has, under which columns and captions) and the menu whose
// rights guard its changes; the list saves through it (SetRowService) and
// jelavactl through the same functions ("airline save", "room-type save",
// "workplace save", "package-kind save", "bank save", "occupation save",
// "destination-city save", "requirement save", "institution save").

struct TReferenceRow
{
    QVariant id;       // null for a new row
    QString nama;
    QString alamat;
    QString telp;
    QString jenis;     // a kind the row belongs to (a package kind's kind of travel)
    int jumlah = 0;    // the table's count column (a room type's beds)
    QVariant idKota;   // the city the row lies in (an institution's)
};

struct TReferenceTable
{
    int menuIndex;
    const TFieldSet<TReferenceRow> &(*fields)();
    // A new row takes the highest key plus one, read inside the saving
    // transaction (and taken again when another workstation took it
    // first), instead of the server's counter.
    bool highestPlusOne = false;
};

// `maskapai`: "Nama Maskapai" required, address and phone (miMaskapai).
const TFieldSet<TReferenceRow> &MaskapaiFields();
const TReferenceTable &MaskapaiTable();
// `tipekamar`: "Nama Tipe Kamar" required, beds (miTipeKamar).
const TFieldSet<TReferenceRow> &TipeKamarFields();
const TReferenceTable &TipeKamarTable();
// `tempatkerja`: "Nama Perusahaan" required, address and phone; a part of
// the pilgrim data (miPeserta).
const TFieldSet<TReferenceRow> &TempatKerjaFields();
const TReferenceTable &TempatKerjaTable();
// `jnspaket`: "Jenis paket perjalanan" required, the kind of travel
// (`jenis`, NULL when empty); a part of the packages (miPaketPerjalanan).
const TFieldSet<TReferenceRow> &JnsPaketFields();
const TReferenceTable &JnsPaketTable();

// `instansi`, the institutions that receive the recommendation letters:
// "Nama Instansi" required, its city ("Nama Kota") required, address and
// phone; numbered the highest plus one (miPermohonanPaspor).
const TFieldSet<TReferenceRow> &InstansiFields();
const TReferenceTable &InstansiTable();

// The lists of a name only, each "<caption> harus diisi" under its menu:
// `bank` "Nama Bank" (miBank), `pekerjaan` "Nama Pekerjaan" (miPekerjaan),
// `kotatujuan` "Nama Kota tujuan perjalanan" (miKotaTujuan), `syarat`
// "Nama Syarat" (miPersyaratan); 60 characters each.
const TFieldSet<TReferenceRow> &BankFields();
const TReferenceTable &BankTable();
const TFieldSet<TReferenceRow> &PekerjaanFields();
const TReferenceTable &PekerjaanTable();
const TFieldSet<TReferenceRow> &KotaTujuanFields();
const TReferenceTable &KotaTujuanTable();
const TFieldSet<TReferenceRow> &SyaratFields();
const TReferenceTable &SyaratTable();

// Saves a row in one transaction and returns its id (the insert's for a new
// row): every text trimmed, then the table's checks in its column order
// (a required name "<caption> harus diisi", texts within their columns, a
// count not below 0). Needs the insert (new) or edit right of the table's
// menu.
QVariant SaveReferenceRow(TKxConnection &connection, const TReferenceTable &table, const TReferenceRow &row);

// Deletes a row; one still used elsewhere is refused by the server
// (EDatabaseError 1451) and nothing is deleted. Needs the delete right.
void DeleteReferenceRow(TKxConnection &connection, const TReferenceTable &table, const QVariant &id);

// The stored row ("Data tidak ditemukan" when it is gone), what jelavactl
// starts from before it applies the keys it was given.
TReferenceRow LoadReferenceRow(TKxConnection &connection, const TReferenceTable &table, const QVariant &id);
