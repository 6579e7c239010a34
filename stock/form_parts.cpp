/*
 * Builds and wires the pieces that stock windows are put together from. addBarcodePicker makes the
 * box first because the list is constructed with it, then connects both buttons to the list.
 * settingFromBoxes and chainEnter work on number boxes the caller passes in; removeCloseBox
 * combines window flags with an event filter.
 */
#include "stock/form_parts.h"

#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/barcode_list.h"
#include "shell/entry_boxes.h"
#include "shell/number_rules.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace stock {

namespace {

// Swallows a Close event that comes from the window system (spontaneous). A close() called by the
// program is not spontaneous and passes, so the exit key still works.
class CloseBoxRefuser : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !event->spontaneous()) return false;
        event->ignore();
        return true;
    }
};

} // namespace

BarcodePicker addBarcodePicker(QWidget* parent, QBoxLayout* layout)
{
    BarcodePicker p;
    p.Label9 = named(new QLabel(QStringLiteral("条码"), parent), "Label9");
    p.barcodecom = shell::readFullWidthDigits(shell::criterionBox(QStringLiteral("barcodecom"), parent));
    p.cmdNext = named(new QToolButton(parent), "cmdNext");
    p.cmdNext->setText(QStringLiteral(">"));
    p.cmdNext->setToolTip(QStringLiteral("添加需要查询的条码"));
    p.cmdPre = named(new QToolButton(parent), "cmdPre");
    p.cmdPre->setText(QStringLiteral("<"));
    p.cmdPre->setToolTip(QStringLiteral("删除不需要要查询的条码"));
    p.List1 = new shell::BarcodeList(p.barcodecom, parent);
    auto* row = new QHBoxLayout;
    row->addWidget(p.Label9);
    row->addWidget(p.barcodecom, 1);
    row->addWidget(p.cmdNext);
    row->addWidget(p.cmdPre);
    layout->addLayout(row);
    layout->addWidget(p.List1, 1);
    QObject::connect(p.cmdNext, &QToolButton::clicked, p.List1, &shell::BarcodeList::vAddBarcodeToList);
    QObject::connect(p.cmdPre, &QToolButton::clicked, p.List1, &shell::BarcodeList::vRemoveBarcodeFromList);
    return p;
}

void fillChoices(QComboBox* box, const std::function<QStringList()>& read)
{
    // read() runs to its end before addItems, so a failed read adds no partial choices.
    try {
        box->addItems(read());
    } catch (const db::DbError&) {
    }
    // Adding to an empty box selects its first item; without this reset that value would stand as
    // if chosen.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

std::optional<SafetySetting> settingFromBoxes(const std::array<QLineEdit*, 4>& boxes,
                                              const std::array<const char*, 4>& emptyMessages)
{
    // With the second and fourth box empty, only the second's message appears; no number is read
    // until all four are filled.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->text().trimmed().isEmpty()) {
            msgbox::info(QString::fromUtf8(emptyMessages[i]));
            boxes[i]->setFocus();
            return std::nullopt;
        }
    auto value = [&](size_t i) { return numbers::wholeVal(boxes[i]->text()); };
    return SafetySetting{value(0), value(1), value(2), value(3)};
}

void chainEnter(const QList<QLineEdit*>& boxes, const std::function<void()>& last)
{
    // Four boxes give the links 0-1, 1-2 and 2-3; the fourth gets `last` below, so `boxes` must
    // not be empty.
    for (int i = 0; i + 1 < boxes.size(); ++i)
        QObject::connect(boxes.at(i), &QLineEdit::returnPressed, boxes.at(i + 1), qOverload<>(&QWidget::setFocus));
    QObject::connect(boxes.last(), &QLineEdit::returnPressed, boxes.last(), last);
}

void removeCloseBox(QWidget* window)
{
    // Changing the flags hides a window already shown, so this belongs before show().
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->installEventFilter(new CloseBoxRefuser(window));
}

} // namespace stock
