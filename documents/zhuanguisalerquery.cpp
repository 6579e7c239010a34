/*
 * Opens the shared combined query with the counter sale query kind.
 */
#include "documents/zhuanguisalerquery.h"

namespace documents {

zhuanguisalerquery::zhuanguisalerquery(QWidget* parent) : document_query_form(counterSaleQueryKind(), parent) {}

} // namespace documents
