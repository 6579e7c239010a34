#include "shell/keyed_toolbar.h"

#include <QAction>
#include <QToolBar>

namespace shell {

QToolBar* keyedToolbar(const QString& objectName, const QList<ToolKey>& keys, QWidget* parent,
                       const std::function<void(const QString& key)>& click)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(objectName);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolKey& k : keys) {
        QAction* a = bar->addAction(k.caption);
        a->setObjectName(k.key);
        a->setToolTip(k.tip); // an empty tip shows the caption
        // On the action, not the bar's actionTriggered: a key triggered by
        // code or a shortcut reports as a click does.
        if (k.run) QObject::connect(a, &QAction::triggered, bar, k.run);
        if (click) QObject::connect(a, &QAction::triggered, bar, [click, key = k.key] { click(key); });
    }
    return bar;
}

QAction* toolbarKey(const QToolBar* bar, const QString& key)
{
    return bar->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

} // namespace shell
