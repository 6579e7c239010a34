#include "shell/screen_fit.h"

#include <algorithm>

namespace shell {

QRect fitFrameInto(const QRect& client, const QMargins& frame, const QRect& available)
{
    const QSize border(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize size = client.size().boundedTo(available.size() - border).expandedTo(QSize(0, 0));
    QRect outer(client.topLeft() - QPoint(frame.left(), frame.top()), size + border);
    outer.moveLeft(std::clamp(outer.left(), available.left(), std::max(available.left(), available.right() + 1 - outer.width())));
    outer.moveTop(std::clamp(outer.top(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height())));
    return outer.marginsRemoved(frame);
}

QRect centreFrameIn(const QSize& size, const QMargins& frame, const QRect& available)
{
    QRect outer(QPoint(), size.grownBy(frame));
    outer.moveCenter(available.center());
    return fitFrameInto(outer.marginsRemoved(frame), frame, available);
}

} // namespace shell
