#ifndef PLATFORM_KEYBOARD_GETKEYS_H
#define PLATFORM_KEYBOARD_GETKEYS_H

#include <cstdint>

// The keyboard map: 128 keys by Mac virtual key code, as four 32-bit words
// whose bytes are laid out so that key k is bit k % 8 of byte k / 8.
typedef std::uint32_t KeyMap[4];

// Copies the keys held now.
void GetKeys(KeyMap theKeys);

// The keys held, kept from the key-down and key-up events that windows are
// sent; tests set them directly. Codes outside 0..127 are ignored.
class KeyboardState {
public:
    static void setKeyDown(int keyCode, bool down);
    static void releaseAllKeys();
};

#endif
