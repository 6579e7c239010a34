// The hang tag's barcode control: draws the Code 39 symbol of its text in
// its whole rectangle.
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

protected:
    void paintEvent(QPaintEvent*) override;

private:
    BarcodeSymbol symbol_{QString()};
};

} // namespace masterdata
