#include "ui/keystate.h"

#include "util/assert.h"

namespace ui {

bool KeyState::getBit(int keyCode) const
{
    // Scripts can pass any number: reading outside the 16 bytes would read
    // beyond the object.
    UTIL_ASSERT(0 <= keyCode && keyCode < 128);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_keys);
    return 0 != (bytes[keyCode / 8] & (1u << (keyCode % 8)));
}

bool KeyState::isPressed(int keyCode) const
{
    return getBit(keyCode);
}

bool KeyState::isChanged(const KeyState& other, int keyCode) const
{
    return getBit(keyCode) != other.getBit(keyCode);
}

}
