/*
 * Opens the shared combined query with the delivery query kind.
 */
#include "documents/zhuangui_query.h"

namespace documents {

zhuangui_query::zhuangui_query(QWidget* parent) : document_query_form(deliveryQueryKind(), parent) {}

} // namespace documents
