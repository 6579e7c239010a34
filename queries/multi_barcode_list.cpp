#include "queries/multi_barcode_list.h"

namespace queries {

ListRefusal addBarcode(QStringList& items, const QString& typed)
{
    if (typed.isEmpty()) return {QStringLiteral("请选择条码"), msgbox::Icon::Information};
    const QString candidate = typed.trimmed();
    for (const QString& item : items)
        if (item.trimmed() == candidate) return {QStringLiteral("此条码已经重复"), msgbox::Icon::Question};
    items << candidate;
    return {};
}

ListRefusal removeBarcode(QStringList& items, int selected)
{
    if (selected < 0 || selected >= items.size()) return {QStringLiteral("请先选择要删除的条码"), msgbox::Icon::Question};
    items.removeAt(selected);
    return {};
}

} // namespace queries
