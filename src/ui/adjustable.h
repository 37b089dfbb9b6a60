#ifndef UI_ADJUSTABLE_H
#define UI_ADJUSTABLE_H

#include "ui/enumerations.h"
#include "ui/listeners.h"
#include "util/listenerlist.h"

namespace ui {

// Anything that adjusts an integer value within a range (the scroll bar),
// with a registry of adjustment listeners. The operations are kept in
// alphabetical order: the order of the virtual table is part of the
// interface.
class Adjustable {
public:
    Adjustable();
    virtual ~Adjustable();
    Adjustable(const Adjustable&) = delete;
    Adjustable& operator=(const Adjustable&) = delete;

    virtual int getBlockIncrement() const = 0;
    virtual int getMaximum() const = 0;
    virtual int getMinimum() const = 0;
    virtual Orientation getOrientation() const = 0;
    virtual int getUnitIncrement() const = 0;
    virtual int getValue() const = 0;
    virtual int getVisibleAmount() const = 0;
    virtual void setBlockIncrement(int increment) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setMinimum(int minimum) = 0;
    virtual void setUnitIncrement(int increment) = 0;
    virtual void setValue(int value) = 0;
    virtual void setVisibleAmount(int amount) = 0;

    void addAdjustmentListener(AdjustmentListener* listener);
    void removeAdjustmentListener(const AdjustmentListener* listener);
    bool isAdjustmentListener(const AdjustmentListener* listener) const;
    // One adjustment event, source this adjustable, to every listener in
    // registration order.
    void notifyAdjustmentEvent(AdjustmentType type, int value, bool valueAdjusting);

private:
    util::ListenerList<AdjustmentListener> m_adjustmentListeners;
};

}

#endif
