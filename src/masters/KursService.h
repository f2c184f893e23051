#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDateTime>
#include <QString>
#include <vector>

class TKxConnection;

// The selling rate of one currency as the rate window edits it: the
// number of reference-currency units per unit of the currency.
struct TKursRow
{
    QString kodeUang;
    Decimal kursJual;
    bool acuan = false;
};

// The rates saved at once (jelavactl: {"matauang": [{"kodeuang": "USD",
// "kursjual": "16250"}, ...]}).
struct TKursInput
{
    std::vector<TKursRow> rows;
};

// The columns of a rate (`matauang`: code and selling rate) and of the set
// of rates saved together.
const TFieldSet<TKursRow> &KursFields();
const TFieldSet<TKursInput> &KursInputFields();

// Every currency except the reference currency, in code order.
std::vector<TKursRow> LoadKurs(TKxConnection &connection);

// The first row whose rate is 0 or below, -1 when there is none.
int FirstInvalidKurs(const std::vector<TKursRow> &rows);

// Raises EValidation "Nominal kurs harus lebih dari 0" for a rate of 0 or
// below (a reference-currency row is exempt: it is always stored as 1).
void ValidateKurs(const std::vector<TKursRow> &rows);

// Saves the rates in one transaction, all or none: per row both rates take
// the entered selling rate (1 for the reference currency, whatever the row
// says), every row stamped with the same server time, which is returned.
// Only stored currencies get a rate: an unknown code is refused ("Mata uang
// XXX tidak ditemukan") and nothing is written. Needs the view right of the
// rate menu or of the currency menu, as the rate window does.
QDateTime SaveKurs(TKxConnection &connection, const std::vector<TKursRow> &rows);
