// Preloaded into the host by tests (hosttest::signalOnSync): the first fsync
// sends the process the signal numbered in QORV_SIGNAL_ON_SYNC before it
// syncs, as a kill from outside would arrive in the middle of a write.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int fsync(int fd)
{
    static std::atomic<bool> sent(false);
    const char* number = getenv("QORV_SIGNAL_ON_SYNC");
    if (number && !sent.exchange(true)) {
        kill(getpid(), atoi(number));
    }
    using Sync = int (*)(int);
    static const Sync next = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    return next(fd);
}
