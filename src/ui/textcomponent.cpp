/*
 * Holds a heap copy of one line of text plus two byte positions, caret and mark, whose smaller and
 * larger bound the selection. Every edit builds a new string with util::replace, installs it
 * through setText, which clamps caret and mark to the new length, and then places the caret
 * through the virtual setCaretPosition, so a subclass override sees every edit. Key presses map
 * Delete, forward delete, the arrows and the clipboard shortcuts onto these edits, and typed
 * characters go through replaceSelection. The selection setters clamp their input and keep the
 * start at or below the end.
 */
#include "ui/textcomponent.h"

#include "ui/clipboard.h"
#include "util/assert.h"
#include "util/string.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

// Mac virtual key codes.
const int KEY_DELETE = 0x33;
const int KEY_FORWARD_DELETE = 0x75;
const int KEY_LEFT = 0x7B;
const int KEY_RIGHT = 0x7C;

// Null becomes the empty text; strdup allocates with malloc, which matches the free in the
// destructor and in setText.
char* duplicate(const char* text)
{
    char* copy = strdup(0 != text ? text : "");
    UTIL_ASSERT(0 != copy);
    return copy;
}

}

TextComponent::TextComponent(Container* parent, const char* text)
    : Component(parent)
    , m_text(duplicate(text))
    , m_caret(0)
    , m_mark(0)
{
    setFocusable(true);
}

TextComponent::~TextComponent()
{
    free(m_text);
}

void TextComponent::copy() const
{
    // Without a selection the pasteboard keeps what the user put there.
    if (!hasSelection()) {
        return;
    }
    char* selection = getSelectedText();
    Clipboard::setText(selection);
    free(selection);
}

void TextComponent::cut()
{
    if (!hasSelection()) {
        return;
    }
    copy();
    // The copy has to run first: removeText collapses the selection onto its start.
    removeText(getSelectionStart(), getSelectionEnd() - getSelectionStart());
}

int TextComponent::getCaretPosition() const
{
    return m_caret;
}

char* TextComponent::getSelectedText() const
{
    const int start = getSelectionStart();
    // Example: caret 5 and mark 2 give start 2 and n 3; calloc zeroes the fourth byte, which ends
    // the string. Without a selection n is 0 and the result is "".
    const int n = getSelectionEnd() - start;
    char* selection = static_cast<char*>(calloc(n + 1, 1));
    UTIL_ASSERT(0 != selection);
    memcpy(selection, m_text + start, n);
    return selection;
}

int TextComponent::getSelectionEnd() const
{
    return std::max(m_caret, m_mark);
}

int TextComponent::getSelectionStart() const
{
    return std::min(m_caret, m_mark);
}

const char* TextComponent::getText() const
{
    return m_text;
}

bool TextComponent::hasSelection() const
{
    return m_caret != m_mark;
}

void TextComponent::moveCaretPosition(int position)
{
    // The mark stays put. Example: length 5, mark 1, position 9 gives caret 5 and selection 1..5.
    const int p = std::max(0, std::min(position, getLength()));
    if (p == m_caret) {
        return;
    }
    m_caret = p;
    repaint();
}

void TextComponent::paste()
{
    char* pasted = Clipboard::getText();
    // One line: the text up to its first line break.
    pasted[strcspn(pasted, "\r\n")] = 0;
    replaceSelection(pasted);
    free(pasted);
}

void TextComponent::select(int start, int end)
{
    // Start before end. Example: caret and mark 0, length 10, select(4, 6): the start of 4 lies
    // past the end of 0, so both become 4; then the end becomes 6 on the caret.
    setSelectionStart(start);
    setSelectionEnd(end);
}

void TextComponent::selectAll()
{
    select(0, getLength());
}

void TextComponent::setCaretPosition(int position)
{
    const int p = std::max(0, std::min(position, getLength()));
    if (p == m_caret && p == m_mark) {
        return;
    }
    m_caret = p;
    m_mark = p;
    repaint();
}

void TextComponent::setSelectionEnd(int position)
{
    // The end is floored at the start. Example: selection 3..7 and setSelectionEnd(1) give p 3,
    // which collapses the selection at 3.
    const int p = std::max(getSelectionStart(), std::min(position, getLength()));
    if (p == getSelectionEnd()) {
        return;
    }
    // The end is held by the caret when caret and mark are equal.
    (m_caret >= m_mark ? m_caret : m_mark) = p;
    repaint();
}

