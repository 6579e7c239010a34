// The distributor return combined query ("经销商退货查询"), a member of the
// combined query design.
#pragma once

#include "documents/document_query_form.h"
#include "documents/query_kinds.h"

namespace documents {

class saler_back_query_form : public document_query_form {
    Q_OBJECT
public:
    explicit saler_back_query_form(QWidget* parent = nullptr);
};

} // namespace documents
