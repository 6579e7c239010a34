/*
 * Registers a factory per settlement and statement member, then one for each of two single
 * windows.
 */
#include "finance/financewindows.h"

#include "finance/settlement_form.h"
#include "finance/statement_form.h"
#include "finance/zhuangui_moneny.h"
#include "finance/zhuangui_moneny_tongji.h"
#include "shell/windowregistry.h"

namespace finance {

void registerFinanceWindows()
{
    // The factory keeps only the pointer and reads the member when it runs, so the member must
    // still exist then.
    for (const SettlementMember* m : settlementMembers())
        shell::registerWindow(m->window, [m] { return new settlement_form(*m); });
    for (const StatementMember* m : statementMembers())
        shell::registerWindow(m->window, [m] { return new statement_form(*m); });
    shell::registerWindow(QStringLiteral("zhuangui_moneny_tongji"), [] { return new zhuangui_moneny_tongji; });
    shell::registerWindow(QStringLiteral("zhuangui_moneny"), [] { return new zhuangui_moneny; });
}

} // namespace finance
