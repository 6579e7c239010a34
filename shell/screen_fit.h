// Where a top-level window goes so that the whole of it, its frame
// included, lies within the screen's available area.
#pragma once

#include <QMargins>
#include <QRect>

namespace shell {

// The window's client rectangle, given it and the frame around it (title
// bar and borders): as it is when the frame fits in `available`; otherwise
// no larger than the area holds and moved the least way inside it.
QRect fitFrameInto(const QRect& client, const QMargins& frame, const QRect& available);

// The client rectangle of a window of `size` whose frame stands centred in
// `available`, fitted as above.
QRect centreFrameIn(const QSize& size, const QMargins& frame, const QRect& available);

} // namespace shell
