// The delivery-to-counter window ("专柜进货"), the second member of the
// document window design.
#pragma once

#include "documents/document_form.h"

namespace documents {

class zhuangui_form : public document_form {
    Q_OBJECT
public:
    explicit zhuangui_form(QWidget* parent = nullptr);
};

} // namespace documents
