#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

// A barcode as dark rectangles in the symbol's own units, made by libzint:
// Code 128 for member numbers, QR for anything longer.
class ReportBarcode
{
public:
    struct Symbol
    {
        QSizeF size;              // in symbol units
        std::vector<QRectF> bars; // dark areas
        QString error;            // why nothing could be encoded
        bool isValid() const { return error.isEmpty() && !bars.empty(); }
    };

    // type: "code128" or "qr" (case-insensitive).
    static Symbol encode(const QString &type, const QString &data);
    static bool isKnownType(const QString &type);
};
