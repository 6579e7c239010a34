#include "queries/multi_barcode_list.h"

namespace queries {

ListRefusal addBarcode(QStringList& items, const QString& typed)
{
    // Blanks alone are no barcode either: an empty item would only look for
    // lines without a barcode.
    const QString candidate = typed.trimmed();
    if (candidate.isEmpty()) return {QStringLiteral("请选择条码"), msgbox::Icon::Information};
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
