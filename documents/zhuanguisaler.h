// The counter sales window ("专柜销售"), a member of the document window
// design.
#pragma once

#include "documents/document_form.h"

namespace documents {

class zhuanguisaler : public document_form {
    Q_OBJECT
public:
    explicit zhuanguisaler(QWidget* parent = nullptr);

public slots:
    // The scanned-file import calls the window back under this name.
    void Command1_Click() { cmdrefash_Click(); }
};

} // namespace documents
