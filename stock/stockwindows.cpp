#include "stock/stockwindows.h"

#include "shell/windowregistry.h"
#include "stock/looksafekucuen.h"

namespace stock {

void registerStockWindows()
{
    // Safety stock: the alarm list.
    shell::registerWindow(QStringLiteral("looksafekucuen"), [] { return new looksafekucuen; });
}

} // namespace stock
