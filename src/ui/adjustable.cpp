/*
 * Holds the listener registry that every adjustable shares, while subclasses supply the range
 * operations. A subclass calls notifyAdjustmentEvent after a change; it builds one event naming
 * this object as source and lets the listener list deliver it.
 */
#include "ui/adjustable.h"

namespace ui {

Adjustable::Adjustable()
{
}

Adjustable::~Adjustable()
{
}

void Adjustable::addAdjustmentListener(AdjustmentListener* listener)
{
    m_adjustmentListeners.addListener(listener);
}

void Adjustable::removeAdjustmentListener(const AdjustmentListener* listener)
{
    m_adjustmentListeners.removeListener(listener);
}

bool Adjustable::isAdjustmentListener(const AdjustmentListener* listener) const
{
    return m_adjustmentListeners.containsListener(listener);
}

void Adjustable::notifyAdjustmentEvent(AdjustmentType type, int value, bool valueAdjusting)
{
    AdjustmentEvent event(this, type, value, valueAdjusting);
    m_adjustmentListeners.notify(&AdjustmentListener::adjustmentValueChanged, event);
}

}
