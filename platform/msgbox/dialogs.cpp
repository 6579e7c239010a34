#include "platform/msgbox/dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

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

// The window manager writes a box's title in a bar that also holds the
// box's icon and its frame buttons, in a bold face; the box's own rule
// leaves room for the title and a small margin only, and a short text's
// box gets its title cut ("Olv… 软件"). The box is made at least as wide as
// the title needs there, but no wider than the screen leaves room for: a
// longer title is cut by the window manager, the box stays whole in sight.
void roomForTitle(QMessageBox& mb)
{
    auto* grid = qobject_cast<QGridLayout*>(mb.layout());
    if (!grid) return;
    QFont bold = mb.font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int bar = fm.height() + 12; // a frame button, as wide as the bar is high
    const QScreen* screen = mb.parentWidget() ? mb.parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QMargins margins = grid->contentsMargins();
    const int most = screen ? screen->availableGeometry().width() - margins.left() - margins.right() - 2 * bar : QWIDGETSIZE_MAX;
    const int width = std::min(fm.horizontalAdvance(mb.windowTitle()) + 5 * bar, most);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

Answer present(const Shown& box)
{
    QMessageBox mb(qtIcon(box.icon), box.title, box.text, qtButtons(box.buttons), QApplication::activeWindow());
    roomForTitle(mb);
    if (!box.details.isEmpty()) mb.setDetailedText(box.details);
    if (box.buttons == Buttons::YesNo || box.buttons == Buttons::YesNoCancel) mb.setDefaultButton(QMessageBox::Yes);
    return fromQt(mb.exec());
}
} // namespace

void useDialogs() { setPresenter(&present); }

} // namespace msgbox
