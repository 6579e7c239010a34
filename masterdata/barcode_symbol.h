// The hang tag's barcode, encoded by libzint as Code 39 (the symbology of
// the tag's design sample). The window only needs the module pattern: it
// paints the bars itself, so the picture scales with the tag.
#pragma once

#include <QString>

namespace masterdata {

class BarcodeSymbol {
public:
    // Encodes the text; an empty or unencodable text gives no modules.
    explicit BarcodeSymbol(const QString& text);

    const QString& text() const { return text_; }
    // One character per module of the symbol's row: '1' bar, '0' space.
    const QString& modules() const { return modules_; }
    bool isValid() const { return !modules_.isEmpty(); }
    const QString& error() const { return error_; }

private:
    QString text_;
    QString modules_;
    QString error_;
};

} // namespace masterdata
