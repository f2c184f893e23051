#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QString>
#include <QVariant>

class TKxConnection;

// The kinds of `biayalain`: an extra cost or a discount of a registration
// (2, free of charge, is stored by older data but not offered).
enum TJenisBiayaLain { jbBiayaTambahan = 0, jbPotongan = 1 };

// An extra cost or a discount as its form saves it. The member
// initialisers are what a new one starts with.
struct TBiayaLainInput
{
    QVariant id;            // null for a new one
    QString nama;
    QString kodeUang;
    Decimal nominal;
    int jenis = jbBiayaTambahan;
    bool nonAktif = false;
};

// The columns of `biayalain`.
const TFieldSet<TBiayaLainInput> &BiayaLainFields();

// The caption of the name: "Keterangan jenis biaya" or "Keterangan jenis
// potongan".
QString BiayaLainNamaCaption(int jenis);

// Raises EValidation with the first rule the input breaks: the name (with
// the caption of its kind) and the currency required, the kind an extra
// cost or a discount, the amount not below 0, texts within their columns.
void ValidateBiayaLain(const TBiayaLainInput &input);

// Saves in one transaction and returns the id (the insert's for a new
// one); a name another one has is refused by the server. Needs the insert
// (new) or edit right of the costs and discounts menu.
int SaveBiayaLain(TKxConnection &connection, const TBiayaLainInput &input);

// The stored one (what jelavactl starts from).
TBiayaLainInput LoadBiayaLain(TKxConnection &connection, qint64 idBiayaLain);

// Deletes one; one that registrations use is refused by the server. Needs
// the delete right.
void DeleteBiayaLain(TKxConnection &connection, qint64 idBiayaLain);
