// The platform layer is one library per process: a module loaded as the
// plug-in is (its own copy of the toolkit inside it, hidden) reaches the same
// run loops as the program that loads it, so the program's pumping runs the
// module's toolkit tasks and timers.
#include "runloop/NSRunLoop.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <thread>

namespace {

struct Probe {
    NSRunLoop* (*mainRunLoop)();
    NSRunLoop* (*currentRunLoop)();
    void (*countOnMainThread)(int*);
    void* (*countFromTimer)(int*);
    void (*deleteTimer)(void*);
};

// Loaded once and kept, as a host keeps its plug-ins.
const Probe* probe()
{
    static const Probe* loaded = []() -> const Probe* {
        void* module = dlopen(QORV_PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            ADD_FAILURE() << dlerror();
            return nullptr;
        }
        static Probe p = {
            reinterpret_cast<NSRunLoop* (*)()>(dlsym(module, "probe_main_run_loop")),
            reinterpret_cast<NSRunLoop* (*)()>(dlsym(module, "probe_current_run_loop")),
            reinterpret_cast<void (*)(int*)>(dlsym(module, "probe_count_on_main_thread")),
            reinterpret_cast<void* (*)(int*)>(dlsym(module, "probe_count_from_timer")),
            reinterpret_cast<void (*)(void*)>(dlsym(module, "probe_delete_timer")),
        };
        if (!p.mainRunLoop || !p.currentRunLoop || !p.countOnMainThread || !p.countFromTimer || !p.deleteTimer) {
            ADD_FAILURE() << "the probe module lacks a probe";
            return nullptr;
        }
        return &p;
    }();
    return loaded;
}

TEST(SharedLayer, ModuleAndProgramShareTheMainRunLoop)
{
    ASSERT_NE(nullptr, probe());
    EXPECT_EQ(NSRunLoop::mainRunLoop(), probe()->mainRunLoop());
    EXPECT_EQ(NSRunLoop::currentRunLoop(), probe()->currentRunLoop());
}

TEST(SharedLayer, ProgramPumpingTheMainRunLoopRunsTheModulesToolkitTasks)
{
    ASSERT_NE(nullptr, probe());
    NSRunLoop* main = NSRunLoop::mainRunLoop();
    main->runUntilIdle(NSRunLoopCommonModes);
    int queued = 0;
    probe()->countOnMainThread(&queued);
    int fired = 0;
    void* timer = probe()->countFromTimer(&fired);
    ASSERT_NE(nullptr, timer);
    EXPECT_EQ(0, queued);
    EXPECT_EQ(0, fired);
    main->runUntilIdle();
    EXPECT_EQ(1, queued);
    EXPECT_EQ(1, fired);
    probe()->deleteTimer(timer);
}

TEST(SharedLayerThreads, ModuleSeesTheCallingThreadsOwnRunLoop)
{
    ASSERT_NE(nullptr, probe());
    NSRunLoop* main = NSRunLoop::mainRunLoop();
    // Compared on the thread: its run loop ends with it.
    bool same = false;
    bool isMain = true;
    std::thread other([main, &same, &isMain]() {
        NSRunLoop* modules = probe()->currentRunLoop();
        same = NSRunLoop::currentRunLoop() == modules;
        isMain = main == modules;
    });
    other.join();
    EXPECT_TRUE(same);
    EXPECT_FALSE(isMain);
}

}
