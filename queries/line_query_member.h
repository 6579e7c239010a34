// A line-query window as a declaration: its name, caption, kind source,
// criterion and print template. The window design reads nothing else.
#pragma once

#include "queries/criteria.h"
#include "queries/kind_source.h"

#include <QList>
#include <QString>

namespace queries {

struct LineQueryMember {
    QString window;     // object name, opened by the menu item mnu_<window>
    QString kindName;   // "公司进货"
    QString item;       // "按条码查询"; caption and title are kindName + item
    const KindSource* source = nullptr;
    Criterion criterion = Criterion::BarcodePrefix;
    QString reportTemplate;

    QString caption() const { return kindName + item; }
};

// The members of each kind (queries/members/<kind>.cpp).
QList<LineQueryMember> companyPurchaseMembers();
QList<LineQueryMember> counterDeliveryMembers();
QList<LineQueryMember> distributorDeliveryMembers();
QList<LineQueryMember> employeePurchaseMembers();
QList<LineQueryMember> counterSaleMembers();

// Every member, and one by window name (nullptr when there is none).
const QList<LineQueryMember>& lineQueryMembers();
const LineQueryMember* findLineQueryMember(const QString& window);

} // namespace queries
