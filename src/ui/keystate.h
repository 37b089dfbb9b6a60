#ifndef UI_KEYSTATE_H
#define UI_KEYSTATE_H

namespace ui {

// A snapshot of the keyboard: 128 keys by Mac virtual key code; key k is bit
// k % 8 of byte k / 8 of the map. A new snapshot needs a new object.
class KeyState {
public:
    KeyState();

    // Key codes run from 0 to 127.
    bool isPressed(int keyCode) const;
    // True when the key differs between the other snapshot and this one.
    bool isChanged(const KeyState& other, int keyCode) const;

private:
    bool getBit(int keyCode) const;

    unsigned int m_keys[4];
};

}

#endif
