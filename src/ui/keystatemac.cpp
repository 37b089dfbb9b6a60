/*
 * Fills each snapshot from the platform's GetKeys, with compile-time checks that its key map has
 * the same size and word type as m_keys.
 */
#include "ui/keystate.h"

#include "keyboard/GetKeys.h"

#include <type_traits>

namespace ui {

KeyState::KeyState()
{
    static_assert(sizeof(KeyMap) == sizeof(m_keys), "the key map is 16 bytes");
    static_assert(std::is_same<std::remove_extent<KeyMap>::type, unsigned int>::value,
                  "the key map's words are unsigned ints");
    GetKeys(m_keys);
}

}
