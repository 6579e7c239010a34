#include "stock/stockwindows.h"

#include "shell/windowregistry.h"
#include "stock/history_query_form.h"
#include "stock/looksafekucuen.h"
#include "stock/safesetquery.h"
#include "stock/set_safekucuen.h"

namespace stock {

void registerStockWindows()
{
    // Safety stock: the settings, their query and the alarm list, windows of
    // their own while they hold the main window disabled.
    shell::registerWindow(QStringLiteral("set_safekucuen"), [] { return new set_safekucuen; }, shell::Placement::TopLevel);
    shell::registerWindow(QStringLiteral("safesetquery"), [] { return new safesetquery; }, shell::Placement::TopLevel);
    shell::registerWindow(QStringLiteral("looksafekucuen"), [] { return new looksafekucuen; }, shell::Placement::TopLevel);
    // Barcode history: the trace of a barcode list and the trace by segments.
    shell::registerWindow(QStringLiteral("history_query_allcode"),
                          [] { return new history_query_form(history_query_form::Mode::BarcodeList); });
    shell::registerWindow(QStringLiteral("history_query_new"),
                          [] { return new history_query_form(history_query_form::Mode::Segments); });
}

} // namespace stock
