/*
 * Declares the settlement windows as constant records that the service and the window read.
 * receivable() and partySide() fill in what related windows share, and each accessor then
 * overrides what differs. A record is a function-local static, built on the first call and
 * returned by reference, so its address stays valid and settlementMembers() can hand out pointers.
 * Each record only points to its document kind, which must therefore outlive it.
 */
#include "finance/settlement_member.h"

#include "documents/counter_sale.h"
#include "documents/delivery.h"
#include "documents/employee_purchase.h"
#include "documents/purchase.h"

namespace finance {

namespace {

// These strings are set up during static initialisation, so the accessors must not be called from
// another source file's static initialisers, where the strings may not be built yet.
const QString kDue = QStringLiteral("应收金额");
const QString kReceived = QStringLiteral("已收金额");
// The two failure texts differ only in the word after 请检查, so they are easy to swap by mistake.
const QString kFailureLuru = QStringLiteral("录入内容错误,请检查录入是否正确");
const QString kFailureNeirong = QStringLiteral("录入内容错误,请检查内容是否正确");

// A member with the captions every receivable window shares.
SettlementMember receivable(const QString& window, const documents::DocumentKind& kind, const QString& paymentTable)
{
    // Left for the caller: the window and heading captions, saveFailure, which has no default, and
    // the party captions where the kind has a party. The settlement columns stay at flag1 and
    // mark.
    SettlementMember m;
    m.window = window;
    m.kind = &kind;
    m.paymentTable = paymentTable;
    m.captions.dateList = QStringLiteral("进货日期");
    m.captions.due = kDue;
    // The label's caption ends in a space and the list's column title does not, hence two fields.
    m.captions.paid = kReceived + u' ';
    m.captions.paidList = kReceived;
    return m;
}

} // namespace

// Written out in full because neither builder fits: the captions are those of a payable, yet the
// settlement columns stay at the default flag1 and mark.
const SettlementMember& companyInCwnew()
{
    static const SettlementMember m = [] {
        SettlementMember m;
        m.window = QStringLiteral("company_in_cwnew");
        m.kind = &documents::purchaseKind();
        m.paymentTable = QStringLiteral("company_in_cwtable");
        // The strings go by position into the fields of SettlementCaptions. All are QString, so a
        // field inserted or moved there would shift the captions without a compile error.
        m.captions = {QStringLiteral("公司进货应付款"), QStringLiteral("公司进货应付款"), QStringLiteral("进货日期"),
                      QStringLiteral("应付金额"),       QStringLiteral("已付 金额 "),     QStringLiteral("已付金额"),
                      QStringLiteral("供　应　商"),     QStringLiteral("供应商名称")};
        m.saveFailure = kFailureLuru;
        m.trimOnEdit = false;
        m.layout.headingWidth = 1935;
        m.layout.headingHeight = 255;
        m.layout.partyLeft = 1680;
        m.layout.memoLabelLeft = 840;
        // With the payment grid at 4685, the paid total starts at 9185 instead of the usual 9485.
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
        // Level with the document list, whose top is also 600. The default of 1000 leaves room for
        // the party frame, which spans 505 to 1000.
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

// Works on the same document kind as zhuanguiYfkCompany, but with its own payment table and on
// flag1/mark.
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

// The counter and distributor side: what a counter or distributor owes the
// company for its deliveries, and what its own sales bring in. The payables
// settle the delivery heads on flag2/mark1, leaving flag1/mark to the
// company's receivable on the same heads.
namespace {

enum class Side { Payable, Receivable };

// Names are spelled exactly, case included, as the keys of designGeometry; the compiler does not
// notice a misspelt one.
const QStringList kCounterFocus{
    "Cb_type", "sjje", "yfje", "txtmemo", "cb_oldnum", "chdate", "txt_date", "cb_saler", "cx_cb_dh", "querycancelcmd",
    "queryokcmd", "datesqltxt1", "txt_query_date", "Op_all", "op_yjz", "op_wjz", "yfk_grid", "dj_grid", "Toolbar1"};

// `side` picks the settlement columns and the due, paid and date captions; `counter` picks the
// party wording, the label colour, the heading width and the Tab order. Neither is checked against
// `kind`, so the caller must pass a matching set. Payable with counter true, for example, gives
// flag2/mark1, 应付金额 and 专柜名称.
SettlementMember partySide(const QString& window, const QString& caption, const documents::DocumentKind& kind,
                           const QString& paymentTable, Side side, bool counter)
{
    const bool payable = side == Side::Payable;
    SettlementMember m;
    m.window = window;
    m.kind = &kind;
    m.paymentTable = paymentTable;
    // Two members can share a kind: salerYfkCompany and companyYskSaler both use
    // distributorDeliveryKind. Settling writes only the member's own two columns, so a group
    // settled in one window stays open in the other.
    if (payable) {
        m.settledColumn = QStringLiteral("flag2");
        m.markColumn = QStringLiteral("mark1");
    }
    const QString due = payable ? QStringLiteral("应付金额") : kDue;
    const QString paid = payable ? QStringLiteral("已付金额") : kReceived;
    const QString party = counter ? QStringLiteral("专柜名称") : QStringLiteral("经销商名称");
    // Only the counter's party label has the spaced-out form; the query row takes the plain name.
    m.captions = {caption, caption, payable ? QStringLiteral("进货日期") : QStringLiteral("销售日期"), due, paid + u' ', paid,
                  counter ? QStringLiteral("专 柜 名 称") : party, party};
    m.saveFailure = kFailureNeirong;
    m.queryLabelsMenuColour = counter;
    // For a distributor focusOrder stays empty here, which would mean the order of creation, so
    // both distributor windows set their own.
    if (counter) {
        m.layout.headingWidth = 1275;
        m.focusOrder = kCounterFocus;
    }
    return m;
}

} // namespace

const SettlementMember& zhuanguiYfkCompany()
{
    static const SettlementMember m =
        partySide(QStringLiteral("zhuangui_yfk_company"), QStringLiteral("专柜应付款"), documents::deliveryKind(),
                  QStringLiteral("zhuangui_yfk_company"), Side::Payable, true);
    return m;
}

const SettlementMember& zhuanguiYskSaler()
{
    static const SettlementMember m = [] {
        SettlementMember m = partySide(QStringLiteral("zhuangui_ysk_saler"), QStringLiteral("专柜应收款"),
                                       documents::counterSaleKind(), QStringLiteral("zhuangui_ysk_saler"),
                                       Side::Receivable, true);
        // The text serves twice: SettlementService::changePayment also throws it when the payment
        // row is gone or no longer matches what was read.
        m.editFailure = QStringLiteral("操作错误");
        m.editFailureWarns = true;
        m.layout.queryOkLeft = 735;
        return m;
    }();
    return m;
}

const SettlementMember& salerYfkCompany()
{
    static const SettlementMember m = [] {
        SettlementMember m = partySide(QStringLiteral("saler_yfk_company"), QStringLiteral("经销商应付款"),
                                       documents::distributorDeliveryKind(), QStringLiteral("saler_yfk_company"),
                                       Side::Payable, false);
        m.layout.headingWidth = 2895;
        m.layout.headingHeight = 255;
        m.focusOrder = {"cb_oldnum", "txtmemo", "yfje", "sjje", "Cb_type", "chdate", "txt_date",
                        "op_wjz", "op_yjz", "Op_all", "queryokcmd", "querycancelcmd", "cx_cb_dh", "cb_saler",
                        "datesqltxt1", "txt_query_date", "yfk_grid", "dj_grid", "Toolbar1"};
        return m;
    }();
    return m;
}

// Its payment table is saler_ysk_sale, not the window's name.
const SettlementMember& salerYskSaler()
{
    // No other member uses distributorSaleKind, so the default flag1/mark is not shared with a
    // second window through this kind.
    static const SettlementMember m = [] {
        SettlementMember m = partySide(QStringLiteral("saler_ysk_saler"), QStringLiteral("经销商应收款"),
                                       documents::distributorSaleKind(), QStringLiteral("saler_ysk_sale"),
                                       Side::Receivable, false);
        m.layout.headingWidth = 2295;
        m.layout.headingHeight = 255;
        m.focusOrder = {"op_wjz", "op_yjz", "Op_all", "txt_query_date", "queryokcmd", "querycancelcmd", "cx_cb_dh",
                        "cb_saler", "datesqltxt1", "txt_date", "cb_oldnum", "txtmemo", "yfje", "sjje",
                        "Cb_type", "chdate", "yfk_grid", "dj_grid", "Toolbar1"};
        return m;
    }();
    return m;
}

// Nothing registers itself: a new window has to be added here by hand, at its place in the menu.
// The list is made anew on each call, but the pointers in it stay the same.
QList<const SettlementMember*> settlementMembers()
{
    return {&zhuanguiYfkCompany(), &zhuanguiYskSaler(), &salerYfkCompany(),   &salerYskSaler(),
            &companyInCwnew(),     &companyYskCustomer(), &companyYskSaler(), &companyYskZhuangui()};
}

} // namespace finance
