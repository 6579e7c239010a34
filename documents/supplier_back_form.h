// The distributor return window ("经销商退货系统"), a return member of the
// document window design. Its name is the one the menu and the row-delete
// popup know it by.
#pragma once

#include "documents/document_form.h"

namespace documents {

class supplier_back_form : public document_form {
    Q_OBJECT
public:
    explicit supplier_back_form(QWidget* parent = nullptr);

public slots:
    // The scanned-file import calls the window back under this name.
    void Command2_Click() { cmdrefash_Click(); }
};

} // namespace documents
