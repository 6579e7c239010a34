// A toolbar whose buttons carry their key as object name; a click reports
// the key, and the window's ButtonClick handler compares it with its keys.
#pragma once

#include <QString>
#include <QToolBar>
#include <functional>
#include <vector>

namespace settings {

struct ToolbarButton {
    QString caption;
    QString key;
    QString tip;
};

QToolBar* keyedToolbar(QWidget* parent, const QString& name, const std::vector<ToolbarButton>& buttons,
                       std::function<void(const QString& key)> buttonClick);

} // namespace settings
