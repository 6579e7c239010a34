// The distributor sales window ("经销商销售输入"), a member of the document
// window design beside the counter sales.
#pragma once

#include "documents/document_form.h"

namespace documents {

class saler_saleform : public document_form {
    Q_OBJECT
public:
    explicit saler_saleform(QWidget* parent = nullptr);

public slots:
    // The scanned-file import calls the window back under this name.
    void Command1_Click() { cmdrefash_Click(); }
};

} // namespace documents
