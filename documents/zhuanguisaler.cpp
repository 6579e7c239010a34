/*
 * Opens the shared document window with the counter sale kind.
 */
#include "documents/zhuanguisaler.h"

#include "documents/counter_sale.h"

namespace documents {

zhuanguisaler::zhuanguisaler(QWidget* parent) : document_form(counterSaleKind(), parent) {}

} // namespace documents
