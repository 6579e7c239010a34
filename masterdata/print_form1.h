// PrintForm1: the hang tag (合格证) of one article, its name, grade, price,
// barcode symbol and barcode text. The text labels can be moved by
// dragging them within the tag.
#pragma once

#include "masterdata/price_list.h"

#include <QWidget>

class QLabel;

namespace masterdata {

class BarcodeView;

class PrintForm1 : public QWidget {
    Q_OBJECT
public:
    explicit PrintForm1(QWidget* parent = nullptr);

    // What the chooser sets per article.
    void showArticle(const PriceRow& row);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QLabel* label(const char* name, const QString& text, int left, int top, int width, int height);
    void setSymbolText(const QString& text);

    QLabel* NameLab = nullptr;
    QLabel* PriceLab = nullptr;
    QLabel* barcodelab = nullptr;
    BarcodeView* BarCodeCtrl1 = nullptr;
    QLabel* dragging_ = nullptr;
};

} // namespace masterdata
