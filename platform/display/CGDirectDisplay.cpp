/*
 * Simulates one main display for code written against Quartz Display Services. A singleton
 * Display, built on first use and never freed, holds eight fixed mode dictionaries, the current
 * mode index, the capture and fade-reservation state, one injected error per call kind and the
 * list of reconfiguration callbacks. After checking the display id and arguments, each
 * state-changing call locks the display's plain mutex and consults its injected failure before
 * touching state. Callbacks are delivered under a separate recursive mutex, and
 * CGDisplaySwitchToMode lets go of the state lock before notifying, so a callback can query or
 * switch modes. DisplayTesting reads, changes and resets the same singleton.
 */
#include "display/CGDirectDisplay.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

// Created once at static initialization; the Display constructor writes with these objects and
// DisplayTesting::getModeSize reads with them.
const CFStringRef kCGDisplayWidth = CFSTR("Width");
const CFStringRef kCGDisplayHeight = CFSTR("Height");
const CFStringRef kCGDisplayBitsPerPixel = CFSTR("BitsPerPixel");

namespace {

// The only id accepted: any other id yields null, mask 0 or kCGErrorIllegalArgument.
const CGDirectDisplayID MAIN_DISPLAY = 1;

struct ModeSize {
    int width;
    int height;
    int bitsPerPixel;
};

// The first one is the mode the display starts in.
const ModeSize MODE_SIZES[] = {
    {1440, 900, 32}, {1280, 800, 32}, {1024, 768, 32}, {1024, 768, 16},
    {800, 600, 32},  {800, 600, 16},  {640, 480, 32},  {640, 480, 8},
};
// Also used as the "none found yet" value of the index in CGDisplayBestModeForParameters.
const std::size_t MODE_COUNT = sizeof(MODE_SIZES) / sizeof(MODE_SIZES[0]);

// Returns a number the caller owns under the Create rule, so the constructor releases it once the
// dictionary has retained it.
CFNumberRef make_number(int value)
{
    return CFNumberCreate(0, kCFNumberSInt32Type, &value);
}

// mutex guards the fields up to failures; modes never change after construction, so
// DisplayTesting::getMode reads them without locking.
struct Display {
    std::mutex mutex;
    CFDictionaryRef modes[MODE_COUNT];
    // Index into both modes and MODE_SIZES; 0 is 1440 x 900 at 32 bits.
    std::size_t currentMode = 0;
    bool captured = false;
    // Token of the active reservation, or the invalid token when there is none.
    CGDisplayFadeReservationToken reservation = kCGDisplayFadeReservationInvalidToken;
    // Last token handed out; reset() leaves it alone, so tokens keep rising across tests.
    CGDisplayFadeReservationToken lastToken = 0;
    float blend = kCGDisplayBlendNormal;
    // Indexed by DisplayCall; kCGErrorSuccess in a slot means no injected failure.
    CGError failures[DISPLAY_CALL__count] = {};

    // Held while callbacks run, so that removing a pair waits for its call;
    // recursive, so that a callback may register or remove pairs itself.
    std::recursive_mutex callbackMutex;
    // Kept in registration order; the same pair may appear more than once.
    std::vector<std::pair<CGDisplayReconfigurationCallBack, void*>> callbacks;

