// The employee purchase window ("员购输入"), a member of the document
// window design without a party.
#pragma once

#include "documents/document_form.h"

namespace documents {

class worker_form : public document_form {
    Q_OBJECT
public:
    explicit worker_form(QWidget* parent = nullptr);

public slots:
    // The scanned-file import calls the window back under this name.
    void Command2_Click() { cmdrefash_Click(); }
};

} // namespace documents
