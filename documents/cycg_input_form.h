// The company purchase window ("公司进货"), the first member of the
// document window design.
#pragma once

#include "documents/document_form.h"

namespace documents {

class cycg_input_form : public document_form {
    Q_OBJECT
public:
    explicit cycg_input_form(QWidget* parent = nullptr);
};

} // namespace documents
