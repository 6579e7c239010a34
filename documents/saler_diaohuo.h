// The distributor transfer window ("经销商调货"), a two-party member of the
// document window design, and its combined query ("经销商调货查询").
#pragma once

#include "documents/document_form.h"
#include "documents/document_query_form.h"

namespace documents {

class saler_diaohuo : public document_form {
    Q_OBJECT
public:
    explicit saler_diaohuo(QWidget* parent = nullptr);

public slots:
    // The scanned-file import calls the window back under this name.
    void Command2_Click() { cmdrefash_Click(); }
};

class saler_diaohuo_query : public document_query_form {
    Q_OBJECT
public:
    explicit saler_diaohuo_query(QWidget* parent = nullptr);
};

} // namespace documents
