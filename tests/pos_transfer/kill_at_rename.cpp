// Preloaded into the server by the tests: kills the process with SIGKILL
// at a chosen point, so that a kill lands exactly where the tests want it.
// KILL_AT_JOURNAL_RENAME="before:N" or "after:N": right before or right
// after the n-th rename onto a journal (inside a journal's rewrite).
// KILL_AT_JOURNAL_CUT="N": right after the n-th ftruncate() of a journal
// (inside its fresh start in place, before its header is rewritten).
// FAIL_JOURNAL_CUT="N": the n-th ftruncate() or pwrite() of a journal (its
// fresh start in place: the cut, then the header's rewrite) fails (EIO)
// without writing, as a failing disk would.
// KILL_IN_RECEIVE_WRITE="N": in the n-th write to "Receive.txt", after
// about half its bytes and inside a line, as the system leaves a write it
// stops for a SIGKILL (at a page, wherever the lines are).
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    static int seen = 0;
    const char* when = std::getenv("KILL_AT_JOURNAL_RENAME");
    const std::size_t length = std::strlen(to);
    if (!when || length < 4 || std::strcmp(to + length - 4, ".jnl") != 0) return real(from, to);
    const bool before = std::strncmp(when, "before:", 7) == 0;
    const char* colon = std::strchr(when, ':');
    const bool chosen = colon && ++seen == std::atoi(colon + 1);
    if (chosen && before) std::raise(SIGKILL);
    const int result = real(from, to);
    if (chosen) std::raise(SIGKILL);
    return result;
}

namespace {
// The name of the file `fd` writes, or "".
std::string fileOf(int fd)
{
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) return {};
    target[n] = '\0';
    const char* slash = std::strrchr(target, '/');
    return slash ? slash + 1 : target;
}
bool writesReceiveTxt(int fd) { return fileOf(fd) == "Receive.txt"; }
} // namespace

namespace {
bool isJournal(int fd)
{
    const std::string name = fileOf(fd);
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".jnl") == 0;
}
// Whether this step of a journal's cut is the one FAIL_JOURNAL_CUT names.
bool failsNow(int fd)
{
    static int seen = 0;
    const char* fail = std::getenv("FAIL_JOURNAL_CUT");
    if (!fail || !isJournal(fd) || ++seen != std::atoi(fail)) return false;
    errno = EIO;
    return true;
}
using PWrite = ssize_t (*)(int, const void*, size_t, off_t);
ssize_t pwriteOrFail(const char* symbol, int fd, const void* bytes, size_t size, off_t at)
{
    if (failsNow(fd)) return -1;
    return reinterpret_cast<PWrite>(dlsym(RTLD_NEXT, symbol))(fd, bytes, size, at);
}
} // namespace

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t size, off_t at)
{
    return pwriteOrFail("pwrite", fd, bytes, size, at);
}

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t size, off_t at)
{
    return pwriteOrFail("pwrite64", fd, bytes, size, at);
}

extern "C" int ftruncate(int fd, off_t length)
{
    using Truncate = int (*)(int, off_t);
    static const auto real = reinterpret_cast<Truncate>(dlsym(RTLD_NEXT, "ftruncate"));
    static int seen = 0;
    if (failsNow(fd)) return -1;
    const char* kill = std::getenv("KILL_AT_JOURNAL_CUT");
    const bool killNow = kill && isJournal(fd) && ++seen == std::atoi(kill);
    const int result = real(fd, length);
    if (killNow) std::raise(SIGKILL);
    return result;
}

extern "C" ssize_t write(int fd, const void* bytes, size_t size)
{
    using Write = ssize_t (*)(int, const void*, size_t);
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    static int seen = 0;
    const char* when = std::getenv("KILL_IN_RECEIVE_WRITE");
    if (!when || size < 2 || !writesReceiveTxt(fd) || ++seen != std::atoi(when)) return real(fd, bytes, size);
    const char* b = static_cast<const char*>(bytes);
    size_t cut = size / 2;
    while (cut > 1 && (b[cut - 1] == '\n' || b[cut - 1] == '\r')) --cut;
    // Half way may be a line's end: the cut then takes its last character too.
    if (cut > 1 && (b[cut] == '\n' || b[cut] == '\r')) --cut;
    real(fd, bytes, cut);
    std::raise(SIGKILL);
    return -1;
}
