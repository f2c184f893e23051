#pragma once

#include "reports/DocumentReport.h"
#include "units/DocumentKind.h"

#include <QVariant>

// Prints a business document (receipt, invoice, letter, card, manifest...)
// by its DocumentKind and the key of its record. mode: 0 preview, 1 print
// directly to the printer, 2 design.
//
// A kind without a dataset warns "Setting nota belum tersedia" and ends the
// action; a document without a row warns "Data tidak ditemukan"; a null key
// prints nothing (design mode uses key 0). Database and report errors reach
// the caller, which shows "Tidak bisa mencetak nota" with the error text.
void PrintDocument(int kind, const QVariant &key, int mode);

// The reprint of a list: PrintDocument, with a failure shown as the warning
// "Tidak bisa mencetak nota" and its reason (the action ends there).
void ReprintDocument(int kind, const QVariant &key, int mode);
