/*
 * Holds the keys down as sixteen atomic bytes, one bit per code, which setKeyDown sets or clears,
 * releaseAllKeys zeroes and GetKeys copies into the caller's map.
 */
#include "keyboard/GetKeys.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<std::uint8_t> g_keys[16];

}

void GetKeys(KeyMap theKeys)
{
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) {
        bytes[i] = g_keys[i].load(std::memory_order_relaxed);
    }
    memcpy(theKeys, bytes, sizeof(bytes));
}

void KeyboardState::setKeyDown(int keyCode, bool down)
{
    if (keyCode < 0 || keyCode > 127) {
        return;
    }
    // Key 10, for example, is bit 2 of byte 1.
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (keyCode % 8));
    if (down) {
        g_keys[keyCode / 8].fetch_or(bit, std::memory_order_relaxed);
    } else {
        g_keys[keyCode / 8].fetch_and(static_cast<std::uint8_t>(~bit), std::memory_order_relaxed);
    }
}

void KeyboardState::releaseAllKeys()
{
    for (int i = 0; i < 16; ++i) {
        g_keys[i].store(0, std::memory_order_relaxed);
    }
}
