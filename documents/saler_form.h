// The delivery-to-distributor window ("经销商进货"), a member of the
// document window design beside the delivery to counters.
#pragma once

#include "documents/document_form.h"

namespace documents {

class saler_form : public document_form {
    Q_OBJECT
public:
    explicit saler_form(QWidget* parent = nullptr);
};

} // namespace documents
