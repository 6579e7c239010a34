#include "masterdata/print_form1.h"

#include "masterdata/barcode_view.h"
#include "shell/formats.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace masterdata {

namespace {
// The tag is laid out in twips; 15 twips make a pixel at 96 dots per inch.
int px(int twips) { return twips / 15; }

// Labels keep their laid-out place and widen to show their whole text.
void fit(QLabel* l) { l->resize(std::max(l->width(), l->sizeHint().width()), std::max(l->height(), l->sizeHint().height())); }

QString tagPrice(const QString& stored)
{
    return stored.trimmed().isEmpty() ? QString() : QString::number(roundHalfAway(numVal(stored), 2), 'f', 2);
}
} // namespace

PrintForm1::PrintForm1(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PrintForm1"));
    setWindowTitle(QStringLiteral("打印吊牌"));
    setFixedSize(px(2790), px(5205));
    const QString sample = QStringLiteral("*123456 CODE-39*");
    QLabel* heading = label("Label1", QStringLiteral("合格证"), 600, 0, 900, 285);
    QFont big(QStringLiteral("宋体"));
    big.setPointSizeF(14.25);
    big.setBold(true);
    heading->setFont(big);
    label("Label2", QStringLiteral("名称:"), 360, 480, 525, 210);
    NameLab = label("NameLab", QStringLiteral("名称:"), 960, 480, 525, 210);
    label("Label3", QStringLiteral("等级:  一等品"), 360, 1080, 1365, 210);
    label("Label4", QStringLiteral("价格:"), 360, 1680, 525, 210);
    PriceLab = label("PriceLab", QStringLiteral("名称:"), 960, 1680, 525, 210);
    BarCodeCtrl1 = new BarcodeView(this);
    BarCodeCtrl1->setObjectName(QStringLiteral("BarCodeCtrl1"));
    setSymbolText(sample);
    barcodelab = label("barcodelab", sample, 240, 3360, 1680, 210);
    auto* Command1 = new QPushButton(QStringLiteral("退出(&E)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(px(600), px(4320), px(1215), px(495));
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

QLabel* PrintForm1::label(const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    l->setFont(f);
    l->setGeometry(px(left), px(top), px(width), px(height));
    fit(l);
    if (l->objectName() != u"barcodelab") l->installEventFilter(this);
    return l;
}

// The symbol area keeps its laid-out place unless the symbol needs more
// room; then it starts at the tag's left edge and the tag widens to fit.
void PrintForm1::setSymbolText(const QString& text)
{
    BarCodeCtrl1->setBarcodeText(text);
    const QRect designed(px(-90), px(2175), px(2895), px(1215));
    const int need = BarCodeCtrl1->symbolWidth();
    // Centred in the laid-out area, the symbol and its quiet zones stay on the tag.
    if (designed.left() + (designed.width() - need) / 2 >= 0) {
        BarCodeCtrl1->setGeometry(designed);
        setFixedWidth(px(2790));
        return;
    }
    BarCodeCtrl1->setGeometry(0, designed.top(), need, designed.height());
    setFixedWidth(std::max(px(2790), need));
}

void PrintForm1::showArticle(const PriceRow& row)
{
    setSymbolText(row.barcode);
    barcodelab->setText(row.barcode);
    PriceLab->setText(tagPrice(row.price));
    NameLab->setText(row.name);
    for (QLabel* l : {barcodelab, PriceLab, NameLab}) fit(l);
}

// Dragging a label: a press starts it (the heading only with the left
// button), the release drops it. Dropped on the free area of the tag its
// top-left corner goes to the drop point; dropped on any control it stays.
bool PrintForm1::eventFilter(QObject* watched, QEvent* e)
{
    auto* l = qobject_cast<QLabel*>(watched);
    if (!l) return false;
    if (e->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (l->objectName() != u"Label1" || m->button() == Qt::LeftButton) dragging_ = l;
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        if (dragging_ == l) {
            const QPoint drop = l->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint());
            if (rect().contains(drop) && !childAt(drop)) l->move(drop);
        }
        dragging_ = nullptr;
        return true;
    }
    return false;
}

void PrintForm1::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!childAt(e->position().toPoint())) close();
}

} // namespace masterdata
