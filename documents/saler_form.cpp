/*
 * Makes document_form a delivery window by handing it distributorDeliveryKind().
 */
#include "documents/saler_form.h"

#include "documents/delivery.h"

namespace documents {

saler_form::saler_form(QWidget* parent) : document_form(distributorDeliveryKind(), parent) {}

} // namespace documents
