#pragma once

#include "units/Decimal.h"

#include <QString>

// A currency with its selling rate, as a form offers it for a payment.
struct TCurrencyRate
{
    QString kodeUang;
    QString namaUang;
    Decimal kursJual;
};
