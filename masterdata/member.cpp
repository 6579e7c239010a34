/*
 * Declares the four master-data windows as data. party() builds what suppliers, distributors and
 * counters have in common, and each accessor then changes the fields in which its window differs;
 * the company record starts from the plain defaults. The declarations are function-local statics,
 * built on the first call and alive until the program ends, so windows can hold references to
 * them.
 */
#include "masterdata/member.h"

namespace masterdata {

namespace {
// The field names are the ones field() in the form understands. The empty last column has no field
// and shows blank cells.
QList<GridColumn> partyColumns(bool withNumber, const QString& faxCaption)
{
    QList<GridColumn> cols;
    if (withNumber) cols << GridColumn{QStringLiteral("专柜号"), QStringLiteral("zhuanguiNo")};
    cols << GridColumn{QStringLiteral("名称"), QStringLiteral("name")} << GridColumn{QStringLiteral("电话"), QStringLiteral("tele")}
         << GridColumn{faxCaption, QStringLiteral("fax")} << GridColumn{QStringLiteral("地址"), QStringLiteral("address")}
         << GridColumn{QStringLiteral("备注"), QStringLiteral("memo")} << GridColumn{};
    return cols;
}

MasterDataMember party(const QString& who, const QString& table, const QString& key)
{
    MasterDataMember m;
    m.formName = table + QStringLiteral("_form");
    m.caption = who + QStringLiteral("基本资料输入");
    m.title = who + QStringLiteral("基本资料表");
    m.table = table;
    m.key = key;
    // Lists follow the automatic key unless a member sets another order.
    m.orderBy = key;
    // The form picks captions by position, so the order name, phone, fax, address, memo must stay.
    m.labels = {who + QStringLiteral("名称"), QStringLiteral("联系电话"), QStringLiteral("传真号码"),
                QStringLiteral("联系地址"), QStringLiteral("备注")};
    m.grid = partyColumns(false, QStringLiteral("传真"));
    m.blankNameMessage = QStringLiteral("名称不能为空");
    m.deleteQuestion = QStringLiteral("确定要删除当前记录吗?");
    return m;
}
} // namespace

const MasterDataMember& supplierMember()
{
    static const MasterDataMember m = [] {
        MasterDataMember s = party(QStringLiteral("供应商"), QStringLiteral("supplier_base"), QStringLiteral("supplier_id"));
        // A pointer to the flag, not its value: the form reads the flag when a window loads, so a
        // later login is taken into account.
        s.right = &Module1::gRightGys;
        return s;
    }();
    return m;
}

const MasterDataMember& salerMember()
{
    static const MasterDataMember m = [] {
        MasterDataMember s = party(QStringLiteral("经销商"), QStringLiteral("saler_base"), QStringLiteral("saler_id"));
        s.right = &Module1::gRightJxs;
        s.printShown = false;
        s.boxesDisabledAfterSave = true;
        s.deleteQuestion = QStringLiteral("确定要删除当前记录吗？");
        return s;
    }();
    return m;
}

const MasterDataMember& counterMember()
{
    static const MasterDataMember m = [] {
        MasterDataMember s = party(QStringLiteral("专柜"), QStringLiteral("zhuangui_base"), QStringLiteral("zhuangui_id"));
        // Sorting by number puts the highest one last, which is the row lastRowAfterAdd makes
        // current.
        s.orderBy = QStringLiteral("zhuanguiNo");
        s.labels[4] = QStringLiteral("备    注");
        // Appended as index 5, where the form looks for the caption of ComNo.
        s.labels << QStringLiteral("专柜号码");
        s.grid = partyColumns(true, QStringLiteral("传真号码"));
        s.right = &Module1::gRightZg;
        s.hasNumber = true;
        s.boxesDisabledAfterSave = true;
        s.lastRowAfterAdd = true;
        s.rereadAfterEdit = false;
        s.nextRowAfterDelete = true;
        s.selectionDeletedOnEveryKey = true;
        s.blankNameMessage = QStringLiteral("专柜名称不能为空");
        s.errorIcon = msgbox::Icon::Warning;
        return s;
    }();
    return m;
}

const MasterDataMember& companyMember()
{
    // key, orderBy and grid stay empty: CompanyRecord finds its row by rowid, and the window has
    // no list.
    static const MasterDataMember m = [] {
        MasterDataMember s;
        s.formName = QStringLiteral("company_base");
        s.caption = QStringLiteral("公司资料");
        s.title = QStringLiteral("公司资料");
        s.table = QStringLiteral("company_base");
        s.labels = {QStringLiteral("公司名称"), QStringLiteral("联系电话"), QStringLiteral("传真号码"),
                    QStringLiteral("联系地址"), QStringLiteral("备注")};
        s.teleColumn = QStringLiteral("tel");
        s.right = &Module1::gRightGs;
        s.singleRecord = true;
        s.boxesDisabledAfterSave = true;
        s.storeTrimmed = true;
        s.blankNameMessage = QStringLiteral("公司名不能为空！");
        s.blankNameIcon = msgbox::Icon::None;
        return s;
    }();
    return m;
}

} // namespace masterdata
