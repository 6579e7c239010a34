// The counter sales combined query ("专柜销售查询"), a member of the
// combined query design.
#pragma once

#include "documents/document_query_form.h"
#include "documents/query_kinds.h"

namespace documents {

class zhuanguisalerquery : public document_query_form {
    Q_OBJECT
public:
    explicit zhuanguisalerquery(QWidget* parent = nullptr);
};

} // namespace documents
