/*
 * Runs the shared combined query form with the distributor return descriptor.
 */
#include "documents/saler_back_query_form.h"

namespace documents {

saler_back_query_form::saler_back_query_form(QWidget* parent) : document_query_form(distributorReturnQueryKind(), parent) {}

} // namespace documents
