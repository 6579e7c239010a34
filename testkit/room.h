// A disk that fills at a byte of the test's choosing, for the files this
// process writes: the process's file size limit. A write that would take a
// file past it is cut short there, and the next fails as on a full disk
// (EFBIG, taken for one). A small file system of its own cannot be filled
// at the moment a test needs it, nor left room for part of a line.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testkit {

class RoomUpTo {
public:
    // No file grows past `bytes` while this lives.
    explicit RoomUpTo(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN); // the failed write's errno, not the signal's end
        rlimit small = before_;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~RoomUpTo()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    RoomUpTo(const RoomUpTo&) = delete;
    RoomUpTo& operator=(const RoomUpTo&) = delete;

private:
    rlimit before_{};
    void (*handler_)(int) = nullptr;
};

} // namespace testkit
