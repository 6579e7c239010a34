// Must not compile against a logic library: see ForbidWidgets.cmake.
#include <QWidget>
