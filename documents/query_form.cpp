/*
 * Runs the shared combined query form with the company purchase descriptor.
 */
#include "documents/query_form.h"

namespace documents {

query_form::query_form(QWidget* parent) : document_query_form(purchaseQueryKind(), parent) {}

} // namespace documents
