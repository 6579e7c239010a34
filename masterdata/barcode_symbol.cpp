#include "masterdata/barcode_symbol.h"

#include <zint.h>

#include <memory>

namespace masterdata {

namespace {
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

QString encode(int symbology, const QByteArray& data, QString* error)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> s(ZBarcode_Create());
    if (!s) return {};
    s->symbology = symbology;
    s->show_hrt = 0;
    const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.constData()), data.size());
    if (rc >= ZINT_ERROR) {
        *error = QString::fromUtf8(s->errtxt);
        return {};
    }
    // A linear symbol is one row; each module is one bit of encoded_data.
    QString out;
    out.reserve(s->width);
    for (int x = 0; x < s->width; ++x)
        out += ((s->encoded_data[0][x >> 3] >> (x & 7)) & 1) ? u'1' : u'0';
    return out;
}
} // namespace

BarcodeSymbol::BarcodeSymbol(const QString& text) : text_(text)
{
    if (text.isEmpty()) return;
    const QByteArray data = text.toUtf8();
    // Plain Code 39 takes digits, capitals and a few signs (lower case is
    // read as capitals); anything else needs the extended set.
    modules_ = encode(BARCODE_CODE39, data, &error_);
    if (modules_.isEmpty()) modules_ = encode(BARCODE_EXCODE39, data, &error_);
    if (!modules_.isEmpty()) error_.clear();
}

} // namespace masterdata
