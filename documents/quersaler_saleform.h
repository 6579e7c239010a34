// The distributor sales combined query ("经销商销售查询"), a member of the
// combined query design.
#pragma once

#include "documents/document_query_form.h"
#include "documents/query_kinds.h"

namespace documents {

class quersaler_saleform : public document_query_form {
    Q_OBJECT
public:
    explicit quersaler_saleform(QWidget* parent = nullptr);
};

} // namespace documents
