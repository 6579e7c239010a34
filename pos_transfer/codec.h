// The wire format between the server and the shops' tills: a frame is the
// marker F1 2C A5, a 2-byte little-endian payload length and the payload;
// the payload is ';'-ended fields in the Chinese code page (GBK), the first
// being the record kind. Plain C++ without Qt, so that the fuzzer can build
// it with clang on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pos {

inline constexpr unsigned char kFrameMarker[3] = {0xF1, 0x2C, 0xA5};
inline constexpr std::size_t kHeaderSize = 5;
inline constexpr std::size_t kMaxPayload = 255;
// A received field fits a 50-byte slot with its terminating zero.
inline constexpr std::size_t kFieldBytes = 49;
// A shop's name fits 100 bytes with its terminating zero.
inline constexpr std::size_t kClientNameBytes = 99;
inline constexpr int kFieldCount = 12;

enum Command : int {
    CmdSaleLine = 1,
    CmdVipSale = 2,
    CmdClientHello = 3,
    CmdNewVipCard = 4,
    CmdPriceRecord = 11,
    CmdVipCardRecord = 12,
};

// Frames a payload; payloads longer than 255 bytes are cut there (callers
// build shorter ones).
std::string buildFrame(std::string_view payload);

// Leading decimal digits as a 32-bit number ("12ab" -> 12, "" -> 0); digits
// beyond the range saturate instead of overflowing.
std::int32_t leadingInt(std::string_view text);
// Leading decimal number, with an optional fraction ("0.95x" -> 0.95).
float leadingFloat(std::string_view text);

// The longest prefix of at most `maxBytes` bytes that does not split a
// double-byte character of the code page.
std::string_view cutAtCharBoundary(std::string_view text, std::size_t maxBytes);

// One received payload as the record writer takes it.
struct ReceivedRecord {
    int code = 0;
    std::array<std::string, kFieldCount> fields; // fields 1..12 (index 0 = field 1)
    bool cut = false;                            // a field was longer than its slot
};

// Splits a payload: the code from field 0, fields 1..12 into their slots
// (cut at a character boundary), fields after the twelfth and text after
// the last ';' ignored.
ReceivedRecord parsePayload(std::string_view payload);

// The record kind of a payload: the number before the first ';', 0 when
// the payload has no ';'.
int payloadCode(std::string_view payload);

// The shop's name from a hello: the text between the first and the second
// ';' (cut to 99 bytes at a character boundary), "Unknown" without a
// second ';'. `cut` tells whether the name was longer.
std::string helloName(std::string_view payload, bool* cut = nullptr);

// Cuts one connection's byte stream into frames. After bytes that are not
// a frame it resynchronises at the next marker; a header announcing more
// than 255 bytes is treated as garbage, so one bad header never holds back
// the good frames behind it. Garbage is skipped as soon as it is seen, and
// what was cut or skipped is dropped when no whole frame is left, so the
// work is linear in the bytes and after next() returns NeedMore the buffer
// holds less than one frame: it
// cannot fill up, and no connection has to be closed for a full buffer.
class FrameCutter {
public:
    enum class Result {
        Frame,    // `payload` holds the next frame's payload (may be empty)
        NeedMore, // no complete frame buffered
    };

    // What the last next() call skipped, for the logs.
    struct Skipped {
        std::size_t garbageBytes = 0;  // bytes dropped before a marker
        std::size_t tooLongLength = 0; // announced length above 255, or 0
    };

    // Adds received bytes.
    void append(std::string_view bytes) { buffer_.append(bytes); }
    Result next(std::string& payload);
    const Skipped& skipped() const { return skipped_; }
    std::size_t buffered() const { return buffer_.size() - read_; }

private:
    std::string buffer_;
    std::size_t read_ = 0; // where the bytes not yet cut begin
    Skipped skipped_;
};

// Broadcast frames wait in one buffer and go out together: at once above
// 512 pending bytes, else at most 1000 ms after the last flush.
class PendingSend {
public:
    static constexpr std::size_t kFlushThreshold = 512;
    static constexpr std::int64_t kFlushIntervalMs = 1000;

    void append(std::string_view frame) { buffer_.append(frame); }
    // Whether a flush is due at `nowMs` (a monotonic clock in milliseconds).
    bool flushDue(std::int64_t nowMs) const;
    // Empties the buffer and records the flush time.
    std::string take(std::int64_t nowMs);
    std::size_t size() const { return buffer_.size(); }

private:
    std::string buffer_;
    std::int64_t lastFlush_ = 0;
    bool flushedOnce_ = false;
};

} // namespace pos