void TextComponent::setSelectionStart(int position)
{
    const int p = std::max(0, std::min(position, getLength()));
    if (p == getSelectionStart()) {
        return;
    }
    const int end = getSelectionEnd();
    if (p > end) {
        // select(start, end) relies on the selection end not lying below
        // the start it has just set.
        m_caret = p;
        m_mark = p;
    } else {
        // The start is held by the mark when caret and mark are equal.
        (m_caret < m_mark ? m_caret : m_mark) = p;
    }
    repaint();
}

void TextComponent::setText(const char* text)
{
    const char* newText = 0 != text ? text : "";
    // Equal text changes nothing: caret, mark and paint stay as they are.
    if (0 == strcmp(newText, m_text)) {
        return;
    }
    // Copy before freeing: the new text may lie inside the current one.
    char* copy = duplicate(newText);
    free(m_text);
    m_text = copy;
    const int length = getLength();
    // Clamping keeps both positions within the text for getSelectedText's memcpy.
    m_caret = std::min(m_caret, length);
    m_mark = std::min(m_mark, length);
    repaint();
}

void TextComponent::processKeyEvent(KeyEvent& e)
{
    const bool editable = isEnabled();
    // Typed events insert text, presses edit and move, and all other events are ignored.
    if (KEY_EVENT_TYPE_TYPED == e.getId()) {
        // Command-X and its kin acted on their press; their letter is no
        // text.
        if (editable && 0 == (e.getModifiers() & (EVENT_MODIFIER_META | EVENT_MODIFIER_CONTROL))) {
            const char typed[2] = {e.getKeyChar(), 0};
            replaceSelection(typed);
        }
        return;
    }
    if (KEY_EVENT_TYPE_PRESSED != e.getId()) {
        return;
    }
    const int length = getLength();
    switch (e.getKeyCode()) {
    case KEY_DELETE:
        if (!editable) {
            break;
        }
        if (hasSelection()) {
            removeText(getSelectionStart(), getSelectionEnd() - getSelectionStart());
        } else if (m_caret - 1 >= 0 && m_caret - 1 < length) {
            removeText(m_caret - 1, 1);
        }
        break;
    case KEY_FORWARD_DELETE:
        if (!editable) {
            break;
        }
        if (hasSelection()) {
            removeText(getSelectionStart(), getSelectionEnd() - getSelectionStart());
        } else if (m_caret < length) {
            removeText(m_caret, 1);
        }
        break;
    case KEY_LEFT:
        if (e.isShiftDown()) {
            moveCaretPosition(m_caret - 1);
        } else if (hasSelection()) {
            // Without Shift, Left collapses onto the selection's start instead of stepping past
            // it. Example: selection 2..5 leaves caret and mark at 2.
            setCaretPosition(getSelectionStart());
        } else {
            // At 0 the clamp keeps the caret at 0, and setCaretPosition returns without
            // repainting.
            setCaretPosition(m_caret - 1);
        }
        break;
    case KEY_RIGHT:
        if (e.isShiftDown()) {
            moveCaretPosition(m_caret + 1);
        } else if (hasSelection()) {
            setCaretPosition(getSelectionEnd());
        } else {
            setCaretPosition(m_caret + 1);
        }
        break;
    default:
        // Copy does not depend on editability.
        if (e.isCopy()) {
            copy();
        } else if (e.isCut() && editable) {
            cut();
        } else if (e.isPaste() && editable) {
            paste();
        }
        break;
    }
}

int TextComponent::getLength() const
{
    return static_cast<int>(strlen(m_text));
}

void TextComponent::replaceSelection(const char* text)
{
    const int start = getSelectionStart();
    // The start is read before setText; util::replace removes the selection's bytes and inserts
    // the text in their place.
    char* newText = util::replace(m_text, start, getSelectionEnd() - start, text);
    setText(newText);
    free(newText);
    // Example: "abcdef", selection 1..4, text "XY" gives "aXYef" with caret 3.
    setCaretPosition(start + static_cast<int>(strlen(text)));
}

void TextComponent::removeText(int start, int n)
{
    char* newText = util::replace(m_text, start, n, "");
    setText(newText);
    free(newText);
    setCaretPosition(start);
}

}
