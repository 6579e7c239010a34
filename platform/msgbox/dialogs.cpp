#include "platform/msgbox/dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace msgbox {

namespace {
QMessageBox::Icon qtIcon(Icon i)
{
    switch (i) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Retry: return Answer::Retry;
    default: return Answer::Ok;
    }
}

Answer present(const Shown& box)
{
    QMessageBox mb(qtIcon(box.icon), box.title, box.text, qtButtons(box.buttons), QApplication::activeWindow());
    if (!box.details.isEmpty()) mb.setDetailedText(box.details);
    if (box.buttons == Buttons::YesNo || box.buttons == Buttons::YesNoCancel) mb.setDefaultButton(QMessageBox::Yes);
    return fromQt(mb.exec());
}
} // namespace

void useDialogs() { setPresenter(&present); }

} // namespace msgbox
