// A control's persisted property stream, as its host keeps it with the
// stored window: little-endian 32-bit words, single bytes and texts written
// as a length byte and the text in the Chinese code page.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace activex {

inline constexpr std::uint32_t kVersion10 = 0x00010000; // major 1, minor 0

// Bits of the stock-property mask (which stock properties follow).
namespace stockbit {
inline constexpr std::uint32_t BackColor = 0x01;
inline constexpr std::uint32_t Caption = 0x02;
inline constexpr std::uint32_t Font = 0x04;
inline constexpr std::uint32_t Enabled = 0x40;
} // namespace stockbit

// Pixels (at 96 per inch) to HIMETRIC (0.01 mm) and back.
std::int32_t toHimetric(int pixels);
int fromHimetric(std::int32_t himetric);

class PropertyWriter {
public:
    void int32(std::int32_t v);
    void uint32(std::uint32_t v) { int32(static_cast<std::int32_t>(v)); }
    void byte(std::uint8_t v) { bytes_.append(static_cast<char>(v)); }
    // Length byte and code-page bytes; a text of more than 255 bytes is cut
    // at a character boundary, so what is read back is a whole prefix.
    void text(const QString& t);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

class PropertyReader {
public:
    explicit PropertyReader(QByteArray bytes) : bytes_(std::move(bytes)) {}
    std::optional<std::int32_t> int32();
    std::optional<std::uint32_t> uint32();
    std::optional<std::uint8_t> byte();
    std::optional<QString> text();
    bool atEnd() const { return pos_ >= bytes_.size(); }

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
};

} // namespace activex
