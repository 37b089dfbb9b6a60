/*
 * Implements the range model: every setter funnels into setRangeProperties, which normalises the
 * five properties, stores them and raises one change event only when something differs.
 */
#include "ui/boundedrangemodel.h"

#include "util/ref.h"

#include <algorithm>
#include <cstdint>

namespace ui {

BoundedRangeModel::BoundedRangeModel()
    : m_extent(0)
    , m_minimum(0)
    , m_maximum(0)
    , m_value(0)
    , m_valueAdjusting(false)
{
}

BoundedRangeModel::~BoundedRangeModel()
{
}

int BoundedRangeModel::getExtent() const
{
    return m_extent;
}

int BoundedRangeModel::getMaximum() const
{
    return m_maximum;
}

int BoundedRangeModel::getMinimum() const
{
    return m_minimum;
}

int BoundedRangeModel::getValue() const
{
    return m_value;
}

bool BoundedRangeModel::isValueAdjusting() const
{
    return m_valueAdjusting;
}

void BoundedRangeModel::setRangeProperties(int value, int extent, int minimum, int maximum, bool valueAdjusting)
{
    // Example: minimum 0, maximum 100, extent 150 and value 30 give extent 100, since the range is
    // 100, and value min(30, 100 - 100) = 0. A maximum of -5 with minimum 10 becomes 10, leaving
    // extent 0 and value 10.
    const int newMaximum = std::max(minimum, maximum);
    // maximum - minimum may exceed an int (INT_MIN to INT_MAX); the clamped
    // extent and value fit again.
    const std::int64_t range = static_cast<std::int64_t>(newMaximum) - minimum;
    const int newExtent = static_cast<int>(std::max<std::int64_t>(std::min<std::int64_t>(extent, range), 0));
    const int newValue = static_cast<int>(std::max<std::int64_t>(
        std::min<std::int64_t>(value, static_cast<std::int64_t>(newMaximum) - newExtent), minimum));
    // Compared after normalising, so a request that clamps back to the current state raises no
    // event.
    if (minimum == m_minimum && newMaximum == m_maximum && newValue == m_value && newExtent == m_extent &&
        valueAdjusting == m_valueAdjusting) {
        return;
    }
    m_minimum = minimum;
    m_maximum = newMaximum;
    m_value = newValue;
    m_extent = newExtent;
    m_valueAdjusting = valueAdjusting;
    // Fields are all written before listeners run, so each sees a consistent model.
    notifyChangeEvent();
}

void BoundedRangeModel::setExtent(int extent)
{
    // Passing the current values back in lets a changed extent or bound pull the value along, as
    // when the maximum drops below value plus extent.
    setRangeProperties(m_value, extent, m_minimum, m_maximum, m_valueAdjusting);
}

void BoundedRangeModel::setMaximum(int maximum)
{
    setRangeProperties(m_value, m_extent, m_minimum, maximum, m_valueAdjusting);
}

void BoundedRangeModel::setMinimum(int minimum)
{
    setRangeProperties(m_value, m_extent, minimum, m_maximum, m_valueAdjusting);
}

void BoundedRangeModel::setValue(int value)
{
    setRangeProperties(value, m_extent, m_minimum, m_maximum, m_valueAdjusting);
}

void BoundedRangeModel::setValueAdjusting(bool valueAdjusting)
{
    setRangeProperties(m_value, m_extent, m_minimum, m_maximum, valueAdjusting);
}

void BoundedRangeModel::addChangeListener(ChangeListener* listener)
{
    m_changeListeners.addListener(listener);
}

void BoundedRangeModel::removeChangeListener(const ChangeListener* listener)
{
    m_changeListeners.removeListener(listener);
}

void BoundedRangeModel::notifyChangeEvent()
{
    const util::Ref<BoundedRangeModel> self = util::retained(this);
    ChangeEvent event(this);
    m_changeListeners.notify(&ChangeListener::stateChanged, event);
}

}
