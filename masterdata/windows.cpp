#include "masterdata/windows.h"

#include "masterdata/addbarcode.h"
#include "masterdata/barcode_price.h"
#include "masterdata/master_data_form.h"
#include "masterdata/print_form.h"
#include "masterdata/print_form1.h"
#include "shell/windowregistry.h"

namespace masterdata {

void registerMasterDataWindows()
{
    shell::registerWindow(QStringLiteral("supplier_base_form"), [] { return supplier_base_form(); });
    shell::registerWindow(QStringLiteral("saler_base_form"), [] { return saler_base_form(); });
    shell::registerWindow(QStringLiteral("zhuangui_base_form"), [] { return zhuangui_base_form(); });
    shell::registerWindow(QStringLiteral("company_base"), [] { return company_base(); });
    shell::registerWindow(QStringLiteral("Barcode_Price"), [] { return new Barcode_Price; });
    shell::registerWindow(QStringLiteral("PrintForm"), [] { return new PrintForm; });
    shell::registerWindow(QStringLiteral("PrintForm1"), [] { return new PrintForm1; });
    // The chooser works on the purchase window that is open.
    shell::registerWindow(QStringLiteral("addbarcode"),
                          [] { return new addbarcode(shell::findWindow(QStringLiteral("cycg_input_form"))); },
                          shell::Placement::TopLevel);
}

} // namespace masterdata
