#include "settings/segment_lists.h"

#include "platform/msgbox/msgbox.h"

namespace settings {

bool popAddCustom(QStringList& list1)
{
    for (int i = 1; i <= 3; ++i) {
        const QString id = QStringLiteral("自定义%1").arg(i);
        if (!list1.contains(id)) {
            list1.append(id);
            return true;
        }
    }
    return false;
}

bool popDeleteCustom(QStringList& list1, int selected, const QStringList& list2)
{
    if (selected >= 0 && selected <= 5) {
        msgbox::info(QStringLiteral("基本项是不能删除的"), msgbox::Icon::None);
        return false;
    }
    if (selected < 0 || selected >= list1.size()) return false;
    const QString s = list1[selected];
    if (list2.contains(s)) {
        msgbox::info(s + QStringLiteral(" 项已被目标选项选中，暂不能删除！"), msgbox::Icon::None);
        return false;
    }
    if (!msgbox::ask(QStringLiteral("确定要删除该自定义项吗?"))) return false;
    list1.removeAt(selected);
    return true;
}

} // namespace settings
