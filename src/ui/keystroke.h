/*
 * A plain value of a key code, a character and modifier bits; two strokes are equal only when all
 * three match.
 */
#ifndef UI_KEYSTROKE_H
#define UI_KEYSTROKE_H

namespace ui {

// A key with its character and modifier bits, as used for focus traversal.
class KeyStroke {
public:
    // The character comes before the modifiers here, but the fields are initialised in their
    // declared order: code, modifiers, character.
    KeyStroke(int keyCode, char keyChar, unsigned int modifiers)
        : m_keyCode(keyCode)
        , m_modifiers(modifiers)
        , m_keyChar(keyChar)
    {
    }

    int getKeyCode() const { return m_keyCode; }
    char getKeyChar() const { return m_keyChar; }
    unsigned int getModifiers() const { return m_modifiers; }

    bool operator==(const KeyStroke& other) const
    {
        // The same key with different modifiers or a different character is a different stroke.
        return m_keyCode == other.m_keyCode && m_keyChar == other.m_keyChar && m_modifiers == other.m_modifiers;
    }

    int m_keyCode;
    unsigned int m_modifiers;
    char m_keyChar;
};

}

#endif
