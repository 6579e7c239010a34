// The toolbar every window has: each button carries its key as object name
// (tests, the main window and the window's ButtonClick handler find it by
// the key), a caption and a tip; a click reports the key.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QToolBar;
class QWidget;

namespace shell {

struct ToolKey {
    QString key;
    QString caption;
    QString tip = {};
    std::function<void()> run = {}; // what a click on this key does, if the key says
};

// A toolbar named `objectName` with one button per key, in order, showing
// its caption (the buttons have no pictures). A click on a button runs the
// key's `run`, then `click` with its key, where they are given.
QToolBar* keyedToolbar(const QString& objectName, const QList<ToolKey>& keys, QWidget* parent,
                       const std::function<void(const QString& key)>& click = {});

// The button of `bar` with this key, or null.
QAction* toolbarKey(const QToolBar* bar, const QString& key);

} // namespace shell
