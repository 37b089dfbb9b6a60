/*
 * Draws the text field and maps between character positions and x coordinates. Both mappings go
 * through getViewPosition, which measures the shown prefix (echo characters or the text) in the
 * field's font, adds TEXT_INSET and subtracts the field's scroll offset. getModelPosition
 * binary-searches those positions, and paint draws the caret, the selection and the text at them.
 * The height is fixed at 24, and the preferred width comes from the column count. TextField uses
 * getBorderSize and getPaddingSize to get the same inset that TEXT_INSET adds here.
 */
#include "ui/textfieldui.h"

#include "ui/clampint.h"
#include "ui/fontrenderer.h"
#include "ui/graphics.h"
#include "ui/textfield.h"
#include "util/assert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace ui {

namespace {

const int BORDER_WIDTH = 2;
const int PADDING_WIDTH = 1;
// Where the text starts, inside the left edge.
const int TEXT_INSET = BORDER_WIDTH + PADDING_WIDTH;
// Pixels per column in the preferred width. Example: 20 columns give 160 plus both borders, 164.
const int COLUMN_WIDTH = 8;
const int HEIGHT = 24;

const TextField& as_text_field(const Component& component)
{
    const TextField* textField = dynamic_cast<const TextField*>(&component);
    // A component that is not a TextField stops the process here.
    UTIL_ASSERT(0 != textField);
    return *textField;
}

// The first n characters as the field paints them.
std::string get_shown_text(const TextField& textField, int n)
{
    const char* text = textField.getText();
    UTIL_ASSERT(0 != text);
    const int length = static_cast<int>(strlen(text));
    // A position past the end is measured as the whole text.
    const std::string::size_type count = static_cast<std::string::size_type>(std::min(n, length));
    // One echo character per character, so the measured widths match what paint draws.
    return textField.isEchoCharSet() ? std::string(count, textField.getEchoChar()) : std::string(text, count);
}

}

TextFieldUi::TextFieldUi()
{
}

TextFieldUi::~TextFieldUi()
{
}

Dimension TextFieldUi::getMaximumSize(const Component& component) const
{
    // Called only for its type check.
    as_text_field(component);
    return Dimension(Dimension::MAX_WIDTH, HEIGHT);
}

Dimension TextFieldUi::getMinimumSize(const Component& component) const
{
    as_text_field(component);
    return Dimension(0, HEIGHT);
}

Dimension TextFieldUi::getPreferredSize(const Component& component) const
{
    const TextField& textField = as_text_field(component);
    // In doubles: a script's column count times 8 may not fit an int.
    return Dimension(static_cast<double>(textField.getColumnCount()) * COLUMN_WIDTH + 2 * BORDER_WIDTH,
                     static_cast<double>(HEIGHT));
}

void TextFieldUi::installUi(Component& component) const
{
    component.setBackgroundColor(Color(0.0f, 0.0f, 0.0f, 0.0f));
}

void TextFieldUi::paint(Graphics& g, const Component& component) const
{
    const TextField& textField = as_text_field(component);
    // In 64 bits: a script may give the field any width.
    const std::int64_t innerWidth = static_cast<std::int64_t>(textField.getWidth()) - 2 * BORDER_WIDTH;
    ComponentUi::paint(g, textField);
    g.setColor(Color(0.8f, 0.8f, 0.8f, 1.0f));
    g.drawRect(1, 1, clamp_to_int(innerWidth + 1), 21);
    if (textField.isEnabled()) {
        g.setColor(Color(0.3f, 0.3f, 0.3f, 1.0f));
        g.drawLine(1, 0, clamp_to_int(innerWidth + 2), 0);
    }
    g.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The white text box sits 2 pixels inside each edge and is 20 pixels tall within the 24.
    g.fillRect(2, 2, clamp_to_int(innerWidth), 20);
    if (textField.hasFocus()) {
        g.setColor(Color(0.72f, 0.84f, 0.97f, 0.8f));
        g.drawRect(0, 0, clamp_to_int(innerWidth + 4), 24);
        if (textField.hasSelection()) {
            const int start = getViewPosition(textField, textField.getSelectionStart());
            const int end = getViewPosition(textField, textField.getSelectionEnd());
            // The selection is filled in the focus-ring tint, since the colour is not changed
            // after the ring; the width is taken in 64 bits.
            g.fillRect(start, 2, clamp_to_int(static_cast<std::int64_t>(end) - start), 20);
        } else {
            const int caret = getViewPosition(textField, textField.getCaretPosition());
            g.setColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
            // The caret spans y 3 to 21, inside the white box.
            g.drawLine(caret, 3, caret, 21);
        }
    }
    // Clipping to the white box keeps scrolled text off the frame and the ring.
    g.clipRect(2, 2, clamp_to_int(innerWidth), 20);
    g.setColor(textField.isEnabled() ? textField.getForegroundColor() : Color(0.5f, 0.5f, 0.5f, 1.0f));
    const std::string shown = get_shown_text(textField, static_cast<int>(strlen(textField.getText())));
    const int height = g.getStringBounds(shown.c_str()).getHeight();
    // The text starts at position 0's view x, so the scroll offset shifts all of it left. Example:
    // a string height of 14 gives y 5, which centres it in the box that starts at y 2.
    g.drawString(shown.c_str(), getViewPosition(textField, 0), (20 - height) / 2 + 2);
}

int TextFieldUi::getViewPosition(const TextField& textField, int charNo) const
{
    UTIL_ASSERT(charNo >= 0);
    const std::string prefix = get_shown_text(textField, charNo);
    const int width = FontRenderer::getBounds(textField.getFont(), prefix.c_str()).getWidth();
    // Example: prefix width 40 and offset 10 give 33.
    return clamp_to_int(static_cast<std::int64_t>(width) + TEXT_INSET - textField.getScrollOffset());
}

int TextFieldUi::getModelPosition(const TextField& textField, int x) const
{
    const char* text = textField.getText();
    UTIL_ASSERT(0 != text);
    // The first position whose character's middle (halves measured as the
    // caret is drawn) lies at or right of x. The middles never decrease
    // along the text, so a binary search finds it.
    int low = 0;
    int high = static_cast<int>(strlen(text));
    // Example: "ab" with 8-pixel characters and offset 0 has positions 3, 11 and 19. For x 10, the
    // middle of b is 15, which is not below 10, so high becomes 1. The middle of a is 7, which is
    // below 10, so low becomes 1, placing the caret after a.
    while (low < high) {
        const int charNo = low + (high - low) / 2;
        const int left = getViewPosition(textField, charNo);
        const int right = getViewPosition(textField, charNo + 1);
        // The midpoint is taken in 64 bits, so right minus left cannot overflow.
        if (left + (static_cast<std::int64_t>(right) - left) / 2 >= x) {
            high = charNo;
        } else {
            low = charNo + 1;
        }
    }
    // An x beyond the last middle gives the text's length.
    return low;
}

Dimension TextFieldUi::getBorderSize() const
{
    // Together with the padding, this gives the same 3 pixels as TEXT_INSET.
    return Dimension(BORDER_WIDTH, BORDER_WIDTH);
}

Dimension TextFieldUi::getPaddingSize() const
{
    return Dimension(PADDING_WIDTH, 0);
}

}
