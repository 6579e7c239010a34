// The counter return window ("专柜退货系统"), a return member of the
// document window design.
#pragma once

#include "documents/document_form.h"

namespace documents {

class zhuangui_back_form : public document_form {
    Q_OBJECT
public:
    explicit zhuangui_back_form(QWidget* parent = nullptr);

public slots:
    // The scanned-file import calls the window back under this name.
    void Command2_Click() { cmdrefash_Click(); }
};

} // namespace documents
