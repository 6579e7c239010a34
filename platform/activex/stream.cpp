/*
 * Packs a control's properties into bytes and reads them back, and converts pixel sizes to and
 * from HIMETRIC. Values carry no tag or type, so they must be read in the order written. Reads
 * that would pass the end give nullopt.
 */
#include "platform/activex/stream.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

namespace activex {

// Adding 48, half the divisor, rounds to the nearest: 1 pixel gives 2588 / 96 = 26, which
// fromHimetric() turns back into 3766 / 2540 = 1.
std::int32_t toHimetric(int pixels) { return static_cast<std::int32_t>((static_cast<std::int64_t>(pixels) * 2540 + 48) / 96); }

int fromHimetric(std::int32_t himetric) { return static_cast<int>((static_cast<std::int64_t>(himetric) * 96 + 1270) / 2540); }

void PropertyWriter::int32(std::int32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    bytes_.append(b, 4);
}

void PropertyWriter::text(const QString& t)
{
    QStringEncoder gbk("GB18030");
    QByteArray encoded = gbk.encode(t);
    if (encoded.size() > 255) {
        // Cut before the character that would cross the 255th byte.
        QString kept;
        // The whole prefix is encoded each time to measure it: of 200 two-byte characters 127 stay
        // (254 bytes), as one more makes 256.
        for (const QChar& c : t) {
            const QByteArray next = gbk.encode(kept + c);
            if (next.size() > 255) break;
            kept += c;
        }
        encoded = gbk.encode(kept);
    }
    byte(static_cast<std::uint8_t>(encoded.size()));
    bytes_.append(encoded);
}

std::optional<std::int32_t> PropertyReader::int32()
{
    if (pos_ + 4 > bytes_.size()) return std::nullopt;
    const auto v = qFromLittleEndian<std::int32_t>(bytes_.constData() + pos_);
    pos_ += 4;
    return v;
}

std::optional<std::uint32_t> PropertyReader::uint32()
{
    const auto v = int32();
    if (!v) return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}

std::optional<std::uint8_t> PropertyReader::byte()
{
    if (pos_ >= bytes_.size()) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_.at(pos_++));
}

std::optional<QString> PropertyReader::text()
{
    const auto length = byte();
    // A failure here leaves the length byte consumed, whereas int32() moves nothing when it fails.
    if (!length || pos_ + *length > bytes_.size()) return std::nullopt;
    QStringDecoder gbk("GB18030");
    const QString t = gbk.decode(QByteArrayView(bytes_.constData() + pos_, *length));
    pos_ += *length;
    return t;
}

} // namespace activex
