/*
 * Moves a floating frame by watching its mouse events: FrameDrag sets dragging_ on a press, clears
 * it on the release and lets drop() decide from the global position whether to move. The frame
 * does not follow the mouse in between; only the cursor changes.
 */
#include "stock/frame_drag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace stock {

namespace {

class FrameDrag : public QObject {
public:
    // Being the frame's child, the filter is destroyed with it; the grid is only borrowed.
    FrameDrag(QWidget* frame, QWidget* grid) : QObject(frame), frame_(frame), grid_(grid) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            dragging_ = true;
            frame_->setCursor(Qt::SizeAllCursor);
            return true; // the frame keeps the mouse until the release
        }
        if (event->type() != QEvent::MouseButtonRelease || !dragging_) return false;
        dragging_ = false;
        frame_->unsetCursor();
        drop(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }

private:
    void drop(const QPoint& global)
    {
        const QPoint onGrid = grid_->mapFromGlobal(global);
        if (!grid_->rect().contains(onGrid) || frame_->rect().contains(frame_->mapFromGlobal(global))) return;
        const QWidget* parent = frame_->parentWidget();
        const QPoint at = parent ? parent->mapFromGlobal(global) : global;
        // Half the size is taken off to centre the frame: dropped at (300, 200), a 100 by 60 frame
        // moves to (250, 170).
        frame_->move(at - QPoint(frame_->width() / 2, frame_->height() / 2));
    }

    QWidget* frame_;
    QWidget* grid_;
    bool dragging_ = false;
};

} // namespace

void dragOntoGrid(QWidget* frame, QWidget* grid)
{
    frame->installEventFilter(new FrameDrag(frame, grid));
    frame->setAutoFillBackground(true);
    frame->raise();
}

void centreInParent(QWidget* frame)
{
    // A 200 by 100 frame in a 1000 by 640 parent goes to (400, 270).
    if (const QWidget* parent = frame->parentWidget())
        frame->move((parent->width() - frame->width()) / 2, (parent->height() - frame->height()) / 2);
}

} // namespace stock
