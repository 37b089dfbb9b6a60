/*
 * Gives a controller typed access over its four abstract accessors. Integer and boolean parameter
 * reads round the double value, and typed parameter setters widen to double. Typed property reads
 * and writes pass a local variable's address and byte count through the raw property calls. Change
 * listeners sit in a listener list and are told through notifyChangeEvent.
 */
#include "hwk/controller.h"

#include "ui/event.h"
#include "util/assert.h"
#include "util/ref.h"

namespace hwk {

Controller::Controller()
{
}

Controller::~Controller()
{
}

int Controller::getParameterValueAsInt(unsigned parameterId) const
{
    // Adds 0.5 and truncates toward zero: 2.5 gives 3 and 2.49 gives 2, but -1.7 gives -1.2, which
    // truncates to -1.
    return static_cast<int>(getParameterValueAsDouble(parameterId) + 0.5);
}

bool Controller::getParameterValueAsBoolean(unsigned parameterId) const
{
    // So 0.4 reads false and 0.5 reads true, while -0.6 becomes -0.1, truncated to 0, which reads
    // false.
    return 0 != getParameterValueAsInt(parameterId);
}

void Controller::setParameterValue(unsigned parameterId, bool value)
{
    // True goes out as 1.0 and false as 0.0, which the boolean reader turns back into true and
    // false.
    setParameterValue(parameterId, value ? 1.0 : 0.0);
}

void Controller::setParameterValue(unsigned parameterId, int value)
{
    setParameterValue(parameterId, static_cast<double>(value));
}

bool Controller::getPropertyValueAsBoolean(unsigned propertyId, bool defaultValue) const
{
    unsigned char value = 0;
    // Goes in as the capacity of value; the call rewrites it with the size delivered, which the
    // assertion then compares with the type's size.
    unsigned nBytes = sizeof value;
    if (!getPropertyValue(propertyId, &value, &nBytes)) {
        return defaultValue;
    }
    UTIL_ASSERT(sizeof(bool) == nBytes);
    return 0 != value;
}

int Controller::getPropertyValueAsInt(unsigned propertyId, int defaultValue) const
{
    int value = 0;
    unsigned nBytes = sizeof value;
    if (!getPropertyValue(propertyId, &value, &nBytes)) {
        return defaultValue;
    }
    UTIL_ASSERT(sizeof(int) == nBytes);
    return value;
}

double Controller::getPropertyValueAsDouble(unsigned propertyId, double defaultValue) const
{
    double value = 0;
    unsigned nBytes = sizeof value;
    if (!getPropertyValue(propertyId, &value, &nBytes)) {
        return defaultValue;
    }
    UTIL_ASSERT(sizeof(double) == nBytes);
    return value;
}

void Controller::setPropertyValue(unsigned propertyId, bool value)
{
    setPropertyValue(propertyId, &value, 1);
}

void Controller::setPropertyValue(unsigned propertyId, int value)
{
    setPropertyValue(propertyId, &value, 4);
}

void Controller::setPropertyValue(unsigned propertyId, double value)
{
    setPropertyValue(propertyId, &value, 8);
}

void Controller::addChangeListener(ui::ChangeListener* listener)
{
    m_changeListeners.addListener(listener);
}

void Controller::removeChangeListener(const ui::ChangeListener* listener)
{
    m_changeListeners.removeListener(listener);
}

bool Controller::isChangeListener(const ui::ChangeListener* listener) const
{
    return m_changeListeners.containsListener(listener);
}

unsigned int Controller::getChangeListenerCount() const
{
    return m_changeListeners.count();
}

void Controller::notifyChangeEvent()
{
    // A listener may drop the last reference to the controller.
    const util::Ref<Controller> self = util::retained(this);
    ui::ChangeEvent event(this);
    m_changeListeners.notify(&ui::ChangeListener::stateChanged, event);
}

}