    // Builds modes[i] from MODE_SIZES[i], so a mode's position is the same in both arrays, which
    // the mode lookups depend on.
    Display()
    {
        for (std::size_t iMode = 0; iMode < MODE_COUNT; ++iMode) {
            CFMutableDictionaryRef mode = CFDictionaryCreateMutable(0, 3, &kCFTypeDictionaryKeyCallBacks,
                                                                    &kCFTypeDictionaryValueCallBacks);
            const int values[3] = {MODE_SIZES[iMode].width, MODE_SIZES[iMode].height,
                                   MODE_SIZES[iMode].bitsPerPixel};
            const CFStringRef keys[3] = {kCGDisplayWidth, kCGDisplayHeight, kCGDisplayBitsPerPixel};
            for (int iKey = 0; iKey < 3; ++iKey) {
                CFNumberRef number = make_number(values[iKey]);
                CFDictionarySetValue(mode, keys[iKey], number);
                CFRelease(number);
            }
            // The reference from Create is kept for the life of the process; callers get it
            // without a retain.
            modes[iMode] = mode;
        }
    }
};

// Never destroyed: callbacks may run while the process exits.
Display& display()
{
    // A function-local static is initialized once even if several threads call this first.
    static Display* instance = new Display;
    return *instance;
}

// Called with the display's mutex held.
bool injected(Display& d, DisplayCall call, CGError* error)
{
    if (kCGErrorSuccess == d.failures[call]) {
        return false;
    }
    *error = d.failures[call];
    return true;
}

// Delivers two rounds while holding callbackMutex: first every pair gets
// kCGDisplayBeginConfigurationFlag, then every pair gets flags. With pairs A and B and
// kCGDisplaySetModeFlag the calls are A(begin), B(begin), A(set mode), B(set mode). The display's
// mutex is not held, so callbacks may query the display.
void notify(CGDisplayChangeSummaryFlags flags)
{
    Display& d = display();
    std::lock_guard<std::recursive_mutex> guard(d.callbackMutex);
    for (CGDisplayChangeSummaryFlags stage : {CGDisplayChangeSummaryFlags(kCGDisplayBeginConfigurationFlag), flags}) {
        // By index: a callback may change the list.
        for (std::size_t i = 0; i < d.callbacks.size(); ++i) {
            // Copied before the call because a callback that registers a pair can reallocate the
            // vector.
            const std::pair<CGDisplayReconfigurationCallBack, void*> entry = d.callbacks[i];
            entry.first(MAIN_DISPLAY, stage, entry.second);
        }
    }
}

}

CGDirectDisplayID CGMainDisplayID()
{
    return MAIN_DISPLAY;
}

CGOpenGLDisplayMask CGDisplayIDToOpenGLDisplayMask(CGDirectDisplayID displayId)
{
    // The main display occupies bit 0 of the mask.
    return MAIN_DISPLAY == displayId ? 1u : 0u;
}

CFDictionaryRef CGDisplayCurrentMode(CGDirectDisplayID displayId)
{
    if (MAIN_DISPLAY != displayId) {
        return 0;
    }
    Display& d = display();
    std::lock_guard<std::mutex> guard(d.mutex);
    return d.modes[d.currentMode];
}

// Skips every mode below any requested depth, width or height; among the rest a smaller depth
// wins, then a smaller area. Asking for 1000 x 700 at 16 bits leaves 1440 x 900, 1280 x 800 and
// 1024 x 768 at 32 bits plus 1024 x 768 at 16; the 16-bit mode wins, with exactMatch 0.
CFDictionaryRef CGDisplayBestModeForParameters(CGDirectDisplayID displayId, std::size_t bitsPerPixel,
                                               std::size_t width, std::size_t height, boolean_t* exactMatch)
{
    // Cleared first so it reads 0 on every early return, including a wrong display and no fitting
    // mode.
    if (exactMatch) {
        *exactMatch = 0;
    }
    if (MAIN_DISPLAY != displayId) {
        return 0;
    }
    Display& d = display();
    std::lock_guard<std::mutex> guard(d.mutex);
    std::size_t best = MODE_COUNT;
    for (std::size_t iMode = 0; iMode < MODE_COUNT; ++iMode) {
        const ModeSize& m = MODE_SIZES[iMode];
        if (static_cast<std::size_t>(m.bitsPerPixel) < bitsPerPixel || static_cast<std::size_t>(m.width) < width
            || static_cast<std::size_t>(m.height) < height) {
            continue;
        }
        if (MODE_COUNT == best) {
            best = iMode;
            continue;
        }
        const ModeSize& b = MODE_SIZES[best];
        // Widened before multiplying so the product cannot overflow int.
        const long long area = static_cast<long long>(m.width) * m.height;
        const long long bestArea = static_cast<long long>(b.width) * b.height;
        if (m.bitsPerPixel < b.bitsPerPixel || (m.bitsPerPixel == b.bitsPerPixel && area < bestArea)) {
            best = iMode;
        }
    }
    // Nothing fits, e.g. a request 2000 wide: the current mode comes back and exactMatch stays 0.
    if (MODE_COUNT == best) {
        return d.modes[d.currentMode];
    }
    const ModeSize& b = MODE_SIZES[best];
    if (exactMatch) {
        *exactMatch = static_cast<std::size_t>(b.bitsPerPixel) == bitsPerPixel
                      && static_cast<std::size_t>(b.width) == width && static_cast<std::size_t>(b.height) == height;
    }
    return d.modes[best];
}

