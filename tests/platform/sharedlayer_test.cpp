// The platform layer is one library per process: a module loaded as the
// plug-in is (its own copy of the toolkit inside it, hidden) reaches the same
// run loops as the program that loads it, so the program's pumping runs the
// module's toolkit tasks and timers, and the same parameter listeners, so
// the host's parameter changes reach the module's view.
#include "au/AudioUnitUtilities.h"
#include "runloop/NSRunLoop.h"
#include "support/auhost.h"
#include "zntl/zintelconstants.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <thread>

namespace {

// Functions looked up by name in the probe module, each answering from the module's side, so a
// test can compare the module's view of the layer with the program's own.
struct Probe {
    NSRunLoop* (*mainRunLoop)();
    NSRunLoop* (*currentRunLoop)();
    void (*countOnMainThread)(int*);
    // Returns a handle that must go back through deleteTimer; the tests treat nullptr as a failure
    // to create the timer.
    void* (*countFromTimer)(int*);
    void (*deleteTimer)(void*);
    // The returned controller lives inside the module and is freed only by deleteController.
    void* (*createController)(AudioUnit, unsigned, unsigned);
    double (*controllerValue)(const void*, unsigned);
    int (*controllerEvents)(const void*);
    void (*deleteController)(void*);
};

// Loaded once and kept, as a host keeps its plug-ins.
const Probe* probe()
{
    // A function-local static runs the lambda once per process and keeps its result, nullptr
    // included. So after a failed load, only the first caller sees ADD_FAILURE, and every later
    // test stops at its own ASSERT_NE.
    static const Probe* loaded = []() -> const Probe* {
        // RTLD_NOW resolves every symbol at load, so a missing dependency fails here and not at a
        // later call. RTLD_LOCAL keeps the module's symbols out of the global namespace. The
        // handle is never closed.
        void* module = dlopen(QORV_PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            ADD_FAILURE() << dlerror();
            return nullptr;
        }
        // Static, so the pointer returned below stays valid after the lambda ends.
        static Probe p = {
            reinterpret_cast<NSRunLoop* (*)()>(dlsym(module, "probe_main_run_loop")),
            reinterpret_cast<NSRunLoop* (*)()>(dlsym(module, "probe_current_run_loop")),
            reinterpret_cast<void (*)(int*)>(dlsym(module, "probe_count_on_main_thread")),
            reinterpret_cast<void* (*)(int*)>(dlsym(module, "probe_count_from_timer")),
            reinterpret_cast<void (*)(void*)>(dlsym(module, "probe_delete_timer")),
            reinterpret_cast<void* (*)(AudioUnit, unsigned, unsigned)>(dlsym(module, "probe_controller_create")),
            reinterpret_cast<double (*)(const void*, unsigned)>(dlsym(module, "probe_controller_value")),
            reinterpret_cast<int (*)(const void*)>(dlsym(module, "probe_controller_events")),
            reinterpret_cast<void (*)(void*)>(dlsym(module, "probe_controller_delete")),
        };
        // One missing symbol makes the whole table unusable, so the test fails cleanly instead of
        // calling through a null pointer.
        if (!p.mainRunLoop || !p.currentRunLoop || !p.countOnMainThread || !p.countFromTimer || !p.deleteTimer
            || !p.createController || !p.controllerValue || !p.controllerEvents || !p.deleteController) {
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
    // Equal pointers mean both sides reach one and the same run-loop object, not two copies.
    EXPECT_EQ(NSRunLoop::mainRunLoop(), probe()->mainRunLoop());
    EXPECT_EQ(NSRunLoop::currentRunLoop(), probe()->currentRunLoop());
}

TEST(SharedLayer, ProgramPumpingTheMainRunLoopRunsTheModulesToolkitTasks)
{
    ASSERT_NE(nullptr, probe());
    NSRunLoop* main = NSRunLoop::mainRunLoop();
    // Drains whatever earlier tests left queued, in every mode, so the counts below start from
    // zero.
    main->runUntilIdle(NSRunLoopCommonModes);
    int queued = 0;
    probe()->countOnMainThread(&queued);
    int fired = 0;
    void* timer = probe()->countFromTimer(&fired);
    ASSERT_NE(nullptr, timer);
    // Queuing and scheduling alone run nothing: both counts stay at zero until the program pumps.
    EXPECT_EQ(0, queued);
    EXPECT_EQ(0, fired);
    // One pump by the program runs the module's queued call and its timer once each.
    main->runUntilIdle();
    EXPECT_EQ(1, queued);
    EXPECT_EQ(1, fired);
    // The timer was made inside the module, so the module must free it.
    probe()->deleteTimer(timer);
}

// The built meter's entry, as a host finds it.
ComponentRoutine meter_entry()
{
    // load_plugin fills error on failure. EXPECT rather than ASSERT because this helper returns a
    // value; a nullptr entry then stops the caller at its own ASSERT.
    std::string error;
    void* plugin = qorvtest::load_plugin(QORV_BINARY_DIR "/plugin/ZintelDemo.component/Contents/MacOS/ZintelDemo",
                                         &error);
    EXPECT_NE(nullptr, plugin) << error;
    return plugin ? qorvtest::find_entry(plugin, zntl::ZINTEL_ENTRY_NAME) : nullptr;
}

TEST(SharedLayer, TheHostsParameterSetReachesTheModulesController)
{
    ASSERT_NE(nullptr, probe());
    NSRunLoop::mainRunLoop()->runUntilIdle(NSRunLoopCommonModes);
    const ComponentRoutine entry = meter_entry();
    ASSERT_NE(nullptr, entry);
    // Type, subtype and manufacturer pick the meter; flags and mask are zero.
    const ComponentDescription description = {kAudioUnitType_Effect, zntl::ZINTEL_UNIQUE_ID,
                                              zntl::ZINTEL_MANUFACTURER, 0, 0};
    qorvtest::AuHost host(entry, description);
    ASSERT_EQ(noErr, host.openStatus());
    // The module builds its own controller on the host's unit, so the listener it registers sits
    // on the module's side of the layer.
    void* controller =
        probe()->createController(host.unit(), zntl::ZINTEL_PARAMETER__count, zntl::ZINTEL_PROPERTY__count);
    // Before the host sets anything, the controller reads 0.
    EXPECT_EQ(0.0, probe()->controllerValue(controller, zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE));
    const AudioUnitParameter upsample = {host.unit(), zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE, kAudioUnitScope_Global,
                                         0};
    // AUParameterSet with no sending listener or object leaves no listener out of the
    // notification.
    EXPECT_EQ(noErr, AUParameterSet(0, 0, &upsample, 3.0f, 0));
    // The change reaches the module's controller only after the program pumps its main run loop.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(3.0, probe()->controllerValue(controller, zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE));
    // One set gives exactly one event, not one per listener or per pump.
    EXPECT_EQ(1, probe()->controllerEvents(controller));
    probe()->deleteController(controller);
}

TEST(SharedLayerThreads, ModuleSeesTheCallingThreadsOwnRunLoop)
{
    ASSERT_NE(nullptr, probe());
    NSRunLoop* main = NSRunLoop::mainRunLoop();
    // Compared on the thread: its run loop ends with it.
    bool same = false;
    bool isMain = true;
    // main is copied into the lambda; same and isMain are written through references and read only
    // after join(), which orders those writes before the reads.
    std::thread other([main, &same, &isMain]() {
        NSRunLoop* modules = probe()->currentRunLoop();
        same = NSRunLoop::currentRunLoop() == modules;
        // isMain starts true and same starts false, the opposite of what is expected, so a write
        // that never happened also fails.
        isMain = main == modules;
    });
    other.join();
    EXPECT_TRUE(same);
    EXPECT_FALSE(isMain);
}

}
