/*
 * Gives the transfer window and its query window their behaviour by handing each base class the
 * kind that describes it.
 */
#include "documents/saler_diaohuo.h"

#include "documents/distributor_transfer.h"

namespace documents {

saler_diaohuo::saler_diaohuo(QWidget* parent) : document_form(distributorTransferKind(), parent) {}

saler_diaohuo_query::saler_diaohuo_query(QWidget* parent)
    : document_query_form(distributorTransferQueryKind(), parent)
{
}

} // namespace documents
