/*
 * Turns text into barcode geometry with libzint. The type name picks a symbology, and the data is
 * encoded as UTF-8 into zint's vector output. The foreground rectangles are then copied into
 * Symbol.bars along with the symbol's size. Every failure comes back in Symbol.error rather than
 * as an exception.
 */
#include "reports/ReportBarcode.h"

#include <zint.h>

#include <memory>

namespace {

// Lets unique_ptr free the zint symbol on every return path.
struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

int symbology(const QString &type)
{
    // Matching ignores case, so "QR" and "QRCode" work; 0 marks an unknown type.
    const QString t = type.toLower();
    if (t == QLatin1String("qr") || t == QLatin1String("qrcode"))
        return BARCODE_QRCODE;
    if (t == QLatin1String("code128"))
        return BARCODE_CODE128;
    return 0;
}

} // namespace

bool ReportBarcode::isKnownType(const QString &type)
{
    return symbology(type) != 0;
}

ReportBarcode::Symbol ReportBarcode::encode(const QString &type, const QString &data)
{
    Symbol result;
    const int kind = symbology(type);
    if (kind == 0) {
        result.error = QStringLiteral("Jenis barcode \"%1\" tidak dikenal").arg(type);
        return result;
    }
    // Empty data is refused before zint is called.
    if (data.isEmpty()) {
        result.error = QStringLiteral("Data barcode kosong");
        return result;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = kind;
    // UNICODE_MODE reads the input as UTF-8, matching the toUtf8 bytes below.
    symbol->input_mode = UNICODE_MODE;
    // The text under a linear code is drawn by the report in its own font.
    symbol->show_hrt = 0;
    symbol->scale = 1.0f;
    if (kind == BARCODE_QRCODE)
        symbol->option_1 = 2; // error correction M: survives a creased card
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                     int(bytes.size()), 0);
    // Only results at or above ZINT_ERROR fail; a warning below it still produces a symbol.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        result.error = QString::fromLatin1(symbol->errtxt);
        return result;
    }
    result.size = QSizeF(symbol->vector->width, symbol->vector->height);
    // zint returns the rectangles as a linked list.
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next) {
        // Colour 1-8 are explicit colours; -1 is the foreground.
        if (r->colour == -1 || r->colour == 7)
            result.bars.emplace_back(r->x, r->y, r->width, r->height);
    }
    return result;
}
