/*
 * Opens the shared document window with the employee purchase kind.
 */
#include "documents/worker_form.h"

#include "documents/employee_purchase.h"

namespace documents {

worker_form::worker_form(QWidget* parent) : document_form(employeePurchaseKind(), parent) {}

} // namespace documents
