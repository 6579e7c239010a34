// The purchase combined query ("公司进货记录查询"), the first member of the
// combined query design.
#pragma once

#include "documents/document_query_form.h"
#include "documents/query_kinds.h"

namespace documents {

class query_form : public document_query_form {
    Q_OBJECT
public:
    explicit query_form(QWidget* parent = nullptr);
};

} // namespace documents
