#pragma once

#include "units/Decimal.h"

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

// Every currency except the reference currency, in code order.
std::vector<TKursRow> LoadKurs(TKxConnection &connection);

// The first row whose rate is 0 or below, -1 when there is none.
int FirstInvalidKurs(const std::vector<TKursRow> &rows);

// Raises EValidation "Nominal kurs harus lebih dari 0" for a rate of 0 or
// below (a reference-currency row is exempt: it is always stored as 1).
void ValidateKurs(const std::vector<TKursRow> &rows);

// Writes the rates inside the caller's transaction: per row one insert
// that updates an existing currency, both rates set to the entered
// selling rate (1 for the reference currency), every row stamped with
// the same server time, which is returned.
QDateTime WriteKurs(TKxConnection &tx, const std::vector<TKursRow> &rows);

// ValidateKurs and WriteKurs in one transaction: all rates or none.
QDateTime SaveKurs(TKxConnection &connection, const std::vector<TKursRow> &rows);
