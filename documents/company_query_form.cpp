/*
 * Passes the company-return query descriptor to the shared query form; the constructor adds
 * nothing else.
 */
#include "documents/company_query_form.h"

namespace documents {

company_query_form::company_query_form(QWidget* parent) : document_query_form(companyReturnQueryKind(), parent) {}

} // namespace documents
