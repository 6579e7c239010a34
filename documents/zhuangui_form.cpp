/*
 * Opens the shared document window with the delivery kind alone.
 */
#include "documents/zhuangui_form.h"

#include "documents/delivery.h"

namespace documents {

zhuangui_form::zhuangui_form(QWidget* parent) : document_form(deliveryKind(), parent) {}

} // namespace documents
