// Late-bound calls on a control: a table of members by dispatch id, and the
// coercion that turns a caller's value into a member's declared type the way
// OLE Automation does (hosts pass whole numbers, 16-bit numbers, doubles and
// texts alike). A value that cannot be coerced is refused with an error and
// leaves the member as it was.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace activex {

using HResult = std::uint32_t;
inline constexpr HResult kOk = 0;
inline constexpr HResult kMemberNotFound = 0x80020003; // DISP_E_MEMBERNOTFOUND
inline constexpr HResult kTypeMismatch = 0x80020005;   // DISP_E_TYPEMISMATCH
inline constexpr HResult kOverflow = 0x8002000A;       // DISP_E_OVERFLOW
inline constexpr HResult kBadParamCount = 0x8002000E;  // DISP_E_BADPARAMCOUNT

// Stock members every control may carry.
namespace stock {
inline constexpr int BackColor = -501;
inline constexpr int Font = -512;
inline constexpr int Enabled = -514;
inline constexpr int Caption = -518;
inline constexpr int AboutBox = -552;
inline constexpr int Click = -600;
inline constexpr int MouseDown = -605;
} // namespace stock

enum class Call { Get, Put, Method };
enum class Type { Bool, Short, Long, Float, Color, Text, Font, None };

struct Result {
    HResult hr = kOk;
    QVariant value;
    bool ok() const { return hr == kOk; }
};

// Coercions. Numbers round half to the even neighbour; null, a text that is
// no number and a value outside the type's range are refused.
std::optional<std::int32_t> toLong(const QVariant& v, HResult* why = nullptr);
std::optional<std::int16_t> toShort(const QVariant& v, HResult* why = nullptr);
// OLE_COLOR is unsigned: both 0x8000000F and its signed reading are taken.
std::optional<std::uint32_t> toColor(const QVariant& v, HResult* why = nullptr);
std::optional<bool> toBool(const QVariant& v, HResult* why = nullptr);
std::optional<QString> toText(const QVariant& v, HResult* why = nullptr);
// The value coerced to `type` as a QVariant (int, short, uint, bool, text),
// or null with `why` set; Font and None pass the value through.
QVariant coerce(const QVariant& v, Type type, HResult* why);

struct Member {
    int dispid = 0;
    QString name;
    Type type = Type::None; // property type or method result
    bool method = false;
    // Property accessors (get/put) or the method body; a put receives the
    // value already coerced to `type`.
    std::function<QVariant()> get;
    std::function<void(const QVariant&)> put;
    std::function<QVariant(const QVariantList&)> call;
};

class MemberTable {
public:
    void add(Member m) { members_.push_back(std::move(m)); }
    const Member* find(int dispid) const;
    const Member* find(const QString& name) const;
    const std::vector<Member>& members() const { return members_; }

    // Runs the call. A successful put then runs `afterPut` (the control's
    // modified mark and repaint), also when the value did not change.
    Result invoke(int dispid, Call call, const QVariantList& args,
                  const std::function<void(const Member&)>& afterPut) const;
    // A put of one value, the same as invoke(dispid, Call::Put, {value}) but
    // without the list: a host may put hundreds of thousands of values.
    Result put(int dispid, const QVariant& value, const std::function<void(const Member&)>& afterPut) const;
    // A put and a method call on a member found before (one of this table's).
    static Result put(const Member& m, const QVariant& value, const std::function<void(const Member&)>& afterPut);
    static Result call(const Member& m, const QVariantList& args);

private:

    std::vector<Member> members_;
};

} // namespace activex
