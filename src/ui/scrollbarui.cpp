/*
 * Sizes and paints a scroll bar. Each entry point first checks through as_scroll_bar that the
 * component is a ScrollBar. The three size queries derive from the fixed track constants plus the
 * bar's insets along its orientation. paint draws the base component look, then the knob that
 * getKnobBounds places from the bar's range, extent and value. No state is kept between calls.
 */
#include "ui/scrollbarui.h"

#include "ui/graphics.h"
#include "ui/scrollbar.h"
#include "util/assert.h"

#include <cstdint>

namespace ui {

namespace {

// The dynamic_cast yields null for any component that is not a ScrollBar, and the assertion then
// stops the process, so callers never receive a reference made from null.
const ScrollBar& as_scroll_bar(const Component& component)
{
    const ScrollBar* scrollBar = dynamic_cast<const ScrollBar*>(&component);
    UTIL_ASSERT(0 != scrollBar);
    return *scrollBar;
}

// Bar thickness and track lengths without insets.
const int THICKNESS = 12;
const int PREFERRED_LENGTH = 40;
const int MINIMUM_LENGTH = 24;
// A knob shorter than 15 pixels is made 14 long.
const int SHORT_KNOB = 15;
const int MINIMUM_KNOB_SIZE = 14;
// Knobs this thin or thinner are not painted.
const int MAXIMUM_HIDDEN_KNOB = 7;

}

ScrollBarUi::ScrollBarUi()
{
}

ScrollBarUi::~ScrollBarUi()
{
}

// Only the length is unbounded; the thickness stays at the preferred one, insets included.
Dimension ScrollBarUi::getMaximumSize(const Component& component) const
{
    const ScrollBar& scrollBar = as_scroll_bar(component);
    const Dimension preferred = getPreferredSize(scrollBar);
    return isHorizontal(scrollBar) ? Dimension(Dimension::MAX_WIDTH, preferred.height)
                                   : Dimension(preferred.width, Dimension::MAX_HEIGHT);
}

Dimension ScrollBarUi::getMinimumSize(const Component& component) const
{
    const ScrollBar& scrollBar = as_scroll_bar(component);
    const Insets insets = scrollBar.getInsets();
    const Dimension preferred = getPreferredSize(scrollBar);
    // In doubles: a script may set any border.
    return isHorizontal(scrollBar)
               ? Dimension(static_cast<double>(MINIMUM_LENGTH) + insets.left + insets.right, preferred.height)
               : Dimension(preferred.width, static_cast<double>(MINIMUM_LENGTH) + insets.top + insets.bottom);
}

// For example, a horizontal bar with insets of 2 on every side prefers 44 by 16, and a vertical
// one 16 by 44.
Dimension ScrollBarUi::getPreferredSize(const Component& component) const
{
    const ScrollBar& scrollBar = as_scroll_bar(component);
    const Insets insets = scrollBar.getInsets();
    const double horizontal = static_cast<double>(insets.left) + insets.right;
    const double vertical = static_cast<double>(insets.top) + insets.bottom;
    return isHorizontal(scrollBar) ? Dimension(PREFERRED_LENGTH + horizontal, THICKNESS + vertical)
                                   : Dimension(THICKNESS + horizontal, PREFERRED_LENGTH + vertical);
}

void ScrollBarUi::paint(Graphics& g, const Component& component) const
{
    const ScrollBar& scrollBar = as_scroll_bar(component);
    // The base look goes first so that the knob lands on top of the track.
    ComponentUi::paint(g, scrollBar);
    paintKnob(g, getKnobBounds(scrollBar));
}

Rectangle ScrollBarUi::getKnobBounds(const ScrollBar& scrollBar) const
{
    const bool horizontal = isHorizontal(scrollBar);
    const int length = horizontal ? scrollBar.getWidth() : scrollBar.getHeight();
    const std::int64_t range = static_cast<std::int64_t>(scrollBar.getMaximum()) - scrollBar.getMinimum();
    int position = 0;
    int size = length;
    // Without a range or a length the scale is not finite: the knob is the
    // whole track.
    if (range > 0 && length > 0) {
        // Worked example: a 200-pixel track, minimum 0, maximum 1000, extent 100 and value 500
        // give a scale of 0.2, so a knob of 20 pixels at 100; an extent of 50 would give 10, which
        // becomes 14.
        const double scale = length / static_cast<double>(range);
        // The model keeps extent <= range and value - minimum <= range -
        // extent, so both products lie within the track.
        size = static_cast<int>(scrollBar.getVisibleAmount() * scale);
        if (size < SHORT_KNOB) {
            size = MINIMUM_KNOB_SIZE;
        }
        position = static_cast<int>((static_cast<std::int64_t>(scrollBar.getValue()) - scrollBar.getMinimum()) * scale);
    }
    return horizontal ? Rectangle(position, 0, size, scrollBar.getHeight())
                      : Rectangle(0, position, scrollBar.getWidth(), size);
}

// Any orientation other than horizontal is treated as vertical.
bool ScrollBarUi::isHorizontal(const ScrollBar& scrollBar)
{
    return ORIENT_HORIZONTAL == scrollBar.getOrientation();
}

void ScrollBarUi::paintKnob(Graphics& g, const Rectangle& bounds)
{
    if (bounds.getWidth() <= MAXIMUM_HIDDEN_KNOB || bounds.getHeight() <= MAXIMUM_HIDDEN_KNOB) {
        return;
    }
    g.setColor(Color(1.0f, 0.0f, 0.0f, 0.8f));
    g.fillRoundRect(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), 4, 4);
}

}
