#include "finance/financewindows.h"

#include "finance/settlement_form.h"
#include "shell/windowregistry.h"

namespace finance {

void registerFinanceWindows()
{
    for (const SettlementMember* m : settlementMembers())
        shell::registerWindow(m->window, [m] { return new settlement_form(*m); });
}

} // namespace finance
