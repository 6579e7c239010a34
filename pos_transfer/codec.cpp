/*
 * Packs payloads into frames, cuts received bytes back into payloads and splits those into a code
 * and fields ended by ';'. A frame is the marker, a two-byte length with the low byte first, then
 * the payload. FrameCutter keeps incomplete input between calls, and PendingSend holds outgoing
 * bytes until a flush is due.
 */
#include "pos_transfer/codec.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace pos {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Range of the first byte of a two-byte character, as in GBK.
bool isLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

std::string_view markerView()
{
    return {reinterpret_cast<const char*>(kFrameMarker), sizeof kFrameMarker};
}
} // namespace

// A payload over kMaxPayload is cut without notice, so FrameCutter::next never meets a length from
// here that it rejects. A length of 300 would be written as the bytes 2C 01.
std::string buildFrame(std::string_view payload)
{
    payload = payload.substr(0, kMaxPayload);
    std::string frame(markerView());
    frame.push_back(static_cast<char>(payload.size() & 0xFF));
    frame.push_back(static_cast<char>((payload.size() >> 8) & 0xFF));
    frame.append(payload);
    return frame;
}

// Stops at the first non-digit: "12ab" gives 12, while "" and "-5" give 0. The check after each
// digit caps large numbers at 2147483647 and keeps the 64-bit value from overflowing.
std::int32_t leadingInt(std::string_view text)
{
    std::int64_t value = 0;
    for (char c : text) {
        if (!isDigit(c)) break;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// Takes digits and one decimal point, with no sign or exponent: "12.5kg" gives 12.5, "-1" gives 0.
float leadingFloat(std::string_view text)
{
    double value = 0;
    std::size_t i = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && isDigit(text[i]); ++i, scale /= 10) value += (text[i] - '0') * scale;
    }
    return static_cast<float>(value);
}

// Walks from the start because a second byte can also lie in the lead byte range, so a boundary
// cannot be told from the end. With maxBytes 2, a one-byte character followed by a two-byte one is
// cut to 1 byte.
std::string_view cutAtCharBoundary(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) return text;
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t width =
            (isLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size()) ? 2 : 1;
        if (end + width > maxBytes) break;
        end += width;
    }
    return text.substr(0, end);
}

int payloadCode(std::string_view payload)
{
    const std::size_t semi = payload.find(';');
    if (semi == std::string_view::npos) return 0;
    return leadingInt(payload.substr(0, semi));
}

// For "7;ab;cd" the code is 7 and the only field is "ab", as "cd" has no closing ';'. Fields
// beyond kFieldCount are ignored.
ReceivedRecord parsePayload(std::string_view payload)
{
    ReceivedRecord record;
    record.code = payloadCode(payload);
    std::size_t start = payload.find(';');
    if (start == std::string_view::npos) return record;
    ++start;
    for (int k = 0; k < kFieldCount; ++k) {
        const std::size_t semi = payload.find(';', start);
        if (semi == std::string_view::npos) break; // text after the last ';' is not a field
        const std::string_view field = payload.substr(start, semi - start);
        const std::string_view kept = cutAtCharBoundary(field, kFieldBytes);
        if (kept.size() < field.size()) record.cut = true;
        record.fields[k] = std::string(kept);
        start = semi + 1;
    }
    return record;
}

// The name must be closed by a second ';': "1;Till3;" gives "Till3", but "1;Till3" gives
// "Unknown". An empty name is returned empty.
std::string helloName(std::string_view payload, bool* cut)
{
    if (cut) *cut = false;
    const std::size_t first = payload.find(';');
    const std::size_t second = first == std::string_view::npos ? first : payload.find(';', first + 1);
    if (second == std::string_view::npos) return "Unknown";
    const std::string_view name = payload.substr(first + 1, second - first - 1);
    const std::string_view kept = cutAtCharBoundary(name, kClientNameBytes);
    if (cut) *cut = kept.size() < name.size();
    return std::string(kept);
}

// Call again until NeedMore, since one read may hold several frames. payload is written only on
// Frame, and skipped_ covers the latest call alone.
FrameCutter::Result FrameCutter::next(std::string& payload)
{
    skipped_ = {};
    const std::string_view marker = markerView();
    // The bytes before `read_` are spent; they are dropped only when no
    // whole frame is left, so each byte is moved at most once per read.
    for (;;) {
        // Resynchronise: skip everything before the next marker; a partial
        // marker at the end of the buffer may still be completed.
        std::size_t at = buffer_.find(marker, read_);
        if (at == std::string::npos) {
            std::size_t keep = 0;
            // Tries the longer partial marker first, and looks only at unread bytes, so spent ones
            // cannot match.
            for (std::size_t n = std::min<std::size_t>(2, buffer_.size() - read_); n > 0; --n) {
                if (buffer_.compare(buffer_.size() - n, n, marker.substr(0, n)) == 0) {
                    keep = n;
                    break;
                }
            }
            at = buffer_.size() - keep;
        }
        skipped_.garbageBytes += at - read_;
        read_ = at;
        if (buffer_.size() - read_ < kHeaderSize) break;
        const std::size_t length = static_cast<unsigned char>(buffer_[read_ + 3]) |
                                   (static_cast<std::size_t>(static_cast<unsigned char>(buffer_[read_ + 4])) << 8);
        if (length > kMaxPayload) {
            // Not a header we accept: the marker was garbage, look further.
            skipped_.tooLongLength = length;
            skipped_.garbageBytes += 1;
            // Moves on by one byte instead of the whole header, so a real marker within those
            // bytes is still found.
            read_ += 1;
            continue;
        }
        if (buffer_.size() - read_ < kHeaderSize + length) break;
        payload.assign(buffer_, read_ + kHeaderSize, length);
        read_ += kHeaderSize + length;
        return Result::Frame;
    }
    buffer_.erase(0, read_); // less than one frame is left to move
    read_ = 0;
    return Result::NeedMore;
}

// The first bytes go out at once, as lastFlush_ means nothing before the first take(). Later a
// flush waits for a buffer above the threshold or for more than the interval.
bool PendingSend::flushDue(std::int64_t nowMs) const
{
    if (buffer_.empty()) return false;
    if (buffer_.size() > kFlushThreshold || !flushedOnce_) return true;
    return nowMs - lastFlush_ > kFlushIntervalMs;
}

// Leaves the buffer empty and restarts the interval; nowMs must come from the same clock as in
// flushDue.
std::string PendingSend::take(std::int64_t nowMs)
{
    std::string out;
    out.swap(buffer_);
    lastFlush_ = nowMs;
    flushedOnce_ = true;
    return out;
}

} // namespace pos
