// The hang tag's barcode control: draws the Code 39 symbol of its text,
// centred, in whole-pixel modules so that no bar merges with its neighbour.
#pragma once

#include "masterdata/barcode_symbol.h"

#include <QWidget>

namespace masterdata {

class BarcodeView : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeView(QWidget* parent = nullptr);

    // The one property the tag sets: the text the symbol encodes.
    void setBarcodeText(const QString& text);
    const BarcodeSymbol& symbol() const { return symbol_; }
    // The narrowest width that shows the symbol with 1-pixel modules and
    // its quiet zones.
    int symbolWidth() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    BarcodeSymbol symbol_{QString()};
};

} // namespace masterdata
