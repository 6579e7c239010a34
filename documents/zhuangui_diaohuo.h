// The counter transfer window ("专柜调货单"), the two-party member of the
// document window design.
#pragma once

#include "documents/document_form.h"
#include "documents/document_query_form.h"

namespace documents {

class zhuangui_diaohuo : public document_form {
    Q_OBJECT
public:
    explicit zhuangui_diaohuo(QWidget* parent = nullptr);

public slots:
    // The scanned-file import calls the window back under this name.
    void Command2_Click() { cmdrefash_Click(); }
};

// The combined query over the counter transfers ("专柜调货查询").
class zhuangui_diaohuo_query : public document_query_form {
    Q_OBJECT
public:
    explicit zhuangui_diaohuo_query(QWidget* parent = nullptr);
};

} // namespace documents
