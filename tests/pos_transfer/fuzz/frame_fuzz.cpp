// libFuzzer target for what a till (or anyone reaching the ports) controls:
// the byte stream cut into frames, in arbitrary pieces, and each payload
// split into its fields. Invariants are checked with abort(), so the
// fuzzer reports them like crashes.
#include "pos_transfer/codec.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {
void check(bool ok)
{
    if (!ok) std::abort();
}

void takeFrames(pos::FrameCutter& cutter)
{
    std::string payload;
    for (;;) {
        const pos::FrameCutter::Result r = cutter.next(payload);
        if (r != pos::FrameCutter::Result::Frame) break;
        check(payload.size() <= pos::kMaxPayload);
        const pos::ReceivedRecord record = pos::parsePayload(payload);
        for (const std::string& f : record.fields) check(f.size() <= pos::kFieldBytes);
        check(pos::helloName(payload).size() <= pos::kClientNameBytes);
        // A frame built from a payload is cut back to the same payload.
        pos::FrameCutter again;
        again.append(pos::buildFrame(payload));
        std::string back;
        check(again.next(back) == pos::FrameCutter::Result::Frame && back == payload);
    }
    // Garbage never piles up: what is left is at most one incomplete frame.
    check(cutter.buffered() < pos::kHeaderSize + pos::kMaxPayload);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size == 0) return 0;
    // The first byte chooses the piece size the stream arrives in.
    const std::size_t piece = std::size_t(data[0]) + 1;
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    pos::FrameCutter cutter;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        cutter.append(stream.substr(at, piece));
        takeFrames(cutter);
    }
    return 0;
}
