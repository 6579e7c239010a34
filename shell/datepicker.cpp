#include "shell/datepicker.h"

#include "shell/clock.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

namespace shell {

namespace {
// The picker shows no date of its own, so nothing may turn it unseen: a
// wheel or an arrow key over the button stepped its hidden year, and the
// calendar then opened a year off. The wheel goes on to the window under it.
class NoStepping : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Wheel) {
            e->ignore();
            return true;
        }
        if (e->type() != QEvent::KeyPress) return false;
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: return true;
        default: return false;
        }
    }
};
// Once per picker, whichever way it was made.
void keepDay(QDateEdit* picker)
{
    if (picker->property("keepsDay").toBool()) return;
    picker->setProperty("keepsDay", true);
    picker->installEventFilter(new NoStepping(picker));
}
} // namespace

QDateEdit* datePicker(const QString& objectName, QWidget* parent)
{
    auto* d = new QDateEdit(shell::today(), parent);
    d->setObjectName(objectName);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    keepDay(d);
    // A pop-up date box draws as a combo box: as wide as its arrow and frame.
    QStyleOptionComboBox opt;
    opt.initFrom(d);
    opt.editable = true;
    opt.frame = true;
    opt.rect = QRect(0, 0, 200, d->sizeHint().height());
    const QRect arrow = d->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, d);
    const QRect field = d->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, d);
    d->setFixedWidth(opt.rect.width() - arrow.left() + field.left());
    return d;
}

void onDatePicked(QDateEdit* picker, QObject* context, std::function<void(const QDate&)> picked)
{
    keepDay(picker);
    QCalendarWidget* calendar = picker->calendarWidget();
    QObject::connect(calendar, &QCalendarWidget::clicked, context, picked);
    QObject::connect(calendar, &QCalendarWidget::activated, context, picked);
}

void fitDateBox(QLineEdit* box)
{
    const QFontMetrics fm(box->font());
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, fm.horizontalAdvance(QLatin1Char(c)));
    // What QLineEdit adds around its text: its own margin of 2 on each side
    // and the cursor, the text and contents margins, then the style's frame.
    const QMargins text = box->textMargins() + box->contentsMargins();
    const int inner = 8 * digit + 2 * fm.horizontalAdvance(QLatin1Char('-')) + 2 * 2 + 1 + text.left() + text.right();
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QSize size = box->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(inner, fm.height()), box);
    box->setMinimumWidth(size.width());
}

} // namespace shell
