/*
 * Opens the shared combined query with the employee purchase query kind.
 */
#include "documents/work_query.h"

namespace documents {

work_query::work_query(QWidget* parent) : document_query_form(employeePurchaseQueryKind(), parent) {}

} // namespace documents
