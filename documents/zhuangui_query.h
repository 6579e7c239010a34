// The delivery combined query ("专柜进货记录查询"), a member of the
// combined query design.
#pragma once

#include "documents/document_query_form.h"

namespace documents {

const QueryKind& deliveryQueryKind();

class zhuangui_query : public document_query_form {
    Q_OBJECT
public:
    explicit zhuangui_query(QWidget* parent = nullptr);
};

} // namespace documents
