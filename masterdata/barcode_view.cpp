#include "masterdata/barcode_view.h"

#include <QPainter>

namespace masterdata {

BarcodeView::BarcodeView(QWidget* parent) : QWidget(parent) {}

void BarcodeView::setBarcodeText(const QString& text)
{
    symbol_ = BarcodeSymbol(text);
    update();
}

void BarcodeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QString& m = symbol_.modules();
    if (m.isEmpty()) return;
    // A quiet zone of ten modules on either side, as scanners need.
    const double module = double(width()) / (m.size() + 20);
    const double x0 = 10 * module;
    for (int i = 0; i < m.size(); ++i)
        if (m[i] == u'1') p.fillRect(QRectF(x0 + i * module, 0, module, height()), Qt::black);
}

} // namespace masterdata
