/*
 * Builds input events through three static factories. Each one calls the private constructor,
 * which zeroes every field that belongs to only one kind of event, then fills in the fields of its
 * own kind and autoreleases the result before returning it. Two string helpers for key events
 * follow: an ASCII-only copy and a UTF-8 encoder of one code point.
 */
#include "view/NSEvent.h"

// Fields that the shared arguments don't set start at zero, false or empty, so a key event reports
// clickCount 0 and a mouse event reports deltaX 0 and empty characters.
NSEvent::NSEvent(NSEventType type, NSPoint location, NSUInteger modifierFlags, NSTimeInterval timestamp,
                 NSWindow* window)
    : m_type(type)
    , m_location(location)
    , m_modifierFlags(modifierFlags)
    , m_timestamp(timestamp)
    , m_window(window)
    , m_clickCount(0)
    , m_deltaX(0)
    , m_deltaY(0)
    , m_keyCode(0)
    , m_isARepeat(false)
{
}

NSEvent::~NSEvent()
{
}

NSEvent* NSEvent::mouseEventWithType(NSEventType type, NSPoint location, NSUInteger modifierFlags,
                                     NSTimeInterval timestamp, NSWindow* window, NSInteger clickCount)
{
    NSEvent* event = new NSEvent(type, location, modifierFlags, timestamp, window);
    event->m_clickCount = clickCount;
    // The event is handed back autoreleased, so a caller that keeps it past the current pool must
    // retain it.
    event->autorelease();
    return event;
}

NSEvent* NSEvent::keyEventWithType(NSEventType type, NSPoint location, NSUInteger modifierFlags,
                                   NSTimeInterval timestamp, NSWindow* window, const std::string& characters,
                                   const std::string& charactersIgnoringModifiers, bool isARepeat,
                                   unsigned short keyCode)
{
    NSEvent* event = new NSEvent(type, location, modifierFlags, timestamp, window);
    event->m_characters = characters;
    event->m_charactersIgnoringModifiers = charactersIgnoringModifiers;
    event->m_isARepeat = isARepeat;
    event->m_keyCode = keyCode;
    event->autorelease();
    return event;
}

NSEvent* NSEvent::scrollWheelEvent(NSPoint location, NSUInteger modifierFlags, NSTimeInterval timestamp,
                                   NSWindow* window, double deltaX, double deltaY)
{
    NSEvent* event = new NSEvent(NSScrollWheel, location, modifierFlags, timestamp, window);
    event->m_deltaX = deltaX;
    event->m_deltaY = deltaY;
    event->autorelease();
    return event;
}

bool NSDataUsingASCIIEncoding(const std::string& string, std::string* data)
{
    for (char c : string) {
        // The cast is needed where char is signed, since a UTF-8 byte of 0x80 or more would
        // otherwise read as negative. On failure *data is left as it was.
        if (static_cast<unsigned char>(c) > 127) {
            return false;
        }
    }
    *data = string;
    return true;
}

// Picks 1 to 4 bytes by range. For example, 0xE9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9, and
// NSUpArrowFunctionKey 0xF700 gives EF 9C 80.
std::string NSStringFromCharacter(std::uint32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}
