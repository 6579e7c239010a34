// The delivery combined query ("专柜进货记录查询"), a member of the
// combined query design.
#pragma once

#include "documents/document_query_form.h"
#include "documents/query_kinds.h"

namespace documents {

class zhuangui_query : public document_query_form {
    Q_OBJECT
public:
    explicit zhuangui_query(QWidget* parent = nullptr);
};

} // namespace documents
