#include "settings/keyed_toolbar.h"

#include <QAction>

namespace settings {

QToolBar* keyedToolbar(QWidget* parent, const QString& name, const std::vector<ToolbarButton>& buttons,
                       std::function<void(const QString& key)> buttonClick)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolbarButton& b : buttons) {
        QAction* a = bar->addAction(b.caption);
        a->setObjectName(b.key);
        a->setToolTip(b.tip);
    }
    QObject::connect(bar, &QToolBar::actionTriggered, bar,
                     [click = std::move(buttonClick)](QAction* a) { click(a->objectName()); });
    return bar;
}

} // namespace settings
