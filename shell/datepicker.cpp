#include "shell/datepicker.h"

#include "shell/clock.h"

#include <QDateEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace shell {

QDateEdit* datePicker(const QString& objectName, QWidget* parent)
{
    auto* d = new QDateEdit(shell::today(), parent);
    d->setObjectName(objectName);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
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

} // namespace shell
