// The seventeen rights of a user's `admin` row and how login turns them into
// the flags of Module1. One table describes each right once: its column, its
// flag, the "look" right that gates it and its caption in the rights dialog.
#pragma once

#include "shell/module1.h"

#include <QString>
#include <array>
#include <cstddef>

class QSqlRecord;

namespace accounts {

struct RightDescriptor {
    const char* column;   // column of `admin`
    bool Module1::*flag;  // flag set at login
    const char* gate;     // the "look" column that must also be set, or nullptr
    const char* caption;  // check box of the rights dialog
};

inline constexpr std::size_t kRightCount = 17;

// In the column order of `admin`.
inline constexpr std::array<RightDescriptor, kRightCount> kRights{{
    {"baselook", &Module1::gRightBaselook, nullptr, "基本情况查看"},
    {"gs", &Module1::gRightGs, "baselook", "公司资料更改"},
    {"zg", &Module1::gRightZg, "baselook", "专柜资料更改"},
    {"jxs", &Module1::gRightJxs, "baselook", "经销商资料更改"},
    {"gys", &Module1::gRightGys, "baselook", "供应商资料更改"},
    {"systemlook", &Module1::gRightSystemlook, nullptr, "系统设置查看"},
    {"barcode", &Module1::gRightBarcode, "systemlook", "条码结构更改"},
    {"pricelook", &Module1::gRightPricelook, nullptr, "条码价格表查看"},
    {"price", &Module1::gRightPrice, "pricelook", "条码价格表更改"},
    {"viplook", &Module1::gRightViplook, nullptr, "VIP查看"},
    {"vip", &Module1::gRightVip, "viplook", "VIP更改"},
    {"cwlook", &Module1::gRightCwlook, nullptr, "财务查看"},
    {"cw", &Module1::gRightCw, "cwlook", "财务操作"},
    {"ch", &Module1::gRightCh, "cwlook", "冲红"},
    {"link", &Module1::gRightLink, nullptr, "数据传输"},
    {"userlook", &Module1::gRightUserlook, nullptr, "用户查看"},
    {"user", &Module1::gRightUser, "userlook", "用户设置"},
}};

// The rights of one row, indexed like kRights.
using UserRights = std::array<bool, kRightCount>;

inline UserRights allRights()
{
    UserRights r;
    r.fill(true);
    return r;
}

// "a,b,c" of the right columns, for statements.
QString rightColumnList();

UserRights rightsOf(const QSqlRecord& adminRow);

// Sets the seventeen flags and gIsAdmin from a user's `admin` row; a gated
// right counts only together with its "look" right.
void applyRights(const QSqlRecord& adminRow, Module1& m);

inline const QString kAdminGroup = QStringLiteral("系统管理员");
inline const QString kOperatorGroup = QStringLiteral("一般操作员");
inline const QString kSuperUserName = QStringLiteral("超级用户");

} // namespace accounts
