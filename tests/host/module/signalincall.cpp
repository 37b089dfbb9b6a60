// Preloaded into the host by tests (hosttest::signalInCall): the first call
// to the function named in QORV_SIGNAL_CALL, fsync or rename, sends the
// process the signal numbered in QORV_SIGNAL before it does its work, as a
// kill from outside would arrive in the middle of writing a file or as the
// file replaces another.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

void signalIn(const char* call)
{
    static std::atomic<bool> sent(false);
    const char* named = getenv("QORV_SIGNAL_CALL");
    const char* number = getenv("QORV_SIGNAL");
    if (named && number && 0 == strcmp(named, call) && !sent.exchange(true)) {
        kill(getpid(), atoi(number));
    }
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}

extern "C" __attribute__((visibility("default"))) int fsync(int fd)
{
    signalIn("fsync");
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to)
{
    signalIn("rename");
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}
