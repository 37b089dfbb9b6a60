#ifndef PLATFORM_DISPLAY_CGDIRECTDISPLAY_H
#define PLATFORM_DISPLAY_CGDIRECTDISPLAY_H

#include "cf/CoreFoundation.h"

#include <cstddef>
#include <cstdint>

// Quartz Display Services for the one, simulated main display: its modes
// (dictionaries with the width, height and depth keys), capture, mode
// switches, fades (instant: a fade only sets the blend level a test reads)
// and reconfiguration callbacks.
//
// Tests control it through DisplayTesting: they inject failures of single
// calls, inject reconfigurations, read the capture and fade state, and put
// everything back with reset().

typedef std::uint32_t CGDirectDisplayID;
typedef std::int32_t CGError;
typedef int boolean_t;

enum {
    kCGErrorSuccess = 0,
    kCGErrorFailure = 1000,
    kCGErrorIllegalArgument = 1001,
    kCGErrorInvalidConnection = 1002,
    kCGErrorInvalidContext = 1003,
    kCGErrorCannotComplete = 1004,
    kCGErrorNotImplemented = 1006,
    kCGErrorRangeCheck = 1007,
    kCGErrorTypeCheck = 1008,
    kCGErrorInvalidOperation = 1010,
    kCGErrorNoneAvailable = 1011
};

// The one display of this stand-in.
CGDirectDisplayID CGMainDisplayID();

typedef std::uint32_t CGOpenGLDisplayMask;
// The main display's bit; 0 for any other display.
CGOpenGLDisplayMask CGDisplayIDToOpenGLDisplayMask(CGDirectDisplayID display);

// Keys of a mode dictionary; their values are numbers.
extern const CFStringRef kCGDisplayWidth;
extern const CFStringRef kCGDisplayHeight;
extern const CFStringRef kCGDisplayBitsPerPixel;

// Mode dictionaries belong to the display and live as long as the process;
// callers neither retain nor release them. Null for another display.
CFDictionaryRef CGDisplayCurrentMode(CGDirectDisplayID display);
// The mode of the smallest depth and then the smallest area that is at least
// as deep, wide and high as asked; the current mode when none is. exactMatch
// (may be null) tells whether all three were met exactly.
CFDictionaryRef CGDisplayBestModeForParameters(CGDirectDisplayID display, std::size_t bitsPerPixel,
                                               std::size_t width, std::size_t height,
                                               boolean_t* exactMatch);

// Capturing a captured display and releasing an uncaptured one succeed.
CGError CGDisplayCapture(CGDirectDisplayID display);
CGError CGDisplayRelease(CGDirectDisplayID display);
// The mode must be one of the display's; a real change tells the
// reconfiguration callbacks (begin, then set mode).
CGError CGDisplaySwitchToMode(CGDirectDisplayID display, CFDictionaryRef mode);

typedef std::uint32_t CGDisplayChangeSummaryFlags;
enum {
    kCGDisplayBeginConfigurationFlag = 1 << 0,
    kCGDisplayMovedFlag = 1 << 1,
    kCGDisplaySetMainFlag = 1 << 2,
    kCGDisplaySetModeFlag = 1 << 3
};
typedef void (*CGDisplayReconfigurationCallBack)(CGDirectDisplayID display,
                                                 CGDisplayChangeSummaryFlags flags, void* userInfo);
// A pair registered twice is called twice and must be removed twice.
// Removing waits for a call of that pair in progress on another thread.
CGError CGDisplayRegisterReconfigurationCallback(CGDisplayReconfigurationCallBack callback, void* userInfo);
CGError CGDisplayRemoveReconfigurationCallback(CGDisplayReconfigurationCallBack callback, void* userInfo);

typedef std::uint32_t CGDisplayFadeReservationToken;
typedef float CGDisplayFadeInterval;
typedef float CGDisplayReservationInterval;
typedef float CGDisplayBlendFraction;
const CGDisplayFadeReservationToken kCGDisplayFadeReservationInvalidToken = 0;
const CGDisplayBlendFraction kCGDisplayBlendNormal = 0.0f;
const CGDisplayBlendFraction kCGDisplayBlendSolidColor = 1.0f;
const CGDisplayReservationInterval kCGMaxDisplayReservationInterval = 15.0f;

// One reservation at a time: a second one fails with kCGErrorNoneAvailable.
// Intervals outside (0, 15] are refused.
CGError CGAcquireDisplayFadeReservation(CGDisplayReservationInterval seconds,
                                        CGDisplayFadeReservationToken* token);
// Sets the blend level to endBlend at once; the token must be the current
// reservation's.
CGError CGDisplayFade(CGDisplayFadeReservationToken token, CGDisplayFadeInterval duration,
                      CGDisplayBlendFraction startBlend, CGDisplayBlendFraction endBlend, float redBlend,
                      float greenBlend, float blueBlend, boolean_t synchronous);
// Ends the reservation and brings the display back to the normal blend.
CGError CGReleaseDisplayFadeReservation(CGDisplayFadeReservationToken token);

// The calls a test can make fail, for DisplayTesting::setFailure.
enum DisplayCall {
    DISPLAY_CALL_ACQUIRE_FADE_RESERVATION,
    DISPLAY_CALL_CAPTURE,
    DISPLAY_CALL_FADE,
    DISPLAY_CALL_RELEASE,
    DISPLAY_CALL_RELEASE_FADE_RESERVATION,
    DISPLAY_CALL_SWITCH_TO_MODE,
    DISPLAY_CALL__count
};

class DisplayTesting {
public:
    // Back to the start: the first mode (1440 x 900, 32 bits) current, not
    // captured, no reservation, normal blend, no injected failures. Callbacks
    // stay registered.
    static void reset();
    // Every later call of that kind fails with the error and changes
    // nothing, until cleared with kCGErrorSuccess.
    static void setFailure(DisplayCall call, CGError error);
    static bool isCaptured();
    static bool hasFadeReservation();
    // The blend level the last fade ended at: 0 normal, 1 solid colour.
    static float getFadeBlend();
    // Tells every registered callback of a configuration change: once with
    // kCGDisplayBeginConfigurationFlag, then with the flags.
    static void reconfigure(CGDisplayChangeSummaryFlags flags);
    static unsigned getReconfigurationCallbackCount();
    // The display's mode of that size and depth, or null.
    static CFDictionaryRef getMode(int width, int height, int bitsPerPixel);
    // Reads a mode dictionary; false for null or a dictionary without the keys.
    static bool getModeSize(CFDictionaryRef mode, int* width, int* height, int* bitsPerPixel);
};

#endif
