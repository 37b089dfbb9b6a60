#ifndef UI_SCROLLBARUI_H
#define UI_SCROLLBARUI_H

#include "ui/componentui.h"
#include "ui/rectangle.h"

namespace ui {

class ScrollBar;

// The scroll bar's look: a translucent red round knob on the bar's
// background, which is the track. Given another component, every
// operation stops the process.
class ScrollBarUi : public ComponentUi {
public:
    ScrollBarUi();
    ~ScrollBarUi() override;

    Dimension getMaximumSize(const Component& component) const override;
    Dimension getMinimumSize(const Component& component) const override;
    Dimension getPreferredSize(const Component& component) const override;
    void paint(Graphics& g, const Component& component) const override;

    // The knob in the bar's coordinates: the extent's share of the track,
    // at least 14 pixels (it may then reach past the end), at the value's
    // place. An empty range, or a bar without length, has the whole track
    // as its knob.
    Rectangle getKnobBounds(const ScrollBar& scrollBar) const;

    static bool isHorizontal(const ScrollBar& scrollBar);
    // Draws nothing for a knob 7 pixels or less across.
    static void paintKnob(Graphics& g, const Rectangle& bounds);
};

}

#endif
