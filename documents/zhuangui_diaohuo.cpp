/*
 * Opens the shared document window and the shared combined query, each with its own counter
 * transfer kind.
 */
#include "documents/zhuangui_diaohuo.h"

#include "documents/counter_transfer.h"

namespace documents {

zhuangui_diaohuo::zhuangui_diaohuo(QWidget* parent) : document_form(counterTransferKind(), parent) {}

zhuangui_diaohuo_query::zhuangui_diaohuo_query(QWidget* parent)
    : document_query_form(counterTransferQueryKind(), parent)
{
}

} // namespace documents
