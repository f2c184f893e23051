#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QString>

class TKxConnection;

// A currency as the currency form saves it. Its code is its key, typed by
// the user; a stored currency whose code is changed names its stored code
// in kodeLama (jelavactl: "kode_lama").
struct TMataUangInput
{
    QString kodeUang;
    QString namaUang;
    Decimal kursJual;
    bool acuan = false;     // the reference currency (chosen elsewhere, never written here)
    QString kodeLama;       // the stored code; empty for a new currency
};

// The columns of a currency (`matauang`).
const TFieldSet<TMataUangInput> &MataUangFields();

// Raises EValidation with the first rule the currency breaks, in the
// form's order: a rate above 0 ("Nominal kurs harus lebih dari 0"; the
// reference currency is worth 1 whatever was typed), the code and the name
// required, the code three letters at most.
void ValidateMataUang(const TMataUangInput &input);

// Saves the currency in one transaction and returns its code (upper case,
// trimmed): a new one is inserted (a code that exists is refused by the
// server), a stored one (kodeLama) updated. Both rates take the selling
// rate; the reference currency keeps the rate 1. Needs the insert (new) or
// edit right of the currency menu.
QString SaveMataUang(TKxConnection &connection, const TMataUangInput &input);

// The stored currency with its code in kodeLama, or, when there is none, a
// new currency with that code (what jelavactl starts from).
TMataUangInput LoadMataUangOrNew(TKxConnection &connection, const QString &kodeUang);

// Deletes a currency; one that amounts use is refused by the server. Needs
// the delete right.
void DeleteMataUang(TKxConnection &connection, const QString &kodeUang);
