#ifndef UI_SCROLLBAR_H
#define UI_SCROLLBAR_H

#include "ui/adjustable.h"
#include "ui/component.h"
#include "ui/enumerations.h"
#include "ui/listeners.h"

namespace ui {

class BoundedRangeModel;

// A scroll bar over a counted range model: a knob that can be dragged and a
// track that pages by the block increment; there are no arrow buttons, so
// the unit increment is only reported (the scroll pane's wheel uses it).
// Every change of the model, whoever made it, repaints the bar and becomes
// one ADJUSTMENT_TYPE_TRACK event. Without a model the bar reports zeros and
// ignores the range setters.
//
// A listener may drop the last reference to the bar, or replace its model,
// while it is being told: the bar and the model that notifies stay alive
// until the notification returns. Main thread only.
class ScrollBar : public Adjustable, public ChangeListener, public Component {
public:
    // A new model with the given range, which the bar alone holds.
    ScrollBar(Orientation orientation, int value, int extent, int minimum, int maximum);
    ~ScrollBar() override;

    BoundedRangeModel* getModel() const;
    // Null is allowed. No event and no repaint.
    void setModel(BoundedRangeModel* model);

    int getBlockIncrement() const override;
    int getMaximum() const override;
    int getMinimum() const override;
    Orientation getOrientation() const override;
    int getUnitIncrement() const override;
    int getValue() const override;
    int getVisibleAmount() const override;
    // The increments store any value.
    void setBlockIncrement(int increment) override;
    void setMaximum(int maximum) override;
    void setMinimum(int minimum) override;
    void setUnitIncrement(int increment) override;
    void setValue(int value) override;
    void setVisibleAmount(int amount) override;

    // The increment for SCROLL_DIRECTION_DOWN, its negation (held within an
    // int) for SCROLL_DIRECTION_UP.
    int getBlockIncrement(ScrollDirection direction) const;
    int getUnitIncrement(ScrollDirection direction) const;
    void setOrientation(Orientation orientation);
    void setValues(int value, int extent, int minimum, int maximum);
    bool isValueAdjusting() const;
    void setValueAdjusting(bool valueAdjusting);

    // Hears the model.
    void stateChanged(ChangeEvent& event) override;

protected:
    void processMouseEvent(MouseEvent& e) override;
    void processMouseMotionEvent(MouseEvent& e) override;

private:
    // The event's x for a horizontal bar, its y for a vertical one.
    int getPointerPosition(const MouseEvent& e) const;

    BoundedRangeModel* m_model;
    Orientation m_orientation;
    int m_blockIncrement;
    int m_unitIncrement;
    int m_dragStartPosition;
    int m_dragStartValue;
    bool m_dragging;
};

}

#endif
