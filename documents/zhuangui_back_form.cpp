/*
 * Opens the shared document window with the counter return kind alone.
 */
#include "documents/zhuangui_back_form.h"

#include "documents/counter_return.h"

namespace documents {

zhuangui_back_form::zhuangui_back_form(QWidget* parent) : document_form(counterReturnKind(), parent) {}

} // namespace documents
