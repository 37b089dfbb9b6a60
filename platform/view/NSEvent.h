#ifndef PLATFORM_VIEW_NSEVENT_H
#define PLATFORM_VIEW_NSEVENT_H

#include "runloop/NSRunLoop.h"
#include "view/NSGeometry.h"

#include <cstdint>
#include <string>

class NSWindow;

// AppKit's input events, as a window's event queue holds them and
// NSWindow::sendEvent hands them to views. The factories return autoreleased
// events, as AppKit's do: make them inside an NSAutoreleasePool.

typedef unsigned long NSUInteger;
typedef long NSInteger;

enum NSEventType : NSUInteger {
    NSLeftMouseDown = 1,
    NSLeftMouseUp = 2,
    NSRightMouseDown = 3,
    NSRightMouseUp = 4,
    NSMouseMoved = 5,
    NSLeftMouseDragged = 6,
    NSRightMouseDragged = 7,
    NSMouseEntered = 8,
    NSMouseExited = 9,
    NSKeyDown = 10,
    NSKeyUp = 11,
    NSFlagsChanged = 12,
    NSScrollWheel = 22,
    NSOtherMouseDown = 25,
    NSOtherMouseUp = 26,
    NSOtherMouseDragged = 27
};

typedef unsigned long long NSEventMask;

// The mask of one event type.
inline NSEventMask NSEventMaskFromType(NSEventType type)
{
    return 1ull << type;
}

enum : NSEventMask {
    NSLeftMouseDownMask = 1ull << NSLeftMouseDown,
    NSLeftMouseUpMask = 1ull << NSLeftMouseUp,
    NSRightMouseDownMask = 1ull << NSRightMouseDown,
    NSRightMouseUpMask = 1ull << NSRightMouseUp,
    NSMouseMovedMask = 1ull << NSMouseMoved,
    NSLeftMouseDraggedMask = 1ull << NSLeftMouseDragged,
    NSRightMouseDraggedMask = 1ull << NSRightMouseDragged,
    NSMouseEnteredMask = 1ull << NSMouseEntered,
    NSMouseExitedMask = 1ull << NSMouseExited,
    NSKeyDownMask = 1ull << NSKeyDown,
    NSKeyUpMask = 1ull << NSKeyUp,
    NSFlagsChangedMask = 1ull << NSFlagsChanged,
    NSScrollWheelMask = 1ull << NSScrollWheel,
    NSOtherMouseDownMask = 1ull << NSOtherMouseDown,
    NSOtherMouseUpMask = 1ull << NSOtherMouseUp,
    NSOtherMouseDraggedMask = 1ull << NSOtherMouseDragged,
    NSAnyEventMask = ~0ull
};

// Modifier flags of an event.
enum : NSUInteger {
    NSAlphaShiftKeyMask = 1ul << 16,
    NSShiftKeyMask = 1ul << 17,
    NSControlKeyMask = 1ul << 18,
    NSAlternateKeyMask = 1ul << 19,
    NSCommandKeyMask = 1ul << 20,
    NSNumericPadKeyMask = 1ul << 21,
    NSHelpKeyMask = 1ul << 22,
    NSFunctionKeyMask = 1ul << 23
};

// The characters AppKit gives keys that have no character of their own
// (Unicode private use area).
enum : std::uint32_t {
    NSUpArrowFunctionKey = 0xF700,
    NSDownArrowFunctionKey = 0xF701,
    NSLeftArrowFunctionKey = 0xF702,
    NSRightArrowFunctionKey = 0xF703
};

class NSEvent : public NSObject {
public:
    // mouseEventWithType:location:modifierFlags:timestamp:windowNumber:
    // context:eventNumber:clickCount:pressure:, the window given directly.
    static NSEvent* mouseEventWithType(NSEventType type, NSPoint location, NSUInteger modifierFlags,
                                       NSTimeInterval timestamp, NSWindow* window, NSInteger clickCount);
    // keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:
    // characters:charactersIgnoringModifiers:isARepeat:keyCode:. Characters
    // are UTF-8.
    static NSEvent* keyEventWithType(NSEventType type, NSPoint location, NSUInteger modifierFlags,
                                     NSTimeInterval timestamp, NSWindow* window, const std::string& characters,
                                     const std::string& charactersIgnoringModifiers, bool isARepeat,
                                     unsigned short keyCode);
    // AppKit makes wheel events only from Quartz events; this stand-in makes
    // them directly.
    static NSEvent* scrollWheelEvent(NSPoint location, NSUInteger modifierFlags, NSTimeInterval timestamp,
                                     NSWindow* window, double deltaX, double deltaY);

    NSEventType type() const { return m_type; }
    NSPoint locationInWindow() const { return m_location; }
    NSUInteger modifierFlags() const { return m_modifierFlags; }
    NSTimeInterval timestamp() const { return m_timestamp; }
    // Not retained: the window that the event belongs to, or null.
    NSWindow* window() const { return m_window; }
    NSInteger clickCount() const { return m_clickCount; }
    double deltaX() const { return m_deltaX; }
    double deltaY() const { return m_deltaY; }
    unsigned short keyCode() const { return m_keyCode; }
    const std::string& characters() const { return m_characters; }
    const std::string& charactersIgnoringModifiers() const { return m_charactersIgnoringModifiers; }
    bool isARepeat() const { return m_isARepeat; }

protected:
    ~NSEvent() override;

private:
    NSEvent(NSEventType type, NSPoint location, NSUInteger modifierFlags, NSTimeInterval timestamp,
            NSWindow* window);

    NSEventType m_type;
    NSPoint m_location;
    NSUInteger m_modifierFlags;
    NSTimeInterval m_timestamp;
    NSWindow* m_window;
    NSInteger m_clickCount;
    double m_deltaX;
    double m_deltaY;
    unsigned short m_keyCode;
    std::string m_characters;
    std::string m_charactersIgnoringModifiers;
    bool m_isARepeat;
};

// [string dataUsingEncoding:NSASCIIStringEncoding allowLossyConversion:NO]
// for the UTF-8 strings of this layer: the bytes, or false (no data) when a
// character lies outside ASCII.
bool NSDataUsingASCIIEncoding(const std::string& string, std::string* data);

// UTF-8 of one Unicode character, for making key events.
std::string NSStringFromCharacter(std::uint32_t character);

#endif
