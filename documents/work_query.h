// The employee purchase combined query ("员购查询"), a member of the
// combined query design without a party.
#pragma once

#include "documents/document_query_form.h"
#include "documents/query_kinds.h"

namespace documents {

class work_query : public document_query_form {
    Q_OBJECT
public:
    explicit work_query(QWidget* parent = nullptr);
};

} // namespace documents
