/*
 * Opens the shared document window with the distributor return kind, adding nothing else.
 */
#include "documents/supplier_back_form.h"

#include "documents/distributor_return.h"

namespace documents {

supplier_back_form::supplier_back_form(QWidget* parent) : document_form(distributorReturnKind(), parent) {}

} // namespace documents
