#ifndef HWK_CONTROLLER_H
#define HWK_CONTROLLER_H

#include "ui/listeners.h"
#include "util/listenerlist.h"
#include "util/refcount.h"

namespace hwk {

// A view's access to one plug-in instance's parameters and properties: the
// view never holds the plug-in, so everything goes through the host. Change
// listeners hear about parameter changes; they are neither owned nor counted.
// Main thread only.
class Controller : public util::RefCount {
public:
    Controller();
    ~Controller() override;

    virtual double getParameterValueAsDouble(unsigned parameterId) const = 0;
    // On entry *nBytes is the capacity of data; on success the size delivered.
    virtual bool getPropertyValue(unsigned propertyId, void* data, unsigned* nBytes) const = 0;
    virtual void setParameterValue(unsigned parameterId, double value) = 0;
    virtual void setPropertyValue(unsigned propertyId, const void* data, unsigned nBytes) = 0;

    // The value + 0.5, truncated toward zero; the boolean is that integer non-zero.
    int getParameterValueAsInt(unsigned parameterId) const;
    bool getParameterValueAsBoolean(unsigned parameterId) const;
    void setParameterValue(unsigned parameterId, bool value);
    void setParameterValue(unsigned parameterId, int value);

    // The default when the read fails; a read of another size than the type's
    // is a contract violation.
    bool getPropertyValueAsBoolean(unsigned propertyId, bool defaultValue) const;
    int getPropertyValueAsInt(unsigned propertyId, int defaultValue) const;
    double getPropertyValueAsDouble(unsigned propertyId, double defaultValue) const;
    void setPropertyValue(unsigned propertyId, bool value);
    void setPropertyValue(unsigned propertyId, int value);
    void setPropertyValue(unsigned propertyId, double value);

    void addChangeListener(ui::ChangeListener* listener);
    void removeChangeListener(const ui::ChangeListener* listener);
    bool isChangeListener(const ui::ChangeListener* listener) const;

protected:
    // One event, whose source is this controller, to every listener in turn;
    // a listener may unregister while it is told.
    void notifyChangeEvent();
    // The number of distinct listeners: one registered twice counts once.
    unsigned int getChangeListenerCount() const;

private:
    util::ListenerList<ui::ChangeListener> m_changeListeners;
};

}

#endif
