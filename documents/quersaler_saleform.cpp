/*
 * Runs the shared combined query form with the distributor sales descriptor.
 */
#include "documents/quersaler_saleform.h"

namespace documents {

quersaler_saleform::quersaler_saleform(QWidget* parent) : document_query_form(distributorSaleQueryKind(), parent) {}

} // namespace documents
