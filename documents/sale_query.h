// The combined query of deliveries to distributors ("经销商进货记录查询"),
// a member of the combined query design.
#pragma once

#include "documents/document_query_form.h"
#include "documents/query_kinds.h"

namespace documents {

class sale_query : public document_query_form {
    Q_OBJECT
public:
    explicit sale_query(QWidget* parent = nullptr);
};

} // namespace documents
