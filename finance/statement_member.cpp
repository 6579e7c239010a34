/*
 * Holds the fixed descriptions of eight statement windows and the two word sets they draw on. The
 * helper member() joins the texts and links the settlement data; two windows then change a few
 * fields before their object becomes const. Each window function keeps its object in a local
 * static, built on the first call, so references and pointers to it stay valid while the program
 * runs. The helper strings are namespace constants, so no static initializer elsewhere may call a
 * window function before they are set up.
 */
#include "finance/statement_member.h"

namespace finance {

const StatementWording& paymentWording()
{
    // Filled by position in the field order due, paid, date, method, dueTotal, paidTotal. All six
    // are strings, so two swapped entries would still compile and appear in the wrong place.
    static const StatementWording w{QStringLiteral("应付款金额"), QStringLiteral("实际付款金额"),
                                    QStringLiteral("付款日期"),   QStringLiteral("付款方式"),
                                    QStringLiteral("应付金额总计:"), QStringLiteral("实付金额总计:")};
    return w;
}

const StatementWording& receiptWording()
{
    static const StatementWording w{QStringLiteral("应收款金额"), QStringLiteral("实际收款金额"),
                                    QStringLiteral("收款日期"),   QStringLiteral("收款方式"),
                                    QStringLiteral("应收金额总计:"), QStringLiteral("实收金额总计:")};
    return w;
}

namespace {

const QString kPaymentRange = QStringLiteral("付款日期前者大于后者，请重新选择日期范围！");
const QString kReceiptRange = QStringLiteral("收款日期前者大于后者，请重新选择日期范围！");

// caption "X明细查询统计" has the title "X查询统计".
StatementMember member(const QString& window, const QString& subject, const SettlementMember& settlement,
                       const QString& partyLabel, bool payment)
{
    StatementMember m;
    m.window = window;
    m.caption = subject + QStringLiteral("明细查询统计");
    m.title = subject + QStringLiteral("查询统计");
    // Only the address is kept, so the settlement passed in has to outlive the statement built
    // from it.
    m.settlement = &settlement;
    m.partyLabel = partyLabel;
    // payment picks the words and the reversed-range message together; a window that mixes them
    // changes the field after this call.
    m.wording = payment ? &paymentWording() : &receiptWording();
    m.reversedRange = payment ? kPaymentRange : kReceiptRange;
    return m;
}

const QString kSupplier = QStringLiteral("供应商");
const QString kCounter = QStringLiteral("专柜名");
const QString kDistributor = QStringLiteral("经销商");

} // namespace

const StatementMember& companyYskCwquery()
{
    // The inner m is still mutable, so the lambda can set flags before the result is stored as
    // const.
    static const StatementMember m = [] {
        StatementMember m = member(QStringLiteral("company_ysk_cwquery"), QStringLiteral("公司进货应付款"),
                                   companyInCwnew(), kSupplier, true);
        m.listsInTableOrder = m.hourglassInTotals = m.clearingEmptiesState = true;
        return m;
    }();
    return m;
}

const StatementMember& companyYskZhuanguiCompany()
{
    static const StatementMember m = member(QStringLiteral("company_ysk_zhuangui_company"),
                                            QStringLiteral("公司应收专柜款"), companyYskZhuangui(), kCounter, false);
    return m;
}

// Receipt words, but the payment words' message for a reversed range.
const StatementMember& companyYskSalerCompany()
{
    static const StatementMember m = [] {
        StatementMember m = member(QStringLiteral("company_ysk_saler_company"), QStringLiteral("公司应收经销商款"),
                                   companyYskSaler(), kDistributor, false);
        // Must follow member(), which has put the receipt message here because payment is false.
        m.reversedRange = kPaymentRange;
        return m;
    }();
    return m;
}

const StatementMember& companyYskWorkCompany()
{
    // The empty label does not by itself mean there is no party: hasParty() asks the settlement.
    static const StatementMember m = member(QStringLiteral("company_ysk_work_company"), QStringLiteral("公司应收员购款"),
                                            companyYskCustomer(), QString(), false);
    return m;
}

const StatementMember& zhuanguiYfkCompanyCompany()
{
    static const StatementMember m = member(QStringLiteral("zhuangui_yfk_company_company"),
                                            QStringLiteral("专柜进货应付款"), zhuanguiYfkCompany(), kCounter, true);
    return m;
}

const StatementMember& zhuanguiYskSalerCompany()
{
    static const StatementMember m = member(QStringLiteral("zhuangui_ysk_saler_company"),
                                            QStringLiteral("专柜销售应收款"), zhuanguiYskSaler(), kCounter, false);
    return m;
}

const StatementMember& salerYfkCompanyCompany()
{
    static const StatementMember m = member(QStringLiteral("saler_yfk_company_company"),
                                            QStringLiteral("经销商进货应付款"), salerYfkCompany(), kDistributor, true);
    return m;
}

const StatementMember& salerYskSalerCompany()
{
    static const StatementMember m = member(QStringLiteral("saler_ysk_saler_company"),
                                            QStringLiteral("经销商销售应收款"), salerYskSaler(), kDistributor, false);
    return m;
}

QList<const StatementMember*> statementMembers()
{
    // Pointers to the statics, so the caller must not delete them. The work window stands before
    // the saler one, unlike the order of the functions above.
    return {&companyYskCwquery(),        &companyYskZhuanguiCompany(), &companyYskWorkCompany(),
            &companyYskSalerCompany(),   &zhuanguiYfkCompanyCompany(), &zhuanguiYskSalerCompany(),
            &salerYfkCompanyCompany(),   &salerYskSalerCompany()};
}

} // namespace finance
