#include "shell/rowdelete.h"

#include "shell/module1.h"
#include "shell/windowregistry.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace shell {

QString rowDeleteWindow(int code)
{
    static const char* const kWindows[] = {
        nullptr,
        "cycg_input_form",    // 1 company purchase
        "saler_form",         // 2 delivery to a distributor
        "zhuangui_form",      // 3 delivery to a counter
        "worker_form",        // 4 employee purchase
        "saler_saleform",     // 5 distributor sale
        "zhuanguisaler",      // 6 counter sale
        "company_back_form",  // 7 company return
        "supplier_back_form", // 8 distributor return
        "zhuangui_back_form", // 9 counter return
        "saler_diaohuo",      // 10 distributor transfer
        "zhuangui_diaohuo",   // 11 counter transfer
    };
    if (code < 1 || code > 11) return {};
    return QString::fromLatin1(kWindows[code]);
}

void vPopupMenu(const QString& menu)
{
    QWidget* main = mainWindow();
    if (!main) return;
    if (auto* m = main->findChild<QMenu*>(menu)) m->exec(QCursor::pos());
}

void vPopupRowDelete(int code)
{
    module1().gPopupFormCode = static_cast<qint16>(code);
    vPopupMenu(QStringLiteral("pop1"));
}

void vDeleteRow()
{
    // The code is reset afterwards on every path, a failing delete included.
    struct Reset {
        ~Reset() { module1().gPopupFormCode = 0; }
    } reset;
    const QString name = rowDeleteWindow(module1().gPopupFormCode);
    if (name.isEmpty()) return;
    if (auto* target = dynamic_cast<RowDeleteTarget*>(findWindow(name))) target->vDelColData();
}

} // namespace shell
