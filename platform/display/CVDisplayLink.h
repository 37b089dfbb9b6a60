#ifndef PLATFORM_DISPLAY_CVDISPLAYLINK_H
#define PLATFORM_DISPLAY_CVDISPLAYLINK_H

#include "display/CGDirectDisplay.h"

#include <cstdint>

// The display link: a thread of its own that calls an output callback once
// per refresh of a display (60 Hz unless a test says otherwise).
//
// Tests control it through DisplayLinkTesting: in stepped mode the threads
// wait for DisplayLinkTesting::step instead of the refresh clock, and a test
// can make one of the set-up calls fail to exercise the fallback paths.

typedef std::int32_t CVReturn;
typedef std::uint64_t CVOptionFlags;

enum {
    kCVReturnSuccess = 0,
    kCVReturnError = -6660,
    kCVReturnInvalidArgument = -6661,
    kCVReturnDisplayLinkAlreadyRunning = -6670,
    kCVReturnDisplayLinkNotRunning = -6671,
    kCVReturnDisplayLinkCallbacksNotSet = -6672,
    kCVReturnInvalidDisplay = -6680
};

struct CVTimeStamp {
    std::uint32_t version;
    std::int32_t videoTimeScale;
    std::int64_t videoTime;
    std::uint64_t hostTime;
    double rateScalar;
    std::int64_t videoRefreshPeriod;
    std::uint64_t flags;
};

typedef struct __CVDisplayLink* CVDisplayLinkRef;

typedef CVReturn (*CVDisplayLinkOutputCallback)(CVDisplayLinkRef displayLink,
                                                const CVTimeStamp* inNow,
                                                const CVTimeStamp* inOutputTime,
                                                CVOptionFlags flagsIn, CVOptionFlags* flagsOut,
                                                void* displayLinkContext);

// A new, stopped link with retain count 1.
CVReturn CVDisplayLinkCreateWithActiveCGDisplays(CVDisplayLinkRef* displayLinkOut);
CVReturn CVDisplayLinkSetOutputCallback(CVDisplayLinkRef displayLink,
                                        CVDisplayLinkOutputCallback callback, void* userInfo);
CVReturn CVDisplayLinkSetCurrentCGDisplay(CVDisplayLinkRef displayLink,
                                          CGDirectDisplayID displayId);
// Starts the link's thread.
CVReturn CVDisplayLinkStart(CVDisplayLinkRef displayLink);
// Stops the thread. From another thread this returns only after a callback
// in progress has finished; from the link's own callback it returns at once
// and no further callback follows.
CVReturn CVDisplayLinkStop(CVDisplayLinkRef displayLink);
bool CVDisplayLinkIsRunning(CVDisplayLinkRef displayLink);
CVDisplayLinkRef CVDisplayLinkRetain(CVDisplayLinkRef displayLink);
// At count 0 the link is stopped (as by CVDisplayLinkStop) and freed.
void CVDisplayLinkRelease(CVDisplayLinkRef displayLink);

// The calls of the link's set-up, for DisplayLinkTesting::setFailure.
enum DisplayLinkCall {
    DISPLAY_LINK_CALL_CREATE,
    DISPLAY_LINK_CALL_SET_OUTPUT_CALLBACK,
    DISPLAY_LINK_CALL_SET_CURRENT_DISPLAY,
    DISPLAY_LINK_CALL_START,
    DISPLAY_LINK_CALL_NONE
};

class DisplayLinkTesting {
public:
    // Stepped mode: running links call back only when stepped. Applies to
    // links started afterwards and to running ones.
    static void setStepped(bool stepped);
    static bool isStepped();
    // Lets every running link make `count` callbacks and returns when they
    // have all returned (or their link was stopped meanwhile). Stepped mode
    // only. Call it from a thread that no callback waits for.
    static void step(unsigned count = 1);
    // Makes every later call of that kind fail with the status until cleared
    // (DISPLAY_LINK_CALL_NONE clears).
    static void setFailure(DisplayLinkCall call, CVReturn status);
    // Refresh rate of the unstepped clock; 60 Hz at first.
    static void setRefreshRate(double hertz);
    // Links whose thread runs now.
    static unsigned getRunningCount();
};

#endif
