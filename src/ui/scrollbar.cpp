/*
 * Implements a scroll bar whose range lives in a BoundedRangeModel it listens to: the range
 * getters and setters forward to the model, while the increments, the orientation and the drag
 * state belong to the bar. A press on the track before or after the knob pages by the block
 * increment, a press on the knob starts a drag, and each drag event turns the pointer's distance
 * from the press into a value through the range per pixel of bar length. Every model change
 * reaches stateChanged, which repaints and reports the adjustment.
 */
#include "ui/scrollbar.h"

#include "ui/boundedrangemodel.h"
#include "ui/clampint.h"
#include "ui/initialize.h"
#include "ui/scrollbarui.h"
#include "ui/widgetfields.h"
#include "ui/uimanager.h"
#include "util/assert.h"
#include "util/ref.h"

#include <cstdint>

namespace ui {

namespace {

// Any direction other than up or down trips the assertion and yields 0.
int increment_for(int increment, ScrollDirection direction)
{
    switch (direction) {
    case SCROLL_DIRECTION_DOWN:
        return increment;
    case SCROLL_DIRECTION_UP:
        // -INT_MIN is no int.
        return clamp_to_int(-static_cast<std::int64_t>(increment));
    default:
        break;
    }
    UTIL_ASSERT(0);
    return 0;
}

}

ScrollBar::ScrollBar(Orientation orientation, int value, int extent, int minimum, int maximum)
    : Component(0)
    , m_model(0)
    , m_orientation(orientation)
    , m_blockIncrement(5)
    , m_unitIncrement(1)
    , m_dragStartPosition(0)
    , m_dragStartValue(0)
    , m_dragging(false)
{
    UTIL_ASSERT(orientation < ORIENT__count);
    const util::Ref<BoundedRangeModel> model = util::adopt(new BoundedRangeModel());
    // The range is set before setModel, while the bar is not yet listening, so construction raises
    // no stateChanged.
    model->setRangeProperties(value, extent, minimum, maximum, false);
    setModel(model.get());
    UiManager* uiManager = GetUiManager();
    // Without a UI manager no UI is set; if getUi then answers null, presses do nothing.
    if (0 != uiManager) {
        setUi(uiManager->getUi(UI_TYPE_SCROLL_BAR));
    }
}

ScrollBar::~ScrollBar()
{
    // Passing null goes through the same replacement path as any other model change before the bar
    // is gone.
    setModel(0);
}

BoundedRangeModel* ScrollBar::getModel() const
{
    return m_model;
}

void ScrollBar::setModel(BoundedRangeModel* model)
{
    replace_listened_model(m_model, model, this);
}

int ScrollBar::getBlockIncrement() const
{
    return m_blockIncrement;
}

int ScrollBar::getMaximum() const
{
    // Without a model each range getter answers 0.
    return 0 != m_model ? m_model->getMaximum() : 0;
}

int ScrollBar::getMinimum() const
{
    return 0 != m_model ? m_model->getMinimum() : 0;
}

Orientation ScrollBar::getOrientation() const
{
    return m_orientation;
}

int ScrollBar::getUnitIncrement() const
{
    return m_unitIncrement;
}

int ScrollBar::getValue() const
{
    return 0 != m_model ? m_model->getValue() : 0;
}

int ScrollBar::getVisibleAmount() const
{
    return 0 != m_model ? m_model->getExtent() : 0;
}

void ScrollBar::setBlockIncrement(int increment)
{
    // Stored unchecked: a negative block increment makes a press before the knob raise the value.
    m_blockIncrement = increment;
}

void ScrollBar::setMaximum(int maximum)
{
    if (0 != m_model) {
        m_model->setMaximum(maximum);
    }
}

void ScrollBar::setMinimum(int minimum)
{
    if (0 != m_model) {
        m_model->setMinimum(minimum);
    }
}

void ScrollBar::setUnitIncrement(int increment)
{
    m_unitIncrement = increment;
}

void ScrollBar::setValue(int value)
{
    if (0 != m_model) {
        m_model->setValue(value);
    }
}

void ScrollBar::setVisibleAmount(int amount)
{
    if (0 != m_model) {
        m_model->setExtent(amount);
    }
}

int ScrollBar::getBlockIncrement(ScrollDirection direction) const
{
    return increment_for(m_blockIncrement, direction);
}

int ScrollBar::getUnitIncrement(ScrollDirection direction) const
{
    return increment_for(m_unitIncrement, direction);
}

void ScrollBar::setOrientation(Orientation orientation)
{
    if (orientation == m_orientation) {
        return;
    }
    m_orientation = orientation;
    // Orientation changes the bar's shape, so layout is redone before the repaint.
    revalidate();
    repaint();
}

void ScrollBar::setValues(int value, int extent, int minimum, int maximum)
{
    if (0 != m_model) {
        m_model->setRangeProperties(value, extent, minimum, maximum, false);
    }
}

bool ScrollBar::isValueAdjusting() const
{
    return 0 != m_model && m_model->isValueAdjusting();
}

void ScrollBar::setValueAdjusting(bool valueAdjusting)
{
    if (0 != m_model) {
        m_model->setValueAdjusting(valueAdjusting);
    }
}

void ScrollBar::stateChanged(ChangeEvent&)
{
    // An adjustment listener may drop the bar or replace its model.
    const util::Ref<ScrollBar> self = util::retained(this);
    // The value and the adjusting flag are read after the repaint, from whatever model is current
    // then.
    repaint();
    notifyAdjustmentEvent(ADJUSTMENT_TYPE_TRACK, getValue(), isValueAdjusting());
}

void ScrollBar::processMouseEvent(MouseEvent& e)
{
    const unsigned int id = e.getId();
    // A release ends a drag wherever it happens; events other than press and release are ignored.
    if (MOUSE_EVENT_TYPE_RELEASED == id) {
        m_dragging = false;
        return;
    }
    if (MOUSE_EVENT_TYPE_PRESSED != id) {
        return;
    }
    const ScrollBarUi* ui = dynamic_cast<const ScrollBarUi*>(getUi());
    if (0 == ui) {
        return;
    }
    const Rectangle knob = ui->getKnobBounds(*this);
    const int p = getPointerPosition(e);
    const bool horizontal = ORIENT_HORIZONTAL == m_orientation;
    // The knob edges become doubles so that the end sum cannot overflow int.
    const double knobStart = horizontal ? knob.x : knob.y;
    const double knobEnd = knobStart + (horizontal ? knob.width : knob.height);
    // For a knob from 40 to 60 and a block increment of 5, a press at 30 lowers the value by 5,
    // one at 70 raises it by 5, and one at 40, 50 or 60 starts a drag.
    if (p < knobStart) {
        // The 64-bit difference saturates, so INT_MIN minus 5 reaches the model as INT_MIN.
        setValue(clamp_to_int(static_cast<std::int64_t>(getValue()) - m_blockIncrement));
    } else if (p > knobEnd) {
        setValue(clamp_to_int(static_cast<std::int64_t>(getValue()) + m_blockIncrement));
    } else {
        // Each later drag is measured from this press, not from the previous drag event, so
        // rounding does not build up.
        m_dragStartPosition = p;
        m_dragStartValue = getValue();
        m_dragging = true;
    }
}

void ScrollBar::processMouseMotionEvent(MouseEvent& e)
{
    if (MOUSE_EVENT_TYPE_DRAGGED != e.getId() || !m_dragging) {
        return;
    }
    const int length = ORIENT_HORIZONTAL == m_orientation ? getWidth() : getHeight();
    // In 64 bits because INT_MAX minus INT_MIN does not fit an int; the extent is not subtracted.
    const std::int64_t range = static_cast<std::int64_t>(getMaximum()) - getMinimum();
    // Without a range or a length the knob is the whole track and the
    // factor below is not finite: nothing moves.
    if (range <= 0 || length <= 0) {
        return;
    }
    const double moved = static_cast<double>(getPointerPosition(e)) - m_dragStartPosition;
    // For a range of 1000 over a 200-pixel bar, each pixel is worth 5: a start value of 100 and a
    // pointer moved 12 pixels give 160, and moving 12 pixels back before the press gives 40.
    setValue(clamp_to_int(m_dragStartValue + moved * (static_cast<double>(range) / length)));
}

int ScrollBar::getPointerPosition(const MouseEvent& e) const
{
    // An orientation other than the two handled trips the assertion and yields 0.
    switch (m_orientation) {
    case ORIENT_HORIZONTAL:
        return e.getX();
    case ORIENT_VERTICAL:
        return e.getY();
    default:
        break;
    }
    UTIL_ASSERT(0);
    return 0;
}

}