CGError CGDisplayCapture(CGDirectDisplayID displayId)
{
    if (MAIN_DISPLAY != displayId) {
        return kCGErrorIllegalArgument;
    }
    Display& d = display();
    std::lock_guard<std::mutex> guard(d.mutex);
    CGError error;
    if (injected(d, DISPLAY_CALL_CAPTURE, &error)) {
        return error;
    }
    // Capture keeps no count: one release undoes any number of captures.
    d.captured = true;
    return kCGErrorSuccess;
}

CGError CGDisplayRelease(CGDirectDisplayID displayId)
{
    if (MAIN_DISPLAY != displayId) {
        return kCGErrorIllegalArgument;
    }
    Display& d = display();
    std::lock_guard<std::mutex> guard(d.mutex);
    CGError error;
    if (injected(d, DISPLAY_CALL_RELEASE, &error)) {
        return error;
    }
    d.captured = false;
    return kCGErrorSuccess;
}

CGError CGDisplaySwitchToMode(CGDirectDisplayID displayId, CFDictionaryRef mode)
{
    if (MAIN_DISPLAY != displayId) {
        return kCGErrorIllegalArgument;
    }
    Display& d = display();
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(d.mutex);
        CGError error;
        if (injected(d, DISPLAY_CALL_SWITCH_TO_MODE, &error)) {
            return error;
        }
        // Matches by pointer identity, so an equal dictionary built elsewhere is refused.
        const CFDictionaryRef* found = std::find(d.modes, d.modes + MODE_COUNT, mode);
        if (d.modes + MODE_COUNT == found) {
            return kCGErrorIllegalArgument;
        }
        const std::size_t index = static_cast<std::size_t>(found - d.modes);
        // Switching to the mode already current succeeds without notifying.
        changed = index != d.currentMode;
        d.currentMode = index;
    }
    // Runs after the guard is gone: std::mutex is not recursive, and a callback that calls
    // CGDisplayCurrentMode would otherwise block on it.
    if (changed) {
        notify(kCGDisplaySetModeFlag);
    }
    return kCGErrorSuccess;
}

CGError CGDisplayRegisterReconfigurationCallback(CGDisplayReconfigurationCallBack callback, void* userInfo)
{
    // Only the function pointer must be non-null; userInfo may be null.
    if (!callback) {
        return kCGErrorIllegalArgument;
    }
    Display& d = display();
    std::lock_guard<std::recursive_mutex> guard(d.callbackMutex);
    // Not checked for duplicates.
    d.callbacks.push_back(std::make_pair(callback, userInfo));
    return kCGErrorSuccess;
}

// Removes only the first matching pair. Holding callbackMutex blocks this while notify runs on
// another thread.
CGError CGDisplayRemoveReconfigurationCallback(CGDisplayReconfigurationCallBack callback, void* userInfo)
{
    Display& d = display();
    std::lock_guard<std::recursive_mutex> guard(d.callbackMutex);
    for (std::size_t i = 0; i < d.callbacks.size(); ++i) {
        if (d.callbacks[i].first == callback && d.callbacks[i].second == userInfo) {
            d.callbacks.erase(d.callbacks.begin() + static_cast<long>(i));
            return kCGErrorSuccess;
        }
    }
    return kCGErrorIllegalArgument;
}

CGError CGAcquireDisplayFadeReservation(CGDisplayReservationInterval seconds, CGDisplayFadeReservationToken* token)
{
    // A NaN interval fails both comparisons and is refused too.
    if (!token || !(seconds > 0.0f && seconds <= kCGMaxDisplayReservationInterval)) {
        return kCGErrorIllegalArgument;
    }
    Display& d = display();
    std::lock_guard<std::mutex> guard(d.mutex);
    CGError error;
    if (injected(d, DISPLAY_CALL_ACQUIRE_FADE_RESERVATION, &error)) {
        return error;
    }
    if (kCGDisplayFadeReservationInvalidToken != d.reservation) {
        return kCGErrorNoneAvailable;
    }
    // Tokens count up from 1 and skip the invalid token 0 on wrap-around: after 0xFFFFFFFF comes
    // 1.
    d.lastToken = d.lastToken + 1 == kCGDisplayFadeReservationInvalidToken ? 1 : d.lastToken + 1;
    d.reservation = d.lastToken;
    *token = d.reservation;
    return kCGErrorSuccess;
}

