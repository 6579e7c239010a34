// A line-query window as a declaration: its name, caption, kind source,
// criterion and print template. The window design reads nothing else.
#pragma once

#include "queries/criteria.h"

#include <QList>
#include <QString>

#include <optional>

namespace queries {

struct LineQueryMember {
    LineQueryMember() = default;
    LineQueryMember(QString window, QString kindName, QString item, const KindSource* source, Criterion criterion,
                    QString reportTemplate, QString noLinesMessage = {})
        : window(std::move(window)), kindName(std::move(kindName)), item(std::move(item)), source(source),
          criterion(criterion), reportTemplate(std::move(reportTemplate)), noLinesMessage(std::move(noLinesMessage))
    {
    }

    QString window;     // object name, opened by the menu item mnu_<window>
    QString kindName;   // "公司进货"
    QString item;       // "按条码查询"; caption and title are kindName + item
    const KindSource* source = nullptr;
    Criterion criterion = Criterion::BarcodePrefix;
    QString reportTemplate;
    // The end of a run that found heads but no line ("" = "查询结束！").
    QString noLinesMessage;
    // The agent's animation after a run that shows lines ("" = the layout's).
    QString linesAnimation;
    // A run without lines plays "restpose" before "decline".
    bool restposeBeforeDecline = false;
    // Totals by this rule instead of the kind source's.
    std::optional<MoneyRule> money;
    // The clear key's caption and tool tip.
    QString clearCaption = QStringLiteral("清空");
    QString clearTip = QStringLiteral("清空查询条件");
    // The panel follows the current row again when the focus leaves the grid.
    bool refreshPanelOnGridLeave = false;
    // The party panel's first label where it is not the kind's.
    QString panelIdLabel;

    QString caption() const { return kindName + item; }
};

// The members of each kind (queries/members/<kind>.cpp).
QList<LineQueryMember> companyPurchaseMembers();
QList<LineQueryMember> counterDeliveryMembers();
QList<LineQueryMember> distributorDeliveryMembers();
QList<LineQueryMember> employeePurchaseMembers();
QList<LineQueryMember> counterSaleMembers();
QList<LineQueryMember> distributorSaleMembers();
QList<LineQueryMember> companyReturnMembers();
QList<LineQueryMember> counterReturnMembers();
QList<LineQueryMember> distributorReturnMembers();
QList<LineQueryMember> counterTransferMembers();
QList<LineQueryMember> distributorTransferMembers();

// Every member, and one by window name (nullptr when there is none).
const QList<LineQueryMember>& lineQueryMembers();
const LineQueryMember* findLineQueryMember(const QString& window);

} // namespace queries
