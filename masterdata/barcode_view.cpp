#include "masterdata/barcode_view.h"

#include <QPainter>

#include <algorithm>

namespace masterdata {

BarcodeView::BarcodeView(QWidget* parent) : QWidget(parent) {}

void BarcodeView::setBarcodeText(const QString& text)
{
    symbol_ = BarcodeSymbol(text);
    update();
}

namespace {
// A quiet zone of ten modules on either side, as scanners need.
constexpr int kQuietModules = 10;
} // namespace

int BarcodeView::symbolWidth() const
{
    const qsizetype n = symbol_.modules().size();
    return n ? int(n) + 2 * kQuietModules : 0;
}

void BarcodeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QString& m = symbol_.modules();
    if (m.isEmpty()) return;
    // A module is a whole number of pixels, never less than one: a fraction
    // would blur or merge bars and change the wide/narrow ratio.
    const int module = std::max(1, width() / symbolWidth());
    const int x0 = (width() - int(m.size()) * module) / 2;
    for (int i = 0; i < m.size(); ++i)
        if (m[i] == u'1') p.fillRect(QRect(x0 + i * module, 0, module, height()), Qt::black);
}

} // namespace masterdata
