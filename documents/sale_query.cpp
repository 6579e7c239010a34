/*
 * Runs the shared combined query form with the distributor delivery descriptor.
 */
#include "documents/sale_query.h"

namespace documents {

sale_query::sale_query(QWidget* parent) : document_query_form(distributorDeliveryQueryKind(), parent) {}

} // namespace documents
