/*
 * Runs the shared document form on the company-return descriptor, a static built once on first
 * use.
 */
#include "documents/company_back_form.h"

#include "documents/company_return.h"

namespace documents {

company_back_form::company_back_form(QWidget* parent) : document_form(companyReturnKind(), parent) {}

} // namespace documents
