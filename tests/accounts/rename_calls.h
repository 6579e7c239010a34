// For a second program of the tests: every way it and its libraries rename
// a file passes through beforeRename() first, which the program defines.
// The executable's own definitions come before the C library's, for the
// shared libraries too (ENABLE_EXPORTS). Included by one source a program.
#pragma once

#include <dlfcn.h>

void beforeRename();

template <typename F>
F realCall(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

extern "C" {
int rename(const char* from, const char* to)
{
    beforeRename();
    static const auto f = realCall<int (*)(const char*, const char*)>("rename");
    return f(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    beforeRename();
    static const auto f = realCall<int (*)(int, const char*, int, const char*)>("renameat");
    return f(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    beforeRename();
    static const auto f = realCall<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return f(fromDir, from, toDir, to, flags);
}
}
