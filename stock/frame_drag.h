// Frames that float over a grid and are moved by dragging them onto it: a
// mouse press on the frame starts the drag, releasing the button ends it.
// Released over the grid (off the frame itself) the frame moves so that
// its middle lies at the drop point; released anywhere else it stays.
#pragma once

class QWidget;

namespace stock {

// `frame` and `grid` share a window; the frame is a child of the window,
// outside its layouts, and is raised over the grid.
void dragOntoGrid(QWidget* frame, QWidget* grid);

// Places the frame in the middle of its parent (the window's layout pass).
void centreInParent(QWidget* frame);

} // namespace stock
