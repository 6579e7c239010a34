/*
 * Opens the shared combined query with the counter return query kind.
 */
#include "documents/zhuangui_back_query_form.h"

namespace documents {

zhuangui_back_query_form::zhuangui_back_query_form(QWidget* parent) : document_query_form(counterReturnQueryKind(), parent) {}

} // namespace documents
