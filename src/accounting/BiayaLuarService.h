#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QString>
#include <QVariant>

class TKxConnection;

// The kinds of outside costs ("Data Biaya Luar"): their list saves through
// this service, and so does jelavactl ("outside-cost save").

struct TBiayaLuarInput
{
    QVariant id;             // null for a new kind
    QString nama;
    QString kodeUang;
    Decimal nominal;
    bool perJamaah = true;   // paid per participant (the list shows only these)
};

// `biayaluar`: the description (30 characters), the currency ("Kode Uang")
// required, the amount and whether it is paid per participant. The
// account of a kind is set in the journal settings only: never written here.
const TFieldSet<TBiayaLuarInput> &BiayaLuarFields();

// Saves a kind in one transaction and returns its id: the description
// trimmed and required ("Keterangan biaya luar per jamaah harus diisi", or
// "Keterangan biaya luar harus diisi" for another kind), then the columns
// checked. Needs the insert (new) or edit right of miBiayaPotongan.
QVariant SaveBiayaLuar(TKxConnection &connection, const TBiayaLuarInput &input);

// Deletes a kind; one still used by a payment is refused by the server.
// Needs the delete right of miBiayaPotongan.
void DeleteBiayaLuar(TKxConnection &connection, const QVariant &id);

// The stored kind ("Data tidak ditemukan" when it is gone).
TBiayaLuarInput LoadBiayaLuarInput(TKxConnection &connection, const QVariant &id);
