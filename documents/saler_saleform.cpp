/*
 * Makes document_form a sales window by handing it distributorSaleKind().
 */
#include "documents/saler_saleform.h"

#include "documents/counter_sale.h"

namespace documents {

saler_saleform::saler_saleform(QWidget* parent) : document_form(distributorSaleKind(), parent) {}

} // namespace documents
