// Preloaded into the server by the tests: kills the process with SIGKILL
// right before or right after the n-th rename onto a journal, so that a
// kill lands exactly inside a journal's rewrite.
// KILL_AT_JOURNAL_RENAME="before:N" or "after:N".
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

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
