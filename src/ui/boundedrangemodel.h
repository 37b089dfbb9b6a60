#ifndef UI_BOUNDEDRANGEMODEL_H
#define UI_BOUNDEDRANGEMODEL_H

#include "ui/listeners.h"
#include "util/listenerlist.h"
#include "util/refcount.h"

namespace ui {

// A counted integer range: minimum <= value <= value + extent <= maximum,
// and a flag that an owner sets while a continuous change is under way.
// Every setter clamps instead of failing (the minimum never moves: a
// maximum below it is raised to it, then the extent and the value give
// way), and every real change is one change event. The arithmetic is done
// in 64 bits, so no combination of ints overflows. Main thread only.
class BoundedRangeModel : public util::RefCount {
public:
    BoundedRangeModel();
    ~BoundedRangeModel() override;

    int getExtent() const;
    int getMaximum() const;
    int getMinimum() const;
    int getValue() const;
    bool isValueAdjusting() const;

    void setRangeProperties(int value, int extent, int minimum, int maximum, bool valueAdjusting);
    // Each is setRangeProperties with the other four taken from the model.
    void setExtent(int extent);
    void setMaximum(int maximum);
    void setMinimum(int minimum);
    void setValue(int value);
    void setValueAdjusting(bool valueAdjusting);

    void addChangeListener(ChangeListener* listener);
    void removeChangeListener(const ChangeListener* listener);

    // One change event, source the model, to every listener in registration
    // order. The model stays alive until they have all been told, even when
    // one of them drops the last reference to it.
    void notifyChangeEvent();

private:
    util::ListenerList<ChangeListener> m_changeListeners;
    int m_extent;
    int m_minimum;
    int m_maximum;
    int m_value;
    bool m_valueAdjusting;
};

}

#endif
