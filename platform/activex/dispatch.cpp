#include "platform/activex/dispatch.h"

#include <cmath>
#include <limits>

namespace activex {
namespace {

std::optional<double> fail(HResult* why, HResult code)
{
    if (why) *why = code;
    return std::nullopt;
}

// The caller's value as a whole number, still unbounded: texts are parsed,
// fractions rounded half to even, True is -1 as in Automation.
std::optional<double> wholeNumber(const QVariant& v, HResult* why)
{
    if (!v.isValid() || v.isNull()) return fail(why, kTypeMismatch);
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        bool ok = false;
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok) return fail(why, kTypeMismatch);
        break;
    }
    default: {
        bool ok = false;
        d = v.toDouble(&ok);
        if (!ok) return fail(why, kTypeMismatch);
    }
    }
    if (!std::isfinite(d)) return fail(why, kOverflow);
    return std::nearbyint(d); // the default rounding mode: halves to even
}

template <typename T>
std::optional<T> bounded(const QVariant& v, HResult* why, double low, double high)
{
    const auto d = wholeNumber(v, why);
    if (!d) return std::nullopt;
    if (*d < low || *d > high) {
        if (why) *why = kOverflow;
        return std::nullopt;
    }
    return static_cast<T>(static_cast<std::int64_t>(*d));
}

} // namespace

std::optional<std::int32_t> toLong(const QVariant& v, HResult* why)
{
    return bounded<std::int32_t>(v, why, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
}

std::optional<std::int16_t> toShort(const QVariant& v, HResult* why)
{
    return bounded<std::int16_t>(v, why, std::numeric_limits<std::int16_t>::min(),
                                 std::numeric_limits<std::int16_t>::max());
}

std::optional<std::uint32_t> toColor(const QVariant& v, HResult* why)
{
    const auto d = bounded<std::int64_t>(v, why, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::uint32_t>::max());
    if (!d) return std::nullopt;
    return static_cast<std::uint32_t>(*d);
}

std::optional<bool> toBool(const QVariant& v, HResult* why)
{
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    }
    const auto d = wholeNumber(v, why);
    if (!d) return std::nullopt;
    return *d != 0;
}

std::optional<QString> toText(const QVariant& v, HResult* why)
{
    if (!v.isValid() || v.isNull()) {
        if (why) *why = kTypeMismatch;
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

QVariant coerce(const QVariant& v, Type type, HResult* why)
{
    switch (type) {
    case Type::Bool:
        if (const auto b = toBool(v, why)) return *b;
        return {};
    case Type::Short:
        if (const auto s = toShort(v, why)) return QVariant::fromValue<short>(*s);
        return {};
    case Type::Long:
        if (const auto l = toLong(v, why)) return QVariant::fromValue<int>(*l);
        return {};
    case Type::Color:
        if (const auto c = toColor(v, why)) return QVariant::fromValue<uint>(*c);
        return {};
    case Type::Float: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (v.isNull() || !ok) {
            if (why) *why = kTypeMismatch;
            return {};
        }
        return QVariant::fromValue<float>(static_cast<float>(d));
    }
    case Type::Text:
        if (const auto t = toText(v, why)) return *t;
        return {};
    case Type::Font:
    case Type::None:
        return v;
    }
    return v;
}

const Member* MemberTable::find(int dispid) const
{
    for (const Member& m : members_)
        if (m.dispid == dispid) return &m;
    return nullptr;
}

const Member* MemberTable::find(const QString& name) const
{
    for (const Member& m : members_)
        if (m.name.compare(name, Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

Result MemberTable::put(int dispid, const QVariant& value, const std::function<void(const Member&)>& afterPut) const
{
    const Member* m = find(dispid);
    if (!m) return {kMemberNotFound, {}};
    return put(*m, value, afterPut);
}

Result MemberTable::put(const Member& m, const QVariant& value, const std::function<void(const Member&)>& afterPut)
{
    if (m.method || !m.put) return {kMemberNotFound, {}};
    HResult why = kTypeMismatch;
    const QVariant coerced = coerce(value, m.type, &why);
    if (!coerced.isValid()) return {why, {}};
    m.put(coerced);
    if (afterPut) afterPut(m);
    return {kOk, {}};
}

Result MemberTable::invoke(int dispid, Call call, const QVariantList& args,
                           const std::function<void(const Member&)>& afterPut) const
{
    const Member* m = find(dispid);
    if (!m) return {kMemberNotFound, {}};
    switch (call) {
    case Call::Get:
        if (m->method || !m->get) return {kMemberNotFound, {}};
        return {kOk, m->get()};
    case Call::Put:
        if (m->method || !m->put) return {kMemberNotFound, {}};
        if (args.size() != 1) return {kBadParamCount, {}};
        return put(*m, args.first(), afterPut);
    case Call::Method:
        return MemberTable::call(*m, args);
    }
    return {kMemberNotFound, {}};
}

Result MemberTable::call(const Member& m, const QVariantList& args)
{
    if (!m.method || !m.call) return {kMemberNotFound, {}};
    return {kOk, m.call(args)};
}

} // namespace activex
