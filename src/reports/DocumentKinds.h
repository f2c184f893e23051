#pragma once

#include "units/DocumentKind.h"

#include <QString>

// Where the main dataset of a printed document comes from.
enum class DocumentSource { None, Query, ReceiptProcedure, BookingProcedure };

// The printed documents by their DocumentKind: template file and
// the source of their "Nota" dataset.
class DocumentKinds
{
public:
    static constexpr int First = FirstDocumentKind;
    static constexpr int Last = LastDocumentKind;

    // "NotaAngsuran.fr3"...; empty outside 1..40.
    static QString templateName(int kind);
    static DocumentSource source(int kind);
    static bool hasDataset(int kind) { return source(kind) != DocumentSource::None; }
};
