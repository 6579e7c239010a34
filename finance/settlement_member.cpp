#include "finance/settlement_member.h"

#include "documents/delivery.h"
#include "documents/employee_purchase.h"
#include "documents/purchase.h"

namespace finance {

namespace {

const QString kDue = QStringLiteral("应收金额");
const QString kReceived = QStringLiteral("已收金额");
const QString kFailureLuru = QStringLiteral("录入内容错误,请检查录入是否正确");
const QString kFailureNeirong = QStringLiteral("录入内容错误,请检查内容是否正确");

// A member with the captions every receivable window shares.
SettlementMember receivable(const QString& window, const documents::DocumentKind& kind, const QString& paymentTable)
{
    SettlementMember m;
    m.window = window;
    m.kind = &kind;
    m.paymentTable = paymentTable;
    m.captions.dateList = QStringLiteral("进货日期");
    m.captions.due = kDue;
    m.captions.paid = kReceived + u' ';
    m.captions.paidList = kReceived;
    return m;
}

} // namespace

const SettlementMember& companyInCwnew()
{
    static const SettlementMember m = [] {
        SettlementMember m;
        m.window = QStringLiteral("company_in_cwnew");
        m.kind = &documents::purchaseKind();
        m.paymentTable = QStringLiteral("company_in_cwtable");
        m.captions = {QStringLiteral("公司进货应付款"), QStringLiteral("公司进货应付款"), QStringLiteral("进货日期"),
                      QStringLiteral("应付金额"),       QStringLiteral("已付 金额 "),     QStringLiteral("已付金额"),
                      QStringLiteral("供　应　商"),     QStringLiteral("供应商名称")};
        m.saveFailure = kFailureLuru;
        m.trimOnEdit = false;
        m.layout.headingWidth = 1935;
        m.layout.headingHeight = 255;
        m.layout.partyLeft = 1680;
        m.layout.memoLabelLeft = 840;
        m.layout.paidTotalOffset = 4500;
        return m;
    }();
    return m;
}

const SettlementMember& companyYskCustomer()
{
    static const SettlementMember m = [] {
        SettlementMember m = receivable(QStringLiteral("company_ysk_customer"), documents::employeePurchaseKind(),
                                        QStringLiteral("company_ysk_work"));
        m.captions.window = QStringLiteral("公司应收员购款");
        m.captions.heading = QStringLiteral("公司应收款（员购）");
        m.captions.dateList = QStringLiteral("销售日期");
        m.saveFailure = kFailureNeirong;
        m.hourglass = false;
        m.layout.paidTotalWidth = 2055;
        m.layout.paymentGridTop = 600;
        return m;
    }();
    return m;
}

const SettlementMember& companyYskSaler()
{
    static const SettlementMember m = [] {
        SettlementMember m = receivable(QStringLiteral("company_ysk_saler"), documents::distributorDeliveryKind(),
                                        QStringLiteral("company_ysk_saler"));
        m.captions.window = QStringLiteral("公司应收经销商款");
        m.captions.heading = QStringLiteral("公司应收款（经销商）");
        m.captions.party = QStringLiteral("经销商名称");
        m.captions.queryParty = QStringLiteral("经销商名称");
        m.saveFailure = kFailureNeirong;
        m.layout.headingWidth = 2550;
        return m;
    }();
    return m;
}

const SettlementMember& companyYskZhuangui()
{
    static const SettlementMember m = [] {
        SettlementMember m = receivable(QStringLiteral("company_ysk_zhuangui"), documents::deliveryKind(),
                                        QStringLiteral("company_ysk_zhuangui"));
        m.captions.window = QStringLiteral("公司应收专柜款");
        m.captions.heading = QStringLiteral("公司应收款（专柜）");
        m.captions.party = QStringLiteral("专 柜 名 称");
        m.captions.queryParty = QStringLiteral("专柜名称");
        m.saveFailure = kFailureLuru;
        return m;
    }();
    return m;
}

QList<const SettlementMember*> settlementMembers()
{
    return {&companyInCwnew(), &companyYskCustomer(), &companyYskSaler(), &companyYskZhuangui()};
}

} // namespace finance
