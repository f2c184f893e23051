#pragma once

#include "units/FieldDescriptor.h"

#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// The kinds of a cash holder (`penyimpan`.`jenis`).
enum TJenisPenyimpan { jpBrankas = 1, jpBank = 2, jpKaryawan = 3 };

// A cash holder (a safe, a bank account, an employee holding cash) as its
// form saves it. A new one starts as a safe.
struct TPenyimpanInput
{
    QVariant id;            // null for a new one
    int jenis = jpBrankas;
    QString kodeUang;
    QVariant idBank;        // a bank account's bank
    QVariant idKaryawan;    // the employee who holds the cash
    QString nama;
    bool nonAktif = false;
};

// The columns of `penyimpan`.
const TFieldSet<TPenyimpanInput> &PenyimpanFields();

// The kind's name: "Brankas", "Bank", "Karyawan".
QString NamaJenisPenyimpan(int jenis);

// Raises EValidation with the first rule the input breaks, in the form's
// order: the name ("Nama/Keterangan") and the currency ("Nama mata uang")
// required, a known kind, a bank account's bank ("Nama Bank") and an
// employee holder's employee required.
void ValidatePenyimpan(const TPenyimpanInput &input);

// Saves in one transaction and returns the id. A new cash holder takes
// every column; a stored one only its name and whether it is inactive: its
// kind, currency, bank and employee are what its money was booked under.
// Needs the insert (new) or edit right of the cash holder menu.
int SavePenyimpan(TKxConnection &connection, const TPenyimpanInput &input);

// The stored one (what jelavactl starts from).
TPenyimpanInput LoadPenyimpan(TKxConnection &connection, qint64 idPenyimpan);

// Deletes one; one that payments use is refused by the server. Needs the
// delete right.
void DeletePenyimpan(TKxConnection &connection, qint64 idPenyimpan);

// A cash holder of the reference currency, for "Dibayar via".
struct TPenyimpanAcuan
{
    qint64 id = 0;
    QString nama;
    QString kodeUang;
    QString tipe;            // "Brankas", "Bank" or "Kas Ditangan"
};
// The cash holders whose currency is the reference currency, by name.
std::vector<TPenyimpanAcuan> LoadPenyimpanAcuan(TKxConnection &connection);

// Refuses a cash holder that does not exist or whose currency is not the
// reference currency ("Dibayar via harus penyimpan uang dengan mata uang
// acuan").
void CheckPenyimpanAcuan(TKxConnection &connection, qint64 idPenyimpan);