// Duration, start blend, colour and the synchronous flag are ignored; the blend jumps to endBlend.
CGError CGDisplayFade(CGDisplayFadeReservationToken token, CGDisplayFadeInterval, CGDisplayBlendFraction,
                      CGDisplayBlendFraction endBlend, float, float, float, boolean_t)
{
    Display& d = display();
    std::lock_guard<std::mutex> guard(d.mutex);
    CGError error;
    if (injected(d, DISPLAY_CALL_FADE, &error)) {
        return error;
    }
    // The first test is needed: with no reservation d.reservation is the invalid token, so the
    // second test alone would accept a token of 0.
    if (kCGDisplayFadeReservationInvalidToken == token || token != d.reservation) {
        return kCGErrorIllegalArgument;
    }
    d.blend = endBlend;
    return kCGErrorSuccess;
}

CGError CGReleaseDisplayFadeReservation(CGDisplayFadeReservationToken token)
{
    Display& d = display();
    std::lock_guard<std::mutex> guard(d.mutex);
    CGError error;
    if (injected(d, DISPLAY_CALL_RELEASE_FADE_RESERVATION, &error)) {
        return error;
    }
    if (kCGDisplayFadeReservationInvalidToken == token || token != d.reservation) {
        return kCGErrorIllegalArgument;
    }
    d.reservation = kCGDisplayFadeReservationInvalidToken;
    d.blend = kCGDisplayBlendNormal;
    return kCGErrorSuccess;
}

// Leaves the callback list and lastToken as they are.
void DisplayTesting::reset()
{
    Display& d = display();
    std::lock_guard<std::mutex> guard(d.mutex);
    d.currentMode = 0;
    d.captured = false;
    d.reservation = kCGDisplayFadeReservationInvalidToken;
    d.blend = kCGDisplayBlendNormal;
    std::fill(d.failures, d.failures + DISPLAY_CALL__count, kCGErrorSuccess);
}

void DisplayTesting::setFailure(DisplayCall call, CGError error)
{
    Display& d = display();
    std::lock_guard<std::mutex> guard(d.mutex);
    d.failures[call] = error;
}

bool DisplayTesting::isCaptured()
{
    Display& d = display();
    std::lock_guard<std::mutex> guard(d.mutex);
    return d.captured;
}

bool DisplayTesting::hasFadeReservation()
{
    Display& d = display();
    std::lock_guard<std::mutex> guard(d.mutex);
    return kCGDisplayFadeReservationInvalidToken != d.reservation;
}

float DisplayTesting::getFadeBlend()
{
    Display& d = display();
    std::lock_guard<std::mutex> guard(d.mutex);
    return d.blend;
}

void DisplayTesting::reconfigure(CGDisplayChangeSummaryFlags flags)
{
    // Lets a test notify callbacks without changing the mode.
    notify(flags);
}

unsigned DisplayTesting::getReconfigurationCallbackCount()
{
    Display& d = display();
    std::lock_guard<std::recursive_mutex> guard(d.callbackMutex);
    return static_cast<unsigned>(d.callbacks.size());
}

// Needs an exact match of all three values; reads without locking because modes and MODE_SIZES are
// fixed after construction.
CFDictionaryRef DisplayTesting::getMode(int width, int height, int bitsPerPixel)
{
    Display& d = display();
    for (std::size_t iMode = 0; iMode < MODE_COUNT; ++iMode) {
        const ModeSize& m = MODE_SIZES[iMode];
        if (m.width == width && m.height == height && m.bitsPerPixel == bitsPerPixel) {
            return d.modes[iMode];
        }
    }
    return 0;
}

// All three output pointers must be valid. Stops at the first missing key, so earlier outputs may
// already be written when it returns false.
bool DisplayTesting::getModeSize(CFDictionaryRef mode, int* width, int* height, int* bitsPerPixel)
{
    if (!mode) {
        return false;
    }
    const CFStringRef keys[3] = {kCGDisplayWidth, kCGDisplayHeight, kCGDisplayBitsPerPixel};
    int* values[3] = {width, height, bitsPerPixel};
    for (int iKey = 0; iKey < 3; ++iKey) {
        CFNumberRef number = static_cast<CFNumberRef>(CFDictionaryGetValue(mode, keys[iKey]));
        // CFNumberGetValue also returns false when the stored value does not fit a 32-bit int
        // without loss.
        if (!number || !CFNumberGetValue(number, kCFNumberSInt32Type, values[iKey])) {
            return false;
        }
    }
    return true;
}
