/*
 * Binds the general document window to the company purchase descriptor purchaseKind().
 */
#include "documents/cycg_input_form.h"

#include "documents/purchase.h"

namespace documents {

cycg_input_form::cycg_input_form(QWidget* parent) : document_form(purchaseKind(), parent) {}

} // namespace documents
