/*
 * Extends the text component with a horizontal scroll offset, caret-following scrolling, caret
 * placement by the mouse and an action on Return. Every pixel measure comes from the installed
 * delegate when it is a TextFieldUi. Without one, the scroll offset is only floored at 0, the
 * caret does not scroll and mouse events are ignored. Because setCaretPosition is virtual, the
 * base class's edits also pass through the override here, so typing keeps the caret in view.
 */
#include "ui/textfield.h"

#include "ui/clampint.h"
#include "ui/initialize.h"
#include "ui/textfieldui.h"
#include "ui/uimanager.h"
#include "util/assert.h"
#include "util/ref.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ui {

namespace {

// The Mac virtual key code for Return.
const int KEY_RETURN = 0x24;
const char CARRIAGE_RETURN = 13;
const char LINE_FEED = 10;

bool is_line_break(char c)
{
    return CARRIAGE_RETURN == c || LINE_FEED == c;
}

}

TextField::TextField(const char* text, int nColumns)
    : TextComponent(0, text)
    , m_columnCount(nColumns)
    , m_scrollOffset(0)
    , m_echoChar(0)
{
    UTIL_ASSERT(nColumns >= 0);
    UiManager* uiManager = GetUiManager();
    // Without a UI manager no delegate is set, and the pixel-based steps below fall back as above.
    if (0 != uiManager) {
        setUi(uiManager->getUi(*this));
    }
}

TextField::~TextField()
{
}

int TextField::getColumnCount() const
{
    return m_columnCount;
}

void TextField::setColumnCount(int nColumns)
{
    UTIL_ASSERT(nColumns >= 0);
    m_columnCount = nColumns;
}

char TextField::getEchoChar() const
{
    return m_echoChar;
}

void TextField::setEchoChar(char echoChar)
{
    m_echoChar = echoChar;
}

bool TextField::isEchoCharSet() const
{
    return 0 != m_echoChar;
}

int TextField::getScrollOffset() const
{
    return m_scrollOffset;
}

void TextField::setScrollOffset(int offset)
{
    int newOffset = offset;
    const TextFieldUi* ui = dynamic_cast<const TextFieldUi*>(getUi());
    if (0 != ui) {
        // In 64 bits: a script may give the field any width.
        const std::int64_t textWidth =
            static_cast<std::int64_t>(ui->getViewPosition(*this, static_cast<int>(strlen(getText())))) -
            ui->getViewPosition(*this, 0);
        const std::int64_t inset = clamp_to_int(ui->getBorderSize().width + ui->getPaddingSize().width);
        const std::int64_t room = static_cast<std::int64_t>(getWidth()) - 2 * inset;
        // Example: text 200 pixels wide, field 100 wide and inset 3 give room 94 and a limit of
        // 106, so 150 becomes 106.
        newOffset = clamp_to_int(std::min<std::int64_t>(newOffset, std::max<std::int64_t>(0, textWidth - room)));
    }
    newOffset = std::max(newOffset, 0);
    if (newOffset == m_scrollOffset) {
        return;
    }
    m_scrollOffset = newOffset;
    repaint();
}

void TextField::setCaretPosition(int position)
{
    TextComponent::setCaretPosition(position);
    const TextFieldUi* ui = dynamic_cast<const TextFieldUi*>(getUi());
    if (0 == ui) {
        return;
    }
    const int caret = getCaretPosition();
    const int x = ui->getViewPosition(*this, caret);
    const std::int64_t inset = clamp_to_int(ui->getBorderSize().width + ui->getPaddingSize().width);
    // A caret x between the two insets is visible, so nothing scrolls.
    if (inset <= x && x <= getWidth() - inset) {
        return;
    }
    // Brings character k to the left edge of the text, which leaves the
    // caret about half the columns into the field.
    const int k = std::max(caret - m_columnCount / 2, 0);
    // The view position of k already subtracts the current offset, so adding the offset back and
    // removing the inset (equal to TEXT_INSET) gives the width of the first k characters; that
    // offset puts character k at the text's left edge, and setScrollOffset then caps it.
    setScrollOffset(clamp_to_int(std::max<std::int64_t>(m_scrollOffset - inset + ui->getViewPosition(*this, k), 0)));
}

void TextField::addActionListener(ActionListener* listener)
{
    m_actionListeners.addListener(listener);
}

void TextField::removeActionListener(const ActionListener* listener)
{
    m_actionListeners.removeListener(listener);
}

bool TextField::isActionListener(const ActionListener* listener) const
{
    return m_actionListeners.containsListener(listener);
}

void TextField::notifyActionEvent()
{
    // The reference is dropped when self leaves scope, after every listener has run.
    const util::Ref<TextField> self = util::retained(this);
    ActionEvent event(this, 0.0, 0, getText());
    m_actionListeners.notify(&ActionListener::actionPerformed, event);
}

void TextField::processKeyEvent(KeyEvent& e)
{
    // Anything that is neither a line-break character nor the Return key goes to the base class;
    // Return's press and release stop here, so the base class never inserts them.
    if (!is_line_break(e.getKeyChar()) && KEY_RETURN != e.getKeyCode()) {
        TextComponent::processKeyEvent(e);
        return;
    }
    // The native view sends Return as a press, a typed carriage return and
    // a release: the typed event alone is the action.
    if (KEY_EVENT_TYPE_TYPED == e.getId() && is_line_break(e.getKeyChar()) && isEnabled()) {
        notifyActionEvent();
    }
}

void TextField::processMouseEvent(MouseEvent& e)
{
    // Only presses place the caret; drags come through processMouseMotionEvent.
    if (MOUSE_EVENT_TYPE_PRESSED != e.getId()) {
        return;
    }
    const TextFieldUi* ui = dynamic_cast<const TextFieldUi*>(getUi());
    if (0 == ui) {
        return;
    }
    const int p = ui->getModelPosition(*this, e.getX());
    if (e.isShiftDown()) {
        // Shift-click moves only the caret, extending the selection from the mark.
        moveCaretPosition(p);
    } else {
        // This is the override, so a click near an edge also scrolls.
        setCaretPosition(p);
    }
}

void TextField::processMouseMotionEvent(MouseEvent& e)
{
    if (MOUSE_EVENT_TYPE_DRAGGED != e.getId()) {
        return;
    }
    const TextFieldUi* ui = dynamic_cast<const TextFieldUi*>(getUi());
    if (0 == ui) {
        return;
    }
    const int x = e.getX();
    moveCaretPosition(ui->getModelPosition(*this, x));
    // Dragging past either edge scrolls by the overshoot.
    if (x <= 0) {
        // x is 0 or negative here. Example: offset 30 and x -5 give 25; setScrollOffset floors the
        // result at 0.
        setScrollOffset(m_scrollOffset + x);
    } else if (x >= getWidth()) {
        // The sum is taken in 64 bits and clamped, and setScrollOffset then caps it at the
        // overhang.
        setScrollOffset(clamp_to_int(static_cast<std::int64_t>(m_scrollOffset) + x - getWidth()));
    }
}

}
