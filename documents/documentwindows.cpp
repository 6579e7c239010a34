/*
 * Ties window names to factories, so that a caller holding only a text can get the matching form.
 * registerDocumentWindows hands shell::registerWindow a name and a lambda per window; passing the
 * lambda constructs nothing by itself. The forms' headers are needed because `new` and the
 * conversion to the registry's pointer type want the complete class. No state is kept here, and no
 * entry depends on an earlier one.
 */
#include "documents/documentwindows.h"

#include "documents/company_back_form.h"
#include "documents/company_query_form.h"
#include "documents/cycg_input_form.h"
#include "documents/zhuangui_form.h"
#include "documents/zhuangui_back_form.h"
#include "documents/zhuangui_back_query_form.h"
#include "documents/zhuanguisaler.h"
#include "documents/query_form.h"
#include "documents/zhuangui_query.h"
#include "documents/zhuanguisalerquery.h"
#include "documents/saler_form.h"
#include "documents/sale_query.h"
#include "documents/worker_form.h"
#include "documents/work_query.h"
#include "documents/saler_saleform.h"
#include "documents/quersaler_saleform.h"
#include "documents/reference.h"
#include "documents/zhuangui_diaohuo.h"
#include "documents/saler_diaohuo.h"
#include "documents/saler_huanhuo.h"
#include "documents/supplier_back_form.h"
#include "documents/saler_back_query_form.h"
#include "shell/windowregistry.h"

namespace documents {

// Has to run before one of these names is looked up, since nothing here registers them by static
// initialisation. The lambdas capture nothing and return a fresh, default-constructed object, so
// calling one twice gives two separate windows. No pointer is kept here, which leaves ownership to
// whoever calls the factory.
void registerDocumentWindows()
{
    shell::registerWindow(QStringLiteral("cycg_input_form"), [] { return new cycg_input_form; });
    shell::registerWindow(QStringLiteral("zhuangui_form"), [] { return new zhuangui_form; });
    shell::registerWindow(QStringLiteral("zhuanguisaler"), [] { return new zhuanguisaler; });
    shell::registerWindow(QStringLiteral("query_form"), [] { return new query_form; });
    shell::registerWindow(QStringLiteral("zhuangui_query"), [] { return new zhuangui_query; });
    shell::registerWindow(QStringLiteral("company_back_form"), [] { return new company_back_form; });
    shell::registerWindow(QStringLiteral("company_query_form"), [] { return new company_query_form; });
    shell::registerWindow(QStringLiteral("zhuanguisalerquery"), [] { return new zhuanguisalerquery; });
    shell::registerWindow(QStringLiteral("saler_form"), [] { return new saler_form; });
    shell::registerWindow(QStringLiteral("sale_query"), [] { return new sale_query; });
    // The employee purchase descriptor holds this same text in its window field, so the two are to
    // be renamed together.
    shell::registerWindow(QStringLiteral("worker_form"), [] { return new worker_form; });
    shell::registerWindow(QStringLiteral("work_query"), [] { return new work_query; });
    shell::registerWindow(QStringLiteral("saler_saleform"), [] { return new saler_saleform; });
    shell::registerWindow(QStringLiteral("quersaler_saleform"), [] { return new quersaler_saleform; });
    shell::registerWindow(QStringLiteral("zhuangui_back_form"), [] { return new zhuangui_back_form; });
    shell::registerWindow(QStringLiteral("zhuangui_back_query_form"), [] { return new zhuangui_back_query_form; });
    // Counter transfers: the document, its combined query and the reference table.
    shell::registerWindow(QStringLiteral("zhuangui_diaohuo"), [] { return new zhuangui_diaohuo; });
    // No include is named after this class; its declaration comes in through one of the other
    // headers, as that of saler_diaohuo_query does.
    shell::registerWindow(QStringLiteral("zhuangui_diaohuo_query"), [] { return new zhuangui_diaohuo_query; });
    shell::registerWindow(QStringLiteral("reference"), [] { return new reference; });

    // Distributor transfers and their combined query; distributor exchanges.
    shell::registerWindow(QStringLiteral("saler_diaohuo"), [] { return new saler_diaohuo; });
    shell::registerWindow(QStringLiteral("saler_diaohuo_query"), [] { return new saler_diaohuo_query; });
    shell::registerWindow(QStringLiteral("saler_huanhuo"), [] { return new saler_huanhuo; });
    shell::registerWindow(QStringLiteral("supplier_back_form"), [] { return new supplier_back_form; });
    shell::registerWindow(QStringLiteral("saler_back_query_form"), [] { return new saler_back_query_form; });
}

} // namespace documents
