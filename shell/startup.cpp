#include "shell/startup.h"

#include "platform/db/database.h"
#include "shell/connections.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"

namespace shell {

namespace {
std::function<void()>& step()
{
    static std::function<void()> s = openMainWindowWithoutLogin;
    return s;
}
} // namespace

void grantEveryRight(Module1& m)
{
    m.gRightBaselook = m.gRightGs = m.gRightZg = m.gRightJxs = m.gRightGys = true;
    m.gRightLink = m.gRightCwlook = m.gRightCw = m.gRightCh = true;
    m.gRightPricelook = m.gRightPrice = m.gRightUserlook = m.gRightUser = true;
    m.gRightViplook = m.gRightVip = m.gRightSystemlook = m.gRightBarcode = true;
    m.gIsAdmin = true;
}

void setStartupStep(std::function<void()> s) { step() = std::move(s); }

void runStartupStep()
{
    if (step()) step()();
}

void openMainWindowWithoutLogin()
{
    Module1& m = module1();
    if (m.gMainDbPath.isEmpty()) {
        try {
            const QVariant name = baseDb().value(QStringLiteral(
                "SELECT name FROM zhangtao ORDER BY CASE WHEN flag = '选定' THEN 0 ELSE 1 END, rowid LIMIT 1"));
            if (!name.isNull()) enterAccountSet(name.toString());
        } catch (const db::DbError& e) {
            qWarning("no account set: %s", qPrintable(e.message()));
        }
    }
    grantEveryRight(m);
    openWindow(QStringLiteral("frmMain"));
}

} // namespace shell
